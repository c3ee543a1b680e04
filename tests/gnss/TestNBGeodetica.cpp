// Where the rover lies from the base on the WGS84 ellipsoid, against GeographicLib's GeodSolve
// (Debian geographiclib-tools): the geodesic's length and its components along the base's
// East and North, on pairs from 10 m to 50 km at the equator, at 45° and at 70°, north and
// south, in every direction and across the 180th meridian.
#include "gnss/NBGeodetica.h"

#include "support/ProgrammiEsterni.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr double Radianti = std::numbers::pi / 180;

// GeodSolve's inverse problem on each pair (latitude and longitude of the first place, then of
// the second): azimuth at the first, azimuth at the second, length, per line.
std::vector<std::vector<double>>
GeodeticheGeodSolve(const std::vector<std::array<double, 4>>& coppie) {
    return CalcoloEsterno("GeodSolve", {"-i", "-p", "9"}, coppie);
}

} // namespace

TEST(ScostamentoGeodetico, ComeGeodSolveDa10MetriA50Km) {
    // Each pair: the second place about `metri` from the first in the direction `azimut`,
    // placed with a degree's rough length; the reference is GeodSolve's on the same numbers.
    std::vector<std::array<double, 4>> coppie;
    for (const double latitudine : {0.0, 45.0, 70.0, -45.0})
        for (const double metri : {10.0, 250.0, 1000.0, 12000.0, 50000.0})
            for (const double azimut : {0.0, 33.0, 90.0, 141.0, 180.0, 255.0, 312.0}) {
                const double nord = metri * std::cos(azimut * Radianti) / 111000;
                const double est = metri * std::sin(azimut * Radianti) /
                                   (111000 * std::cos(latitudine * Radianti));
                coppie.push_back({latitudine, 11.25, latitudine + nord, 11.25 + est});
            }
    // Across the 180th meridian, and the place itself.
    coppie.push_back({45, 179.9995, 45.002, -179.9985});
    coppie.push_back({-12.5, -179.99, -12.49, 179.995});
    coppie.push_back({45.5, 9.25, 45.5, 9.25});
    const std::vector<std::vector<double>> riferimento = GeodeticheGeodSolve(coppie);
    ASSERT_EQ(riferimento.size(), coppie.size());
    double scartoMassimo = 0;
    for (size_t k = 0; k < coppie.size(); ++k) {
        const auto& [lat1, lon1, lat2, lon2] = coppie[k];
        SCOPED_TRACE(testing::Message() << lat1 << " " << lon1 << " -> " << lat2 << " " << lon2);
        ASSERT_EQ(riferimento[k].size(), 3u);
        const double azimut = riferimento[k][0] * Radianti, lunghezza = riferimento[k][2];
        const ScostamentoGeodetico s = ScostamentoSuEllissoide(lat1, lon1, lat2, lon2);
        const double scarti[] = {s.Distanza - lunghezza, s.DeltaEst - lunghezza * std::sin(azimut),
                                 s.DeltaNord - lunghezza * std::cos(azimut)};
        for (const double scarto : scarti) {
            EXPECT_LT(std::abs(scarto), 1e-3);
            scartoMassimo = std::max(scartoMassimo, std::abs(scarto));
        }
    }
    // A tenth of a millimetre at most, far within the millimetre the reports need.
    EXPECT_LT(scartoMassimo, 1e-4);
}
