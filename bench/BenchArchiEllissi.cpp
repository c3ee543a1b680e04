// Regeneration of curves beside lines: 100,000 lines, 100,000 arcs and 100,000 ellipses, each
// about 50 pixels across, spread over a screen of 1920 x 1080 pixels, in nanoseconds per
// entity. Inside the view every chord is drawn; outside it (the view moved away, the display
// list not recording) a curve should cost about what a line costs, its box being tested
// before any chord.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

#include <benchmark/benchmark.h>
#include <numbers>
#include <random>

namespace {

constexpr int Entita = 100000;
constexpr double Raggio = 25;
constexpr double DuePi = 2 * std::numbers::pi;

enum Tipo { Linee, Archi, Ellissi };

void PreparaArchiEllissi(int tipo) {
    static int pronto = -1;
    if (pronto == tipo && StatoCAD.ListaEntita.size() == Entita)
        return;
    pronto = tipo;
    CreaListeDisegno();
    StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
    InizializzaNuovoDisegno();
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> x(Raggio, 1920 - Raggio), y(Raggio, 1080 - Raggio),
        angolo(0, DuePi), ampiezza(0.5, DuePi);
    for (int i = 0; i < Entita; ++i) {
        const double cx = x(caso), cy = y(caso), a = angolo(caso);
        switch (tipo) {
        case Linee:
            CreaEntitaLinea(cx - Raggio * std::cos(a), cy - Raggio * std::sin(a), 0,
                            cx + Raggio * std::cos(a), cy + Raggio * std::sin(a), 0, {});
            break;
        case Archi:
            AggiungiArco(cx, cy, 0, Raggio, a, a + ampiezza(caso), {});
            break;
        default:
            AggiungiEllisse(cx, cy, 0, Raggio * std::cos(a), Raggio * std::sin(a), 0, 0.5, 0, DuePi,
                            {});
            break;
        }
    }
}

// Arguments: the kind (0 lines, 1 arcs, 2 ellipses), and 1 for the view on the entities, 0
// for a view far away from them.
void RigenerazioneCurve(benchmark::State& stato) {
    PreparaArchiEllissi(static_cast<int>(stato.range(0)));
    StatoCAD.ScalaVista = 1;
    StatoCAD.AltezzaVista = 1080;
    StatoCAD.OrigineVistaX = stato.range(1) ? 0 : 1e6;
    StatoCAD.OrigineVistaY = stato.range(1) ? 0 : 1e6;
    StatoCAD.ModoVisualizzazione = 0;
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Entita) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(RigenerazioneCurve)
    ->ArgNames({"tipo", "in_vista"})
    ->ArgsProduct({{Linee, Archi, Ellissi}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
