// "Importa" of the grid levelling window: a grid of 200 x 200 nodes read from a model of
// about 100,000 triangles, beside the walk of every triangle in table order for every node.
// Both give the same readings, checked before anything is timed. The same on a grid of 20 x 20
// nodes over a model of 23 x 23 points, the row the tests run.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "platform/Interfaccia.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/VELInputGriglia.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

namespace {

// With 20 nodes on 23 points the last node falls at 19 x 1.11 = 21.09, inside the model's 22; with
// 200 on 224 it falls at 220.89, inside 223.
constexpr double Passo = 1.11; // the grid spans the model

// Lato points a side (2 (Lato - 1)² triangles), NodiLato grid nodes a side.
struct LavoroGriglia {
    LavoroGriglia(int lato, int nodiLato) : Lato(lato), NodiLato(nodiLato) {}

    int Lato, NodiLato;
    CartellaLavoriBench Cartelle;
    // NodiLato has to stay declared above this member, since members are initialised in order of
    // declaration and the north origin is worked out from it.
    DefinizioneGriglia Definizione{Passo, Passo, 100, 0, (NodiLato - 1) * Passo};
    // Empty until Misura has compared the two readings for this size; afterwards it holds the
    // outcome, so the slow scan isn't repeated for the check.
    std::optional<bool> Uguali;
};

// Curved towards east, so neighbouring triangles lie on different planes and a node read from the
// wrong one tends to show.
double Z(double x, double y) {
    return 100 + std::sin(x / 20) + 0.01 * y;
}

// Builds the jobs once per size and keeps them for the whole run. The key is `lato` alone: a
// second call with the same `lato` and another `nodiLato` would get the first grid back.
LavoroGriglia& Prepara(int lato, int nodiLato) {
    static std::map<int, std::unique_ptr<LavoroGriglia>> fatti;
    std::unique_ptr<LavoroGriglia>& lavoro = fatti[lato];
    if (lavoro) {
        lavoro->Cartelle.Attiva();
        return *lavoro;
    }
    lavoro = std::make_unique<LavoroGriglia>(lato, nodiLato);
    // CAVA holds the grid definition and receives the import; ALTRO holds the model it is read
    // from.
    for (const char* nome : {"CAVA", "ALTRO"}) {
        QString percorso = lavoro->Cartelle.Lavori + nome;
        CreaLavoro(nullptr, percorso);
    }
    GlobaliLavoro.NomeLavoro = "CAVA";
    ScriviDefinizioneGriglia("CAVA", lavoro->Definizione);
    Tabella punti, triangoli;
    punti.Apri(lavoro->Cartelle.Lavori + "ALTRO.vew");
    // The points give the grid its extent: the corners of the nodes.
    const double fine = (nodiLato - 1) * Passo;
    for (double x : {0.0, fine})
        for (double y : {0.0, fine}) {
            const int r = punti.Aggiungi();
            punti.ScriviReale(r, "EST", x);
            punti.ScriviReale(r, "NORD", y);
            punti.ScriviReale(r, "QUOTA1", Z(x, y));
        }
    punti.Chiudi();
    triangoli.Apri(lavoro->Cartelle.Lavori + "ALTRO.vet");
    for (int i = 0; i + 1 < lato; ++i)
        for (int j = 0; j + 1 < lato; ++j)
            for (int meta = 0; meta < 2; ++meta) {
                const int r = triangoli.Aggiungi();
                // Splits each cell along the diagonal from (i, j) to (i + 1, j + 1): `meta` 0
                // gives (i, j), (i + 1, j), (i + 1, j + 1) and `meta` 1 gives (i, j), (i + 1, j +
                // 1), (i, j + 1).
                const int v[3][2] = {{i, j}, {i + 1, j + meta}, {i + 1 - meta, j + 1}};
                for (int k = 0; k < 3; ++k) {
                    const QString l(QChar('A' + k));
                    triangoli.ScriviReale(r, "X" + l, v[k][0]);
                    triangoli.ScriviReale(r, "Y" + l, v[k][1]);
                    triangoli.ScriviReale(r, "Z" + l, Z(v[k][0], v[k][1]));
                }
                triangoli.ScriviTesto(r, "QUOTA", "QUOTA1");
            }
    triangoli.Chiudi();
    return *lavoro;
}

// The yardstick: for every node the first triangle in table order that holds it, the
// triangles read once into memory and each tested on its box first.
std::vector<double> LettureScorrendo(const LavoroGriglia& lavoro) {
    Tabella t;
    t.Apri(lavoro.Cartelle.Lavori + "ALTRO.vet");
    std::vector<std::array<double, 9>> tri;
    for (int k = 0; k < t.ContaRecord(); ++k) {
        std::array<double, 9> v;
        int i = 0;
        for (const char* campo : {"XA", "YA", "ZA", "XB", "YB", "ZB", "XC", "YC", "ZC"})
            v[size_t(i++)] = t.LeggiReale(k, campo);
        tri.push_back(v);
    }
    const DefinizioneGriglia& d = lavoro.Definizione;
    const int nodi = lavoro.NodiLato;
    std::vector<double> letture;
    for (int r = 0; r < nodi; ++r)
        for (int c = 0; c < nodi; ++c) {
            // Rows run from north to south: row 0 lies at NordG and the last one at about 0.
            const double e = d.EstG + c * d.PassoEst, n = d.NordG - r * d.PassoNord;
            double lettura = QuotaSconosciuta;
            for (const auto& v : tri) {
                // The box is widened by 1e-7 so that rounding doesn't drop a node lying on a
                // triangle's edge before the real test sees it.
                if (e < std::min({v[0], v[3], v[6]}) - 1e-7 ||
                    e > std::max({v[0], v[3], v[6]}) + 1e-7 ||
                    n < std::min({v[1], v[4], v[7]}) - 1e-7 ||
                    n > std::max({v[1], v[4], v[7]}) + 1e-7 ||
                    !ControllaPuntoInTriangolo(e, n, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                               v[7], v[8]))
                    continue;
                // A reading is measured down from the benchmark, so ground 0.25 above it reads
                // -0.25.
                lettura = d.Caposaldo - CalcolaQuotaPianoTrePunti(e, n, v[0], v[1], v[2], v[3],
                                                                  v[4], v[5], v[6], v[7], v[8]);
                break;
            }
            letture.push_back(lettura);
        }
    return letture;
}

std::vector<double> LettureImportate(const LavoroGriglia& lavoro) {
    Tabella g;
    // Shrinking the grid to 1 x 1 first gives every run the same start, whatever the previous
    // import left in CAVA.
    RidefinisciTabellaGriglia(g, "CAVA", 1, 1);
    RichiestaGriglia r{"ALTRO", "QUOTA1"};
    r.Sovrascrivi = true;
    ImportaGriglia(g, "CAVA", lavoro.Definizione, r);
    std::vector<double> letture;
    // Row by row, then column by column, the order of LettureScorrendo: Uguali pairs the values by
    // position.
    for (int riga = 0; riga < g.ContaRecord(); ++riga)
        for (int c = 0; c < int(g.Struttura().size()); ++c)
            letture.push_back(g.LeggiReale(riga, c));
    return letture;
}

bool Uguali(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    // Rounding to 3 decimals moves a value by at most 0.0005; the extra 1e-9 absorbs
    // floating-point noise. 1.2344 against 1.234 passes, 1.235 against 1.234 doesn't.
    for (size_t k = 0; k < a.size(); ++k)
        if (std::abs(a[k] - b[k]) > 0.0005 + 1e-9) // the grid keeps 3 decimals
            return false;
    return true;
}

template <class F> void Misura(benchmark::State& stato, F&& leggi) {
    InterfacciaScriptata ui;
    Interfaccia* prima = &UI();
    ImpostaInterfaccia(&ui);
    LavoroGriglia& lavoro = Prepara(int(stato.range(0)), int(stato.range(1)));
    const double triangoli = 2.0 * (lavoro.Lato - 1) * (lavoro.Lato - 1);
    const QString altro = lavoro.Cartelle.Lavori + "ALTRO";
    // The expected records are the four corner points and, for 23 points a side, 2 x 22 x 22 = 968
    // triangles.
    if (IngressoBench(stato, {{altro + ".vew", 4}, {altro + ".vet", int(triangoli)}})) {
        // Done before the timed loop, because the scan may test up to 40,000 nodes against 99,458
        // triangles on the large case.
        if (!lavoro.Uguali)
            lavoro.Uguali = Uguali(LettureImportate(lavoro), LettureScorrendo(lavoro));
        if (!*lavoro.Uguali)
            stato.SkipWithError("le due letture differiscono");
    }
    for (auto _ : stato)
        benchmark::DoNotOptimize(leggi(lavoro));
    stato.counters["nodi"] = lavoro.NodiLato * lavoro.NodiLato;
    stato.counters["triangoli"] = triangoli;
    // `ui` dies with this function, so the previous interface must be put back on every path;
    // that's why the failures above don't return early.
    ImpostaInterfaccia(prima);
}

void ImportaGrigliaDaTriangoli(benchmark::State& stato) {
    Misura(stato, LettureImportate);
}
BENCHMARK(ImportaGrigliaDaTriangoli)
    ->Args({23, 20})
    ->Args({224, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void ImportaGrigliaScorrendoITriangoli(benchmark::State& stato) {
    Misura(stato, LettureScorrendo);
}
// Only the large case, and a single iteration, since each one rereads the triangle table and walks
// it for every node.
BENCHMARK(ImportaGrigliaScorrendoITriangoli)
    ->Args({224, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
