/*
 * Checks the geometry of ellipses and elliptical arcs on one shape, with half axes 10 and 5: a
 * point from its parameter, whether a point lies on an arc, and where a line or segment meets it.
 * Arcs are given by a start and an end parameter, and the last two calculations must both leave
 * out points beyond them.
 */
#include "cad/create/CADFunzioniEllisse.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

} // namespace

// With the major axis turned to the north, parameter 0 is 10 above the centre (100, 200). A
// quarter turn further lies on the minor axis, 5 to the west, at (95, 200).
TEST(FunzioniEllisse, PuntoDiUnParametro) {
    double x = 0, y = 0;
    CalcolaPuntoEllisse(x, y, 10, 5, Pi / 2, 100, 200, 0);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 210, 1e-9);
    CalcolaPuntoEllisse(x, y, 10, 5, Pi / 2, 100, 200, Pi / 2);
    EXPECT_NEAR(x, 95, 1e-9);
    EXPECT_NEAR(y, 200, 1e-9);
}

TEST(FunzioniEllisse, PuntoSullArco) {
    // a = 10, b = 5 at the origin.
    struct Caso {
        double Inizio, Fine, Px, Py, Tolleranza;
        bool Atteso;
    };
    // An end smaller than the start means that the arc passes through parameter 0: from 270 to 90
    // degrees it holds (10, 0) but not (-10, 0).
    const Caso casi[] = {
        {0, 2 * Pi, 0, 5, 1e-7, true},
        {0, 2 * Pi, 0, 5.001, 1e-7, false},
        {0, Pi / 2, 0, -5, 1e-7, false},
        {0, Pi / 2, 7.07, 3.54, 0.01, true},
        {3 * Pi / 2, Pi / 2, 10, 0, 1e-7, true}, // an arc through parameter 0
        {3 * Pi / 2, Pi / 2, -10, 0, 1e-7, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(
            ControllaPuntoSuEllisse(0, 0, 10, 0, 0.5, c.Inizio, c.Fine, c.Px, c.Py, c.Tolleranza),
            c.Atteso)
            << c.Px << "," << c.Py;
    // No axis or no ratio: no points at all.
    EXPECT_FALSE(ControllaPuntoSuEllisse(0, 0, 0, 0, 0.5, 0, 2 * Pi, 0, 0, 1));
    EXPECT_FALSE(ControllaPuntoSuEllisse(0, 0, 10, 0, 0, 0, 2 * Pi, 10, 0, 1));
}

// When there are two points, the one further along the line's direction comes first: going east
// (10, 0) precedes (-10, 0). A segment drops points outside its ends, so from (0, 0) to (20, 0)
// one is left where the endless line has two.
TEST(FunzioniEllisse, IntersezioniConRettaESegmento) {
    struct Caso {
        double X1, Y1, X2, Y2;
        bool Segmento;
        int Numero;
        double Ax, Ay, Bx, By;
    };
    const Caso casi[] = {
        {-20, 0, 20, 0, false, 2, 10, 0, -10, 0}, {-20, 0, 20, 0, true, 2, 10, 0, -10, 0},
        {0, 0, 20, 0, true, 1, 10, 0, 0, 0},      {0, 0, 20, 0, false, 2, 10, 0, -10, 0},
        {10, -1, 10, 1, true, 1, 10, 0, 0, 0}, // tangent
        {0, -20, 0, 20, true, 2, 0, 5, 0, -5},    {11, -1, 11, 1, false, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The second point's ordinate, y2, is passed near the end, apart from the other three
        // results.
        const int n = CalcolaIntersezioneLineaEllisse(x1, y1, x2, 0, 0, 10, 0, 0.5, 0, 2 * Pi, c.X1,
                                                      c.Y1, c.X2, c.Y2, y2, c.Segmento);
        ASSERT_EQ(n, c.Numero) << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
        if (n >= 1) {
            EXPECT_NEAR(x1, c.Ax, 1e-9);
            EXPECT_NEAR(y1, c.Ay, 1e-9);
        }
        if (n == 2) {
            EXPECT_NEAR(x2, c.Bx, 1e-9);
            EXPECT_NEAR(y2, c.By, 1e-9);
        }
    }
    // Only the upper half: the vertical line keeps (0, 5) alone.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(CalcolaIntersezioneLineaEllisse(x1, y1, x2, 0, 0, 10, 0, 0.5, 0, Pi, 0, -20, 0, 20,
                                              y2, false),
              1);
    EXPECT_NEAR(y1, 5, 1e-9);
}
