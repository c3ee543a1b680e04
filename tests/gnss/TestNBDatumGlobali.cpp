// The geodetic conversions: the UTM zone of a longitude, geocentric and geodetic coordinates
// both ways, the UTM and Gauss-Boaga projections and their inverses, against PROJ's cs2cs
// (Debian proj-bin) and GeographicLib's CartConvert (Debian geographiclib-tools) run on the
// same coordinates.
#include "gnss/NBDatumGlobali.h"

#include "support/ProgrammiEsterni.h"

#include <QStringList>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace {

double Radianti(double gradi) {
    return gradi * std::numbers::pi / 180;
}

double Gradi(double radianti) {
    return radianti * 180 / std::numbers::pi;
}

// Monte Mario east of Greenwich, 12°27'08.4".
const double MonteMario = 12 + 27 / 60.0 + 8.4 / 3600;

// cs2cs on several points at once, ten decimals in and out.
std::vector<std::vector<double>> Proj(const QStringList& argomenti,
                                      const std::vector<std::array<double, 3>>& punti) {
    return CalcoloEsterno("cs2cs", argomenti + QStringList{"-f", "%.10f"}, punti);
}

// The distance on the ground, in metres, between two geodetic positions a few millimetres
// apart (degrees).
double ScartoMetri(double latitudine1, double longitudine1, double latitudine2,
                   double longitudine2) {
    constexpr double Raggio = 6378137;
    const double nord = Radianti(latitudine1 - latitudine2) * Raggio;
    const double est =
        Radianti(longitudine1 - longitudine2) * Raggio * std::cos(Radianti(latitudine1));
    return std::hypot(nord, est);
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
    } casi[] = {{0, 31},    {9, 32},     {-0.5, 30},  {-7, 29},  {-6, 29},
                {12, 33},   {179.9, 60}, {-179.9, 1}, {180, 1},  {-180, 1},
                {-190, 59}, {190, 2},    {540, 1},    {360, 31}, {-360, 31}};
    for (const auto& caso : casi)
        EXPECT_EQ(Datum::CalcolaFusoUTM(Radianti(caso.Gradi)), caso.Fuso) << caso.Gradi;
}

TEST(DatumGlobali, MeridianoCentraleConIlSegnoDelLato) {
    // West of Greenwich negative, east positive; zone numbers count round the globe.
    const struct {
        int Fuso;
        double Gradi;
    } casi[] = {{1, -177}, {17, -81}, {30, -3}, {31, 3}, {32, 9}, {60, 177}, {61, -177}, {0, 177}};
    for (const auto& caso : casi)
        EXPECT_NEAR(Gradi(MeridianoCentraleFuso(caso.Fuso)), caso.Gradi, 1e-12) << caso.Fuso;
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

TEST(DatumGlobali, ProiezioniComeProj) {
    // Geodetic positions (degrees) across Italy and beyond, within 3° of the central meridian
    // of the grid each one is projected into: kind, zone, expected projection.
    struct Caso {
        int Tipo, Fuso;
        double Latitudine, Longitudine; // Greenwich longitudes
        QStringList Proiezione;
    };
    const QStringList utm32Intl{"+proj=utm", "+zone=32", "+ellps=intl"};
    const QStringList utm33Intl{"+proj=utm", "+zone=33", "+ellps=intl"};
    const QStringList ovestIntl{"+proj=tmerc", "+lon_0=9", "+x_0=1500000", "+k=0.9996",
                                "+ellps=intl"};
    const QStringList estIntl{"+proj=tmerc", "+lon_0=15", "+x_0=2520000", "+k=0.9996",
                              "+ellps=intl"};
    const QStringList ovestWgs{"+proj=tmerc", "+lon_0=9", "+x_0=1500000", "+k=0.9996",
                               "+ellps=WGS84"};
    const QStringList estWgs{"+proj=tmerc", "+lon_0=15", "+x_0=2520000", "+k=0.9996",
                             "+ellps=WGS84"};
    const std::vector<Caso> casi = {
        {3, 32, 45.4, 9.1, utm32Intl},  {3, 32, 44.0, 11.5, utm32Intl},
        {3, 33, 41.9, 12.5, utm33Intl}, {3, 33, 38.1, 16.2, utm33Intl},
        {1, 1, 45.46, 9.19, ovestIntl}, {1, 1, 44.4, 7.2, ovestIntl},
        {1, -1, 41.9, 12.5, estIntl},   {1, 2, 40.85, 14.27, estIntl},
        {1, 2, 37.5, 15.09, estIntl},   {2, 1, 45.46, 9.19, ovestWgs},
        {2, -1, 41.9, 12.5, estWgs},    {2, 2, 38.1, 16.2, estWgs},
    };
    for (const Caso& caso : casi) {
        const auto atteso =
            Proj(QStringList{"+proj=latlong", caso.Proiezione.back(), "+to"} + caso.Proiezione,
                 {{caso.Longitudine, caso.Latitudine, 0}})[0];
        ASSERT_GE(atteso.size(), 2u);
        Datum d;
        d.Tipo = caso.Tipo;
        d.Fuso = caso.Fuso;
        d.Latitudine = Radianti(caso.Latitudine);
        // Kind 1 counts longitudes from Monte Mario.
        d.Longitudine = Radianti(caso.Tipo == 1 ? caso.Longitudine - MonteMario : caso.Longitudine);
        d.ConvertiGeograficheInPiane();
        EXPECT_NEAR(d.Est, atteso[0], 0.001) << caso.Tipo << " " << caso.Longitudine;
        EXPECT_NEAR(d.Nord, atteso[1], 0.001) << caso.Tipo << " " << caso.Longitudine;
        EXPECT_EQ(d.ProiezionePronta, 1);
    }
}

TEST(DatumGlobali, GeocentricheSuInternazionaleComeProj) {
    const std::vector<std::array<double, 3>> geografiche = {
        {12.5, 41.9, 60}, {-70.6, -33.4, 520}, {135.2, 35.0, 10}, {20.0, 75.0, 300}};
    const QStringList latlong{"+proj=latlong", "+ellps=intl"};
    const QStringList geocent{"+proj=geocent", "+ellps=intl"};
    const auto xyz = Proj(latlong + QStringList{"+to"} + geocent, geografiche);
    for (size_t i = 0; i < geografiche.size(); ++i) {
        ASSERT_EQ(xyz[i].size(), 3u);
        for (const int tipo : {201, 202}) {
            Datum d;
            d.Tipo = tipo;
            d.Longitudine = Radianti(geografiche[i][0]);
            d.Latitudine = Radianti(geografiche[i][1]);
            d.Quota = geografiche[i][2];
            d.ConvertiGeograficheInGeocentriche();
            EXPECT_NEAR(d.X, xyz[i][0], 0.001) << i;
            EXPECT_NEAR(d.Y, xyz[i][1], 0.001) << i;
            EXPECT_NEAR(d.Z, xyz[i][2], 0.001) << i;
        }
        for (const int tipo : {101, 102}) {
            Datum d;
            d.Tipo = tipo;
            d.X = xyz[i][0], d.Y = xyz[i][1], d.Z = xyz[i][2];
            d.ConvertiGeocentricheInGeografiche();
            EXPECT_LT(ScartoMetri(Gradi(d.Latitudine), Gradi(d.Longitudine), geografiche[i][1],
                                  geografiche[i][0]),
                      0.001)
                << i;
            EXPECT_NEAR(d.Quota, geografiche[i][2], 0.001) << i;
        }
    }
}

TEST(DatumGlobali, AndataERitornoGeocentriche) {
    // Longitudes on both sides of ±90°, latitudes on both sides of 67.5°, where the height is
    // taken along the other axis.
    const double casi[][3] = {{45, 100, 150},   {-45, -135, 2000}, {70, 179.5, 30},
                              {-80, -95, 2800}, {10, 91, -20},     {89, 45, 100}};
    for (const auto& caso : casi) {
        Datum andata;
        andata.Tipo = 200;
        andata.Latitudine = Radianti(caso[0]);
        andata.Longitudine = Radianti(caso[1]);
        andata.Quota = caso[2];
        andata.ConvertiGeograficheInGeocentriche();
        Datum ritorno;
        ritorno.Tipo = 100;
        ritorno.X = andata.X, ritorno.Y = andata.Y, ritorno.Z = andata.Z;
        ritorno.ConvertiGeocentricheInGeografiche();
        EXPECT_LT(
            ScartoMetri(Gradi(ritorno.Latitudine), Gradi(ritorno.Longitudine), caso[0], caso[1]),
            0.001)
            << caso[0] << " " << caso[1];
        EXPECT_NEAR(ritorno.Quota, caso[2], 0.001) << caso[0] << " " << caso[1];
    }
}

TEST(DatumGlobali, DaUtmAGeograficheComeProj) {
    // Kind 302 on WGS84 in zones far west, in Italy and far east, north and south.
    struct Caso {
        int Fuso;
        bool Sud;
        double Est, Nord;
    };
    const Caso casi[] = {
        {5, false, 350000, 6500000},  {5, false, 640000, 2300000}, {32, false, 500000, 4982950},
        {32, false, 710000, 5100000}, {32, false, 300000, 1000},   {60, false, 420000, 5800000},
        {60, true, 300000, 5400000},  {32, true, 650000, 9990000}, {5, true, 500000, 7000000}};
    for (const Caso& caso : casi) {
        QStringList utm{"+proj=utm", QStringLiteral("+zone=%1").arg(caso.Fuso), "+ellps=WGS84"};
        if (caso.Sud)
            utm << "+south";
        const auto atteso = Proj(utm + QStringList{"+to", "+proj=latlong", "+ellps=WGS84"},
                                 {{caso.Est, caso.Nord, 0}})[0];
        ASSERT_GE(atteso.size(), 2u);
        Datum d;
        d.Tipo = 302;
        d.Fuso = caso.Fuso;
        d.LongitudineOvest = -1;
        d.EmisferoSud = caso.Sud ? 1 : 0;
        d.Est = caso.Est;
        d.Nord = caso.Nord;
        d.ConvertiPianeInGeografiche();
        EXPECT_NEAR(Gradi(d.Latitudine), atteso[1], 1e-8) << caso.Fuso << " " << caso.Nord;
        EXPECT_NEAR(Gradi(d.Longitudine), atteso[0], 1e-8) << caso.Fuso << " " << caso.Est;
        EXPECT_EQ(d.LongitudineOvest, caso.Fuso <= 30 ? 1 : 0);
        EXPECT_EQ(d.FalsoEst, 500000);
    }
}

TEST(DatumGlobali, InverseInternazionaliComeProjESulleSerie) {
    // Kind 301 (UTM) and kind 300 (Gauss-Boaga about the meridian the caller sets) on
    // International 1924, across their zones: within 1 mm of PROJ 9's inverse, and projected
    // again by their forward series (kinds 3 and 1) onto the East and North they came from to
    // 0.1 mm. Reference from cs2cs "+proj=utm +zone=Z [+south] +ellps=intl" and "+proj=tmerc
    // +lon_0=9 (15) +x_0=1500000 (2520000) +k=0.9996 +ellps=intl", to "+proj=latlong
    // +ellps=intl", -f %.12f.
    const struct {
        int Tipo, Fuso, Sud;
        double Est, Nord;
        double Meridiano; // kind 300: degrees east of Greenwich
        double Latitudine, Longitudine;
    } casi[] = {
        {301, 32, 0, 500000, 5000000, 0, 45.152637611567, 9},
        {301, 32, 0, 680000, 4200000, 0, 37.929135846221, 11.048007709305},
        {301, 32, 0, 720000, 5150000, 0, 46.466781400706, 11.865307186645},
        {301, 33, 0, 330000, 4600000, 0, 41.532877810103, 12.962278283512},
        {301, 33, 0, 290000, 4050000, 0, 36.571787904527, 12.653206957847},
        {301, 18, 1, 620000, 8800000, 0, -10.853399824101, -73.902185466998},
        {300, 1, 0, 1515000, 5035000, 9, 45.467516516318, 9.191876338351},
        {300, 1, 0, 1320000, 4890000, 9, 44.140229419115, 6.749701399967},
        {300, 1, 0, 1700000, 5200000, 9, 46.922485988137, 11.626834324663},
        {300, 2, 0, 2400000, 4640000, 15, 41.902095192041, 13.553331543295},
        {300, 2, 0, 2710000, 4200000, 15, 37.927101120974, 17.161713350166},
    };
    for (const auto& caso : casi) {
        Datum d;
        d.Tipo = caso.Tipo;
        d.Fuso = caso.Fuso;
        d.EmisferoSud = caso.Sud;
        d.LongitudineOvest = -1;
        d.MeridianoCentrale = Radianti(caso.Meridiano);
        d.Est = caso.Est;
        d.Nord = caso.Nord;
        d.ConvertiPianeInGeografiche();
        EXPECT_LT(ScartoMetri(Gradi(d.Latitudine), Gradi(d.Longitudine), caso.Latitudine,
                              caso.Longitudine),
                  0.001)
            << caso.Tipo << " " << caso.Est << " " << caso.Nord;

        Datum andata;
        andata.Tipo = caso.Tipo == 301 ? 3 : 1;
        andata.Fuso = caso.Fuso;
        andata.Latitudine = d.Latitudine;
        // Kind 1 counts longitudes from Monte Mario.
        andata.Longitudine =
            caso.Tipo == 301 ? d.Longitudine : d.Longitudine - Radianti(MonteMario);
        andata.ConvertiGeograficheInPiane();
        EXPECT_NEAR(andata.Est, caso.Est, 1e-4) << caso.Tipo << " " << caso.Est;
        EXPECT_NEAR(andata.Nord + (caso.Sud ? 10000000 : 0), caso.Nord, 1e-4)
            << caso.Tipo << " " << caso.Nord;
    }
}

// The edges of the globe, against PROJ 9's cs2cs on WGS84 (values written here as it printed
// them): zones beyond 1..60 count round the globe, longitudes come out in [-180°, 180°), a
// point 1e-9° from a pole stays there and the poles are at ±90°.
TEST(DatumGlobali, BordiDelGlobo) {
    // `cs2cs +proj=utm +zone=Z +datum=WGS84 +to +proj=latlong +datum=WGS84 -f %.12f`.
    const struct {
        int Fuso;
        double Est, Nord, Latitudine, Longitudine;
    } inverse[] = {
        {61, 500000, 5000000, 45.153477183356, -177},
        {1, 500000, 5000000, 45.153477183356, -177},
        {0, 500000, 5000000, 45.153477183356, 177},
        {120, 500000, 5000000, 45.153477183356, 177},
        {60, 800000, 5000000, 45.089801693184, -179.187666434263},
    };
    for (const auto& caso : inverse) {
        double latitudine = 0, longitudine = 0;
        EXPECT_TRUE(UTMInGeografiche(caso.Fuso, caso.Est, caso.Nord, latitudine, longitudine));
        EXPECT_NEAR(Gradi(latitudine), caso.Latitudine, 1e-9) << caso.Fuso;
        EXPECT_NEAR(Gradi(longitudine), caso.Longitudine, 1e-9) << caso.Fuso;
    }
    // `cs2cs +proj=latlong +datum=WGS84 +to +proj=utm +zone=Z +datum=WGS84 -f %.6f`: across
    // the 180° meridian into the next zone.
    const struct {
        int Fuso;
        double Latitudine, Longitudine, Est, Nord;
    } dirette[] = {{1, 45, 179.5, 224146.270988, 4988911.838572},
                   {61, 45, 179.5, 224146.270988, 4988911.838572},
                   {60, 45, -179.5, 775853.729012, 4988911.838572},
                   {31, 90, 0, 500000, 9997964.943021}};
    for (const auto& caso : dirette) {
        const auto [e, n] = Utm(caso.Latitudine, caso.Longitudine, caso.Fuso);
        EXPECT_NEAR(e, caso.Est, 0.001) << caso.Fuso << " " << caso.Longitudine;
        EXPECT_NEAR(n, caso.Nord, 0.001) << caso.Fuso << " " << caso.Longitudine;
    }
    // Geocentric positions 1e-9° from each pole (height 100 m), on the poles, and on the
    // 180° meridian: `cs2cs +proj=latlong +datum=WGS84 +to +proj=geocent +datum=WGS84
    // -f %.9f`, and their UTM in zone 32 (+south for the southern one).
    const struct {
        double X, Y, Z, Latitudine, Longitudine, Quota, Nord;
    } geocentriche[] = {
        {0.000110000, 0.000019396, 6356852.314245179, 89.999999999, 10, 100, 9997964.942909},
        {0.000110000, 0.000019396, -6356852.314245179, -89.999999999, 10, 100, 2035.057091},
        {0, 0, 6356752.314245179, 90, 0, 0, 9997964.943021},
        {0, 0, -6356752.314245179, -90, 0, 0, 2035.056979},
        {-5528256.639292835, 0, 3170373.735383637, 30, -180, 0, 0},
    };
    for (const auto& caso : geocentriche) {
        Datum d;
        d.Tipo = 100;
        d.X = caso.X, d.Y = caso.Y, d.Z = caso.Z;
        d.ConvertiGeocentricheInGeografiche();
        EXPECT_NEAR(Gradi(d.Latitudine), caso.Latitudine, 1e-10) << caso.Z;
        EXPECT_NEAR(d.Quota, caso.Quota, 0.001) << caso.Z;
        // Beside a pole the longitude of X and Y written to the nanometre means nothing.
        if (std::abs(caso.X) > 1) {
            EXPECT_NEAR(Gradi(d.Longitudine), caso.Longitudine, 1e-9) << caso.Z;
        } else {
            int32_t fuso = 32, emisferoSud = -1;
            double est = 0, nord = 0, quota = 0;
            GeocentricheInUTM(caso.X, caso.Y, caso.Z, fuso, emisferoSud, est, nord, quota);
            EXPECT_NEAR(nord, caso.Nord, 0.001) << caso.Z;
        }
    }
}

TEST(DatumGlobali, SerieNellaZonaDelPrimoPunto) {
    // Kind 0: the first point fixes zone 32; the next two, in zone 33, stay in zone 32.
    const double punti[][2] = {{45.0, 11.5}, {44.0, 12.2}, {43.5, 12.9}};
    Datum serie;
    serie.OrigineEst = 400000;
    serie.OrigineNord = 4000000;
    for (const auto& punto : punti) {
        serie.Latitudine = Radianti(punto[0]);
        serie.Longitudine = Radianti(punto[1]);
        serie.ConvertiGeograficheInPiane();
        EXPECT_EQ(serie.Fuso, 32);
        EXPECT_FALSE(serie.PrimoUso);
        const auto [est, nord] = Utm(punto[0], punto[1], 32);
        EXPECT_NEAR(serie.Est, est - 400000, 1e-6);
        EXPECT_NEAR(serie.Nord, nord - 4000000, 1e-6);
    }
}

TEST(DatumGlobali, UtmInGeograficheSulMeridianoDelFuso) {
    double latitudine = 0, longitudine = 0;
    EXPECT_TRUE(UTMInGeografiche(30, 500000, 4427757.219, latitudine, longitudine));
    EXPECT_NEAR(Gradi(longitudine), -3, 1e-12);
    EXPECT_NEAR(Gradi(latitudine), 40, 1e-7);
    EXPECT_TRUE(UTMInGeografiche(33, 500000, 0, latitudine, longitudine));
    EXPECT_NEAR(Gradi(longitudine), 15, 1e-12);
    EXPECT_NEAR(latitudine, 0, 1e-12);
}

// Across a zone, from the equator to the north of Scandinavia and out to its edges, as PROJ
// gives them to 1e-9 degrees (0.1 mm).
TEST(DatumGlobali, UtmInGeograficheComePROJ) {
    const std::vector<std::array<double, 3>> utm = {
        {500000, 0, 0},       {166000, 10000, 0},           {834000, 4500000, 0},
        {400000, 5200000, 0}, {612345.678, 4987654.321, 0}, {300000, 7800000, 0},
        {700000, 9300000, 0}};
    for (const int fuso : {30, 32, 33}) {
        const auto geografiche =
            CalcoloEsterno("cs2cs",
                           {"+proj=utm", QString("+zone=%1").arg(fuso), "+datum=WGS84", "+to",
                            "+proj=latlong", "+datum=WGS84", "-f", "%.12f"},
                           utm);
        ASSERT_EQ(geografiche.size(), utm.size());
        for (size_t i = 0; i < utm.size(); ++i) {
            double latitudine = 0, longitudine = 0;
            EXPECT_TRUE(UTMInGeografiche(fuso, utm[i][0], utm[i][1], latitudine, longitudine));
            EXPECT_NEAR(Gradi(latitudine), geografiche[i][1], 1e-9) << fuso << " " << i;
            EXPECT_NEAR(Gradi(longitudine), geografiche[i][0], 1e-9) << fuso << " " << i;
        }
    }
}

TEST(DatumGlobali, GeocentricheInUtmScriveIlFuso) {
    // North of the equator in Italy, south of it in New Zealand: the zone of each point's
    // longitude, written back, and the southern false northing.
    const std::vector<std::array<double, 3>> geografiche = {{11.87, 45.4, 35}, {174.8, -41.3, 15}};
    const auto xyz = Proj({"+proj=latlong", "+ellps=WGS84", "+to", "+proj=geocent", "+ellps=WGS84"},
                          geografiche);
    const int fusi[] = {32, 60};
    for (size_t i = 0; i < geografiche.size(); ++i) {
        ASSERT_EQ(xyz[i].size(), 3u);
        int32_t fuso = -1, emisferoSud = -1;
        double est = 0, nord = 0, quota = 0;
        EXPECT_TRUE(GeocentricheInUTM(xyz[i][0], xyz[i][1], xyz[i][2], fuso, emisferoSud, est, nord,
                                      quota));
        EXPECT_EQ(fuso, fusi[i]);
        EXPECT_EQ(emisferoSud, geografiche[i][1] < 0 ? 1 : 0);
        QStringList utm{"+proj=utm", QStringLiteral("+zone=%1").arg(fusi[i]), "+ellps=WGS84"};
        if (geografiche[i][1] < 0)
            utm << "+south";
        const auto atteso =
            Proj(QStringList{"+proj=latlong", "+ellps=WGS84", "+to"} + utm, {geografiche[i]})[0];
        ASSERT_GE(atteso.size(), 2u);
        EXPECT_NEAR(est, atteso[0], 0.001);
        EXPECT_NEAR(nord, atteso[1], 0.001);
        EXPECT_NEAR(quota, geografiche[i][2], 0.001);
    }
    // A zone given is kept, also when the point lies in another.
    int32_t dato = 33, nord0 = 0;
    double est = 0, nord = 0, quota = 0;
    GeocentricheInUTM(xyz[0][0], xyz[0][1], xyz[0][2], dato, nord0, est, nord, quota);
    EXPECT_EQ(dato, 33);
    EXPECT_LT(est, 500000);
}

// A series passes its zone and hemisphere on: west of Greenwich, a few metres either side of
// the equator, every point lies on the first one's plane as PROJ projects it there (a point
// across the equator from the first has a northing below 0 or above 10 000 000).
TEST(DatumGlobali, SerieNellEmisferoDelPrimoPunto) {
    const struct {
        double Latitudini[3];
        double Longitudine;
        int Fuso;
        bool Sud;
    } casi[] = {{{0.00005, -0.00004, -0.0001}, -78.5, 17, false},
                {{-0.00004, 0.00005, 0.0001}, -78.5, 17, true},
                {{0.0, 0.00003, -0.00002}, -3.2, 30, true},
                {{0.00002, -0.00003, 0.00001}, -176.9, 1, false}};
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Longitudine);
        std::vector<std::array<double, 3>> geografiche;
        for (const double latitudine : caso.Latitudini)
            geografiche.push_back({caso.Longitudine, latitudine, 50});
        const auto xyz = Proj(
            {"+proj=latlong", "+ellps=WGS84", "+to", "+proj=geocent", "+ellps=WGS84"}, geografiche);
        QStringList utm{"+proj=utm", QStringLiteral("+zone=%1").arg(caso.Fuso), "+ellps=WGS84"};
        if (caso.Sud)
            utm << "+south";
        const auto attesi =
            Proj(QStringList{"+proj=latlong", "+ellps=WGS84", "+to"} + utm, geografiche);
        ASSERT_EQ(attesi.size(), 3u);
        int32_t fuso = -1, emisferoSud = -1;
        for (size_t i = 0; i < 3; ++i) {
            double est = 0, nord = 0, quota = 0;
            ASSERT_EQ(xyz[i].size(), 3u);
            GeocentricheInUTM(xyz[i][0], xyz[i][1], xyz[i][2], fuso, emisferoSud, est, nord, quota);
            EXPECT_EQ(fuso, caso.Fuso);
            EXPECT_EQ(emisferoSud, caso.Sud ? 1 : 0);
            EXPECT_NEAR(est, attesi[i][0], 0.001) << i;
            EXPECT_NEAR(nord, attesi[i][1], 0.001) << i;
        }
    }
}

TEST(DatumGlobali, ComponentiLocaliComeCartConvert) {
    // Baselines of 10 m, 3 km and 20 km from a base near Padova and from one in the Andes.
    struct Caso {
        std::array<double, 3> Base; // latitude, longitude, height
        std::array<double, 3> Linea;
    };
    const Caso casi[] = {{{45.4, 11.87, 35}, {6.2, -4.1, 5.3}},
                         {{45.4, 11.87, 35}, {-1800, 2100, 1200}},
                         {{45.4, 11.87, 35}, {12000, -9000, 13000}},
                         {{-16.5, -68.15, 3650}, {-14000, 9000, -11000}}};
    for (const Caso& caso : casi) {
        const auto base = CalcoloEsterno("CartConvert", {"-p", "9"}, {caso.Base})[0];
        ASSERT_EQ(base.size(), 3u);
        const std::array<double, 3> estremo = {base[0] + caso.Linea[0], base[1] + caso.Linea[1],
                                               base[2] + caso.Linea[2]};
        const auto geoEstremo = CalcoloEsterno("CartConvert", {"-r", "-p", "9"}, {estremo})[0];
        ASSERT_EQ(geoEstremo.size(), 3u);
        const QStringList origine{"-l",
                                  QString::number(caso.Base[0], 'f', 10),
                                  QString::number(caso.Base[1], 'f', 10),
                                  QString::number(caso.Base[2], 'f', 10),
                                  "-p",
                                  "9"};
        const auto locale = CalcoloEsterno("CartConvert", origine,
                                           {{geoEstremo[0], geoEstremo[1], geoEstremo[2]}})[0];
        ASSERT_EQ(locale.size(), 3u);
        double dEst = 0, dNord = 0, dQuota = 0;
        CalcolaComponentiLocali(base[0], base[1], base[2], caso.Linea[0], caso.Linea[1],
                                caso.Linea[2], dEst, dNord, dQuota);
        EXPECT_NEAR(dEst, locale[0], 1e-4) << caso.Linea[0];
        EXPECT_NEAR(dNord, locale[1], 1e-4) << caso.Linea[0];
        EXPECT_NEAR(dQuota, geoEstremo[2] - caso.Base[2], 0.001) << caso.Linea[0];
    }
}

TEST(DatumGlobali, EllissoideDellUtente) {
    // Plausible values of one's own stay; implausible ones give International 1924.
    Datum d;
    d.Ellissoide = -1;
    d.SemiasseMaggiore = 6378160, d.SemiasseMinore = 6356774.719;
    d.Schiacciamento = 1 / 298.25, d.Eccentricita2 = 0.006694542,
    d.Eccentricita2Seconda = 0.006739661;
    d.ImpostaEllissoide();
    EXPECT_EQ(d.SemiasseMaggiore, 6378160);
    d.Schiacciamento = 0;
    d.ImpostaEllissoide();
    EXPECT_EQ(d.Ellissoide, 0);
    EXPECT_EQ(d.SemiasseMaggiore, 6378388);
    d.Ellissoide = 9;
    d.SemiasseMaggiore = 1;
    d.ImpostaEllissoide();
    EXPECT_EQ(d.SemiasseMaggiore, 1);
}
