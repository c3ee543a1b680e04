// The layer commands on large drawings. First the layer manager's OK that removes 10 of 1,000
// layers under 1,000,000 lines spread over the others, every line renumbered, beside one
// regeneration of the same drawing on a screen of 1920 x 1080 pixels (the OK regenerates
// too: it should cost less than two). Then freezing by kind, CAMBIA LAYER and CONGELA LAYER
// of 100,000 lines beside 1,000,000, all selected, without the regeneration: their time
// should grow with the count (ratio near 10).
#include "DisegnoBench.h"
#include "cad/edit/CADCongela.h"
#include "cad/edit/CADLayer.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Layer = 1000;
constexpr int LayerRimossi = 10;

// Rows 50, 150, ... 950 hold no line: they are the ones the manager removes.
bool LayerVuoto(int riga) {
    return riga % 100 == 50;
}

void PreparaDisegno(int linee) {
    DisegnoVuotoBench(static_cast<size_t>(linee));
    for (int l = 1; l < Layer; ++l)
        AggiungiLayer(QStringLiteral("L%1").arg(l), 0xFFFFFF, 2, StatoCAD.ListaLayer, 0);
    int layer = 1;
    for (int i = 0; i < linee; ++i) {
        do
            layer = layer % (Layer - 1) + 1;
        while (LayerVuoto(layer));
        const double x = X0Bench + (i % 1000) * 1.9, y = Y0Bench + (i / 1000) % 1000 * 1.07;
        CreaEntitaLinea(x, y, 0, x + 1.5, y + 1, 0, {.Layer = layer});
    }
    StatoCAD.LayerCorrente = Layer - 1;
}

void OkGestioneLayer(benchmark::State& stato) {
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaDisegno(1000000);
        GestioneLayer gestione;
        gestione.Apri();
        QList<int> vuoti;
        for (int r = 0; r < Layer; ++r)
            if (LayerVuoto(r))
                vuoti << r;
        gestione.Elimina(vuoti);
        const auto nomeUltima = [] {
            return StatoCAD.ListaLayer[static_cast<size_t>(StatoCAD.ListaEntita.back()->Layer)]
                ->Nome;
        };
        const QString atteso = nomeUltima();
        stato.ResumeTiming();
        gestione.Scrivi();
        if (StatoCAD.ListaLayer.size() != Layer - LayerRimossi || nomeUltima() != atteso)
            stato.SkipWithError("le linee non hanno tenuto il loro layer");
    }
}
BENCHMARK(OkGestioneLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

void RigenerazioneStessoDisegno(benchmark::State& stato) {
    PreparaDisegno(1000000);
    for (auto _ : stato)
        RigeneraDisegno(true);
}
BENCHMARK(RigenerazioneStessoDisegno)->Unit(benchmark::kMillisecond)->Iterations(3);

void Seleziona() {
    for (const auto& r : StatoCAD.ListaEntita)
        r->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = static_cast<int>(StatoCAD.ListaEntita.size());
}

enum Comando { PerTipo, CambiaLayer, CongelaLayer };

void ComandoLayer(benchmark::State& stato, Comando comando) {
    const int linee = static_cast<int>(stato.range(0));
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaDisegno(linee);
        StatoCAD.LayerCorrente = 0;
        Seleziona();
        // The reference of CAMBIA LAYER: a line of its own on layer 1.
        StatoCAD.ListaEntita.front()->MarcaSelezione = 2;
        stato.ResumeTiming();
        switch (comando) {
        case PerTipo: {
            SelettoriTipo byte{};
            byte[SelettoreLinee] = 1;
            CongelaEntitaPerTipo(byte);
            break;
        }
        case CambiaLayer:
            CambiaLayerEntitaSelezionate(ComandoCambiaLayer, ++StatoCAD.IdOperazioneAnnulla);
            break;
        case CongelaLayer:
            RegistraOperazioneAnnulla(++StatoCAD.IdOperazioneAnnulla, ComandoCongelaLayer, 0, true,
                                      false);
            CongelaLayerEntitaSelezionate();
            break;
        }
        if (StatoCAD.ListaEntita.back()->Nascosto == 0 && comando != CambiaLayer)
            stato.SkipWithError("le linee non sono state nascoste");
    }
}

void CongelaPerTipo(benchmark::State& stato) {
    ComandoLayer(stato, PerTipo);
}
void CambiaLayerTutte(benchmark::State& stato) {
    ComandoLayer(stato, CambiaLayer);
}
void CongelaLayerTutte(benchmark::State& stato) {
    ComandoLayer(stato, CongelaLayer);
}
void Misure(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(CongelaPerTipo)->Apply(Misure);
BENCHMARK(CambiaLayerTutte)->Apply(Misure);
BENCHMARK(CongelaLayerTutte)->Apply(Misure);

} // namespace
