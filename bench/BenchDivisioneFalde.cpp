// Design surfaces drawn from lines, in memory over 10,000 and 100,000 triangles of a 1 km
// square: the multiple area division by 20 lines, the new points of a two-pitch ridge and the
// banded reshaping ("Lineare", "Raccordata") in 50 bands, each beside one walk of every
// triangle (the unit all repeat): the growth from the smaller to the larger should stay near
// ten. The point-in-triangles lookup through the plan index
// beside the plain walk of the list, held to the same first triangle before timing. The
// balancing of a model against another on a triangle table of 100,000 rows of each, beside
// one read of every row of that table: it should stay within one and a half times it.
#include "CartellaLavoriBench.h"
#include "IngressoBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/volumes/VELCalcoloFalde.h"
#include "survey/volumes/VELDividiAreaMultiplo.h"
#include "survey/volumes/VELInsiemeProgetto.h"
#include "survey/volumes/VELRisagomatura.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

using Progetto::CalcolaQuotaCompensoModello;
using Progetto::IndicePiano;
using Progetto::TArrayLinea;
using Progetto::TArrayPunto;
using Progetto::TArrayTriangolo;
using Progetto::TLinea;
using Progetto::TPunto;
using Progetto::TTriangolo;

namespace {

struct TerrenoProgetto {
    TArrayPunto Punti;
    TArrayLinea Linee;
    TArrayTriangolo Triangoli;
};

// About `triangoli` triangles on a grid over [0, 1000]^2, its sides the boundary.
TerrenoProgetto Terreno(int triangoli) {
    const int n = std::max(2, int(std::sqrt(triangoli / 2.0)));
    const double passo = 1000.0 / n;
    TerrenoProgetto t;
    const auto nome = [&](int i, int j) { return j * (n + 1) + i + 1; };
    const auto punto = [&](int i, int j) {
        TPunto p;
        p.Numero = nome(i, j);
        p.Nome = QString::number(p.Numero);
        p.Est = i * passo;
        p.Nord = j * passo;
        p.Quota = 100 + 0.01 * p.Est + 5 * std::sin(p.Nord / 90);
        p.Riga = p.Numero - 1;
        return p;
    };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            t.Punti.push_back(punto(i, j));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            TTriangolo a, b;
            a.A = punto(i, j), a.B = punto(i + 1, j), a.C = punto(i + 1, j + 1);
            b.A = punto(i, j), b.B = punto(i + 1, j + 1), b.C = punto(i, j + 1);
            t.Triangoli.push_back(a);
            t.Triangoli.push_back(b);
        }
    const auto lato = [&](TPunto a, TPunto b) {
        TLinea l;
        l.A = a, l.B = b;
        t.Linee.push_back(l);
    };
    for (int k = 0; k < n; ++k) {
        lato(punto(k, 0), punto(k + 1, 0));
        lato(punto(n, k), punto(n, k + 1));
        lato(punto(n - k, n), punto(n - k - 1, n));
        lato(punto(0, n - k), punto(0, n - k - 1));
    }
    return t;
}

TLinea Segmento(double x1, double y1, double x2, double y2) {
    TLinea l;
    l.A.Est = x1, l.A.Nord = y1, l.B.Est = x2, l.B.Nord = y2;
    return l;
}

void GiroTriangoli(benchmark::State& stato) {
    const TerrenoProgetto t = Terreno(int(stato.range(0)));
    for (auto _ : stato) {
        double somma = 0;
        for (const TTriangolo& x : t.Triangoli)
            somma += x.A.Quota + x.B.Quota + x.C.Quota;
        benchmark::DoNotOptimize(somma);
    }
}

void DivisioneVentiLinee(benchmark::State& stato) {
    const TerrenoProgetto t = Terreno(int(stato.range(0)));
    TArrayLinea segmenti;
    for (int k = 0; k < 10; ++k) {
        segmenti.push_back(Segmento(47.3 + 95 * k, -10, 52.1 + 95 * k, 1010));
        segmenti.push_back(Segmento(-10, 43.7 + 95 * k, 1010, 49.9 + 95 * k));
    }
    if (!EstendiLineeAlContorno(t.Linee, segmenti)) {
        stato.SkipWithError("no chord");
        return;
    }
    for (auto _ : stato) {
        const DivisioneArea d =
            CalcolaDivisione(1, t.Punti, int(t.Punti.size()), t.Linee, t.Triangoli, segmenti);
        benchmark::DoNotOptimize(d.Pezzi);
    }
}

void PuntiColmo(benchmark::State& stato) {
    const TerrenoProgetto t = Terreno(int(stato.range(0)));
    LineeFalde l;
    if (CostruisciLineeFalde(0, Segmento(503.3, -10, 497.1, 1010), t.Linee, l) != FaldeCreate) {
        stato.SkipWithError("no chord");
        return;
    }
    for (auto _ : stato) {
        const IndicePiano indice(t.Triangoli);
        benchmark::DoNotOptimize(
            PuntiNuoviFalde(0, l, indice, t.Linee, 0.004, int(t.Punti.size())).size());
    }
}

// The whole computation of the banded modes: dividing lines, band elevations, new points
// along the lines through the plan index, their boundary ends, and the merging of those on
// job points. The elevations it writes do not enter it, so each pass does the same work.
void RisagomaturaFasce(benchmark::State& stato, int modo) {
    const TerrenoProgetto t = Terreno(int(stato.range(0)));
    TArrayPunto punti = t.Punti;
    TArrayPunto nuovi;
    for (auto _ : stato) {
        if (!QuoteRisagomaturaLinee(modo, 50, "QUOTA1", punti, t.Linee, t.Triangoli,
                                    int(t.Punti.size()), nuovi)) {
            stato.SkipWithError("open boundary");
            return;
        }
        benchmark::DoNotOptimize(nuovi.size());
    }
    stato.counters["nuovi"] = double(nuovi.size());
}

int PrimoNellaLista(const TArrayTriangolo& lista, double x, double y) {
    for (size_t i = 0; i < lista.size(); ++i) {
        const TTriangolo& t = lista[i];
        if (ControllaPuntoInTriangolo(x, y, 0, t.A.Est, t.A.Nord, 0, t.B.Est, t.B.Nord, 0, t.C.Est,
                                      t.C.Nord, 0))
            return int(i);
    }
    return -1;
}

void PuntiInTriangoli(benchmark::State& stato, bool conIndice) {
    const TerrenoProgetto t = Terreno(int(stato.range(0)));
    const IndicePiano indice(t.Triangoli);
    std::mt19937 generatore(57);
    std::uniform_real_distribution<double> caso(-20, 1020);
    std::vector<std::pair<double, double>> prove(200);
    for (auto& p : prove)
        p = {caso(generatore), caso(generatore)};
    for (const auto& [x, y] : prove)
        if (indice.PrimoTriangolo(x, y) != PrimoNellaLista(t.Triangoli, x, y)) {
            stato.SkipWithError("the index gives another triangle");
            return;
        }
    for (auto _ : stato)
        for (const auto& [x, y] : prove)
            benchmark::DoNotOptimize(conIndice ? indice.PrimoTriangolo(x, y)
                                               : PrimoNellaLista(t.Triangoli, x, y));
}

// The triangle table of job CAVA: about `conta` triangles of QUOTA1 and as many of QUOTA2,
// 2.5 up, seen in the table before anything is timed.
bool TabellaCompenso(benchmark::State& stato, CartellaLavoriBench& cartelle, int conta) {
    cartelle.Attiva();
    GlobaliLavoro.NomeLavoro = "CAVA";
    const TerrenoProgetto t = Terreno(conta);
    const int n = int(t.Triangoli.size());
    ScriviTabellaTriangoli(cartelle.Lavori + "CAVA.vet", 2 * n, [&](int k) {
        const TTriangolo& x = t.Triangoli[size_t(k % n)];
        const double su = k < n ? 0 : 2.5;
        ITri r;
        r.XA = x.A.Est, r.YA = x.A.Nord, r.ZA = x.A.Quota + su;
        r.XB = x.B.Est, r.YB = x.B.Nord, r.ZB = x.B.Quota + su;
        r.XC = x.C.Est, r.YC = x.C.Nord, r.ZC = x.C.Quota + su;
        r.QUOTA = k < n ? "QUOTA1" : "QUOTA2";
        return r;
    });
    return IngressoBench(stato, {{cartelle.Lavori + "CAVA.vet", 2 * n}});
}

void LetturaTabellaTriangoli(benchmark::State& stato) {
    CartellaLavoriBench cartelle;
    if (!TabellaCompenso(stato, cartelle, int(stato.range(0))))
        return;
    for (auto _ : stato) {
        Tabella tabella;
        tabella.Apri(cartelle.Lavori + "CAVA.vet");
        double somma = 0;
        for (int r = 0; r < tabella.ContaRecord(); ++r)
            somma += tabella.LeggiReale(r, "ZA");
        tabella.Abbandona();
        benchmark::DoNotOptimize(somma);
    }
}

void CompensoModello(benchmark::State& stato) {
    CartellaLavoriBench cartelle;
    if (!TabellaCompenso(stato, cartelle, int(stato.range(0))))
        return;
    for (auto _ : stato) {
        const std::optional<double> b = CalcolaQuotaCompensoModello("QUOTA1", "QUOTA2");
        if (!b || std::abs(*b + 2.5) > 1e-6)
            stato.SkipWithError("shift not -2.5");
    }
}

} // namespace

BENCHMARK(LetturaTabellaTriangoli)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(CompensoModello)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(GiroTriangoli)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(DivisioneVentiLinee)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(PuntiColmo)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RisagomaturaFasce, lineare, int(RisagLineare))
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RisagomaturaFasce, raccordata, int(RisagRaccordata))
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PuntiInTriangoli, indice, true)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PuntiInTriangoli, lista, false)->Arg(100000)->Unit(benchmark::kMillisecond);
