// A base/rover processing run end to end: RTKLIB's rnx2rtkp (Debian rtklib) on RINEX written
// by tests/data/rinex_sintetico.py from known positions, the rover checked against PROJ's UTM
// of its true place; programs that fail, write nothing or are missing; the settings files.
#include "survey/points/PuntiGNSSLavoro.h"

#include "platform/FileIni.h"
#include "support/Ezdxf.h"
#include "support/ProgrammiEsterni.h"
#include "support/TabelleLavoro.h"

#include <QFile>
#include <QStandardPaths>

namespace {

// Tests put recordings, settings and small shell scripts in the jobs folder, run the conversion,
// the processing or the import on them, and read the job's tables back from disk. The external
// programs are looked up in the settings, so Programma can put a script in their place; the first
// test runs the real rnx2rtkp instead. Messages and answers go through Ui, where they are counted
// and queued.
class ElaborazioneGPSTest : public TestConTabelleLavoro {
  protected:
    // The files of the processing are cleared before the base fixture is taken down, while the job
    // they belong to is still set.
    void TearDown() override {
        PulisciFileElaborazione(false);
        TestConTabelleLavoro::TearDown();
    }

    // Writes the synthetic recordings into the jobs folder; the true base and rover X, Y, Z.
    std::vector<double> Registrazioni() {
        // The script prints seven numbers: 0 to 2 are the base's X, Y, Z, 3 to 5 the rover's, and
        // 6 the time written as GTIM in the STA file.
        const QByteArray uscita =
            EseguiScriptDati("rinex_sintetico.py", {GlobaliLavoro.CartellaLavori});
        std::vector<double> numeri;
        // simplified() turns line ends and runs of blanks into single spaces, so the split gives
        // no empty parts. Text that is no number becomes 0, so the count below is the check on the
        // output.
        for (const QByteArray& parte : uscita.simplified().split(' '))
            numeri.push_back(parte.toDouble());
        // A function that returns a value cannot use ASSERT, so callers check the size again. With
        // too few numbers, at(6) below throws instead of reading past the end.
        EXPECT_EQ(numeri.size(), 7u) << uscita.toStdString();
        // Gives the rover's stop its name P1 and its note "palo", which the end to end test then
        // looks for in NUM and NOTA1.
        QFile sta(GlobaliLavoro.CartellaLavori + "ROVER.STA");
        EXPECT_TRUE(sta.open(QIODevice::WriteOnly));
        sta.write("STA {\nID: \"P1\"\nDESC: palo\nGTIM: " +
                  QByteArray::number(numeri.at(6), 'f', 1) + "\nHI: 1.5\nENABLE: 1\n}\n");
        return numeri;
    }

    QString Percorso(const char* nome) const { return GlobaliLavoro.CartellaLavori + nome; }

    // Builds the pair from the true base position, so an error in the rover cannot come from a
    // wrong reference. The three coordinates are joined by semicolons with four decimals, and
    // arg() with %1 writes a point whatever the locale.
    CoppiaRegistrazioniGPS Coppia(const std::vector<double>& vere) const {
        CoppiaRegistrazioniGPS c;
        c.Base = Percorso("BASE.OBS");
        c.Rover = Percorso("ROVER.OBS");
        c.NomeBase = "auto";
        c.PosizioneBase = QStringLiteral("%1;%2;%3")
                              .arg(vere[0], 0, 'f', 4)
                              .arg(vere[1], 0, 'f', 4)
                              .arg(vere[2], 0, 'f', 4);
        return c;
    }

    // The target is the job's first model and its note. The argument decides whether the job's
    // points are to be replaced; the failure tests pass true, where a clearing done too early
    // would show.
    static DestinazionePuntiGPS Destinazione(bool svuota) {
        DestinazionePuntiGPS d;
        d.ColonnaModello = "QUOTA1";
        d.ColonnaNota = "NOTA1";
        d.ModoCoordinate = 2;
        d.SvuotaLavoro = svuota;
        return d;
    }

    // A program of the processing replaced by a script.
    void Programma(const char* chiave, const QString& percorso) {
        // The path is stored under the key in the settings file, so a later call for the same key
        // replaces the earlier program. Tests rely on this to change programs between runs.
        FileIni zov(FileImpostazioniRilievo());
        ASSERT_TRUE(zov.ScriviTesto("Programmi", chiave, percorso));
    }

    QString Script(const char* nome, const QByteArray& corpo) {
        const QString percorso = Percorso(nome);
        QFile file(percorso);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + corpo + "\n");
        // Closing flushes the text and releases the file: Linux refuses to execute a file that is
        // still open for writing.
        file.close();
        // The execute bit is added to the permissions the file already has, so it stays readable,
        // as the shell needs to read the script.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return percorso;
    }
};

} // namespace

TEST_F(ElaborazioneGPSTest, IlRoverCadeSullaSuaPosizioneVera) {
    if (QStandardPaths::findExecutable("rnx2rtkp").isEmpty())
        GTEST_SKIP() << "rnx2rtkp (Debian rtklib) non installato: ./zov lo installa";
    // The script that makes the recordings needs numpy, so its absence skips the test instead of
    // failing it.
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato";
    const std::vector<double> vere = Registrazioni();
    ASSERT_EQ(vere.size(), 7u);
    // Called before the first processing run of the test.
    ASSERT_TRUE(PreparaModuliElaborazione());
    OpzioniElaborazioneGPS opzioni;
    opzioni.SoloGPS = true;
    QStringList rapporto;
    ASSERT_TRUE(ElaboraFileGPS(Coppia(vere), Destinazione(false), opzioni, rapporto));
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Ui.Messaggi.value(0).Testo.toStdString();

    const auto letti = RecordDaFuori(File(".vew"));
    // The job had no points, so the two records are the base and the one stop named in the STA
    // file, in that order.
    ASSERT_EQ(letti.size(), 2);
    EXPECT_EQ(letti[0]["NUM"], "BASE");
    EXPECT_EQ(letti[1]["NUM"], "P1");
    EXPECT_EQ(letti[1]["NOTA1"], "palo");
    EXPECT_TRUE(letti[1]["DESCRIZION"].startsWith("1;7;")) << letti[1]["DESCRIZION"].toStdString();
    // PROJ converts the rover's true X, Y, Z to UTM zone 32 independently of the tested code. East
    // and north have to agree within 0.01, one centimetre.
    const std::vector<double> utm =
        Cs2cs({"+proj=geocent", "+datum=WGS84", "+to", "+proj=utm", "+zone=32", "+datum=WGS84"},
              vere[3], vere[4], vere[5]);
    ASSERT_GE(utm.size(), 2u);
    EXPECT_NEAR(letti[1]["EST"].toDouble(), utm[0], 0.01);
    EXPECT_NEAR(letti[1]["NORD"].toDouble(), utm[1], 0.01);
    ASSERT_GE(rapporto.size(), 4);
    EXPECT_TRUE(rapporto[3].startsWith("P1")) << rapporto[3].toStdString();

    // The single positions of the base average near its true place (no atmosphere in the
    // observations, the broadcast ionosphere model applied: a few metres).
    PosizioneMedia media;
    ASSERT_TRUE(CalcolaPosizioneMediaRegistrazione(Percorso("BASE.OBS"), false, opzioni, media));
    // A ten-thousandth of a degree is about 11 metres in latitude and about 8 in longitude here,
    // which leaves room for the few metres expected.
    EXPECT_NEAR(media.Latitudine, 45.5, 1e-4);
    EXPECT_NEAR(media.Longitudine, 9.17, 1e-4);
}

TEST_F(ElaborazioneGPSTest, UnProgrammaCheFallisceNonToccaIlLavoro) {
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato";
    const std::vector<double> vere = Registrazioni();
    ASSERT_EQ(vere.size(), 7u);
    // The job must hold a point and a triangle: in an empty one, a wrongful clearing would leave
    // no trace.
    Punti({{"A", 1, 1, {5}}});
    Triangoli({{"A", "A", "A"}});
    // Three ways to fail: a program that ends with an error status, one that reports success but
    // writes no solution, and a path where no program exists. Each has its own message.
    const struct {
        QString Programma;
        const char* Messaggio;
    } casi[] = {
        {Script("esce1.sh", "exit 1"), "terminato con un errore"},
        {Script("muto.sh", "exit 0"), "non ha scritto la soluzione"},
        {Percorso("manca.sh"), "non trovato: installare rtklib"},
    };
    for (const auto& caso : casi) {
        Programma("ElaboratoreGNSS", caso.Programma);
        // Taken anew for each case, so a change made by one case is not blamed on the next.
        const auto prima = ContenutoTabellePunti(File(""));
        // Messages add up in Ui; clearing them lets the count of 1 below speak for this case
        // alone.
        Ui.Messaggi.clear();
        QStringList rapporto;
        // Emptying the job is requested, so the unchanged tables show that a failed run does not
        // get as far as clearing them.
        EXPECT_FALSE(ElaboraFileGPS(Coppia(vere), Destinazione(true), {}, rapporto));
        EXPECT_EQ(ContenutoTabellePunti(File("")), prima) << caso.Programma.toStdString();
        ASSERT_EQ(Ui.Messaggi.size(), 1) << caso.Programma.toStdString();
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(caso.Messaggio))
            << Ui.Messaggi[0].Testo.toStdString();
        // The message has to name the program too, so that the user can tell which setting to
        // correct.
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(caso.Programma))
            << Ui.Messaggi[0].Testo.toStdString();
        EXPECT_TRUE(rapporto.isEmpty());
    }
}

TEST_F(ElaborazioneGPSTest, FileDiImpostazioni) {
    // Converter: GPS only, approximate position 0, 0, 5, OEM input.
    QFile registrazione(Percorso("ROV0012.OEM"));
    // An empty recording is enough, because writing the settings needs the file's name and not its
    // data.
    ASSERT_TRUE(registrazione.open(QIODevice::WriteOnly));
    registrazione.close();
    FileRinex rinex;
    const double posizione[3] = {0, 0, 5};
    ASSERT_TRUE(ScriviImpostazioniConversione(Percorso("ROV0012.OEM"), 3, 3, posizione, rinex));
    QFile ini(StatoCAD.CartellaProgramma + "NBRAW2RNX.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray conversione = ini.readAll();
    // The fragments carry the line ends around them, so whole lines are matched: "navsys=3" would
    // not be satisfied by "navsys=30". Those with several lines check their order as well.
    for (const char* riga :
         {"\r\napppos0=0.000\r\napppos1=0.000\r\napppos2=5.000\r\n", "\r\nnavsys=3\r\n",
          "\r\nformat=3\r\n[OPT]\r\n", "\r\n[VERSION]\r\nProg=NBRaw2Rnx\r\nVersion=1.0 (1)\r\n"})
        EXPECT_TRUE(conversione.contains(riga)) << riga;
    // The extension is added after the full name and does not replace .OEM, so recordings that
    // differ by extension alone get separate files.
    EXPECT_TRUE(rinex.Osservazioni.endsWith("ROV0012.OEM.obs"));

    // Post-processor: the base navigation only as .NavX is copied, silently.
    for (const char* nome : {"B.obs", "B.NavX", "R.obs", "R.Nav"}) {
        QFile f(Percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\n");
    }
    // Pairs the mode with the lines it must produce: 3 gives ambres 1 and debugstatus 0, 2 gives
    // ambres 3 and debugstatus 1.
    const struct {
        int Modo;
        const char* Ambres;
        const char* Debug;
    } modi[] = {{3, "\r\nambres=1\r\n", "\r\ndebugstatus=0\r\n"},
                {2, "\r\nambres=3\r\n", "\r\ndebugstatus=1\r\n"}};
    for (const auto& m : modi) {
        // Made afresh in each round, so nothing set for one mode carries over. J.SET is written
        // over, and the second round shows that the old text was replaced.
        ImpostazioniElaborazione dati;
        dati.Base = Percorso("B.obs");
        dati.Rover = Percorso("R.obs");
        dati.Uscita = Percorso("J.POS");
        dati.Modo = m.Modo;
        dati.MascheraElevazione = 10;
        dati.TipoRiferimento = 2;
        // Setting the third coordinate alone shows that the order is kept: refpos3 must be 5.000
        // and the other two 0.000.
        dati.Riferimento[2] = 5;
        EXPECT_EQ(ScriviImpostazioniElaborazione(Percorso("J.SET"), dati), 0);
        QFile set(Percorso("J.SET"));
        ASSERT_TRUE(set.open(QIODevice::ReadOnly));
        const QByteArray testo = set.readAll();
        // The separator is the single byte A7, the section sign in Latin-1. Writing it as UTF-8
        // would put another byte before it and this match would fail.
        for (const char* riga :
             {m.Ambres, m.Debug, "\r\nelmask=10.00\r\nsnrmask=0.00\r\n", "\r\nfieldsep=\xA7\r\n",
              "\r\nrefpostype=2\r\nrefpos1=0.000\r\n"
              "refpos2=0.000\r\nrefpos3=5.000\r\n"})
            EXPECT_TRUE(testo.contains(riga)) << riga;
        // Together with the check on the end of the text, this fixes the first and the last
        // section of the file, with nothing before or after them.
        EXPECT_TRUE(testo.startsWith("[SET]\r\ntimestart=0\r\n"));
        EXPECT_TRUE(
            testo.endsWith("\r\n[VIEWER]\r\ncolor1=0\r\ncolor2=16777215\r\nfontname=Courier "
                           "New\r\nfontsize=9\r\n"));
    }
    // The base had B.NavX and no B.Nav, so this file can only be the copy. No message may have
    // been shown for it.
    EXPECT_TRUE(QFile::exists(Percorso("B.Nav")));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // No rover observations: nothing written.
    ASSERT_TRUE(QFile::remove(Percorso("J.SET")));
    ImpostazioniElaborazione senzaRover;
    senzaRover.Base = Percorso("B.obs");
    senzaRover.Rover = Percorso("manca.obs");
    // The result 2 comes with one message that names the rover. J.SET was removed just before, so
    // its absence afterwards shows that nothing was written.
    EXPECT_EQ(ScriviImpostazioniElaborazione(Percorso("J.SET"), senzaRover), 2);
    EXPECT_FALSE(QFile::exists(Percorso("J.SET")));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("File osservazioni della rover"));
}

namespace {

// Three epochs as rnx2rtkp writes them with -e, and their status: one satellite not valid,
// one listed on two frequencies.
constexpr const char* SoluzioneRtklib =
    "% program   : rnx2rtkp\n"
    "%  GPST  x-ecef(m) y-ecef(m) z-ecef(m) Q ns sdx sdy sdz sdxy sdyz sdzx age ratio\n"
    "2449 129600.000   4420154.4565    714251.1920   4527263.9777   1   7   0.0184   0.0062   "
    "0.0167   0.0016  -0.0010   0.0161   0.00  999.9\n"
    "2449 129601.000   4420154.4563    714251.1920   4527263.9775   2   6   0.0384   0.0262   "
    "0.0467  -0.0116   0.0210  -0.0061   0.00    2.1\n"
    "2449 129602.000   4420154.4561    714251.1918   4527263.9770   1   7   0.0084   0.0052   "
    "0.0107   0.0006  -0.0003   0.0041   0.00  999.9\n"
    "2449 129603.000   non numero\n";

// Builds the status text for three epochs: six satellites on two frequencies give 12 lines an
// epoch, 36 in all, after a $POS line that is not about satellites. G21 is marked not valid, so
// five satellites count in each epoch.
QByteArray StatoRtklib() {
    const struct {
        const char* Sat;
        double Az, El;
    } cielo[] = {{"G02", 331.4, 81.9}, {"G05", 105.1, 65.9}, {"G09", 268.4, 53.5},
                 {"G13", 31.7, 41.2},  {"G17", 190.3, 38.0}, {"G21", 140.0, 12.0}};
    QByteArray testo = "$POS,2449,129600.000,0,1,2,3,0,0,0\n";
    for (const char* tempo : {"129600.000", "129601.000", "129602.000"}) {
        int k = 0;
        for (const auto& s : cielo) {
            // The azimuth shifts with the satellite's place in the list, the elevation with the
            // epoch: tempo[5] is the last digit of the whole seconds. At 129602 it is 2, so G02
            // goes down from 81.9 to 81.5, and the epochs get different DOP values.
            const double az = s.Az + 0.3 * k++, el = s.El - 0.2 * (tempo[5] - '0');
            // Comparing through string_view compares the text; comparing two char pointers would
            // compare addresses.
            const char* valido = std::string_view(s.Sat) == "G21" ? "0" : "1";
            // The same satellite appears once for each frequency, and must still be counted once:
            // a count by lines would give 10 instead of 5.
            for (const char* frequenza : {"1", "2"})
                testo +=
                    QString::asprintf("$SAT,2449,%s,%s,%s,%.1f,%.1f,0.0,0.0,%s,0.0,2,0,1,0,0,0\n",
                                      tempo, s.Sat, frequenza, az, el, valido)
                        .toLatin1();
        }
    }
    return testo;
}

// Turns the lines of a table into numbers, passing over blank lines and those starting with %.
// Columns before primo are dropped, and the later indexes count from there: with primo 1 the
// second column becomes index 0. A field that is no number reads as 0, and trimming takes away the
// carriage return.
QList<QList<double>> Numeri(const QByteArray& testo, char separatore, int primo) {
    QList<QList<double>> righe;
    for (const QByteArray& riga : testo.split('\n')) {
        if (riga.trimmed().isEmpty() || riga.startsWith('%'))
            continue;
        QList<double> numeri;
        const QList<QByteArray> campi = riga.trimmed().split(separatore);
        for (qsizetype i = primo; i < campi.size(); ++i)
            numeri << campi[i].toDouble();
        righe << numeri;
    }
    return righe;
}

} // namespace

TEST_F(ElaborazioneGPSTest, SoluzioneRiscrittaConDeviazioniLocaliEDop) {
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato";
    for (const auto& [nome, testo] : {std::pair{"sol.pos", QByteArray(SoluzioneRtklib)},
                                      std::pair{"sol.pos.stat", StatoRtklib()}}) {
        QFile f(Percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo);
    }
    // The expected values come from a separate calculation in Python on the same two files, so the
    // test does not compare the code with itself.
    const QByteArray numpy =
        EseguiScriptDati("dop_covarianza.py", {Percorso("sol.pos"), Percorso("sol.pos.stat")});
    ASSERT_FALSE(numpy.startsWith("ERRORE")) << numpy.toStdString();
    const QList<QList<double>> attese = Numeri(numpy, ' ', 0);
    // Three rows with the local deviations, one for each epoch, followed by three with the DOP
    // values, which start at column 2.
    ASSERT_EQ(attese.size(), 6);

    const double riferimento[3] = {4420979.3984, 713667.0750, 4526555.1525};
    // Both formats write the same J.POS, so the second round also checks that the first result is
    // replaced.
    for (const int formato : {1, 2}) {
        QString errore;
        ASSERT_TRUE(RiscriviSoluzioneElaborazione(Percorso("sol.pos"), Percorso("sol.pos.stat"),
                                                  Percorso("J.POS"), riferimento, formato, errore))
            << errore.toStdString();
        QFile pos(Percorso("J.POS")), stato(Percorso("J.POS.STAT"));
        ASSERT_TRUE(pos.open(QIODevice::ReadOnly));
        ASSERT_TRUE(stato.open(QIODevice::ReadOnly));
        const QByteArray testoPos = pos.readAll();
        EXPECT_TRUE(testoPos.startsWith("% REF POS:4420979.3984\xA7"
                                        "713667.0750\xA7"
                                        "4526555.1525\r\n"));
        const QList<QList<double>> epoche = Numeri(testoPos, '\xA7', 0);
        // The input has four data lines, but the last one holds no numbers and must not become an
        // epoch.
        ASSERT_EQ(epoche.size(), 3);
        for (int e = 0; e < 3; ++e) {
            // Sixteen columns, of which the last three, 13 to 15, are the deviations compared
            // below.
            ASSERT_EQ(epoche[e].size(), 16);
            EXPECT_EQ(epoche[e][1], 129600 + e);
            // Format 2 gives coordinates relative to the reference: 4420154.4565 less 4420979.3984
            // is written as -824.9419. Adding the reference back lets one check serve both
            // formats.
            const double x = formato == 2 ? epoche[e][2] + riferimento[0] : epoche[e][2];
            // The X values in the input fall by 0.0002 an epoch: .4565, .4563, .4561. The
            // tolerance is about the spacing of doubles of this size, so all four decimals have to
            // be kept.
            EXPECT_NEAR(x, 4420154.4565 - 0.0002 * e, 1e-9);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(epoche[e][13 + k], attese[e][k], 1e-6) << e << " " << k;
        }
        // The first column is skipped, which leaves the time at index 1, the satellites at 2 and
        // the four DOP values from 3 on.
        const QList<QList<double>> dop = Numeri(stato.readAll(), ',', 1);
        ASSERT_EQ(dop.size(), 3);
        for (int e = 0; e < 3; ++e) {
            EXPECT_EQ(dop[e][1], 129600 + e);
            EXPECT_EQ(dop[e][2], 5); // satellites
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(dop[e][3 + k], attese[3 + e][2 + k], 1e-6) << e << " " << k;
        }
    }
}

TEST_F(ElaborazioneGPSTest, ProgrammiChiamatiConLeOpzioniDelleImpostazioni) {
    // Fake programs that record their arguments and write what the real ones would.
    QFile canned(Percorso("canned.pos"));
    // Closed below before the processing starts, as the script copies this file from disk and
    // would not see text still in the buffer.
    ASSERT_TRUE(canned.open(QIODevice::WriteOnly));
    canned.write(SoluzioneRtklib);
    canned.close();
    const QString argomenti = Percorso("argomenti.txt");
    // The script adds its arguments to the log as one line, then walks through them to find the
    // path after -o and copies the prepared solution there.
    Programma("ElaboratoreGNSS",
              Script("elabora.sh", "echo \"$@\" >> '" + argomenti.toUtf8() +
                                       "'\nwhile [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=\"$2\"; "
                                       "shift; done\ncp '" +
                                       Percorso("canned.pos").toUtf8() + "' \"$out\""));
    // Logs to the same file as the solver, so the order of the lines is the order of the calls. It
    // writes two outputs, the observations after -o and the navigation after -n.
    Programma("ConvertitoreGNSS",
              Script("converti.sh", "echo \"$@\" >> '" + argomenti.toUtf8() +
                                        "'\nwhile [ $# -gt 0 ]; do [ \"$1\" = -o ] && out=\"$2\"; "
                                        "[ \"$1\" = -n ] && nav=\"$2\"; shift; done\n"
                                        "echo obs > \"$out\"; echo nav > \"$nav\""));
    for (const char* nome : {"ROV0012.OEM", "BS1.LOG"}) {
        QFile f(Percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("grezzo");
    }
    QFile sta(Percorso("ROV0012.STA"));
    ASSERT_TRUE(sta.open(QIODevice::WriteOnly));
    // The time 129601 is that of the second epoch in the prepared solution, so the stop finds a
    // position there.
    sta.write("STA {\nID: P1\nGTIM: 129601\nHI: 1.5\n}\n");
    sta.close();

    CoppiaRegistrazioniGPS coppia;
    coppia.Base = Percorso("BS1.LOG");
    coppia.Rover = Percorso("ROV0012.OEM");
    // Latitude, longitude and height separated by commas, with the angles in degrees, minutes and
    // seconds separated by spaces.
    coppia.PosizioneBase = "45 30 10.000,9 10 20.000,120.5";
    OpzioniElaborazioneGPS opzioni;
    opzioni.PrecisioneTempo = 2;
    opzioni.ElevazioneMinima = 10;
    QStringList rapporto;
    ASSERT_TRUE(ElaboraFileGPS(coppia, Destinazione(false), opzioni, rapporto));

    QFile letti(argomenti);
    ASSERT_TRUE(letti.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(letti.readAll()).trimmed().split('\n');
    // Two conversions, base first and rover second, and then three runs of the solver for the one
    // pair.
    ASSERT_EQ(righe.size(), 5);
    // The receiver format follows the extension of the recording: ss2 for the .LOG of the base,
    // nov for the .OEM of the rover.
    EXPECT_TRUE(righe[0].startsWith("-r ss2 -v 2.11 ")) << righe[0].toStdString();
    EXPECT_TRUE(righe[0].endsWith("BS1.LOG"));
    EXPECT_TRUE(righe[1].startsWith("-r nov -v 2.11 ")) << righe[1].toStdString();
    // The reference the solver receives is checked against PROJ. Longitude comes first here: 9 10
    // 20 is 9.172222 degrees and 45 30 10 is 45.502778.
    const auto esterne = CalcoloEsterno(
        "cs2cs",
        {"+proj=latlong", "+datum=WGS84", "+to", "+proj=geocent", "+datum=WGS84", "-f", "%.6f"},
        {{9 + 10 / 60.0 + 20 / 3600.0, 45 + 30 / 60.0 + 10 / 3600.0, 120.5}});
    ASSERT_EQ(esterne.size(), 1u);
    const std::vector<double>& xyz = esterne[0];
    ASSERT_EQ(xyz.size(), 3u);
    // The three runs raise the elevation mask in steps of 9 degrees from the minimum of 10 set in
    // the options.
    const char* maschere[] = {"-m 10.00", "-m 19.00", "-m 28.00"};
    for (int i = 0; i < 3; ++i) {
        const QString& riga = righe[2 + i];
        EXPECT_TRUE(riga.contains(maschere[i])) << riga.toStdString();
        const QStringList parti = riga.split(' ');
        // For the solver, -r is followed by the X, Y, Z of the base, whereas for the converter it
        // named the format. The index is checked first because -1 would make the loop read the
        // wrong arguments.
        const qsizetype r = parti.indexOf("-r");
        ASSERT_GE(r, 0);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(parti[r + 1 + k].toDouble(), xyz[k], 0.0011) << k;
        // The order matters to rnx2rtkp, which takes the first observation file as the rover and
        // the second as the base.
        EXPECT_LT(riga.indexOf("ROV0012.OEM.obs"), riga.indexOf("BS1.LOG.obs"))
            << riga.toStdString();
    }
    // Three runs still give one base and one rover point: the passes are not imported as separate
    // points.
    EXPECT_EQ(RecordDaFuori(File(".vew")).size(), 2);

    // The converter failing, writing nothing or missing: no RINEX left behind.
    const struct {
        // The results tell the causes apart: 3 for a converter that ran without giving
        // observations, 2 for one that is not there. The first script writes to its sixth argument
        // before failing, which leaves a partial output to be cleared away.
        QString Programma;
        int Esito;
        const char* Messaggio;
    } casi[] = {
        {Script("esce1.sh", "echo parziale > \"$6\"; exit 1"), 3, "terminato con un errore"},
        {Script("muto.sh", "exit 0"), 3, "non ha scritto osservazioni"},
        {Percorso("manca.sh"), 2, "non trovato: installare rtklib"},
    };
    for (const auto& caso : casi) {
        Programma("ConvertitoreGNSS", caso.Programma);
        Ui.Messaggi.clear();
        FileRinex rinex;
        EXPECT_EQ(ConvertiRegistrazioneInRinex(Percorso("ROV0012.OEM"), false, rinex), caso.Esito);
        EXPECT_FALSE(QFile::exists(rinex.Osservazioni)) << caso.Programma.toStdString();
        // Neither the final name nor the working one may remain, or a later run could take a
        // broken conversion for a finished one.
        EXPECT_FALSE(QFile::exists(rinex.Osservazioni + ".parziale"));
        ASSERT_EQ(Ui.Messaggi.size(), 1) << caso.Programma.toStdString();
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(caso.Messaggio))
            << Ui.Messaggi[0].Testo.toStdString();
    }
    Ui.Messaggi.clear();
    FileRinex rinex;
    // A recording that does not exist has a result of its own, 1, and again a single message.
    EXPECT_EQ(ConvertiRegistrazioneInRinex(Percorso("NOPE.OEM"), false, rinex), 1);
    ASSERT_EQ(Ui.Messaggi.size(), 1);

    // A base latitude that is no angle: refused, naming it, before any run.
    Programma("ConvertitoreGNSS", Percorso("converti.sh"));
    // Hyphens in place of spaces make the latitude unreadable. The message repeats the whole
    // position and then the part that was refused.
    coppia.PosizioneBase = "45-30-10,9 10 20,120.5";
    Ui.Messaggi.clear();
    rapporto.clear();
    EXPECT_FALSE(ElaboraFileGPS(coppia, Destinazione(false), opzioni, rapporto));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Posizione della base non valida: 45-30-10,9 10 20,120.5\n"
                                    "Angolo non valido: 45-30-10");
    // The valid position is put back so that the next run gets as far as the solver.
    coppia.PosizioneBase = "45 30 10.000,9 10 20.000,120.5";

    // Esc during a run: the program is killed, the pair ends, the job stays as it was.
    Programma("ElaboratoreGNSS", Script("lento.sh", "sleep 60"));
    const auto prima = ContenutoTabellePunti(File(""));
    Ui.Messaggi.clear();
    // Both are queued before the call: Esc is seen while the program is running, and the question
    // that follows is answered with yes.
    Ui.TastiEsc.enqueue(true);
    Ui.Risposte.enqueue(IDYES);
    rapporto.clear();
    coppia.Base = Percorso("BS1.LOG");
    // The working converter is needed again here, since the raw recordings must become RINEX
    // before the slow solver can start.
    Programma("ConvertitoreGNSS", Percorso("converti.sh"));
    EXPECT_FALSE(ElaboraFileGPS(coppia, Destinazione(true), {}, rapporto));
    // Emptying was requested, yet the tables are the same: an interrupted pair counts as a failed
    // one and the job is not cleared.
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);
    EXPECT_TRUE(rapporto.isEmpty());
}

TEST_F(ElaborazioneGPSTest, LavoroSvuotatoSoloConIPuntiNuovi) {
    // The first pair of an import into an emptied job: its points replace the job's points and
    // the triangles go, together; the job's other points and triangles are gone after it.
    Punti({{"A", 1, 1, {5}}, {"B", 2, 2, {6}}});
    // The triangle refers to points that are about to go, so leaving it in place would tie it to
    // names no longer in the job.
    Triangoli({{"A", "B", "A"}});
    RPtGPS base, punto;
    base.Nome = "BASE";
    base.Tipo = 1;
    base.X = 4420979.3984, base.Y = 713667.0750, base.Z = 4526555.1525;
    punto.Nome = "P1";
    punto.X = 4420154.4592, punto.Y = 714251.1928, punto.Z = 4527263.9807;
    punto.Qualita = 1;
    RPtGPS indeterminato;
    indeterminato.Nome = "P2";
    // A point without a determined position gets no record; its name is returned in scartati so
    // that the caller can report it.
    indeterminato.Determinato = false;
    QStringList scartati;
    ASSERT_TRUE(ImportaPuntiGPSLavoro({base, punto, indeterminato}, "QUOTA1", "NOTA1", false,
                                      scartati, true));
    // A and B are gone and the new points stand in the order given, the base first.
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"BASE", "P1"}));
    EXPECT_TRUE(RecordDaFuori(File(".vet")).isEmpty());
    EXPECT_EQ(scartati, QStringList{"P2"});
    // The working file of the import must not stay in the jobs folder once the points are in.
    EXPECT_FALSE(QFile::exists(GlobaliLavoro.CartellaLavori + "CAVA_gps.tmp"));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// The model made for a load goes again when the load brought no point; the points' table held
// elsewhere gives nothing to load into.
TEST_F(ElaborazioneGPSTest, ModelloDelCaricamento) {
    // There is no point yet, so the answer is no; the same answer comes at the end for a table
    // that has one but cannot be opened.
    EXPECT_FALSE(LavoroConPunti());
    Punti({{"1", 10, 20, {5}}});
    EXPECT_TRUE(LavoroConPunti());
    // The entry "< Nuovo >" asks for a new model. Its column is added to the points' table at
    // once, before a point is loaded, which is why an empty load has to take it away again.
    const ModelloCaricamentoGPS nuovo = PreparaModelloCaricamentoGPS("< Nuovo >", true);
    ASSERT_TRUE(nuovo.Nuovo);
    EXPECT_FALSE(nuovo.Avviso);
    EXPECT_TRUE(CampiDaFuori(File(".vew")).contains(nuovo.Modello));
    // The returned notice names the model removed, and the column must be gone from the table on
    // disk.
    const AvvisoCalcolo tolto = EliminaModelloCaricamentoVuoto(nuovo.Modello);
    EXPECT_EQ(tolto.Testo,
              "Nessun punto importato: il nuovo modello " + nuovo.Modello + " è stato eliminato");
    EXPECT_EQ(tolto.Flag, MB_OK | MB_ICONQUESTION);
    EXPECT_FALSE(CampiDaFuori(File(".vew")).contains(nuovo.Modello));

    Tabella occupata;
    // Holds the table from here to the end of the test, so both calls below find it taken.
    ASSERT_TRUE(occupata.Apri(File(".vew")));
    EXPECT_FALSE(LavoroConPunti());
    const ModelloCaricamentoGPS negato = PreparaModelloCaricamentoGPS("< Nuovo >", true);
    // An empty model name is the sign that nothing can be loaded, and the notice gives the reason;
    // a caller has to check it before going on.
    EXPECT_TRUE(negato.Modello.isEmpty());
    EXPECT_EQ(negato.Avviso.Testo, "Errore nella creazione della nuova quota!");
}
