// The drawing on a printed page: a million and a hundred thousand lines fitted on an A4 PDF
// page (the PDF engine is the printer's), beside the screen regeneration of the same
// drawing, in nanoseconds per entity; and a "Finestra" of a hundredth of the extents, where
// the lines off the page cost only their walk.
#include "DisegnoBench.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "print/CADFunzioniStampa.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

void PreparaLineeStampa(int linee) {
    // Made again whenever the drawing no longer holds them: between rows the program starts a
    // new drawing.
    static int pronte = -1;
    if (pronte == linee && StatoCAD.ListaEntita.size() == size_t(linee))
        return;
    pronte = linee;
    LineeCasualiBench(linee, 20);
    StatoCAD.EstensioneMinX = X0Bench, StatoCAD.EstensioneMaxX = X0Bench + 1920;
    StatoCAD.EstensioneMinY = Y0Bench, StatoCAD.EstensioneMaxY = Y0Bench + 1080;
}

// Argument 0: the lines; argument 1: 100 the whole extents fitted, 1 a window of a hundredth
// of them (a tenth of each side) fitted.
void PaginaPdf(benchmark::State& stato) {
    PreparaLineeStampa(int(stato.range(0)));
    ImpostazioniStampaDisegno impostazioni;
    impostazioni.Adatta = true;
    impostazioni.Range = ImpostazioniStampaDisegno::Finestra;
    const double lato = stato.range(1) == 100 ? 1 : 0.1;
    impostazioni.X1 = X0Bench, impostazioni.X2 = X0Bench + 1920 * lato;
    impostazioni.Y1 = Y0Bench, impostazioni.Y2 = Y0Bench + 1080 * lato;
    qint64 byte = 0;
    for (auto _ : stato) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setResolution(254);
            pdf.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
            QPainter pittore(&pdf);
            StampaPaginaDisegno(pittore, PaginaStampaDisegno{2970, 2100}, impostazioni);
        }
        byte = buffer.size();
    }
    stato.counters["ns/entita"] =
        benchmark::Counter(double(stato.range(0)) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    stato.counters["byte"] = double(byte);
}

void RigenerazioneSchermo(benchmark::State& stato) {
    PreparaLineeStampa(int(stato.range(0)));
    StatoCAD.ModoVisualizzazione = 0;
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(stato.range(0)) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(PaginaPdf)
    ->Args({100000, 100})
    ->Args({1000000, 100})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
BENCHMARK(RigenerazioneSchermo)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
