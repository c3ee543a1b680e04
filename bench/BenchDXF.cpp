// Drawing files of a million lines: writing them in the full dialect (with handles, as the
// plain save) and without (as the autosave), in MB/s of file written; and reading the file
// back as an open does, in MB/s of file read.
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int LineeDXF = 1000000;

QTemporaryDir& CartellaDXF() {
    static QTemporaryDir cartella;
    return cartella;
}

void PreparaDisegnoDXF() {
    static bool pronto = false;
    if (pronto && StatoCAD.ListaEntita.size() == LineeDXF)
        return;
    pronto = true;
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    std::mt19937 caso(42);
    std::uniform_real_distribution<double> x(1500000, 1502000), y(5000000, 5001000), d(-20, 20);
    for (int i = 0; i < LineeDXF; ++i) {
        const double x1 = x(caso), y1 = y(caso);
        CreaEntitaLinea(x1, y1, 0, x1 + d(caso), y1 + d(caso), 0, {});
    }
}

QString Scrivi(const std::array<int, 15>& opzioni) {
    const QString file = CartellaDXF().path() + "/milione.dxf";
    QString errore;
    if (!ScriviFileDXF(file, 0, 4, opzioni, errore))
        qFatal("%s", qPrintable(errore));
    return file;
}

// Argument: 1 the plain save's options (handles), 0 the autosave's.
void ScritturaDXF(benchmark::State& stato) {
    PreparaDisegnoDXF();
    const auto& opzioni = stato.range(0) ? OpzioniSalvataggioDXF : OpzioniAutosalvataggioDXF;
    qint64 byte = 0;
    for (auto _ : stato)
        byte += QFileInfo(Scrivi(opzioni)).size();
    stato.SetBytesProcessed(byte);
}

// Named apart from the 50 MB reading benchmark: this one reads back what the writer wrote.
void RiletturaDXF(benchmark::State& stato) {
    PreparaDisegnoDXF();
    const QString file = Scrivi(OpzioniSalvataggioDXF);
    const qint64 dimensione = QFileInfo(file).size();
    qint64 byte = 0;
    for (auto _ : stato) {
        QString errore;
        if (!LeggiFileDXF(0, file, errore)) {
            stato.SkipWithError(qPrintable("lettura non riuscita: " + errore));
            break;
        }
        byte += dimensione;
    }
    stato.SetBytesProcessed(byte);
}

} // namespace

BENCHMARK(ScritturaDXF)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RiletturaDXF)->Unit(benchmark::kMillisecond)->Iterations(3);
