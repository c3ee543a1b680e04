#pragma once
// Ellipse arithmetic shared by picking, snap and editing. An ellipse is its centre, the
// vector of its first semi-axis from the centre, the ratio of the second semi-axis to the
// first, and the parameters its arc runs between counter-clockwise (an end not above the
// start means one turn more; 0 to 2*pi is the whole ellipse).

// The point of parameter t of the ellipse of semi-axes a and b, turned by `rotazione`.
void CalcolaPuntoEllisse(double& x, double& y, double a, double b, double rotazione, double cx,
                         double cy, double t);

// True when (px, py) lies within `tolleranza` of the elliptical arc along the ray from the
// centre. An ellipse with no axis or no ratio has no points.
bool ControllaPuntoSuEllisse(double cx, double cy, double assex, double assey, double rapporto,
                             double inizio, double fine, double px, double py, double tolleranza);

// The points where the line through (x1, y1) and (x2, y2) meets the elliptical arc; with
// `soloSegmento` only those on the segment between them. Returns their number, the first in
// (X1, Y1).
int CalcolaIntersezioneLineaEllisse(double& X1, double& Y1, double& X2, double cx, double cy,
                                    double assex, double assey, double rapporto, double inizio,
                                    double fine, double x1, double y1, double x2, double y2,
                                    double& Y2, bool soloSegmento);
