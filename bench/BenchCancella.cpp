// Erasing a large selection: 100,000 lines selected at once and erased with a copy of each
// in the undo log, then the undo that brings them all back.
#include "cad/create/CADFunzioniLinea.h"
#include "cad/edit/CADCancella.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Linee = 100000;

void PreparaLinee() {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    for (int i = 0; i < Linee; ++i)
        CreaEntitaLinea(0, -1, -1, i, 0, 0, i, 10, 0, 0, 0, ' ', 0, 1, 0);
    for (const auto& entita : StatoCAD.ListaEntita)
        entita->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = Linee;
}

void CancellaEAnnulla(benchmark::State& stato) {
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLinee();
        stato.ResumeTiming();
        ++StatoCAD.IdOperazioneAnnulla;
        benchmark::DoNotOptimize(EliminaEntitaMarcate(1, ComandoCancella, ComandoCancella));
        AnnullaUltimaOperazione();
        if (StatoCAD.ListaEntita.size() != Linee)
            stato.SkipWithError("l'annullamento non ha rimesso tutte le linee");
    }
}
BENCHMARK(CancellaEAnnulla)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
