// Reading a 50 MB DXF file of lines and polylines (R12 layout, ten layers, handles) as the
// drawing, beside GDAL's ogrinfo reading the same file in the same run. `ogrinfo -al -so`
// counts the features and computes the extents of the DXF layer, and the DXF driver has no
// shortcut for either: it parses every entity, without printing them. ogrinfo is Debian's
// gdal-bin; without it that benchmark is skipped.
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

QByteArray Numero(double valore) {
    return QByteArray::number(valore, 'f', 4);
}

void Gruppo(QByteArray& testo, int codice, const QByteArray& valore) {
    testo += QByteArray::number(codice);
    testo += "\r\n";
    testo += valore;
    testo += "\r\n";
}

// The file, written once per run in a temporary folder.
const QString& FileGrande() {
    static QTemporaryDir cartella;
    static QString percorso;
    if (!percorso.isEmpty())
        return percorso;
    percorso = cartella.filePath("grande.dxf");
    QByteArray testo;
    testo.reserve(Dimensione + 4096);
    testo += "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1009\r\n0\r\nENDSEC\r\n";
    testo += "0\r\nSECTION\r\n2\r\nTABLES\r\n0\r\nTABLE\r\n2\r\nLAYER\r\n70\r\n10\r\n";
    for (int l = 0; l < 10; ++l) {
        Gruppo(testo, 0, "LAYER");
        Gruppo(testo, 2, "RILIEVO" + QByteArray::number(l));
        Gruppo(testo, 70, "0");
        Gruppo(testo, 62, QByteArray::number(l + 1));
        Gruppo(testo, 6, "CONTINUOUS");
    }
    testo += "0\r\nENDTAB\r\n0\r\nENDSEC\r\n0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> est(1500000, 1502000), nord(5000000, 5002000),
        quota(100, 200), passo(-5, 5);
    qint64 handle = 0x100;
    for (int n = 0; testo.size() < Dimensione; ++n) {
        const QByteArray layer = "RILIEVO" + QByteArray::number(n % 10);
        double x = est(caso), y = nord(caso), z = quota(caso);
        if (n % 2 == 0) {
            Gruppo(testo, 0, "LINE");
            Gruppo(testo, 5, QByteArray::number(handle++, 16).toUpper());
            Gruppo(testo, 8, layer);
            Gruppo(testo, 10, Numero(x));
            Gruppo(testo, 20, Numero(y));
            Gruppo(testo, 30, Numero(z));
            Gruppo(testo, 11, Numero(x + passo(caso)));
            Gruppo(testo, 21, Numero(y + passo(caso)));
            Gruppo(testo, 31, Numero(z));
            continue;
        }
        Gruppo(testo, 0, "POLYLINE");
        Gruppo(testo, 5, QByteArray::number(handle++, 16).toUpper());
        Gruppo(testo, 8, layer);
        Gruppo(testo, 66, "1");
        Gruppo(testo, 70, "8");
        for (int v = 0; v < VerticiPolilinea; ++v) {
            Gruppo(testo, 0, "VERTEX");
            Gruppo(testo, 5, QByteArray::number(handle++, 16).toUpper());
            Gruppo(testo, 8, layer);
            Gruppo(testo, 10, Numero(x));
            Gruppo(testo, 20, Numero(y));
            Gruppo(testo, 30, Numero(z));
            Gruppo(testo, 70, "32");
            x += passo(caso), y += passo(caso), z += passo(caso) / 10;
        }
        Gruppo(testo, 0, "SEQEND");
        Gruppo(testo, 8, layer);
    }
    testo += "0\r\nENDSEC\r\n0\r\nEOF\r\n";
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(testo) != testo.size())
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
