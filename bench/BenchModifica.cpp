// SPOSTA, DUPLICA and RUOTA of a large selection, each followed by its undo: 100,000 lines
// beside 1,000,000, whose time should grow with the count (ratio near 10). Each runs twice:
// without display list (the edit and its undo alone) and with the display list built, as the
// program keeps it after a regeneration, so that the rebuild each edit and each undo make is
// measured with them. No drawing image either way. Then the
// regeneration of 200 rounded polylines of 1,000 vertices at depth 4 beside the same curves
// stored as plain polylines (their chain points as vertices): the curve's computation and its
// running pattern should cost little over drawing the same chords.
#include "cad/edit/CADSpostaDuplicaRuota.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <malloc.h>

namespace {

// `conLista` builds the display list first, as the program holds it after a regeneration.
void PreparaLineeModifica(int linee, bool conLista) {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage();
    StatoCAD.ModoVisualizzazione = conLista ? 1 : 0;
    StatoCAD.ListaEntita.reserve(2 * linee);
    for (int i = 0; i < linee; ++i)
        CreaEntitaLinea(i, 0, 0, i, 10, 0, {.Marca = 1, .CodiceComando = 1});
    StatoCAD.ContatoreSelezionati = linee;
    RigeneraListaVisualizzazione();
}

enum Modifica { Sposta, Duplica, Ruota };

void Esegui(Modifica modifica) {
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    switch (modifica) {
    case Sposta:
        SpostaEntitaSelezionate(ComandoSposta, id, 0, 0, 0, 5, 5, 1);
        break;
    case Duplica:
        DuplicaEntitaSelezionate(ComandoDuplica, id, 0, 0, 0, 5, 5, 1);
        break;
    case Ruota:
        RuotaEntitaSelezionate(ComandoRuota, id, 0, 0, 0, 1.0);
        break;
    }
    AnnullaUltimaOperazione();
}

// Freed memory stays with the process and one round runs untimed first, so that every timed
// round of either size finds its memory already mapped: on a virtual machine the first touch
// of fresh pages would otherwise weigh on the large drawing alone.
void PreparaMemoria(int linee, bool conLista, Modifica modifica) {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    // No block of its own from the system for large lists either (the display list of a
    // million lines is one): such a block is given back when freed and faulted in afresh.
    mallopt(M_MMAP_MAX, 0);
    PreparaLineeModifica(linee, conLista);
    Esegui(modifica);
}

void ModificaEAnnulla(benchmark::State& stato, Modifica modifica) {
    const int linee = static_cast<int>(stato.range(0));
    const bool conLista = stato.range(1) != 0;
    PreparaMemoria(linee, conLista, modifica);
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLineeModifica(linee, conLista);
        stato.ResumeTiming();
        Esegui(modifica);
        if (static_cast<int>(StatoCAD.ListaEntita.size()) != linee ||
            StatoCAD.ListaEntita.front()->X2 != StatoCAD.ListaEntita.front()->X1)
            stato.SkipWithError("l'annullamento non ha rimesso le linee");
    }
    stato.SetLabel(conLista ? "con lista di visualizzazione" : "senza lista di visualizzazione");
}

void SpostaEAnnulla(benchmark::State& stato) {
    ModificaEAnnulla(stato, Sposta);
}
void DuplicaEAnnulla(benchmark::State& stato) {
    ModificaEAnnulla(stato, Duplica);
}
void RuotaEAnnulla(benchmark::State& stato) {
    ModificaEAnnulla(stato, Ruota);
}
// Lines, then display list (0 none, 1 built).
void Misure(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(SpostaEAnnulla)->Apply(Misure);
BENCHMARK(DuplicaEAnnulla)->Apply(Misure);
BENCHMARK(RuotaEAnnulla)->Apply(Misure);

constexpr int Polilinee = 200, Vertici = 1000;

// 200 zigzag polylines side by side on a screen of 1920 x 1080 pixels; `arrotondate` keeps
// them rounded, otherwise each is replaced by a plain polyline through its chain points.
void PreparaPolilinee(bool arrotondate) {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
    StatoCAD.ScalaVista = 1;
    StatoCAD.AltezzaVista = 1080;
    StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    StatoCAD.PrecisionePolilinea = 4;
    for (int p = 0; p < Polilinee; ++p) {
        CreaTestaPolilinea({});
        const int testa = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
        for (int v = 0; v < Vertici; ++v)
            AggiungiVerticePolilinea(10 + v * 1.9, 5 + p * 5 + (v % 2) * 4, 0, 0,
                                     static_cast<int>(StatoCAD.ListaEntita.size()), {});
        StatoCAD.ListaEntita[testa]->Fattore = 1;
        if (arrotondate)
            continue;
        std::vector<PuntoXYZ> punti;
        CalcolaPolilineaArrotondata(testa, StatoCAD.ListaEntita, punti);
        StatoCAD.ListaEntita.resize(testa);
        --StatoCAD.ContatoreEntita;
        CreaTestaPolilinea({});
        for (const PuntoXYZ& punto : punti)
            AggiungiVerticePolilinea(punto.X, punto.Y, 0, 0,
                                     static_cast<int>(StatoCAD.ListaEntita.size()), {});
    }
}

void RigeneraPolilinee(benchmark::State& stato) {
    PreparaPolilinee(stato.range(0) != 0);
    for (auto _ : stato)
        RigeneraDisegno(true);
    stato.SetLabel(stato.range(0) ? "arrotondate" : "semplici con gli stessi punti");
}
BENCHMARK(RigeneraPolilinee)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
