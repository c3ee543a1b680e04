// The model decomposition of two models over one 400 m square, each a jittered grid of its
// own points (so that no vertex of one is a vertex of the other), at 10,000 and 100,000
// triangles a model: the whole run, from the job's triangle table to the new job of six
// models written, beside the volume engine on the same pair in the same run (the
// yardstick: the decomposition runs that engine, then works over its pieces and writes a
// job). Counters: the ratio to the engine and the rows of the new job.
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "survey/earthworks/VELScomponiModelli.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>

namespace {

constexpr double LatoScomposizione = 400;

double TerrenoScomposto(double x, double y) {
    return 100 + 3 * std::sin(x / 40) + 2 * std::cos(y / 35);
}

double ProgettoScomposto(double x, double y) {
    return 100.5 + 0.004 * x - 0.003 * y;
}

// About `triangoli` triangles over the square: a grid whose inner nodes move at random by
// up to a quarter of a cell, each cell cut along a diagonal.
std::vector<ITri> GrigliaMossa(int triangoli, unsigned seme, const QString& quota,
                               double (*z)(double, double)) {
    const int celle = int(std::lround(std::sqrt(triangoli / 2.0)));
    const double passo = LatoScomposizione / celle;
    std::mt19937 caso(seme);
    std::uniform_real_distribution<double> u(-0.25 * passo, 0.25 * passo);
    std::vector<std::array<double, 2>> nodi;
    for (int i = 0; i <= celle; ++i)
        for (int j = 0; j <= celle; ++j) {
            const bool bordo = i == 0 || j == 0 || i == celle || j == celle;
            // Millimetres, as the tables hold them.
            nodi.push_back({std::round((i * passo + (bordo ? 0 : u(caso))) * 1000) / 1000,
                            std::round((j * passo + (bordo ? 0 : u(caso))) * 1000) / 1000});
        }
    auto nodo = [&](int i, int j) { return nodi[size_t(i * (celle + 1) + j)]; };
    std::vector<ITri> lista;
    auto triangolo = [&](std::array<double, 2> a, std::array<double, 2> b,
                         std::array<double, 2> c) {
        ITri t;
        t.QUOTA = quota;
        t.XA = a[0], t.YA = a[1], t.ZA = std::round(z(a[0], a[1]) * 1000) / 1000;
        t.XB = b[0], t.YB = b[1], t.ZB = std::round(z(b[0], b[1]) * 1000) / 1000;
        t.XC = c[0], t.YC = c[1], t.ZC = std::round(z(c[0], c[1]) * 1000) / 1000;
        lista.push_back(t);
    };
    for (int i = 0; i < celle; ++i)
        for (int j = 0; j < celle; ++j) {
            triangolo(nodo(i, j), nodo(i + 1, j), nodo(i + 1, j + 1));
            triangolo(nodo(i, j), nodo(i + 1, j + 1), nodo(i, j + 1));
        }
    return lista;
}

// A program folder with the job BENCH holding both models.
struct LavoroScomposizione {
    QTemporaryDir Cartella;
    int Triangoli = 0; // of both models
    explicit LavoroScomposizione(int triangoli) {
        StatoCAD.CartellaProgramma = Cartella.path() + "/";
        QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                    StatoCAD.CartellaProgramma + "STRUCT.INF");
        GlobaliLavoro.CartellaLavori = StatoCAD.CartellaProgramma + "Dati/";
        StatoCAD.CartellaTemporanea = StatoCAD.CartellaProgramma + "Tmp/";
        QDir().mkpath(GlobaliLavoro.CartellaLavori);
        QDir().mkpath(StatoCAD.CartellaTemporanea);
        QString percorso = GlobaliLavoro.CartellaLavori + "BENCH.VEW";
        CreaLavoro(nullptr, percorso);
        GlobaliLavoro.NomeLavoro = "BENCH";
        std::vector<ITri> triangoli1 = GrigliaMossa(triangoli, 7, "QUOTA1", TerrenoScomposto);
        const std::vector<ITri> triangoli2 =
            GrigliaMossa(int(triangoli * 1.1), 99, "QUOTA2", ProgettoScomposto);
        triangoli1.insert(triangoli1.end(), triangoli2.begin(), triangoli2.end());
        Triangoli = int(triangoli1.size());
        ScriviTabellaTriangoli(GlobaliLavoro.CartellaLavori + "BENCH.vet", triangoli1);
    }
};

double Secondi(const std::chrono::steady_clock::time_point& inizio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

void ScomposizioneDiDueModelli(benchmark::State& stato) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    {
        LavoroScomposizione lavoro(int(stato.range(0)));
        // A row stopped here runs no iteration.
        IngressoBench(stato, {{GlobaliLavoro.CartellaLavori + "BENCH.vet", lavoro.Triangoli}});
        double motore = 0;
        for (auto _ : stato) {
            stato.PauseTiming();
            RimuoviLavoro("NUOVO");
            PezziVolume pezzi;
            const auto inizio = std::chrono::steady_clock::now();
            if (CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "BENCH", nullptr, {}, {}, pezzi) != 0)
                stato.SkipWithError("calcolo dei volumi fallito");
            motore = Secondi(inizio);
            stato.ResumeTiming();
            const auto scomposizione = std::chrono::steady_clock::now();
            if (ScomponiModelli("QUOTA1", "QUOTA2",
                                {"NUOVO", {"A1", "A2", "A3", "B1", "B2", "B3"}}) != 0)
                stato.SkipWithError("scomposizione fallita");
            stato.counters["rapporto_motore"] = Secondi(scomposizione) / motore;
        }
        stato.counters["motore_s"] = motore;
        Tabella nuovi;
        if (nuovi.Apri(GlobaliLavoro.CartellaLavori + "NUOVO.vet"))
            stato.counters["righe_nuovo_lavoro"] = nuovi.ContaRecord();
    }
    GlobaliLavoro = TGlobaliLavoro{};
    ImpostaInterfaccia(prima);
}
BENCHMARK(ScomposizioneDiDueModelli)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
