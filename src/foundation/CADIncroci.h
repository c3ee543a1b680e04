#pragma once
// Where two plane curves cross (segments, half-lines, circles, arcs, elliptical arcs), through
// the intersection primitives of the geometry, and the order of the crossings along an
// entity; the arcs of bulged polyline segments. The one kit of curve geometry that the entity
// kinds, the snap and the edit commands share.
#include "foundation/CADRisposteTipo.h"

#include <vector>

struct PuntoPiano {
    double X = 0, Y = 0;
};

// Appends to `punti` the points where the two curves cross, each within both curves (a
// half-line's origin excluded); a point met twice by one pair (a tangent) is given once.
// Curves whose boxes lie apart are not computed. Coinciding or overlapping curves give no
// point.
void IncrociCurve(const Curva& a, const Curva& b, std::vector<PuntoPiano>& punti);

// The crossings sorted by key, ascending, in place; equal keys keep the order they came in.
void OrdinaIntersezioni(std::vector<InfoIntersezione>& incroci);

// True when the points are the same in plan (within the geometric tolerance in E and in N).
bool StessoPunto(double x1, double y1, double x2, double y2);

// Of the two points, the nearer to (x, y); the first on a tie.
PuntoPiano PiuVicino(double x, double y, const PuntoPiano& a, const PuntoPiano& b);

// A point off a curve brought onto it along the line through the curve's centre: of the `n`
// points where that line meets the curve (the first in (x1, y1)) the nearer to (x, y), the
// first on a tie; with none (its direction lies outside an arc) the nearer end, the start on
// a tie.
PuntoPiano PuntoSulRaggio(double x, double y, int n, double x1, double y1, double x2, double y2,
                          const PuntoPiano& inizio, const PuntoPiano& fine);

// The elevation at (x, y) on the straight line through A and B, by the plan distance from A
// along A to B, negative behind A: za + (zb - za) * d(A, P) / d(A, B), extrapolated beyond
// either end; za when A and B coincide in plan.
double QuotaLungoRetta(double xa, double ya, double za, double xb, double yb, double zb, double x,
                       double y);

// The polyline segment from (x1, y1) to (x2, y2): an arc when |bulge| reaches the geometric
// tolerance (counter-clockwise for a positive bulge), else the segment.
Curva CurvaSegmentoPolilinea(double x1, double y1, double x2, double y2, double bulge);

// Along that segment from its start: the plan length up to a point on it, and its whole
// length (the arc's length for a bulged one).
double LunghezzaSuSegmentoPolilinea(const Curva& segmento, double bulge, double x, double y);
double LunghezzaSegmentoPolilinea(const Curva& segmento, double bulge);

// The point of that segment a fraction (0 to 1) of its plan length from its first vertex.
PuntoPiano PuntoSuSegmentoPolilinea(const Curva& segmento, double bulge, double frazione);

// The bulge of the part of a bulged segment between two of its points, taken in the
// segment's own sense: tan(sweep / 4) with the sign of the segment's bulge.
double BulgeTraPunti(const Curva& segmento, double bulge, double x1, double y1, double x2,
                     double y2);

// The arc of a polyline segment from (x1, y1) to (x2, y2) with the given bulge: centre,
// radius, and the angles it runs counter-clockwise between. For a half circle the end
// may be left below the start.
void CalcolaArcoDaBulge(double x1, double y1, double x2, double y2, double bulge, double& cx,
                        double& cy, double& raggio, double& inizio, double& fine);

// The arc that leaves (x1, y1) along `direzione` and ends at (x2, y2): its signed bulge
// (positive counter-clockwise), centre, radius and the direction at its end in [0, 2*pi).
// A point straight ahead gives bulge 0.
void CalcolaArcoTangente(double& bulge, double& cx, double& cy, double direzione, double x1,
                         double y1, double x2, double y2, double& raggio, double& direzioneFine);

// The bulge of the arc from (x0, y0) to (x1, y1) whose tangent at (x0, y0) is square to the
// direction from (xq, yq) to it: for Q the centre of a counter-clockwise arc, that arc's bulge.
double CalcolaBulgeArco(double xq, double yq, double x0, double y0, double x1, double y1);
// The included angle of a polyline segment's arc from its bulge and the two angles
// CalcolaArcoDaBulge gives, whichever order they come in.
double CalcolaAmpiezzaArco(double bulge, double inizio, double fine);
