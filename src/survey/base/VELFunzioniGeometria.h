#pragma once
// The geometry kernel of the terrain and volume computations: plan and space measures of
// a triangle, crossings of plan segments, point in triangle, identity of triangles and
// segments, elevations on segments and planes, sums written as text, and the provisional
// entities the terrain editors and the triangulation put into the drawing.
//
// X is East, Y North, Z the elevation, in metres. Every test uses the engine tolerance
// TolleranzaGeometrica (1e-7): two values coincide when they differ by less than it. The
// measures allocate nothing: they run once per triangle inside loops over whole models.
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

// The margin of the boxes and quick answers that spare a measure: far beyond the tolerance
// and the rounding of the kernel.
constexpr double MargineRiquadri = 10 * TolleranzaGeometrica;

double CalcolaAreaTriangolo3D(double xa, double ya, double za, double xb, double yb, double zb,
                              double xc, double yc, double zc);
// The plan centroid in (x, y); z is always 0. False, with A's plan coordinates, when A
// lies on the midpoint of BC.
bool CalcolaBaricentroTriangolo(double& x, double& y, double& z, double xa, double ya, double za,
                                double xb, double yb, double zb, double xc, double yc, double zc);
// Steepest slope of the triangle's plane, radians in [0, pi/2]; 0 for a flat triangle.
double CalcolaPendenzaTriangolo(double xa, double ya, double za, double xb, double yb, double zb,
                                double xc, double yc, double zc);
// Direction of the level line through the middle vertex, oriented so that the higher
// ground lies on its left; radians counter-clockwise from East.
double CalcolaEsposizioneTriangolo(double xa, double ya, double za, double xb, double yb, double zb,
                                   double xc, double yc, double zc);
// P inside ABC or on its boundary (plan).
bool ControllaPuntoInTriangolo(double xp, double yp, double zp, double xa, double ya, double za,
                               double xb, double yb, double zb, double xc, double yc, double zc);
// ControllaPuntoInTriangolo answered at once where its answer is certain: a point is called
// inside or outside only when it lies at least 1e-5 m (a hundred times the tolerance)
// inside all sides of a triangle that is not a sliver, or outside one; everything nearer
// is asked of the test itself.
bool PuntoInTriangolo(double xp, double yp, double xa, double ya, double xb, double yb, double xc,
                      double yc);

// The sides of a triangle as the quick plan tests see them, for a triangle met many times:
// the unit normal of each side (side k from vertex k to the next) pointing to the opposite
// vertex, zero where the side has no length or the vertex lies on its line; and whether
// the triangle is wide enough for the quick answers of PuntoInTriangolo.
struct LatiTriangolo {
    double NX[3], NY[3];
    bool Largo;
    LatiTriangolo(const double x[3], const double y[3]);
    // The distance of the point from the line of side k, positive on the inner side.
    double Distanza(const double x[3], const double y[3], int k, double px, double py) const {
        return NX[k] * (px - x[k]) + NY[k] * (py - y[k]);
    }
};
// PuntoInTriangolo for a point the quick answers leave open: near the border, or of a
// triangle that is not wide.
bool PuntoInTriangoloDaVicino(double xp, double yp, const double x[3], const double y[3]);
// PuntoInTriangolo on a triangle whose sides are known, given the point's distances from
// them. Written here, since the overlay of two models asks it for tens of millions of
// vertices: the quick answers come first, and a point within the tolerance of a corner lies
// within 1.5e-7 of the corner's two side lines, never 1e-5 outside one.
inline bool PuntoInTriangolo(double xp, double yp, const double x[3], const double y[3],
                             const LatiTriangolo& lati, const double distanze[3]) {
    constexpr double MargineInterno = 100 * TolleranzaGeometrica;
    if (lati.Largo) {
        const double minima = std::min({distanze[0], distanze[1], distanze[2]});
        if (minima > MargineInterno)
            return true;
        if (minima < -MargineInterno)
            return false;
    }
    return PuntoInTriangoloDaVicino(xp, yp, x, y);
}
// The same, the distances worked out here.
bool PuntoInTriangolo(double xp, double yp, const double x[3], const double y[3],
                      const LatiTriangolo& lati);
// A triangle by its vertices A, B, C.
using TriangoloXYZ = std::array<PuntoXYZ, 3>;
// The sides of the two triangles cross in plan; sides sharing an end point are not compared.
bool ControllaTriangoliIntersecanti(const TriangoloXYZ& uno, const TriangoloXYZ& due);
bool SegmentiConEstremoComune(double x1, double y1, double x2, double y2, double x3, double y3,
                              double x4, double y4);
// Number of common points (0, 1 or 2) of segments 1-2 and 3-4: the first in (xp, yp), the
// second, for an overlap of positive length, in (xq, yq). Outputs not involved are left
// untouched.
int CalcolaIncrocioSegmentiDTM(double& xp, double& yp, double& xq, double x1, double y1, double x2,
                               double y2, double x3, double y3, double x4, double y4, double& yq);
// The line of segment 1-2 as CalcolaIncrocioSegmentiDTM takes it (a segment whose ends lie
// within the tolerance in X is vertical), for a segment met many times.
struct RettaSegmentoDTM {
    bool Verticale;
    double M, Q;
    RettaSegmentoDTM(double x1, double y1, double x2, double y2);
};
// The overlap of segments 1-2 and 3-4 lying on one line, as CalcolaIncrocioSegmentiDTM gives
// it; along Y where the first is vertical.
int IncrocioSegmentiCollineari(double& xp, double& yp, double& xq, double x1, double y1, double x2,
                               double y2, double x3, double y3, double x4, double y4, double& yq,
                               bool verticale);
// Whether v lies between a and b, within the tolerance.
inline bool DentroIntervalloDTM(double v, double a, double b) {
    return v >= std::min(a, b) - TolleranzaGeometrica && v <= std::max(a, b) + TolleranzaGeometrica;
}
// The lines of two segments are parallel within the tolerance: CalcolaIncrocioSegmentiDTM
// then takes only the overlap of segments on one line.
inline bool RetteParalleleDTM(const RettaSegmentoDTM& r1, const RettaSegmentoDTM& r2) {
    return std::abs(r1.M - r2.M) < TolleranzaGeometrica;
}
// CalcolaIncrocioSegmentiDTM of segments whose lines are parallel (RetteParalleleDTM).
inline int IncrocioSegmentiParalleli(double& xp, double& yp, double& xq, double x1, double y1,
                                     double x2, double y2, double x3, double y3, double x4,
                                     double y4, double& yq, const RettaSegmentoDTM& r1,
                                     const RettaSegmentoDTM& r2) {
    return std::abs(r1.Q - r2.Q) < TolleranzaGeometrica
               ? IncrocioSegmentiCollineari(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq,
                                            r1.Verticale)
               : 0;
}
// The ranges of a segment's X and Y as DentroIntervalloDTM takes them, the tolerance added,
// for a segment met many times.
struct IntervalliSegmentoDTM {
    double XMin, XMax, YMin, YMax;
    IntervalliSegmentoDTM(double x1, double y1, double x2, double y2)
        : XMin(std::min(x1, x2) - TolleranzaGeometrica),
          XMax(std::max(x1, x2) + TolleranzaGeometrica),
          YMin(std::min(y1, y2) - TolleranzaGeometrica),
          YMax(std::max(y1, y2) + TolleranzaGeometrica) {}
    // DentroIntervalloDTM of x along X and of y along Y.
    bool Contiene(double x, double y) const {
        return x >= XMin && x <= XMax && y >= YMin && y <= YMax;
    }
};
// No point lies within the ranges of both segments.
inline bool IntervalliSeparati(const IntervalliSegmentoDTM& a, const IntervalliSegmentoDTM& b) {
    return a.XMax < b.XMin || b.XMax < a.XMin || a.YMax < b.YMin || b.YMax < a.YMin;
}
// The point (px, py) where the lines of two segments that are not parallel cross, as
// CalcolaIncrocioSegmentiDTM takes it; (x1, y1) and (x3, y3) the first ends of the two
// segments. It is found from those ends, not from the lines' intercepts: at national-grid
// coordinates a steep line meets X = 0 some 1e13 m away, where a double is a few millimetres
// coarse, and the crossing would move by as much.
inline void PuntoIncrocioRetteDTM(double& px, double& py, double x1, double y1, double x3,
                                  double y3, const RettaSegmentoDTM& r1,
                                  const RettaSegmentoDTM& r2) {
    if (r1.Verticale) {
        px = x1, py = y3 + r2.M * (x1 - x3);
    } else if (r2.Verticale) {
        px = x3, py = y1 + r1.M * (x3 - x1);
    } else {
        // Along the first line from its first end: (M1 - M2) u = (y3 - y1) - M2 (x3 - x1).
        const double u = ((y3 - y1) - r2.M * (x3 - x1)) / (r1.M - r2.M);
        px = x1 + u, py = y1 + r1.M * u;
    }
}
// The point where the lines of two segments that are not parallel cross, and whether it lies
// on both segments.
inline bool IncrocioRetteDTM(double& px, double& py, double x1, double y1, double x2, double y2,
                             double x3, double y3, double x4, double y4, const RettaSegmentoDTM& r1,
                             const RettaSegmentoDTM& r2) {
    PuntoIncrocioRetteDTM(px, py, x1, y1, x3, y3, r1, r2);
    return DentroIntervalloDTM(px, x1, x2) && DentroIntervalloDTM(py, y1, y2) &&
           DentroIntervalloDTM(px, x3, x4) && DentroIntervalloDTM(py, y3, y4);
}
// The same for segments whose ranges are known, each from its first end, (x1, y1) and
// (x3, y3).
inline bool IncrocioRetteDTM(double& px, double& py, double x1, double y1, double x3, double y3,
                             const RettaSegmentoDTM& r1, const RettaSegmentoDTM& r2,
                             const IntervalliSegmentoDTM& i1, const IntervalliSegmentoDTM& i2) {
    PuntoIncrocioRetteDTM(px, py, x1, y1, x3, y3, r1, r2);
    return i1.Contiene(px, py) && i2.Contiene(px, py);
}
// CalcolaIncrocioSegmentiDTM given the lines of the two segments. Written here, since the
// overlay of two models calls it for tens of millions of pairs of sides.
inline int IncrocioSegmentiConRette(double& xp, double& yp, double& xq, double x1, double y1,
                                    double x2, double y2, double x3, double y3, double x4,
                                    double y4, double& yq, const RettaSegmentoDTM& r1,
                                    const RettaSegmentoDTM& r2) {
    if (RetteParalleleDTM(r1, r2))
        return IncrocioSegmentiParalleli(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq, r1, r2);
    return IncrocioRetteDTM(xp, yp, x1, y1, x2, y2, x3, y3, x4, y4, r1, r2) ? 1 : 0;
}
// Same triangle (segment) by exact names, in any vertex order.
bool ConfrontaTriangoliNomi(const QString& a1, const QString& b1, const QString& c1,
                            const QString& a2, const QString& b2, const QString& c2);
bool ConfrontaLineeNomi(const QString& a1, const QString& b1, const QString& a2, const QString& b2);
// Same triangle (segment) by coordinates, every X, Y and Z within the tolerance.
bool ConfrontaTriangoliCoordinate(const TriangoloXYZ& uno, const TriangoloXYZ& due);
bool ConfrontaLineeCoordinate(double x1, double y1, double z1, double x2, double y2, double z2,
                              double x3, double y3, double z3, double x4, double y4, double z4);
// ZA + (ZB - ZA) |AP| / |AB| in plan; P is not projected on AB. ZA when A and B coincide.
double CalcolaQuotaSuSegmento(double xa, double ya, double za, double xb, double yb, double zb,
                              double xp, double yp);
// Elevation at P on the plane through A, B, C; a slope whose determinant vanishes is 1.
double CalcolaQuotaPianoTrePunti(double xp, double yp, double xa, double ya, double za, double xb,
                                 double yb, double zb, double xc, double yc, double zc);
// The value of a text such as "10+5-3"; any term that is not a number gives `errore` 1 and
// the default.
double CalcolaEspressioneSomma(const QString& testo, int& errore, double predefinito);

// Drawn length of the text with the text style (row of the drawing's styles) and height:
// measured on the system font of a style that uses one, else characters times height.
double CalcolaLunghezzaTesto(const QString& testo, int stile, double altezza);

// Owner codes of the survey drawings.
constexpr char CodiceDisegniRilievo = '*'; // 42: the job's drawings
constexpr char CodiceProvvisorio = 'X';    // 88: provisional construction entities
constexpr char CodiceFaldePendenza = 'F';  // 70: the pitched planes

// A line on layer 0 with owner code 88, added to the drawing and drawn at once.
bool DisegnaLineaProvvisoria(int colore, int tipoLinea, double x1, double y1, double z1, double x2,
                             double y2, double z2);
// A 3D face on layer 0 with owner code 88: fill mode in the line-type field (-2 solid),
// fill colour in the second angle, side line type in the width factor; its sides are drawn.
bool DisegnaTriangoloProvvisorio(int colore, int coloreRiempimento, int modoRiempimento,
                                 const TriangoloXYZ& vertici, int tipoLineaLati);
// The same face added to the drawing without drawing it, for many faces that one
// regeneration then shows.
bool AggiungiTriangoloProvvisorio(int colore, int coloreRiempimento, int modoRiempimento,
                                  const TriangoloXYZ& vertici, int tipoLineaLati);
// Removes every entity (head and continuations) carrying the owner code.
bool EliminaEntitaCodice(char codice);

// The quicksort of the survey routines on the positions [primo, ultimo]: the middle element
// is the pivot, the elements strictly smaller go before it. Equal elements come out in the
// order this exchange sort gives them, which the triangulation and the volumes rely on.
template <class T, class Minore>
void Quicksort(std::vector<T>& v, int primo, int ultimo, Minore minore) {
    while (primo < ultimo) {
        std::swap(v[size_t(primo)], v[size_t((primo + ultimo) / 2)]);
        int ultimoMinore = primo;
        for (int i = primo + 1; i <= ultimo; ++i)
            if (minore(v[size_t(i)], v[size_t(primo)]))
                std::swap(v[size_t(++ultimoMinore)], v[size_t(i)]);
        std::swap(v[size_t(primo)], v[size_t(ultimoMinore)]);
        // Recursion on the shorter part keeps the stack shallow.
        if (ultimoMinore - primo < ultimo - ultimoMinore) {
            Quicksort(v, primo, ultimoMinore - 1, minore);
            primo = ultimoMinore + 1;
        } else {
            Quicksort(v, ultimoMinore + 1, ultimo, minore);
            ultimo = ultimoMinore - 1;
        }
    }
}
