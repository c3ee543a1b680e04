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

// Points on the curve from its first to its last, such that no point at a quarter, a half or
// three quarters of a chord's parameter interval lies farther than `tolleranza` from the
// chord; every knot span gets at least four chords. Empty when the curve is not one: degree below
// 1, fewer control points than the degree plus one, a knot count other than points + degree + 1,
// decreasing knots, an empty domain, a weight not above zero or a value that is not finite.
std::vector<PuntoXYZ> AppiattisciBSpline(const CurvaBSpline& curva, double tolleranza);

// The cubic through the points that drawing programs mean by a spline given by its fit
// points alone: parameters by chord length, the inner parameters as knots, and at each end a
// tangent as long as the whole chain of chords, in the direction given (null: estimated from
// the five points at that end, as other programs do). Points repeated one after the other
// count once. Empty when fewer than two distinct points remain.
CurvaBSpline InterpolaPuntiPassaggio(const std::vector<PuntoXYZ>& punti,
                                     const PuntoXYZ* tangenteInizio, const PuntoXYZ* tangenteFine);
