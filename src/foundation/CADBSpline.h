#pragma once
// B-spline curves as other drawing programs exchange them (control points, knots, weights),
// turned into the chain of points the drawing keeps.
#include "foundation/CADGeometria.h"

#include <vector>

struct CurvaBSpline {
    int Grado = 3;
    std::vector<double> Nodi;
    std::vector<PuntoXYZ> Controllo;
    std::vector<double> Pesi; // empty, or one per control point (a rational curve)
};

// Points on the curve from its first to its last, such that the middle of no chord's
// parameter interval lies farther than `tolleranza` from the chord; every knot span gets at
// least four chords. Empty when the curve is not one: degree below 1, fewer control points
// than the degree plus one, a knot count other than points + degree + 1, decreasing knots, an
// empty domain, a weight not above zero or a value that is not finite.
std::vector<PuntoXYZ> AppiattisciBSpline(const CurvaBSpline& curva, double tolleranza);
