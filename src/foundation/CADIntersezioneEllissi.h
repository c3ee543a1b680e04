#pragma once
// The points where two elliptical arcs cross. Arcs and circles take part as ellipses: centre,
// axis vector (radius, 0), ratio 1 and their angles as parameters (0 to 2*pi for a circle).
#include "foundation/CADGeometria.h"

// Room the caller gives for the points: two passes of at most twelve candidates each.
constexpr int MassimoIntersezioniEllissi = 30;

// The crossings of the two arcs, each given by centre, axis vector, ratio and the parameters
// its arc runs between, written from risultato[0] (Z = 0); returns how many (0 to 4 in
// practice). The pencil of the two conics is searched in a frame where the first ellipse has
// a unit axis; every point found is then refined on the two ellipses as given, and one that
// does not settle on both is dropped, so that the points lie on both curves to rounding.
// Ellipses with no axis or no ratio, or that coincide, give none.
int CalcolaIntersezioneEllissi(PuntoXYZ risultato[MassimoIntersezioniEllissi], double cx1,
                               double cy1, double assex1, double assey1, double rapporto1,
                               double inizio1, double fine1, double cx2, double cy2, double assex2,
                               double assey2, double rapporto2, double inizio2, double fine2);
