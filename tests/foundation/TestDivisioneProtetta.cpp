#include "foundation/DivisioneProtetta.h"

#include "foundation/CADGlobali.h"

#include <gtest/gtest.h>

// Below the tolerance a divisor is zero, unless the drawing allows the division; the default
// stands for a zero divisor and for a quotient that is not finite.
TEST(DivisioneProtetta, DivisoreNulloOQuozienteInfinito) {
    struct Caso {
        double A, B, Predefinito;
        bool DivisioneZero;
        double Atteso;
    };
    const Caso casi[] = {
        {5, 0, -1, false, -1},         {5, 2e-11, 0, false, 0}, {1, 4, 0, false, 0.25},
        {6, 1.5, 0, false, 4},         {5, 0, -1, true, -1},    {5, 2e-11, 0, true, 2.5e11},
        {1e300, 1e-300, -3, true, -3},
    };
    for (const Caso& c : casi) {
        StatoCAD.DivisioneZero = c.DivisioneZero;
        EXPECT_DOUBLE_EQ(DividiValori(c.A, c.B, c.Predefinito), c.Atteso) << c.A << " " << c.B;
    }
    StatoCAD.DivisioneZero = false;
}
