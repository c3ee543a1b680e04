// The recomposition of decomposed models at 10,000 and 100,000 points (a grid, every point
// known in the two models chosen of six, so that each point is looked up by position twice)
// and twice as many triangles, half of them in the chosen models: the whole run, from the
// current job's tables to the new job written, beside the plain copy of the same points
// into a new points table in the same run (the yardstick: the reading and writing that no
// recomposition can avoid). Counters: the ratio to the copy and the rows written.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELVolOpzAvaRicomponi.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

struct LavoroRicomposizione {
    CartellaLavoriBench Cartella;
    int Lato = 0;
    explicit LavoroRicomposizione(int punti) {
        Cartella.Attiva();
        QString percorso = GlobaliLavoro.CartellaLavori + "SCOMP.VEW";
        CreaLavoro(nullptr, percorso);
        GlobaliLavoro.NomeLavoro = "SCOMP";
        Lato = int(std::lround(std::sqrt(double(punti))));
        Tabella t;
        t.Apri(GlobaliLavoro.CartellaLavori + "SCOMP.vew");
        for (int k = 2; k <= 6; ++k)
            AggiungiModelloPunti(t, "SCOMP", true, 0, QuotaSconosciuta);
        t.Riserva(Lato * Lato);
        for (int i = 0; i < Lato; ++i)
            for (int j = 0; j < Lato; ++j) {
                const int r = t.Aggiungi();
                t.ScriviTesto(r, "NUM", QStringLiteral("P%1").arg(i * Lato + j + 1));
                t.ScriviReale(r, "EST", 5.0 * i);
                t.ScriviReale(r, "NORD", 5.0 * j);
                for (int k = 1; k <= 6; ++k)
                    t.ScriviReale(r, QStringLiteral("QUOTA%1").arg(k), 100 + k + 0.001 * j);
            }
        t.Chiudi();
        ScriviTabellaTriangoli(GlobaliLavoro.CartellaLavori + "SCOMP.vet", 2 * Lato * Lato,
                               [](int n) {
                                   ITri tri;
                                   tri.QUOTA = QStringLiteral("QUOTA%1").arg(n % 4 + 1);
                                   tri.XB = 5, tri.YC = 5;
                                   return tri;
                               });
    }
};

double Secondi(const std::chrono::steady_clock::time_point& inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

// The yardstick: the points read and written one by one into a fresh points table.
double CopiaPunti() {
    const auto inizio = std::chrono::steady_clock::now();
    const QString copia = GlobaliLavoro.CartellaLavori + "COPIA.vew";
    QFile::remove(copia);
    CreaTabellaDaStruct("PUNTI", copia);
    Tabella sorgente, destinazione;
    sorgente.Apri(GlobaliLavoro.CartellaLavori + "SCOMP.vew");
    destinazione.Apri(copia);
    destinazione.Riserva(sorgente.ContaRecord());
    for (int r = 0; r < sorgente.ContaRecord(); ++r) {
        const int n = destinazione.Aggiungi();
        destinazione.ScriviTesto(n, "NUM", sorgente.LeggiTesto(r, "NUM"));
        destinazione.ScriviReale(n, "EST", sorgente.LeggiReale(r, "EST"));
        destinazione.ScriviReale(n, "NORD", sorgente.LeggiReale(r, "NORD"));
        destinazione.ScriviReale(n, "QUOTA1", sorgente.LeggiReale(r, "QUOTA4"));
    }
    destinazione.Chiudi();
    return Secondi(inizio);
}

void RicomposizioneDiDueModelli(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    {
        LavoroRicomposizione lavoro(int(stato.range(0)));
        // A row stopped here runs no iteration.
        const QString base = GlobaliLavoro.CartellaLavori + "SCOMP";
        IngressoBench(stato, {{base + ".vew", lavoro.Lato * lavoro.Lato},
                              {base + ".vet", 2 * lavoro.Lato * lavoro.Lato}});
        double copia = 0;
        for (auto _ : stato) {
            stato.PauseTiming();
            RimuoviLavoro("RIC");
            copia = CopiaPunti();
            stato.ResumeTiming();
            const auto inizio = std::chrono::steady_clock::now();
            if (RicomponiModelli("RIC", "100100") != RicomposizioneFatta)
                stato.SkipWithError("ricomposizione fallita");
            stato.counters["rapporto_copia"] = Secondi(inizio) / copia;
        }
        stato.counters["copia_s"] = copia;
        Tabella nuovi;
        if (nuovi.Apri(GlobaliLavoro.CartellaLavori + "RIC.vew"))
            stato.counters["punti_nuovo_lavoro"] = nuovi.ContaRecord();
    }
    GlobaliLavoro = TGlobaliLavoro{};
    ImpostaInterfaccia(prima);
}
BENCHMARK(RicomposizioneDiDueModelli)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
