// The ASCII point import, layout 2 (NUM,EST,NORD,QUOTA,NOTA) with "Elimina punti doppi", of a
// 1,000,000-line file into an empty job and into a job of 100,000 points, and of its first
// 100,000 lines into an empty job (the growth from 100,000 to 1,000,000 lines), beside
// python3 reading the same file with its csv module and converting the three numbers of every
// line, in the same run. Before timing, the indexed duplicate lookup is checked against the
// search from the first record on the 100,000-point job: the same record for every position
// asked. Each import runs on a fresh copy of the job's tables, made outside the timing. The
// same 100,000-line import is also measured through the points editor, from "Importa" to the
// grid shown again on the refreshed table (its wait window, Esc polls, points check and grid
// included): within three times the import alone.
//
// The same 1,000,000 lines with one in a hundred spoiled, spread through the file (a letter
// in the East coordinate, a missing column, a name too long, a decimal comma, in turn), in
// layout 2 and in the programmable layout by separators read with the same fields: each must
// import the 990,000 good points, its time within 1.2 times that of the clean file in the
// same layout.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "platform/EspressioneXBase.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/ModelloPunti.h"
#include "survey/points/TFinEditaInputPunti.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELInputAsciiImpostazioni.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <unistd.h>

namespace {

constexpr int RigheGrandi = 1000000;
constexpr int RigheMedie = 100000;
constexpr int PuntiLavoro = 100000;

CartellaLavoriBench& Cartella() {
    static CartellaLavoriBench cartella;
    return cartella;
}

// A point of the benchmark: within a 10 km square, in millimetres.
struct Posizione {
    double Est, Nord, Quota;
};

Posizione PosizioneCasuale(std::mt19937& caso) {
    std::uniform_int_distribution<int> mm(0, 10000000), quota(0, 500000);
    return {1500000 + mm(caso) / 1000.0, 5000000 + mm(caso) / 1000.0, 100 + quota(caso) / 1000.0};
}

// A line the import refuses, one of four kinds in turn, at the place of point `i`.
QByteArray RigaGuasta(int i, const Posizione& p) {
    const QByteArray nome = "P" + QByteArray::number(i);
    const QByteArray est = QByteArray::number(p.Est, 'f', 3);
    const QByteArray resto = QByteArray::number(p.Nord, 'f', 3) + ',' +
                             QByteArray::number(p.Quota, 'f', 3) + ",PICCHETTO\r\n";
    switch (i / 100 % 4) {
    case 0:
        return nome + ",1O" + est.mid(2) + ',' + resto;
    case 1:
        return nome + ',' + est + "\r\n";
    case 2:
        return "PUNTOLUNGO" + nome + ',' + est + ',' + resto;
    default:
        return nome + ',' + QByteArray(est).replace('.', ',') + ',' + resto;
    }
}

// The file of `righe` lines, written once per run; with `guaste`, every hundredth line (the
// fiftieth of each hundred) refused.
QString FileAscii(int righe, bool guaste = false) {
    static std::map<std::pair<int, bool>, QString> fatti;
    if (const auto f = fatti.find({righe, guaste}); f != fatti.end())
        return f->second;
    const QString percorso = Cartella().Programma +
                             QStringLiteral("punti%1%2.txt").arg(righe).arg(guaste ? "guasti" : "");
    QFile file(percorso);
    file.open(QIODevice::WriteOnly);
    std::mt19937 caso(11);
    QByteArray testo;
    testo.reserve(righe * 48);
    for (int i = 1; i <= righe; ++i) {
        const Posizione p = PosizioneCasuale(caso);
        if (guaste && i % 100 == 50) {
            testo += RigaGuasta(i, p);
            continue;
        }
        testo += "P" + QByteArray::number(i) + ',' + QByteArray::number(p.Est, 'f', 3) + ',' +
                 QByteArray::number(p.Nord, 'f', 3) + ',' + QByteArray::number(p.Quota, 'f', 3) +
                 ",PICCHETTO\r\n";
    }
    file.write(testo);
    file.close();
    return fatti[{righe, guaste}] = percorso;
}

// The job of `punti` points (its tables and the copies they are restored from).
QString Lavoro(int punti) {
    static std::map<int, QString> fatti;
    if (const auto f = fatti.find(punti); f != fatti.end())
        return f->second;
    const QString nome = "B" + QString::number(punti);
    QString percorso = Cartella().Lavori + nome + ".VEW";
    CreaLavoro(nullptr, percorso);
    Tabella tabella;
    tabella.Apri(percorso);
    tabella.Riserva(punti);
    std::mt19937 caso(29);
    for (int i = 0; i < punti; ++i) {
        const Posizione p = PosizioneCasuale(caso);
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "NUM", "L" + QString::number(i + 1));
        tabella.ScriviReale(r, "EST", p.Est);
        tabella.ScriviReale(r, "NORD", p.Nord);
        tabella.ScriviReale(r, "QUOTA1", p.Quota);
    }
    tabella.Chiudi();
    QDir().mkpath(Cartella().Programma + "Copie");
    for (const QString& f : QDir(Cartella().Lavori).entryList({nome + ".*"}, QDir::Files))
        QFile::copy(Cartella().Lavori + f, Cartella().Programma + "Copie/" + f);
    return fatti[punti] = nome;
}

// The job's points as every run starts from them.
bool LavoroIntero(benchmark::State& stato, const QString& nome, int punti) {
    return IngressoBench(stato, {{Cartella().Programma + "Copie/" + nome + ".VEW", punti}});
}

void RipristinaLavoro(const QString& nome) {
    const QDir copie(Cartella().Programma + "Copie");
    for (const QString& f : copie.entryList({nome + ".*"}, QDir::Files))
        CopiaFileSovrascrivi(copie.filePath(f), Cartella().Lavori + f);
}

// The indexed lookup gives the record of the search from the first record: positions of the
// job, positions of the file and positions nowhere.
bool StesseRisposte(const QString& lavoro) {
    Tabella punti;
    punti.Apri(Cartella().Lavori + lavoro + ".VEW");
    const IndicePosizioniPunti indice(punti);
    std::mt19937 caso(29), file(11), altrove(5);
    for (int i = 0; i < 300; ++i) {
        const Posizione p = PosizioneCasuale(i % 3 == 0 ? caso : i % 3 == 1 ? file : altrove);
        EspressioneXBase condizione;
        condizione.Analizza(IndicePosizioniPunti::Condizione(p.Est, p.Nord), punti);
        if (indice.Cerca(p.Est, p.Nord) != punti.Trova(condizione))
            return false;
    }
    return true;
}

void Importa(benchmark::State& stato, int righe, int punti, int codice = 2, bool guaste = false) {
    Cartella().Attiva();
    const QString file = FileAscii(righe, guaste);
    const QString lavoro = Lavoro(punti);
    if (!LavoroIntero(stato, lavoro, punti))
        return;
    if (punti > 0 && !StesseRisposte(lavoro)) {
        stato.SkipWithError("l'indice non trova il record della ricerca dal primo record");
        return;
    }
    // The programmable layout reads the fields of layout 2.
    ImpostazioniInputAscii programma;
    programma.PosPunto = 1, programma.PosEst = 2, programma.PosNord = 3, programma.PosQuota = 4,
    programma.PosNota = 5;
    ScriviImpostazioniInputAscii(programma);
    RichiestaInputAscii richiesta;
    richiesta.Codice = codice;
    richiesta.Cartella = Cartella().Programma;
    richiesta.File = QFileInfo(file).fileName();
    richiesta.Strato = "QUOTA1";
    richiesta.EliminaDoppi = true;
    int nuovi = 0, scartate = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaLavoro(lavoro);
        GlobaliLavoro.NomeLavoro = lavoro;
        // What earlier iterations wrote reaches the disk first, not during this import.
        ::sync();
        stato.ResumeTiming();
        Tabella tabella;
        ApriTabella(tabella, Cartella().Lavori + lavoro + ".VEW");
        const ResocontoImportazione resoconto = ImportaFileAscii(tabella, richiesta).Resoconto;
        nuovi = resoconto.Importati();
        scartate = int(resoconto.Scartate.size());
        ChiudiTabella(tabella);
    }
    if (nuovi + scartate != righe || scartate != (guaste ? righe / 100 : 0)) {
        stato.SkipWithError("le righe buone non sono tutte importate o le guaste non tutte "
                            "rifiutate");
        return;
    }
    stato.counters["righe"] = righe;
    stato.counters["nuovi"] = nuovi;
    stato.counters["scartate"] = scartate;
}

void InputAscii1MVuoto(benchmark::State& stato) {
    Importa(stato, RigheGrandi, 0);
}
void InputAscii1MSu100k(benchmark::State& stato) {
    Importa(stato, RigheGrandi, PuntiLavoro);
}
void InputAscii100kVuoto(benchmark::State& stato) {
    Importa(stato, RigheMedie, 0);
}
// One line in a hundred refused, beside the clean file above.
void InputAscii1MGuasteVuoto(benchmark::State& stato) {
    Importa(stato, RigheGrandi, 0, 2, true);
}
// The programmable layout by separators, on the clean file and on the spoiled one.
void InputProgrammabile1MVuoto(benchmark::State& stato) {
    Importa(stato, RigheGrandi, 0, 18);
}
void InputProgrammabile1MGuasteVuoto(benchmark::State& stato) {
    Importa(stato, RigheGrandi, 0, 18, true);
}

// The same import of the 100,000-line file through the points editor, as the user runs it:
// from "Importa" to the grid shown again on the refreshed table, the editor opened on the
// empty job outside the timing.
void InputAscii100kEditor(benchmark::State& stato) {
    Cartella().Attiva();
    const QString file = FileAscii(RigheMedie);
    const QString lavoro = Lavoro(0);
    if (!LavoroIntero(stato, lavoro, 0))
        return;
    int righe = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        RipristinaLavoro(lavoro);
        GlobaliLavoro.NomeLavoro = lavoro;
        ::sync();
        TFinEditaInputPunti editor(32);
        editor.FormShow();
        editor.show();
        QApplication::processEvents();
        editor.AsciiNomeDirectory->setText(Cartella().Programma);
        editor.AsciiNomeLavoro->setText(QFileInfo(file).fileName());
        editor.AsciiImportaButton->setEnabled(true);
        stato.ResumeTiming();
        editor.AsciiImportaButton->click();
        QApplication::processEvents();
        righe = editor.Modello()->rowCount();
        stato.PauseTiming();
        editor.AnnullaButtonClick();
        stato.ResumeTiming();
    }
    stato.counters["righe"] = righe;
}

// The yardstick: python3's csv reader and float() on the three numbers of every line.
void Python3Csv1M(benchmark::State& stato) {
    const QString file = FileAscii(RigheGrandi);
    const QString programma = "import csv, sys\n"
                              "n = 0\n"
                              "with open(sys.argv[1], newline='', encoding='cp1252') as f:\n"
                              "    for r in csv.reader(f):\n"
                              "        e, nn, q = float(r[1]), float(r[2]), float(r[3])\n"
                              "        n += 1\n"
                              "print(n)\n";
    for (auto _ : stato) {
        QProcess python;
        python.start("/usr/bin/python3", {"-c", programma, file});
        if (!python.waitForFinished(-1) || python.exitCode() != 0 ||
            python.readAllStandardOutput().trimmed().toInt() != RigheGrandi) {
            stato.SkipWithError("python3 non ha letto il file");
            return;
        }
    }
    stato.counters["righe"] = RigheGrandi;
}

// Each measured five times, the import and its yardstick alike; on a machine shared with
// other work the least of the five is the one least disturbed.
double Minimo(const std::vector<double>& tempi) {
    return *std::min_element(tempi.begin(), tempi.end());
}

} // namespace

#define MISURA(nome)                                                                               \
    BENCHMARK(nome)                                                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->UseRealTime()                                                                            \
        ->Iterations(1)                                                                            \
        ->Repetitions(5)                                                                           \
        ->ComputeStatistics("min", Minimo)                                                         \
        ->ReportAggregatesOnly(true)

MISURA(Python3Csv1M);
MISURA(InputAscii1MVuoto);
MISURA(InputAscii1MSu100k);
MISURA(InputAscii100kVuoto);
MISURA(InputAscii1MGuasteVuoto);
MISURA(InputProgrammabile1MVuoto);
MISURA(InputProgrammabile1MGuasteVuoto);
MISURA(InputAscii100kEditor);
