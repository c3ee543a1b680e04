// Plans of a sheet laid side by side in rows.
#include "survey/points/VELTavolaAffiancata.h"

#include <gtest/gtest.h>

TEST(TavolaAffiancata, DuePerRigaPoiUnaNuovaRigaSottoIlPiuBasso) {
    TavolaAffiancata tavola(25, 2);
    double x = 0, y = 0;
    tavola.ProssimoPiano(x, y);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 0);
    tavola.PianoPosato(70, -40);
    tavola.ProssimoPiano(x, y);
    EXPECT_EQ(x, 95);
    EXPECT_EQ(y, 0);
    tavola.PianoPosato(120, -10);
    tavola.ProssimoPiano(x, y);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, -65);
    // A plan that drew nothing gives its corner back: the next one starts a gap further.
    tavola.PianoPosato(x, y);
    tavola.ProssimoPiano(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, -65);
}

TEST(TavolaAffiancata, UnNumeroPerRigaSottoUnoContaUno) {
    for (const int perRiga : {0, -3}) {
        TavolaAffiancata tavola(10, perRiga);
        double x = 0, y = 0;
        tavola.ProssimoPiano(x, y);
        tavola.PianoPosato(40, -20);
        tavola.ProssimoPiano(x, y);
        EXPECT_EQ(x, 10) << perRiga;
        EXPECT_EQ(y, -30) << perRiga;
    }
}
