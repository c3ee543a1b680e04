// LISTA on one polyline of 100,000 and of 1,000,000 vertices: the dialog filled with its
// measures, "Chiusa" toggled and "Chiudi" by script, then Undo (the time should grow with the
// count, ratio near 10). Beside it the fill alone (measures and first vertex) and, as its
// reference, a plain shoelace-and-length pass over the same vertices: the fill should stay
// within a few times that pass. Then Yes to the layer question on the large one beside the
// walk that only looks: one pass more.
#include "cad/edit/CADLista.h"
#include "cad/kinds/CADInfoEntita.h"
#include "cad/kinds/CADInfoPolilinea.h"
#include "cad/kinds/CADServiziRichiesti.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADUndo.h"
#include "platform/InterfacciaScriptata.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <limits>
#include <malloc.h>

namespace {

void PreparaPolilinea(int vertici) {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage();
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.ListaEntita.reserve(vertici + 2);
    auto record = [](char ruolo, double x, double y) {
        auto r = std::make_unique<InfoEntita>();
        r->Ruolo = ruolo;
        r->Tipo = 'O';
        r->X1 = x;
        r->Y1 = y;
        r->Colore = -1;
        r->MarcaSelezione = ruolo == 'E' ? 1 : 0;
        StatoCAD.ListaEntita.push_back(std::move(r));
    };
    record('E', 0, 0);
    // A ring of vertices, every tenth segment an arc.
    for (int i = 0; i < vertici; ++i) {
        const double angolo = 2 * 3.141592653589793 * i / vertici;
        record('C', 1000 * std::cos(angolo), 1000 * std::sin(angolo));
        StatoCAD.ListaEntita.back()->Misura = i % 10 == 0 ? 0.01 : 0;
    }
    StatoCAD.ContatoreSelezionati = 1;
}

void Memoria() {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_MAX, 0);
}

void BM_ListaPolilineaChiusaEAnnulla(benchmark::State& stato) {
    const int vertici = static_cast<int>(stato.range(0));
    Memoria();
    ServiziCAD.MostraInfoEntita.Registra([](ValoriInfo& valori) {
        valori.Campo("Chiusa")->Testo = QStringLiteral("1");
        return InfoChiudi;
    });
    PreparaPolilinea(vertici);
    for (auto _ : stato) {
        MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
        if (StatoCAD.ListaEntita.size() != static_cast<size_t>(vertici) + 2)
            stato.SkipWithError("la polilinea non si e' chiusa");
        AnnullaUltimaOperazione();
        // Undo gives the records back unselected.
        StatoCAD.ListaEntita.front()->MarcaSelezione = 1;
    }
}
BENCHMARK(BM_ListaPolilineaChiusaEAnnulla)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void BM_RiempiInfoPolilinea(benchmark::State& stato) {
    const int vertici = static_cast<int>(stato.range(0));
    PreparaPolilinea(vertici);
    for (auto _ : stato) {
        ValoriInfo valori;
        RiempiInfoPolilinea(0, vertici, valori);
        benchmark::DoNotOptimize(valori.Campi.data());
    }
}
BENCHMARK(BM_RiempiInfoPolilinea)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The reference: the signed shoelace sum and the plane length, nothing else.
void BM_RiferimentoShoelaceLunghezza(benchmark::State& stato) {
    const int vertici = static_cast<int>(stato.range(0));
    PreparaPolilinea(vertici);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (auto _ : stato) {
        double somma = 0, lunghezza = 0;
        for (int i = 1; i < vertici; ++i) {
            const InfoEntita& a = *lista[i];
            const InfoEntita& b = *lista[i + 1];
            somma += (a.X1 - b.X1) * (a.Y1 + b.Y1) / 2;
            lunghezza += std::hypot(b.X1 - a.X1, b.Y1 - a.Y1);
        }
        benchmark::DoNotOptimize(somma);
        benchmark::DoNotOptimize(lunghezza);
    }
}
BENCHMARK(BM_RiferimentoShoelaceLunghezza)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The walk that only looks, the reference of the layer question below.
void BM_ListaPolilineaVistaEAnnulla(benchmark::State& stato) {
    const int vertici = static_cast<int>(stato.range(0));
    PreparaPolilinea(vertici);
    ServiziCAD.MostraInfoEntita.Registra([](ValoriInfo&) { return InfoChiudi; });
    for (auto _ : stato) {
        MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
        AnnullaUltimaOperazione();
        StatoCAD.ListaEntita.front()->MarcaSelezione = 1;
    }
}
BENCHMARK(BM_ListaPolilineaVistaEAnnulla)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LayerATuttiIVertici(benchmark::State& stato) {
    const int vertici = static_cast<int>(stato.range(0));
    InterfacciaScriptata ui;
    ImpostaInterfaccia(&ui);
    PreparaPolilinea(vertici);
    ServiziCAD.MostraInfoEntita.Registra([&ui](ValoriInfo& valori) {
        ui.Risposte.enqueue(IDYES);
        valori.LayerScelto = 0;
        valori.Reagisci(valori, QStringLiteral("Layer"));
        return InfoChiudi;
    });
    for (auto _ : stato) {
        MostraInfoEntitaSelezionate(ComandoLista, ++StatoCAD.IdOperazioneAnnulla);
        AnnullaUltimaOperazione();
        // Undo gives the records back unselected.
        StatoCAD.ListaEntita.front()->MarcaSelezione = 1;
    }
    ImpostaInterfaccia(nullptr);
}
BENCHMARK(BM_LayerATuttiIVertici)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
