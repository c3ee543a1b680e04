// The whole-drawing moves of georeferencing and the zoom list, each at two sizes ten times
// apart, whose time should grow about tenfold:
// - the N-point calibration applied to 100,000 and 1,000,000 lines, with the undo copies it
//   logs, then its undo;
// - "RUOTA ORIZZONTALE" through its two clicks, the turn, the zoom all and Cancel in the
//   offer, which takes the turn back;
// - the zoom list of a job of 100,000 and 1,000,000 points beside one plain read of its points
//   table (open, every EST and NORD read), which the list should cost at most three times.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/cogo/VELCalibrazioneNPunti.h"
#include "survey/contours/VELRuotaPiano.h"
#include "survey/contours/VELZoom.h"
#include "survey/jobs/VELFunzioni.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>

namespace {

// The scripted interface in place for one benchmark, the previous one back after it.
struct InterfacciaBench {
    InterfacciaBench() { ImpostaInterfaccia(&Ui); }
    ~InterfacciaBench() { ImpostaInterfaccia(Prima); }
    InterfacciaBench(const InterfacciaBench&) = delete;
    InterfacciaBench& operator=(const InterfacciaBench&) = delete;
    Interfaccia* Prima = &UI();
    InterfacciaScriptata Ui;
};

// `linee` vertical lines 10 long side by side, on a small image seen at one unit a pixel.
void PreparaLinee(int linee) {
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    StatoCAD.ImmagineDisegno = QImage(192, 108, QImage::Format_RGB32);
    StatoCAD.AltezzaVista = 108;
    StatoCAD.ScalaVista = 1;
    StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.ModiOsnap = 0;
    StatoCAD.ListaEntita.reserve(2 * static_cast<size_t>(linee));
    for (int i = 0; i < linee; ++i)
        CreaEntitaLinea(i, 0, 0, i, 10, 0, {.Marca = 1, .CodiceComando = 1});
}

bool LineeAlLoroPosto(int linee) {
    const InfoEntita& ultima = *StatoCAD.ListaEntita.back();
    return static_cast<int>(StatoCAD.ListaEntita.size()) == linee &&
           std::abs(ultima.X1 - (linee - 1)) < 1e-6 && std::abs(ultima.Y2 - 10) < 1e-6;
}

// Scale 2 and a turn of atan2(0.8, 0.6), as two control points would give it.
RisultatoCalibrazione Calibrazione() {
    RisultatoCalibrazione r;
    r.Esito = EsitoCalibrazione::Calcolata;
    r.Alfa = 1.2;
    r.Beta = 1.6;
    r.TE = 1000;
    r.TN = 2000;
    return r;
}

void CalibrazioneEAnnulla(benchmark::State& stato) {
    InterfacciaBench interfaccia;
    const int linee = static_cast<int>(stato.range(0));
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLinee(linee);
        stato.ResumeTiming();
        ApplicaCalibrazione(Calibrazione());
        AnnullaUltimaOperazione();
        if (!LineeAlLoroPosto(linee))
            stato.SkipWithError("l'annullamento non ha rimesso le linee");
    }
    stato.counters["linee"] = linee;
}
BENCHMARK(CalibrazioneEAnnulla)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void RotazioneEAnnulla(benchmark::State& stato) {
    InterfacciaBench interfaccia;
    const int linee = static_cast<int>(stato.range(0));
    for (auto _ : stato) {
        stato.PauseTiming();
        PreparaLinee(linee);
        interfaccia.Ui.Risposte.clear();
        interfaccia.Ui.Risposte.enqueue(IDCANCEL);
        stato.ResumeTiming();
        // P1 on the origin, P2 30 degrees from it.
        RuotaPianoOrizzontale();
        RuotaPianoMouseDown(ConvertiXSchermo(0), ConvertiYSchermo(0), 0);
        RuotaPianoMouseDown(ConvertiXSchermo(80),
                            ConvertiYSchermo(80 * std::tan(std::numbers::pi / 6)), 0);
        if (!LineeAlLoroPosto(linee) || StatoComando.Comando != 0)
            stato.SkipWithError("Annulla non ha rimesso le linee");
    }
    stato.counters["linee"] = linee;
}
BENCHMARK(RotazioneEAnnulla)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A job of `punti` points on a grid, its points table written record by record.
const CartellaLavoriBench& LavoroPunti(int punti) {
    static CartellaLavoriBench cartelle;
    cartelle.Attiva();
    const QString lavoro = QStringLiteral("ZOOM%1").arg(punti);
    const QString file = GlobaliLavoro.CartellaLavori + lavoro + ".vew";
    if (!QFile::exists(file)) {
        Tabella t;
        t.Crea(file, {{"NUM", 'C', 10, 0},
                      {"DESCRIZION", 'C', 40, 0},
                      {"EST", 'N', 17, 3},
                      {"NORD", 'N', 17, 3},
                      {"QUOTA1", 'N', 10, 3}});
        t.Riserva(punti);
        for (int i = 0; i < punti; ++i) {
            QByteArray record = t.RecordVuoto();
            t.ScriviGrezzoNelRecord(record, 0, std::to_string(i + 1));
            t.ScriviGrezzoNelRecord(record, 1, "picchetto");
            t.ScriviRealeNelRecord(record, 2, 1500000 + (i % 1000) * 1.25);
            t.ScriviRealeNelRecord(record, 3, 5000000 + (i / 1000) * 1.25);
            t.ScriviRealeNelRecord(record, 4, 100 + i % 7);
            t.AggiungiRecord(record);
        }
        t.Chiudi();
    }
    GlobaliLavoro.NomeLavoro = lavoro;
    return cartelle;
}

// The job of the row's size made current, its points seen in their table.
bool LavoroPuntiIntero(benchmark::State& stato, int punti) {
    LavoroPunti(punti);
    return IngressoBench(
        stato, {{GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew", punti}});
}

void LetturaTabellaPunti(benchmark::State& stato) {
    const int punti = static_cast<int>(stato.range(0));
    if (!LavoroPuntiIntero(stato, punti))
        return;
    const QString file = GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew";
    for (auto _ : stato) {
        Tabella t;
        t.Apri(file);
        const int est = t.PosizioneCampo("EST"), nord = t.PosizioneCampo("NORD");
        double somma = 0;
        for (int r = 0; r < t.ContaRecord(); ++r)
            somma += t.LeggiReale(r, est) + t.LeggiReale(r, nord);
        benchmark::DoNotOptimize(somma);
        t.Abbandona();
    }
    stato.counters["punti"] = punti;
}
BENCHMARK(LetturaTabellaPunti)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void ElencoZoomPunti(benchmark::State& stato) {
    InterfacciaBench interfaccia;
    const int punti = static_cast<int>(stato.range(0));
    if (!LavoroPuntiIntero(stato, punti))
        return;
    for (auto _ : stato) {
        ElencoZoom elenco;
        if (CaricaElencoZoom(ZoomPunto, GlobaliLavoro.NomeLavoro, elenco) != ElencoZoomCaricato ||
            elenco.Righe() != punti)
            stato.SkipWithError("l'elenco non ha tutti i punti");
        benchmark::DoNotOptimize(elenco);
    }
    stato.counters["punti"] = punti;
}
BENCHMARK(ElencoZoomPunti)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
