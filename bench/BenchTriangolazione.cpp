// The advancing front beside CGAL's constrained Delaunay triangulation on the same input
// (built only when CGAL is found): uniform jobs of 100,000 and 1,000,000 points; clustered
// jobs of 10,000 and 100,000 points, a tenth over a square kilometre and the rest in a
// square of 10 m, at national-grid coordinates; one optimisation pass over the model of
// 1,000,000 points. Each model is checked whole by the front itself; the counters show the
// triangles made against 2n - b - 2 and the points left out.
#include "LavoroBench.h"

#include <QSet>

#include <array>
#include <benchmark/benchmark.h>
#include <map>

#include "survey/dtm/VELOttimizzaTriangoli.h"

#ifdef ZOV_BENCH_CGAL
#include "cgal/RiferimentoCGAL.h"
#endif

namespace {

// Jobs by number of points, uniform (0 clustered points) or with nine tenths clustered.
const LavoroBench& LavoroTriangolazione(int n, bool addensato) {
    static std::map<std::pair<int, bool>, LavoroBench> lavori;
    auto trovato = lavori.find({n, addensato});
    if (trovato == lavori.end())
        trovato = lavori
                      .emplace(std::pair{n, addensato},
                               addensato ? CreaLavoroBench(n, n - n / 10, 1500000, 5000000)
                                         : CreaLavoroBench(n))
                      .first;
    return trovato->second;
}

// The jobs, each measured by the front and then by CGAL: under a varying load the two
// figures of one job come from the same minutes.
constexpr std::array<std::array<int, 3>, 4> Lavori = {
    {{100000, 0, 3}, {1000000, 0, 2}, {10000, 1, 5}, {100000, 1, 3}}};

size_t TriangoliAttesi(const LavoroBench& lavoro) {
    size_t contorno = 0;
    for (const ICont& l : lavoro.Lati)
        contorno += l.Tipo == "C";
    // Points on one place are one vertex.
    QSet<QPair<double, double>> posti;
    for (const IPunti& p : lavoro.Punti)
        posti.insert({p.X, p.Y});
    return 2 * size_t(posti.size()) - contorno - 2;
}

void TriangolazioneFronte(benchmark::State& stato) {
    const LavoroBench& lavoro = LavoroTriangolazione(int(stato.range(0)), stato.range(1) != 0);
    ModelloTriangolato modello;
    int esito = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
        modello = {};
        QStringList fermi;
        stato.ResumeTiming();
        esito = TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", modello, {}, fermi);
    }
    if (esito != TriangolazioneRiuscita)
        stato.SkipWithError("triangolazione non riuscita");
    stato.counters["triangoli"] = double(modello.Triangoli.size());
    stato.counters["attesi"] = double(TriangoliAttesi(lavoro));
    QSet<QString> vertici;
    // A digest of the triangles, their vertices' names in order, to hold against another
    // build's.
    quint64 impronta = 1469598103934665603ULL;
    for (const TriangoloFronte& t : modello.Triangoli)
        for (const VerticeFronte* v : {&modello.A(t), &modello.B(t), &modello.C(t)}) {
            vertici << v->Nome;
            for (const QChar c : v->Nome + QChar(u'|'))
                impronta = (impronta ^ c.unicode()) * 1099511628211ULL;
        }
    stato.counters["esclusi"] = double(lavoro.Punti.size() - size_t(vertici.size()));
    stato.SetLabel(("impronta " + QString::number(impronta, 16)).toStdString());
}

// One optimisation pass over the triangles of the uniform job of 1,000,000 points.
void OttimizzazionePassaggio(benchmark::State& stato) {
    const LavoroBench& lavoro = LavoroTriangolazione(int(stato.range(0)), false);
    std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
    ModelloTriangolato modello;
    QStringList fermi;
    TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", modello, {}, fermi);
    TriangoliDaOttimizzare fatti;
    for (const TriangoloFronte& t : modello.Triangoli)
        fatti.Aggiungi({modello.A(t), modello.B(t), modello.C(t), modello.Quota});
    modello = {};
    std::vector<ContDisc> discontinuita;
    for (const ICont& l : lavoro.Discontinuita)
        discontinuita.push_back({l.NomeA, l.NomeB, l.Quota, l.XA, l.YA, l.XB, l.YB});
    int scambi = 0;
    size_t orari = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        TriangoliDaOttimizzare triangoli = fatti;
        stato.ResumeTiming();
        scambi = PassaggiOttimizzazione(triangoli, discontinuita).Passaggio(2.0, nullptr);
        stato.PauseTiming();
        orari = 0;
        for (size_t i = 0; i < triangoli.Quanti(); ++i) {
            const RTrian t = triangoli.Triangolo(i);
            orari += (t.B.X - t.A.X) * (t.C.Y - t.A.Y) - (t.B.Y - t.A.Y) * (t.C.X - t.A.X) <= 0;
        }
        stato.ResumeTiming();
    }
    stato.counters["scambi"] = scambi;
    stato.counters["orari"] = double(orari);
}
BENCHMARK(OttimizzazionePassaggio)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef ZOV_BENCH_CGAL
void TriangolazioneCGAL(benchmark::State& stato) {
    const LavoroBench& lavoro = LavoroTriangolazione(int(stato.range(0)), stato.range(1) != 0);
    size_t triangoli = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        const RiferimentoCGAL cgal(lavoro);
        stato.ResumeTiming();
        triangoli = cgal.Triangola();
    }
    stato.counters["triangoli"] = double(triangoli);
}
#endif

const bool Registrati = [] {
    for (const auto& [punti, addensato, volte] : Lavori) {
        benchmark::RegisterBenchmark("TriangolazioneFronte", TriangolazioneFronte)
            ->Args({punti, addensato})
            ->Iterations(volte)
            ->Unit(benchmark::kMillisecond);
#ifdef ZOV_BENCH_CGAL
        benchmark::RegisterBenchmark("TriangolazioneCGAL", TriangolazioneCGAL)
            ->Args({punti, addensato})
            ->Iterations(volte)
            ->Unit(benchmark::kMillisecond);
#endif
    }
    return true;
}();

} // namespace
