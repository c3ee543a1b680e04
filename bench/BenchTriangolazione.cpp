// The advancing front on jobs of 100,000 and 1,000,000 points; beside it, on the same
// input, CGAL's constrained Delaunay triangulation as the measure of what a triangulator
// can do (built only when CGAL is found).
#include "LavoroBench.h"

#include <QSet>

#include <benchmark/benchmark.h>
#include <map>

#include "survey/dtm/VELOttimizzaTriangoli.h"

#ifdef ZOV_BENCH_CGAL
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

const LavoroBench& Lavoro(int n) {
    static std::map<int, LavoroBench> lavori;
    auto trovato = lavori.find(n);
    if (trovato == lavori.end())
        trovato = lavori.emplace(n, CreaLavoroBench(n)).first;
    return trovato->second;
}

// 100,000 and 1,000,000 points, once each: the input is built once and kept.
void DueLavori(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

void TriangolazioneFronte(benchmark::State& stato) {
    const LavoroBench& lavoro = Lavoro(int(stato.range(0)));
    size_t triangoli = 0;
    std::vector<TriangoloFronte> ultimi;
    for (auto _ : stato) {
        stato.PauseTiming();
        std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
        // The output buffer is made (its pages touched) outside the timing: the measure is
        // the triangulation, not the first touch of fresh memory.
        std::vector<TriangoloFronte> risultato(lavoro.Punti.size() * 2);
        risultato.clear();
        QString a, b;
        stato.ResumeTiming();
        const int esito =
            TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", risultato, {}, a, b);
        if (esito != TriangolazioneRiuscita)
            stato.SkipWithError("triangolazione fallita");
        triangoli = risultato.size();
        stato.PauseTiming();
        ultimi = std::move(risultato);
        stato.ResumeTiming();
    }
    stato.counters["triangoli"] = double(triangoli);
    // Every point of the job lies inside the boundary: none may be left out.
    QSet<QString> vertici;
    for (const TriangoloFronte& t : ultimi)
        vertici << t.NomeA << t.NomeB << t.NomeC;
    stato.counters["esclusi"] = double(lavoro.Punti.size() - size_t(vertici.size()));
}
BENCHMARK(TriangolazioneFronte)->Apply(DueLavori);

// One optimisation pass over the triangles of the job of 100,000 points.
void OttimizzazionePassaggio(benchmark::State& stato) {
    const LavoroBench& lavoro = Lavoro(int(stato.range(0)));
    std::vector<ICont> aperto = lavoro.Aperto, lati = lavoro.Lati;
    std::vector<TriangoloFronte> fatti;
    QString a, b;
    TriangolaModello(lavoro.Punti, aperto, lati, "QUOTA1", fatti, {}, a, b);
    std::vector<ContDisc> discontinuita;
    for (const ICont& l : lavoro.Discontinuita)
        discontinuita.push_back({l.NomeA, l.NomeB, l.Quota, l.XA, l.YA, l.XB, l.YB});
    int scambi = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        std::vector<RTrian> triangoli = fatti;
        stato.ResumeTiming();
        scambi = OttimizzaListaTriangoli(triangoli, discontinuita, 2.0, nullptr);
    }
    stato.counters["scambi"] = scambi;
}
BENCHMARK(OttimizzazionePassaggio)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef ZOV_BENCH_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<Kernel>;

void TriangolazioneCGAL(benchmark::State& stato) {
    const LavoroBench& lavoro = Lavoro(int(stato.range(0)));
    size_t triangoli = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        std::vector<CDT::Point> punti;
        punti.reserve(lavoro.Punti.size());
        for (const IPunti& p : lavoro.Punti)
            punti.emplace_back(p.X, p.Y);
        std::vector<std::pair<CDT::Point, CDT::Point>> vincoli;
        for (const ICont& l : lavoro.Lati)
            vincoli.emplace_back(CDT::Point(l.XA, l.YA), CDT::Point(l.XB, l.YB));
        stato.ResumeTiming();
        CDT cdt;
        cdt.insert(punti.begin(), punti.end());
        for (const auto& [a, b] : vincoli)
            cdt.insert_constraint(a, b);
        triangoli = cdt.number_of_faces();
    }
    stato.counters["triangoli"] = double(triangoli);
}
BENCHMARK(TriangolazioneCGAL)->Apply(DueLavori);
#endif

} // namespace
