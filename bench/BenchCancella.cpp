// Erasing a large selection: 100,000 lines selected at once and erased with a copy of each
// in the undo log, then the undo that brings them all back. Then what the user waits for on
// a screen of 1920 x 1080 pixels with all of them in view: a window around them all (the
// search, the highlight of each), the erase and the undo each with its regeneration.
#include "cad/edit/CADCancella.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int LineeCancella = 100000;

void PreparaLineeCancella() {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    for (int i = 0; i < LineeCancella; ++i)
        CreaEntitaLinea(i, 0, 0, i, 10, 0, {.CodiceComando = 1});
    for (const auto& entita : StatoCAD.ListaEntita)
        entita->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = LineeCancella;
}

void CancellaEAnnulla(benchmark::State& stato) {
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLineeCancella();
        stato.ResumeTiming();
        ++StatoCAD.IdOperazioneAnnulla;
        benchmark::DoNotOptimize(EliminaEntitaMarcate(1, ComandoCancella, ComandoCancella));
        AnnullaUltimaOperazione();
        if (StatoCAD.ListaEntita.size() != LineeCancella)
            stato.SkipWithError("l'annullamento non ha rimesso tutte le linee");
    }
}
BENCHMARK(CancellaEAnnulla)->Unit(benchmark::kMillisecond)->Iterations(3);

// An empty drawing on a screen of 1920 x 1080 pixels at one unit per pixel.
void SchermoVuoto() {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
    StatoCAD.ScalaVista = 1;
    StatoCAD.AltezzaVista = 1080;
    StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = -10;
    StatoCAD.ModoVisualizzazione = 0;
}

// The corner of cell i of 500 columns by 200 rows filling the screen.
double CellaX(int i) {
    return (i % 500) * 3.8;
}
double CellaY(int i) {
    return (i / 500) * 5.0;
}

// A short line in every cell.
void PreparaSchermo() {
    SchermoVuoto();
    for (int i = 0; i < LineeCancella; ++i)
        CreaEntitaLinea(CellaX(i), CellaY(i), 0, CellaX(i) + 3, CellaY(i) + 3, 0,
                        {.CodiceComando = 1});
}

// A window around the whole screen, from no selection each time.
void FinestraSuTutto(benchmark::State& stato) {
    for (auto _ : stato) {
        stato.PauseTiming();
        for (const auto& entita : StatoCAD.ListaEntita)
            entita->MarcaSelezione = 0;
        stato.ResumeTiming();
        if (CercaEntitaInPunto(SelezioneFinestra, 1, 1, -5, -5, 1910, 1070, "*", "", 0) !=
            LineeCancella)
            stato.SkipWithError("la finestra non ha preso tutte le entita'");
    }
}

void SelezioneFinestraSchermo(benchmark::State& stato) {
    PreparaSchermo();
    FinestraSuTutto(stato);
}
BENCHMARK(SelezioneFinestraSchermo)->Unit(benchmark::kMillisecond)->Iterations(3);

void SelezionaTuttoSchermo() {
    for (const auto& entita : StatoCAD.ListaEntita)
        entita->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = LineeCancella;
}

void CancellaSchermo(benchmark::State& stato) {
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaSchermo();
        SelezionaTuttoSchermo();
        stato.ResumeTiming();
        CancellaEntitaSelezionate();
        if (!StatoCAD.ListaEntita.empty())
            stato.SkipWithError("la cancellazione ha lasciato linee");
    }
}
BENCHMARK(CancellaSchermo)->Unit(benchmark::kMillisecond)->Iterations(3);

void AnnullaCancellazioneSchermo(benchmark::State& stato) {
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaSchermo();
        SelezionaTuttoSchermo();
        CancellaEntitaSelezionate();
        stato.ResumeTiming();
        AnnullaUltimaOperazione();
        if (StatoCAD.ListaEntita.size() != LineeCancella)
            stato.SkipWithError("l'annullamento non ha rimesso tutte le linee");
    }
}
BENCHMARK(AnnullaCancellazioneSchermo)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same cells holding inserts of a block of two short lines, defined after twenty other
// blocks: the search finds each definition among the others.
void SelezioneFinestraInserimenti(benchmark::State& stato) {
    SchermoVuoto();
    for (int b = 0; b <= 20; ++b) {
        CreaDefinizioneBlocco(b < 20 ? QStringLiteral("ALTRO%1").arg(b) : QStringLiteral("SEGNO"),
                              "", 0, 0, 0, 0, 255);
        for (const double x : {0.0, 2.0}) {
            auto l = std::make_unique<InfoEntita>();
            l->Ruolo = 'E', l->Tipo = 'L';
            l->X1 = x, l->X2 = x + 1, l->Y2 = 1;
            StatoCAD.ListaBlocchi.push_back(std::move(l));
        }
    }
    for (int i = 0; i < LineeCancella; ++i) {
        PiazzamentoBlocco p;
        p.X = CellaX(i), p.Y = CellaY(i);
        AggiungiInserimentoBlocco(StatoCAD.ListaEntita, "SEGNO", "0", p, 0, 7, {.Colore = 255});
    }
    FinestraSuTutto(stato);
}
BENCHMARK(SelezioneFinestraInserimenti)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
