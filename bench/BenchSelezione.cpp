// What the user waits for when selecting in a large drawing, on a screen of 1920 x 1080
// pixels with everything in view. A click that picks the last of a million lines (the walk
// of the whole list, the toolbar lists, the repaint) beside one regeneration of the same
// drawing; and "Seleziona tutto" then "Deseleziona tutto" on 100,000 and on 1,000,000
// lines, each with its regeneration. Both with the display list in use (the default) and
// without it. And the recount of the status bar's "Ogg./Sel." that follows every click and
// key on the idle drawing, beside that click.
#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

constexpr int MilioneLinee = 1000000;

// `linee` short lines scattered over the screen but for a strip on the right, where the
// last one stands alone: a click on it finds no other on the way.
void PreparaLinee(int linee, int modoVisualizzazione) {
    // Made again whenever the drawing no longer holds them: between rows the program starts a
    // new drawing.
    static int pronte = -1;
    if (pronte != linee || StatoCAD.ListaEntita.size() != size_t(linee)) {
        pronte = linee;
        CreaListeDisegno();
        InizializzaNuovoDisegno();
        StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
        StatoCAD.ScalaVista = 1;
        StatoCAD.AltezzaVista = 1080;
        StatoCAD.OrigineVistaX = 1500000;
        StatoCAD.OrigineVistaY = 5000000;
        std::mt19937 caso(42);
        std::uniform_real_distribution<double> x(1500000, 1501800), y(5000000, 5001080), d(-20, 20);
        for (int i = 0; i < linee - 1; ++i) {
            const double x1 = x(caso), y1 = y(caso);
            CreaEntitaLinea(x1, y1, 0, x1 + d(caso), y1 + d(caso), 0, {});
        }
        CreaEntitaLinea(1501850, 5000500, 0, 1501900, 5000500, 0, {});
    }
    // After the new drawing, which takes the display mode of the settings.
    StatoCAD.ModoVisualizzazione = modoVisualizzazione;
    if (modoVisualizzazione == 1)
        RigeneraListaVisualizzazione();
}

void Deseleziona() {
    for (const auto& entita : StatoCAD.ListaEntita)
        entita->MarcaSelezione = 0;
    StatoCAD.ContatoreSelezionati = 0;
    StatoCAD.PosizioniElenchiSalvate.fill(-100);
    if (StatoCAD.ModoVisualizzazione == 1)
        RigeneraListaVisualizzazione();
}

// Argument: the display mode (0 entities drawn one by one, 1 the display list).
void ClicSullUltimaLinea(benchmark::State& stato) {
    PreparaLinee(MilioneLinee, static_cast<int>(stato.range(0)));
    const int x = ConvertiXSchermo(1501875), y = ConvertiYSchermo(5000500);
    for (auto _ : stato) {
        stato.PauseTiming();
        Deseleziona();
        stato.ResumeTiming();
        SelezioneMouseDown(x, y, 0);
        if (StatoCAD.ListaEntita.back()->MarcaSelezione != 1 || StatoCAD.ContatoreSelezionati != 1)
            stato.SkipWithError("il clic non ha scelto l'ultima linea");
    }
}
BENCHMARK(ClicSullUltimaLinea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// The yardstick: one regeneration of the same drawing, nothing selected; with the display
// list, the rebuild that follows a change of the drawing.
void RigenerazioneDelDisegno(benchmark::State& stato) {
    PreparaLinee(MilioneLinee, static_cast<int>(stato.range(0)));
    Deseleziona();
    for (auto _ : stato)
        RigeneraDisegno(true);
}
BENCHMARK(RigenerazioneDelDisegno)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// The counts of the status bar taken again from the million lines, one of them selected.
void ConteggioOggetti(benchmark::State& stato) {
    PreparaLinee(MilioneLinee, 1);
    Deseleziona();
    StatoCAD.ListaEntita.back()->MarcaSelezione = 1;
    for (auto _ : stato) {
        int selezionati = 0;
        if (AggiornaContatoreOggetti(selezionati) != MilioneLinee || selezionati != 1)
            stato.SkipWithError("conteggio sbagliato");
    }
}
BENCHMARK(ConteggioOggetti)->Unit(benchmark::kMillisecond)->MinTime(2);

// Arguments: the number of lines and the display mode. As many runs of each size: the first
// grows the display list to hold every highlight, the later ones find the room made.
void SelezionaEDeselezionaTutto(benchmark::State& stato) {
    const int linee = static_cast<int>(stato.range(0));
    PreparaLinee(linee, static_cast<int>(stato.range(1)));
    Deseleziona();
    for (auto _ : stato) {
        SelezionaTutto();
        if (StatoCAD.ContatoreSelezionati != linee)
            stato.SkipWithError("non tutte le linee sono state selezionate");
        ComandoDeselezionaTutto();
        if (StatoCAD.ContatoreSelezionati != 0 || StatoCAD.ListaEntita.back()->MarcaSelezione != 0)
            stato.SkipWithError("la selezione non e' stata tolta");
    }
}
BENCHMARK(SelezionaEDeselezionaTutto)
    ->Args({100000, 1})
    ->Args({MilioneLinee, 1})
    ->Args({100000, 0})
    ->Args({MilioneLinee, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
