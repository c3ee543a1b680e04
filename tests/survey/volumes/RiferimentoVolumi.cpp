/*
 * Computes the volume pieces between two triangulated models by plain scans of lists, and builds
 * random models to feed it. VolumiRiferimento sorts the input triangles into two models, cuts each
 * at the vertices of the other with Affina and ContornoRiferimento, then lets a Sovrapposizione
 * write the pieces common to both and those that lie on one model alone. The passes share the
 * point list, the name counter and the working polygon W. Coppie must run before Uno, because it
 * sets the vertex masks from which Uno picks its case. Several loops stop early on lists ordered
 * by XA, so that order has to be restored after each change.
 */
#include "RiferimentoVolumi.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/DivisioneProtetta.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELCellaInserimento.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

using LatoCella = Volumi::ICont;
using Candidato = Volumi::IDist;
using PuntoVolume = Volumi::IPunti;

namespace {

// Tolerance for coinciding coordinates and elevations, and also for runs of sort keys and flat
// triangles. CercaAggiungiPunto merges at the coarser 0.001.
constexpr double T = 1e-7;

// 999999.999 stands for a missing elevation. It is compared within T, so a value that has lost its
// last digits still counts as missing.
bool Ignota(double z) {
    return std::abs(z - 999999.999) <= T;
}

// Only the letters a to z are raised, so an accented letter stays as typed: " quota1 " becomes
// "QUOTA1", while "è" is left alone.
QString Normale(const QString& testo) {
    QString s = testo.trimmed();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i] >= u'a' && s[i] <= u'z')
            s[i] = QChar(s[i].unicode() - 32);
    return s;
}

// --- the sorts ---

// Stable sort by one key, then each run of keys within the tolerance of the run's first by
// the second key, stably.
template <class V, class K1, class K2> void OrdinaDueChiavi(std::vector<V>& v, K1 k1, K2 k2) {
    std::stable_sort(v.begin(), v.end(), [&](const V& a, const V& b) { return k1(a) < k1(b); });
    size_t s = 0;
    while (s < v.size()) {
        size_t f = s + 1;
        // The run is measured from its first key and not from neighbour to neighbour: keys 0,
        // 0.6e-7 and 1.2e-7 give a run of two, and the third starts another.
        while (f < v.size() && std::abs(k1(v[f]) - k1(v[s])) < T)
            ++f;
        // Inside a run the second key now rules, so the first key may step back by less than T
        // from one item to the next.
        std::stable_sort(v.begin() + long(s), v.begin() + long(f),
                         [&](const V& a, const V& b) { return k2(a) < k2(b); });
        s = f;
    }
}

// Pairwise exchange: for each position, each later item with a strictly smaller key is
// swapped into it.
template <class V, class K> void Scambio(std::vector<V>& v, K k) {
    // Not stable: keys 2a, 2b, 1 come out as 1, 2b, 2a, because the swap that brings 1 forward
    // sends 2a to the end. A stable sort would order equal distances differently, and with them
    // the choice of the front.
    for (size_t i = 0; i < v.size(); ++i)
        for (size_t j = i + 1; j < v.size(); ++j)
            if (k(v[j]) < k(v[i]))
                std::swap(v[i], v[j]);
}

// The quicksort by angle: middle element as pivot, strictly smaller ones moved in front.
void QuicksortAngolo(std::vector<PuntoVolume>& v, int primo, int ultimo) {
    // Also ends the empty ranges that the recursion makes when the pivot is the smallest or the
    // largest.
    if (primo >= ultimo)
        return;
    std::swap(v[size_t(primo)], v[size_t((primo + ultimo) / 2)]);
    int m = primo;
    // m is the last place filled by a smaller item, so the pivot waiting at primo can be swapped
    // into m afterwards. Angles 30, 10, 20 take 10 as pivot, find nothing smaller, and go on with
    // 30, 20 alone.
    for (int i = primo + 1; i <= ultimo; ++i)
        if (v[size_t(i)].Angolo < v[size_t(primo)].Angolo)
            std::swap(v[size_t(++m)], v[size_t(i)]);
    std::swap(v[size_t(primo)], v[size_t(m)]);
    QuicksortAngolo(v, primo, m - 1);
    QuicksortAngolo(v, m + 1, ultimo);
}

// Passes the arguments on in the order of the called function, which takes yq last. The result is
// the number of points met: callers read the first point from 1 on and the second at 2, and must
// not read them otherwise.
int Incrocio(double& xp, double& yp, double& xq, double& yq, double x1, double y1, double x2,
             double y2, double x3, double y3, double x4, double y4) {
    return CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq);
}

int ContaIncroci(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4) {
    double a, b, c, d;
    return Incrocio(a, b, c, d, x1, y1, x2, y2, x3, y3, x4, y4);
}

// --- the cell triangulation ---

bool Unisce(const LatoCella& l, int a, int b) {
    // Sides are stored from left to right and not in the direction of travel, so both orders of
    // the two names have to match.
    return (l.PA == a && l.PB == b) || (l.PA == b && l.PB == a);
}

// Ray to the west through every edge whose North range holds the point.
bool DentroContorno(double x, double y, const std::vector<LatoCella>& contorno) {
    // One crossing of the ray, with the number of sides that end on the ray there, lying below it
    // (Sotto) or above it (Sopra). A side lying along the ray counts as below.
    struct Incr {
        double X, Y;
        int Sotto = 0, Sopra = 0;
    };
    std::vector<Incr> incroci;
    for (const LatoCella& l : contorno) {
        if (!(std::min(l.YA, l.YB) <= y && y <= std::max(l.YA, l.YB)))
            continue;
        double p[2][2];
        const int n = Incrocio(p[0][0], p[0][1], p[1][0], p[1][1], x, y, x - 1000000, y, l.XA, l.YA,
                               l.XB, l.YB);
        for (int k = 0; k < n; ++k) {
            // Two sides that share a corner on the ray report the same point. They are merged into
            // one entry, or the corner would count twice and turn the parity.
            size_t i = 0;
            while (i < incroci.size() &&
                   !(std::abs(incroci[i].X - p[k][0]) < T && std::abs(incroci[i].Y - p[k][1]) < T))
                ++i;
            if (i == incroci.size())
                incroci.push_back({p[k][0], p[k][1]});
            if (std::abs(l.YA - y) < T || std::abs(l.YB - y) < T) {
                if (l.YA - y < T && l.YB - y < T)
                    ++incroci[i].Sotto;
                else
                    ++incroci[i].Sopra;
            }
        }
    }
    int conta = int(incroci.size());
    // A corner where the outline only touches the ray must not change the parity. With two sides
    // below and none above it is counted a second time, giving 2; with one below and one above the
    // ray really passes through, and it stays 1.
    for (const Incr& c : incroci)
        if ((c.Sotto > 1 || c.Sopra > 1) && (c.Sotto % 2 == 0 || c.Sopra % 2 == 0))
            ++conta;
    return conta % 2 == 1;
}

// Crossings of the horizontal segment from x to xFine with the three sides, t holding the corners
// as x, y pairs. Corners are not merged: a ray through a corner counts 2, which is why Rifiuta
// then asks the opposite ray.
int RaggioLati(double x, double y, double xFine, const double t[6]) {
    return ContaIncroci(x, y, xFine, y, t[0], t[1], t[2], t[3]) +
           ContaIncroci(x, y, xFine, y, t[0], t[1], t[4], t[5]) +
           ContaIncroci(x, y, xFine, y, t[2], t[3], t[4], t[5]);
}

// True when the triangle a, b, g cannot be taken: a side of the front cuts it, an end of the front
// lies inside it, or two of its own sides lie on each other. The front must be ordered by XA,
// since the walk ends on that order.
bool Rifiuta(int a, int b, int g, const double t[6], const std::vector<LatoCella>& fronte) {
    const double minY = std::min({t[1], t[3], t[5]}), maxY = std::max({t[1], t[3], t[5]});
    const double maxX = std::max({t[0], t[2], t[4]});
    for (const LatoCella& l : fronte) {
        // The first side that starts to the right of the triangle is still tested, and then the
        // walk ends, as those after it start no further left.
        const bool ultimo = l.XA > maxX;
        if (!(std::max(l.YA, l.YB) < minY || std::min(l.YA, l.YB) > maxY)) {
            auto ha = [&](int n) { return l.PA == n || l.PB == n; };
            const int lati[3][2] = {{0, 1}, {0, 2}, {1, 2}};
            // A front side that has an end in common with a side of the triangle meets it there by
            // nature. Such pairs are left out, or the triangles next to the front would be
            // refused.
            const bool condivide[3] = {ha(a) || ha(b), ha(a) || ha(g), ha(b) || ha(g)};
            for (int s = 0; s < 3; ++s)
                if (!condivide[s] &&
                    ContaIncroci(l.XA, l.YA, l.XB, l.YB, t[2 * lati[s][0]], t[2 * lati[s][0] + 1],
                                 t[2 * lati[s][1]], t[2 * lati[s][1] + 1]) > 0)
                    return true;
            const int estremi[2] = {l.PA, l.PB};
            const double ex[2] = {l.XA, l.XB}, ey[2] = {l.YA, l.YB};
            for (int k = 0; k < 2; ++k) {
                if (estremi[k] == a || estremi[k] == b || estremi[k] == g)
                    continue;
                // One crossing to the east means inside. With two or more the ray may have gone
                // through a corner, so the west decides: a point outside on the left gives 2 and
                // 0, a point inside level with the right corner gives 2 and 1.
                const int est = RaggioLati(ex[k], ey[k], ex[k] + 1000000, t);
                if (est == 1 || (est >= 2 && RaggioLati(ex[k], ey[k], ex[k] - 1000000, t) == 1))
                    return true;
            }
        }
        if (ultimo)
            break;
    }
    const double xa = t[0], ya = t[1], xb = t[2], yb = t[3], xg = t[4], yg = t[5];
    // Two sides from the same corner meet once, at that corner. A count above 1 means that they
    // overlap and the triangle is flat.
    return ContaIncroci(xg, yg, xb, yb, xg, yg, xa, ya) > 1 ||
           ContaIncroci(xb, yb, xg, yg, xb, yb, xa, ya) > 1 ||
           ContaIncroci(xa, ya, xb, yb, xa, ya, xg, yg) > 1;
}

// True when the first point lies on the segment between the other two, in which case the three
// make a triangle without area.
bool Degenere(double px, double py, double x1, double y1, double x2, double y2) {
    return CalcolaDistanzaPuntoSegmento(px, py, x1, y1, x2, y2) < T;
}

// The engine's vertex order.
ITri OrdinaVertici(const QString n[3], const double x[3], const double y[3], const double z[3]) {
    // The leftmost vertex comes first, the lowest index winning a tie. The result keeps XA <= XB
    // <= XC, and Coppie reads XA and XC as the extent in X.
    int a;
    if (x[0] <= x[1] && x[0] <= x[2])
        a = 0;
    else if (x[1] <= x[0] && x[1] <= x[2])
        a = 1;
    else
        a = 2;
    int q = a == 0 ? 1 : 0, r = a == 2 ? 1 : 2;
    // Equal values are swapped too: X of 5, 0, 5 gives the order 1, 2, 0.
    if (!(x[q] < x[r]))
        std::swap(q, r);
    const int o[3] = {a, q, r};
    // Only names and coordinates are carried over, so a caller that needs QUOTA or AREA sets them
    // itself.
    ITri t;
    t.VERTICE_A = n[o[0]], t.XA = x[o[0]], t.YA = y[o[0]], t.ZA = z[o[0]];
    t.VERTICE_B = n[o[1]], t.XB = x[o[1]], t.YB = y[o[1]], t.ZB = z[o[1]];
    t.VERTICE_C = n[o[2]], t.XC = x[o[2]], t.YC = y[o[2]], t.ZC = z[o[2]];
    return t;
}

} // namespace

// Triangulates a cell by an advancing front; the first three points are its corners, the rest lie
// inside or on the sides. Returns 0 when the front is used up, and 2 for a side of no length or
// one without a third point, when triangoli may already hold part of the cell. The points come
// back named, sorted and without duplicates, so indexes taken before the call no longer hold.
// Fewer than three points give 0 and no triangles.
int ContornoRiferimento(std::vector<PuntoVolume>& punti, std::vector<ITri>& triangoli) {
    // 1. Names.
    int conta = 0;
    for (size_t i = 0; i < punti.size(); ++i) {
        // Sides are recognised by the names of their ends, so coinciding points must share one: P,
        // Q, P are named 1, 2, 1. Names start at 1, which leaves 0 free for not found.
        int nome = 0;
        for (size_t j = i; j-- > 0;)
            if (std::abs(punti[j].X - punti[i].X) < T && std::abs(punti[j].Y - punti[i].Y) < T &&
                std::abs(punti[j].Z1 - punti[i].Z1) < T) {
                nome = punti[j].Nome.toInt();
                break;
            }
        punti[i].Nome = QString::number(nome ? nome : ++conta);
    }
    auto nome = [&](size_t i) { return punti[i].Nome.toInt(); };
    auto lato = [&](size_t i, size_t j) {
        const PuntoVolume& p = punti[i];
        const PuntoVolume& q = punti[j];
        return LatoCella{nome(i), p.X, p.Y, p.Z1, nome(j), q.X, q.Y, q.Z1, 'S'};
    };
    // 2. and 3. The sides, split at the points on them.
    std::vector<LatoCella> fronte, contorno;
    if (punti.size() > 2) {
        std::vector<std::pair<size_t, size_t>> iniziali;
        // The end with the smaller X goes first, which gives the sides XA <= XB as the front
        // needs.
        auto ordina = [&](size_t i, size_t j) {
            return punti[i].X < punti[j].X ? std::pair(i, j) : std::pair(j, i);
        };
        iniziali.push_back(ordina(0, 1));
        iniziali.push_back(ordina(1, 2));
        if (!(std::abs(punti[0].X - punti[2].X) < T && std::abs(punti[0].Y - punti[2].Y) < T &&
              std::abs(punti[0].Z1 - punti[2].Z1) < T))
            iniziali.push_back(ordina(0, 2));
        for (const auto& [a, b] : iniziali) {
            const PuntoVolume& pa = punti[a];
            const PuntoVolume& pb = punti[b];
            // The points on the side with their distance from its start, beginning with its two
            // ends. A side of length 10 with points at 4 and 7 becomes the pieces 0-4, 4-7 and
            // 7-10.
            std::vector<std::pair<size_t, double>> raccolta{
                {a, 0.0}, {b, CalcolaDistanza2D(pa.X, pa.Y, pb.X, pb.Y)}};
            for (size_t k = 0; k < punti.size(); ++k) {
                const PuntoVolume& p = punti[k];
                // Points that coincide with an end are left out, as they would make a piece of no
                // length, and the front stops on those with code 2.
                const bool fuoriA = std::abs(p.X - pa.X) > T || std::abs(p.Y - pa.Y) > T;
                const bool fuoriB = std::abs(p.X - pb.X) > T || std::abs(p.Y - pb.Y) > T;
                if (fuoriA && fuoriB &&
                    CalcolaDistanzaPuntoSegmento(p.X, p.Y, pa.X, pa.Y, pb.X, pb.Y) < T)
                    raccolta.push_back({k, CalcolaDistanza2D(pa.X, pa.Y, p.X, p.Y)});
            }
            Scambio(raccolta, [](const auto& c) { return c.second; });
            for (size_t k = 0; k + 1 < raccolta.size(); ++k) {
                const size_t i = raccolta[k].first, j = raccolta[k + 1].first;
                // Each piece is turned left to right again. C marks the pieces of the original
                // outline; the sides that the front adds carry S.
                LatoCella c = punti[i].X < punti[j].X ? lato(i, j) : lato(j, i);
                c.TPL = 'C';
                fronte.push_back(c);
            }
        }
        // The same sides in a second list for the inside test. It follows each removal and
        // addition of the front but is not sorted, so the two lists have to be changed together.
        contorno = fronte;
    }
    // 4. Preparation.
    OrdinaDueChiavi(
        punti, [](const PuntoVolume& p) { return p.X; }, [](const PuntoVolume& p) { return p.Y; });
    std::vector<PuntoVolume> tenuti;
    // The sort has brought duplicates next to each other, and they carry the same name, so
    // dropping one leaves the sides valid. Points with the same position but another elevation are
    // both kept.
    for (size_t k = 0; k < punti.size(); ++k)
        if (k == 0 || !(std::abs(punti[k].X - punti[k - 1].X) < T &&
                        std::abs(punti[k].Y - punti[k - 1].Y) < T &&
                        std::abs(punti[k].Z1 - punti[k - 1].Z1) < T))
            tenuti.push_back(punti[k]);
    punti = tenuti;
    // 5. The advancing front.
    size_t s = 0;
    // Each round takes the leftmost side, finds its third point, writes the triangle and replaces
    // the side by the two new ones. A new side that was already in the front cancels it instead,
    // and so the front shrinks to nothing.
    while (!fronte.empty()) {
        OrdinaDueChiavi(
            fronte, [](const LatoCella& l) { return l.XA; },
            [](const LatoCella& l) { return l.XB; });
        const LatoCella e = fronte.front();
        const double L = CalcolaDistanza2D(e.XA, e.YA, e.XB, e.YB);
        if (L == 0)
            return 2;
        // The search widens in rings of R = potenza x L. A side of length 1 tries 4, 16, 64; one
        // of 0.25 tries 1.5, 9, 54.
        const double base = L < 0.5 ? 6 : 4;
        const double xm = (e.XA + e.XB) / 2, ym = (e.YA + e.YB) / 2;
        double minimo = -0.001, potenza = 1;
        // New sides join points from s on, so within the tolerance none starts further left than
        // this one, and s does not have to move back.
        while (s < punti.size() && punti[s].X < e.XA)
            ++s;
        int scelto = -1;
        while (scelto < 0) {
            potenza *= base;
            const double R = potenza * L;
            std::vector<Candidato> candidati;
            for (size_t k = s; k < punti.size(); ++k) {
                const PuntoVolume& p = punti[k];
                const int n = p.Nome.toInt();
                // A quick filter that loses nothing: d includes the distance from the midpoint,
                // which is at least the difference in Y. The two ends of the side cannot be its
                // third point.
                if (std::abs(ym - p.Y) < R && n != e.PA && n != e.PB) {
                    // The sum of the distances from the midpoint and from both ends favours
                    // compact triangles. An equilateral one on a side of length 1 gives about 0.87
                    // + 1 + 1 = 2.87, inside the first ring of 4.
                    double d = CalcolaDistanza2D(p.X, p.Y, xm, ym) +
                               CalcolaDistanza2D(p.X, p.Y, e.XA, e.YA) +
                               CalcolaDistanza2D(p.X, p.Y, e.XB, e.YB);
                    // Points in line with the side are put off rather than refused. With the added
                    // 10000 a side of length 1 first meets them in its seventh ring, where R is
                    // 16384, after the regular candidates have failed.
                    if (Degenere(p.X, p.Y, e.XA, e.YA, e.XB, e.YB) ||
                        Degenere(e.XA, e.YA, e.XB, e.YB, p.X, p.Y) ||
                        Degenere(e.XB, e.YB, e.XA, e.YA, p.X, p.Y))
                        d += 10000;
                    if (d < R && d >= minimo)
                        candidati.push_back({int(k), d});
                }
                // The points are in order of X, so nothing further right can fall in the ring. On
                // the left the walk starts at e.XA, at most L/2 from the midpoint, and so does not
                // end there.
                if (std::abs(xm - p.X) > R + 0.001)
                    break;
            }
            // The next ring starts slightly below R. A candidate on the limit may be tried twice,
            // but none falls between two rings.
            minimo = R - 0.000001;
            Scambio(candidati, [](const Candidato& c) { return c.Distanza; });
            for (const Candidato& c : candidati) {
                const PuntoVolume& g = punti[size_t(c.Indice)];
                const double t[6] = {e.XA, e.YA, e.XB, e.YB, g.X, g.Y};
                // The front does not record on which side of it the free area lies. The point
                // halfway between the middle of the side and the candidate tells: it must be
                // inside what is left of the outline.
                if (DentroContorno((xm + g.X) / 2, (ym + g.Y) / 2, contorno) &&
                    !Rifiuta(e.PA, e.PB, g.Nome.toInt(), t, fronte)) {
                    scelto = c.Indice;
                    break;
                }
            }
            // Ends the search when no point can close the side; otherwise the rings would widen
            // without end.
            if (scelto < 0 && R > 1e8)
                return 2;
        }
        const PuntoVolume& g = punti[size_t(scelto)];
        const int ng = g.Nome.toInt();
        // 5.7 Clockwise.
        const bool p1B = e.XB > g.X;
        // Point 1 is the one further right of B and the new point, point 2 the other; yl below is
        // the height at point 2 of the line from A to point 1.
        const double x1 = p1B ? e.XB : g.X, y1 = p1B ? e.YB : g.Y;
        const double x2 = p1B ? g.X : e.XB, y2 = p1B ? g.Y : e.YB;
        const double yl = e.YA + (y1 - e.YA) * DividiValori(x2 - e.XA, x1 - e.XA, 0.0);
        // True for the order A, new point, B. With A (0,0), B (10,0) and the new point (4,3), yl
        // is 0, not above 3, so the order stays A, new, B, which is clockwise. A new point at
        // (4,-3) flips it.
        bool agb = p1B;
        if (yl > y2)
            agb = !agb;
        ITri t;
        auto vertice = [&](int k, int n, double x, double y, double z) {
            QString* nomi[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
            double* xs[3] = {&t.XA, &t.XB, &t.XC};
            double* ys[3] = {&t.YA, &t.YB, &t.YC};
            double* zs[3] = {&t.ZA, &t.ZB, &t.ZC};
            *nomi[k] = QString::number(n), *xs[k] = x, *ys[k] = y, *zs[k] = z;
        };
        vertice(0, e.PA, e.XA, e.YA, e.ZA);
        vertice(agb ? 1 : 2, ng, g.X, g.Y, g.Z1);
        vertice(agb ? 2 : 1, e.PB, e.XB, e.YB, e.ZB);
        triangoli.push_back(t);
        // 5.8
        fronte.erase(fronte.begin());
        // Removes the first side that joins the two names, in either direction, and does nothing
        // when there is none.
        auto togliContorno = [&](int a, int b) {
            for (size_t k = 0; k < contorno.size(); ++k)
                if (Unisce(contorno[k], a, b)) {
                    contorno.erase(contorno.begin() + long(k));
                    return;
                }
        };
        togliContorno(e.PA, e.PB);
        // 5.9
        for (int k = 0; k < 2; ++k) {
            const int nv = k == 0 ? e.PA : e.PB;
            const double xv = k == 0 ? e.XA : e.XB, yv = k == 0 ? e.YA : e.YB,
                         zv = k == 0 ? e.ZA : e.ZB;
            // A side already in the front has a triangle on its other flank, so it is now closed
            // and leaves both lists. With the last triangle both remaining sides are found this
            // way, and the front is empty.
            size_t trovato = 0;
            while (trovato < fronte.size() && !Unisce(fronte[trovato], nv, ng))
                ++trovato;
            if (trovato < fronte.size()) {
                fronte.erase(fronte.begin() + long(trovato));
                togliContorno(nv, ng);
                continue;
            }
            const LatoCella nuovo = g.X < xv ? LatoCella{ng, g.X, g.Y, g.Z1, nv, xv, yv, zv, 'S'}
                                             : LatoCella{nv, xv, yv, zv, ng, g.X, g.Y, g.Z1, 'S'};
            // Goes in after the sides with the same XA. The front is sorted again in the next
            // round, but stably, so this place still settles the order of sides with equal keys.
            size_t posto = 0;
            while (posto < fronte.size() && !(fronte[posto].XA > nuovo.XA))
                ++posto;
            fronte.insert(fronte.begin() + long(posto), nuovo);
            if (std::none_of(contorno.begin(), contorno.end(),
                             [&](const LatoCella& l) { return Unisce(l, nv, ng); }))
                contorno.push_back(nuovo);
        }
    }
    return 0;
}

// --- the engine ---

namespace {

// A triangle and, in Origine, the index in Piani of the loaded triangle it was cut from.
// Elevations are taken on that plane, so cutting does not add up rounding.
struct TriRif {
    ITri T;
    int Origine = 0;
};

// Lista is cut and sorted again along the way, while Piani keeps the order of loading. Piani must
// not be reordered, as Origine points into it. Area is the plan area of the accepted triangles as
// loaded.
struct ModelloRif {
    QString Colonna;
    std::vector<TriRif> Lista;
    std::vector<ITri> Piani;
    double Area = 0;
};

double Piano(const ITri& p, double x, double y) {
    return CalcolaQuotaPianoTrePunti(x, y, p.XA, p.YA, p.ZA, p.XB, p.YB, p.ZB, p.XC, p.YC, p.ZC);
}

void OrdinaModello(std::vector<TriRif>& l) {
    OrdinaDueChiavi(
        l, [](const TriRif& t) { return t.T.XA; }, [](const TriRif& t) { return t.T.YA; });
}

// The first point at a position wins, and elevations are not compared. A vertex 0.0005 away from a
// corner in X and Y is taken for that corner and does not cut the triangle.
void CercaAggiungiPunto(std::vector<PuntoVolume>& lista, double x, double y, double z, double zr) {
    for (const PuntoVolume& p : lista)
        if (std::abs(p.X - x) < 0.001 && std::abs(p.Y - y) < 0.001)
            return;
    lista.push_back({QString(), x, y, z, zr, 0});
}

void Vertici(const ITri& t, double x[3], double y[3], double z[3]) {
    x[0] = t.XA, x[1] = t.XB, x[2] = t.XC;
    y[0] = t.YA, y[1] = t.YB, y[2] = t.YC;
    z[0] = t.ZA, z[1] = t.ZB, z[2] = t.ZC;
}

// Cuts each triangle at the vertices of the other model that fall in it. The pieces keep the
// Origine of their triangle and are appended cell by cell, so the list has to be sorted again
// afterwards.
void Affina(ModelloRif& m, const std::vector<PuntoVolume>& vertici) {
    std::vector<TriRif> nuovi;
    for (const TriRif& r : m.Lista) {
        const ITri& t = r.T;
        // The corners have to go in first, as ContornoRiferimento takes the first three points for
        // the outline.
        std::vector<PuntoVolume> lavoro{{QString(), t.XA, t.YA, t.ZA, 999999.999, 0},
                                        {QString(), t.XB, t.YB, t.ZB, 999999.999, 0},
                                        {QString(), t.XC, t.YC, t.ZC, 999999.999, 0}};
        // The added point gets the elevation of this model's own plane at that position, not that
        // of the vertex in the other model.
        for (const PuntoVolume& p : vertici)
            if (ControllaPuntoInTriangolo(p.X, p.Y, 0, t.XA, t.YA, 0, t.XB, t.YB, 0, t.XC, t.YC, 0))
                CercaAggiungiPunto(lavoro, p.X, p.Y, Piano(m.Piani[size_t(r.Origine)], p.X, p.Y),
                                   999999.999);
        // Nothing inside: the triangle stays as it is.
        if (lavoro.size() == 3) {
            nuovi.push_back(r);
            continue;
        }
        std::vector<ITri> fatti;
        // Copied before the call, which reorders and renames lavoro. The insertion below returns
        // indexes, and they refer to this order.
        const std::vector<PuntoVolume> dati = lavoro;
        // Where the front finds no third vertex, the cell by insertion, as the engine has it.
        if (ContornoRiferimento(lavoro, fatti) != 0) {
            std::vector<TriangolazioneCella::Punto> punti;
            for (const PuntoVolume& p : dati)
                punti.push_back({p.X, p.Y, p.Z1});
            // The front may have written some triangles before it gave up; left in, they would
            // overlap the new ones.
            fatti.clear();
            for (const std::array<int, 3>& v : TriangolaCellaPerInserimento(punti)) {
                ITri f;
                const PuntoVolume &a = dati[size_t(v[0])], &b = dati[size_t(v[1])],
                                  &c = dati[size_t(v[2])];
                f.XA = a.X, f.YA = a.Y, f.ZA = a.Z1;
                f.XB = b.X, f.YB = b.Y, f.ZB = b.Z1;
                f.XC = c.X, f.YC = c.Y, f.ZC = c.Z1;
                fatti.push_back(f);
            }
        }
        for (const ITri& f : fatti) {
            double x[3], y[3], z[3];
            Vertici(f, x, y, z);
            const QString n[3] = {f.VERTICE_A, f.VERTICE_B, f.VERTICE_C};
            // The names here are local to the cell, or empty after the insertion. That does no
            // harm, since the overlay names its points by position.
            nuovi.push_back({OrdinaVertici(n, x, y, z), r.Origine});
        }
    }
    m.Lista = std::move(nuovi);
}

std::vector<PuntoVolume> ListaVertici(const ModelloRif& m) {
    std::vector<PuntoVolume> vertici;
    for (const TriRif& r : m.Lista) {
        CercaAggiungiPunto(vertici, r.T.XA, r.T.YA, r.T.ZA, 999999.999);
        CercaAggiungiPunto(vertici, r.T.XB, r.T.YB, r.T.ZB, 999999.999);
        CercaAggiungiPunto(vertici, r.T.XC, r.T.YC, r.T.ZC, 999999.999);
    }
    return vertici;
}

// Holds references to the models and to the result lists, which must outlive it. W is the polygon
// being worked on, Contatore the next point name, and Tralasciati counts pieces given up because a
// crossing they need was not found.
struct Sovrapposizione {
    ModelloRif& A;
    ModelloRif& B;
    std::vector<PuntoVolume>& Punti;
    std::vector<ITri>& Volume;
    int Contatore = 1;
    int Tralasciati = 0;
    std::vector<PuntoVolume> W;

    // Compares the position in plan only, so a place has one point, whichever model registered it
    // first.
    int Cerca(double x, double y) const {
        for (size_t i = 0; i < Punti.size(); ++i)
            if (std::abs(Punti[i].X - x) < T && std::abs(Punti[i].Y - y) < T)
                return int(i);
        return -1;
    }

    // Orders the corners of W by direction from their mean. For a convex polygon that point lies
    // inside, so the order runs round the outline and Ventaglio can fan it. The factor 200/pi does
    // not affect the order. W must not be empty.
    void Angoli() {
        double cx = 0, cy = 0;
        for (const PuntoVolume& p : W)
            cx += p.X, cy += p.Y;
        cx /= double(W.size()), cy /= double(W.size());
        for (PuntoVolume& p : W)
            p.Angolo = CalcolaAngoloDirezione(cx, cy, p.X, p.Y) * 200 / std::numbers::pi;
        QuicksortAngolo(W, 0, int(W.size()) - 1);
    }

    void Nuovo(PuntoVolume& p, double z1, double z2) {
        p.Nome = QString::number(Contatore++);
        Punti.push_back({p.Nome, p.X, p.Y, z1, z2, 0});
    }

    // A known point hands over its name and both elevations, so neighbouring pieces agree exactly
    // at shared corners. A new one gets them from the two original planes, and the elevation that
    // Aggiungi stored in W is overwritten.
    void RegistraCoppia(const ITri& pianoA, const ITri& pianoB) {
        for (PuntoVolume& p : W) {
            const int i = Cerca(p.X, p.Y);
            if (i >= 0) {
                p.Nome = Punti[size_t(i)].Nome, p.Z1 = Punti[size_t(i)].Z1,
                p.Z2 = Punti[size_t(i)].Z2;
            } else {
                p.Z1 = Piano(pianoA, p.X, p.Y), p.Z2 = Piano(pianoB, p.X, p.Y);
                Nuovo(p, p.Z1, p.Z2);
            }
        }
    }

    // A known point gives its name alone; the elevation in W, on this model's own surface, stays.
    // A new point has 999999.999 for the other model. With pieni, the first two places are skipped
    // where they hold no crossing.
    void RegistraUno(bool suA, const bool* pieni = nullptr) {
        for (size_t k = 0; k < W.size(); ++k) {
            if (pieni && k < 2 && !pieni[k])
                continue;
            PuntoVolume& p = W[k];
            const int i = Cerca(p.X, p.Y);
            if (i >= 0)
                p.Nome = Punti[size_t(i)].Nome;
            else
                Nuovo(p, suA ? p.Z1 : 999999.999, suA ? 999999.999 : p.Z1);
        }
    }

    // ZA to ZC take the elevations of model A and ZR1 to ZR3 those of B. In a common piece NZ is B
    // minus A, so 100 below 101 gives 1. For a piece of one model Z1 holds its own elevation,
    // whichever model it is, and the other three are set to 999999.999.
    void Pezzo(bool comune, bool suA, const PuntoVolume& p, const PuntoVolume& q,
               const PuntoVolume& r) {
        ITri t;
        t.VERTICE_A = p.Nome, t.XA = p.X, t.YA = p.Y;
        t.VERTICE_B = q.Nome, t.XB = q.X, t.YB = q.Y;
        t.VERTICE_C = r.Nome, t.XC = r.X, t.YC = r.Y;
        if (comune) {
            t.ZA = p.Z1, t.ZB = q.Z1, t.ZC = r.Z1;
            t.ZR1 = p.Z2, t.ZR2 = q.Z2, t.ZR3 = r.Z2;
            t.NZA = p.Z2 - p.Z1, t.NZB = q.Z2 - q.Z1, t.NZC = r.Z2 - r.Z1;
        } else if (suA) {
            t.ZA = p.Z1, t.ZB = q.Z1, t.ZC = r.Z1;
            t.ZR1 = t.ZR2 = t.ZR3 = 999999.999;
        } else {
            t.ZA = t.ZB = t.ZC = 999999.999;
            t.ZR1 = p.Z1, t.ZR2 = q.Z1, t.ZR3 = r.Z1;
        }
        Volume.push_back(t);
    }

    // Polygons of n corners give n - 2 triangles from the first corner: five give 0-1-2, 0-2-3,
    // 0-3-4. W must be in order round the outline; with fewer than three points nothing is
    // written.
    void Ventaglio(bool comune, bool suA) {
        for (size_t k = 0; k + 2 < W.size(); ++k)
            Pezzo(comune, suA, W[0], W[k + 1], W[k + 2]);
    }

    // Points of a polygon are one only where they coincide.
    void Aggiungi(double x, double y, double z) {
        for (const PuntoVolume& p : W)
            if (std::abs(p.X - x) < T && std::abs(p.Y - y) < T)
                return;
        W.push_back({QString(), x, y, z, 0, 0});
    }

    // The pass of the common pieces, as the Part walks it.
    void Coppie() {
        const int nA = int(A.Lista.size()), nB = int(B.Lista.size());
        double minB = 1e300, maxB = -1e300;
        for (const TriRif& r : B.Lista)
            minB = std::min(minB, r.T.XA), maxB = std::max({maxB, r.T.XB, r.T.XC});
        // Drops the triangles at the end of A that lie wholly to the right of B. The limit set
        // below lets one more through, which the tests of the inner loop discard.
        int k = nA - 1;
        while (k >= 0 && A.Lista[size_t(k)].T.XA > maxB && A.Lista[size_t(k)].T.XB > maxB &&
               A.Lista[size_t(k)].T.XC > maxB)
            --k;
        const int fine = std::min(k + 1, nA - 1);
        int inizio = 0;
        while (inizio < nA) {
            const ITri& t = A.Lista[size_t(inizio)].T;
            if (t.XA >= minB || t.XB >= minB || t.XC >= minB)
                break;
            ++inizio;
        }
        int spazzata = 0;
        for (int i = inizio; i < nA && i <= fine; ++i) {
            TriRif& ra = A.Lista[size_t(i)];
            ITri& ta = ra.T;
            const double yMin = std::min({ta.YA, ta.YB, ta.YC}),
                         yMax = std::max({ta.YA, ta.YB, ta.YC});
            // Triangles of B that end to the left of this one also end to the left of the next
            // ones in A, whose XA does not fall by more than the tolerance. So the start of the
            // sweep moves forward and is kept between rounds.
            for (int j = spazzata; j < nB; ++j)
                if (!(B.Lista[size_t(j)].T.XC < ta.XA)) {
                    spazzata = j;
                    break;
                }
            for (int j = spazzata; j < nB; ++j) {
                TriRif& rb = B.Lista[size_t(j)];
                ITri& tb = rb.T;
                // B is ordered by XA, so the following triangles start beyond this one too. A
                // triangle that ends too early proves nothing about those after it, and is just
                // passed over.
                if (tb.XA > ta.XC)
                    break;
                if (tb.XC < ta.XA || std::min({tb.YA, tb.YB, tb.YC}) > yMax ||
                    std::max({tb.YA, tb.YB, tb.YC}) < yMin)
                    continue;
                W.clear();
                const double ax[4] = {ta.XA, ta.XB, ta.XC, ta.XA},
                             ay[4] = {ta.YA, ta.YB, ta.YC, ta.YA};
                const double az[3] = {ta.ZA, ta.ZB, ta.ZC};
                const double bx[4] = {tb.XA, tb.XB, tb.XC, tb.XA},
                             by[4] = {tb.YA, tb.YB, tb.YC, tb.YA};
                const double bz[3] = {tb.ZA, tb.ZB, tb.ZC};
                // The common part of two triangles is convex, and its corners are the crossings of
                // the sides plus the corners of each that lie in the other. The elevation 0 is a
                // filler until RegistraCoppia sets both.
                for (int ea = 0; ea < 3; ++ea)
                    for (int eb = 0; eb < 3; ++eb) {
                        double xp, yp, xq, yq;
                        const int n = Incrocio(xp, yp, xq, yq, ax[ea], ay[ea], ax[ea + 1],
                                               ay[ea + 1], bx[eb], by[eb], bx[eb + 1], by[eb + 1]);
                        if (n >= 1)
                            Aggiungi(xp, yp, 0);
                        if (n == 2)
                            Aggiungi(xq, yq, 0);
                    }
                for (int v = 0; v < 3; ++v)
                    if (ControllaPuntoInTriangolo(ax[v], ay[v], 0, bx[0], by[0], 0, bx[1], by[1], 0,
                                                  bx[2], by[2], 0)) {
                        Aggiungi(ax[v], ay[v], az[v]);
                        // The bits add up over the pairs: corners A and C covered, even by
                        // different triangles, give 1 + 4 = 5. They are set even where the two
                        // triangles merely touch and no piece follows.
                        ta.MascheraVertici |= 1 << v;
                    }
                for (int v = 0; v < 3; ++v)
                    if (ControllaPuntoInTriangolo(bx[v], by[v], 0, ax[0], ay[0], 0, ax[1], ay[1], 0,
                                                  ax[2], ay[2], 0)) {
                        Aggiungi(bx[v], by[v], bz[v]);
                        tb.MascheraVertici |= 1 << v;
                    }
                // Fewer than three points mean contact at a corner or along a side, with no area
                // in common.
                if (W.size() >= 3) {
                    Angoli();
                    RegistraCoppia(A.Piani[size_t(ra.Origine)], B.Piani[size_t(rb.Origine)]);
                    Ventaglio(true, true);
                }
            }
        }
    }

    struct Vx {
        double X, Y, Z;
    };

    // The nearest crossing found so far, at distance D from its reference corner. While Pieno is
    // false the coordinates are zeros and not a point.
    struct Slot {
        bool Pieno = false;
        double X = 0, Y = 0, Z = 0, D = 0;
    };

    // Calls f for each crossing of the segment with the three sides of t. A crossing at a corner
    // of t is reported by both sides there, so f has to accept repeats.
    static void Incroci(const Vx& p, const Vx& q, const ITri& t,
                        const std::function<void(double, double)>& f) {
        const double x[4] = {t.XA, t.XB, t.XC, t.XA}, y[4] = {t.YA, t.YB, t.YC, t.YA};
        for (int e = 0; e < 3; ++e) {
            double xp, yp, xq, yq;
            const int n =
                Incrocio(xp, yp, xq, yq, p.X, p.Y, q.X, q.Y, x[e], y[e], x[e + 1], y[e + 1]);
            if (n >= 1)
                f(xp, yp);
            if (n == 2)
                f(xq, yq);
        }
    }

    // Keeps the crossing nearest to v, the first one on a tie. Its elevation is interpolated along
    // a-b, a side of the model being worked on.
    static void Prova(Slot& s, double x, double y, const Vx& v, const Vx& a, const Vx& b) {
        const double d = CalcolaDistanza2D(x, y, v.X, v.Y);
        if (!s.Pieno || d < s.D) {
            s = {true, x, y, CalcolaQuotaSuSegmento(a.X, a.Y, a.Z, b.X, b.Y, b.Z, x, y), d};
        }
    }

    // Writes what each triangle of propri has outside the other model. The mask left by Coppie
    // tells how many corners are covered: at 7 nothing is written, and otherwise the number of
    // free corners decides the shape. Both lists must be ordered by XA.
    void Uno(ModelloRif& propri, const ModelloRif& altri, bool suA) {
        for (const TriRif& r : propri.Lista) {
            const ITri& t = r.T;
            const int m = t.MascheraVertici;
            if (m == 7)
                continue;
            const Vx a{t.XA, t.YA, t.ZA}, b{t.XB, t.YB, t.ZB}, c{t.XC, t.YC, t.ZC};
            Vx v[3];
            // Turns the corners so that one piece of code serves each count. With two covered,
            // v[0] is the free one: mask 3 covers A and B, so v[0] is C. With one covered it goes
            // to v[2]: mask 1 puts A there. Masks 6, 4 and 0 already fit the order a, b, c.
            switch (m) {
            case 3:
                v[0] = c, v[1] = a, v[2] = b;
                break;
            case 5:
                v[0] = b, v[1] = a, v[2] = c;
                break;
            case 1:
                v[0] = b, v[1] = c, v[2] = a;
                break;
            case 2:
                v[0] = a, v[1] = c, v[2] = b;
                break;
            default:
                v[0] = a, v[1] = b, v[2] = c;
                break;
            }
            // The other model's triangles are gathered from a strip 5 wider on each side in X. It
            // is only a first selection; some of them may not touch this triangle.
            const double lo = std::min({t.XA, t.XB, t.XC}) - 5,
                         hi = std::max({t.XA, t.XB, t.XC}) + 5;
            std::vector<const ITri*> insieme;
            size_t j = 0;
            while (j < altri.Lista.size()) {
                const ITri& o = altri.Lista[j].T;
                if (o.XA >= lo || o.XB >= lo || o.XC >= lo)
                    break;
                ++j;
            }
            for (; j < altri.Lista.size(); ++j) {
                const ITri& o = altri.Lista[j].T;
                if (o.XA > hi && o.XB > hi && o.XC > hi)
                    break;
                insieme.push_back(&o);
            }
            auto punto = [](const Vx& p) { return PuntoVolume{QString(), p.X, p.Y, p.Z, 0, 0}; };
            auto slotPunto = [](const Slot& s) {
                return PuntoVolume{QString(), s.X, s.Y, s.Z, 0, 0};
            };
            // A vertex of the other model inside, away from the corners: the exact
            // difference, polygon by polygon.
            bool dentro = false;
            for (const ITri* o : insieme)
                for (const Vx& q :
                     {Vx{o->XA, o->YA, 0}, Vx{o->XB, o->YB, 0}, Vx{o->XC, o->YC, 0}}) {
                    bool angolo = false;
                    // A vertex shared by both models is no sign of an overlap inside, so the
                    // triangle's own corners are left out.
                    for (const Vx& p : {a, b, c})
                        angolo = angolo || (std::abs(q.X - p.X) < T && std::abs(q.Y - p.Y) < T);
                    dentro = dentro ||
                             (!angolo && ControllaPuntoInTriangolo(q.X, q.Y, 0, t.XA, t.YA, 0, t.XB,
                                                                   t.YB, 0, t.XC, t.YC, 0));
                }
            if (dentro) {
                const double x[3] = {t.XA, t.XB, t.XC}, y[3] = {t.YA, t.YB, t.YC},
                             z[3] = {t.ZA, t.ZB, t.ZC};
                // Within this block the name hides the parameter altri: here it holds the x, y
                // corners of the gathered triangles, without elevations.
                std::vector<std::array<double, 6>> altri;
                for (const ITri* o : insieme)
                    altri.push_back({o->XA, o->YA, o->XB, o->YB, o->XC, o->YC});
                for (const std::vector<VerticePoligono>& p :
                     ParteFuoriDaiTriangoli(x, y, z, altri)) {
                    W.clear();
                    for (const VerticePoligono& q : p)
                        W.push_back({QString(), q.X, q.Y, q.Z, 0, 0});
                    RegistraUno(suA);
                    Ventaglio(false, suA);
                }
                continue;
            }
            // One free corner: what remains is the triangle between it and the nearest crossing on
            // each of its two sides.
            if (m == 3 || m == 5 || m == 6) {
                Slot s0, s1;
                for (const ITri* o : insieme) {
                    Incroci(v[0], v[1], *o,
                            [&](double x, double y) { Prova(s0, x, y, v[0], v[0], v[1]); });
                    Incroci(v[0], v[2], *o,
                            [&](double x, double y) { Prova(s1, x, y, v[0], v[0], v[2]); });
                }
                // Without a crossing on both sides the piece has no third corner. It is counted
                // and left out rather than guessed.
                if (!s0.Pieno || !s1.Pieno) {
                    ++Tralasciati;
                    continue;
                }
                W = {slotPunto(s0), slotPunto(s1), punto(v[0])};
                RegistraUno(suA);
                Ventaglio(false, suA);
            } else if (m == 1 || m == 2 || m == 4) {
                Slot s0, s1;
                // Places 0 and 1 are kept for the crossings on the sides towards the covered
                // corner and refreshed for each triangle. Crossings on the side between the two
                // free corners follow from place 2.
                W = {PuntoVolume{}, PuntoVolume{}};
                for (const ITri* o : insieme) {
                    Incroci(v[0], v[2], *o,
                            [&](double x, double y) { Prova(s0, x, y, v[0], v[0], v[2]); });
                    Incroci(v[1], v[2], *o,
                            [&](double x, double y) { Prova(s1, x, y, v[1], v[1], v[2]); });
                    W[0] = slotPunto(s0), W[1] = slotPunto(s1);
                    Incroci(v[0], v[1], *o, [&](double x, double y) {
                        for (size_t k = 0; k < W.size(); ++k) {
                            // An empty slot holds 0, 0 and would swallow a real crossing at the
                            // origin, so it is not compared.
                            if (k == 0 && !s0.Pieno)
                                continue;
                            if (k == 1 && !s1.Pieno)
                                continue;
                            if (std::abs(W[k].X - x) < T && std::abs(W[k].Y - y) < T)
                                return;
                        }
                        W.push_back({QString(), x, y,
                                     CalcolaQuotaSuSegmento(v[0].X, v[0].Y, v[0].Z, v[1].X, v[1].Y,
                                                            v[1].Z, x, y),
                                     0, 0});
                    });
                }
                // The side between the free corners is not crossed, so one piece remains: both
                // free corners and the two crossings, a quadrilateral that the fan splits in two.
                if (W.size() == 2) {
                    if (!s0.Pieno || !s1.Pieno) {
                        ++Tralasciati;
                        continue;
                    }
                    // When both crossings are the same point, for example at the covered corner,
                    // one goes and the piece is a triangle.
                    if (std::abs(W[0].X - W[1].X) < T && std::abs(W[0].Y - W[1].Y) < T)
                        W.erase(W.begin());
                    W.push_back(punto(v[0]));
                    W.push_back(punto(v[1]));
                    Angoli();
                    RegistraUno(suA);
                    Ventaglio(false, suA);
                    continue;
                }
                // The other model reaches through the side between the free corners and leaves two
                // separate triangles. Each takes a free corner, its slot and the crossing nearest
                // to it; the search starts at 2, which exists because W holds more than the two
                // slots.
                size_t k1 = 2, k2 = 2;
                for (size_t k = 3; k < W.size(); ++k) {
                    if (CalcolaDistanza2D(W[k].X, W[k].Y, v[0].X, v[0].Y) <
                        CalcolaDistanza2D(W[k1].X, W[k1].Y, v[0].X, v[0].Y))
                        k1 = k;
                    if (CalcolaDistanza2D(W[k].X, W[k].Y, v[1].X, v[1].Y) <
                        CalcolaDistanza2D(W[k2].X, W[k2].Y, v[1].X, v[1].Y))
                        k2 = k;
                }
                W.push_back(punto(v[0]));
                W.push_back(punto(v[1]));
                // Empty slots are no points: they are not listed.
                const bool pieni[2] = {s0.Pieno, s1.Pieno};
                RegistraUno(suA, pieni);
                // The two free corners were added last, so v[1] is at n - 1 and v[0] at n - 2.
                const size_t n = W.size();
                if (s1.Pieno)
                    Pezzo(false, suA, W[n - 1], W[1], W[k2]);
                else
                    ++Tralasciati;
                if (s0.Pieno)
                    Pezzo(false, suA, W[n - 2], W[0], W[k1]);
                else
                    ++Tralasciati;
            } else {
                // No corner is covered, yet the other model may still cut through. Side e runs
                // from v[e] to the next corner, the last one back to v[0].
                W.clear();
                for (const ITri* o : insieme)
                    for (int e = 0; e < 3; ++e) {
                        const Vx& p = v[e];
                        const Vx& q = v[(e + 1) % 3];
                        Incroci(p, q, *o, [&](double x, double y) {
                            Aggiungi(x, y,
                                     CalcolaQuotaSuSegmento(p.X, p.Y, p.Z, q.X, q.Y, q.Z, x, y));
                        });
                    }
                // A crossing at a corner is mere contact and would give pieces without area, so
                // only those along the sides are kept.
                std::vector<PuntoVolume> restanti;
                for (const PuntoVolume& p : W) {
                    bool vertice = false;
                    for (const Vx& q : v)
                        vertice = vertice || (std::abs(p.X - q.X) < T && std::abs(p.Y - q.Y) < T);
                    if (!vertice)
                        restanti.push_back(p);
                }
                W = restanti;
                // No cut at all: the triangle lies wholly outside the other model and is written
                // whole.
                if (W.empty()) {
                    W = {punto(v[0]), punto(v[1]), punto(v[2])};
                    RegistraUno(suA);
                    Pezzo(false, suA, W[0], W[1], W[2]);
                    continue;
                }
                auto sul = [&](const PuntoVolume& p, int e) {
                    const Vx& s = v[e];
                    const Vx& f = v[(e + 1) % 3];
                    return CalcolaDistanzaPuntoSegmento(p.X, p.Y, s.X, s.Y, f.X, f.Y) < T;
                };
                // The side that holds all the crossings, or -1 when they are spread over more than
                // one. The last side wins if several fit.
                int unico = -1;
                for (int e = 0; e < 3; ++e) {
                    bool tutti = true;
                    for (const PuntoVolume& p : W)
                        tutti = tutti && sul(p, e);
                    if (tutti)
                        unico = e;
                }
                bool toccato[3] = {false, false, false};
                for (int e = 0; e < 3; ++e)
                    for (const PuntoVolume& p : W)
                        toccato[e] = toccato[e] || sul(p, e);
                const size_t n = W.size();
                W.push_back(punto(v[0]));
                W.push_back(punto(v[1]));
                W.push_back(punto(v[2]));
                RegistraUno(suA);
                // Index of the crossing on side e nearest to corner vi, or -1 when that side has
                // none. The corners themselves, stored from n on, are not looked at.
                auto C = [&](int vi, int e) {
                    int best = -1;
                    double bd = 0;
                    for (size_t k = 0; k < n; ++k)
                        if (sul(W[k], e)) {
                            const double d = CalcolaDistanza2D(W[k].X, W[k].Y, v[vi].X, v[vi].Y);
                            if (best < 0 || d < bd)
                                best = int(k), bd = d;
                        }
                    return best;
                };
                // Copied after RegistraUno, so that they carry their names into the pieces.
                const PuntoVolume V1 = W[n], V2 = W[n + 1], V3 = W[n + 2];
                auto pv = [&](const PuntoVolume& p, const PuntoVolume& q, int c) {
                    if (c >= 0)
                        Pezzo(false, suA, p, q, W[size_t(c)]);
                };
                auto pc = [&](const PuntoVolume& p, int c1, const PuntoVolume& q) {
                    if (c1 >= 0)
                        Pezzo(false, suA, p, W[size_t(c1)], q);
                };
                // With diversi the piece is dropped when both crossings are the same point, as it
                // would have no area.
                auto pcc = [&](const PuntoVolume& p, int c1, int c2, bool diversi) {
                    if (c1 >= 0 && c2 >= 0 && !(diversi && c1 == c2))
                        Pezzo(false, suA, p, W[size_t(c1)], W[size_t(c2)]);
                };
                // Rows 0 to 2: the crossings are on that side alone. Rows 3 to 5: side 0, 1 or 2
                // is the one left untouched. Row 6: the three sides are cut.
                int riga = unico;
                if (riga < 0)
                    riga = !toccato[0] ? 3 : !toccato[1] ? 4 : !toccato[2] ? 5 : 6;
                if (riga == 0) {
                    // The opposite corner is joined to the outermost crossings: one triangle on
                    // V1, one on V2, and the part between the two crossings is not written.
                    pv(V1, V3, C(0, 0));
                    pv(V2, V3, C(1, 0));
                } else if (riga == 1) {
                    pv(V1, V2, C(1, 1));
                    pv(V3, V1, C(2, 1));
                } else if (riga == 2) {
                    pv(V1, V2, C(0, 2));
                    pv(V2, V3, C(2, 2));
                } else if (riga == 3) {
                    // The triangle at V3 beyond the band, then the four-sided part along the uncut
                    // side V1-V2, split in two by the line from V2 to the crossing near V1. Rows 4
                    // and 5 do the same, turned round.
                    pcc(V3, C(2, 2), C(2, 1), true);
                    pc(V1, C(0, 2), V2);
                    pcc(V2, C(1, 1), C(0, 2), false);
                } else if (riga == 4) {
                    pcc(V1, C(0, 0), C(0, 2), true);
                    pc(V2, C(1, 0), V3);
                    pcc(V3, C(2, 2), C(1, 0), false);
                } else if (riga == 5) {
                    pcc(V2, C(1, 0), C(1, 1), true);
                    pc(V1, C(0, 0), V3);
                    pcc(V3, C(2, 1), C(0, 0), false);
                } else {
                    // Each side is cut, so a triangle remains at each corner and the middle
                    // belongs to the other model.
                    pcc(V1, C(0, 0), C(0, 2), true);
                    pcc(V2, C(1, 1), C(1, 0), true);
                    pcc(V3, C(2, 2), C(2, 1), true);
                }
            }
        }
    }
};

} // namespace

// Stops with code 2 when the first model has no usable triangle and with 3 when the second has
// none, before any point or piece is written. Triangles of other models are passed over and not
// counted as discarded.
EsitoRiferimento VolumiRiferimento(const QString& modelloA, const QString& modelloB,
                                   const std::vector<ITri>& triangoli) {
    EsitoRiferimento esito;
    ModelloRif A, B;
    A.Colonna = Normale(modelloA), B.Colonna = Normale(modelloB);
    for (const ITri& t : triangoli) {
        const QString q = Normale(t.QUOTA);
        // If both names are the same the first model takes the triangles and the second stays
        // empty, which ends in code 3.
        ModelloRif* m = q == A.Colonna ? &A : q == B.Colonna ? &B : nullptr;
        if (!m)
            continue;
        // Out only when flat at the tolerance: its height over the longest side, or twice its
        // area, not above it.
        const double doppia =
            std::abs((t.XB - t.XA) * (t.YC - t.YA) - (t.XC - t.XA) * (t.YB - t.YA));
        const double lato =
            std::max({std::hypot(t.XB - t.XA, t.YB - t.YA), std::hypot(t.XC - t.XB, t.YC - t.YB),
                      std::hypot(t.XA - t.XC, t.YA - t.YC)});
        // The limit grows with the longest side: at length 10 twice the area must exceed 1e-6, at
        // 1 or less 1e-7. Written as a negation, the test also throws out coordinates that are not
        // numbers.
        if (!(doppia > T * std::max(lato, 1.0)) || Ignota(t.ZA) || Ignota(t.ZB) || Ignota(t.ZC)) {
            ++esito.Scartati;
            continue;
        }
        // The exact plan area: Heron's formula gives a sliver none.
        const double area = doppia / 2;
        double x[3], y[3], z[3];
        Vertici(t, x, y, z);
        const QString n[3] = {Normale(t.VERTICE_A), Normale(t.VERTICE_B), Normale(t.VERTICE_C)};
        ITri o = OrdinaVertici(n, x, y, z);
        o.QUOTA = q, o.AREA = area;
        // The index is the size of Piani before the plane is added, so this line has to come
        // before the next push.
        m->Lista.push_back({o, int(m->Piani.size())});
        m->Piani.push_back(o);
        m->Area += area;
    }
    if (A.Lista.empty()) {
        esito.Codice = 2;
        return esito;
    }
    if (B.Lista.empty()) {
        esito.Codice = 3;
        return esito;
    }
    OrdinaModello(A.Lista), OrdinaModello(B.Lista);
    const std::vector<PuntoVolume> verticiB = ListaVertici(B);
    // Each model is cut at the vertices the other had when loaded. A is copied here because the
    // next line replaces its list by the pieces.
    ModelloRif caricatoA = A;
    Affina(A, verticiB);
    Affina(B, ListaVertici(caricatoA));
    // The cutting has mixed up the order of XA that Coppie and Uno rely on for their early exits.
    OrdinaModello(A.Lista), OrdinaModello(B.Lista);
    esito.TriangoliA = int(A.Lista.size()), esito.TriangoliB = int(B.Lista.size());
    esito.AreaA = A.Area, esito.AreaB = B.Area;
    Sovrapposizione s{A, B, esito.Punti, esito.Volume, 1, 0, {}};
    s.Coppie();
    s.Uno(A, B, true);
    s.Uno(B, A, false);
    esito.Tralasciati = s.Tralasciati;
    CalcolaVolumiPrismi(esito.Volume);
    return esito;
}

// --- random models ---

double AreaPoligono(const std::vector<std::pair<double, double>>& poligono) {
    // The sign follows the direction: positive when the corners run counter-clockwise, negative
    // when clockwise. The unit square from the origin adds 0, 0.5, 0.5 and 0 and gives 1. The last
    // corner is joined to the first.
    double area = 0;
    for (size_t k = 0; k < poligono.size(); ++k) {
        const auto [x0, y0] = poligono[k];
        const auto [x1, y1] = poligono[(k + 1) % poligono.size()];
        area += (x0 * y1 - x1 * y0) / 2;
    }
    return area;
}

// Builds a random triangulated terrain inside o.Poligono. The draws come from o.Seme alone and in
// a fixed sequence, so a change in their order or number changes the models that follow from a
// given seed.
std::vector<ITri> ModelloDiProva(const QString& quota, const OpzioniModello& o) {
    std::mt19937 g(o.Seme);
    std::uniform_real_distribution<double> u(0, 1);
    // With a step of 0.5 a value of 1.3 becomes 1.5. A step of 0 or less leaves the value as it
    // is.
    auto arrotonda = [&](double v) {
        return o.Arrotonda > 0 ? std::round(v / o.Arrotonda) * o.Arrotonda : v;
    };
    std::vector<IPunti> punti;
    auto aggiungi = [&](double x, double y) {
        x = arrotonda(x), y = arrotonda(y);
        // Returns the existing point when rounding has brought two together, so lines that meet
        // there share one point and one name.
        for (size_t k = 0; k < punti.size(); ++k)
            if (std::abs(punti[k].X - x) < 1e-6 && std::abs(punti[k].Y - y) < 1e-6)
                return k;
        punti.push_back({QString::number(punti.size() + 1), x, y, o.Quota(x, y), "Q"});
        return punti.size() - 1;
    };
    std::vector<::ICont> contorno, linee;
    auto linea = [&](size_t a, size_t b, const char* tipo) {
        const IPunti& p = punti[a];
        const IPunti& q = punti[b];
        return ::ICont{p.Nome, p.X, p.Y, p.Z, q.Nome, q.X, q.Y, q.Z, "Q", tipo};
    };
    std::vector<size_t> bordo;
    const auto& P = o.Poligono;
    for (size_t k = 0; k < P.size(); ++k) {
        const auto [x0, y0] = P[k];
        const auto [x1, y1] = P[(k + 1) % P.size()];
        const double l = std::hypot(x1 - x0, y1 - y0);
        bordo.push_back(aggiungi(x0, y0));
        // Random spacing about `Passo` along the side.
        double t = o.Passo * (0.5 + u(g)) / l;
        // Steps are between 0.5 and 1.5 times Passo, and the last point stays at least 0.3 Passo
        // from the next corner before rounding. With Passo 10 on a side of 100 the points are 5 to
        // 15 apart and end before 97.
        while (t < 1 - 0.3 * o.Passo / l) {
            bordo.push_back(aggiungi(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t));
            t += o.Passo * (0.5 + u(g)) / l;
        }
    }
    for (size_t k = 0; k < bordo.size(); ++k)
        contorno.push_back(linea(bordo[k], bordo[(k + 1) % bordo.size()], "C"));
    for (const auto& [a, b] : o.Linee) {
        const size_t pa = aggiungi(a.first, a.second), pb = aggiungi(b.first, b.second);
        linee.push_back(linea(pa, pb, "D"));
    }
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& [x, y] : P)
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    const double margine = o.Passo * 0.3;
    int messi = 0, tentativi = 0;
    // The number of attempts is limited, so a narrow outline or a dense set of lines gives fewer
    // points instead of an endless loop: for 10 points at most 1100 tries.
    while (messi < o.Interni && tentativi++ < 100 * o.Interni + 100) {
        const double x = arrotonda(x0 + (x1 - x0) * u(g)), y = arrotonda(y0 + (y1 - y0) * u(g));
        if (!ControllaPuntoInContorno(x, y, "Q", contorno))
            continue;
        // Away from the sides and the break lines, so that the terrain triangulation never
        // meets a point on a line.
        bool lontano = true;
        for (const ::ICont& l : contorno)
            lontano =
                lontano && CalcolaDistanzaPuntoSegmento(x, y, l.XA, l.YA, l.XB, l.YB) > margine;
        for (const ::ICont& l : linee)
            lontano =
                lontano && CalcolaDistanzaPuntoSegmento(x, y, l.XA, l.YA, l.XB, l.YB) > margine;
        if (!lontano)
            continue;
        aggiungi(x, y);
        ++messi;
    }
    // The outline goes in twice, alone and together with the break lines. "Q" is a working name
    // common to points and lines; the triangles get the real model name afterwards.
    std::vector<::ICont> aperto = contorno, lati = contorno;
    lati.insert(lati.end(), linee.begin(), linee.end());
    std::vector<ITri> triangoli;
    TriangolaPuntiStrato(punti, aperto, lati, "Q", triangoli);
    for (ITri& t : triangoli)
        t.QUOTA = quota;
    return triangoli;
}

// Appends a square as two triangles, its corners named 1 to 4 counter-clockwise from (x0, y0).
// They share the diagonal 1-3, or 2-4 with altraDiagonale, so two models over the same square can
// cross. The names start again at 1 in each call and do not identify a point across squares.
void QuadratoDiProva(std::vector<ITri>& lista, const char* modello, double x0, double y0,
                     double lato, bool altraDiagonale,
                     const std::function<double(double, double)>& quota) {
    const double x1 = x0 + lato, y1 = y0 + lato;
    const double v[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const int tri[2][2][3] = {{{0, 1, 2}, {0, 2, 3}}, {{0, 1, 3}, {1, 2, 3}}};
    for (const auto& indici : tri[altraDiagonale ? 1 : 0]) {
        ITri t;
        t.QUOTA = modello;
        double* campi[3][3] = {{&t.XA, &t.YA, &t.ZA}, {&t.XB, &t.YB, &t.ZB}, {&t.XC, &t.YC, &t.ZC}};
        QString* nomi[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
        for (int k = 0; k < 3; ++k) {
            const double x = v[indici[k]][0], y = v[indici[k]][1];
            *nomi[k] = QString::number(indici[k] + 1);
            *campi[k][0] = x, *campi[k][1] = y, *campi[k][2] = quota(x, y);
        }
        lista.push_back(t);
    }
}

void LeggiPezziVolume(const PezziVolume& pezzi, std::vector<PuntoVolume>& punti,
                      std::vector<ITri>& triangoli) {
    // Reads the pieces in one go, from the first to the full count. The point list is emptied
    // before it is filled, so what the caller had in it is lost.
    pezzi.Leggi(0, pezzi.ContaPezzi(), triangoli);
    punti.clear();
    for (qsizetype i = 0; i < pezzi.ContaPunti(); ++i)
        punti.push_back(pezzi.Punto(i));
}
