#include "survey/volumes/VELCellaInserimento.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

using Punto = TriangolazioneCella::Punto;

// Coordinates in long double, exact for the products of two doubles' differences here.
long double DoppiaArea(const Punto& a, const Punto& b, const Punto& c) {
    return (static_cast<long double>(b.X) - a.X) * (static_cast<long double>(c.Y) - a.Y) -
           (static_cast<long double>(c.X) - a.X) * (static_cast<long double>(b.Y) - a.Y);
}

// What a cell's triangles must be, checked from the points alone: each turned
// counter-clockwise with some area, every inner edge shared by two triangles turned opposite
// ways and every border edge on a side of the corners' triangle (by the tolerance), every
// point given a vertex, and the areas adding up to the corners' triangle's within the
// slivers a point a hair outside a side adds.
void ControllaCella(const std::vector<Punto>& punti,
                    const std::vector<std::array<int, 3>>& triangoli, double scarto = 1e-7) {
    ASSERT_FALSE(triangoli.empty());
    long double somma = 0;
    std::map<std::pair<int, int>, int> lati;
    std::set<int> vertici;
    for (const std::array<int, 3>& t : triangoli) {
        const long double a =
            DoppiaArea(punti[size_t(t[0])], punti[size_t(t[1])], punti[size_t(t[2])]);
        EXPECT_GT(a, 0) << t[0] << " " << t[1] << " " << t[2];
        somma += a;
        for (int k = 0; k < 3; ++k) {
            ++lati[{t[size_t(k)], t[size_t((k + 1) % 3)]}];
            vertici.insert(t[size_t(k)]);
        }
    }
    const Punto &a = punti[0], &b = punti[1], &c = punti[2];
    const long double cella = std::abs(DoppiaArea(a, b, c));
    double perimetro = 0;
    for (int k = 0; k < 3; ++k)
        perimetro += std::hypot(punti[size_t((k + 1) % 3)].X - punti[size_t(k)].X,
                                punti[size_t((k + 1) % 3)].Y - punti[size_t(k)].Y);
    EXPECT_NEAR(double(somma / 2), double(cella / 2), perimetro * scarto + 1e-12 * double(cella));
    for (const auto& [lato, volte] : lati) {
        EXPECT_EQ(volte, 1) << lato.first << " " << lato.second;
        if (lati.count({lato.second, lato.first}))
            continue;
        // A border edge: both ends on one side of the cell.
        const Punto& p = punti[size_t(lato.first)];
        const Punto& q = punti[size_t(lato.second)];
        bool suUnLato = false;
        for (int k = 0; k < 3 && !suUnLato; ++k) {
            const Punto& s = punti[size_t(k)];
            const Punto& e = punti[size_t((k + 1) % 3)];
            const double lunghezza = std::hypot(e.X - s.X, e.Y - s.Y);
            suUnLato = std::abs(double(DoppiaArea(s, e, p))) / lunghezza <= 1.5e-7 &&
                       std::abs(double(DoppiaArea(s, e, q))) / lunghezza <= 1.5e-7;
        }
        EXPECT_TRUE(suUnLato) << lato.first << " " << lato.second;
    }
    for (int i = 0; i < int(punti.size()); ++i)
        EXPECT_TRUE(vertici.count(i)) << "punto " << i;
}

constexpr double Est = 1521000, Nord = 5041000;

Punto Nazionale(double x, double y, double z = 0) {
    return {Est + x, Nord + y, z};
}

} // namespace

// The triangle of the second model and the two points of the first inside it, nearly in line
// with its western corner (5.3 mm off over 5.2 m), at national-grid coordinates: the cell on
// which the front found no third vertex.
TEST(CellaPerInserimento, DuePuntiQuasiInLineaConUnoSpigolo) {
    const std::vector<Punto> punti{Nazionale(272.237, 74.272), Nazionale(277.514, 73.708),
                                   Nazionale(277.692, 75.866), Nazionale(273.102, 74.264),
                                   Nazionale(277.404, 74.256)};
    const std::vector<std::array<int, 3>> triangoli = TriangolaCellaPerInserimento(punti);
    ControllaCella(punti, triangoli);
    EXPECT_EQ(triangoli.size(), 5u);
    // The same cell given clockwise.
    const std::vector<Punto> orario{punti[0], punti[2], punti[1], punti[3], punti[4]};
    ControllaCella(orario, TriangolaCellaPerInserimento(orario));
}

// Points a hair inside and outside a side (within the tolerance: they become its vertices),
// exactly on a side, on the line from a corner through another point, on a vertex already
// there, and inside: from 1e-9 m to 1 cm off, at national-grid coordinates.
TEST(CellaPerInserimento, PuntiAUnSoffioDaLatiESpigoli) {
    for (const double scarto : {1e-9, 1e-8, 5e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2}) {
        SCOPED_TRACE(scarto);
        // Corners (0, 0), (40, 0), (13, 30): the side from the first to the second lies on y = 0.
        std::vector<Punto> punti{Nazionale(0, 0), Nazionale(40, 0), Nazionale(13, 30)};
        for (const double x : {5.0, 9.5, 17.25, 31.0})
            punti.push_back(Nazionale(x, x == 9.5 ? -std::min(scarto, 9e-8) : scarto));
        punti.push_back(Nazionale(22, 0));
        // In line with the corner (13, 30) through (17, 20), the second a hair off the line.
        punti.push_back(Nazionale(17, 20));
        punti.push_back(Nazionale(19 + scarto, 15));
        punti.push_back(Nazionale(20.2, 12 - scarto));
        // Near the corner (0, 0), on the slanted side's line, and a hair off it inside.
        punti.push_back(Nazionale(2 * 13.0 / 30 + scarto, 2 + scarto));
        punti.push_back(Nazionale(26.5 - scarto, 15));
        ControllaCella(punti, TriangolaCellaPerInserimento(punti));
    }
}

// Points on a vertex already there, or a triangle of no area's, are left out; every other
// point is a vertex.
TEST(CellaPerInserimento, PuntoSuUnoSpigoloLasciatoFuori) {
    const std::vector<Punto> punti{Nazionale(0, 0), Nazionale(10, 0), Nazionale(0, 10),
                                   Nazionale(3, 3), Nazionale(3, 3)};
    const std::vector<std::array<int, 3>> triangoli = TriangolaCellaPerInserimento(punti);
    EXPECT_EQ(triangoli.size(), 3u);
    std::vector<Punto> senzaDoppio(punti.begin(), punti.end() - 1);
    ControllaCella(senzaDoppio, triangoli);
}

// Random cells with thousands of points, a share of them a hair off the sides and in line with
// the corners, near the origin and at national-grid coordinates: the triangles are those
// of a triangulation of the points, near Delaunay (no point inside a triangle's circle by more
// than rounding).
TEST(CellaPerInserimento, CelleCasualiConQuasiCoincidenze) {
    for (unsigned seme = 1; seme <= 6; ++seme) {
        SCOPED_TRACE(seme);
        std::mt19937 g(seme);
        std::uniform_real_distribution<double> u(0, 1);
        const double e = seme % 2 ? Est : 0, n = seme % 2 ? Nord : 0;
        std::vector<Punto> punti{{e + 3, n + 1, 0}, {e + 57, n + 9, 0}, {e + 21, n + 48, 0}};
        const int quanti = seme <= 2 ? 4000 : 300;
        for (int k = 0; k < quanti; ++k) {
            const int lato = k % 3;
            const Punto& a = punti[size_t(lato)];
            const Punto& b = punti[size_t((lato + 1) % 3)];
            const Punto& c = punti[size_t((lato + 2) % 3)];
            double s = u(g), t = u(g);
            if (s + t > 1)
                s = 1 - s, t = 1 - t;
            // A third of them a hair off a side, towards the cell.
            if (k % 3 == 0)
                t = std::pow(10.0, -9 + 7 * u(g)) / 50;
            // Some in line with a corner through a point before them.
            if (k % 7 == 0 && punti.size() > 3) {
                const Punto& q = punti[size_t(3 + g() % (punti.size() - 3))];
                const double f = 0.2 + 0.6 * u(g), off = std::pow(10.0, -9 + 7 * u(g));
                punti.push_back({c.X + f * (q.X - c.X) + off, c.Y + f * (q.Y - c.Y), 0});
                continue;
            }
            punti.push_back({a.X + s * (b.X - a.X) + t * (c.X - a.X),
                             a.Y + s * (b.Y - a.Y) + t * (c.Y - a.Y), 0});
        }
        // Points outside the cell, or closer than a millimetre to one before them, would not
        // be given.
        std::vector<Punto> distinti;
        for (const Punto& p : punti)
            if (DoppiaArea(punti[0], punti[1], p) >= 0 && DoppiaArea(punti[1], punti[2], p) >= 0 &&
                DoppiaArea(punti[2], punti[0], p) >= 0 &&
                std::none_of(distinti.begin(), distinti.end(), [&](const Punto& q) {
                    return std::abs(p.X - q.X) < 1e-3 && std::abs(p.Y - q.Y) < 1e-3;
                }))
                distinti.push_back(p);
        const std::vector<std::array<int, 3>> triangoli = TriangolaCellaPerInserimento(distinti);
        ControllaCella(distinti, triangoli);
        if (seme > 2)
            continue;
        // Near Delaunay in the cell's inner part.
        int dentroIlCerchio = 0;
        for (const std::array<int, 3>& t : triangoli) {
            const Punto &a = distinti[size_t(t[0])], &b = distinti[size_t(t[1])],
                        &c = distinti[size_t(t[2])];
            const long double d = DoppiaArea(a, b, c);
            if (d < 1e-3)
                continue;
            const long double ax = a.X - e, ay = a.Y - n, bx = b.X - e, by = b.Y - n;
            const long double cx = c.X - e, cy = c.Y - n;
            const long double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by,
                              c2 = cx * cx + cy * cy;
            const long double ux = (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / (2 * d);
            const long double uy = (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / (2 * d);
            const long double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
            for (const Punto& p : distinti) {
                const long double px = p.X - e - ux, py = p.Y - n - uy;
                dentroIlCerchio += px * px + py * py < r2 * (1 - 1e-9L) - 1e-6L;
            }
        }
        EXPECT_EQ(dentroIlCerchio, 0);
    }
}
