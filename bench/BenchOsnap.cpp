// Object snap at a click on a large drawing: a terrain model of 50,000 triangles drawn as
// lines with the points at their corners (6 records a triangle, 300,000 records), seen at
// a scale where the aperture is 3 world units. The indexed click search (node, end, near
// and intersection) against one plain pass over the records, the least any search without
// an index costs; and the first click after a change, which builds the index anew. Before timing,
// the indexed answers are checked against a linear walk of the node, end and near rules over the
// whole list.
#include "cad/input/CADOsnap.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int ColonneOsnap = 250, RigheOsnap = 100; // two triangles a cell: 50,000 triangles
constexpr double PassoOsnap = 10;
// Bits of StatoCAD.ModiOsnap, combined with |: node, end and near give 1 + 2 + 128 = 131, and
// intersection on top of them gives 147.
constexpr int Nodo = 1, Fine = 2, Intersezione = 16, Vicino = 128;

// IdentitaDisegno of the drawing that holds the finished model; 0 until one has been made.
quint64 DisegnoPronto = 0;

// The ends of each side differ by 1 in height, so a snap part-way along it must interpolate z. The
// index (i + 1) % 3 closes the outline: the third side runs from corner 2 back to corner 0.
void Triangolo(double x1, double y1, double x2, double y2, double x3, double y3, double z) {
    const double v[3][2] = {{x1, y1}, {x2, y2}, {x3, y3}};
    for (int i = 0; i < 3; ++i) {
        const auto& a = v[i];
        const auto& b = v[(i + 1) % 3];
        CreaEntitaLinea(a[0], a[1], z, b[0], b[1], z + 1, {});
    }
    for (const auto& p : v)
        AggiungiPunto(p[0], p[1], z, {});
}

// Each benchmark calls this first, so any of them can run alone; the model is made again only when
// the current drawing is not the one remembered in DisegnoPronto.
void PreparaModello() {
    if (DisegnoPronto == StatoCAD.IdentitaDisegno && DisegnoPronto != 0)
        return;
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ScalaVista = 0.5;
    StatoCAD.AperturaOsnap = 1;
    StatoCAD.TipoPunto = 0;
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> scarto(-3, 3);
    // One row after another, 251 nodes to a row: node (r, c) is at r * 251 + c. Cells share these
    // nodes, so neighbours meet exactly despite the random shift of up to 3 each way.
    std::vector<std::array<double, 2>> nodi((ColonneOsnap + 1) * (RigheOsnap + 1));
    for (int r = 0; r <= RigheOsnap; ++r)
        for (int c = 0; c <= ColonneOsnap; ++c)
            nodi[r * (ColonneOsnap + 1) + c] = {1500000 + c * PassoOsnap + scarto(caso),
                                                5000000 + r * PassoOsnap + scarto(caso)};
    for (int r = 0; r < RigheOsnap; ++r)
        for (int c = 0; c < ColonneOsnap; ++c) {
            const auto& a = nodi[r * (ColonneOsnap + 1) + c];
            const auto& b = nodi[r * (ColonneOsnap + 1) + c + 1];
            const auto& d = nodi[(r + 1) * (ColonneOsnap + 1) + c];
            const auto& e = nodi[(r + 1) * (ColonneOsnap + 1) + c + 1];
            // Both triangles draw the diagonal a-e, one at height r and the other at height c.
            // Coincident records with different heights are therefore common, and the order of the
            // list decides which z a snap returns.
            Triangolo(a[0], a[1], b[0], b[1], e[0], e[1], r);
            Triangolo(a[0], a[1], e[0], e[1], d[0], d[1], c);
        }
    // Taken last, once the lists have been created and initialised, so that it belongs to the
    // drawing just filled.
    DisegnoPronto = StatoCAD.IdentitaDisegno;
}

// The seed is fixed, so each benchmark clicks the same places, and the 300 clicks checked are the
// first 300 of the 1,024 timed.
std::vector<std::array<double, 2>> Clic(int quanti) {
    std::mt19937 caso(11);
    std::uniform_real_distribution<double> x(1500000, 1500000 + ColonneOsnap * PassoOsnap),
        y(5000000, 5000000 + RigheOsnap * PassoOsnap);
    std::vector<std::array<double, 2>> clic(quanti);
    for (auto& c : clic)
        c = {x(caso), y(caso)};
    return clic;
}

// Node, end and near over the whole list, in the search's order and with its rules.
std::array<double, 3> RicercaLineare(double px, double py) {
    const double ap = CalcolaAperturaOsnap();
    bool trovato = false;
    double migliore = 0;
    // With nothing in reach the answer is the click itself at the default height.
    std::array<double, 3> esito{px, py, StatoCAD.QuotaDefault};
    // Keeps the nearest candidate over the three walks. The comparison is strict, so at equal
    // distance the earlier one stays: a node is not replaced by a line's end at the same place.
    auto offri = [&](double x, double y, double z, double d) {
        if (trovato && !(d < migliore))
            return;
        migliore = d, trovato = true, esito = {x, y, z};
    };
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->Tipo == 'P' && ControllaSelezionePunto(1, r->X1, r->Y1, px, py, 0, 0, ap))
            offri(r->X1, r->Y1, r->Z1, CalcolaDistanza2D(r->X1, r->Y1, px, py));
    if (!trovato)
        migliore = -1;
    trovato = migliore != -1;
    // The aperture is tested on the line, not on its ends: both are offered whatever their own
    // distance from the click.
    for (const auto& r : StatoCAD.ListaEntita)
        if (r->Tipo == 'L' &&
            ControllaSelezioneLinea(1, r->X1, r->Y1, r->X2, r->Y2, px, py, 0, 0, ap)) {
            offri(r->X1, r->Y1, r->Z1, CalcolaDistanza2D(r->X1, r->Y1, px, py));
            offri(r->X2, r->Y2, r->Z2, CalcolaDistanza2D(r->X2, r->Y2, px, py));
        }
    for (const auto& r : StatoCAD.ListaEntita) {
        if (r->Tipo == 'P' && ControllaSelezionePunto(1, r->X1, r->Y1, px, py, 0, 0, ap))
            offri(r->X1, r->Y1, r->Z1, CalcolaDistanza2D(r->X1, r->Y1, px, py));
        if (r->Tipo != 'L' ||
            !ControllaSelezioneLinea(1, r->X1, r->Y1, r->X2, r->Y2, px, py, 0, 0, ap))
            continue;
        const double d = CalcolaDistanzaPuntoSegmento(px, py, r->X1, r->Y1, r->X2, r->Y2);
        // The test offri would make, done early to spare the projection for a line that cannot
        // win.
        if (trovato && !(d < migliore))
            continue;
        double fx = 0, fy = 0;
        const double lunghezza = CalcolaDistanza2D(r->X1, r->Y1, r->X2, r->Y2);
        if (CalcolaProiezionePuntoSegmento(px, py, r->X1, r->Y1, r->X2, r->Y2, fx, fy))
            offri(fx, fy,
                  r->Z1 + (r->Z2 - r->Z1) * CalcolaDistanza2D(r->X1, r->Y1, fx, fy) / lunghezza, d);
        else if (CalcolaDistanza2D(px, py, r->X1, r->Y1) < CalcolaDistanza2D(px, py, r->X2, r->Y2))
            offri(r->X1, r->Y1, r->Z1, d);
        else
            offri(r->X2, r->Y2, r->Z2, d);
    }
    return esito;
}

// Compares the doubles exactly, so RicercaLineare must keep the search's order of candidates and
// its arithmetic, not just come close. It leaves its own modes in StatoCAD.ModiOsnap.
bool RisposteUguali(benchmark::State& stato) {
    StatoCAD.ModiOsnap = Nodo | Fine | Vicino;
    for (const auto& [px, py] : Clic(300)) {
        double x = 0, y = 0, z = 0;
        CercaPuntoOsnap(-1, x, y, z, px, py);
        if (RicercaLineare(px, py) != std::array<double, 3>{x, y, z}) {
            stato.SkipWithError("the indexed search answered differently from the linear walk");
            return false;
        }
    }
    return true;
}

void PassataLineare(benchmark::State& stato) {
    PreparaModello();
    const auto clic = Clic(1024);
    const double ap = CalcolaAperturaOsnap();
    size_t i = 0;
    for (auto _ : stato) {
        const auto& [px, py] = clic[i++ % clic.size()];
        int vicini = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            vicini += px >= std::min(r->X1, r->X2) - ap && px <= std::max(r->X1, r->X2) + ap &&
                      py >= std::min(r->Y1, r->Y2) - ap && py <= std::max(r->Y1, r->Y2) + ap;
        // Without this the unused count would let the compiler drop the whole pass.
        benchmark::DoNotOptimize(vicini);
    }
    stato.counters["record"] = static_cast<double>(StatoCAD.ListaEntita.size());
}

void RicercaAlClic(benchmark::State& stato) {
    PreparaModello();
    if (!RisposteUguali(stato))
        return;
    // Set after the check, which overwrites the modes. The check's searches also leave the index
    // built, so its construction stays out of the timed clicks.
    StatoCAD.ModiOsnap = static_cast<qint16>(stato.range(0));
    const auto clic = Clic(1024);
    size_t i = 0;
    for (auto _ : stato) {
        const auto& [px, py] = clic[i++ % clic.size()];
        double x = 0, y = 0, z = 0;
        benchmark::DoNotOptimize(CercaPuntoOsnap(-1, x, y, z, px, py));
    }
    stato.counters["record"] = static_cast<double>(StatoCAD.ListaEntita.size());
}

// The first click after the drawing changed: the index is built again, then searched.
void RicercaDopoUnaModifica(benchmark::State& stato) {
    PreparaModello();
    StatoCAD.ModiOsnap = Nodo | Fine | Vicino;
    for (auto _ : stato) {
        // Inside the timed loop on purpose: without it only the first round would pay for the
        // index.
        SegnalaEntitaModificate();
        double x = 0, y = 0, z = 0;
        benchmark::DoNotOptimize(CercaPuntoOsnap(-1, x, y, z, 1500500, 5000500));
    }
    stato.counters["record"] = static_cast<double>(StatoCAD.ListaEntita.size());
}

} // namespace

BENCHMARK(RicercaDopoUnaModifica)->Unit(benchmark::kMillisecond);
BENCHMARK(PassataLineare)->Unit(benchmark::kMicrosecond);
// The two rows differ by the intersection bit alone, so the gap between them is what intersections
// cost.
BENCHMARK(RicercaAlClic)
    ->Arg(Nodo | Fine | Vicino)
    ->Arg(Nodo | Fine | Intersezione | Vicino)
    ->Unit(benchmark::kMicrosecond);
