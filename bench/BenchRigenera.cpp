// Repaint cost of a large drawing: a full regeneration walking the entities against a
// replay of the display list, both in nanoseconds per entity.
#include "cad/create/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int Linee = 1000000;

void PreparaDisegno() {
    static bool pronto = false;
    if (pronto)
        return;
    pronto = true;
    CreaListeDisegno();
    StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
    InizializzaNuovoDisegno();
    StatoCAD.ScalaVista = 1;
    StatoCAD.AltezzaVista = 1080;
    StatoCAD.OrigineVistaX = 1500000;
    StatoCAD.OrigineVistaY = 5000000;
    std::mt19937 caso(42);
    std::uniform_real_distribution<double> x(1500000, 1501920), y(5000000, 5001080), d(-20, 20);
    for (int i = 0; i < Linee; ++i) {
        const double x1 = x(caso), y1 = y(caso);
        CreaEntitaLinea(0, -1, -1, x1, y1, 0, x1 + d(caso), y1 + d(caso), 0, 0, 0, ' ', 0, 0, 0);
    }
}

void RigenerazioneCompleta(benchmark::State& stato) {
    PreparaDisegno();
    StatoCAD.ModoVisualizzazione = 0;
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Linee) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RiproduzioneListaVisualizzazione(benchmark::State& stato) {
    PreparaDisegno();
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraListaVisualizzazione();
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Linee) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(RigenerazioneCompleta)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(RiproduzioneListaVisualizzazione)->Unit(benchmark::kMillisecond)->MinTime(2);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
