/*
 * Measures closed polygon rings with holes, compares them, and cuts them against each other or at
 * their own crossings. A ring is stored with its last vertex repeating the first; Normalizza
 * establishes that form, and area, reversal, rotation and comparison run it before they work. The
 * helpers mostly drop the closing copy and wrap the index instead. Containment questions end in
 * ClassificaPunto, and nearness is judged against TolleranzaGeometrica almost throughout.
 * Intersezione is a fixed chain: orient the rings, cut their edges against each other, merge the
 * points into nodes, keep segments by their middle point, link them into loops, then sort the
 * loops into outer rings and holes.
 */
#include "cad/kinds/CPolig.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Close to the largest double. It seeds the minimum search and is also the distance reported for a
// ring without edges, so such a ring passes any test for being far enough from the border.
constexpr double DistanzaEnorme = 1.7e308;

// Plan position only. Work done on these points drops a vertex's height, text and values, so the
// rings that come out of an intersection carry coordinates and nothing else.
struct Punto {
    double X, Y;
};

// Height is ignored, so two vertices one above the other count as coincident and Normalizza merges
// them when they are neighbours.
double Distanza(const RPVertex& a, const RPVertex& b) {
    return CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
}

// Closer than `t`; the coordinates alone settle most pairs.
bool Vicini(const RPVertex& a, const RPVertex& b, double t) {
    return std::abs(a.X - b.X) < t && std::abs(a.Y - b.Y) < t && Distanza(a, b) < t;
}

// Farther apart than the drawing tolerance.
bool Lontani(const RPVertex& a, const RPVertex& b) {
    // Not the exact opposite of Vicini: both comparisons are strict, so a pair exactly the
    // tolerance apart is neither near nor far.
    constexpr double t = TolleranzaGeometrica;
    return std::abs(a.X - b.X) > t || std::abs(a.Y - b.Y) > t || Distanza(a, b) > t;
}

// Callers pass 0 to ask for the drawing tolerance; a larger value widens it, and the sign does not
// matter.
double Tolleranza(double tolleranza) {
    tolleranza = std::abs(tolleranza);
    return tolleranza < TolleranzaGeometrica ? TolleranzaGeometrica : tolleranza;
}

// The ring's distinct vertices: the closing copy, when there is one, left out.
std::vector<Punto> PuntiDistinti(const std::vector<RPVertex>& vertici) {
    std::vector<Punto> punti;
    punti.reserve(vertici.size());
    for (const RPVertex& v : vertici)
        punti.push_back({v.X, v.Y});
    // A closed square of five vertices yields four points, which callers walk with (i + 1) % n.
    // The size check keeps a lone vertex, whose front and back are the same element. Repeats
    // inside the ring stay.
    if (punti.size() > 1 && !(Distanza(vertici.front(), vertici.back()) > TolleranzaGeometrica))
        punti.pop_back();
    return punti;
}

// Twice the signed area: positive counter-clockwise.
double DoppiaAreaConSegno(const std::vector<Punto>& p) {
    // Shoelace sum. The unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, twice its
    // area; walked the other way it gives -2. Callers use the sign as the ring's direction.
    double somma = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Punto& a = p[i];
        const Punto& b = p[(i + 1) % p.size()];
        somma += a.X * b.Y - b.X * a.Y;
    }
    return somma;
}

// Where a point stands against a set of closed rings: on an edge within the tolerance,
// else inside when a ray towards east crosses the rings an odd number of times. Edges are
// taken half-open in Y, so a ray through a vertex counts one crossing where the boundary
// passes from one side of it to the other and none where it only touches.
int ClassificaPunto(const std::vector<std::vector<Punto>>& anelli, double x, double y) {
    // The border test covers all rings before any crossing is counted, because a point on an edge
    // would otherwise fall inside or outside by rounding.
    for (const auto& anello : anelli) {
        const size_t n = anello.size();
        for (size_t i = 0; i < n && n > 0; ++i) {
            const Punto& a = anello[i];
            const Punto& b = anello[(i + 1) % n];
            if (CalcolaDistanzaPuntoSegmento(x, y, a.X, a.Y, b.X, b.Y) < TolleranzaGeometrica)
                return PuntoSulBordo;
        }
    }
    // One flag is toggled by all rings together, so a point within an outer ring and also within a
    // hole ring crosses an even number of edges and comes out as outside.
    bool dentro = false;
    for (const auto& anello : anelli) {
        const size_t n = anello.size();
        for (size_t i = 0; i < n; ++i) {
            const Punto& a = anello[i];
            const Punto& b = anello[(i + 1) % n];
            // Skips edges with both ends on the same side of the ray. Horizontal edges fall here
            // too, which keeps the division below from having a zero divisor.
            if ((a.Y <= y) == (b.Y <= y))
                continue;
            const double xi = a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y);
            // For a square from 0 to 10 and the point (5,5), the right edge is met at x = 10 and
            // toggles, the left one at x = 0 does not, so the point is inside.
            if (xi > x)
                dentro = !dentro;
        }
    }
    return dentro ? PuntoDentro : PuntoFuori;
}

// Two segments crossing at a point farther than the tolerance from all four end points.
bool IncrocioInterno(const RPVertex& a, const RPVertex& b, const RPVertex& c, const RPVertex& d,
                     double& x, double& y) {
    // Solves a + t*r = c + u*s with cross products; t and u are the positions along the two
    // segments, 0 at the start and 1 at the end.
    const double rx = b.X - a.X, ry = b.Y - a.Y, sx = d.X - c.X, sy = d.Y - c.Y;
    const double denominatore = rx * sy - ry * sx;
    // Parallel segments have no single meeting point, so overlapping collinear edges are also
    // reported as not crossing.
    if (denominatore == 0)
        return false;
    const double qx = c.X - a.X, qy = c.Y - a.Y;
    const double t = (qx * sy - qy * sx) / denominatore;
    const double u = (qx * ry - qy * rx) / denominatore;
    if (t <= 0 || t >= 1 || u <= 0 || u >= 1)
        return false;
    x = a.X + t * rx;
    y = a.Y + t * ry;
    // Meetings at a vertex are refused. DividiAutoIntersecante depends on this: once a crossing
    // has been inserted as a vertex, the shortened edges meet there at their ends and the same
    // crossing is not found again.
    for (const RPVertex* v : {&a, &b, &c, &d})
        if (CalcolaDistanza2D(x, y, v->X, v->Y) <= TolleranzaGeometrica)
            return false;
    return true;
}

// The pairs of edges of a ring whose boxes overlap, found by a sweep along X so that long
// rings are not compared edge by edge.
template <class Visita> void PerCoppieDiLati(const std::vector<RPVertex>& v, Visita visita) {
    if (v.size() < 3)
        return;
    // The ring holds its closing copy, so edge i runs from vertex i to i + 1 without wrapping and
    // there is one edge fewer than vertices.
    const size_t lati = v.size() - 1;
    // A short ring is quicker compared edge by edge than sorted.
    constexpr size_t LatiPochi = 16;
    if (lati <= LatiPochi) {
        for (size_t i = 0; i < lati; ++i)
            for (size_t j = i + 1; j < lati; ++j)
                if (visita(i, j))
                    return;
        return;
    }
    std::vector<size_t> ordine(lati);
    std::iota(ordine.begin(), ordine.end(), 0);
    auto minimo = [&](size_t i) { return std::min(v[i].X, v[i + 1].X); };
    auto massimo = [&](size_t i) { return std::max(v[i].X, v[i + 1].X); };
    std::sort(ordine.begin(), ordine.end(),
              [&](size_t a, size_t b) { return minimo(a) < minimo(b); });
    for (size_t p = 0; p < ordine.size(); ++p) {
        const size_t i = ordine[p];
        const double fine = massimo(i) + TolleranzaGeometrica;
        const double basso = std::min(v[i].Y, v[i + 1].Y), alto = std::max(v[i].Y, v[i + 1].Y);
        // Edges are sorted by their left end, so the first one starting beyond this edge's right
        // end proves that all later ones do too. This early stop is what spares the full
        // comparison.
        for (size_t q = p + 1; q < ordine.size() && minimo(ordine[q]) <= fine; ++q) {
            const size_t j = ordine[q];
            if (std::max(v[j].Y, v[j + 1].Y) < basso - TolleranzaGeometrica ||
                std::min(v[j].Y, v[j + 1].Y) > alto + TolleranzaGeometrica)
                continue;
            // The visitor receives the smaller index first whatever the sweep order, because
            // AutoIntersecante recognises neighbouring edges by j > i + 1. A true answer ends the
            // whole search.
            if (visita(std::min(i, j), std::max(i, j)))
                return;
        }
    }
}

// For every vertex the next later vertex that coincides with it within the tolerance, -1
// when none does; the closing vertex is no partner of the first.
std::vector<int> VerticiRipetuti(const std::vector<RPVertex>& v) {
    const int n = static_cast<int>(v.size());
    std::vector<int> successivo(static_cast<size_t>(n), -1);
    constexpr int VerticiPochi = 16;
    if (n <= VerticiPochi) {
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (!(i == 0 && j == n - 1) && !Lontani(v[i], v[j])) {
                    // j rises, so the first match is already the nearest later partner.
                    successivo[i] = j;
                    break;
                }
        return successivo;
    }
    std::vector<int> ordine(static_cast<size_t>(n));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::sort(ordine.begin(), ordine.end(), [&](int a, int b) { return v[a].X < v[b].X; });
    for (size_t p = 0; p < ordine.size(); ++p) {
        for (size_t q = p + 1;
             q < ordine.size() && v[ordine[q]].X - v[ordine[p]].X <= TolleranzaGeometrica; ++q) {
            int i = ordine[p], j = ordine[q];
            // Sorting by X loses the ring order; the pair is put back into it so that the result
            // is stored at the earlier vertex.
            if (i > j)
                std::swap(i, j);
            if ((i == 0 && j == n - 1) || Lontani(v[i], v[j]))
                continue;
            // Partners turn up in X order, so the smallest later index has to be kept explicitly
            // to agree with the short-ring branch.
            if (successivo[i] < 0 || j < successivo[i])
                successivo[i] = j;
        }
    }
    return successivo;
}

// ---------------------------------------------------------------- intersection

// A ring of the intersection's inputs, its interior on the left, with the points where the
// other polygon's rings cut its edges.
struct AnelloTaglio {
    // Without the closing copy: edge i goes from point i to point (i + 1) % n.
    std::vector<Punto> Punti;
    // Same length as Punti. Cuts are stored in the order they are found and sorted only by
    // PuntiConTagli.
    std::vector<std::vector<std::pair<double, Punto>>> Tagli; // per edge: (parameter, point)
};

// A directed piece of boundary between two node indices, with the interior of its polygon on the
// left. The direction matters both for linking loops and for recognising shared stretches.
struct Segmento {
    int Da, A;
};

// Outer rings are made counter-clockwise and holes clockwise, which puts the polygon's interior on
// the left of every edge. Rings with fewer than three distinct points are left out.
std::vector<AnelloTaglio> AnelliOrientati(const CPolig& poligono) {
    std::vector<AnelloTaglio> anelli;
    auto aggiungi = [&](const std::vector<RPVertex>& vertici, bool esterno) {
        std::vector<Punto> punti = PuntiDistinti(vertici);
        if (punti.size() < 3)
            return;
        const double area = DoppiaAreaConSegno(punti);
        // Reversal must come before any cutting, since cuts are stored by edge index and by
        // parameter along the edge's direction.
        if ((area < 0) == esterno)
            std::reverse(punti.begin(), punti.end());
        AnelloTaglio anello;
        anello.Tagli.resize(punti.size());
        anello.Punti = std::move(punti);
        anelli.push_back(std::move(anello));
    };
    aggiungi(poligono.Vertici, true);
    for (const CPolig& buco : poligono.Buchi)
        aggiungi(buco.Vertici, false);
    return anelli;
}

// Plain rings for ClassificaPunto, outer ring and holes in one set so that its crossing count
// takes the holes into account.
std::vector<std::vector<Punto>> SoloPunti(const std::vector<AnelloTaglio>& anelli) {
    std::vector<std::vector<Punto>> punti;
    for (const AnelloTaglio& a : anelli)
        punti.push_back(a.Punti);
    return punti;
}

// Cuts edge i of ring a and edge j of ring b where they meet. A meeting near an end point
// takes that end point itself, so that both rings receive the same coordinates.
void TagliaLati(AnelloTaglio& a, size_t i, AnelloTaglio& b, size_t j) {
    const size_t na = a.Punti.size(), nb = b.Punti.size();
    const Punto a0 = a.Punti[i], a1 = a.Punti[(i + 1) % na];
    const Punto b0 = b.Punti[j], b1 = b.Punti[(j + 1) % nb];
    constexpr double t = TolleranzaGeometrica;
    if (std::max(a0.X, a1.X) < std::min(b0.X, b1.X) - t ||
        std::max(b0.X, b1.X) < std::min(a0.X, a1.X) - t ||
        std::max(a0.Y, a1.Y) < std::min(b0.Y, b1.Y) - t ||
        std::max(b0.Y, b1.Y) < std::min(a0.Y, a1.Y) - t)
        return;
    const double rx = a1.X - a0.X, ry = a1.Y - a0.Y, sx = b1.X - b0.X, sy = b1.Y - b0.Y;
    const double lr = std::hypot(rx, ry), ls = std::hypot(sx, sy);
    // An edge shorter than the tolerance has no reliable direction, and its squared length would
    // be a poor divisor below.
    if (lr < t || ls < t)
        return;
    auto parametroSu = [](Punto p, Punto o, double dx, double dy) {
        return ((p.X - o.X) * dx + (p.Y - o.Y) * dy) / (dx * dx + dy * dy);
    };
    // Refuses cuts within the tolerance of the edge's own ends, where a point already exists, and
    // cuts beyond them: a parameter below 0 fails the first test, one above 1 the second. Callers
    // can therefore offer a point without checking its range.
    auto taglia = [](AnelloTaglio& anello, size_t lato, double parametro, Punto p, double l) {
        if (parametro * l > TolleranzaGeometrica && (1 - parametro) * l > TolleranzaGeometrica)
            anello.Tagli[lato].push_back({parametro, p});
    };
    const double denominatore = rx * sy - ry * sx;
    // The cross product equals both lengths times the sine of the angle, so scaling the limit by
    // the lengths makes it a limit on the angle alone, the same for short and long edges.
    if (std::abs(denominatore) <= 1e-12 * lr * ls) {
        // Parallel: only collinear edges share points, the ends of each lying on the other.
        if (CalcolaDistanzaPuntoRetta(b0.X, b0.Y, a0.X, a0.Y, a1.X, a1.Y) > t)
            return;
        // With edge a from 0 to 10 and b from 4 to 15 on one line, a is cut at 4 (parameter 0.4)
        // while 15 (1.5) is refused; b is then cut at 10 and a's start is refused. Both edges now
        // share the stretch from 4 to 10 as a piece of its own.
        for (const Punto p : {b0, b1})
            taglia(a, i, parametroSu(p, a0, rx, ry), p, lr);
        for (const Punto p : {a0, a1})
            taglia(b, j, parametroSu(p, b0, sx, sy), p, ls);
        return;
    }
    const double qx = b0.X - a0.X, qy = b0.Y - a0.Y;
    const double ta = (qx * sy - qy * sx) / denominatore;
    const double tb = (qx * ry - qy * rx) / denominatore;
    // Parameters are turned into lengths before comparing, so edges that stop short of each other
    // by no more than the tolerance still count as meeting.
    if (ta * lr < -t || (ta - 1) * lr > t || tb * ls < -t || (tb - 1) * ls > t)
        return;
    Punto p{a0.X + ta * rx, a0.Y + ta * ry};
    if (std::abs(ta) * lr <= t)
        p = a0;
    else if (std::abs(ta - 1) * lr <= t)
        p = a1;
    else if (std::abs(tb) * ls <= t)
        p = b0;
    else if (std::abs(tb - 1) * ls <= t)
        p = b1;
    // When the meeting was moved to an end point, the ring owning that end refuses the cut and
    // only the other ring gains the point.
    taglia(a, i, ta, p, lr);
    taglia(b, j, tb, p, ls);
}

// The ring's points with its cuts, in order.
std::vector<Punto> PuntiConTagli(AnelloTaglio& anello) {
    std::vector<Punto> punti;
    for (size_t i = 0; i < anello.Punti.size(); ++i) {
        punti.push_back(anello.Punti[i]);
        auto& tagli = anello.Tagli[i];
        // Cuts arrive in the order of the other polygon's edges, and must follow the edge's
        // direction before they can be linked. Two cuts at the same place may both remain; they
        // end up in one node and their empty segment is dropped.
        std::sort(tagli.begin(), tagli.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& taglio : tagli)
            punti.push_back(taglio.second);
    }
    return punti;
}

// Gathers points that lie within the tolerance of one another into nodes; returns for
// every point its node, and the nodes' coordinates.
std::vector<int> Nodi(const std::vector<Punto>& punti, std::vector<Punto>& coordinate) {
    // Union-find over the points: each set is a tree in padre and is known by its root.
    const int n = static_cast<int>(punti.size());
    std::vector<int> padre(static_cast<size_t>(n));
    std::iota(padre.begin(), padre.end(), 0);
    auto radice = [&](int i) {
        // Shortens the path while climbing, so later lookups stay quick.
        while (padre[i] != i)
            i = padre[i] = padre[padre[i]];
        return i;
    };
    std::vector<int> ordine(static_cast<size_t>(n));
    std::iota(ordine.begin(), ordine.end(), 0);
    std::sort(ordine.begin(), ordine.end(), [&](int a, int b) { return punti[a].X < punti[b].X; });
    // Sweep by X, joining points whose X and Y each differ by no more than the tolerance. Joining
    // is transitive: if the first point is near the second and the second near the third, all
    // three become one node even when the outer two are farther apart.
    for (size_t p = 0; p < ordine.size(); ++p)
        for (size_t q = p + 1;
             q < ordine.size() && punti[ordine[q]].X - punti[ordine[p]].X <= TolleranzaGeometrica;
             ++q)
            if (std::abs(punti[ordine[q]].Y - punti[ordine[p]].Y) <= TolleranzaGeometrica)
                padre[radice(ordine[q])] = radice(ordine[p]);
    std::vector<int> nodo(static_cast<size_t>(n), -1);
    std::vector<int> nodoDiRadice(static_cast<size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int r = radice(i);
        // A node is created when its set is first met and takes the root's coordinates, so no
        // averaged position is introduced.
        if (nodoDiRadice[r] < 0) {
            nodoDiRadice[r] = static_cast<int>(coordinate.size());
            coordinate.push_back(punti[r]);
        }
        nodo[i] = nodoDiRadice[r];
    }
    return nodo;
}

// Start node in the high half, end node in the low half, so a segment and its reverse have
// different keys: from 1 to 2 gives 4294967298. The unsigned cast keeps a sign from spreading into
// the high half.
qint64 Chiave(int da, int a) {
    return (static_cast<qint64>(da) << 32) | static_cast<quint32>(a);
}

// The closed loops the kept segments make, each as its list of nodes. At a node where
// loops touch, the sharpest left turn keeps each loop round its own interior.
std::vector<std::vector<int>> Percorsi(const std::vector<Segmento>& segmenti,
                                       const std::vector<Punto>& nodi) {
    // The segments leaving each node, so that the walk need look only at those which can continue
    // from where it stands.
    std::vector<std::vector<int>> uscenti(nodi.size());
    for (size_t s = 0; s < segmenti.size(); ++s)
        uscenti[static_cast<size_t>(segmenti[s].Da)].push_back(static_cast<int>(s));
    std::vector<bool> usato(segmenti.size(), false);
    auto direzione = [&](const Segmento& s) {
        return std::atan2(nodi[s.A].Y - nodi[s.Da].Y, nodi[s.A].X - nodi[s.Da].X);
    };
    std::vector<std::vector<int>> percorsi;
    for (size_t inizio = 0; inizio < segmenti.size(); ++inizio) {
        if (usato[inizio])
            continue;
        usato[inizio] = true;
        std::vector<int> percorso{segmenti[inizio].Da};
        int corrente = static_cast<int>(inizio);
        bool chiuso = false;
        // Each further step uses up a segment, so the count bounds the walk even if it does not
        // return to its start.
        for (size_t passi = 0; passi <= segmenti.size(); ++passi) {
            const Segmento& s = segmenti[static_cast<size_t>(corrente)];
            if (s.A == segmenti[inizio].Da) {
                chiuso = true;
                break;
            }
            percorso.push_back(s.A);
            const double entrata = direzione(s);
            int scelto = -1;
            // Below any turn after reduction to the range from -Pi to Pi, so the first free
            // candidate is accepted.
            double migliore = -10;
            for (const int candidato : uscenti[static_cast<size_t>(s.A)]) {
                if (usato[static_cast<size_t>(candidato)])
                    continue;
                double svolta = direzione(segmenti[static_cast<size_t>(candidato)]) - entrata;
                // Brings the turn back into range: arriving at 135 degrees and leaving at -135
                // gives -270, which becomes a left turn of 90.
                while (svolta <= -Pi)
                    svolta += 2 * Pi;
                while (svolta > Pi)
                    svolta -= 2 * Pi;
                // The largest value is the sharpest left turn. Arriving eastwards, a segment going
                // north (+Pi/2) wins over one going south (-Pi/2).
                if (svolta > migliore) {
                    migliore = svolta;
                    scelto = candidato;
                }
            }
            // A dead end: the open chain is dropped, and its segments stay marked so they are not
            // tried again.
            if (scelto < 0)
                break;
            usato[static_cast<size_t>(scelto)] = true;
            corrente = scelto;
        }
        // Two nodes can only make a way out and back, which encloses nothing.
        if (chiuso && percorso.size() >= 3)
            percorsi.push_back(std::move(percorso));
    }
    return percorsi;
}

// Appends the points and then closes the ring with a copy of its first vertex. The point list must
// not be empty, as front() is read; the loops passed here have at least three points.
void AggiungiAnello(std::vector<RPVertex>& vertici, const std::vector<Punto>& punti,
                    bool rovescia) {
    std::vector<Punto> ordinati = punti;
    if (rovescia)
        std::reverse(ordinati.begin(), ordinati.end());
    for (const Punto& p : ordinati) {
        RPVertex v;
        v.X = p.X;
        v.Y = p.Y;
        vertici.push_back(v);
    }
    vertici.push_back(vertici.front());
}

// The loops of the intersection's boundary as polygons: counter-clockwise loops are outer
// rings, clockwise ones holes of the smallest outer ring that holds them.
std::vector<CPolig> PoligoniDaPercorsi(const std::vector<std::vector<Punto>>& percorsi) {
    struct Anello {
        std::vector<Punto> Punti;
        double Area;
    };
    std::vector<Anello> esterni, buchi;
    // Loops no larger than a square with the tolerance as its side are slivers left by rounding
    // and are dropped.
    const double minima = TolleranzaGeometrica * TolleranzaGeometrica;
    for (const auto& punti : percorsi) {
        const double area = DoppiaAreaConSegno(punti) / 2;
        if (std::abs(area) <= minima)
            continue;
        (area > 0 ? esterni : buchi).push_back({punti, std::abs(area)});
    }
    // Result i belongs to outer ring i, which lets the hole search below use one index for both.
    // Rings are stored reversed, so an outer ring leaves here clockwise and its holes
    // counter-clockwise.
    std::vector<CPolig> risultato(esterni.size());
    for (size_t i = 0; i < esterni.size(); ++i)
        AggiungiAnello(risultato[i].Vertici, esterni[i].Punti, true);
    for (const Anello& buco : buchi) {
        // A vertex of the hole strictly inside names its outer ring; a hole touching the
        // ring at every vertex is judged by the middle of an edge.
        int scelto = -1;
        for (size_t i = 0; i < esterni.size(); ++i) {
            const std::vector<std::vector<Punto>> anello{esterni[i].Punti};
            // Starts as on the border, so the search goes on to the first vertex that gives a
            // clear answer.
            int dentro = PuntoSulBordo;
            for (const Punto& p : buco.Punti) {
                dentro = ClassificaPunto(anello, p.X, p.Y);
                if (dentro != PuntoSulBordo)
                    break;
            }
            if (dentro == PuntoSulBordo) {
                const Punto a = buco.Punti[0], b = buco.Punti[1];
                dentro = ClassificaPunto(anello, (a.X + b.X) / 2, (a.Y + b.Y) / 2);
            }
            // With one outer ring nested in another, both may contain the hole; the smaller area
            // picks the ring directly around it.
            if (dentro == PuntoDentro &&
                (scelto < 0 || esterni[i].Area < esterni[static_cast<size_t>(scelto)].Area))
                scelto = static_cast<int>(i);
        }
        // A hole that no outer ring contains is discarded.
        if (scelto < 0)
            continue;
        CPolig foro;
        AggiungiAnello(foro.Vertici, buco.Punti, true);
        risultato[static_cast<size_t>(scelto)].Buchi.push_back(std::move(foro));
    }
    return risultato;
}

// Boxes have to be more than the tolerance apart, so polygons that only touch still go through the
// full intersection. Both rings must already be closed, because CalcolaIngombro leaves the last
// vertex out.
bool ScatoleSeparate(const CPolig& a, const CPolig& b) {
    double ax0 = 0, ay0 = 0, ax1 = 0, ay1 = 0, bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    a.CalcolaIngombro(ax0, ay0, ax1, ay1);
    b.CalcolaIngombro(bx0, by0, bx1, by1);
    constexpr double t = TolleranzaGeometrica;
    return ax1 < bx0 - t || bx1 < ax0 - t || ay1 < by0 - t || by1 < ay0 - t;
}

} // namespace

// ---------------------------------------------------------------- filling

void CPolig::InserisciVertice(int indice, double x, double y, double z, const QString& testo) {
    RPVertex v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    v.Testo = testo;
    // Any index is accepted: a negative one inserts at the front, one past the end appends.
    indice = std::max(indice, 0);
    if (indice >= static_cast<int>(Vertici.size()))
        Vertici.push_back(v);
    else
        Vertici.insert(Vertici.begin() + indice, v);
    // Every insertion resets the colour and the state, so values meant to last have to be set
    // after the last vertex.
    Colore = 0xFFFFFF;
    Stato = 0;
}

void CPolig::AggiungiVertice(double x, double y, double z, const QString& testo) {
    InserisciVertice(static_cast<int>(Vertici.size()), x, y, z, testo);
}

int CPolig::AggiungiVerticeBuco(int buco, double x, double y, double z, const QString& testo,
                                qint32 valore1, qint32 valore2) {
    // An index outside the list, such as -1, opens a new hole. The returned index is the one to
    // pass for the hole's next vertex.
    if (buco < 0 || buco >= static_cast<int>(Buchi.size())) {
        Buchi.emplace_back();
        buco = static_cast<int>(Buchi.size()) - 1;
    }
    CPolig& foro = Buchi[static_cast<size_t>(buco)];
    foro.AggiungiVertice(x, y, z, testo);
    foro.Vertici.back().Valore1 = valore1;
    foro.Vertici.back().Valore2 = valore2;
    return buco;
}

void CPolig::CaricaDaArea(const ListaInfoEntita& lista, int indice) {
    // Emptied before the index is checked, so a bad index leaves an empty polygon rather than the
    // previous content.
    Svuota(true);
    if (indice < 0 || indice >= static_cast<int>(lista.size()))
        return;
    const size_t primo = static_cast<size_t>(indice) + 1;
    size_t lati = 0;
    // The sides are the unbroken run of 'C'/'R' records right after the head; the first other
    // record ends the boundary. This pass only counts them, to reserve the memory once.
    while (primo + lati < lista.size() && lista[primo + lati]->Ruolo == 'C' &&
           lista[primo + lati]->Tipo == 'R')
        ++lati;
    Vertici.reserve(lati + 1);
    for (size_t riga = primo;
         riga < lista.size() && lista[riga]->Ruolo == 'C' && lista[riga]->Tipo == 'R'; ++riga) {
        const InfoEntita& lato = *lista[riga];
        // The first side supplies its start and every side its end, so four sides give five
        // vertices, the last repeating the first when the boundary closes.
        if (riga == primo)
            AggiungiVertice(lato.X1, lato.Y1, 0);
        AggiungiVertice(lato.X2, lato.Y2, 0);
    }
    const InfoEntita& testa = *lista[static_cast<size_t>(indice)];
    if (!testa.BordiInterni)
        return;
    int buco = -1;
    bool primoLato = false;
    for (const auto& record : *testa.BordiInterni) {
        // An 'E'/'I' record opens an inner border: the index goes back to -1 so that the next
        // vertex starts a new hole, and the next side also supplies its start point.
        if (record->Ruolo == 'E' && record->Tipo == 'I') {
            buco = -1;
            primoLato = true;
            continue;
        }
        // Each hole vertex carries the line type and the colour of its side as its two values, so
        // they survive although the polygon has no side records.
        const qint32 tipoLinea = static_cast<qint32>(record->TipoLinea);
        const qint32 colore = static_cast<qint32>(record->Colore);
        if (primoLato)
            buco = AggiungiVerticeBuco(buco, record->X1, record->Y1, 0, {}, tipoLinea, colore);
        primoLato = false;
        buco = AggiungiVerticeBuco(buco, record->X2, record->Y2, 0, {}, tipoLinea, colore);
    }
}

// Without conBuchi the hole rings stay as they are while everything else is reset.
void CPolig::Svuota(bool conBuchi) {
    Testo1.clear();
    Testo2.clear();
    Colore = 0xFFFFFF;
    Stato = 0;
    Vertici.clear();
    if (conBuchi)
        Buchi.clear();
}

// The destination is emptied before it is filled, so copying onto itself would lose the ring;
// hence the check. Without conBuchi the destination keeps the holes it had.
void CPolig::Copia(CPolig& destinazione, bool conBuchi) const {
    if (&destinazione == this)
        return;
    destinazione.Svuota(conBuchi);
    destinazione.Testo1 = Testo1;
    destinazione.Testo2 = Testo2;
    destinazione.Vertici = Vertici;
    if (conBuchi)
        destinazione.Buchi = Buchi;
    destinazione.Colore = Colore;
    destinazione.Stato = Stato;
}

// ---------------------------------------------------------------- measures and tests

double CPolig::CalcolaArea(bool conBuchi) {
    // Closes and thins the stored ring itself, which is why this method is not const; callers that
    // must not change a polygon work on a copy.
    Normalizza(0);
    // A closed triangle has four vertices, so anything shorter has no area.
    if (Vertici.size() < 4)
        return 0;
    double somma = 0;
    const size_t n = Vertici.size();
    for (size_t i = 0; i < n; ++i) {
        const RPVertex& a = Vertici[i];
        const RPVertex& b = Vertici[(i + 1) % n];
        // Signed trapezoids between each edge and the X axis. For corners (0,0), (4,0), (4,3),
        // (0,3) only the top edge counts: (4 - 0) * (3 + 3) / 2 = 12. The absolute value below
        // makes the result independent of the ring's direction.
        somma += (a.X - b.X) * (b.Y + a.Y) / 2;
    }
    double area = std::abs(somma);
    // Each hole is subtracted in full, so the holes are expected to lie within the ring and not to
    // overlap.
    if (conBuchi)
        for (CPolig& buco : Buchi)
            area -= buco.CalcolaArea(false);
    return area;
}

int CPolig::PuntoInPoligono(bool conBuchi, double x, double y) const {
    const int esito = ClassificaPunto({PuntiDistinti(Vertici)}, x, y);
    if (esito != PuntoDentro || !conBuchi)
        return esito;
    // Only a point strictly inside a hole is outside the polygon; one on a hole's edge still
    // counts as inside. PuntoSulBordo is therefore returned for the outer ring alone.
    for (const CPolig& buco : Buchi)
        if (buco.PuntoInPoligono(false, x, y) == PuntoDentro)
            return PuntoFuori;
    return PuntoDentro;
}

void CPolig::CalcolaIngombro(double& minX, double& minY, double& maxX, double& maxY) const {
    minX = minY = maxX = maxY = 0;
    if (Vertici.empty())
        return;
    // Skips the last vertex as the closing copy, so the ring must be closed for the box to be
    // complete. An empty ring gives a box of zeros.
    const size_t n = Vertici.size() > 1 ? Vertici.size() - 1 : 1;
    minX = maxX = Vertici[0].X;
    minY = maxY = Vertici[0].Y;
    for (size_t i = 1; i < n; ++i) {
        minX = std::min(minX, Vertici[i].X);
        maxX = std::max(maxX, Vertici[i].X);
        minY = std::min(minY, Vertici[i].Y);
        maxY = std::max(maxY, Vertici[i].Y);
    }
}

void CPolig::CalcolaCentroIngombro(double& x, double& y) const {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    CalcolaIngombro(minX, minY, maxX, maxY);
    x = (minX + maxX) / 2;
    y = (minY + maxY) / 2;
}

// Mean of the vertices, not the centre of the area: closely spaced vertices pull it towards them,
// and it can fall outside a concave ring. The closing copy is left out so that the first vertex
// does not count twice.
void CPolig::CalcolaBaricentroVertici(double& x, double& y) const {
    x = y = 0;
    if (Vertici.size() < 2)
        return;
    const size_t n = Vertici.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        x += Vertici[i].X;
        y += Vertici[i].Y;
    }
    x /= static_cast<double>(n);
    y /= static_cast<double>(n);
}

// Measures to the outer ring only; the edges of holes do not enter.
double CPolig::DistanzaMinimaBordo(double x, double y) const {
    if (Vertici.size() < 2)
        return DistanzaEnorme;
    double minima = DistanzaEnorme;
    for (size_t i = 0; i + 1 < Vertici.size(); ++i)
        minima = std::min(minima, CalcolaDistanzaPuntoSegmento(x, y, Vertici[i].X, Vertici[i].Y,
                                                               Vertici[i + 1].X, Vertici[i + 1].Y));
    return minima;
}

bool CPolig::CercaPuntoInterno(double& x, double& y, bool conBuchi, double distanzaMinima) const {
    if (Vertici.size() < 3)
        return false;
    // Writes each candidate into x and y before testing it, so after a failed search they may hold
    // the last point tried. Only the return value tells whether they are usable.
    auto prova = [&](double px, double py, bool lontano) {
        x = px;
        y = py;
        return PuntoInPoligono(conBuchi, px, py) == PuntoDentro &&
               (!lontano || DistanzaMinimaBordo(px, py) > distanzaMinima);
    };
    // Candidates go from cheap and central to many and marginal: the box centre, the vertex mean,
    // then the points halfway from that mean to each vertex. All of these must also keep the
    // minimum distance from the border.
    double cx = 0, cy = 0;
    CalcolaCentroIngombro(cx, cy);
    if (prova(cx, cy, true))
        return true;
    double mx = 0, my = 0;
    CalcolaBaricentroVertici(mx, my);
    if (prova(mx, my, true))
        return true;
    for (const RPVertex& v : Vertici)
        if (prova((mx + v.X) / 2, (my + v.Y) / 2, true))
            return true;
    auto baricentro = [&](size_t i) {
        const RPVertex &a = Vertici[i], &b = Vertici[i + 1], &c = Vertici[i + 2];
        return Punto{(a.X + b.X + c.X) / 3, (a.Y + b.Y + c.Y) / 3};
    };
    // Next the centroids of three consecutive vertices, at first only at corners turning by more
    // than 22.5 degrees with a side longer than 2, where the triangle is not a sliver.
    for (size_t i = 0; i + 2 < Vertici.size(); ++i) {
        const RPVertex &a = Vertici[i], &b = Vertici[i + 1], &c = Vertici[i + 2];
        double d =
            CalcolaAngoloDirezione(a.X, a.Y, b.X, b.Y) - CalcolaAngoloDirezione(b.X, b.Y, c.X, c.Y);
        if (d > Pi)
            d = 2 * Pi - d;
        const double lato = std::max(Distanza(a, b), Distanza(b, c));
        const Punto g = baricentro(i);
        if (d > Pi / 8 && lato > 2 && prova(g.X, g.Y, true))
            return true;
    }
    // The same centroids once more without the corner test and without the minimum distance: a
    // point close to the border is better than none.
    for (size_t i = 0; i + 2 < Vertici.size(); ++i) {
        const Punto g = baricentro(i);
        if (prova(g.X, g.Y, false))
            return true;
    }
    // Last resort when holes fill most of the ring: the middle between an outer vertex and a hole
    // vertex can lie in the narrow strip between them.
    if (conBuchi)
        for (const RPVertex& v : Vertici)
            for (const CPolig& buco : Buchi)
                for (const RPVertex& w : buco.Vertici)
                    if (prova((v.X + w.X) / 2, (v.Y + w.Y) / 2, false))
                        return true;
    return false;
}

// Returns the lowest matching index, so on a closed ring the start point is found at 0 and not at
// its closing copy.
int CPolig::CercaVertice(double x, double y) const {
    for (size_t i = 0; i < Vertici.size(); ++i)
        if (CalcolaDistanza2D(x, y, Vertici[i].X, Vertici[i].Y) <= TolleranzaGeometrica)
            return static_cast<int>(i);
    return -1;
}

// True for a clockwise ring. The test runs on a normalised copy, and a ring too short to have an
// area gives false.
bool CPolig::Orientamento() const {
    if (Vertici.size() < 3)
        return false;
    CPolig copia;
    Copia(copia, false);
    copia.Normalizza(0);
    if (copia.Vertici.size() < 4)
        return false;
    return DoppiaAreaConSegno(PuntiDistinti(copia.Vertici)) < 0;
}

bool CPolig::Uguale(const CPolig& altro, bool conBuchi) const {
    CPolig a, b;
    Copia(a, conBuchi);
    altro.Copia(b, conBuchi);
    const int esitoA = a.Normalizza(0), esitoB = b.Normalizza(0);
    // Two empty polygons are equal, but two that are merely too short are not: the size test below
    // rejects them.
    if (esitoA == PoligonoVuoto && esitoB == PoligonoVuoto)
        return true;
    if (a.Vertici.size() != b.Vertici.size() || a.Vertici.size() < 4)
        return false;
    // The rings may run in opposite directions and start at different corners; b is turned and
    // rotated to match a, after which vertices are compared index by index. An extra vertex in the
    // middle of a straight side makes the rings unequal.
    if (a.Orientamento() != b.Orientamento())
        b.Inverti();
    const int inizio = b.CercaVertice(a.Vertici[0].X, a.Vertici[0].Y);
    if (inizio < 0 || inizio >= static_cast<int>(b.Vertici.size()) - 1)
        return false;
    b.RuotaInizio(inizio);
    for (size_t i = 0; i < a.Vertici.size(); ++i)
        if (Distanza(a.Vertici[i], b.Vertici[i]) > TolleranzaGeometrica)
            return false;
    if (!conBuchi)
        return true;
    if (a.Buchi.size() != b.Buchi.size())
        return false;
    // Holes are compared pairwise by their position in the two lists.
    for (size_t i = 0; i < a.Buchi.size(); ++i)
        if (!a.Buchi[i].Uguale(b.Buchi[i], false))
            return false;
    return true;
}

// Classifies the other polygon's distinct vertices against this one. True means that all lie
// strictly inside, which also holds when there are none.
bool CPolig::ContaVertici(const CPolig& altro, bool conBuchi, int& dentro, int& bordo,
                          int& fuori) const {
    dentro = bordo = fuori = 0;
    const std::vector<Punto> punti = PuntiDistinti(altro.Vertici);
    for (const Punto& p : punti) {
        switch (PuntoInPoligono(conBuchi, p.X, p.Y)) {
        case PuntoDentro:
            ++dentro;
            break;
        case PuntoSulBordo:
            ++bordo;
            break;
        default:
            ++fuori;
            break;
        }
    }
    return dentro == static_cast<int>(punti.size());
}

// Returns 0 for no contact, 1 for touching and 2 for crossing. Only the outer rings are examined.
int CPolig::ControllaIncroci(const CPolig& altro) const {
    const std::vector<Punto> questo = PuntiDistinti(Vertici);
    const std::vector<Punto> quello = PuntiDistinti(altro.Vertici);
    const size_t n = questo.size(), m = quello.size();
    if (n < 2 || m < 2)
        return 0;
    auto lato = [&](size_t k) -> int {
        return altro.PuntoInPoligono(false, questo[k].X, questo[k].Y);
    };
    auto medio = [&](size_t a, size_t b) {
        return altro.PuntoInPoligono(false, (questo[a].X + questo[b].X) / 2,
                                     (questo[a].Y + questo[b].Y) / 2);
    };
    bool tocca = false;
    for (size_t i = 0; i < n; ++i) {
        const Punto a = questo[i], b = questo[(i + 1) % n];
        for (size_t j = 0; j < m; ++j) {
            const Punto c = quello[j], d = quello[(j + 1) % m];
            double x = 0, y = 0;
            if (!CalcolaIntersezioneSegmenti(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y, x, y))
                continue;
            const auto vicino = [&](Punto p) {
                return CalcolaDistanza2D(x, y, p.X, p.Y) <= TolleranzaGeometrica;
            };
            // A meeting away from all four end points is a true crossing and settles the answer at
            // once.
            if (!vicino(a) && !vicino(b) && !vicino(c) && !vicino(d))
                return 2;
            // At an end point: a crossing only where this ring passes from one side of the
            // other polygon to the other side there.
            size_t prima = i, dopo = (i + 1) % n;
            // When the contact is a vertex of this ring, the sides to compare are its two
            // neighbours. With four points and contact at point 0, these are points 3 and 1.
            if (vicino(a))
                prima = (i + n - 1) % n;
            else if (vicino(b))
                dopo = (i + 2) % n;
            // The value n means that the contact lies within this edge, at a vertex of the other
            // ring; there is then no central vertex and the edge's own ends are compared.
            const size_t centro = vicino(a) ? i : (vicino(b) ? (i + 1) % n : n);
            const int sPrima = lato(prima), sDopo = lato(dopo);
            const bool sulBordo = sPrima == PuntoSulBordo || sDopo == PuntoSulBordo ||
                                  (centro < n && (medio(prima, centro) == PuntoSulBordo ||
                                                  medio(centro, dopo) == PuntoSulBordo));
            // One neighbour inside and the other outside means the ring passes through. Running
            // along the border, or staying on one side, counts as touching only.
            if (!sulBordo && sPrima != sDopo)
                return 2;
            tocca = true;
        }
    }
    return tocca ? 1 : 0;
}

int CPolig::Relazione(const CPolig& altro, bool conBuchi) const {
    // Crossing is ruled out first, since the vertex counts below cannot reveal edges that cross
    // while all vertices lie outside.
    if (ControllaIncroci(altro) == 2)
        return PoligoniSovrapposti;
    if (Uguale(altro, conBuchi))
        return PoligoniUguali;
    // The names ending in B count the other polygon's vertices against this one, those ending in A
    // count this one's against the other.
    int inB = 0, onB = 0, outB = 0, inA = 0, onA = 0, outA = 0;
    ContaVertici(altro, conBuchi, inB, onB, outB);
    altro.ContaVertici(*this, conBuchi, inA, onA, outA);
    const int nB = inB + onB + outB, nA = inA + onA + outA;
    if (inB == nB && outA == nA)
        return PoligonoInterno;
    if (outB == nB && outA == nA)
        return PoligoniSeparati;
    if (outB == 0 && outA == 0 && (inB == 0 || inA == 0) && onB == onA && (onB == nB || onA == nA))
        return inA > 0 ? PoligonoEsternoToccante : PoligonoInternoToccante;
    if (inB == 0 && outB > 0 && inA == 0 && outA == 0 && onB == onA)
        return PoligonoEsternoToccante;
    double x = 0, y = 0;
    // With all of the other's vertices on this border the counts cannot decide: a square may fill
    // a notch from outside or lie within the ring with its corners on the edges. A point inside it
    // is tested instead.
    if (inB == 0 && outB == 0 && (inA == 0 || outA == 0))
        return altro.CercaPuntoInterno(x, y, conBuchi, 0) &&
                       PuntoInPoligono(conBuchi, x, y) == PuntoDentro
                   ? PoligonoInternoToccante
                   : PoligonoEsternoToccante;
    // The same question with the roles exchanged, for when all of this ring's vertices lie on the
    // other's border.
    if (inA == 0 && outA == 0 && (inB == 0 || outB == 0))
        return CercaPuntoInterno(x, y, conBuchi, 0) &&
                       altro.PuntoInPoligono(conBuchi, x, y) == PuntoDentro
                   ? PoligonoInternoToccante
                   : PoligonoEsternoToccante;
    if (outB == 0)
        return PoligonoInternoToccante;
    if (inB == 0)
        return PoligonoEsternoToccante;
    return PoligoniSovrapposti;
}

bool CPolig::AutoIntersecante() const {
    bool trovato = false;
    PerCoppieDiLati(Vertici, [&](size_t i, size_t j) {
        double x = 0, y = 0;
        // Neighbouring edges share a vertex and are skipped. The first and last edge also meet, at
        // the closing vertex, but IncrocioInterno refuses meetings at end points.
        trovato = j > i + 1 &&
                  IncrocioInterno(Vertici[i], Vertici[i + 1], Vertici[j], Vertici[j + 1], x, y);
        return trovato;
    });
    if (trovato)
        return true;
    // A short ring is quicker compared vertex by vertex than sorted.
    constexpr size_t VerticiPochi = 16;
    // A ring that passes twice through the same vertex touches itself without any edges crossing
    // inside, so repeated vertices are looked for separately.
    const size_t n = Vertici.size();
    if (n <= VerticiPochi) {
        for (size_t i = 0; i < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (!(i == 0 && j == n - 1) && !Lontani(Vertici[i], Vertici[j]))
                    return true;
        return false;
    }
    const std::vector<int> ripetuti = VerticiRipetuti(Vertici);
    return std::any_of(ripetuti.begin(), ripetuti.end(), [](int j) { return j >= 0; });
}

// ---------------------------------------------------------------- changes of the ring

int CPolig::Normalizza(double tolleranza) {
    // Works in place: removes neighbours that coincide, closes the ring, then does the same for
    // the holes. The result tells whether anything changed or why the ring is unusable; fewer than
    // three vertices are returned untouched.
    const double t = Tolleranza(tolleranza);
    if (Vertici.empty())
        return PoligonoVuoto;
    if (Vertici.size() < 3)
        return PoligonoTroppoCorto;
    bool cambiato = false;
    for (size_t i = 0; i + 1 < Vertici.size();) {
        if (Vicini(Vertici[i], Vertici[i + 1], t)) {
            // Drops the earlier vertex of the pair, so the later one survives with its values. The
            // index stays put, which lets a whole run of close vertices collapse into its last
            // one.
            Vertici.erase(Vertici.begin() + static_cast<std::ptrdiff_t>(i));
            cambiato = true;
        } else {
            ++i;
        }
    }
    // Done after the thinning, because that may have removed the first vertex and so changed what
    // the ring must close onto.
    if (Lontani(Vertici.front(), Vertici.back())) {
        Vertici.push_back(Vertici.front());
        Vertici.back().Valore1 = Vertici.back().Valore2 = 0;
        cambiato = true;
    }
    if (Vertici.size() <= 3)
        return PoligonoTroppoCorto;
    for (CPolig& buco : Buchi) {
        const int esito = buco.Normalizza(t);
        // Stops at the first such hole; the holes after it are left as they were.
        if (esito > 9)
            return PoligonoBucoDegenere;
        if (esito == PoligonoCambiato)
            cambiato = true;
    }
    return cambiato ? PoligonoCambiato : PoligonoInvariato;
}

void CPolig::Inverti() {
    Normalizza(0);
    const size_t n = Vertici.size();
    if (n <= 3)
        return;
    // The first vertex and its copy stay in place and the rest is mirrored: A B C D A becomes A D
    // C B A, so the start point is kept.
    for (size_t i = 1; i <= (n - 1) / 2; ++i)
        std::swap(Vertici[i], Vertici[n - 1 - i]);
}

void CPolig::RuotaInizio(int k) {
    if (k <= 0 || k > static_cast<int>(Vertici.size()) - 1)
        return;
    // May remove vertices and so shift what k refers to; callers should take k from a ring that is
    // already normalised, as Uguale does. The range is checked again afterwards.
    Normalizza(0);
    if (Vertici.size() < 4 || k >= static_cast<int>(Vertici.size()) - 1)
        return;
    // The closing copy is taken off first, or it would end up in the middle of the ring. With k =
    // 2, A B C D A becomes C D A B C.
    Vertici.pop_back();
    std::rotate(Vertici.begin(), Vertici.begin() + k, Vertici.end());
    Vertici.push_back(Vertici.front());
}

// ---------------------------------------------------------------- new polygons

std::vector<CPolig> CPolig::Intersezione(const CPolig& altro) const {
    // Copies, because CalcolaArea normalises the ring it measures and the operands must stay
    // unchanged. Its calls come first in the test below, so ScatoleSeparate sees closed rings.
    CPolig a, b;
    Copia(a, true);
    altro.Copia(b, true);
    if (a.CalcolaArea(true) <= 0 || b.CalcolaArea(true) <= 0 || ScatoleSeparate(a, b))
        return {};
    std::vector<AnelloTaglio> anelliA = AnelliOrientati(a), anelliB = AnelliOrientati(b);
    const std::vector<std::vector<Punto>> puntiA = SoloPunti(anelliA), puntiB = SoloPunti(anelliB);
    for (AnelloTaglio& ra : anelliA)
        for (size_t i = 0; i < ra.Punti.size(); ++i)
            for (AnelloTaglio& rb : anelliB)
                for (size_t j = 0; j < rb.Punti.size(); ++j)
                    TagliaLati(ra, i, rb, j);

    // Every ring cut into segments between nodes shared by both polygons.
    std::vector<Punto> tutti;
    std::vector<std::pair<size_t, size_t>> estensioni; // per ring: first point, count
    // Rings are numbered with those of this polygon first, so comparing with this count later
    // tells which polygon a segment came from.
    size_t anelliDiA = anelliA.size();
    for (std::vector<AnelloTaglio>* anelli : {&anelliA, &anelliB})
        for (AnelloTaglio& anello : *anelli) {
            const std::vector<Punto> punti = PuntiConTagli(anello);
            estensioni.push_back({tutti.size(), punti.size()});
            tutti.insert(tutti.end(), punti.begin(), punti.end());
        }
    std::vector<Punto> nodi;
    // The points of both polygons are merged in one call, so a place they share has one node
    // number and segments can be compared by number instead of by coordinates.
    const std::vector<int> nodo = Nodi(tutti, nodi);
    std::vector<Segmento> segmentiA, segmentiB;
    for (size_t r = 0; r < estensioni.size(); ++r) {
        const auto [primo, quanti] = estensioni[r];
        for (size_t k = 0; k < quanti; ++k) {
            const int da = nodo[primo + k], a2 = nodo[primo + (k + 1) % quanti];
            // Points merged into the same node would give a segment without length or direction,
            // so it is dropped.
            if (da != a2)
                (r < anelliDiA ? segmentiA : segmentiB).push_back({da, a2});
        }
    }
    // After the cutting a segment no longer passes from one side of the other polygon to the
    // other, so its middle speaks for all of it.
    auto medio = [&](const Segmento& s, const std::vector<std::vector<Punto>>& anelli) {
        return ClassificaPunto(anelli, (nodi[s.Da].X + nodi[s.A].X) / 2,
                               (nodi[s.Da].Y + nodi[s.A].Y) / 2);
    };
    // The boundary of the common part: each polygon's segments inside the other, and the
    // stretches both share running the same way, taken once.
    QHash<qint64, bool> diB;
    for (const Segmento& s : segmentiB)
        diB.insert(Chiave(s.Da, s.A), true);
    std::vector<Segmento> tenuti;
    for (const Segmento& s : segmentiA) {
        const int esito = medio(s, puntiB);
        // A shared stretch running the opposite way has the two interiors on opposite sides, so it
        // bounds no common area and is left out.
        if (esito == PuntoDentro || (esito == PuntoSulBordo && diB.contains(Chiave(s.Da, s.A))))
            tenuti.push_back(s);
    }
    // Segments on this polygon's border are not added here, since the loop above has already taken
    // the shared ones. For squares from 0 to 2 and from 1 to 3, each polygon contributes two
    // segments, which link into the unit square from (1,1) to (2,2).
    for (const Segmento& s : segmentiB)
        if (medio(s, puntiA) == PuntoDentro)
            tenuti.push_back(s);

    std::vector<std::vector<Punto>> percorsi;
    for (const std::vector<int>& percorso : Percorsi(tenuti, nodi)) {
        std::vector<Punto> punti;
        for (const int n : percorso)
            punti.push_back(nodi[static_cast<size_t>(n)]);
        percorsi.push_back(std::move(punti));
    }
    return PoligoniDaPercorsi(percorsi);
}

std::vector<CPolig> CPolig::DividiAutoIntersecante() const {
    CPolig lavoro;
    // Only the outer ring is taken over, so the pieces carry no holes.
    lavoro.Vertici = Vertici;
    lavoro.Normalizza(0);
    // Each crossing becomes a vertex of both edges; the search goes on from the edge that
    // was cut, since the edges before it cross nothing.
    std::vector<RPVertex>& v = lavoro.Vertici;
    for (size_t i = 0; i + 1 < v.size();) {
        bool tagliato = false;
        for (size_t j = i + 2; j + 1 < v.size() && !tagliato; ++j) {
            double x = 0, y = 0;
            if (!IncrocioInterno(v[i], v[i + 1], v[j], v[j + 1], x, y))
                continue;
            RPVertex incrocio;
            incrocio.X = x;
            incrocio.Y = y;
            // The later position is filled first; inserting at i + 1 beforehand would shift edge j
            // by one.
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(j + 1), incrocio);
            v.insert(v.begin() + static_cast<std::ptrdiff_t>(i + 1), incrocio);
            // Ends the inner loop without advancing i, so the shortened edge is tested again for
            // further crossings.
            tagliato = true;
        }
        if (!tagliato)
            ++i;
    }
    std::vector<CPolig> risultato{lavoro};
    // The list grows while it is walked, so a detached piece is itself examined and split further
    // if it still repeats a vertex.
    for (size_t k = 0; k < risultato.size(); ++k) {
        for (;;) {
            // Fetched anew in each round, because appending a piece may move the list's elements
            // in memory.
            std::vector<RPVertex>& anello = risultato[k].Vertici;
            const std::vector<int> ripetuti = VerticiRipetuti(anello);
            const auto primo =
                std::find_if(ripetuti.begin(), ripetuti.end(), [](int j) { return j >= 0; });
            if (primo == ripetuti.end())
                break;
            const auto i = primo - ripetuti.begin();
            const int j = *primo;
            CPolig pezzo;
            // The stretch from i to j, both included, is already closed because the two vertices
            // coincide. The remaining ring keeps j as its single copy: A X B C X D A splits into X
            // B C X and A X D A. Each piece keeps its direction of travel, so the two halves of a
            // figure of eight run opposite ways.
            pezzo.Vertici.assign(anello.begin() + i, anello.begin() + j + 1);
            anello.erase(anello.begin() + i, anello.begin() + j);
            risultato.push_back(std::move(pezzo));
        }
    }
    return risultato;
}
