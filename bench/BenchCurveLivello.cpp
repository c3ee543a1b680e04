// Contour lines of one model at 100 levels over its range, drawn as labelled 3D polylines and
// as single lines, for a model of 100,000 triangles and for one of 1,000,000 over the same
// hills: the time must grow less than 13 times for 10 times the triangles. The chaining
// takes each next segment from an index of the segment ends; a scan of the level's list
// from its start at every step would make the larger model's levels quadratic.
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "survey/contours/VELCurveLivello.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr double LatoCurve = 1000;

double Colline(double x, double y) {
    return 100 + 12 * std::sin(x / 90) * std::cos(y / 70) + 0.01 * x;
}

// A square grid of about `triangoli` triangles over the 1 km square, each cell split along
// its rising diagonal.
const std::vector<TriangoloCurve>& ModelloCurve(int triangoli) {
    static std::map<int, std::vector<TriangoloCurve>> modelli;
    std::vector<TriangoloCurve>& tri = modelli[triangoli];
    if (!tri.empty())
        return tri;
    const int n = int(std::lround(std::sqrt(triangoli / 2.0)));
    const double passo = LatoCurve / n;
    tri.reserve(size_t(2 * n * n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x0 = i * passo, y0 = j * passo, x1 = x0 + passo, y1 = y0 + passo;
            tri.push_back(
                {{x0, x1, x1}, {y0, y0, y1}, {Colline(x0, y0), Colline(x1, y0), Colline(x1, y1)}});
            tri.push_back(
                {{x0, x1, x0}, {y0, y1, y1}, {Colline(x0, y0), Colline(x1, y1), Colline(x0, y1)}});
        }
    return tri;
}

void Curve(benchmark::State& stato, int entita) {
    const std::vector<TriangoloCurve>& tri = ModelloCurve(int(stato.range(0)));
    double minimo = 1e9, massimo = -1e9;
    for (const TriangoloCurve& t : tri)
        for (double z : t.Z)
            minimo = std::min(minimo, z), massimo = std::max(massimo, z);
    ParametriCurve p;
    p.Entita = entita;
    p.Equidistanza = (massimo - minimo) / 100;
    p.Correzione = 0.0001;
    p.AltezzaQuote = entita == 1 ? 1.8 : 0;
    p.PosizioneQuote = 1;
    p.Evidenzia = true;
    InterfacciaScriptata ui;
    ImpostaInterfaccia(&ui);
    size_t entitaDisegnate = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        StatoCAD = TStatoCAD{};
        InizializzaNuovoDisegno();
        stato.ResumeTiming();
        double maxX = -1e9, minY = 1e9;
        if (DisegnaCurveModello(p, tri, "QUOTA1", "Terreno", 0, 1, 0, 0, 0, 0, maxX, minY) !=
            CurveCompletate)
            stato.SkipWithError("contours stopped");
        entitaDisegnate = StatoCAD.ListaEntita.size();
    }
    ImpostaInterfaccia(nullptr);
    stato.counters["triangoli"] = double(tri.size());
    stato.counters["record"] = double(entitaDisegnate);
}

void BM_CurvePolilineeQuotate(benchmark::State& stato) {
    Curve(stato, 1);
}
void BM_CurveLinee(benchmark::State& stato) {
    Curve(stato, 0);
}

} // namespace

BENCHMARK(BM_CurvePolilineeQuotate)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_CurveLinee)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
