// The plan of points of a job with two models and every text drawn (a point entity and an
// elevation and note text per model, number, description and coordinates per point: nine
// entities a point), then the drawing saved as DXF: 100,000 points (900,000 entities) beside
// 10,000. The plan only appends entities, so its time should grow with the points alone.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "cad/files/CADDXF.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

CartellaLavoriBench& CartellePiano() {
    static CartellaLavoriBench cartelle;
    return cartelle;
}

// The job PIANO<n>: n points scattered over 2 km x 1 km at UTM coordinates, both models
// known everywhere, with description and notes. Made once per size.
QString LavoroPiano(int punti) {
    static std::map<int, QString> fatti;
    CartellePiano().Attiva();
    const QString nome = "PIANO" + QString::number(punti);
    if (fatti.count(punti))
        return nome;
    Tabella tabella;
    if (!tabella.Crea(CartellePiano().Lavori + nome + ".vew", {{"NUM", 'C', 10, 0},
                                                               {"DESCRIZION", 'C', 30, 0},
                                                               {"EST", 'N', 17, 3},
                                                               {"NORD", 'N', 17, 3},
                                                               {"QUOTA1", 'N', 10, 3},
                                                               {"NOTA1", 'C', 15, 0},
                                                               {"QUOTA2", 'N', 10, 3},
                                                               {"NOTA2", 'C', 15, 0}}))
        qFatal("%s", qPrintable(tabella.Errore()));
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> est(1500000, 1502000), nord(5034000, 5035000),
        quota(200, 260);
    for (int i = 0; i < punti; ++i) {
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "NUM", QString::number(i + 1));
        tabella.ScriviTesto(r, "DESCRIZION", "TERRENO");
        tabella.ScriviReale(r, "EST", est(caso));
        tabella.ScriviReale(r, "NORD", nord(caso));
        tabella.ScriviReale(r, "QUOTA1", quota(caso));
        tabella.ScriviTesto(r, "NOTA1", "rilievo");
        tabella.ScriviReale(r, "QUOTA2", quota(caso));
        tabella.ScriviTesto(r, "NOTA2", "progetto");
    }
    if (!tabella.Chiudi())
        qFatal("%s", qPrintable(tabella.Errore()));
    fatti[punti] = nome;
    return nome;
}

void PianoQuotatoConDXF(benchmark::State& stato) {
    const int punti = int(stato.range(0));
    GlobaliLavoro.NomeLavoro = LavoroPiano(punti);
    if (!IngressoBench(stato,
                       {{CartellePiano().Lavori + GlobaliLavoro.NomeLavoro + ".vew", punti}}))
        return;
    const QString file = CartellePiano().Programma + "piano.dxf";
    size_t entita = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        CreaListeDisegno();
        InizializzaNuovoDisegno();
        stato.ResumeTiming();
        double x = 0, y = 0;
        if (DisegnaPuntiStrati(0, false, false, 0, 2000, 1, {"QUOTA1", "QUOTA2"},
                               {"Rilievo", "Progetto"}, x, y) != PianoDisegnato) {
            stato.SkipWithError("piano non disegnato");
            break;
        }
        entita = StatoCAD.ListaEntita.size();
        QString errore;
        if (!ScriviFileDXF(file, 0, 4, OpzioniSalvataggioDXF, errore)) {
            stato.SkipWithError(qPrintable("salvataggio non riuscito: " + errore));
            break;
        }
    }
    stato.counters["entita"] = double(entita);
    stato.counters["MB_dxf"] = double(QFileInfo(file).size()) / 1e6;
}

} // namespace

// The reference is the same plan on a tenth of the points.
BENCHMARK(PianoQuotatoConDXF)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
