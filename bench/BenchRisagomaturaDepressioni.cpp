// The removal of depressions and humps on a model of 50,176 points (a 224 x 224 grid of 5 m
// on a gentle slope) with 20 pits of nine points a metre deep, and the same on rolling ground
// (hills and hollows of 3 m, second argument 1), and on a 50 x 50 grid the same pits, the row
// the tests run: the passes until no closed contour encloses a point, each shown in the drawing
// with the pauses off, beside one run of the volume engine between the reference model and the new
// one on the same job (the yardstick: one overlay of two such models). Counters: the passes, the
// seconds a pass, the engine's seconds and the ratio of a pass to it; the whole command (passes,
// the new model written, every model triangulated, the balance) in seconds.
#include "CartellaLavoriBench.h"
#include "DisegnoBench.h"
#include "IngressoBench.h"
#include "foundation/CADGlobali.h"
#include "foundation/Pausa.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELElaboraTriangoli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELRisagomatura.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

constexpr double PassoFosse = 5;

// The pits: a 5 x 4 layout over the grid, each the nine points of a 10 m square.
bool InUnaFossa(int i, int j, int lato) {
    const int passoI = lato / 6, passoJ = lato / 5;
    const int di = i % passoI, dj = j % passoJ;
    return i / passoI >= 1 && i / passoI <= 5 && j / passoJ >= 1 && j / passoJ <= 4 && di <= 2 &&
           dj <= 2;
}

// The job DEPR: QUOTA1 the slope with the pits (on rolling ground with `colline`), its sides
// the boundary, triangulated.
void LavoroConFosse(int lato, bool colline) {
    QString percorso = GlobaliLavoro.CartellaLavori + "DEPR.VEW";
    CreaLavoro(nullptr, percorso);
    GlobaliLavoro.NomeLavoro = "DEPR";
    const auto nome = [&](int i, int j) { return QString::number(j * lato + i + 1); };
    Tabella t;
    t.Apri(GlobaliLavoro.CartellaLavori + "DEPR.vew");
    t.Riserva(lato * lato);
    for (int j = 0; j < lato; ++j)
        for (int i = 0; i < lato; ++i) {
            const double x = PassoFosse * i, y = PassoFosse * j;
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", nome(i, j));
            t.ScriviReale(r, "EST", x);
            t.ScriviReale(r, "NORD", y);
            const double ondulazione = colline ? 3 * std::sin(x / 60) * std::cos(y / 45) : 0;
            t.ScriviReale(r, "QUOTA1",
                          100 + 0.01 * x + 0.005 * y + ondulazione -
                              (InUnaFossa(i, j, lato) ? 1 : 0));
        }
    t.Chiudi();
    t.Apri(GlobaliLavoro.CartellaLavori + "DEPR.vec");
    const auto lineaContorno = [&](const QString& a, const QString& b) {
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "PA", a);
        t.ScriviTesto(r, "PB", b);
        t.ScriviTesto(r, "TPL", "C");
        t.ScriviTesto(r, "QUOTA", "QUOTA1");
    };
    const int n = lato - 1;
    for (int i = 0; i < n; ++i) {
        lineaContorno(nome(i, 0), nome(i + 1, 0));
        lineaContorno(nome(n, i), nome(n, i + 1));
        lineaContorno(nome(n - i, n), nome(n - 1 - i, n));
        lineaContorno(nome(0, n - i), nome(0, n - 1 - i));
    }
    t.Chiudi();
    EseguiTriangolazione(-2);
}

double Secondi(const std::chrono::steady_clock::time_point& inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

void EliminaDepressioniEDossi(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    ImpostaPausaMassima(0);
    {
        CartellaLavoriBench cartella;
        cartella.Attiva();
        DisegnoVuotoBench(0);
        const int lato = int(std::lround(std::sqrt(double(stato.range(0)))));
        for (int k = 0; k < 10; ++k)
            ui.Risposte.enqueue(IDYES);
        LavoroConFosse(lato, stato.range(1) != 0);
        const QString base = GlobaliLavoro.CartellaLavori + "DEPR";
        Progetto::TArrayPunto punti;
        Progetto::TArrayLinea linee;
        Progetto::TArrayTriangolo triangoli;
        int ultimo = 0;
        if (!IngressoBench(stato,
                           {{base + ".vew", lato * lato}, {base + ".vec", 4 * (lato - 1)}}) ||
            !Progetto::LeggiPuntiModello(punti, ultimo, "QUOTA1") ||
            !Progetto::LeggiLineeModello(linee, "QUOTA1") ||
            !Progetto::LeggiTriangoliModello(triangoli, "QUOTA1")) {
            stato.SkipWithError("lavoro non letto");
            // The scripted interface goes with this function: the one before it comes back.
            GlobaliLavoro = TGlobaliLavoro{};
            ImpostaInterfaccia(prima);
            return;
        }
        constexpr int Suddivisioni = 100;
        EsitoDepressioni esito;
        double passate = 0;
        for (auto _ : stato) {
            Progetto::TArrayPunto copia = punti;
            const auto inizio = std::chrono::steady_clock::now();
            esito = QuoteSenzaDepressioni(copia, linee, triangoli, Suddivisioni, "QUOTA1");
            passate = Secondi(inizio);
            if (esito.Esito != RisagomaturaCreata)
                stato.SkipWithError("passate non concluse");
        }
        stato.counters["punti"] = double(punti.size());
        stato.counters["passate"] = esito.Passate;
        stato.counters["s_passata"] = passate / std::max(esito.Passate, 1);
        // The whole command once, then the yardstick on the pair it leaves.
        auto inizio = std::chrono::steady_clock::now();
        for (int k = 0; k < 10; ++k)
            ui.Risposte.enqueue(IDYES);
        if (CreaRisagomatura({RisagDepressioni, false, false, Suddivisioni, "", "QUOTA1"}, {}) !=
            RisagomaturaCreata)
            stato.SkipWithError("comando non riuscito");
        stato.counters["comando_s"] = Secondi(inizio);
        PezziVolume pezzi;
        inizio = std::chrono::steady_clock::now();
        if (CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "DEPR", nullptr, {}, {}, pezzi) != 0)
            stato.SkipWithError("volumi non calcolati");
        const double motore = Secondi(inizio);
        stato.counters["motore_s"] = motore;
        stato.counters["passata_su_motore"] = passate / std::max(esito.Passate, 1) / motore;
    }
    GlobaliLavoro = TGlobaliLavoro{};
    ImpostaInterfaccia(prima);
}
BENCHMARK(EliminaDepressioniEDossi)
    ->Args({2500, 0})
    ->Args({50000, 0})
    ->Args({50000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
