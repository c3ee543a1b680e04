#include "foundation/CADServizi.h"

#include "support/StampaQt.h"

#include <gtest/gtest.h>

// The drawing core's own test program registers no layer above it: every service is empty,
// and calling one stops the program naming it instead of doing nothing.
TEST(ServiziDisegnoVuoti, SonoElencatiEChiamarliFermaIlProgrammaColNome) {
    EXPECT_EQ(ServiziDisegnoMancanti(), QStringList({"LeggiDisegno", "ConfermaAbbandonoDisegno",
                                                     "ApriDisegno", "AgganciaPunto"}));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(ServiziDisegno.ApriDisegno(), "Servizio del disegno non registrato: ApriDisegno");
    double x = 0, y = 0, z = 0;
    EXPECT_DEATH(ServiziDisegno.AgganciaPunto(x, y, z), "AgganciaPunto");
}
