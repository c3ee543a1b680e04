#include "survey/volumes/VELGeometriaVolumi.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

double DoppiaAreaPoligono(const std::vector<VerticePoligono>& p) {
    double a = 0;
    for (size_t k = 0; k < p.size(); ++k) {
        const VerticePoligono& v = p[k];
        const VerticePoligono& w = p[(k + 1) % p.size()];
        a += v.X * w.Y - w.X * v.Y;
    }
    return a;
}

// Inside or on the border of the counter-clockwise or clockwise triangle.
bool DentroTriangolo(double px, double py, const std::array<double, 6>& t) {
    double segni[3];
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        segni[k] = (t[2 * j] - t[2 * k]) * (py - t[2 * k + 1]) -
                   (t[2 * j + 1] - t[2 * k + 1]) * (px - t[2 * k]);
    }
    return (segni[0] >= -1e-9 && segni[1] >= -1e-9 && segni[2] >= -1e-9) ||
           (segni[0] <= 1e-9 && segni[1] <= 1e-9 && segni[2] <= 1e-9);
}

struct CasoDifferenza {
    const char* Nome;
    std::array<double, 6> Triangolo;
    std::vector<std::array<double, 6>> Altri;
    double Area; // of the difference, from shapely
};

// The areas are shapely's: Polygon(t).difference(unary_union(others)).area.
const CasoDifferenza Casi[] = {
    {"vertice a mezzo millimetro dall'angolo",
     {0, 0, 10, 0, 0, 10},
     {{0.0005, 0.0005, 10, 0, 0, 10}},
     0.005},
    {"due triangoli che ne coprono una parte",
     {0, 0, 10, 0, 0, 10},
     {{2, -1, 12, -1, 2, 6}, {-1, 3, 1, 3, -1, 12}},
     22.416666666666664},
    {"gli stessi due, dati in senso orario",
     {0, 0, 10, 0, 0, 10},
     {{2, -1, 2, 6, 12, -1}, {-1, 3, -1, 12, 1, 3}},
     22.416666666666664},
    {"un triangolo che tocca solo un lato", {0, 0, 10, 0, 0, 10}, {{0, 0, 10, 0, 5, -3}}, 50},
    {"interamente coperto", {0, 0, 10, 0, 0, 10}, {{-1, -1, 20, -1, -1, 20}}, 0},
    {"un foro all'interno", {0, 0, 10, 0, 0, 10}, {{1, 1, 4, 1, 1, 4}}, 45.5},
    {"orario, coperto da un rettangolo spostato di 5 mm",
     {0, 0, 40, 30, 40, 0},
     {{0.005, 0.005, 40.005, 0.005, 40.005, 30.005}, {0.005, 0.005, 40.005, 30.005, 0.005, 30.005}},
     0.19998333333333335},
};

TEST(ParteFuoriDaiTriangoli, AreaComeLaDifferenzaEsatta) {
    for (const CasoDifferenza& c : Casi) {
        SCOPED_TRACE(c.Nome);
        const double x[3] = {c.Triangolo[0], c.Triangolo[2], c.Triangolo[4]};
        const double y[3] = {c.Triangolo[1], c.Triangolo[3], c.Triangolo[5]};
        // The plane z = 100 + 0.1 x - 0.2 y.
        auto piano = [](double px, double py) { return 100 + 0.1 * px - 0.2 * py; };
        const double z[3] = {piano(x[0], y[0]), piano(x[1], y[1]), piano(x[2], y[2])};
        const std::vector<std::vector<VerticePoligono>> parti =
            ParteFuoriDaiTriangoli(x, y, z, c.Altri);
        double area = 0;
        for (const std::vector<VerticePoligono>& p : parti) {
            ASSERT_GE(p.size(), 3u);
            const double doppia = DoppiaAreaPoligono(p);
            EXPECT_GT(doppia, 0);
            area += doppia / 2;
            double cx = 0, cy = 0;
            for (size_t k = 0; k < p.size(); ++k) {
                const VerticePoligono& a = p[k];
                const VerticePoligono& b = p[(k + 1) % p.size()];
                const VerticePoligono& d = p[(k + 2) % p.size()];
                // Convex, counter-clockwise: every turn to the left.
                EXPECT_GE((b.X - a.X) * (d.Y - b.Y) - (b.Y - a.Y) * (d.X - b.X), -1e-9);
                EXPECT_TRUE(DentroTriangolo(a.X, a.Y, c.Triangolo)) << a.X << " " << a.Y;
                EXPECT_NEAR(a.Z, piano(a.X, a.Y), 1e-9);
                cx += a.X / double(p.size()), cy += a.Y / double(p.size());
            }
            // Its inside is outside every other triangle.
            for (const std::array<double, 6>& o : c.Altri)
                EXPECT_FALSE(DentroTriangolo(cx, cy, o)) << cx << " " << cy;
        }
        EXPECT_NEAR(area, c.Area, 1e-9 * 50);
    }
}

// Sides whose lines cross, each ending short of the crossing or past it by nothing, by the
// tolerance and around it, and around the boxes' 1e-6: in any direction, along the axes
// and vertical too, near the origin and at national grid. Where the lines are not parallel,
// the crossing that the sides' ranges give, asked only where the ranges meet, is the one
// IncrocioSegmenti finds, to the last bit, and none where it finds none.
TEST(IncrocioSegmenti, DagliIntervalliDeiLatiComeDaiRiquadri) {
    const double scarti[] = {-1e-6, -1e-7, 0, 5e-8, 1e-7, 1.5e-7, 2e-7, 3e-7, 6e-7, 1e-6, 2e-6};
    std::mt19937 g(140);
    std::uniform_real_distribution<double> u(0, 1);
    int trovati = 0, mancati = 0, soloDagliIntervalli = 0;
    for (const auto& [x0, y0] : {std::pair(0.0, 0.0), std::pair(1500000.0, 5000000.0)})
        for (int prova = 0; prova < 40000; ++prova) {
            // The crossing, the two directions (a quarter turn apart or any), the lengths.
            const double cx = x0 + 100 * u(g), cy = y0 + 100 * u(g);
            const bool assi = prova % 3 == 0;
            const double a1 =
                assi ? std::numbers::pi / 2 * double(g() % 4) : 2 * std::numbers::pi * u(g);
            const double a2 = a1 + (assi ? std::numbers::pi / 2 : 0.2 + 2.7 * u(g));
            double lato[2][4];
            for (int k = 0; k < 2; ++k) {
                const double a = k == 0 ? a1 : a2;
                const double dx = std::cos(a), dy = std::sin(a);
                const double corto = scarti[g() % std::size(scarti)];
                const double lungo = corto + 0.001 + 10 * u(g);
                // From the far end to the end nearest the crossing, or the other way round.
                const double p[2][2] = {{cx - lungo * dx, cy - lungo * dy},
                                        {cx - corto * dx, cy - corto * dy}};
                const int primo = int(g() % 2);
                lato[k][0] = p[primo][0], lato[k][1] = p[primo][1];
                lato[k][2] = p[1 - primo][0], lato[k][3] = p[1 - primo][1];
            }
            const double(&s)[4] = lato[0];
            const double(&t)[4] = lato[1];
            const RettaSegmentoDTM r1(s[0], s[1], s[2], s[3]), r2(t[0], t[1], t[2], t[3]);
            if (RetteParalleleDTM(r1, r2))
                continue;
            double xp = 0, yp = 0, xq = 0, yq = 0;
            const int atteso =
                IncrocioSegmenti(xp, yp, xq, yq, s[0], s[1], s[2], s[3], t[0], t[1], t[2], t[3]);
            const IntervalliSegmentoDTM i1(s[0], s[1], s[2], s[3]), i2(t[0], t[1], t[2], t[3]);
            double px = 0, py = 0;
            const bool separati = IntervalliSeparati(i1, i2);
            const bool trovato =
                !separati && IncrocioRetteDTM(px, py, s[0], s[1], t[0], t[1], r1, r2, i1, i2);
            ASSERT_EQ(trovato ? 1 : 0, atteso) << x0 << " " << prova;
            if (trovato) {
                ASSERT_TRUE(px == xp && py == yp) << x0 << " " << prova;
            }
            trovati += trovato, mancati += !trovato;
            soloDagliIntervalli +=
                separati && !RiquadriSeparati(RiquadroSegmento(s[0], s[1], s[2], s[3]),
                                              RiquadroSegmento(t[0], t[1], t[2], t[3]));
        }
    // Every case met: found, missed, and ranges apart where the boxes are not.
    EXPECT_GT(trovati, 1000);
    EXPECT_GT(mancati, 1000);
    EXPECT_GT(soloDagliIntervalli, 100);
}

} // namespace
