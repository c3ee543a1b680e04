// The drawing check on 100,000 and 1,000,000 lines, one in a hundred with a layer outside the
// table (repaired) or with coinciding ends (removed), beside a plain walk that reads the same
// fields of every record: the check's time should grow about tenfold and stay within three
// walks. The check is measured whole, up to the drawing image being right again, and alone. Then
// the removal of the 11 empty layers of 1,000 under 1,000,000 lines, and its undo, each beside one
// pass that rewrites every record's layer index.
#include "DisegnoBench.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/tools/CADControllaEntita.h"
#include "cad/tools/CADEliminaLayerVuoti.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"

#include <benchmark/benchmark.h>

#include <numeric>

namespace {

void LineeConDifetti(int linee) {
    DisegnoVuotoBench(static_cast<size_t>(linee));
    for (int i = 0; i < linee; ++i) {
        const double x = X0Bench + (i % 1000) * 1.9, y = Y0Bench + (i / 1000) % 1000 * 1.07;
        const double lungo = i % 200 == 150 ? 0 : 1.5;
        CreaEntitaLinea(x, y, 0, x + lungo, y + lungo, 0, {});
        if (i % 200 == 50)
            StatoCAD.ListaEntita.back()->Layer = 7;
    }
}

OpzioniControllo TutteLeCorrezioni() {
    OpzioniControllo o;
    o.Poly2Vert = o.Linea2Vert = o.CerchioRaggio0 = o.ArcoAmpiezza0 = true;
    o.TestoAltezza0 = o.TestoVuoto = o.BloccoScala = true;
    return o;
}

void ControlloDisegno(benchmark::State& stato) {
    const int linee = static_cast<int>(stato.range(0));
    for (auto _ : stato) {
        stato.PauseTiming();
        LineeConDifetti(linee);
        // The drawing is on screen when the user asks for the check, its display list built.
        RigeneraDisegno(true);
        stato.ResumeTiming();
        EseguiControlloDisegno(TutteLeCorrezioni(), ++StatoCAD.IdOperazioneAnnulla);
        if (StatoCAD.ListaEntita.size() != static_cast<size_t>(linee - linee / 200)) {
            stato.SkipWithError("le linee degeneri non sono state eliminate");
            break;
        }
    }
}

// The check alone: the walk, its repairs and removals and the undo record, on the same drawing
// with no image and no display list, so that the regeneration it ends with paints nothing.
void ControlloSenzaImmagine(benchmark::State& stato) {
    const int linee = static_cast<int>(stato.range(0));
    for (auto _ : stato) {
        stato.PauseTiming();
        LineeConDifetti(linee);
        StatoCAD.ModoVisualizzazione = 0;
        StatoCAD.ImmagineDisegno = QImage();
        stato.ResumeTiming();
        EseguiControlloDisegno(TutteLeCorrezioni(), ++StatoCAD.IdOperazioneAnnulla);
        if (StatoCAD.ListaEntita.size() != static_cast<size_t>(linee - linee / 200)) {
            stato.SkipWithError("le linee degeneri non sono state eliminate");
            break;
        }
    }
}

// The reference: every record's kind, layer, line type, handle and both points read once.
void PercorsoSemplice(benchmark::State& stato) {
    LineeConDifetti(static_cast<int>(stato.range(0)));
    for (auto _ : stato) {
        double somma = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            somma += r->Tipo + static_cast<double>(r->Layer + r->TipoLinea + r->Handle) + r->X1 +
                     r->Y1 + r->Z1 + r->X2 + r->Y2 + r->Z2;
        benchmark::DoNotOptimize(somma);
    }
}

// What the check ends with when it changed the drawing, alone: the display list rebuilt and
// the drawing image redrawn from it.
void RigenerazioneDopoControllo(benchmark::State& stato) {
    LineeConDifetti(static_cast<int>(stato.range(0)));
    for (auto _ : stato)
        RigeneraDisegno(true);
}

void Misure(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(ControlloDisegno)->Apply(Misure);
BENCHMARK(ControlloSenzaImmagine)->Apply(Misure);
BENCHMARK(PercorsoSemplice)->Apply(Misure);
BENCHMARK(RigenerazioneDopoControllo)->Apply(Misure);

constexpr int Layer = 1000;

// Rows 50, 150, ... 950 hold no line.
void LineeSuMilleLayer() {
    constexpr int linee = 1000000;
    DisegnoVuotoBench(linee);
    for (int l = 1; l < Layer; ++l)
        AggiungiLayer(QStringLiteral("L%1").arg(l), 0xFFFFFF, 2, StatoCAD.ListaLayer, 0);
    int layer = 1;
    for (int i = 0; i < linee; ++i) {
        do
            layer = layer % (Layer - 1) + 1;
        while (layer % 100 == 50);
        const double x = X0Bench + (i % 1000) * 1.9, y = Y0Bench + (i / 1000) % 1000 * 1.07;
        CreaEntitaLinea(x, y, 0, x + 1.5, y + 1, 0, {.Layer = layer});
    }
}

void EliminaLayerVuotiEAnnulla(benchmark::State& stato) {
    const bool annulla = stato.range(0) != 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        LineeSuMilleLayer();
        const qint64 ultimo = StatoCAD.ListaEntita.back()->Layer;
        // Layer "0" holds no line either: eleven go.
        const std::vector<int> vuoti = LayerVuoti();
        if (annulla)
            EliminaLayer(vuoti, -11, ++StatoCAD.IdOperazioneAnnulla);
        stato.ResumeTiming();
        if (annulla)
            AnnullaUltimaOperazione();
        else
            EliminaLayer(vuoti, -11, ++StatoCAD.IdOperazioneAnnulla);
        const size_t attesi = annulla ? Layer : Layer - vuoti.size();
        if (StatoCAD.ListaLayer.size() != attesi ||
            (annulla && StatoCAD.ListaEntita.back()->Layer != ultimo)) {
            stato.SkipWithError("i layer non sono quelli attesi");
            break;
        }
    }
}
BENCHMARK(EliminaLayerVuotiEAnnulla)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reference: one pass that writes every record's layer index.
void RiscritturaLayer(benchmark::State& stato) {
    LineeSuMilleLayer();
    std::vector<int> stessa(Layer);
    std::iota(stessa.begin(), stessa.end(), 0);
    for (auto _ : stato)
        RinumeraLayer(stessa);
}
BENCHMARK(RiscritturaLayer)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
