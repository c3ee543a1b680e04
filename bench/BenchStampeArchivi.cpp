// The job listings' lines: the points of one model and the complete triangles listing (the
// vertex coordinates and the hand checks of every triangle), each at a size and ten times
// it, in nanoseconds per row; the lines are built whole before the print dialog opens.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"

#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/points/VELStampaPunti.h"
#include "survey/points/VELStampaTriangoli.h"

#include <benchmark/benchmark.h>
#include <map>

namespace {

// The static is built on the first call and then shared by both listings, so the tables written by
// one run are still there for the next.
const CartellaLavoriBench& CartelleStampe() {
    static const CartellaLavoriBench cartelle;
    return cartelle;
}

// The points table <nome>.vew with `punti` points on a grid, model QUOTA1 known.
QString PuntiStampa(int punti) {
    // The library may call a benchmark several times while it settles the iteration count; the map
    // makes each size of table get written once per process, on the first call that asks for it.
    static std::map<int, bool> fatti;
    // Activated on every call, cached table or not, because the path below is built from the
    // global CartellaLavori.
    CartelleStampe().Attiva();
    const QString file = GlobaliLavoro.CartellaLavori + QStringLiteral("PUNTI%1.vew").arg(punti);
    if (!fatti[punti]) {
        fatti[punti] = true;
        CreaTabellaDaStruct("PUNTI", file);
        Tabella t;
        t.Apri(file);
        t.Riserva(punti);
        for (int i = 0; i < punti; ++i) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "NUM", QString::number(i + 1));
            // A thousand points to a row, 2.5 apart: i = 12345 is column 345 of row 12, so EST is
            // 1500862.5 and NORD 5000030.
            t.ScriviReale(r, "EST", 1500000 + (i % 1000) * 2.5);
            t.ScriviReale(r, "NORD", 5000000 + (i / 1000) * 2.5);
            t.ScriviReale(r, "QUOTA1", 100 + (i % 77) * 0.125);
        }
        t.Chiudi();
    }
    return file;
}

QString TriangoliStampa(int triangoli) {
    static std::map<int, bool> fatti;
    CartelleStampe().Attiva();
    const QString file = GlobaliLavoro.CartellaLavori + QStringLiteral("TRI%1.vet").arg(triangoli);
    if (!fatti[triangoli]) {
        fatti[triangoli] = true;
        // Two triangles share each 2 x 2 square, 500 squares to a row. For n = 1003 the square is
        // 501, so i = 1, j = 1 and meta = 1: the corners are (2,2), (4,4) and (2,4), the upper
        // half. With meta = 0 they would be (2,2), (4,2) and (4,4).
        ScriviTabellaTriangoli(file, triangoli, [](int n) {
            const int cella = n / 2, i = cella % 500, j = cella / 500, meta = n % 2;
            ITri t{};
            t.XA = i * 2.0, t.YA = j * 2.0, t.ZA = 100;
            t.XB = (i + 1) * 2.0, t.YB = (j + meta) * 2.0, t.ZB = 101;
            t.XC = (i + 1 - meta) * 2.0, t.YC = (j + 1) * 2.0, t.ZC = 102;
            // Each triangle gets three names of its own, even where corners coincide: triangle 0
            // has 1 to 3, triangle 1 has 4 to 6.
            t.VERTICE_A = QString::number(n * 3 + 1);
            t.VERTICE_B = QString::number(n * 3 + 2);
            t.VERTICE_C = QString::number(n * 3 + 3);
            // Half of a 2 x 2 square, measured in plan.
            t.AREA = 2;
            t.QUOTA = "QUOTA1";
            return t;
        });
    }
    return file;
}

void ListaPunti(benchmark::State& stato) {
    const QString file = PuntiStampa(int(stato.range(0)));
    if (!IngressoBench(stato, {{file, int(stato.range(0))}}))
        return;
    // Opened once, before the loop, so that the time per row covers building the lines and not
    // opening the table.
    Tabella punti;
    punti.Apri(file);
    QStringList righe;
    QString errore;
    for (auto _ : stato) {
        if (!RigheStampaPunti(punti, "PUNTI", {"QUOTA1"}, false, false, righe, errore))
            stato.SkipWithError(errore.toStdString().c_str());
        benchmark::DoNotOptimize(righe);
    }
    // Rate and invert together turn total rows over elapsed time into time per row: 10,000 rows in
    // 5 ms a pass give 500 ns.
    stato.counters["ns/riga"] =
        benchmark::Counter(double(stato.range(0)) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ListaTriangoliCompleta(benchmark::State& stato) {
    const QString file = TriangoliStampa(int(stato.range(0)));
    if (!IngressoBench(stato, {{file, int(stato.range(0))}}))
        return;
    Tabella triangoli;
    triangoli.Apri(file);
    QStringList righe;
    QString errore;
    const OpzioniStampaTriangoli opzioni{false, false, false};
    for (auto _ : stato) {
        if (!RigheStampaTriangoli(triangoli, "TRI", {"QUOTA1"}, opzioni, righe, errore))
            stato.SkipWithError(errore.toStdString().c_str());
        benchmark::DoNotOptimize(righe);
    }
    stato.counters["ns/riga"] =
        benchmark::Counter(double(stato.range(0)) * stato.iterations(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(ListaPunti)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(1);
BENCHMARK(ListaTriangoliCompleta)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1);
