// Plans of a sheet laid side by side in rows.
#include "survey/jobs/VELFoglio.h"

#include <gtest/gtest.h>

TEST(AffiancaModelli, DuePerRigaPoiUnaNuovaRigaSottoIlPiuBasso) {
    AffiancaModelli tavola(25, 2);
    double x = 0, y = 0;
    tavola.Prossimo(x, y);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, 0);
    tavola.Disegnato(70, -40);
    tavola.Prossimo(x, y);
    EXPECT_EQ(x, 95);
    EXPECT_EQ(y, 0);
    tavola.Disegnato(120, -10);
    tavola.Prossimo(x, y);
    EXPECT_EQ(x, 25);
    EXPECT_EQ(y, -65);
    // A plan that drew nothing gives its corner back: the next one starts a gap further.
    tavola.Disegnato(x, y);
    tavola.Prossimo(x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, -65);
}

TEST(AffiancaModelli, UnNumeroPerRigaSottoUnoContaUno) {
    for (const int perRiga : {0, -3}) {
        AffiancaModelli tavola(10, perRiga);
        double x = 0, y = 0;
        tavola.Prossimo(x, y);
        tavola.Disegnato(40, -20);
        tavola.Prossimo(x, y);
        EXPECT_EQ(x, 10) << perRiga;
        EXPECT_EQ(y, -30) << perRiga;
    }
}
