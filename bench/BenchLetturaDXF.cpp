// Reading a 50 MB DXF file of lines and polylines (R12 layout, ten layers, handles) as the
// drawing, beside GDAL's ogrinfo reading the same file in the same run. `ogrinfo -al -so`
// counts the features and computes the extents of the DXF layer, and the DXF driver has no
// shortcut for either: it parses every entity, without printing them. ogrinfo is Debian's
// gdal-bin; without it that benchmark is skipped.
#include "TestoDXF.h"
#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr qint64 Dimensione = 50LL * 1024 * 1024;
constexpr int VerticiPolilinea = 12;

// The file, written once per run in a temporary folder.
const QString& FileGrande() {
    static QTemporaryDir cartella;
    static QString percorso;
    if (!percorso.isEmpty())
        return percorso;
    percorso = cartella.filePath("grande.dxf");
    QByteArray testo;
    testo.reserve(Dimensione + 4096);
    InizioDXF(testo);
    testo += "0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> est(1500000, 1502000), nord(5000000, 5002000),
        quota(100, 200), passo(-5, 5);
    qint64 handle = 0x100;
    for (int n = 0; testo.size() < Dimensione; ++n) {
        const QByteArray layer = "RILIEVO" + QByteArray::number(n % 10);
        double x = est(caso), y = nord(caso), z = quota(caso);
        if (n % 2 == 0) {
            TestaEntitaDXF(testo, "LINE", handle, layer);
            PuntoDXF(testo, 10, x, y, z);
            const double x2 = x + passo(caso);
            PuntoDXF(testo, 11, x2, y + passo(caso), z);
            continue;
        }
        TestaEntitaDXF(testo, "POLYLINE", handle, layer);
        GruppoDXF(testo, 66, "1");
        GruppoDXF(testo, 70, "8");
        for (int v = 0; v < VerticiPolilinea; ++v) {
            TestaEntitaDXF(testo, "VERTEX", handle, layer);
            PuntoDXF(testo, 10, x, y, z);
            GruppoDXF(testo, 70, "32");
            x += passo(caso), y += passo(caso), z += passo(caso) / 10;
        }
        GruppoDXF(testo, 0, "SEQEND");
        GruppoDXF(testo, 8, layer);
    }
    testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    if (!ScriviTestoDXF(percorso, testo))
        percorso.clear();
    return percorso;
}

void LetturaDXF(benchmark::State& stato) {
    static QTemporaryDir programma;
    StatoCAD.CartellaProgramma = programma.path() + '/';
    CreaListeDisegno();
    const QString& file = FileGrande();
    if (file.isEmpty()) {
        stato.SkipWithError("impossibile scrivere il file di prova");
        return;
    }
    for (auto _ : stato) {
        // The previous drawing is freed apart: that belongs to closing it, not to reading.
        stato.PauseTiming();
        InizializzaNuovoDisegno();
        stato.ResumeTiming();
        QString errore;
        if (!LeggiFileDXF(0, file, errore)) {
            stato.SkipWithError(errore.toStdString().c_str());
            return;
        }
    }
    stato.counters["entita"] = StatoCAD.ContatoreEntita;
    stato.SetBytesProcessed(stato.iterations() * QFile(file).size());
}

void LetturaGdal(benchmark::State& stato) {
    const QString ogrinfo = QStandardPaths::findExecutable("ogrinfo");
    if (ogrinfo.isEmpty()) {
        stato.SkipWithError("ogrinfo non trovato (pacchetto gdal-bin): confronto con GDAL saltato");
        return;
    }
    const QString& file = FileGrande();
    for (auto _ : stato) {
        QProcess processo;
        processo.setStandardOutputFile(QProcess::nullDevice());
        processo.start(ogrinfo, {"-ro", "-al", "-so", file});
        if (!processo.waitForFinished(-1) || processo.exitCode() != 0) {
            stato.SkipWithError("ogrinfo non ha letto il file");
            return;
        }
    }
    stato.SetBytesProcessed(stato.iterations() * QFile(file).size());
}

} // namespace

BENCHMARK(LetturaDXF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(LetturaGdal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
