// UNISCI of 10,000 and 100,000 selected lines drawn in open chains and rings of 500 lines (in
// the order they were drawn, each line either way round), as the user runs it: the lines
// logged and removed, the polylines added. Beside it, at 10,000, the chains by the plain steps
// the join is built on (a scan of every other end for each end tested, a scan of the list for
// each next piece), which must give the same polylines; the count of those the exchange sort
// of the original steps would start or turn otherwise is reported beside them.
//
// STIRA of one window over 100,000 and 1,000,000 lines, as the user runs it: the window
// search, the stretch of what it took, the deselection; beside a regeneration of the same
// drawing with its display list rebuilt.
#include "DisegnoBench.h"
#include "cad/edit/CADStira.h"
#include "cad/edit/CADUnisci.h"
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double X0 = X0Bench, Y0 = Y0Bench;
constexpr int LineePerCatena = 500;

// ---- UNISCI --------------------------------------------------------------------------------

// Half the lines in open chains wandering from a random start, half in rings about a random
// centre closing on their first point, all over a square of 20 km.
std::vector<PezzoUnione> CateneEAnelli(int linee) {
    std::mt19937 caso(7);
    std::uniform_real_distribution<double> posto(0, 20000), passo(1, 5), svolta(-0.5, 0.5),
        scarto(0.9, 1.1);
    std::bernoulli_distribution rovescia(0.5);
    std::vector<PezzoUnione> pezzi;
    const auto aggiungi = [&](double x1, double y1, double x2, double y2) {
        PezzoUnione p{X0 + x1, Y0 + y1, 0, X0 + x2, Y0 + y2, 0, 0, 0, -1, -1};
        if (rovescia(caso)) {
            std::swap(p.X1, p.X2);
            std::swap(p.Y1, p.Y2);
        }
        pezzi.push_back(p);
    };
    for (int c = 0; c < linee / LineePerCatena; ++c) {
        if (c % 2 == 0) {
            double x = posto(caso), y = posto(caso), direzione = 0;
            for (int i = 0; i < LineePerCatena; ++i) {
                direzione += svolta(caso);
                const double l = passo(caso);
                aggiungi(x, y, x + l * std::cos(direzione), y + l * std::sin(direzione));
                x += l * std::cos(direzione);
                y += l * std::sin(direzione);
            }
            continue;
        }
        const double cx = posto(caso), cy = posto(caso);
        std::vector<std::pair<double, double>> anello;
        for (int i = 0; i < LineePerCatena; ++i) {
            const double a = 2 * std::numbers::pi * i / LineePerCatena, r = 300 * scarto(caso);
            anello.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        for (int i = 0; i < LineePerCatena; ++i) {
            const auto [x1, y1] = anello[static_cast<size_t>(i)];
            const auto [x2, y2] = anello[static_cast<size_t>((i + 1) % LineePerCatena)];
            aggiungi(x1, y1, x2, y2);
        }
    }
    return pezzi;
}

void DisegnaSelezionate(const std::vector<PezzoUnione>& pezzi) {
    DisegnoVuotoBench(pezzi.size() * 2);
    for (const PezzoUnione& p : pezzi)
        CreaEntitaLinea(p.X1, p.Y1, p.Z1, p.X2, p.Y2, p.Z2, {.Marca = 1});
    StatoCAD.ContatoreSelezionati = static_cast<int>(pezzi.size());
}

void UnisciLinee(benchmark::State& stato) {
    const std::vector<PezzoUnione> pezzi = CateneEAnelli(static_cast<int>(stato.range(0)));
    size_t polilinee = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        DisegnaSelezionate(pezzi);
        stato.ResumeTiming();
        UnisciEntitaSelezionate(ComandoUnisci, 1);
        polilinee = static_cast<size_t>(StatoCAD.ContatoreEntita);
    }
    stato.counters["polilinee"] = static_cast<double>(polilinee);
}

// The plain steps: the pieces turned eastwards and ordered by the E of their start (stably,
// or by the exchange sort of the original steps); a chain starts at the first piece with an
// end no other piece touches, found by testing every other end; the next piece is the first
// in the list that touches the chain's last point.
std::vector<std::vector<VerticeUnione>> PassiSemplici(std::vector<PezzoUnione> pezzi,
                                                      bool scambio) {
    for (PezzoUnione& p : pezzi)
        if (!(p.X1 < p.X2)) {
            std::swap(p.X1, p.X2);
            std::swap(p.Y1, p.Y2);
            std::swap(p.Z1, p.Z2);
            p.Bulge = -p.Bulge;
        }
    if (scambio) {
        for (size_t i = 0; i < pezzi.size(); ++i)
            for (size_t j = i + 1; j < pezzi.size(); ++j)
                if (pezzi[j].X1 < pezzi[i].X1)
                    std::swap(pezzi[i], pezzi[j]);
    } else {
        std::stable_sort(pezzi.begin(), pezzi.end(),
                         [](const PezzoUnione& a, const PezzoUnione& b) { return a.X1 < b.X1; });
    }
    const auto coincide = [](double x1, double y1, double z1, double x2, double y2, double z2) {
        return std::abs(x1 - x2) < TolleranzaUnione && std::abs(y1 - y2) < TolleranzaUnione &&
               std::abs(z1 - z2) < TolleranzaUnione;
    };
    const auto libero = [&](size_t i, double x, double y, double z) {
        for (size_t j = 0; j < pezzi.size(); ++j)
            if (j != i && (coincide(x, y, z, pezzi[j].X1, pezzi[j].Y1, pezzi[j].Z1) ||
                           coincide(x, y, z, pezzi[j].X2, pezzi[j].Y2, pezzi[j].Z2)))
                return false;
        return true;
    };
    std::vector<std::vector<VerticeUnione>> catene;
    while (!pezzi.empty()) {
        size_t primo = 0;
        bool avanti = true;
        for (size_t i = 0; i < pezzi.size(); ++i) {
            const PezzoUnione& p = pezzi[i];
            if (libero(i, p.X1, p.Y1, p.Z1)) {
                primo = i;
                break;
            }
            if (libero(i, p.X2, p.Y2, p.Z2)) {
                primo = i;
                avanti = false;
                break;
            }
        }
        PezzoUnione p = pezzi[primo];
        pezzi.erase(pezzi.begin() + static_cast<std::ptrdiff_t>(primo));
        if (!avanti) {
            std::swap(p.X1, p.X2);
            std::swap(p.Y1, p.Y2);
            std::swap(p.Z1, p.Z2);
            p.Bulge = -p.Bulge;
        }
        std::vector<VerticeUnione> catena{
            {p.X1, p.Y1, p.Z1, p.Bulge, p.Layer, p.Colore, p.TipoLinea},
            {p.X2, p.Y2, p.Z2, 0, p.Layer, p.Colore, p.TipoLinea}};
        for (bool trovato = true; trovato;) {
            trovato = false;
            const VerticeUnione fine = catena.back();
            for (size_t j = 0; j < pezzi.size() && !trovato; ++j) {
                const PezzoUnione& q = pezzi[j];
                const bool daInizio = coincide(q.X1, q.Y1, q.Z1, fine.X, fine.Y, fine.Z);
                if (!daInizio && !coincide(q.X2, q.Y2, q.Z2, fine.X, fine.Y, fine.Z))
                    continue;
                catena.back().Bulge = daInizio ? q.Bulge : -q.Bulge;
                catena.push_back({daInizio ? q.X2 : q.X1, daInizio ? q.Y2 : q.Y1,
                                  daInizio ? q.Z2 : q.Z1, 0, q.Layer, q.Colore, q.TipoLinea});
                pezzi.erase(pezzi.begin() + static_cast<std::ptrdiff_t>(j));
                trovato = true;
            }
        }
        catene.push_back(std::move(catena));
    }
    return catene;
}

size_t Diverse(const std::vector<std::vector<VerticeUnione>>& a,
               const std::vector<std::vector<VerticeUnione>>& b) {
    size_t diverse = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        diverse += a[i] != b[i];
    return diverse;
}

void UnisciPassiSemplici(benchmark::State& stato) {
    const std::vector<PezzoUnione> pezzi = CateneEAnelli(static_cast<int>(stato.range(0)));
    const auto catene = CateneUnione(pezzi);
    std::vector<std::vector<VerticeUnione>> semplici;
    for (auto _ : stato)
        semplici = PassiSemplici(pezzi, false);
    if (Diverse(catene, semplici) != 0)
        stato.SkipWithError("le catene differiscono dai passi semplici");
    stato.counters["polilinee"] = static_cast<double>(semplici.size());
    stato.counters["diverse_con_scambio"] =
        static_cast<double>(Diverse(catene, PassiSemplici(pezzi, true)));
}

BENCHMARK(UnisciLinee)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(UnisciPassiSemplici)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- STIRA ---------------------------------------------------------------------------------

// Random short lines over the view; the window at its middle takes some whole and crosses
// others.
void LineeCasuali(int linee) {
    DisegnoVuotoBench(static_cast<size_t>(linee));
    std::mt19937 caso(42);
    std::uniform_real_distribution<double> x(X0, X0 + 1920), y(Y0, Y0 + 1080), d(-20, 20);
    for (int i = 0; i < linee; ++i) {
        const double x1 = x(caso), y1 = y(caso);
        CreaEntitaLinea(x1, y1, 0, x1 + d(caso), y1 + d(caso), 0, {});
    }
    RigeneraDisegno(true);
}

// The window is dragged leftwards, crossing; the displacement goes one way and back, so that
// every iteration finds the same lines.
void StiraFinestra(benchmark::State& stato) {
    LineeCasuali(static_cast<int>(stato.range(0)));
    double verso = 1;
    int trovati = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        StatoCAD.ListaCopieAnnulla.clear();
        StatoCAD.ListaOperazioniAnnulla.clear();
        StatoComando.Comando = ComandoStira;
        stato.ResumeTiming();
        trovati = CercaEntitaInPunto(SelezioneFinestra, 1, MarcaStira, X0 + 1000, Y0 + 560,
                                     X0 + 920, Y0 + 520, "*", "", 0);
        StiraEntitaSelezionate(MarcaStira, ComandoStira, 1, 0, 0, verso, 0);
        DeselezionaTutto(false);
        verso = -verso;
    }
    stato.counters["trovati"] = trovati;
}

void RigenerazioneLinee(benchmark::State& stato) {
    LineeCasuali(static_cast<int>(stato.range(0)));
    for (auto _ : stato)
        RigeneraDisegno(true);
}

BENCHMARK(StiraFinestra)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(RigenerazioneLinee)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
