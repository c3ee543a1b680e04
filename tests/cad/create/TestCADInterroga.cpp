/*
 * Checks the measures behind the drawing queries: perimeters and area of a chain of points, the
 * angle at a vertex, and the cursor shown while coordinates are asked for. The first two are
 * computed from their arguments alone; the cursor depends on the snap settings in StatoCAD, which
 * must be set before the command starts.
 */
#include "cad/create/CADInterroga.h"

#include "foundation/CADGlobali.h"
#include "support/DisegnoVuoto.h"

#include <cmath>
#include <numbers>

namespace {

// One gon in radians, 400 to the full circle; dividing an angle by it gives gons.
constexpr double Gon = std::numbers::pi / 200;

class InterrogaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(400, 300, 0.5);
    }
};

std::vector<PuntoComando3D> PuntiInterrogati(std::initializer_list<PuntoComando3D> punti) {
    return punti;
}

} // namespace

// In the first case the plan sides are 4, 3 and 5, while with elevations they become 4, the root
// of 153 and 13. An open chain leaves its last side out of the perimeters, yet the area is taken
// as if closed: 30 and 100 for the open square.
TEST_F(InterrogaTest, MisureDelPoligono) {
    const struct {
        std::vector<PuntoComando3D> Vertici;
        bool Chiuso;
        double Piano, Quota, Area;
    } casi[] = {
        {PuntiInterrogati({{0, 0, 0}, {4, 0, 0}, {4, 3, 12}, {0, 0, 0}}), true, 12,
         4 + std::sqrt(153.0) + 13, 6},
        {PuntiInterrogati({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {0, 10, 3}, {0, 0, 3}}), true, 40,
         40, 100},
        {PuntiInterrogati({{0, 0, 3}, {10, 0, 3}, {10, 10, 3}, {0, 10, 3}}), false, 30, 30, 100},
        // Survey coordinates: the area keeps every digit.
        {PuntiInterrogati({{1500000.01, 5000000.02, 0},
                           {1500000.11, 5000000.02, 0},
                           {1500000.11, 5000000.12, 0},
                           {1500000.01, 5000000.12, 0}}),
         false, 0.3, 0.3, 0.01},
        // Last point repeats the first in plan only: open.
        {PuntiInterrogati({{0, 0, 0}, {2, 0, 0}, {0, 0, 1}}), false, 4, 2 + std::sqrt(5.0), 0},
        {PuntiInterrogati({{5, 5, 5}, {5, 5, 5}}), true, 0, 0, 0},
        {PuntiInterrogati({}), false, 0, 0, 0},
    };
    for (const auto& caso : casi) {
        const MisuraPoligono m = MisuraPoligonale(caso.Vertici);
        EXPECT_EQ(m.Chiuso, caso.Chiuso) << caso.Vertici.size();
        EXPECT_NEAR(m.PerimetroPiano, caso.Piano, 1e-9);
        EXPECT_NEAR(m.PerimetroQuota, caso.Quota, 1e-9);
        // For the survey square, products of full coordinates reach 7.5e12, where doubles are
        // about 0.001 apart. An area of 0.01 within 1e-9 therefore needs coordinates taken
        // relative to a nearby point.
        EXPECT_NEAR(m.Area, caso.Area, 1e-9);
    }
    // At one elevation the two perimeters are exactly equal.
    const MisuraPoligono piano = MisuraPoligonale(casi[1].Vertici);
    EXPECT_EQ(piano.PerimetroPiano, piano.PerimetroQuota);
}

// Angles run clockwise from the first side to the second: north to east is 100 gon, east to north
// 300. Elevations play no part, as the fifth case shows.
TEST_F(InterrogaTest, AngoloAlVerticeInSensoOrario) {
    const struct {
        PuntoComando3D Primo, Vertice, Secondo;
        double Gon;
    } casi[] = {
        {{0, 10}, {0, 0}, {10, 0}, 100},
        {{10, 0}, {0, 0}, {0, 10}, 300},
        {{0, 10}, {0, 0}, {0, 20}, 0},
        {{0, 10}, {0, 0}, {0, -5}, 200},
        {{3, 4, 7}, {0, 0, -2}, {4, -3, 9}, 100},
        {{1500010, 5000000}, {1500000, 5000000}, {1500000, 4999990}, 100},
    };
    for (const auto& caso : casi) {
        const double angolo = AngoloAlVertice(caso.Primo, caso.Vertice, caso.Secondo);
        EXPECT_NEAR(angolo / Gon, caso.Gon, 1e-9);
        EXPECT_GE(angolo, 0);
        // A full turn is excluded: sides in the same direction give 0.
        EXPECT_LT(angolo, 2 * std::numbers::pi);
    }
}

// With no snap mode set the cursor is 4 whatever the aperture; otherwise it is the aperture plus
// one, so 0, 1 and 2 give 1, 2 and 3. Esc brings back cursor 1 and ends the command.
TEST_F(InterrogaTest, CursoreDellAvvioSecondoLoSnap) {
    const struct {
        int Modi, Apertura, Cursore;
    } casi[] = {{0, 1, 4}, {2, 0, 1}, {2, 1, 2}, {1023, 2, 3}};
    for (const auto& caso : casi) {
        StatoCAD.ModiOsnap = static_cast<qint16>(caso.Modi);
        StatoCAD.AperturaOsnap = caso.Apertura;
        AvviaInterrogaCoordinate();
        EXPECT_EQ(Ui.CursoreDisegno, caso.Cursore) << caso.Modi << " " << caso.Apertura;
        GestisciTastoInterrogaCoordinate(27, QString());
        EXPECT_EQ(Ui.CursoreDisegno, 1);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    }
}
