#pragma once
// Plane geometry of picking, object snap, hatching and the edit commands: distances,
// perpendicular feet and the intersections of lines, segments, circles and arcs. Points
// are (x = East, y = North); angles are internal (radians, counter-clockwise from east).
//
// Shared conventions, with the engine tolerance TolleranzaGeometrica (1e-7):
// - a line through two points is vertical when their abscissas differ by less than the
//   tolerance; two lines meet unless both are vertical or their slopes differ by less than
//   the tolerance (collinear overlapping segments do not meet);
// - a point on a segment's line lies on the segment when it is within the segment's
//   coordinate ranges widened by the tolerance; end points count;
// - an arc runs counter-clockwise from its start to its end angle.
// Outputs come last, by reference; where a routine fails, its outputs are not meaningful
// unless said otherwise.

// A point of a chain of points along a curve (the chords of an arc or ellipse, the smooth
// curve of a rounded polyline).
struct PuntoXYZ {
    double X = 0, Y = 0, Z = 0;
};

double CalcolaDistanza2D(double x1, double y1, double x2, double y2);
double CalcolaDistanza3D(double x1, double y1, double z1, double x2, double y2, double z2);
// From p to the infinite line through the two points; to (x1, y1) when they coincide.
double CalcolaDistanzaPuntoRetta(double px, double py, double x1, double y1, double x2, double y2);
// To the foot of the perpendicular when it falls within the segment, else to the nearer end.
double CalcolaDistanzaPuntoSegmento(double px, double py, double x1, double y1, double x2,
                                    double y2);
// To the circle point in the direction of p; a point at the centre gets the radius.
double CalcolaDistanzaPuntoCerchio(double px, double py, double cx, double cy, double raggio);
// As for the circle when p's direction lies in the sweep (no tolerance), else to the nearer
// end of the arc. An end angle below the start gets one turn added. Radius last.
double CalcolaDistanzaPuntoArco(double px, double py, double cx, double cy, double inizio,
                                double fine, double raggio);
// The smallest of the end-to-end and end-to-segment distances: segments crossing in their
// interiors get a positive value.
double CalcolaDistanzaSegmenti(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4);

// The foot of the perpendicular from p on the segment's line; true when it lies on the
// segment. X, Y hold the foot also when it lies outside.
bool CalcolaProiezionePuntoSegmento(double px, double py, double x1, double y1, double x2,
                                    double y2, double& X, double& Y);
// The foot on the infinite line through the two points (on the horizontal through (x1, y1)
// when they coincide).
bool CalcolaProiezionePuntoRetta(double px, double py, double x1, double y1, double x2, double y2,
                                 double& X, double& Y);

// Segments 1-2 and 3-4 meet.
bool ControllaIntersezioneSegmenti(double x1, double y1, double x2, double y2, double x3, double y3,
                                   double x4, double y4);
// The same with the meeting point. When only the range tests fail, X, Y hold the meeting
// point of the two lines.
bool CalcolaIntersezioneSegmenti(double x1, double y1, double x2, double y2, double x3, double y3,
                                 double x4, double y4, double& X, double& Y);
// Two lines, each a point and a direction; X, Y written only on success.
bool CalcolaIntersezioneRette(double x1, double y1, double angolo1, double x2, double y2,
                              double angolo2, double& X, double& Y);
// The infinite lines 1-2 and 3-4; X, Y written only on success.
bool CalcolaIntersezioneRettaPunti(double x1, double y1, double x2, double y2, double x3, double y3,
                                   double x4, double y4, double& X, double& Y);
// The line through p with that direction and the segment. When only the segment's range
// test fails, X, Y hold the meeting point; when the lines do not meet they are untouched.
bool CalcolaIntersezioneRettaSegmento(double px, double py, double angolo, double x1, double y1,
                                      double x2, double y2, double& X, double& Y);

// Intersections with circles and arcs return a count (0, 1 or 2) and the points in
// (X1, Y1) and (X2, Y2); a single point is always in slot 1.
//
// A line not vertical gives two candidates or none, the one with the larger abscissa
// first (a tangent gives the same point twice); a vertical one gives each on its own, the
// upper first. Candidates that do not count are dropped; when only the second counts it
// moves to slot 1. The segment and line members test the sweep by the direction from the
// centre without tolerance and expect end >= start: an arc across the zero direction is
// passed with its end raised by one turn.
int ControllaIntersezioneSegmentoCerchio(double cx, double cy, double raggio, double x1, double y1,
                                         double x2, double y2);
int CalcolaIntersezioniSegmentoCerchio(double cx, double cy, double raggio, double x1, double y1,
                                       double x2, double y2, double& X1, double& Y1, double& X2,
                                       double& Y2);
int CalcolaIntersezioniRettaCerchio(double cx, double cy, double raggio, double x1, double y1,
                                    double x2, double y2, double& X1, double& Y1, double& X2,
                                    double& Y2);
int ControllaIntersezioneSegmentoArco(double cx, double cy, double raggio, double inizio,
                                      double fine, double x1, double y1, double x2, double y2);
int CalcolaIntersezioniSegmentoArco(double cx, double cy, double raggio, double inizio, double fine,
                                    double x1, double y1, double x2, double y2, double& X1,
                                    double& Y1, double& X2, double& Y2);
int CalcolaIntersezioniRettaArco(double cx, double cy, double raggio, double inizio, double fine,
                                 double x1, double y1, double x2, double y2, double& X1, double& Y1,
                                 double& X2, double& Y2);
// Through the radical line of the two circles; concentric circles (identical ones
// included) give 0.
int CalcolaIntersezioniCerchi(double cx1, double cy1, double raggio1, double cx2, double cy2,
                              double raggio2, double& X1, double& Y1, double& X2, double& Y2);
// The points of the two circles that lie within the tolerance of the arc (of both arcs).
int CalcolaIntersezioniCerchioArco(double cx, double cy, double raggio, double acx, double acy,
                                   double araggio, double inizio, double fine, double& X1,
                                   double& Y1, double& X2, double& Y2);
int CalcolaIntersezioniArchi(double cx1, double cy1, double raggio1, double inizio1, double fine1,
                             double cx2, double cy2, double raggio2, double inizio2, double fine2,
                             double& X1, double& Y1, double& X2, double& Y2);
