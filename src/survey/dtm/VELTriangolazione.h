#pragma once
// The advancing-front triangulation of one elevation model. The front sweeps the model
// from West to East: each step takes the westernmost edge still waiting for a triangle,
// looks for the third vertex among the points in rings of growing radius round the edge,
// and takes the first candidate whose triangle lies in the part not yet triangulated,
// crosses no edge and covers no other point of the model (a covered point would never
// become a vertex and its elevation would be lost). Boundary edges ("C") get one
// triangle; break lines ("D", "V") and the edges the front creates ("S") get one on each
// side.
//
// The searches run on indexes (a grid of the points, finer where they crowd, and a tree
// that hands them out in order of score where a ring holds too many to sort; rows of North
// ranges for the edges; the edge list kept in its order by key) that offer the same
// candidates in the same order as the plain scans and sorts of the lists, so the triangles
// come out exactly the same, in the same order. A candidate is refused when it lies on the
// line of the edge (within the tolerance), or on the side of an edge that already has its
// triangle: every candidate taken makes a triangle, and the front never moves past a
// triangle it did not record. The front works in coordinates taken from an origin of
// whole metres near the model, so that national-grid coordinates keep their precision.
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// One point of a model: name (upper case, trimmed), East, North, elevation, model column.
struct IPunti {
    QString Nome;
    double X = 0, Y = 0, Z = 0;
    QString Quota;
};

// One edge; end A is the western one (XA <= XB). Tipo "C" boundary, "D" break line, "V"
// two-sided edge, "S" edge with a triangle on one side only.
struct ICont {
    QString NomeA;
    double XA = 0, YA = 0, ZA = 0;
    QString NomeB;
    double XB = 0, YB = 0, ZB = 0;
    QString Quota;
    QString Tipo;
};

// One candidate of the third-vertex search.
struct IDist {
    int Indice = 0;
    double Punteggio = 0;
    double X = 0, Y = 0;
    QString Nome;
};

// One vertex of the triangles of a model: name (upper case, trimmed), East, North,
// elevation, as the point or the line end that brought it.
struct VerticeFronte {
    QString Nome;
    double X = 0, Y = 0, Z = 0;
};

// One triangle made by the front: three rows of its model's vertex table, counter-clockwise
// in plan with the western end of its edge first.
struct TriangoloFronte {
    int A = 0, B = 0, C = 0;
};

// What the front made of one model: a vertex table (a row for each name among the model's
// points and line ends, then a row for any name that a line end brings with other
// coordinates) and the triangles in the order made. Twelve bytes a triangle: a model of a
// million points keeps its two million triangles in 24 MB, and the names are not copied.
struct ModelloTriangolato {
    QString Quota;
    std::vector<VerticeFronte> Vertici;
    std::vector<TriangoloFronte> Triangoli;
    // Points of the model that lie on a boundary side without being one of its ends: no
    // triangle takes them, so their elevations are not in the model. In point-list order.
    QStringList SulContorno;
    const VerticeFronte& A(const TriangoloFronte& t) const { return Vertici[size_t(t.A)]; }
    const VerticeFronte& B(const TriangoloFronte& t) const { return Vertici[size_t(t.B)]; }
    const VerticeFronte& C(const TriangoloFronte& t) const { return Vertici[size_t(t.C)]; }
};

// Results of TriangolaModello.
constexpr int TriangolazioneRiuscita = 0;
constexpr int TriangolazioneFallita = 1;    // an edge found no third vertex
constexpr int TriangolazioneInterrotta = 2; // the caller's progress hook asked to stop
constexpr int TriangolazioneIncompleta = 3; // the check of the result found a gap

// Triangulates the model `quota` into `modello` (its previous content is replaced). `punti`
// is sorted by East (runs of equal East by North), `lati` by XA (runs of equal XA by XB)
// with XA <= XB on every edge, `aperto` holds the model's boundary edges. Both lists are
// left as the front left them; records of other models are kept in place. `avanzamento`,
// when given, is called after every step with the number of triangles made and stops the
// work by returning false.
//
// A finished model is checked before it counts as done: every point of the model inside
// its boundary is a vertex, or lies on a vertex (a duplicate, left out by name); every
// boundary side has one triangle, every break line and every other side two, one each
// way round; the triangles are 2n - b - 2 (n vertices, b boundary sides; 2 less for
// each further separate area, 2 more for each hole) and their areas add up to the
// boundary's. A check that fails makes the model incomplete.
//
// `fermi` names the points where the front stopped: the two ends of the edge that found no
// vertex (TriangolazioneFallita), or the points left out and the ends of the sides that
// the check found open (TriangolazioneIncompleta).
int TriangolaModello(const std::vector<IPunti>& punti, std::vector<ICont>& aperto,
                     std::vector<ICont>& lati, const QString& quota, ModelloTriangolato& modello,
                     const std::function<bool(int)>& avanzamento, QStringList& fermi);

// The same without any interface, on lists in any order: the points are sorted by East and
// the edges by XA (the order of the exchange sort) after putting the western end of every
// edge first. 0 done, 1 an edge found no third vertex or the result failed its check.
int TriangolaPuntiStrato(std::vector<IPunti>& punti, std::vector<ICont>& aperto,
                         std::vector<ICont>& lati, const QString& quota,
                         std::vector<ITri>& triangoli);

// The message of a failed model, naming the edge's two points; that of an incomplete one,
// naming the points where the front stopped; the box of either, by the result.
QString MessaggioTriangolazioneFallita(const QString& nomeA, const QString& nomeB);
QString MessaggioTriangolazioneIncompleta(const QStringList& fermi);
void MostraTriangolazioneFallita(int esito, const QStringList& fermi);

// Points of the model inside the boundary edges go to `interni`, the others to `esterni`;
// points of other models are left out. The records are the caller's.
void SeparaPuntiInterni(const std::vector<IPunti>& punti, const std::vector<ICont>& contorni,
                        std::vector<const IPunti*>& interni, const QString& quota,
                        std::vector<const IPunti*>& esterni);
// (x, y) inside the region bounded by the model's edges of the list (ray parity to the West).
bool ControllaPuntoInContorno(double x, double y, const QString& quota,
                              const std::vector<ICont>& lati);
// True when the triangle ABC is refused: a side crosses an edge of the model, an edge's
// end lies inside it, or two of its sides overlap. Points are tested apart (PuntoCoperto).
bool ControllaIntersezioniTriangolo(const QString& nomeA, double xa, double ya,
                                    const QString& nomeB, double xb, double yb,
                                    const QString& nomeC, double xc, double yc,
                                    const QString& quota, const std::vector<ICont>& lati);
// Appends an "S" edge of the model, unless `controllo` is set and the list already joins
// the two names (either direction).
void AggiungiLatoFronte(const QString& nome1, const QString& nome2, const QString& quota, double x1,
                        double y1, double z1, double x2, double y2, double z2, bool controllo,
                        std::vector<ICont>& lista);
// Removes the first edge of the model joining the two names (either direction).
void RimuoviLatoFronte(const QString& nome1, const QString& nome2, const QString& quota,
                       std::vector<ICont>& lista);

// Quicksorts of the run [primo, ultimo]: points by North, edges by XB.
void OrdinaPuntiPerNord(std::vector<IPunti>& punti, int primo, int ultimo);
void OrdinaLineePerEstB(std::vector<ICont>& lati, int primo, int ultimo);
// The order the triangulation wants: points by East, then each run of equal East (within
// the tolerance) by North; edges by XA, then each run of equal XA by XB.
void OrdinaPuntiTriangolazione(std::vector<IPunti>& punti);
void OrdinaLineeTriangolazione(std::vector<ICont>& lati);

// Shared steps of the searches, also used where the lists are indexed.
namespace Fronte {
// The ray parity count of the point against the edges given (in list order).
struct Incroci {
    struct Punto {
        double X, Y;
        int Sotto = 0, Sopra = 0;
    };
    double X, Y;
    std::vector<Punto> Punti;
    void Aggiungi(double xa, double ya, double xb, double yb);
    int Conta() const;
};
// The refusal of a triangle (vertices A, B, C in plan) by one edge L, given which sides
// (AB, AC, BC) share an end name with L and whether L's start and end are other points.
bool LatoRifiuta(const double t[6], double lxa, double lya, double lxb, double lyb,
                 const bool condivide[3], bool provaInizio, bool provaFine);
// Two sides of the triangle overlap.
bool LatiSovrapposti(const double t[6]);
// The point (x, y), not on a vertex, lies inside the triangle A, B, C or on its side A-C
// or B-C: taking the triangle would leave it out of the model for good. A point on the
// edge A-B does not count, since no triangle on that edge could take it.
bool PuntoCoperto(const double t[6], double x, double y);
// Score of a candidate: plan distances to the edge's midpoint and ends.
double Punteggio(double x, double y, double xm, double ym, double xa, double ya, double xb,
                 double yb);
// The storing order of the triangle A (0), B (1), C (2): counter-clockwise with A first.
void Orienta(int ordine[3], const double x[3], const double y[3]);
// C lies on the line of the edge A-B: its plan distance from the line is below the
// tolerance, so the three points make no triangle.
bool SullaRettaDelLato(const double t[6]);
// The order in which the exchange sort (each position takes, in turn, every later element
// strictly smaller than the one it holds) leaves the keys: their indexes, found in
// O(n log n) instead of the sort's O(n^2). Whole-number keys have their own entry, so that
// tens of millions of them need no copy as reals.
std::vector<int> OrdineScambio(const std::vector<double>& chiavi);
std::vector<int> OrdineScambio(const std::vector<qint32>& chiavi);
} // namespace Fronte
