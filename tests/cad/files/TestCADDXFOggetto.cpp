/*
 * Checks the change from an entity's own coordinate system to the world's by building a system
 * from each extrusion in a table and comparing its flags, one moved point and one turned angle
 * with the expected values.
 */
#include "cad/files/CADDXFOggetto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

} // namespace

// The arbitrary-axis rule, as ezdxf's OCS gives it for the same extrusions.
TEST(SistemaOggettoDXF, AsseArbitrario) {
    EXPECT_TRUE(SistemaOggettoDXF::DaEstrusione(0, 0, 1).Mondo());
    // A null extrusion gives no direction to derive axes from and counts as the world system.
    EXPECT_TRUE(SistemaOggettoDXF::DaEstrusione(0, 0, 0).Mondo());
    const struct {
        const char* Caso;
        double N[3];
        double Punto[3];
        double Atteso[3];
        // Seen from below the X axis is mirrored, so an angle a becomes pi - a: pi / 6 gives 5 *
        // pi / 6.
        double Angolo, AngoloAtteso;
        bool InPianta, Rovesciato;
    } casi[] = {
        {"da sotto", {0, 0, -1}, {1, 2, 3}, {-1, 2, -3}, pi / 6, 5 * pi / 6, true, true},
        {"da sotto, non unitario", {0, 0, -7}, {10, 5, 0}, {-10, 5, 0}, 0, pi, true, true},
        {"inclinato",
         {0, 1, 1},
         {60, 5, 0},
         {-60, -5 / std::sqrt(2), 5 / std::sqrt(2)},
         0,
         pi,
         false,
         false},
        {"verticale", {1, 0, 0}, {1, 2, 3}, {3, 1, 2}, 0, pi / 2, false, false},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        const auto sistema = SistemaOggettoDXF::DaEstrusione(caso.N[0], caso.N[1], caso.N[2]);
        EXPECT_FALSE(sistema.Mondo());
        EXPECT_EQ(sistema.InPianta(), caso.InPianta);
        EXPECT_EQ(sistema.Rovesciato(), caso.Rovesciato);
        double x = caso.Punto[0], y = caso.Punto[1], z = caso.Punto[2];
        sistema.InMondo(x, y, z);
        EXPECT_NEAR(x, caso.Atteso[0], 1e-12);
        EXPECT_NEAR(y, caso.Atteso[1], 1e-12);
        EXPECT_NEAR(z, caso.Atteso[2], 1e-12);
        // The remainder folds the difference into -pi to pi, so angles a full turn apart agree.
        EXPECT_NEAR(std::remainder(sistema.AngoloInMondo(caso.Angolo) - caso.AngoloAtteso, 2 * pi),
                    0, 1e-12);
    }
}
