// The grids a job's coordinates may be in for the web map: their codes and names, the one the
// false easting suggests, and the WGS84 positions of points of each, against PROJ.
#include "gnss/GMAPAnalisi.h"

#include <gtest/gtest.h>

TEST(SistemiCoordinate, CodiciNomiEProposte) {
    const struct {
        SistemaCoordinate Sistema;
        const char *Codice, *Nome;
    } casi[] = {{{0, 32}, "UTM32", "UTM WGS84 fuso 32"},
                {{0, 1}, "UTM1", "UTM WGS84 fuso 1"},
                {{1, 32}, "GBOVEST", "Gauss-Boaga fuso Ovest (WGS84)"},
                {{2, 33}, "GBEST", "Gauss-Boaga fuso Est (WGS84)"}};
    for (const auto& caso : casi) {
        EXPECT_EQ(CodiceSistema(caso.Sistema), caso.Codice);
        EXPECT_EQ(NomeSistema(caso.Sistema), caso.Nome);
        EXPECT_EQ(SistemaDaCodice(caso.Codice), caso.Sistema);
    }
    EXPECT_EQ(SistemaDaCodice(" utm60 "), (SistemaCoordinate{0, 60}));
    for (const char* codice : {"", "UTM0", "UTM61", "GB", "32"})
        EXPECT_FALSE(SistemaDaCodice(codice).has_value()) << codice;
    EXPECT_EQ(SistemiCoordinate().size(), 62u);

    const struct {
        double Est;
        SistemaCoordinate Sistema;
    } proposte[] = {{1512121.002, {1, 32}}, {2400000, {2, 33}}, {680000, {0, 32}},
                    {150, {0, 32}},         {3500000, {0, 32}}, {-5, {0, 32}}};
    for (const auto& p : proposte)
        EXPECT_EQ(SistemaProposto(p.Est), p.Sistema) << p.Est;
}

// Reference positions from PROJ 9's cs2cs, "+proj=tmerc +lon_0=9 (15) +k=0.9996 +x_0=1500000
// (2520000) +ellps=WGS84" for the national grid's zones and "+proj=utm +zone=Z
// +datum=WGS84" for UTM, inverted to "+proj=latlong", -f %.10f; the first three are points of
// the sample job.
TEST(SistemiCoordinate, GeograficheComeProj) {
    const struct {
        SistemaCoordinate Sistema;
        double Est, Nord, Latitudine, Longitudine;
    } casi[] = {
        {{1, 32}, 1512121.002, 5034087.591, 45.4602094216, 9.1550360873},
        {{1, 32}, 1512047.303, 5034063.513, 45.4599939670, 9.1540928387},
        {{1, 32}, 1512140.404, 5034074.977, 45.4600955438, 9.1552839399},
        {{1, 32}, 1320000, 4890000, 44.1410351961, 6.7495667293},
        {{1, 32}, 1700000, 5200000, 46.9233812198, 11.6270013976},
        {{2, 33}, 2400000, 4640000, 41.9028335865, 13.5532487856},
        {{2, 33}, 2710000, 4200000, 37.9277264352, 17.1618283143},
        {{0, 32}, 612345.678, 4987654.321, 45.0334374635, 10.4262596181},
        {{0, 33}, 412345.678, 4487654.321, 40.5350001684, 13.9650044340},
    };
    for (const auto& caso : casi) {
        const auto [latitudine, longitudine] =
            GeograficheDaSistema(caso.Sistema, caso.Est, caso.Nord);
        // 1e-8° is a millimetre.
        EXPECT_NEAR(latitudine, caso.Latitudine, 1e-8) << caso.Est;
        EXPECT_NEAR(longitudine, caso.Longitudine, 1e-8) << caso.Est;
    }
}
