/*
 * Plane geometry for triangles that carry elevations: tests for degenerate triangles, segments and
 * points, a builder of volume records, and the subtraction of a set of triangles from one. The
 * segment tests first compare boxes or side distances widened by a margin, and leave what remains
 * to the general routines. The subtraction keeps a list of convex counter-clockwise pieces, and
 * each covering triangle in turn splits the pieces left by the one before. Its helpers depend on
 * that orientation, because they read left of a side as inside.
 */
#include "survey/volumes/VELGeometriaVolumi.h"

#include "foundation/CADGeometria.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELModelli.h"

namespace {

constexpr double Tol = TolleranzaGeometrica;

} // namespace

bool QuotaIgnota(double z) {
    return std::abs(z - QuotaSconosciuta) <= Tol;
}

// Twice the area is the longest side times its height. With a longest side of 100 the height must
// therefore exceed Tol; with one of 0.5 the floor of 1.0 applies and the height must exceed twice
// Tol. The negated comparison also makes a NaN coordinate count as degenerate.
bool TriangoloDegenere(double xa, double ya, double xb, double yb, double xc, double yc) {
    const double lato =
        std::max({CalcolaDistanza2D(xa, ya, xb, yb), CalcolaDistanza2D(xb, yb, xc, yc),
                  CalcolaDistanza2D(xc, yc, xa, ya)});
    return !(2 * AreaPianaTriangolo(xa, ya, xb, yb, xc, yc) > Tol * std::max(lato, 1.0));
}

int IncrocioSegmenti(double& xp, double& yp, double& xq, double& yq, double x1, double y1,
                     double x2, double y2, double x3, double y3, double x4, double y4) {
    // On this early return the four output coordinates keep whatever the caller had in them, so
    // they may be read only when the result is not 0.
    if (RiquadriSeparati(RiquadroSegmento(x1, y1, x2, y2), RiquadroSegmento(x3, y3, x4, y4)))
        return 0;
    return CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq);
}

// The thresholds are multiplied by the side's length so that Fuori can compare raw cross products
// without dividing. A counter-clockwise side from (0,0) to (10,0) gets -10 times the margin, and
// the point (5,-1) gives -10, well beyond it.
TriangoloSegmenti::TriangoloSegmenti(const double t[6]) {
    const double doppia = (t[2] - t[0]) * (t[5] - t[1]) - (t[4] - t[0]) * (t[3] - t[1]);
    Verso = doppia > 0 ? 1 : doppia < 0 ? -1 : 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        Lati[i].AX = t[2 * i], Lati[i].AY = t[2 * i + 1];
        Lati[i].EX = t[2 * j] - Lati[i].AX, Lati[i].EY = t[2 * j + 1] - Lati[i].AY;
        const double lunghezza = std::sqrt(Lati[i].EX * Lati[i].EX + Lati[i].EY * Lati[i].EY);
        // Outside is where the third vertex is not.
        Lati[i].Soglia = -MargineRiquadri * lunghezza * (doppia > 0 ? 1 : -1);
    }
}

// Both ends must be beyond the same side. False proves nothing: a segment passing a corner, with
// its ends beyond different sides, also gets false, as does any segment when the triangle has no
// area.
bool TriangoloSegmenti::Fuori(double x1, double y1, double x2, double y2) const {
    if (Verso == 0)
        return false;
    for (const Lato& l : Lati) {
        const double d1 = l.EX * (y1 - l.AY) - l.EY * (x1 - l.AX);
        const double d2 = l.EX * (y2 - l.AY) - l.EY * (x2 - l.AX);
        if (Verso > 0 ? (d1 < l.Soglia && d2 < l.Soglia) : (d1 > l.Soglia && d2 > l.Soglia))
            return true;
    }
    return false;
}

bool PuntoSulSegmento(double px, double py, double x1, double y1, double x2, double y2) {
    if (px + MargineRiquadri < std::min(x1, x2) || px - MargineRiquadri > std::max(x1, x2) ||
        py + MargineRiquadri < std::min(y1, y2) || py - MargineRiquadri > std::max(y1, y2))
        return false;
    const double lunghezza = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    // The cross product over the length is the distance from the endless line. A segment shorter
    // than the margin skips this step, which would divide by almost nothing.
    if (lunghezza > MargineRiquadri &&
        std::abs((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)) / lunghezza > MargineRiquadri)
        return false;
    return CalcolaDistanzaPuntoSegmento(px, py, x1, y1, x2, y2) < Tol;
}

ITri TriangoloVolume(const Volumi::IPunti& a, const Volumi::IPunti& b, const Volumi::IPunti& c) {
    ITri t;
    t.VERTICE_A = a.Nome, t.XA = a.X, t.YA = a.Y, t.ZA = a.Z1, t.ZR1 = a.Z2;
    t.VERTICE_B = b.Nome, t.XB = b.X, t.YB = b.Y, t.ZB = b.Z1, t.ZR2 = b.Z2;
    t.VERTICE_C = c.Nome, t.XC = c.X, t.YC = c.Y, t.ZC = c.Z1, t.ZR3 = c.Z2;
    // Second elevation less first, so 100 and 102.5 give 2.5. The difference is stored raw, with
    // no rounding to 0 within the tolerance.
    t.NZA = a.Z2 - a.Z1, t.NZB = b.Z2 - b.Z1, t.NZC = c.Z2 - c.Z1;
    return t;
}

namespace {

using Poligono = std::vector<VerticePoligono>;

// A fan of triangles from the first point, positive when counter-clockwise. Writing the bound as k
// + 1 keeps the unsigned size from wrapping on an empty list; fewer than three points give 0.
double DoppiaArea(const Poligono& p) {
    double a = 0;
    for (size_t k = 1; k + 1 < p.size(); ++k)
        a += (p[k].X - p[0].X) * (p[k + 1].Y - p[0].Y) - (p[k + 1].X - p[0].X) * (p[k].Y - p[0].Y);
    return a;
}

// The distance of p from the line a->b, positive on its left; 0 within the tolerance, so
// that a point on the line goes to both sides and the two sides share it bit for bit.
double Lato(double ax, double ay, double bx, double by, double px, double py) {
    // The two points of the line must differ, or this length is 0 and the result is not a number.
    const double lunghezza = std::hypot(bx - ax, by - ay);
    const double d = ((bx - ax) * (py - ay) - (by - ay) * (px - ax)) / lunghezza;
    return std::abs(d) <= Tol ? 0 : d;
}

// Repeated points and points on the line of their neighbours go: they bound nothing.
void Semplifica(Poligono& p) {
    // Removing a point gives its neighbours new neighbours, and the index then steps over the one
    // that slid into its place, so passes repeat until one removes nothing. A collapsed polygon
    // stops at two points, which callers must check for.
    for (bool tolto = true; tolto && p.size() >= 3;) {
        tolto = false;
        for (size_t k = 0; k < p.size() && p.size() >= 3; ++k) {
            const VerticePoligono& a = p[(k + p.size() - 1) % p.size()];
            const VerticePoligono& v = p[k];
            const VerticePoligono& b = p[(k + 1) % p.size()];
            const bool doppio = std::abs(v.X - a.X) <= Tol && std::abs(v.Y - a.Y) <= Tol;
            const bool allineato = !doppio &&
                                   (std::abs(b.X - a.X) > Tol || std::abs(b.Y - a.Y) > Tol) &&
                                   Lato(a.X, a.Y, b.X, b.Y, v.X, v.Y) == 0;
            if (doppio || allineato) {
                p.erase(p.begin() + std::ptrdiff_t(k));
                tolto = true;
            }
        }
    }
}

// The convex polygon cut by the line a->b into its parts left (dentro) and right (fuori)
// of it; the points where it crosses the line in both, their elevation along the side.
void Dividi(const Poligono& p, double ax, double ay, double bx, double by, Poligono& dentro,
            Poligono& fuori) {
    // The outputs are emptied before p is read, so p must be neither of them.
    dentro.clear(), fuori.clear();
    for (size_t k = 0; k < p.size(); ++k) {
        const VerticePoligono& v = p[k];
        const VerticePoligono& w = p[(k + 1) % p.size()];
        const double sv = Lato(ax, ay, bx, by, v.X, v.Y), sw = Lato(ax, ay, bx, by, w.X, w.Y);
        if (sv >= 0)
            dentro.push_back(v);
        if (sv <= 0)
            fuori.push_back(v);
        // Strict signs keep a vertex lying on the line, already in both parts, from being added
        // again as a crossing. Distances 3 and -1 give t = 3 / 4, and opposite signs keep the
        // divisor from being 0.
        if ((sv > 0 && sw < 0) || (sv < 0 && sw > 0)) {
            const double t = sv / (sv - sw);
            const VerticePoligono r{v.X + t * (w.X - v.X), v.Y + t * (w.Y - v.Y),
                                    v.Z + t * (w.Z - v.Z)};
            dentro.push_back(r), fuori.push_back(r);
        }
    }
}

// Every point of the polygon lies right of (or on) one side line of the counter-clockwise
// triangle, or every vertex of the triangle right of one side of the polygon: they share
// no area.
bool Separati(const Poligono& p, const std::array<double, 6>& o) {
    for (int k = 0; k < 3; ++k) {
        const int j = (k + 1) % 3;
        if (std::all_of(p.begin(), p.end(), [&](const VerticePoligono& v) {
                return Lato(o[2 * k], o[2 * k + 1], o[2 * j], o[2 * j + 1], v.X, v.Y) <= 0;
            }))
            return true;
    }
    // The polygon's own sides are needed too, as two convex shapes can be apart with no side of
    // the triangle separating them.
    for (size_t k = 0; k < p.size(); ++k) {
        const VerticePoligono& a = p[k];
        const VerticePoligono& b = p[(k + 1) % p.size()];
        bool tutti = true;
        for (int v = 0; v < 3 && tutti; ++v)
            tutti = Lato(a.X, a.Y, b.X, b.Y, o[2 * v], o[2 * v + 1]) <= 0;
        if (tutti)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::vector<VerticePoligono>>
ParteFuoriDaiTriangoli(const double x[3], const double y[3], const double z[3],
                       const std::vector<std::array<double, 6>>& altri) {
    Poligono triangolo{{x[0], y[0], z[0]}, {x[1], y[1], z[1]}, {x[2], y[2], z[2]}};
    if (DoppiaArea(triangolo) < 0)
        std::swap(triangolo[1], triangolo[2]);
    const double lato =
        std::max({std::hypot(x[1] - x[0], y[1] - y[0]), std::hypot(x[2] - x[1], y[2] - y[1]),
                  std::hypot(x[0] - x[2], y[0] - y[2])});
    const double minima = 1e-12 * lato * lato;
    std::vector<Poligono> parti;
    // A triangle too thin leaves the list empty, and the result is then empty whatever the others
    // cover.
    if (DoppiaArea(triangolo) > minima)
        parti.push_back(std::move(triangolo));
    std::vector<Poligono> nuove;
    Poligono dentro, fuori, resto;
    // Taken by value, since the swap below may reorder its corners to counter-clockwise.
    for (std::array<double, 6> o : altri) {
        const double doppia = (o[2] - o[0]) * (o[5] - o[1]) - (o[4] - o[0]) * (o[3] - o[1]);
        if (std::abs(doppia) <= Tol)
            continue; // covers nothing
        if (doppia < 0)
            std::swap(o[2], o[4]), std::swap(o[3], o[5]);
        nuove.clear();
        for (Poligono& p : parti) {
            if (Separati(p, o)) {
                nuove.push_back(std::move(p));
                continue;
            }
            // Right of each side in turn: what is left of all three lies inside `o`.
            resto = std::move(p);
            // Each outer part is cut from what the earlier sides left, so the pieces do not
            // overlap. Taking (0,0), (5,0), (0,5) from (0,0), (10,0), (0,10), only the second side
            // cuts: a quadrilateral of doubled area 75 is kept, and the remaining 25 is dropped as
            // covered.
            for (int k = 0; k < 3 && resto.size() >= 3; ++k) {
                const int j = (k + 1) % 3;
                Dividi(resto, o[2 * k], o[2 * k + 1], o[2 * j], o[2 * j + 1], dentro, fuori);
                Semplifica(fuori);
                if (fuori.size() >= 3 && DoppiaArea(fuori) > minima)
                    nuove.push_back(fuori);
                Semplifica(dentro);
                resto = dentro;
            }
        }
        std::swap(parti, nuove);
    }
    return parti;
}
