// A colour chosen in the toolbar's colour list for 100,000 and 1,000,000 selected lines,
// then one Undo that gives their colours back: every line logged and put back, each step
// with its regeneration. Beside it, one regeneration of the same drawing. 10 times the
// lines in under 12 times the time. Each size first runs once untimed: the memory of the
// undo copies and of the display list, once the process has it, serves every later change;
// the first touch of it measures the system's page faults, not the program.
#include "FinestraBench.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "shell/CADCommandi.h"
#include "shell/TFinPrincipale.h"

#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {

constexpr int Rosso = 2; // item of the colour list
constexpr int Annulla = 120;

TFinPrincipale& Finestra() {
    return FinestraPrincipaleBench(QSize(1920, 1080));
}

// `linee` short lines in rows filling the view, all selected, nothing in the undo log.
void PreparaLinee(int linee) {
    StatoCAD.DisegnoModificato = false;
    InizializzaNuovoDisegno();
    for (int i = 0; i < linee; ++i) {
        const double x = (i % 1000) * 1.5, y = (i / 1000) * 0.5;
        CreaEntitaLinea(x, y, 0, x + 1, y, 0, {.Marca = 1, .CodiceComando = 1});
    }
    StatoCAD.ContatoreEntita = StatoCAD.ContatoreSelezionati = linee;
    StatoCAD.ScalaVista = 1500.0 / 1800;
    StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = -10;
}

// Red from the list, then Undo; false when the lines did not turn red or did not come back.
bool RossoEAnnulla(TFinPrincipale& finestra, int linee) {
    finestra.ElencoColori->setCurrentIndex(Rosso);
    Q_EMIT finestra.ElencoColori->activated(Rosso);
    const bool rosse = StatoCAD.ListaEntita.back()->Colore == 255;
    EseguiComando(Annulla);
    return rosse && static_cast<int>(StatoCAD.ListaEntita.size()) == linee &&
           StatoCAD.ListaEntita.front()->Colore == -1 && StatoCAD.ListaEntita.back()->Colore == -1;
}

void ColoreDaElencoEAnnulla(benchmark::State& stato) {
    TFinPrincipale& finestra = Finestra();
    const int linee = static_cast<int>(stato.range(0));
    PreparaLinee(linee);
    RossoEAnnulla(finestra, linee);
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLinee(linee);
        stato.ResumeTiming();
        if (!RossoEAnnulla(finestra, linee))
            stato.SkipWithError("i colori non sono stati cambiati e restituiti");
    }
}

void RiferimentoRigenerazione(benchmark::State& stato) {
    Finestra();
    PreparaLinee(static_cast<int>(stato.range(0)));
    for (auto _ : stato)
        RigeneraDisegno(true);
}

BENCHMARK(ColoreDaElencoEAnnulla)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(RiferimentoRigenerazione)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
