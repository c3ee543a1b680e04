#pragma once
// Planar polygons with holes: an outer ring of vertices and a list of holes, each hole a
// polygon of its own. A ring is normalised when its last vertex repeats the first: n
// distinct vertices make n + 1 records, and a ring needs at least 4 records (three distinct
// vertices) to have an area. Coordinates are world units; comparisons use the drawing
// tolerance TolleranzaGeometrica (1e-7) unless a tolerance is passed. Degenerate rings give
// area 0, no interior point and no orientation: nothing here throws for them.
#include "foundation/CADEntita.h"

#include <QString>
#include <vector>

struct RPVertex {
    double X = 0, Y = 0, Z = 0;
    QString Testo;
    // Carried along: the area loader keeps a side's line type and colour here.
    qint32 Valore1 = 0, Valore2 = 0;
};

// Results of Normalizza.
constexpr int PoligonoInvariato = 1;
constexpr int PoligonoCambiato = 2;
constexpr int PoligonoTroppoCorto = 10; // fewer than three distinct vertices
constexpr int PoligonoVuoto = 11;
constexpr int PoligonoBucoDegenere = 12;

// Results of PuntoInPoligono.
constexpr int PuntoFuori = 0;
constexpr int PuntoDentro = 1;
constexpr int PuntoSulBordo = 2;

// Results of Relazione (the other polygon B seen from this one, A).
constexpr int PoligoniSeparati = 0;
constexpr int PoligonoInterno = 1;         // B strictly inside A
constexpr int PoligonoInternoToccante = 2; // B inside A, touching its boundary
constexpr int PoligonoEsternoToccante = 3; // B outside A touching it, or B containing A
constexpr int PoligoniUguali = 4;
constexpr int PoligoniSovrapposti = 5;

class CPolig {
  public:
    QString Testo1;
    QString Testo2;
    std::vector<RPVertex> Vertici; // the outer ring
    std::vector<CPolig> Buchi;     // the holes, in insertion order
    qint32 Colore = 0xFFFFFF;
    qint32 Stato = 0;

    // Filling. A new vertex resets Colore and Stato. InserisciVertice puts it before
    // `indice` (below 0 counts as 0; past the end it is appended).
    void InserisciVertice(int indice, double x, double y, double z, const QString& testo = {});
    void AggiungiVertice(double x, double y, double z, const QString& testo = {});
    // Appends to hole `buco`; -1 or an index past the last hole opens a new hole at the end.
    // Returns the index of the hole that received the vertex.
    int AggiungiVerticeBuco(int buco, double x, double y, double z, const QString& testo = {},
                            qint32 valore1 = 0, qint32 valore2 = 0);
    // The area entity ('E','R') at `indice` of `lista`: the outer ring from its sides, its
    // inner borders as holes (each vertex with the side's line type and colour), elevation 0.
    void CaricaDaArea(const ListaInfoEntita& lista, int indice);
    void Svuota(bool conBuchi);
    // Empties `destinazione` (its holes too when asked) and copies texts, colour, state and
    // every vertex into it, and the holes when asked.
    void Copia(CPolig& destinazione, bool conBuchi) const;

    // Measures and tests.
    // Normalises the ring first; never negative for the outer ring, each hole's area taken
    // off whatever its direction.
    double CalcolaArea(bool conBuchi);
    // Outside, inside or on the boundary (within the tolerance); with holes a point inside a
    // hole is outside, one on a hole's boundary inside.
    int PuntoInPoligono(bool conBuchi, double x, double y) const;
    // The box of every vertex but the closing one (all 0 for an empty ring), and its centre.
    void CalcolaIngombro(double& minX, double& minY, double& maxX, double& maxY) const;
    void CalcolaCentroIngombro(double& x, double& y) const;
    // Mean of every vertex but the closing one; (0, 0) with fewer than 2 records.
    void CalcolaBaricentroVertici(double& x, double& y) const;
    // Smallest distance to an edge of the outer ring; 1.7e308 with fewer than 2 records.
    double DistanzaMinimaBordo(double x, double y) const;
    // A point inside (holes counted when asked) farther than `distanzaMinima` from the outer
    // ring where one of the candidates allows it; false when none qualifies.
    bool CercaPuntoInterno(double& x, double& y, bool conBuchi, double distanzaMinima) const;
    // Index of the first vertex within the tolerance of the point, -1 when none is.
    int CercaVertice(double x, double y) const;
    // True for a clockwise outer ring; false for a degenerate one.
    bool Orientamento() const;
    bool Uguale(const CPolig& altro, bool conBuchi) const;
    // How many vertices of the other's outer ring lie inside, on and outside this polygon;
    // true when all of them are inside.
    bool ContaVertici(const CPolig& altro, bool conBuchi, int& dentro, int& bordo,
                      int& fuori) const;
    // The outer rings: 0 they do not meet, 1 they touch, 2 they cross.
    int ControllaIncroci(const CPolig& altro) const;
    // 0 to 5, see the constants above.
    int Relazione(const CPolig& altro, bool conBuchi) const;
    // Two edges cross away from their end points, or two vertices other than the first and
    // the closing one coincide.
    bool AutoIntersecante() const;

    // Changes of the ring.
    // Drops vertices closer than the tolerance to the next one, closes the ring and
    // normalises the holes: 1 unchanged, 2 changed, 10 too short, 11 empty, 12 a hole is
    // degenerate.
    int Normalizza(double tolleranza);
    void Inverti();
    // Makes vertex k the first one.
    void RuotaInizio(int k);

    // New polygons.
    // The common part of the two polygons with their holes, as polygons with holes (outer
    // rings clockwise, holes counter-clockwise); empty when either has no area or they only
    // touch.
    std::vector<CPolig> Intersezione(const CPolig& altro) const;
    // The outer ring cut at every crossing and at every repeated vertex into simple rings.
    std::vector<CPolig> DividiAutoIntersecante() const;
};
