#pragma once
// The division that geometry and reports take where a divisor may vanish.

// a / b, or the default when |b| is below the geometric tolerance / 1000 (unless
// StatoCAD.DivisioneZero, when only 0 is refused) or the quotient is not finite.
double DividiValori(double a, double b, double predefinito);
