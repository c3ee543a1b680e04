// The RINEX reading of the statistics on 8 hours of observations at 1 Hz (about 400,000
// lines) beside a plain read of the same lines; and the reading of a run's results (solution,
// status and station files) on 28,800 epochs and 500 stations beside the same on a tenth and
// beside a plain read of the three files. The reading should stay within twice its plain
// read, the results within 3 times theirs and grow less than 12 times from a tenth. The
// rewrite of the post-processor's own solution and status (eight satellites on two
// frequencies per epoch) on the same epochs and a tenth, beside a plain read of its input.
#include "gnss/NBImpElabNBPP.h"
#include "platform/InterfacciaScriptata.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// At one epoch a second this comes to 28,800. LetturaRinex checks the reader's count against it,
// and the small data sets take a tenth, 2,880.
constexpr int Epoche = 8 * 3600;

// Formats one line with the printf rules. The result must stay under 256 bytes, because snprintf
// returns the length the whole text needs and that number becomes the length of the array.
QByteArray Riga(const char* formato, auto... valori) {
    char testo[256];
    const int n = std::snprintf(testo, sizeof testo, formato, valori...);
    return QByteArray(testo, n);
}

// Eight satellites, each with its line of the five observations the header names, after each
// epoch line.
QByteArray Osservazioni(int epoche) {
    // A RINEX header has fixed columns, with each label starting in column 61, so the runs of
    // spaces in these literals matter.
    QByteArray testo = "     2.11           OBSERVATION DATA    G                   RINEX VERSION "
                       "/ TYPE\n     5    C1    L1    L2    P2    S1                        # / "
                       "TYPES OF OBSERV\n                                                     "
                       "       END OF HEADER\n";
    for (int e = 0; e < epoche; ++e) {
        // The hour starts at 8 and the rest comes from e: epoch 3661 is written as 9, 1 and
        // 1.0000000. The last one, 28,799, falls at 15:59:59, so the date on the line holds for
        // the whole file.
        testo += Riga(" 09  3  5 %2d %2d%11.7f  0  8G05G12G25G02G29G31G10G21\n", 8 + e / 3600,
                      e / 60 % 60, double(e % 60));
        for (int s = 0; s < 8; ++s)
            testo += Riga("  %14.3f  %14.3f  %14.3f  %14.3f  %14.3f\n", 2.1e7 + e, 2.1e7 + s,
                          1.1e8 + e, 8.6e7 + s, 45.0);
    }
    return testo;
}

// Paths of one data set. Sta is the station file when ScriviRisultati fills it, but the status
// file when ScriviSoluzioneRtklib does.
struct Risultati {
    QString Pos, Sta;
};

// Builds the three texts in memory, then writes them. The status path is not returned: it is Pos
// with ".STAT" added, and LetturaRisultatiSemplice rebuilds it in the same way.
Risultati ScriviRisultati(const QTemporaryDir& cartella, int epoche, int stazioni,
                          const QString& nome) {
    // Byte A7 separates the fields. The literals break after it where a digit follows, because a
    // hex escape swallows every hex digit behind it and would run into the number.
    QByteArray pos = "% REF POS  :4400000.1\xA7"
                     "700000.2\xA7"
                     "4500000.3\r\n";
    QByteArray stato;
    for (int e = 0; e < epoche; ++e) {
        const double t = 388800 + e;
        pos += Riga("1525\xA7%.3f\xA7%.4f\xA7%.4f\xA7%.4f\xA7%d\xA7%d\xA7"
                    "0.1\xA7"
                    "0.2\xA7"
                    "0.3\xA7"
                    "0.4\xA7"
                    "0.5\xA7"
                    "0.6\xA7"
                    "0.010\xA7"
                    "0.020\xA7"
                    "0.030\r\n",
                    t, 4400000.0 + e, 700000.0, 4500000.0, 1, 8);
        stato += Riga("$DOP,1525,%.3f,8,2.1,1.9,1.1,1.6\r\n", t);
    }
    QByteArray sta = "$STAINFO DoZavuri Version 3.0\r\n";
    // The stations spread evenly over the epochs: 28,800 / 500 and 2,880 / 50 both put them 57.6 s
    // apart, so station 1 is at 388858.0. The cast to double keeps the fraction, which integer
    // division would drop.
    for (int s = 0; s < stazioni; ++s)
        sta += Riga("STA {\r\n ID: \"P%d\"\r\n DESC: muro\r\n GTIM: %.1f\r\n HI: 1.5 m\r\n"
                    " ENABLE: 1\r\n}\r\n",
                    s, 388800.4 + double(s) * epoche / stazioni);
    Risultati r{cartella.filePath(nome + ".POS"), cartella.filePath(nome + ".Sta")};
    for (const auto& [file, dati] :
         {std::pair(r.Pos, pos), std::pair(r.Pos + ".STAT", stato), std::pair(r.Sta, sta)}) {
        // Opened without the Text flag, so the line ends reach the disk as built. The destructor
        // closes the file at the end of each turn, before anyone reads it.
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(dati);
    }
    return r;
}

// The post-processor's own solution and status files of `epoche` epochs.
Risultati ScriviSoluzioneRtklib(const QTemporaryDir& cartella, int epoche, const QString& nome) {
    QByteArray sol = "% program   : rnx2rtkp\n";
    QByteArray stato;
    for (int e = 0; e < epoche; ++e) {
        const double t = 388800 + e;
        sol += Riga("1525 %.3f   %.4f    %.4f   %.4f   1   8   0.0184   0.0062   0.0167   "
                    "0.0016  -0.0010   0.0161   0.00  999.9\n",
                    t, 4420154.4565 + e * 1e-4, 714251.1920, 4527263.9777);
        // Sixteen status lines an epoch, satellites G02 to G09 on frequencies 1 and 2: 460,800
        // lines for the whole set and 46,080 for the tenth.
        for (int s = 0; s < 8; ++s)
            for (int f = 1; f <= 2; ++f)
                stato += Riga("$SAT,1525,%.3f,G%02d,%d,%.1f,%.1f,0.0,0.0,1,0.0,2,0,1,0,0,0\n", t,
                              s + 2, f, 40.0 * s + e % 7, 20.0 + 8 * s);
    }
    // These suffixes keep the files apart from those of ScriviRisultati, which uses the same base
    // names in the same folder.
    Risultati r{cartella.filePath(nome + ".rtk"), cartella.filePath(nome + ".rtk.stat")};
    for (const auto& [file, dati] : {std::pair(r.Pos, sol), std::pair(r.Sta, stato)}) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(dati);
    }
    return r;
}

// Writes the input of every benchmark here into one temporary folder, which QTemporaryDir removes
// with its contents when the object is destroyed.
struct File {
    QTemporaryDir Cartella;
    QString Osservazioni;
    Risultati Intero, Decimo;
    Risultati RtklibIntero, RtklibDecimo;
    File() {
        Osservazioni = Cartella.filePath("ROVER.OBS");
        QFile f(Osservazioni);
        f.open(QIODevice::WriteOnly);
        // The leading :: is needed because the member Osservazioni hides the function of the same
        // name inside the struct.
        f.write(::Osservazioni(Epoche));
        f.close();
        Intero = ScriviRisultati(Cartella, Epoche, 500, "INTERO");
        // Epochs and stations both shrink by ten, so the ratio of the two timings shows how the
        // reading grows with its input.
        Decimo = ScriviRisultati(Cartella, Epoche / 10, 50, "DECIMO");
        RtklibIntero = ScriviSoluzioneRtklib(Cartella, Epoche, "INTERO");
        RtklibDecimo = ScriviSoluzioneRtklib(Cartella, Epoche / 10, "DECIMO");
    }
};

// The first call writes all the files and later calls only return them. The benchmarks therefore
// call it ahead of their timed loop.
File& Dati() {
    static File dati;
    return dati;
}

qint64 RigheSemplici(const QStringList& file) {
    qint64 righe = 0;
    for (const QString& nome : file) {
        QFile f(nome);
        f.open(QIODevice::ReadOnly);
        while (!f.atEnd()) {
            // readLine keeps the line end, so a blank line still counts; only a read that returns
            // nothing adds zero.
            const QByteArray riga = f.readLine();
            righe += riga.isEmpty() ? 0 : 1;
        }
    }
    return righe;
}

void LetturaRinex(benchmark::State& stato) {
    const QString osservazioni = Dati().Osservazioni; // written before the timing
    for (auto _ : stato) {
        // An unread file or a wrong epoch count fails the benchmark, so a reader that stops early
        // cannot pass for a fast one.
        const InfoRinex info = LeggiInfoRinex(osservazioni, QString(), QString());
        if (!info.Motivo.isEmpty())
            stato.SkipWithError(qPrintable(info.Motivo));
        else if (info.Epoche != Epoche)
            stato.SkipWithError("epoche mancanti");
        benchmark::DoNotOptimize(info);
    }
}

void LetturaRinexSemplice(benchmark::State& stato) {
    const QString osservazioni = Dati().Osservazioni;
    for (auto _ : stato)
        benchmark::DoNotOptimize(RigheSemplici({osservazioni}));
}

void LetturaRisultati(benchmark::State& stato) {
    InterfacciaScriptata ui;
    ImpostaInterfaccia(&ui);
    const Risultati& r = stato.range(0) != 0 ? Dati().Intero : Dati().Decimo;
    for (auto _ : stato) {
        OpzioniRisultati opzioni;
        int scartate = 0;
        std::vector<ElaborazioneGPS> elaborazioni(1);
        elaborazioni[0].Punti = LeggiRisultatiElaborazione(r.Pos, r.Sta, opzioni, scartate);
        // Messages gather in ui over all iterations, so one message marks every later iteration as
        // failed too. A discarded station counts as a failure because skipping work would shorten
        // the time.
        if (!ui.Messaggi.isEmpty() || scartate != 0)
            stato.SkipWithError("stazioni non abbinate");
        benchmark::DoNotOptimize(RigheRapportoElaborazione(elaborazioni[0].Punti));
    }
    // ui is a local object, so the interface set above must be replaced before the function
    // returns.
    ImpostaInterfaccia(nullptr);
}

void LetturaRisultatiSemplice(benchmark::State& stato) {
    const Risultati& r = stato.range(0) != 0 ? Dati().Intero : Dati().Decimo;
    for (auto _ : stato)
        benchmark::DoNotOptimize(RigheSemplici({r.Pos, r.Pos + ".STAT", r.Sta}));
}

void RiscritturaSoluzione(benchmark::State& stato) {
    const Risultati& r = stato.range(0) != 0 ? Dati().RtklibIntero : Dati().RtklibDecimo;
    // One output path serves all iterations, under a name that differs from both inputs.
    const QString uscita = Dati().Cartella.filePath("RISCRITTA.POS");
    const double riferimento[3] = {4420979.3984, 713667.0750, 4526555.1525};
    for (auto _ : stato) {
        QString errore;
        if (!RiscriviSoluzioneElaborazione(r.Pos, r.Sta, uscita, riferimento, 1, errore))
            stato.SkipWithError("riscrittura fallita");
    }
}

// Reads the two input files only; the writing done by RiscritturaSoluzione has no counterpart
// here.
void RiscritturaSoluzioneSemplice(benchmark::State& stato) {
    const Risultati& r = stato.range(0) != 0 ? Dati().RtklibIntero : Dati().RtklibDecimo;
    for (auto _ : stato)
        benchmark::DoNotOptimize(RigheSemplici({r.Pos, r.Sta}));
}

} // namespace

// Argument 0 selects the tenth and 1 the whole set, here and in the other benchmarks that name it
// "intero".
BENCHMARK(RiscritturaSoluzione)->ArgName("intero")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RiscritturaSoluzioneSemplice)
    ->ArgName("intero")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaRinex)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaRinexSemplice)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaRisultati)->ArgName("intero")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LetturaRisultatiSemplice)
    ->ArgName("intero")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
