// Repaint cost of a large drawing: a full regeneration walking the entities against a
// replay of the display list, both in nanoseconds per entity. Two drawings of a million
// lines in a 1920 x 1080 image: a dense survey drawing seen whole (segments of about a
// pixel, as a terrain model or contours at zoom extents) and a zoomed-in one (segments of
// tens of pixels); and the same drawing zoomed so that a hundredth of it is on screen,
// the usual state while the user pans and zooms.
#include "DisegnoBench.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int Linee = 1000000;

void PreparaDisegno(double lunghezza) {
    static double pronto = -1;
    if (pronto == lunghezza)
        return;
    pronto = lunghezza;
    LineeCasualiBench(Linee, 20);
}

// Argument 1: the view scale in hundredths of a world unit per pixel.
void ImpostaVista(benchmark::State& stato) {
    StatoCAD.ScalaVista = stato.range(1) / 100.0;
    StatoCAD.OrigineVistaX = 1500000 + 960 * (1 - StatoCAD.ScalaVista);
    StatoCAD.OrigineVistaY = 5000000 + 540 * (1 - StatoCAD.ScalaVista);
}

void RigenerazioneCompleta(benchmark::State& stato) {
    PreparaDisegno(stato.range(0) / 10.0);
    ImpostaVista(stato);
    StatoCAD.ModoVisualizzazione = 0;
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Linee) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RiproduzioneListaVisualizzazione(benchmark::State& stato) {
    PreparaDisegno(stato.range(0) / 10.0);
    ImpostaVista(stato);
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraListaVisualizzazione();
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Linee) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

// Arguments: the largest offset of a segment's end in tenths of a world unit, and the view
// scale in hundredths of a world unit per pixel.
void Scenari(benchmark::internal::Benchmark* b) {
    b->Args({7, 100})->Args({200, 100})->Args({7, 10})->Unit(benchmark::kMillisecond)->MinTime(2);
}
BENCHMARK(RigenerazioneCompleta)->Apply(Scenari);
BENCHMARK(RiproduzioneListaVisualizzazione)->Apply(Scenari);
