// PROPRIETA' (layer and colour) on 100,000 and 1,000,000 selected lines, then its undo: the
// time should grow with the count (ratio near 10). Then LISTA's walk over 1,000,000 records
// with the first and the last selected, the dialog answered "Succ." by script, and its undo,
// beside one AggiornaContatoreOggetti over the same list: the walk is one pass as well.
#include "cad/edit/CADLista.h"
#include "cad/edit/CADProprietaMultiplo.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADInfoEntita.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"

#include <benchmark/benchmark.h>
#include <limits>
#include <malloc.h>

namespace {

// Rebuilds the global drawing from nothing, so no line or mark of an earlier run survives. With
// `tutteSelezionate` false it needs at least two lines: front() and back() must be different
// entities for the count of 2 set below to be true.
void PreparaLinee(int linee, bool tutteSelezionate) {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage();
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.ListaEntita.reserve(2 * linee);
    for (int i = 0; i < linee; ++i)
        CreaEntitaLinea(
            i, 0, 0, i, 10, 0,
            {.Marca = static_cast<qint16>(tutteSelezionate ? 1 : 0), .CodiceComando = 1});
    if (!tutteSelezionate) {
        StatoCAD.ListaEntita.front()->MarcaSelezione = 1;
        StatoCAD.ListaEntita.back()->MarcaSelezione = 1;
    }
    // The marks are written straight into the entities, so the counter is set by hand to agree
    // with them: 1,000,000 when all are selected, 2 for the two ends.
    StatoCAD.ContatoreSelezionati = tutteSelezionate ? linee : 2;
}

// The operation number is raised before the change is applied, so the undo that follows has an
// operation of its own to take back.
void ProprietaEAnnulla() {
    ProprietaMultiple p;
    p.Layer = true;
    p.ValoreLayer = 0;
    p.Colore = true;
    p.ValoreColore = 255;
    ApplicaProprieta(p, ++StatoCAD.IdOperazioneAnnulla);
    AnnullaUltimaOperazione();
}

// Keeps freed memory in the process and serves large blocks from the heap too, so later passes
// reuse pages already touched instead of asking the system for them again. The setting holds for
// the whole process.
void Memoria() {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_MAX, 0);
}

void BM_ProprietaEAnnulla(benchmark::State& stato) {
    const int linee = static_cast<int>(stato.range(0));
    Memoria();
    PreparaLinee(linee, true);
    // One untimed round first, so that the growth of the heap is not charged to the first
    // iteration.
    ProprietaEAnnulla();
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLinee(linee, true);
        stato.ResumeTiming();
        ProprietaEAnnulla();
        // Colour 255 was applied to every line; -1 on the last one shows that the undo reached the
        // end of the list.
        if (StatoCAD.ListaEntita.back()->Colore != -1)
            stato.SkipWithError("l'annullamento non ha rimesso i colori");
    }
}
BENCHMARK(BM_ProprietaEAnnulla)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ListaDueEstremiEAnnulla(benchmark::State& stato) {
    const int righe = static_cast<int>(stato.range(0));
    Memoria();
    // Stands in for the dialog: it edits the first field, so there is a change to undo, and moves
    // on to the next entity.
    ServiziCAD.MostraInfoEntita.Registra([](ValoriInfo& valori) {
        valori.Campi.front().Testo = QStringLiteral("1");
        return InfoSuccessivo;
    });
    // Built once, outside the loop: each pass relies on the undo of the one before to restore the
    // lines.
    PreparaLinee(righe, false);
    for (auto _ : stato) {
        MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
        AnnullaUltimaOperazione();
    }
}
BENCHMARK(BM_ListaDueEstremiEAnnulla)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AggiornaContatoreOggetti(benchmark::State& stato) {
    const int righe = static_cast<int>(stato.range(0));
    PreparaLinee(righe, false);
    for (auto _ : stato) {
        int selezionati = 0;
        // The result is handed to the benchmark library so that the compiler cannot drop the call
        // as unused.
        benchmark::DoNotOptimize(AggiornaContatoreOggetti(selezionati));
    }
}
BENCHMARK(BM_AggiornaContatoreOggetti)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
