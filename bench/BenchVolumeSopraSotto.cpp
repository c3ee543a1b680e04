// The volume above and below on a job of three models (ground, the top of a layer, a
// design surface) of 10,000 and 100,000 triangles each, triangulated each in its own way
// on the nodes of one jittered grid; beside it, in the same run, the engine between the first two
// models of the same job, which the computation calls twice. On the smaller job the indexed
// elevation and neighbour lookups are first held against the plain walks of the lists, or the
// benchmark fails.
//
// Then the prism report with the original numbering on 10,000 and 100,000 pieces (three
// pieces to a triangle of the first model, shuffled), beside the same report numbered by
// position; on the smaller, the labels against the plain table walk and exchange sort.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELRelazioniVolumi.h"
#include "survey/volumes/VELVolumeSopraSotto.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

constexpr double LatoSopraSotto = 1000;

double TerrenoSopraSotto(double x, double y) {
    return 100 + 8 * std::sin(x / 70) + 6 * std::cos(y / 55);
}
double Strato(double x, double y) {
    return TerrenoSopraSotto(x, y) + 2 + std::sin((x + y) / 40);
}
double ProgettoSopraSotto(double x, double) {
    return 110 + 0.004 * x;
}

// About `triangoli` triangles over the square: a grid whose inner nodes are moved at
// random by up to a fifth of the step, the same nodes for every model (the points of one
// survey), each cell split along a diagonal the model's seed chooses. Models of nodes of
// their own would cut each other into ever smaller pieces: the engine refines each model
// with the other's vertices, and the pieces of the third model's cut run to a hundred for
// each triangle.
std::vector<ITri> ModelloSopraSotto(int triangoli, unsigned seme, const char* quota,
                                    double (*z)(double, double)) {
    std::mt19937 nodi(1);
    std::uniform_real_distribution<double> u(-0.2, 0.2);
    const int n = std::max(2, int(std::sqrt(triangoli / 2.0)));
    const double passo = LatoSopraSotto / n;
    std::vector<double> x((n + 1) * (n + 1)), y(x.size());
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const bool bordoX = i == 0 || i == n, bordoY = j == 0 || j == n;
            x[i * (n + 1) + j] = std::round((i + (bordoX ? 0 : u(nodi))) * passo * 1000) / 1000;
            y[i * (n + 1) + j] = std::round((j + (bordoY ? 0 : u(nodi))) * passo * 1000) / 1000;
        }
    std::vector<ITri> lista;
    lista.reserve(size_t(2 * n * n));
    auto triangolo = [&](int a, int b, int c) {
        ITri t;
        t.QUOTA = quota;
        t.VERTICE_A = QString::number(a), t.XA = x[a], t.YA = y[a], t.ZA = z(x[a], y[a]);
        t.VERTICE_B = QString::number(b), t.XB = x[b], t.YB = y[b], t.ZB = z(x[b], y[b]);
        t.VERTICE_C = QString::number(c), t.XC = x[c], t.YC = y[c], t.ZC = z(x[c], y[c]);
        lista.push_back(t);
    };
    std::mt19937 caso(seme);
    std::bernoulli_distribution diagonale(0.5);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const int a = i * (n + 1) + j, b = a + n + 1, c = b + 1, d = a + 1;
            if (diagonale(caso))
                triangolo(a, b, c), triangolo(a, c, d);
            else
                triangolo(a, b, d), triangolo(b, c, d);
        }
    return lista;
}

// The job "S<size>" of three models, written once per size.
struct LavoroStrati {
    QString Nome;
    std::vector<ITri> Triangoli;
};

const LavoroStrati& Strati(int triangoli) {
    static CartellaLavoriBench cartella;
    static std::map<int, LavoroStrati> lavori;
    cartella.Attiva();
    // The trace goes to the text output folder of the benchmark's own program folder.
    StatoCAD.CartellaTesti = cartella.Programma + "OutTxt/";
    QDir().mkpath(StatoCAD.CartellaTesti);
    auto trovato = lavori.find(triangoli);
    if (trovato != lavori.end())
        return trovato->second;
    LavoroStrati lavoro{"S" + QString::number(triangoli), {}};
    for (const auto& [seme, quota, z] : {std::tuple{7u, "QUOTA1", &TerrenoSopraSotto},
                                         {99u, "QUOTA2", &Strato},
                                         {3u, "QUOTA3", &ProgettoSopraSotto}}) {
        const std::vector<ITri> m = ModelloSopraSotto(triangoli, seme, quota, z);
        lavoro.Triangoli.insert(lavoro.Triangoli.end(), m.begin(), m.end());
    }
    const QString base = GlobaliLavoro.CartellaLavori + lavoro.Nome;
    CreaTabellaDaStruct("PUNTI", base + ".vew");
    Tabella punti;
    punti.Apri(base + ".vew");
    while (ContaModelliTabella(punti) < 3)
        AggiungiModelloPunti(punti, lavoro.Nome, true, 0, QuotaSconosciuta);
    punti.Chiudi();
    ScriviTabellaTriangoli(base + ".vet", lavoro.Triangoli);
    return lavori.emplace(triangoli, std::move(lavoro)).first->second;
}

// The job's three models in its triangle table, before anything is timed.
bool StratiInteri(benchmark::State& stato, const LavoroStrati& lavoro) {
    const QString base = GlobaliLavoro.CartellaLavori + lavoro.Nome;
    return IngressoBench(stato,
                         {{base + ".vet", int(lavoro.Triangoli.size())}, {base + ".vew", 0}});
}

void DimensioniSopraSotto(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The lookups against the plain walks, on every twentieth piece of the first model's
// triangles; false at the first difference.
bool RicercheComeLeScansioni(const std::vector<ITri>& triangoli) {
    std::vector<ITri> ordinati;
    for (ITri t : triangoli) {
        const std::array<int, 3> o = OrdineVerticiPerX(t.XA, t.XB, t.XC);
        const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC},
                     z[3] = {t.ZA, t.ZB, t.ZC};
        t.XA = x[o[0]], t.YA = y[o[0]], t.ZA = z[o[0]];
        t.XB = x[o[1]], t.YB = y[o[1]], t.ZB = z[o[1]];
        t.XC = x[o[2]], t.YC = y[o[2]], t.ZC = z[o[2]];
        ordinati.push_back(t);
    }
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [](const ITri& a, const ITri& b) { return a.XA < b.XA; });
    std::vector<ITri> pezzi;
    for (size_t i = 0; i < ordinati.size(); i += 20)
        if (ordinati[i].QUOTA == "QUOTA1")
            pezzi.push_back(ordinati[i]);
    const auto quote = CercaQuoteModelloSuPezzi(ordinati, "QUOTA2", pezzi);
    const auto coincidenti = CercaPezziCoincidenti(pezzi);
    for (size_t i = 0; i < pezzi.size(); ++i) {
        const ITri& p = pezzi[i];
        const double x[3] = {p.XA, p.XB, p.XC}, y[3] = {p.YA, p.YB, p.YC};
        for (int k = 0; k < 3; ++k) {
            double attesa = QuotaSconosciuta;
            for (const ITri& t : ordinati) {
                if (t.XA > std::max({p.XA, p.XB, p.XC}))
                    break;
                if (t.QUOTA == "QUOTA2" && ControllaPuntoInTriangolo(x[k], y[k], 0, t.XA, t.YA, 0,
                                                                     t.XB, t.YB, 0, t.XC, t.YC, 0))
                    attesa = CalcolaQuotaPianoTrePunti(x[k], y[k], t.XA, t.YA, t.ZA, t.XB, t.YB,
                                                       t.ZB, t.XC, t.YC, t.ZC);
            }
            if (quote[i][size_t(k)] != attesa)
                return false;
        }
        if (coincidenti[i] != std::vector<int>{int(i)})
            return false;
    }
    return true;
}

void VolumeSopraSotto(benchmark::State& stato) {
    const LavoroStrati& lavoro = Strati(int(stato.range(0)));
    if (!StratiInteri(stato, lavoro))
        return;
    if (stato.range(0) <= 10000 && !RicercheComeLeScansioni(lavoro.Triangoli)) {
        stato.SkipWithError("le ricerche indicizzate differiscono dalle scansioni");
        return;
    }
    std::vector<ITri> triangoli;
    std::vector<Volumi::IPunti> punti;
    for (auto _ : stato)
        if (CalcolaVolumeSopraSotto("QUOTA1", true, lavoro.Nome, triangoli, punti, {}, nullptr) !=
            0)
            stato.SkipWithError("calcolo fallito");
    double riporto = 0;
    for (const ITri& t : triangoli)
        riporto += t.RIPORTO;
    stato.counters["pezzi"] = double(triangoli.size());
    stato.counters["riporto"] = riporto;
}
BENCHMARK(VolumeSopraSotto)->Apply(DimensioniSopraSotto);

// The yardstick: the engine between the ground and the layer of the same job.
void VolumiTraDueStrati(benchmark::State& stato) {
    const LavoroStrati& lavoro = Strati(int(stato.range(0)));
    if (!StratiInteri(stato, lavoro))
        return;
    PezziVolume pezzi;
    for (auto _ : stato)
        CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", lavoro.Nome, nullptr, {}, {}, pezzi);
    stato.counters["pezzi"] = double(pezzi.ContaPezzi());
}
BENCHMARK(VolumiTraDueStrati)->Apply(DimensioniSopraSotto);

// --- the prism report ---

// Pieces of the ground: each triangle cut into three at its centroid, shuffled, with the
// layer's elevations as the second surface.
std::vector<ITri> PezziRelazione(const std::vector<ITri>& triangoli, int quanti) {
    std::vector<ITri> pezzi;
    for (const ITri& t : triangoli) {
        if (t.QUOTA != "QUOTA1" || int(pezzi.size()) >= quanti)
            continue;
        const double cx = (t.XA + t.XB + t.XC) / 3, cy = (t.YA + t.YB + t.YC) / 3;
        const double v[4][2] = {{t.XA, t.YA}, {t.XB, t.YB}, {t.XC, t.YC}, {t.XA, t.YA}};
        for (int k = 0; k < 3; ++k) {
            ITri p;
            p.XA = v[k][0], p.YA = v[k][1], p.XB = v[k + 1][0], p.YB = v[k + 1][1];
            p.XC = cx, p.YC = cy;
            p.ZA = TerrenoSopraSotto(p.XA, p.YA), p.ZB = TerrenoSopraSotto(p.XB, p.YB),
            p.ZC = TerrenoSopraSotto(cx, cy);
            p.ZR1 = Strato(p.XA, p.YA), p.ZR2 = Strato(p.XB, p.YB), p.ZR3 = Strato(cx, cy);
            p.AREA = std::abs((p.XB - p.XA) * (p.YC - p.YA) - (p.XC - p.XA) * (p.YB - p.YA)) / 2;
            p.RIPORTO = p.AREA * 2;
            pezzi.push_back(p);
        }
    }
    std::shuffle(pezzi.begin(), pezzi.end(), std::mt19937(5));
    return pezzi;
}

// The labels the plain way: the table walked per piece, then the exchange sort.
QStringList EtichetteSemplici(const Tabella& tabella, std::vector<ITri> pezzi) {
    std::vector<std::array<double, 6>> modello;
    for (int r = 0; r < tabella.ContaRecord(); ++r)
        if (tabella.LeggiTesto(r, "QUOTA") == "QUOTA1")
            modello.push_back({tabella.LeggiReale(r, "XA"), tabella.LeggiReale(r, "YA"),
                               tabella.LeggiReale(r, "XB"), tabella.LeggiReale(r, "YB"),
                               tabella.LeggiReale(r, "XC"), tabella.LeggiReale(r, "YC")});
    for (ITri& p : pezzi) {
        double x = 0, y = 0, z = 0;
        CalcolaBaricentroTriangolo(x, y, z, p.XA, p.YA, 0, p.XB, p.YB, 0, p.XC, p.YC, 0);
        p.Falda = -1;
        for (size_t k = 0; k < modello.size(); ++k) {
            const auto& v = modello[k];
            if (ControllaPuntoInTriangolo(x, y, 0, v[0], v[1], 0, v[2], v[3], 0, v[4], v[5], 0)) {
                p.Falda = int(k) + 1;
                break;
            }
        }
    }
    for (size_t i = 0; i < pezzi.size(); ++i)
        for (size_t j = i + 1; j < pezzi.size(); ++j)
            if (pezzi[j].Falda < pezzi[i].Falda)
                std::swap(pezzi[i], pezzi[j]);
    return RigheRelazioneVolumi(PezziVolume(std::move(pezzi), {}), "B", "", "", RelazioneMinima,
                                SuFileExcel, FaldaLettera);
}

void RelazioneConNumerazione(benchmark::State& stato, int numerazione) {
    const int quanti = int(stato.range(0));
    const LavoroStrati& lavoro = Strati(quanti);
    if (!StratiInteri(stato, lavoro))
        return;
    const std::vector<ITri> pezzi = PezziRelazione(lavoro.Triangoli, quanti);
    Tabella tabella;
    tabella.Apri(GlobaliLavoro.CartellaLavori + lavoro.Nome + ".vet");
    QStringList righe;
    for (auto _ : stato) {
        PezziVolume lavorati(pezzi, {});
        if (numerazione != NumeroProgressivo)
            NumeraFalde(tabella, "QUOTA1", "QUOTA2", lavorati);
        righe =
            RigheRelazioneVolumi(lavorati, "B", "", "", RelazioneMinima, SuFileExcel, numerazione);
    }
    stato.counters["pezzi"] = double(pezzi.size());
    if (numerazione != NumeroProgressivo && quanti <= 10000 &&
        righe != EtichetteSemplici(tabella, pezzi))
        stato.SkipWithError("la numerazione differisce dalla scansione e dall'ordinamento "
                            "per scambi");
}

void RelazioneFaldaLettera(benchmark::State& stato) {
    RelazioneConNumerazione(stato, FaldaLettera);
}
BENCHMARK(RelazioneFaldaLettera)->Apply(DimensioniSopraSotto);

// The yardstick: the same report numbered by position, with no lookup and no sort.
void RelazioneNumeroProgressivo(benchmark::State& stato) {
    RelazioneConNumerazione(stato, NumeroProgressivo);
}
BENCHMARK(RelazioneNumeroProgressivo)->Apply(DimensioniSopraSotto);

} // namespace
