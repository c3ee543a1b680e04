/*
 * Measures triangles in space (area, slope, exposure), tests points, segments and triangles
 * against each other in plan, and interpolates elevations. Comparisons of coordinates mostly go
 * through the tolerance Tol, so two points closer than it on both axes count as one.
 * ControllaPuntoInTriangolo does the full point test, while LatiTriangolo prepares the sides once
 * so that many points can be measured against one triangle. Further functions evaluate typed sums,
 * estimate text widths and create provisional entities marked CodiceProvvisorio, which
 * EliminaEntitaCodice can remove by that code.
 */
#include "survey/base/VELFunzioniGeometria.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/DivisioneProtetta.h"
#include "platform/Interfaccia.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace {

constexpr double Tol = TolleranzaGeometrica;
// The stand-in slope of a vertical segment: finite, so that the collinear test works.
constexpr double PendenzaVerticale = 9999999.99993;

// Equality within a tolerance does not chain: a may match b and b match c while a and c differ.
bool Coincidono(double a, double b) {
    return std::abs(a - b) < Tol;
}

bool PuntiCoincidenti(double x1, double y1, double x2, double y2) {
    return Coincidono(x1, x2) && Coincidono(y1, y2);
}

// Tests the boxes of the two segments, not the segments themselves, so the point must already be
// known to lie on both lines.
bool SuEntrambi(double x, double y, double x1, double y1, double x2, double y2, double x3,
                double y3, double x4, double y4) {
    return DentroIntervalloDTM(x, x1, x2) && DentroIntervalloDTM(y, y1, y2) &&
           DentroIntervalloDTM(x, x3, x4) && DentroIntervalloDTM(y, y3, y4);
}

struct Vertice {
    double X, Y, Z;
};

// The point of edge L-H at the elevation of M (plan), or L on a flat edge.
Vertice PuntoAQuota(const Vertice& l, const Vertice& m, const Vertice& h) {
    if (std::abs(h.Z - l.Z) <= Tol)
        return l;
    // With L at 10, H at 20 and M at 14, t is 0.4: the point lies four tenths of the way from L to
    // H. The flat edge is turned away above because it would divide by zero.
    const double t = (m.Z - l.Z) / (h.Z - l.Z);
    return {l.X + (h.X - l.X) * t, l.Y + (h.Y - l.Y) * t, m.Z};
}

// Twice the signed plan area of O-A-B: positive when B lies on the left of the line from O to A,
// zero when the three are in a row.
double Prodotto(const Vertice& o, const Vertice& a, const Vertice& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X);
}

// Highest, middle and lowest vertex as the exposure orders them; with two or three at the
// top elevation the plan side lengths keep the angle at M acute.
void OrdinaPerEsposizione(const Vertice& a, const Vertice& b, const Vertice& c, Vertice& h,
                          Vertice& m, Vertice& l) {
    const double ab = CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
    const double ac = CalcolaDistanza2D(a.X, a.Y, c.X, c.Y);
    const double bc = CalcolaDistanza2D(b.X, b.Y, c.X, c.Y);
    // These three tests use no tolerance: a vertex higher than the others by less than Tol is
    // still the single top one. The branches after them are therefore reached by exact ties only.
    if (a.Z > b.Z && a.Z > c.Z) {
        h = a, m = b.Z > c.Z ? b : c, l = b.Z > c.Z ? c : b;
    } else if (b.Z > a.Z && b.Z > c.Z) {
        h = b, m = a.Z > c.Z ? a : c, l = a.Z > c.Z ? c : a;
    } else if (c.Z > a.Z && c.Z > b.Z) {
        h = c, m = a.Z > b.Z ? a : b, l = a.Z > b.Z ? b : a;
    } else if (Coincidono(a.Z, b.Z) && a.Z > c.Z) {
        l = c;
        // The widest angle faces the longest side. When BC is the longest it is at A, so B becomes
        // M; otherwise the angle at A is acute and A can be M. The two branches below reason in
        // the same way.
        const bool bcLungo = bc > ab && bc > ac;
        m = bcLungo ? b : a, h = bcLungo ? a : b;
    } else if (Coincidono(a.Z, c.Z) && a.Z > b.Z) {
        l = b;
        const bool bcLungo = bc > ab && bc > ac;
        m = bcLungo ? c : a, h = bcLungo ? a : c;
    } else if (Coincidono(b.Z, c.Z) && b.Z > a.Z) {
        l = a;
        const bool acLungo = ac > ab && ac > bc;
        m = acLungo ? c : b, h = acLungo ? b : c;
    } else if (bc > ab && bc > ac) {
        // Here the three elevations are equal, so the roles come from the side lengths alone and L
        // is not really lower.
        l = c, m = b, h = a;
    } else if (ac > ab && ac > bc) {
        l = c, m = a, h = b;
    } else {
        l = b, m = a, h = c;
    }
}

bool LeggiNumero(const QString& testo, double& valore) {
    // The C locale reads a comma as a thousands separator, so "1,234" would pass as 1234; it is
    // refused instead.
    if (testo.isEmpty() || testo.contains(QLatin1Char(',')))
        return false;
    bool ok = false;
    valore = QLocale::c().toDouble(testo, &ok);
    // Texts such as "inf" and "nan" can convert successfully, hence the check that the value is
    // finite.
    return ok && std::isfinite(valore);
}

} // namespace

double CalcolaAreaTriangolo3D(double xa, double ya, double za, double xb, double yb, double zb,
                              double xc, double yc, double zc) {
    const double a = CalcolaDistanza3D(xa, ya, za, xb, yb, zb);
    const double b = CalcolaDistanza3D(xa, ya, za, xc, yc, zc);
    const double c = CalcolaDistanza3D(xb, yb, zb, xc, yc, zc);
    const double s = (a + b + c) / 2;
    // Heron's formula: sides 3, 4 and 5 give s = 6 and p = 36, an area of 6. For corners in a row
    // rounding can make p slightly negative, and the test below also keeps that from the square
    // root.
    const double p = s * (s - a) * (s - b) * (s - c);
    // The tolerance bounds the squared area: slivers below about 3.2e-4 m2 measure 0.
    return p >= Tol ? std::sqrt(p) : 0.0;
}

bool CalcolaBaricentroTriangolo(double& x, double& y, double& z, double xa, double ya, double,
                                double xb, double yb, double, double xc, double yc, double) {
    // Only the plan position is computed: the elevations passed in are ignored and z comes back as
    // 0.
    z = 0;
    const double mx = (xb + xc) / 2, my = (yb + yc) / 2;
    const double d = CalcolaDistanza2D(xa, ya, mx, my);
    // A lies exactly on the midpoint of BC, so the median has no length. The result is false, yet
    // x and y still hold a usable point, A itself.
    if (d == 0) {
        x = xa, y = ya;
        return false;
    }
    // The centroid lies on the median from A, a third of the way from the midpoint of BC: with A
    // at x = 0 and the midpoint at x = 3 it is at x = 2.
    x = mx - (mx - xa) * d / 3 / d;
    y = my - (my - ya) * d / 3 / d;
    return true;
}

// The slope in radians, from 0 for a level triangle to pi/2 for a vertical one. It takes the level
// line P-M through the middle vertex, finds the foot of the perpendicular dropped on it from
// another vertex, and turns the elevation difference over that plan distance into an angle: 10 up
// over 10 across gives pi/4.
double CalcolaPendenzaTriangolo(double xa, double ya, double za, double xb, double yb, double zb,
                                double xc, double yc, double zc) {
    const Vertice v[3] = {{xa, ya, za}, {xb, yb, zb}, {xc, yc, zc}};
    // On equal elevations the earlier vertex is taken as the lowest; i and j are then the other
    // two in their order.
    const int il = (za <= zb && za <= zc) ? 0 : (zb <= za && zb <= zc) ? 1 : 2;
    const int i = il == 0 ? 1 : 0, j = il == 2 ? 1 : 2;
    // Of the two others the strictly lower is M; on equal elevations the later one.
    const int im = v[i].Z < v[j].Z ? i : j;
    const Vertice& l = v[il];
    const Vertice& m = v[im];
    const Vertice& h = v[im == i ? j : i];
    if (std::abs(l.Z - h.Z) < Tol)
        return 0;
    const Vertice p = PuntoAQuota(l, m, h);
    const double phi = CalcolaAngoloDirezione(p.X, p.Y, m.X, m.Y) + std::numbers::pi / 2;
    // When M is as high as H, the point P falls on H and the level line is the edge H-M itself. H
    // would then be at distance 0 from it, so L is measured instead, with a negative dz that the
    // final absolute value absorbs.
    const Vertice& base = std::abs(m.Z - h.Z) > Tol ? h : l;
    const double dz = base.Z - m.Z;
    double fx = base.X, fy = base.Y;
    CalcolaIntersezioneRettaPunti(p.X, p.Y, m.X, m.Y, base.X, base.Y, base.X + 100 * std::cos(phi),
                                  base.Y + 100 * std::sin(phi), fx, fy);
    const double d = CalcolaDistanza2D(fx, fy, base.X, base.Y);
    // No plan distance means the triangle stands upright; the division is avoided and the angle is
    // pi/2.
    const double theta = std::abs(d) < Tol ? std::numbers::pi / 2 : std::atan(dz / d);
    return std::abs(theta);
}

double CalcolaEsposizioneTriangolo(double xa, double ya, double za, double xb, double yb, double zb,
                                   double xc, double yc, double zc) {
    Vertice h, m, l;
    OrdinaPerEsposizione({xa, ya, za}, {xb, yb, zb}, {xc, yc, zc}, h, m, l);
    // On a level triangle there is no edge to interpolate along, so L stands in for P and the
    // result is the direction of side L-M.
    const Vertice p = std::abs(h.Z - l.Z) > Tol ? PuntoAQuota(l, m, h) : l;
    // The higher ground lies on the left of the result: decided by the side of H against
    // the level line P-M, or of L (on the right) when H lies on it (two at the top).
    double lato = Prodotto(p, m, h);
    if (std::abs(lato) < Tol)
        lato = -Prodotto(p, m, l);
    // With P (0, 0), M (1, 0), H (0, 1) the product is 1: H is on the left and the angle is taken
    // from P to M. With H at (0, -1) it is -1 and the two ends are swapped. The result is the
    // direction of the level line, not that of the descent.
    return lato > 0 ? CalcolaAngoloDirezione(p.X, p.Y, m.X, m.Y)
                    : CalcolaAngoloDirezione(m.X, m.Y, p.X, p.Y);
}

namespace {

// P lies so far outside the box of segment 1-2 that its distance from the segment, however
// rounded, exceeds the tolerance: the measure, with its arc tangent and sine, can be spared.
bool FuoriDalRiquadroSegmento(double xp, double yp, double x1, double y1, double x2, double y2) {
    return xp < std::min(x1, x2) - MargineRiquadri || xp > std::max(x1, x2) + MargineRiquadri ||
           yp < std::min(y1, y2) - MargineRiquadri || yp > std::max(y1, y2) + MargineRiquadri;
}

bool VicinoAlSegmento(double xp, double yp, double x1, double y1, double x2, double y2) {
    return !FuoriDalRiquadroSegmento(xp, yp, x1, y1, x2, y2) &&
           CalcolaDistanzaPuntoSegmento(xp, yp, x1, y1, x2, y2) < Tol;
}

} // namespace

bool ControllaPuntoInTriangolo(double xp, double yp, double, double xa, double ya, double,
                               double xb, double yb, double, double xc, double yc, double) {
    // Every point the tests below can rightly take lies within the tolerance of the
    // triangle: one outside its box is outside it. The line test alone, on a triangle of no
    // area (two corners on one place, three in a row), would otherwise take points along
    // its line however far away, and a search for the first triangle holding a point would
    // find such a triangle for points far from it.
    if (xp < std::min({xa, xb, xc}) - MargineRiquadri ||
        xp > std::max({xa, xb, xc}) + MargineRiquadri ||
        yp < std::min({ya, yb, yc}) - MargineRiquadri ||
        yp > std::max({ya, yb, yc}) + MargineRiquadri)
        return false;
    // Corners and sides count as inside. They are settled before the line test, which needs P
    // apart from each vertex to have a direction.
    if (PuntiCoincidenti(xp, yp, xa, ya) || PuntiCoincidenti(xp, yp, xb, yb) ||
        PuntiCoincidenti(xp, yp, xc, yc))
        return true;
    if (VicinoAlSegmento(xp, yp, xa, ya, xb, yb) || VicinoAlSegmento(xp, yp, xb, yb, xc, yc) ||
        VicinoAlSegmento(xp, yp, xc, yc, xa, ya))
        return true;
    // Inside when the line from each vertex through P meets the opposite side: the first
    // line that misses decides.
    const double vx[3] = {xa, xb, xc}, vy[3] = {ya, yb, yc};
    // In the triangle (0, 0), (4, 0), (0, 4) the point (3, 3) passes for the first vertex, whose
    // line meets the opposite side at (2, 2). It fails for the second, whose line reaches x = 0 at
    // y = 12, beyond the side.
    for (int v = 0; v < 3; ++v) {
        const int i = (v + 1) % 3, j = (v + 2) % 3;
        double x = 0, y = 0;
        if (!CalcolaIntersezioneRettaSegmento(vx[v], vy[v],
                                              CalcolaAngoloDirezione(xp, yp, vx[v], vy[v]), vx[i],
                                              vy[i], vx[j], vy[j], x, y))
            return false;
    }
    return true;
}

// Stores for each side k, from corner k to the next, the unit normal pointing towards the opposite
// corner. For (0, 0), (4, 0), (0, 3) side 0 gives nx = 0, ny = 4 and interno = 12, hence the
// normal (0, 1).
LatiTriangolo::LatiTriangolo(const double x[3], const double y[3]) {
    double lunghezze[3];
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3, o = (k + 2) % 3;
        const double nx = y[k] - y[j], ny = x[j] - x[k];
        const double interno = nx * (x[o] - x[k]) + ny * (y[o] - y[k]);
        lunghezze[k] = std::sqrt(nx * nx + ny * ny);
        // A zero means the opposite corner is in line with the side: no direction is inward, and
        // the normal is stored as zero, as it is for a side without length.
        const double verso = interno > 0 ? 1 : interno < 0 ? -1 : 0;
        NX[k] = lunghezze[k] > 0 ? verso * nx / lunghezze[k] : 0;
        NY[k] = lunghezze[k] > 0 ? verso * ny / lunghezze[k] : 0;
    }
    // Twice the area over the longest side is the smallest height: sides 3, 4 and 5 give 12 / 5 =
    // 2.4. Largo holds only when that height exceeds 1e-4 and no side has zero length.
    const double doppia = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    Largo = lunghezze[0] > 0 && lunghezze[1] > 0 && lunghezze[2] > 0 &&
            std::abs(doppia) / std::max({lunghezze[0], lunghezze[1], lunghezze[2]}) > 1e-4;
}

bool PuntoInTriangoloDaVicino(double xp, double yp, const double x[3], const double y[3]) {
    // A point on a corner is answered here without the box, side and line tests of the full check.
    for (int k = 0; k < 3; ++k)
        if (std::abs(xp - x[k]) < Tol && std::abs(yp - y[k]) < Tol)
            return true;
    return ControllaPuntoInTriangolo(xp, yp, 0, x[0], y[0], 0, x[1], y[1], 0, x[2], y[2], 0);
}

// The sides must have been built from these same corners in this same order, since the distances
// pair corner k with normal k.
bool PuntoInTriangolo(double xp, double yp, const double x[3], const double y[3],
                      const LatiTriangolo& lati) {
    const double distanze[3] = {lati.Distanza(x, y, 0, xp, yp), lati.Distanza(x, y, 1, xp, yp),
                                lati.Distanza(x, y, 2, xp, yp)};
    return PuntoInTriangolo(xp, yp, x, y, lati, distanze);
}

bool PuntoInTriangolo(double xp, double yp, double xa, double ya, double xb, double yb, double xc,
                      double yc) {
    // The sides are prepared again at each call; for many points on one triangle, keep a
    // LatiTriangolo and use the overload above.
    const double x[3] = {xa, xb, xc}, y[3] = {ya, yb, yc};
    return PuntoInTriangolo(xp, yp, x, y, LatiTriangolo(x, y));
}

bool SegmentiConEstremoComune(double x1, double y1, double x2, double y2, double x3, double y3,
                              double x4, double y4) {
    return PuntiCoincidenti(x1, y1, x3, y3) || PuntiCoincidenti(x1, y1, x4, y4) ||
           PuntiCoincidenti(x2, y2, x3, y3) || PuntiCoincidenti(x2, y2, x4, y4);
}

// True when a side of one triangle crosses a side of the other. Pairs of sides that share an end
// are skipped, so neighbours do not count as crossing merely because they meet at a corner. Only
// sides are compared: a triangle lying wholly inside the other gives false.
bool ControllaTriangoliIntersecanti(const TriangoloXYZ& uno, const TriangoloXYZ& due) {
    // The first corner is repeated at the end so that side i always runs from i to i + 1.
    const double x1[4] = {uno[0].X, uno[1].X, uno[2].X, uno[0].X};
    const double y1[4] = {uno[0].Y, uno[1].Y, uno[2].Y, uno[0].Y};
    const double x2[4] = {due[0].X, due[1].X, due[2].X, due[0].X};
    const double y2[4] = {due[0].Y, due[1].Y, due[2].Y, due[0].Y};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            if (SegmentiConEstremoComune(x1[i], y1[i], x1[i + 1], y1[i + 1], x2[j], y2[j],
                                         x2[j + 1], y2[j + 1]))
                continue;
            if (ControllaIntersezioneSegmenti(x1[i], y1[i], x1[i + 1], y1[i + 1], x2[j], y2[j],
                                              x2[j + 1], y2[j + 1]))
                return true;
        }
    return false;
}

// The points (0, 1) and (2, 5) give M = 2 and Q = 1. Members are initialised in the order of their
// declaration, so Verticale must be declared before M, and M before Q.
RettaSegmentoDTM::RettaSegmentoDTM(double x1, double y1, double x2, double y2)
    : Verticale(std::abs(x2 - x1) < Tol), M(Verticale ? PendenzaVerticale : (y2 - y1) / (x2 - x1)),
      Q(Verticale ? 0.0 : y1 - M * x1) {}

// Works out both lines at each call; a caller with many segments to cross can keep their
// RettaSegmentoDTM and call IncrocioSegmentiConRette itself.
int CalcolaIncrocioSegmentiDTM(double& xp, double& yp, double& xq, double x1, double y1, double x2,
                               double y2, double x3, double y3, double x4, double y4, double& yq) {
    return IncrocioSegmentiConRette(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq,
                                    RettaSegmentoDTM(x1, y1, x2, y2),
                                    RettaSegmentoDTM(x3, y3, x4, y4));
}

// Finds the stretch shared by two segments on one line and returns how many distinct ends of it
// were confirmed, 0 to 2. The overlap starts at the higher of the two minima and ends at the lower
// of the two maxima: 0 to 5 and 3 to 8 along x give P at 3, Q at 5 and the count 2.
int IncrocioSegmentiCollineari(double& xp, double& yp, double& xq, double x1, double y1, double x2,
                               double y2, double x3, double y3, double x4, double y4, double& yq,
                               bool verticale) {
    // Along a vertical line x does not vary, so the ends are ordered by y.
    const bool lungoY = verticale;
    const double a1 = lungoY ? y1 : x1, a2 = lungoY ? y2 : x2;
    const double b1 = lungoY ? y3 : x3, b2 = lungoY ? y4 : x4;
    const double min1 = std::min(a1, a2), max1 = std::max(a1, a2);
    const double min2 = std::min(b1, b2), max2 = std::max(b1, b2);
    // Separate segments leave the four output values untouched.
    if (min1 > max2 || max1 < min2)
        return 0;
    // Each segment may run either way; these flags tell which of its ends is the low one, so that
    // x and y are taken from the same end.
    const bool basso1 = a1 <= a2, basso2 = b1 <= b2;
    const bool inizioDa1 = min1 > min2;
    const double px = inizioDa1 ? (basso1 ? x1 : x2) : (basso2 ? x3 : x4);
    const double py = inizioDa1 ? (basso1 ? y1 : y2) : (basso2 ? y3 : y4);
    const bool fineDa1 = max1 < max2;
    const double qx = fineDa1 ? (basso1 ? x2 : x1) : (basso2 ? x4 : x3);
    const double qy = fineDa1 ? (basso1 ? y2 : y1) : (basso2 ? y4 : y3);
    xp = px, yp = py, xq = qx, yq = qy;
    int conta = 0;
    if (SuEntrambi(px, py, x1, y1, x2, y2, x3, y3, x4, y4))
        ++conta;
    // Segments that only touch, such as 0 to 5 and 5 to 8, have P and Q on one place, which is
    // counted once.
    if (!PuntiCoincidenti(px, py, qx, qy) && SuEntrambi(qx, qy, x1, y1, x2, y2, x3, y3, x4, y4))
        ++conta;
    return conta;
}

bool ConfrontaTriangoliNomi(const QString& a1, const QString& b1, const QString& c1,
                            const QString& a2, const QString& b2, const QString& c2) {
    const QString* uno[3] = {&a1, &b1, &c1};
    const QString* due[3] = {&a2, &b2, &c2};
    // Must start in ascending order: next_permutation then visits all six orders before it returns
    // false.
    int ordine[3] = {0, 1, 2};
    do {
        if (*uno[ordine[0]] == *due[0] && *uno[ordine[1]] == *due[1] && *uno[ordine[2]] == *due[2])
            return true;
    } while (std::next_permutation(ordine, ordine + 3));
    return false;
}

bool ConfrontaLineeNomi(const QString& a1, const QString& b1, const QString& a2,
                        const QString& b2) {
    return (a2 == a1 && b2 == b1) || (a2 == b1 && b2 == a1);
}

bool ConfrontaTriangoliCoordinate(const TriangoloXYZ& uno, const TriangoloXYZ& due) {
    auto uguali = [](const PuntoXYZ& p, const PuntoXYZ& q) {
        // Elevation counts too: triangles with the same plan but different heights are different.
        return Coincidono(p.X, q.X) && Coincidono(p.Y, q.Y) && Coincidono(p.Z, q.Z);
    };
    int ordine[3] = {0, 1, 2};
    do {
        if (uguali(uno[ordine[0]], due[0]) && uguali(uno[ordine[1]], due[1]) &&
            uguali(uno[ordine[2]], due[2]))
            return true;
    } while (std::next_permutation(ordine, ordine + 3));
    return false;
}

bool ConfrontaLineeCoordinate(double x1, double y1, double z1, double x2, double y2, double z2,
                              double x3, double y3, double z3, double x4, double y4, double z4) {
    auto uguali = [](double xa, double ya, double za, double xb, double yb, double zb) {
        return Coincidono(xa, xb) && Coincidono(ya, yb) && Coincidono(za, zb);
    };
    // The direction of a line does not matter, so the ends are tried both ways.
    return (uguali(x1, y1, z1, x3, y3, z3) && uguali(x2, y2, z2, x4, y4, z4)) ||
           (uguali(x1, y1, z1, x4, y4, z4) && uguali(x2, y2, z2, x3, y3, z3));
}

double CalcolaQuotaSuSegmento(double xa, double ya, double za, double xb, double yb, double zb,
                              double xp, double yp) {
    // P is expected on the segment: the distance has no sign, so a point before A would be read as
    // one after it. With A at 100, B at 110, ab = 20 and ap = 5 the elevation is 102.5.
    const double ap = CalcolaDistanza2D(xa, ya, xp, yp);
    const double ab = CalcolaDistanza2D(xa, ya, xb, yb);
    return za + (zb - za) * DividiValori(ap, ab, 0.0);
}

double CalcolaQuotaPianoTrePunti(double xp, double yp, double xa, double ya, double za, double xb,
                                 double yb, double zb, double xc, double yc, double zc) {
    // The elevation is that of A plus the plane's slopes along x and y times the offsets of P. For
    // A (0, 0, 10), B (10, 0, 20), C (0, 10, 10), sx is 1 and sy is 0, so P (5, 5) is at 15. P may
    // also lie outside the triangle, where the plane is extended.
    const double t = (xc - xa) * (yb - ya) - (xb - xa) * (yc - ya);
    const double sx = std::abs(t) < Tol ? 1.0 : ((zc - za) * (yb - ya) - (zb - za) * (yc - ya)) / t;
    const double v = (yc - ya) * (xb - xa) - (yb - ya) * (xc - xa);
    const double sy = std::abs(v) < Tol ? 1.0 : ((zc - za) * (xb - xa) - (zb - za) * (xc - xa)) / v;
    return za + (xp - xa) * sx + (yp - ya) * sy;
}

double CalcolaEspressioneSomma(const QString& testo, int& errore, double predefinito) {
    // The leading 0 makes an opening sign legal and the closing + makes the loop take in the last
    // term: "-3+5" becomes "0-3+5+", read as 0 - 3 + 5 = 2. An empty text gives 0.
    const QString s = QStringLiteral("0") + testo.trimmed() + QStringLiteral("+");
    double somma = 0;
    QChar operatore = QLatin1Char('+');
    int inizio = 0;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('+') && s[i] != QLatin1Char('-'))
            continue;
        double termine = 0;
        // Two signs in a row or one at the end leave an empty term, which fails. So does a signed
        // exponent: "1e-5" is split at its minus.
        if (!LeggiNumero(s.mid(inizio, i - inizio).trimmed(), termine)) {
            errore = 1;
            return predefinito;
        }
        somma += operatore == QLatin1Char('+') ? termine : -termine;
        // The sign just met belongs to the term that follows it, so it is stored only after the
        // current term has been added.
        operatore = s[i];
        inizio = i + 1;
    }
    errore = 0;
    return somma;
}

double CalcolaLunghezzaTesto(const QString& testo, int stile, double altezza) {
    if (testo.isEmpty())
        return 0;
    const auto& stili = StatoCAD.ListaStili;
    // A style outside the list falls back to font 0, which takes the plain estimate below.
    const int fonte = stile >= 0 && stile < int(stili.size()) ? stili[size_t(stile)]->Fonte : 0;
    // Negative codes select the system fonts: -1 is entry 0 of the list, -2 is entry 1.
    const int sistema = -(fonte + 1);
    // For other fonts, or an index past the list, each character counts as one height: 5
    // characters at height 2 measure 10.
    if (fonte >= 0 || sistema >= StatoCAD.FontiSistema.size())
        return testo.size() * altezza;
    // The width over the height of the font as drawn, whose em is the height over the share
    // the capitals take of it; the 1.2 keeps the margin the labels were laid out with.
    const QString& famiglia = StatoCAD.FontiSistema[sistema];
    QFont carattere(famiglia);
    // The width is divided by the height of the same font, so this size cancels out; a large one
    // keeps rounding small.
    carattere.setPixelSize(100);
    const QFontMetricsF misure(carattere);
    return misure.horizontalAdvance(testo) / misure.height() * altezza * 1.2 /
           MaiuscoleSuEm(famiglia);
}

// Creates the line as a provisional entity and also draws it at once. A false result may come from
// either step, so it does not prove that no entity was created.
bool DisegnaLineaProvvisoria(int colore, int tipoLinea, double x1, double y1, double z1, double x2,
                             double y2, double z2) {
    try {
        CreaEntitaLinea(x1, y1, z1, x2, y2, z2,
                        {.TipoLinea = tipoLinea, .Colore = colore, .Stato = CodiceProvvisorio});
        ImpostaColoreDisegno(colore, 0);
        DisegnaLineaTipo(PennaCopia, tipoLinea, 0, x1, y1, x2, y2, 0, TelaSchermo());
        TelaSchermo().Rilascia();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool AggiungiTriangoloProvvisorio(int colore, int coloreRiempimento, int modoRiempimento,
                                  const TriangoloXYZ& vertici, int tipoLineaLati) {
    const auto& [a, b, c] = vertici;
    try {
        // In the head TipoLinea carries the fill mode, while the line type of the sides and the
        // fill colour go in the positional arguments.
        CreaTestaEntita(
            'F', coloreRiempimento, tipoLineaLati, 1.0, 0, 0, 0,
            {.TipoLinea = modoRiempimento, .Colore = colore, .Stato = CodiceProvvisorio});
        const double x[4] = {a.X, b.X, c.X, a.X}, y[4] = {a.Y, b.Y, c.Y, a.Y},
                     z[4] = {a.Z, b.Z, c.Z, a.Z};
        for (int i = 0; i < 3; ++i)
            AggiungiLatoEntita('F', x[i], y[i], z[i], x[i + 1], y[i + 1], z[i + 1],
                               {.Colore = colore, .Stato = CodiceProvvisorio});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool DisegnaTriangoloProvvisorio(int colore, int coloreRiempimento, int modoRiempimento,
                                 const TriangoloXYZ& vertici, int tipoLineaLati) {
    if (!AggiungiTriangoloProvvisorio(colore, coloreRiempimento, modoRiempimento, vertici,
                                      tipoLineaLati))
        return false;
    try {
        const auto& [a, b, c] = vertici;
        const double x[4] = {a.X, b.X, c.X, a.X}, y[4] = {a.Y, b.Y, c.Y, a.Y};
        // Only mode -2 hatches here. The hatching works on the last head created, so no other
        // entity may be created between the call above and this one. It comes before the sides so
        // that they are drawn over it.
        if (modoRiempimento == -2)
            DisegnaTratteggio(StatoCAD.UltimaTestaCreata, TratteggioNormale, 'F', TelaSchermo(),
                              StatoCAD.ListaEntita);
        ImpostaColoreDisegno(colore, -1);
        for (int i = 0; i < 3; ++i)
            DisegnaLineaTipo(PennaCopia, tipoLineaLati, StatoCAD.LayerCorrente, x[i], y[i],
                             x[i + 1], y[i + 1], 0, TelaSchermo());
        TelaSchermo().Rilascia();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Removes from the list the entities whose Stato is the given code; the others keep their order.
// The screen is not redrawn here.
bool EliminaEntitaCodice(char codice) {
    UI().CursoreAttesa(true);
    bool riuscito = true;
    try {
        auto& lista = StatoCAD.ListaEntita;
        lista.erase(std::remove_if(lista.begin(), lista.end(),
                                   [codice](const auto& e) { return e->Stato == codice; }),
                    lista.end());
    } catch (const std::exception&) {
        riuscito = false;
    }
    UI().CursoreAttesa(false);
    return riuscito;
}
