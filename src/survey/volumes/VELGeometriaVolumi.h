#pragma once
// What the volume routines share: exact measures of a triangle, the kernel's crossing test
// answered at once where its answer is certain, and the sorts of their lists.
//
// The quick answers never differ from the kernel's: two segments are called apart only
// when their boxes are more than 1e-6 m apart; everything nearer is asked of the kernel
// itself. The point in a triangle answered at once is the kernel's (PuntoInTriangolo).
#include "foundation/CADGlobali.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

bool QuotaIgnota(double z);

// Half the cross product, relative to the first vertex: exact for the thinnest sliver and
// at national-grid coordinates alike. Inline: the summing of the engine's pieces asks for
// three at every piece.
inline double AreaPianaTriangolo(double xa, double ya, double xb, double yb, double xc, double yc) {
    return std::abs((xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)) / 2;
}
inline double AreaSpazioTriangolo(double xa, double ya, double za, double xb, double yb, double zb,
                                  double xc, double yc, double zc) {
    const double ux = xb - xa, uy = yb - ya, uz = zb - za;
    const double vx = xc - xa, vy = yc - ya, vz = zc - za;
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

// The triangle is a segment or a point at the tolerance: its height over its longest side
// is not above it, and every plan test of the overlay sees it as a line; or twice its area
// is not above it, and the kernel's plane through its vertices (CalcolaQuotaPianoTrePunti)
// takes a slope of 1 for want of one, far off even at its own corners. Either way its
// area is no more than the tolerance times half its longest side, or than 5e-8 m2.
bool TriangoloDegenere(double xa, double ya, double xb, double yb, double xc, double yc);

// A side of one triangle leaves the whole of another outside by more than 1e-6: the two
// share no point, no crossing and no vertex inside either. Given the distances of the
// other's vertices from the first one's sides (lato, vertice). Written here: the overlay
// asks it twice for every pair of triangles that may meet.
inline bool LatoSeparante(const double distanze[3][3]) {
    for (int k = 0; k < 3; ++k)
        if (std::max({distanze[k][0], distanze[k][1], distanze[k][2]}) < -MargineRiquadri)
            return true;
    return false;
}
// CalcolaIncrocioSegmentiDTM of segments 1-2 and 3-4.
int IncrocioSegmenti(double& xp, double& yp, double& xq, double& yq, double x1, double y1,
                     double x2, double y2, double x3, double y3, double x4, double y4);
// The plan box of a segment, for a segment met many times: its greater ends are grown by
// the 1e-6 of the quick answers. Written here: the overlay's cut makes three for every pair
// of triangles that may meet.
struct RiquadroSegmento {
    double XMin, XMax, YMin, YMax;
    RiquadroSegmento(double x1, double y1, double x2, double y2)
        : XMin(std::min(x1, x2)), XMax(std::max(x1, x2) + MargineRiquadri), YMin(std::min(y1, y2)),
          YMax(std::max(y1, y2) + MargineRiquadri) {}
};
// The boxes lie more than 1e-6 apart: IncrocioSegmenti finds nothing, without asking the
// kernel.
inline bool RiquadriSeparati(const RiquadroSegmento& a, const RiquadroSegmento& b) {
    return a.XMax < b.XMin || b.XMax < a.XMin || a.YMax < b.YMin || b.YMax < a.YMin;
}
// The sides of the triangle t (xa, ya, xb, yb, xc, yc), for a triangle tested against many
// segments.
class TriangoloSegmenti {
  public:
    explicit TriangoloSegmenti(const double t[6]);
    // The segment lies wholly beyond one side line by more than 1e-6: it crosses no side,
    // and neither end lies inside or on the border.
    bool Fuori(double x1, double y1, double x2, double y2) const;

  private:
    struct Lato {
        double AX, AY, EX, EY, Soglia;
    };
    Lato Lati[3];
    int Verso; // the sign of twice the area
};
// CalcolaDistanzaPuntoSegmento below the tolerance.
bool PuntoSulSegmento(double px, double py, double x1, double y1, double x2, double y2);

// A point of a plan polygon with its elevation.
struct VerticePoligono {
    double X, Y, Z;
};

// The part of the triangle (x, y, z) that none of the triangles `altri` (six numbers each:
// xa, ya, xb, yb, xc, yc) covers, as convex polygons counter-clockwise, each point with
// the elevation of the triangle's plane: the exact set difference, so that these polygons
// and the triangle's common parts with the others add up to its whole area, down to the
// thinnest sliver. A triangle of `altri` that only touches it (its sides within the
// tolerance of a separating line) cuts nothing; a polygon whose area vanishes at the
// tolerance (twice its area not above 1e-12 of the square of the triangle's longest side)
// is not given.
std::vector<std::vector<VerticePoligono>>
ParteFuoriDaiTriangoli(const double x[3], const double y[3], const double z[3],
                       const std::vector<std::array<double, 6>>& altri);

// The results of a record back to 0: differences, plan and 3D areas, cut and fill, of the
// whole and of its three parts.
void AzzeraRisultati(ITri& t);

// The prisms of a piece: the differences at its vertices (second surface less first, 0
// within the tolerance), and, of the whole piece (0) and of its three parts where the
// surfaces cross (1 to 3), the plan area, the 3D areas on each surface, cut and fill.
struct PrismaPezzo {
    double NZ[3] = {};
    double Area[4] = {}, Area1[4] = {}, Area2[4] = {}, Sterro[4] = {}, Riporto[4] = {};
    // The piece is its own only part, the surfaces not crossing it: parts 1 to 3 are all 0.
    bool Intero = false;
};

// CalcolaVolumiPrismi on one record: a caller that sums the records as it goes reads each
// once.
void CalcolaPrisma(ITri& t);
// The same on a piece's vertices, plan positions and both elevations, for a caller that
// needs no record.
void CalcolaPrisma(const double x[3], const double y[3], const double z1[3], const double z2[3],
                   PrismaPezzo& prisma);

// A volume triangle from three points: names, plan positions, both elevations and their
// differences; every other field 0.
ITri TriangoloVolume(const Volumi::IPunti& a, const Volumi::IPunti& b, const Volumi::IPunti& c);

// The points in the order of their direction from their centre (the mean of their X and of
// their Y): the order in which OrdinaPuntiPerAngolo leaves them by Angolo, the direction in
// gon counter-clockwise from East. Angolo is a work field: what it holds afterwards means
// nothing. For IPunti and VerticePoligono.
template <class Punto> void OrdinaAttornoAlCentro(std::vector<Punto>& punti);
// The same from the centre (cx, cy), without an arc tangent, where the keys of the directions
// decide: every two well apart, so that the angles can come in no other order and no two are
// equal, whatever sort of them is used. False, the points left as they came, where they do
// not: only a sort of the angles then gives the order. For IPunti and VerticePoligono.
template <class Punto>
bool OrdinaPerChiaviDirezione(std::vector<Punto>& punti, double cx, double cy);

// Up to this many points are put in order by the key of their direction; more go the way
// of the angles at once.
constexpr size_t PuntiOrdinePerChiave = 16;
// Keys this close may belong to directions whose angles the arc tangent rounds alike or
// the wrong way round: only the angles themselves can order them.
constexpr double ScartoMinimoChiavi = 1e-11;

// A key that grows with the direction of (dx, dy) as its angle counter-clockwise from East
// does (CalcolaAngoloDirezione), from 0 to below 4 (one unit a quarter turn), without an arc
// tangent. Like the angle, it takes a direction within the tolerance of North or South as
// exactly North or South, and the point itself as East.
inline double ChiaveDirezione(double dx, double dy) {
    if (std::abs(dx) < TolleranzaGeometrica)
        return dy > 0 ? 1 : dy < 0 ? 3 : 0;
    const double r = dy / (std::abs(dx) + std::abs(dy));
    return dx < 0 ? 2 - r : dy < 0 ? 4 + r : r;
}

// The order that OrdinaPerChiaviDirezione gives the n points punto(i) (their x and y):
// ordine[k] the point that goes to position k; false where the keys do not decide. Inline,
// for the overlay's cut, which orders the points of tens of millions of polygons.
template <class Coordinate>
bool OrdineChiaviDirezione(size_t n, double cx, double cy, Coordinate punto,
                           std::array<unsigned char, PuntiOrdinePerChiave>& ordine) {
    if (n > PuntiOrdinePerChiave)
        return false;
    std::array<double, PuntiOrdinePerChiave> chiavi;
    for (size_t i = 0; i < n; ++i) {
        const auto [x, y] = punto(i);
        chiavi[i] = ChiaveDirezione(x - cx, y - cy);
        // Insertion sort: a piece has a handful of points.
        size_t j = i;
        for (; j > 0 && chiavi[ordine[j - 1]] > chiavi[i]; --j)
            ordine[j] = ordine[j - 1];
        ordine[j] = (unsigned char)i;
    }
    for (size_t i = 1; i < n; ++i)
        if (!(chiavi[ordine[i]] - chiavi[ordine[i - 1]] > ScartoMinimoChiavi))
            return false;
    return true;
}

// A stable sort of the positions [da, a): short ranges by insertion, with no buffer to
// take and give back.
template <class T, class Minore>
void OrdinaStabile(std::vector<T>& v, size_t da, size_t a, Minore minore) {
    if (a - da > 32) {
        std::stable_sort(v.begin() + std::ptrdiff_t(da), v.begin() + std::ptrdiff_t(a), minore);
        return;
    }
    for (size_t i = da + 1; i < a; ++i) {
        T elemento = std::move(v[i]);
        size_t j = i;
        for (; j > da && minore(elemento, v[j - 1]); --j)
            v[j] = std::move(v[j - 1]);
        v[j] = std::move(elemento);
    }
}

// The runs of the positions [0, n) sorted by the key x(k): from each run's first element on,
// the elements whose key differs from its key by less than the tolerance; fatta(first, end)
// for each run of two or more.
template <class ChiaveX, class Fatta> void PerCorse(size_t n, ChiaveX x, Fatta fatta) {
    for (size_t inizio = 0; inizio < n;) {
        size_t fine = inizio + 1;
        while (fine < n && std::abs(x(fine) - x(inizio)) < TolleranzaGeometrica)
            ++fine;
        if (fine - inizio > 1)
            fatta(inizio, fine);
        inizio = fine;
    }
}

// Large lists are sorted by their keys and positions, 16 bytes an element, and their
// records then moved once each into place: sorting the records themselves would move them
// some twenty times, through a buffer as large as the list.
constexpr size_t ElementiOrdinePerChiavi = 4096;

// (key, position) pairs, all positions different: sorting by both is the stable sort by
// the key.
struct VoceOrdine {
    double Chiave;
    qint64 Posto;
    bool operator<(const VoceOrdine& w) const {
        return Chiave < w.Chiave || (Chiave == w.Chiave && Posto < w.Posto);
    }
};

// The pairs, given in the order of their positions, sorted by (key, position). A list
// mostly in order, such as refined triangles that follow their sorted originals, goes
// through in one pass: a pair leaves as soon as no later key is below its own (a later equal
// key has a later position), and only the pairs that must wait for a later smaller key wait,
// in a heap. A list out of order comes out sorted all the same, at the cost of a heap sort.
// The pairs leave into the list itself, as no more have left than have been read; `minimo`
// is work memory, given by a caller that sorts again.
inline void OrdinaVociQuasiOrdinate(std::vector<VoceOrdine>& voci, std::vector<double>& minimo) {
    const size_t n = voci.size();
    // minimo[i]: the least key from position i on.
    minimo.resize(n + 1);
    minimo[n] = std::numeric_limits<double>::infinity();
    for (size_t i = n; i-- > 0;)
        minimo[i] = std::min(voci[i].Chiave, minimo[i + 1]);
    const auto dopo = [](const VoceOrdine& a, const VoceOrdine& b) { return b < a; };
    std::vector<VoceOrdine> attesa; // a min-heap of the pairs that wait
    size_t usciti = 0;
    auto esce = [&] {
        std::pop_heap(attesa.begin(), attesa.end(), dopo);
        voci[usciti++] = attesa.back();
        attesa.pop_back();
    };
    for (size_t i = 0; i < n; ++i) {
        // The waiting pairs whose key no pair from i on goes below, ties included: those
        // pairs have later positions.
        while (!attesa.empty() && attesa.front().Chiave <= minimo[i])
            esce();
        // Pair i leaves at once when no later key is below its own: its key is then
        // minimo[i], below every key still waiting.
        const VoceOrdine voce = voci[i];
        if (voce.Chiave <= minimo[i + 1]) {
            voci[usciti++] = voce;
        } else {
            attesa.push_back(voce);
            std::push_heap(attesa.begin(), attesa.end(), dopo);
        }
    }
    while (!attesa.empty())
        esce();
}

// Lists where fewer than one element in this many moves are sorted in place along the
// cycles of the moves; others are read in their new order, whose reads do not wait on one
// another as the walks of the cycles do.
constexpr size_t SpostatiPerLettura = 8;

// Read in their new order, the elements go into a new list, unless none moves toward the
// end by as much as the list's length over this: then they are read in place in one pass,
// each place's element first set aside in a window of the last places passed, where the
// element that moves toward the end is read again (refined triangles follow their sorted
// originals, and no piece goes far from its original). The window, under half the list,
// takes the place of a new list whose every page the system clears on first touch.
constexpr size_t ListaPerFinestra = 4;

// The work memory of OrdinaPerXeY on large lists, kept by a caller that sorts again: at a
// million elements each of its lists is new memory otherwise, every page of it cleared by the
// system on first touch. Ricambio is a list whose room the sorted elements may take, the
// list sorted leaving its own room there in exchange, or the window of a sort in place.
template <class T> struct MemoriaOrdinePerXeY {
    std::vector<VoceOrdine> Voci;
    std::vector<double> Chiavi;
    std::vector<T> Ricambio;
};

// Sorted by the first key, then each run of elements whose first key differs from the
// run's first element by less than the tolerance sorted by the second key; equal keys keep
// their order. The keys are numbers.
template <class T, class ChiaveX, class ChiaveY>
void OrdinaPerXeY(std::vector<T>& v, ChiaveX x, ChiaveY y, MemoriaOrdinePerXeY<T>& memoria,
                  size_t spostatiPerLettura = SpostatiPerLettura,
                  size_t listaPerFinestra = ListaPerFinestra) {
    if (v.size() <= ElementiOrdinePerChiavi) {
        OrdinaStabile(v, 0, v.size(), [&](const T& a, const T& b) { return x(a) < x(b); });
        PerCorse(
            v.size(), [&](size_t k) { return x(v[k]); },
            [&](size_t inizio, size_t fine) {
                OrdinaStabile(v, inizio, fine, [&](const T& a, const T& b) { return y(a) < y(b); });
            });
        return;
    }
    // voci[k].Posto: the position in the list of the element that goes to position k.
    std::vector<VoceOrdine>& voci = memoria.Voci;
    voci.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        voci[i] = {x(v[i]), qint64(i)};
    OrdinaVociQuasiOrdinate(voci, memoria.Chiavi);
    // The second keys in list order, 8 bytes an element: the elements of a run lie some way
    // apart in the list.
    std::vector<double>& chiaviY = memoria.Chiavi;
    chiaviY.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        chiaviY[i] = y(v[i]);
    // A run's pairs are sorted once the run is measured, and the next run starts after it.
    PerCorse(
        v.size(), [&](size_t k) { return voci[k].Chiave; },
        [&](size_t inizio, size_t fine) {
            OrdinaStabile(voci, inizio, fine, [&](const VoceOrdine& a, const VoceOrdine& b) {
                return chiaviY[size_t(a.Posto)] < chiaviY[size_t(b.Posto)];
            });
        });
    // How many elements move, and how far toward the end the farthest goes.
    size_t spostati = 0, avanti = 0;
    for (size_t k = 0; k < v.size(); ++k) {
        const size_t da = size_t(voci[k].Posto);
        spostati += da != k;
        avanti = std::max(avanti, k - std::min(k, da));
    }
    if (spostati * spostatiPerLettura >= v.size() && avanti * listaPerFinestra < v.size()) {
        // Place k's element is set aside at k in the window before the element bound there
        // comes: from a later place, still its own, or from an earlier one, set aside at most
        // `avanti` places ago and so not yet overwritten.
        size_t misura = 1;
        while (misura <= avanti)
            misura *= 2;
        std::vector<T>& finestra = memoria.Ricambio;
        finestra.resize(misura);
        const size_t maschera = misura - 1;
        for (size_t k = 0; k < v.size(); ++k) {
            const size_t da = size_t(voci[k].Posto);
            if (da == k)
                continue;
            finestra[k & maschera] = std::move(v[k]);
            v[k] = std::move(da < k ? finestra[da & maschera] : v[da]);
        }
        return;
    }
    if (spostati * spostatiPerLettura >= v.size()) {
        std::vector<T>& ordinati = memoria.Ricambio;
        ordinati.clear();
        ordinati.reserve(v.size());
        for (size_t k = 0; k < v.size(); ++k)
            ordinati.push_back(std::move(v[size_t(voci[k].Posto)]));
        v.swap(ordinati);
        return;
    }
    // Each cycle of the moves is walked once, its places marked done with -1.
    for (size_t k = 0; k < v.size(); ++k) {
        if (voci[k].Posto < 0 || size_t(voci[k].Posto) == k)
            continue;
        T primo = std::move(v[k]);
        size_t posto = k;
        while (size_t(voci[posto].Posto) != k) {
            const size_t da = size_t(voci[posto].Posto);
            v[posto] = std::move(v[da]);
            voci[posto].Posto = -1;
            posto = da;
        }
        v[posto] = std::move(primo);
        voci[posto].Posto = -1;
    }
}

template <class T, class ChiaveX, class ChiaveY>
void OrdinaPerXeY(std::vector<T>& v, ChiaveX x, ChiaveY y,
                  size_t spostatiPerLettura = SpostatiPerLettura,
                  size_t listaPerFinestra = ListaPerFinestra) {
    MemoriaOrdinePerXeY<T> memoria;
    OrdinaPerXeY(v, x, y, memoria, spostatiPerLettura, listaPerFinestra);
}
