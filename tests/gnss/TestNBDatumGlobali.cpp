// The geodetic conversions the point imports use: the UTM zone of a longitude, the
// geocentric-to-geodetic step on WGS84 and the UTM projection, against PROJ's cs2cs (Debian
// proj-bin) run on the same coordinates.
#include "gnss/NBDatumGlobali.h"

#include "support/ProgrammiEsterni.h"

#include <QStringList>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

double Radianti(double gradi) {
    return gradi * std::numbers::pi / 180;
}

// East and North of a geodetic position in a UTM zone of WGS84 (kind 4 or 5).
std::pair<double, double> Utm(double latitudine, double longitudine, int fuso, int sud = 0) {
    Datum d;
    d.Tipo = sud ? 5 : 4;
    d.Fuso = fuso;
    d.EmisferoSud = sud;
    d.Latitudine = Radianti(latitudine);
    d.Longitudine = Radianti(longitudine);
    d.ConvertiGeograficheInPiane();
    return {d.Est, d.Nord};
}

} // namespace

TEST(DatumGlobali, ZonaUtmDellaLongitudine) {
    const struct {
        double Gradi;
        int Fuso;
    } casi[] = {{0, 31},  {9, 32},  {-0.5, 30},  {-7, 29},
                {-6, 29}, {12, 33}, {179.9, 60}, {-179.9, 1}};
    for (const auto& caso : casi)
        EXPECT_EQ(Datum::CalcolaFusoUTM(Radianti(caso.Gradi)), caso.Fuso) << caso.Gradi;
}

TEST(DatumGlobali, UtmSulMeridianoCentraleESimmetrica) {
    const auto [est, nord] = Utm(45, 9, 32);
    EXPECT_NEAR(est, 500000, 1e-6);
    // The meridian arc of WGS84 at 45° times 0.9996.
    EXPECT_NEAR(nord, 4982950.400, 0.002);
    const auto ovest = Utm(45, 8, 32), oriente = Utm(45, 10, 32);
    EXPECT_NEAR(500000 - ovest.first, oriente.first - 500000, 1e-6);
    EXPECT_NEAR(ovest.second, oriente.second, 1e-6);
    // West of Greenwich the zone's meridian is negative.
    EXPECT_NEAR(Utm(40, -3, 30).first, 500000, 1e-6);
    // South of the equator with the southern false northing.
    const double sud = Utm(-30, 9, 32, 1).second;
    EXPECT_NEAR(sud, 10000000 + Utm(-30, 9, 32).second, 1e-6);
    EXPECT_LT(sud, 10000000);
}

TEST(DatumGlobali, DaGeocentricheAUtmComeProj) {
    // Points across Italy, one near a zone's edge, one far north and one south of the equator.
    const struct {
        double Latitudine, Longitudine, Altezza;
    } casi[] = {{45.4, 11.87, 35}, {41.9, 12.5, 60},  {37.5, 15.09, 1200}, {46.5, 11.99, 2500},
                {60.2, 24.9, 20},  {-33.9, 18.4, 10}, {0.3, -78.5, 2800},  {-41.3, 174.8, 15}};
    for (const auto& caso : casi) {
        const std::vector<double> xyz =
            Cs2cs({"+proj=latlong", "+datum=WGS84", "+to", "+proj=geocent", "+datum=WGS84"},
                  caso.Longitudine, caso.Latitudine, caso.Altezza);
        ASSERT_EQ(xyz.size(), 3u);
        Datum d;
        d.Tipo = 100;
        d.X = xyz[0], d.Y = xyz[1], d.Z = xyz[2];
        d.ConvertiGeocentricheInGeografiche();
        EXPECT_NEAR(d.Quota, caso.Altezza, 0.002) << caso.Latitudine;
        const int fuso = Datum::CalcolaFusoUTM(d.Longitudine);
        const std::vector<double> utm =
            Cs2cs({"+proj=geocent", "+datum=WGS84", "+to", "+proj=utm",
                   QStringLiteral("+zone=%1").arg(fuso), "+datum=WGS84"},
                  xyz[0], xyz[1], xyz[2]);
        ASSERT_GE(utm.size(), 2u);
        const auto [est, nord] = Utm(d.Latitudine * 180 / std::numbers::pi,
                                     d.Longitudine * 180 / std::numbers::pi, fuso);
        EXPECT_NEAR(est, utm[0], 0.001) << caso.Latitudine << " " << caso.Longitudine;
        EXPECT_NEAR(nord, utm[1], 0.001) << caso.Latitudine << " " << caso.Longitudine;
    }
}
