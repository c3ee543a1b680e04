// Regeneration of texts and of filled areas on a screen of 1920 x 1080 pixels, in
// nanoseconds per entity. 100,000 single-line texts in an installed font, once all in view
// and once all outside it: the outside ones must cost a small part of the inside ones,
// since the view test comes before any font work. 10,000 areas filled solid beside the
// same areas only outlined: the fill, its split and its cut to the window through the
// polygon class, must stay within a few times the outline.
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Testi = 100000;
constexpr int Aree = 10000;

void Schermo() {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
    StatoCAD.ScalaVista = 1;
    StatoCAD.AltezzaVista = 1080;
    StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.DisegnaTestiPunti = false;
}

// Texts on a grid of 250 columns by 400 rows over the screen, 12 pixels high; a second copy
// of the drawing 100,000 units away holds the ones outside the view.
void PreparaTesti(double spostamento) {
    Schermo();
    for (int i = 0; i < Testi; ++i) {
        const double x = spostamento + (i % 250) * 7.6, y = spostamento + (i / 250) * 2.7;
        AggiungiTesto(QStringLiteral("Q%1").arg(i % 1000), 0, {x, y, 0}, {x, y + 12, 0}, 0, 1, {});
    }
}

void RigeneraTesti(benchmark::State& stato) {
    PreparaTesti(stato.range(0) == 0 ? 0 : 100000);
    if (StatoCAD.ListaStili.empty() || StatoCAD.ListaStili[0]->Fonte >= 0)
        stato.SkipWithError("nessuna fonte installata per lo stile STANDARD");
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Testi) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Argument: 0 all in view, 1 all outside it.
BENCHMARK(RigeneraTesti)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

// Squares of 8 pixels on a grid of 125 by 80 over the screen, filled solid (-2) or not (-1).
void PreparaAree(int riempimento) {
    Schermo();
    for (int i = 0; i < Aree; ++i) {
        const double x = (i % 125) * 15.0 + 2, y = (i / 125) * 13.0 + 2;
        CreaTestaEntita('R', 0x0000FF, -1, 1, 0, 0, 0,
                        {.TipoLinea = riempimento, .Colore = 0xFFFFFF});
        const double v[5][2] = {{x, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}, {x, y}};
        for (int k = 0; k < 4; ++k)
            AggiungiLatoEntita('R', v[k][0], v[k][1], 0, v[k + 1][0], v[k + 1][1], 0, {});
    }
}

void RigeneraAree(benchmark::State& stato) {
    PreparaAree(stato.range(0) == 0 ? -1 : -2);
    for (auto _ : stato)
        RigeneraDisegno(false);
    stato.counters["ns/entita"] =
        benchmark::Counter(double(Aree) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Argument: 0 outlined only, 1 filled solid.
BENCHMARK(RigeneraAree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
