#include "survey/base/IndiciVolumi.h"

#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

// Each index against the walk it stands for, on random data with many equal values.

TEST(IndiciVolumi, PuntiViciniDannoIlPrimoDellaLista) {
    std::mt19937 g(3);
    std::uniform_int_distribution<int> u(0, 400);
    // The hash, and grids: over the lattice with cells of a few tolerances, with few large
    // cells, and over a quarter of it, most points falling outside.
    struct Disposizione {
        size_t Celle;
        double Parte;
    };
    const Disposizione disposizioni[] = {{0, 0}, {3000, 1}, {10, 1}, {3000, 0.25}};
    for (const Disposizione& d : disposizioni)
        for (const double tolleranza : {1e-7, 0.001}) {
            IndicePuntiVicini indice(tolleranza);
            if (d.Celle > 0)
                indice.Dimensiona(d.Celle, 1512000, 5034000, 1512000 + 1000 * tolleranza * d.Parte,
                                  5034000 + 1000 * tolleranza * d.Parte);
            std::vector<std::pair<double, double>> punti;
            for (int k = 0; k < 3000; ++k) {
                // Positions on a lattice of 2.5 tolerances, a few jittered: exact repeats, near
                // neighbours and far ones.
                const double x =
                    1512000 + u(g) * tolleranza * 2.5 + (k % 7 == 0 ? tolleranza / 3 : 0);
                const double y = 5034000 + u(g) * tolleranza * 2.5;
                int atteso = -1;
                for (size_t i = 0; i < punti.size() && atteso < 0; ++i)
                    if (std::abs(punti[i].first - x) < tolleranza &&
                        std::abs(punti[i].second - y) < tolleranza)
                        atteso = int(i);
                ASSERT_EQ(indice.Cerca(x, y), atteso) << d.Celle << " " << d.Parte << " " << k;
                punti.push_back({x, y});
                indice.Aggiungi(x, y);
            }
            indice.Svuota();
            EXPECT_EQ(indice.Cerca(punti[0].first, punti[0].second), -1);
        }
}

TEST(IndiciVolumi, OrdineDelloScambioAncheConChiaviUguali) {
    std::mt19937 g(5);
    for (int caso = 0; caso < 300; ++caso) {
        const int n = int(g() % 80);
        std::vector<double> chiavi(static_cast<size_t>(n));
        for (double& c : chiavi)
            c = double(g() % (caso % 3 == 0 ? 6 : 100000));
        std::vector<std::pair<double, int>> lista;
        for (int i = 0; i < n; ++i)
            lista.push_back({chiavi[size_t(i)], i});
        for (size_t i = 0; i < lista.size(); ++i)
            for (size_t j = i + 1; j < lista.size(); ++j)
                if (lista[j].first < lista[i].first)
                    std::swap(lista[i], lista[j]);
        OrdineScambio ordine;
        ordine.Prepara(chiavi);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(ordine.Prossimo(), lista[size_t(i)].second) << caso << " " << i;
        EXPECT_EQ(ordine.Prossimo(), -1);
    }
}

TEST(IndiciVolumi, MassimiDanLaPrimaPosizione) {
    std::mt19937 g(9);
    const double infinito = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Lists that fill the tree's leaves or leave most of them empty; in any order; ascending
    // with runs of equal values, -0 beside 0 and infinities at the ends; ascending but for
    // the order within runs (a list sorted by X, each run of X within the tolerance by Y);
    // or ascending but for one value out of place, whose prefixes then pass early.
    enum Forma { Sparsi, Crescenti, CorseMescolate, UnoFuoriPosto };
    for (const Forma forma : {Sparsi, Crescenti, CorseMescolate, UnoFuoriPosto})
        for (const int n : {1, 2, 5, 777, 1024, 5000}) {
            std::vector<double> valori(static_cast<size_t>(n));
            for (double& v : valori)
                v = double(g() % 50) - 25;
            if (forma != Sparsi) {
                std::sort(valori.begin(), valori.end());
                for (double& v : valori)
                    if (v == 0 && g() % 2 == 0)
                        v = -0.0;
                if (n > 2)
                    valori.front() = -infinito, valori.back() = infinito;
                if (forma == CorseMescolate)
                    for (double& v : valori)
                        v += 0.25 * double(g() % 3);
                if (forma == UnoFuoriPosto && n > 1)
                    std::swap(valori[g() % unsigned(n / 2 + 1)], valori[size_t(n) - 1]);
            }
            MassimiPosizioni massimi;
            massimi.Prepara(valori);
            for (int caso = 0; caso < 4000; ++caso) {
                const int s = int(g() % unsigned(n + 20)) - 5;
                const int scelta = int(g() % 40);
                const double x = scelta == 0   ? nan
                                 : scelta == 1 ? infinito
                                 : scelta == 2 ? -infinito
                                 : scelta == 3 ? -0.0
                                               : double(g() % 216) / 4 - 27;
                const bool uguale = caso % 2 == 0;
                int atteso = -1;
                for (int p = std::max(s, 0); p < n && atteso < 0; ++p)
                    if (uguale ? valori[size_t(p)] >= x : valori[size_t(p)] > x)
                        atteso = p;
                ASSERT_EQ(massimi.Primo(s, x, uguale), atteso)
                    << forma << " " << n << " " << s << " " << x << " " << uguale;
            }
        }
}

namespace {

// Two triangles meet when a side of one crosses a side of the other or a vertex lies inside
// the other.
bool SiIncontrano(const std::array<double, 6>& t, const std::array<double, 6>& s) {
    for (int a = 0; a < 3; ++a) {
        const int b = (a + 1) % 3;
        for (int c = 0; c < 3; ++c) {
            const int d = (c + 1) % 3;
            double xp, yp, xq, yq;
            if (IncrocioSegmenti(xp, yp, xq, yq, t[2 * a], t[2 * a + 1], t[2 * b], t[2 * b + 1],
                                 s[2 * c], s[2 * c + 1], s[2 * d], s[2 * d + 1]) > 0)
                return true;
        }
        if (PuntoInTriangolo(t[2 * a], t[2 * a + 1], s[0], s[1], s[2], s[3], s[4], s[5]) ||
            PuntoInTriangolo(s[2 * a], s[2 * a + 1], t[0], t[1], t[2], t[3], t[4], t[5]))
            return true;
    }
    return false;
}

// A grid of the triangles, in about `celleVoce` cells a triangle.
GrigliaForme GrigliaDi(const std::vector<std::array<double, 6>>& triangoli, double celleVoce) {
    GrigliaForme griglia;
    griglia.Prepara(
        int(triangoli.size()), 1e-6,
        [&](int i, double* x, double* y) {
            for (int k = 0; k < 3; ++k)
                x[k] = triangoli[size_t(i)][size_t(2 * k)],
                y[k] = triangoli[size_t(i)][size_t(2 * k + 1)];
        },
        celleVoce);
    return griglia;
}

} // namespace

TEST(IndiciVolumi, LeFormeCheSiToccanoSonoSempreTrovate) {
    std::mt19937 g(13);
    std::uniform_real_distribution<double> u(0, 100);
    std::vector<std::array<double, 6>> triangoli;
    for (int k = 0; k < 400; ++k) {
        const double x = u(g), y = u(g);
        // Thin long triangles among small ones.
        const double l = k % 10 == 0 ? 60 : 3;
        triangoli.push_back(
            {x, y, x + l * (u(g) / 100), y + 2 * u(g) / 100, x + u(g) / 50, y + l * u(g) / 100});
    }
    // A few far off, as a mistyped point makes them: a small one 50 km away, one touching it,
    // and long ones from the square to it and beyond the square's other side. The grids lie
    // over the bulk; these go to the border cells.
    triangoli.push_back({5e4, 5e4, 5e4 + 3, 5e4, 5e4, 5e4 + 3});
    triangoli.push_back({5e4 + 3, 5e4, 5e4, 5e4 + 3, 5e4 + 3, 5e4 + 3});
    triangoli.push_back({50, 50, 5e4, 5e4, 52, 50});
    triangoli.push_back({51, 49, 5e4 + 1, 5e4 + 1, 53, 49});
    triangoli.push_back({-3e4, 20, 40, 20, 40, 22});
    // Grids of a cell an item, of fewer cells than items (one for every four, a single
    // one) and of more.
    const double celleVoce[] = {1, 0.25, 1e-3, 9};
    std::vector<GrigliaForme> griglie;
    for (const double celle : celleVoce)
        griglie.push_back(GrigliaDi(triangoli, celle));
    GrigliaMobile mobile;
    mobile.Prepara(40, 0, 0, 160, 160);
    for (int i = 0; i < int(triangoli.size()); ++i) {
        const auto& t = triangoli[size_t(i)];
        const double x[3] = {t[0], t[2], t[4]}, y[3] = {t[1], t[3], t[5]};
        mobile.Aggiungi(i, x, y, 1e-6);
    }
    for (int q = 0; q < int(triangoli.size()); ++q) {
        const auto& t = triangoli[size_t(q)];
        const double x[3] = {t[0], t[2], t[4]}, y[3] = {t[1], t[3], t[5]};
        std::vector<std::vector<int>> trovati(griglie.size());
        for (size_t g = 0; g < griglie.size(); ++g) {
            griglie[g].Cerca(x, y, 1e-6, trovati[g]);
            // The walk for several threads gives the same items, as often as they are filed.
            std::vector<int> percorsi;
            griglie[g].PercorriForma(x, y, 1e-6, [&](int i) { percorsi.push_back(i); });
            std::sort(percorsi.begin(), percorsi.end());
            percorsi.erase(std::unique(percorsi.begin(), percorsi.end()), percorsi.end());
            EXPECT_EQ(percorsi, trovati[g]) << q << " " << celleVoce[g];
        }
        std::vector<int> mobili;
        mobile.Percorri(
            x, y, 1e-6, [](int) { return true; },
            [&](int i) {
                mobili.push_back(i);
                return true;
            });
        // A visit that answers false ends the walk.
        int visite = 0;
        mobile.Percorri(
            x, y, 1e-6, [](int) { return true; },
            [&](int) {
                ++visite;
                return false;
            });
        EXPECT_EQ(visite, mobili.empty() ? 0 : 1) << q;
        for (int i = 0; i < int(triangoli.size()); ++i) {
            if (SiIncontrano(t, triangoli[size_t(i)])) {
                for (size_t g = 0; g < griglie.size(); ++g)
                    EXPECT_NE(std::find(trovati[g].begin(), trovati[g].end(), i), trovati[g].end())
                        << q << " " << i << " " << celleVoce[g];
                EXPECT_NE(std::find(mobili.begin(), mobili.end(), i), mobili.end())
                    << q << " " << i;
            }
        }
    }
}

// The grid lies over the bulk of the items: a few far off, as a mistyped point makes them, go
// to the border cells, and every triangle that meets the one asked about is still found. On
// both sides of the count from which a thousandth of the vertices is left out (334 items)
// and of the one from which the extent is taken from a sample (8,192).
TEST(IndiciVolumi, LeFormeLontaneNonNascondonoQuelleCheSiToccano) {
    for (const int n : {300, 8191, 8192, 20000}) {
        std::mt19937 g{unsigned(n)};
        std::uniform_real_distribution<double> u(0, 1);
        const double lato = std::sqrt(double(n)) * 2;
        std::vector<std::array<double, 6>> triangoli;
        for (int k = 0; k < n; ++k) {
            const double x = lato * u(g), y = lato * u(g);
            triangoli.push_back({x, y, x + 3 * u(g), y + 0.5 * u(g), x + 0.5 * u(g), y + 3 * u(g)});
        }
        const double m = lato / 2;
        const std::vector<int> lontani{n, n + 1, n + 2, n + 3};
        triangoli.push_back({5e4, 5e4, 5e4 + 3, 5e4, 5e4, 5e4 + 3});
        triangoli.push_back({5e4 + 3, 5e4, 5e4, 5e4 + 3, 5e4 + 3, 5e4 + 3});
        triangoli.push_back({m, m, 5e4, 5e4, m + 2, m});
        triangoli.push_back({-3e4, m, m, m, m, m + 2});
        for (const double celleVoce : {1.0, 0.25}) {
            const GrigliaForme griglia = GrigliaDi(triangoli, celleVoce);
            std::vector<int> domande = lontani;
            for (int q = 0; q < n; q += std::max(1, n / 150))
                domande.push_back(q);
            for (const int q : domande) {
                const std::array<double, 6>& t = triangoli[size_t(q)];
                const double x[3] = {t[0], t[2], t[4]}, y[3] = {t[1], t[3], t[5]};
                std::vector<int> trovati;
                griglia.Cerca(x, y, 1e-6, trovati);
                const auto [x0, x1] = std::minmax({t[0], t[2], t[4]});
                const auto [y0, y1] = std::minmax({t[1], t[3], t[5]});
                for (int i = 0; i < int(triangoli.size()); ++i) {
                    const std::array<double, 6>& s = triangoli[size_t(i)];
                    // Triangles whose boxes lie apart cannot meet.
                    if (std::max({s[0], s[2], s[4]}) < x0 || std::min({s[0], s[2], s[4]}) > x1 ||
                        std::max({s[1], s[3], s[5]}) < y0 || std::min({s[1], s[3], s[5]}) > y1)
                        continue;
                    if (SiIncontrano(t, s)) {
                        EXPECT_TRUE(std::binary_search(trovati.begin(), trovati.end(), i))
                            << n << " " << celleVoce << " " << q << " " << i;
                    }
                }
            }
        }
    }
}

// The sort by X, runs of X closer than the tolerance by Y, of a long list (sorted by its keys
// and moved into place) against the plain stable sorts, with many equal keys and runs.
namespace {

struct ElementoXY {
    double X, Y;
    int Nome;
};

// The order OrdinaPerXeY promises, by two stable sorts.
std::vector<ElementoXY> OrdineAtteso(std::vector<ElementoXY> attesi) {
    std::stable_sort(attesi.begin(), attesi.end(),
                     [](const ElementoXY& a, const ElementoXY& b) { return a.X < b.X; });
    for (size_t inizio = 0; inizio < attesi.size();) {
        size_t fine = inizio + 1;
        while (fine < attesi.size() &&
               std::abs(attesi[fine].X - attesi[inizio].X) < TolleranzaGeometrica)
            ++fine;
        std::stable_sort(attesi.begin() + std::ptrdiff_t(inizio),
                         attesi.begin() + std::ptrdiff_t(fine),
                         [](const ElementoXY& a, const ElementoXY& b) { return a.Y < b.Y; });
        inizio = fine;
    }
    return attesi;
}

} // namespace

// Lists in random order, and lists mostly in order as the refined triangles come: groups
// following their sorted originals, each group's keys from its original's on, many equal;
// with a far outlier at either end, at national-grid coordinates; and a list in order but
// for elements that go toward the end by a power of two and one place either side of it,
// the window's length. Every way of moving the records: along the cycles, read into a new
// list, and read in place through the window; and with work memory kept from one sort to
// the next, as the volume engine sorts, its spare list larger or smaller than the list
// sorted and holding another list's elements.
TEST(IndiciVolumi, OrdinePerXeYDiUnaListaLunga) {
    std::mt19937 g(17);
    MemoriaOrdinePerXeY<ElementoXY> memoria;
    const auto quasi = [](double x) { return x + (x > 0 ? 3e-8 : 0); };
    for (const int n : {3000, 5000, 20000, 7000})
        for (int disposizione = 0; disposizione < 7; ++disposizione) {
            std::vector<ElementoXY> lista;
            if (disposizione == 0) {
                for (int i = 0; i < n; ++i) {
                    // X on a coarse lattice, some nudged by less than the tolerance; Y often
                    // equal.
                    const double x =
                        1512000 + double(g() % 300) + (g() % 4 == 0 ? 3e-8 * (g() % 3) : 0);
                    lista.push_back({x, double(g() % 50), i});
                }
            } else if (disposizione >= 4) {
                // The farthest goes 2047, 2048 or 2049 places on.
                for (int i = 0; i < n; ++i)
                    lista.push_back({1512000 + 0.5 * i, 5034000, i});
                int da = 100;
                for (const int avanti : {300, 2043 + disposizione, 1, 1024})
                    if (da + avanti < n) {
                        lista[size_t(da)].X = lista[size_t(da + avanti)].X + 0.25;
                        da += avanti + 7;
                    }
            } else {
                double origine = 1512000;
                while (int(lista.size()) < n) {
                    origine += 0.25 * double(g() % 3);
                    // The original, then the pieces whose west vertex lies east of it.
                    const int pezzi = 1 + int(g() % 5);
                    for (int k = 0; k < pezzi && int(lista.size()) < n; ++k) {
                        const double x =
                            k == 0 || g() % 3 == 0 ? origine : origine + 0.25 * double(1 + g() % 8);
                        lista.push_back({g() % 5 == 0 ? quasi(x) : x, 5034000 + double(g() % 20),
                                         int(lista.size())});
                    }
                }
                if (disposizione == 2)
                    lista.back().X = 1000; // a triangle far West, last
                if (disposizione == 3)
                    lista.front().X = 9e6; // far East, first
            }
            const std::vector<ElementoXY> attesi = OrdineAtteso(lista);
            for (const size_t spostati : {size_t(0), SpostatiPerLettura, lista.size() + 1})
                for (const size_t finestra : {size_t(0), ListaPerFinestra, lista.size() + 1}) {
                    if (spostati == 0 && finestra != ListaPerFinestra)
                        continue; // along the cycles whatever the window
                    std::vector<ElementoXY> ordinata = lista;
                    OrdinaPerXeY(
                        ordinata, [](const ElementoXY& e) { return e.X; },
                        [](const ElementoXY& e) { return e.Y; }, spostati, finestra);
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(ordinata[size_t(i)].Nome, attesi[size_t(i)].Nome)
                            << n << " " << disposizione << " " << spostati << " " << finestra << " "
                            << i;
                    ordinata = lista;
                    OrdinaPerXeY(
                        ordinata, [](const ElementoXY& e) { return e.X; },
                        [](const ElementoXY& e) { return e.Y; }, memoria, spostati, finestra);
                    ASSERT_EQ(ordinata.size(), attesi.size());
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(ordinata[size_t(i)].Nome, attesi[size_t(i)].Nome)
                            << "memoria " << n << " " << disposizione << " " << spostati << " "
                            << finestra << " " << i;
                }
        }
}

// The sort of (key, position) pairs on a list mostly in order, against std::sort: keys with
// long runs of equals, a few late small ones, -0 beside 0 and infinities.
TEST(IndiciVolumi, VociQuasiOrdinateComeStdSort) {
    std::mt19937 g(5);
    for (int prova = 0; prova < 40; ++prova) {
        const int n = 1 + int(g() % 3000);
        std::vector<VoceOrdine> voci;
        double chiave = 1512000;
        for (int i = 0; i < n; ++i) {
            chiave += g() % 4 == 0 ? 0.5 : 0;
            double k = g() % 7 == 0 ? chiave - double(g() % 40) : chiave;
            if (prova % 10 == 1 && g() % 50 == 0)
                k = g() % 2 ? 0.0 : -0.0;
            if (prova % 10 == 2 && g() % 100 == 0)
                k = g() % 2 ? std::numeric_limits<double>::infinity()
                            : -std::numeric_limits<double>::infinity();
            if (prova % 10 == 3)
                k = -k; // descending: all of it waits
            voci.push_back({k, qint64(i)});
        }
        std::vector<VoceOrdine> attese = voci;
        std::sort(attese.begin(), attese.end());
        std::vector<double> minimo;
        OrdinaVociQuasiOrdinate(voci, minimo);
        ASSERT_EQ(voci.size(), attese.size());
        for (size_t i = 0; i < voci.size(); ++i)
            ASSERT_EQ(voci[i].Posto, attese[i].Posto) << prova << " " << i;
    }
}
