/*
 * Divides two doubles and gives the caller's default where no usable quotient exists.
 */
#include "foundation/DivisioneProtetta.h"

#include "foundation/CADGlobali.h"

#include <cmath>

namespace {

// Magnitudes below the geometric tolerance / 1000 count as zero.
constexpr double SogliaZero = TolleranzaGeometrica / 1000;

} // namespace

double DividiValori(double a, double b, double predefinito) {
    if ((!StatoCAD.DivisioneZero && std::abs(b) < SogliaZero) || b == 0)
        return predefinito;
    const double quoziente = a / b;
    // A divisor past the guard can still overflow the quotient, and a NaN operand reaches this
    // test too.
    return std::isfinite(quoziente) ? quoziente : predefinito;
}
