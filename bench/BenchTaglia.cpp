// A TAGLIA pick, as the user makes it (the typed pick step: entity search, cut, regeneration),
// beside one regeneration of the same drawing with its display list rebuilt, which every pick
// ends with: a line cut by two edges among 1,000,000 lines, and a polyline of 1,000 segments
// cut by two edges among 100,000 lines. The picked entity stands last in the list, so that
// the search and the core walk the whole drawing. The pick should cost under twice the
// regeneration.
#include "DisegnoBench.h"
#include "cad/edit/CADTagliaEstendiSpezza.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr double X0 = X0Bench, Y0 = Y0Bench;
constexpr int Vertici = 1001;

// Random lines over the view but the strip below it, where the picked entity and its edges
// stand: nothing else lies within the pick aperture of the click.
void PreparaDisegno(int linee) {
    DisegnoVuotoBench(static_cast<size_t>(linee) + 2 * Vertici);
    std::mt19937 caso(42);
    std::uniform_real_distribution<double> x(X0, X0 + 1920), y(Y0 + 100, Y0 + 1080), d(-20, 20);
    for (int i = 0; i < linee; ++i) {
        const double x1 = x(caso), y1 = y(caso);
        CreaEntitaLinea(x1, y1, 0, x1 + d(caso), y1 + d(caso), 0, {});
        // The two edges stand in the middle of the list, selected.
        if (i == linee / 2)
            for (const double bx : {X0 + 150, X0 + 1750}) {
                CreaEntitaLinea(bx, Y0, 0, bx, Y0 + 90, 0, {.Marca = 1});
                ++StatoCAD.ContatoreSelezionati;
            }
    }
}

// The entity to cut, last in the list: a line, or a zigzag polyline along the strip.
void AggiungiDaTagliare(bool polilinea) {
    if (!polilinea) {
        CreaEntitaLinea(X0 + 100, Y0 + 50, 0, X0 + 1800, Y0 + 50, 0, {});
        return;
    }
    CreaTestaPolilinea({});
    for (int v = 0; v < Vertici; ++v)
        AggiungiVerticePolilinea(X0 + 100 + v * 1.7, Y0 + 45 + (v % 2) * 10, 0, 0,
                                 static_cast<int>(StatoCAD.ListaEntita.size()), {});
}

// The drawing as it was before the pick: the pieces go, the entity comes back whole, the
// undo log is emptied.
void Ripristina(size_t righe, bool polilinea) {
    StatoCAD.ListaEntita.resize(righe);
    StatoCAD.ContatoreEntita = static_cast<int>(righe);
    AggiungiDaTagliare(polilinea);
    StatoCAD.ListaCopieAnnulla.clear();
    StatoCAD.ListaOperazioniAnnulla.clear();
    SegnalaEntitaModificate();
}

void Prepara(benchmark::State& stato, bool& polilinea, size_t& righe) {
    const int linee = static_cast<int>(stato.range(0));
    polilinea = stato.range(1) != 0;
    PreparaDisegno(linee);
    righe = StatoCAD.ListaEntita.size();
    AggiungiDaTagliare(polilinea);
    RigeneraDisegno(true);
}

void SceltaTaglia(benchmark::State& stato) {
    bool polilinea = false;
    size_t righe = 0;
    Prepara(stato, polilinea, righe);
    const QString scelta = QString("%1,%2").arg(X0 + 900, 0, 'f', 3).arg(Y0 + 50, 0, 'f', 3);
    for (auto _ : stato) {
        stato.PauseTiming();
        Ripristina(righe, polilinea);
        StatoComando.Comando = ComandoTagliaScelta;
        stato.ResumeTiming();
        TagliaEstendiSpezzaKeyDown(13, scelta);
        if (StatoCAD.ListaEntita.size() == righe + (polilinea ? Vertici + 1 : 1))
            stato.SkipWithError("la scelta non ha tagliato");
    }
    stato.SetLabel(polilinea ? "polilinea di 1.000 segmenti" : "linea");
}

void RigenerazioneStessoDisegno(benchmark::State& stato) {
    bool polilinea = false;
    size_t righe = 0;
    Prepara(stato, polilinea, righe);
    for (auto _ : stato)
        RigeneraDisegno(true);
    stato.SetLabel(polilinea ? "polilinea di 1.000 segmenti" : "linea");
}

// Lines in the drawing, then the entity cut (0 a line, 1 the polyline).
void Casi(benchmark::internal::Benchmark* b) {
    b->Args({1000000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(5);
}
BENCHMARK(SceltaTaglia)->Apply(Casi);
BENCHMARK(RigenerazioneStessoDisegno)->Apply(Casi);

} // namespace
