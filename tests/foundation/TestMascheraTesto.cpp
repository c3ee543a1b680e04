/*
 * Checks that masking with argument 1 and restoring with 0 returns the original text, and that
 * text which is not hexadecimal restores to nothing.
 */
#include "foundation/MascheraTesto.h"

#include <gtest/gtest.h>

TEST(MascheraTesto, Reversibile) {
    const QString testi[] = {"", "password", "Pàssw0rd €", QString(2000, u'z')};
    for (const QString& testo : testi) {
        const QString mascherato = MascheraTesto(testo, 1);
        EXPECT_TRUE(testo.isEmpty() || mascherato != testo);
        EXPECT_EQ(MascheraTesto(mascherato, 0), testo);
    }
    EXPECT_EQ(MascheraTesto("non esadecimale", 0), "");
}
