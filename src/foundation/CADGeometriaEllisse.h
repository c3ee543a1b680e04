#pragma once
// The arithmetic of elliptical arcs that drawing, picking, snap and editing share. An ellipse
// is its centre, the vector of its first semi-axis from the centre, the ratio of the second
// semi-axis to the first, and the parameters its arc runs between counter-clockwise (an end
// not above the start means one turn more; 0 to 2*pi is the whole ellipse). An ellipse with no
// axis or no ratio (read from a file) has no points: it is not drawn, picked, snapped or cut.
// Circles and arcs are walked by the same chord step.
#include "foundation/CADGeometria.h"

#include <cmath>
#include <vector>

// The semi-axes and the rotation of the first axis of an ellipse given by its axis vector and
// ratio.
struct AssiEllisse {
    double A = 0, B = 0, Rotazione = 0;

    // No axis, no ratio, or numbers that are none: an ellipse without points.
    bool Degenere() const;
};
AssiEllisse AssiDaVettore(double assex, double assey, double rapporto);

// The end parameter a walk along the arc reaches: one turn more when not above the start.
double FineArcoEllisse(double inizio, double fine);

// The chord step of circles, arcs and ellipses in radians: [CERCHIO] Precisione p, taken
// between 1 and 100 (at most 90 for dotted highlights), gives 1.01*pi/2 - (pi/2)*p/100.
double PassoCorde(bool punteggiato);

// The point of parameter t of the ellipse of semi-axes a and b, turned by `rotazione`.
void CalcolaPuntoEllisse(double& x, double& y, double a, double b, double rotazione, double cx,
                         double cy, double t);
// The same with the cosine and sine of the rotation already taken, for walks along the curve.
inline void PuntoEllisseRuotata(double& x, double& y, double a, double b, double cosRotazione,
                                double senRotazione, double cx, double cy, double t);
// The same from the cosine and sine of t, taken once for many curves.
inline void PuntoEllisseRuotataCS(double& x, double& y, double a, double b, double cosRotazione,
                                  double senRotazione, double cx, double cy, double cosT,
                                  double senT);

// Direction of the point of parameter t seen from the centre, from the first axis, in
// [0, 2*pi]; and back.
double AngoloDaParametroEllisse(double parametro, double rapporto);
double ParametroDaAngoloEllisse(double angolo, double rapporto);

// True when (px, py) lies within `tolleranza` of the elliptical arc along the ray from the
// centre.
bool ControllaPuntoSuEllisse(double cx, double cy, double assex, double assey, double rapporto,
                             double inizio, double fine, double px, double py, double tolleranza);
// From the point to the arc along the ray from the centre when its direction lies in the arc,
// else to the nearer end; to the centre for an ellipse with no axis or no ratio.
double CalcolaDistanzaPuntoEllisse(double cx, double cy, double assex, double assey,
                                   double rapporto, double inizio, double fine, double px,
                                   double py);

// Length of the arc as the sum of its chords (the elevations are not used).
double CalcolaLunghezzaEllisse(double cx, double cy, double cz, double assex, double assey,
                               double assez, double rapporto, double inizio, double fine);
// The chord points of the arc, start first and end last, appended to `punti` (Z not set);
// returns the sum of the chords.
double CalcolaPuntiEllisse(std::vector<PuntoXYZ>& punti, double cx, double cy, double cz,
                           double assex, double assey, double assez, double rapporto, double inizio,
                           double fine);
// The point at `distanza` along the chain of points: true when it lies on the chain; false
// with the first point for a negative distance, the last one beyond the end, (0, 0) for a
// chain of fewer than two points.
bool CercaPuntoAProgressiva(const std::vector<PuntoXYZ>& punti, double& x, double& y,
                            double distanza);

// The points where the line through (x1, y1) and (x2, y2) meets the elliptical arc; with
// `soloSegmento` only those on the segment between them. Returns their number, the first in
// (X1, Y1).
int CalcolaIntersezioneLineaEllisse(double& X1, double& Y1, double& X2, double cx, double cy,
                                    double assex, double assey, double rapporto, double inizio,
                                    double fine, double x1, double y1, double x2, double y2,
                                    double& Y2, bool soloSegmento);

inline void PuntoEllisseRuotataCS(double& x, double& y, double a, double b, double cosRotazione,
                                  double senRotazione, double cx, double cy, double cosT,
                                  double senT) {
    const double qx = a * cosT, qy = b * senT;
    x = cx + qx * cosRotazione - qy * senRotazione;
    y = cy + qx * senRotazione + qy * cosRotazione;
}

inline void PuntoEllisseRuotata(double& x, double& y, double a, double b, double cosRotazione,
                                double senRotazione, double cx, double cy, double t) {
    PuntoEllisseRuotataCS(x, y, a, b, cosRotazione, senRotazione, cx, cy, std::cos(t), std::sin(t));
}
