// Text reports of 10,000 and 100,000 rows (6 columns): the protected PDF written by the
// report layout, beside a reference that only draws the same cells on a QPdfWriter with no
// layout. The report must grow with the rows: 10 times the rows in under 13 times the time.
// The text window filled with the same lines is measured in finestre/.
#include "RapportoBench.h"
#include "foundation/CADGlobali.h"
#include "print/CADPDFFunzioni.h"
#include "print/FormatoRapportoTesto.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void RapportoPdf(benchmark::State& stato) {
    const QStringList righe = RapportoBench(int(stato.range(0)));
    QTemporaryDir cartella;
    const QString file = cartella.filePath("rapporto.pdf");
    ImpostazioniStampaTesto impostazioni;
    for (auto _ : stato) {
        QString errore;
        if (!CreaPdfRapporto(righe, impostazioni, QString(), file, errore))
            stato.SkipWithError(errore.toUtf8().constData());
    }
    stato.counters["KB"] = double(QFile(file).size()) / 1024;
}

// The same cells drawn one after the other at fixed places, 60 rows a page: what the PDF
// engine costs before any layout.
void RiferimentoPdf(benchmark::State& stato) {
    const QStringList righe = RapportoBench(int(stato.range(0)));
    for (auto _ : stato) {
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter scrittore(&buffer);
        scrittore.setResolution(600);
        QPainter pittore(&scrittore);
        pittore.setFont(QFont(QStringLiteral("Courier New"), 10));
        int riga = 0;
        for (const QString& linea : righe) {
            if (riga == 60) {
                scrittore.newPage();
                riga = 0;
            }
            const QStringList celle = CampiRapporto(linea);
            for (int c = 0; c < celle.size(); ++c)
                pittore.drawText(QPointF(400 + c * 600, 600 + riga * 100), celle[c]);
            ++riga;
        }
        pittore.end();
        benchmark::DoNotOptimize(pdf.size());
    }
}

BENCHMARK(RapportoPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(RiferimentoPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
