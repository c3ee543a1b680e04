#pragma once
// A SPLINE of a drawing file: the polyline of points on its curve is what the drawing draws
// and edits; its own groups stay with the polyline's head (PolilineaDaSplineDXF,
// CADFunzioniLinea.h), so that a save in a version that has splines writes it back as the
// spline it was while the polyline is still its curve.
#include "cad/files/CADDXFQuote.h"
#include "foundation/CADBSpline.h"

#include <vector>

// How far a chord of a curve read as points may stray from it: a unit of the last decimal the
// drawing shows its coordinates with.
double TolleranzaCordeDXF();

// Whether a group of a SPLINE is one of its own: flags, degree, knots, weights, control and
// fit points, tolerances, end tangents and the normal of its plane.
bool GruppoDiSpline(int codice);

// The points of the spline's curve, with chords no farther from it than `tolleranza`: the
// B-spline of its control points, or, given by its fit points alone, the cubic through them
// with the end tangents the groups give. Empty when the groups make no curve.
std::vector<PuntoXYZ> PuntiSpline(const std::vector<GruppoConservato>& gruppi, double tolleranza);

// The groups of a spline given by its fit points alone completed with the control points and
// knots of the cubic through them, which readers that know no fit points need; the others as
// they are.
std::vector<GruppoConservato> SplineConControllo(const std::vector<GruppoConservato>& gruppi);

// The groups with every point moved by (dx, dy, dz): a spline moved with its polyline.
void SpostaGruppiSpline(std::vector<GruppoConservato>& gruppi, double dx, double dy, double dz);
