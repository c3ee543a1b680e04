#pragma once
// What the section creators that cut section lines across other geometry share: the section
// lines, the working list of the points found along them, the walk over the pairs of an
// element (a triangle of the TIN, a segment of a contour) and a segment of a section line, and
// the progressive distances of a new section measured along its line.
//
// The plain cutting loop tests every element against every segment of every line, in the
// order element, line, segment, and each point found scans the whole working list for a point
// of the same line within the merge tolerance. Both walks here are indexed and give exactly
// what that loop gives: the same points, in the same order, with the same elevations (the first
// match in insertion order is the one updated). Coordinates are East and North in metres.
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

class Tabella;

struct VerticeLinea {
    double X = 0, Y = 0;
};

// A section line: its vertices in order (segment s joins vertices s and s + 1), and what its
// register row gets, ORIGINE (the origin label) and DISTANZA.
struct LineaSezione {
    QString Origine;
    double Distanza = 0;
    std::vector<VerticeLinea> Vertici;
};

// A point found on a section line (ISez).
struct ISez {
    double Est = 0, Nord = 0;
    std::vector<double> Quote; // one per model of the model list; 999999.999 unknown
    qint32 Linea = 0;          // the section line, from 1
    quint8 Tipo = 0;           // PuntoIncrocio or PuntoVertice
    bool operator==(const ISez&) const = default;
};
constexpr quint8 PuntoIncrocio = 0; // a crossing of the line with an element
constexpr quint8 PuntoVertice = 1;  // a vertex of the section line

// One triangle as the cutter reads it: the position of its model in the model list and its
// vertices (X East, Y North, Z elevation).
struct TriangoloTaglio {
    int Modello = 0;
    double X[3]{}, Y[3]{}, Z[3]{};
};

// The known elevation `z` of model `modello`, found near point `p`, given to p as
// PuntiSezione::Aggiungi gives it when it merges.
void UnisciQuotaSezione(ISez& p, int modello, double z, const TriangoloTaglio* triangolo);

// The working list of the found points.
class PuntiSezione {
  public:
    PuntiSezione(int modelli, double tolleranza);

    // AggiungiPuntoSezione: a point found at (x, y) with elevation `z` for model `modello`.
    // The first point of line `linea` in insertion order with |dE| and |dN| both below the
    // tolerance takes it in, its coordinates and kind staying; without one a new point is
    // appended, every model unknown but `modello`, which gets z, known or not. A tolerance of
    // 0 or less merges nothing.
    // A merged point keeps its position, so the elevation it takes must be the surface's
    // there, not at (x, y), a centimetre away on a steep slope. With the `triangolo` the point
    // was found in, the point takes that triangle's plane at its own position: always when it
    // lies in the triangle, else only while the model is unknown there (a triangle holding it
    // comes later or never). Without a triangle (a point of a line) a known z is taken only
    // while the model is unknown: the first elevation stays with the position it came with.
    // An unknown z changes nothing.
    void Aggiungi(int linea, int modello, quint8 tipo, double x, double y, double z,
                  const TriangoloTaglio* triangolo = nullptr);

    const std::vector<ISez>& Punti() const { return Elenco; }
    std::vector<ISez> Prendi() { return std::move(Elenco); }

  private:
    struct Cella {
        qint32 Linea;
        qint64 X, Y;
        bool operator==(const Cella&) const = default;
    };
    struct HashCella {
        size_t operator()(const Cella& c) const;
    };
    bool CellaDi(double x, double y, qint64& cx, qint64& cy) const;
    int Trova(int linea, double x, double y) const;
    bool Vicino(const ISez& p, int linea, double x, double y) const;

    int Modelli;
    double Tolleranza;
    double Lato; // side of the index's cells: twice the tolerance
    std::vector<ISez> Elenco;
    std::unordered_map<Cella, std::vector<int>, HashCella> Indice;
};

// The plan box of an element cut by the section lines.
struct RiquadroTaglio {
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
};
RiquadroTaglio RiquadroDi(std::initializer_list<VerticeLinea> vertici);

// Calls `coppia(elemento, linea, segmento)` (all from 0) in the order of the plain loop:
// element, then line, then segment. With `tutte` for every pair; otherwise for every segment
// of every line with the first element, and with the others for the pairs whose boxes come
// within a micrometre of each other: every pair whose element the segment can cross or whose
// segment ends can lie in the element. The pairs left out are those whose work, once the first
// element has given every segment's ends a point, changes nothing: a crossing outside both
// boxes is none, and an end outside an element finds the point it already has (this holds
// only for a merge tolerance above 0: without one every visit appends, and `tutte` is needed).
void PercorriCoppieTaglio(const std::vector<RiquadroTaglio>& elementi,
                          const std::vector<LineaSezione>& linee, bool tutte,
                          const std::function<void(int, int, int)>& coppia);

// The found points of line `linea` (from 1) in list order; the vertices of the line only with
// `vertici`.
std::vector<const ISez*> PuntiDellaLinea(const std::vector<ISez>& punti, int linea, bool vertici);

// DPROG of the rows of the open new section along its line: each segment P-Q in turn, with the
// length L of the segments before it, gives L + |P, row| to the rows lying within 0.001 of it,
// so that a row near two segments keeps the later one's value. False when a value could not be
// written.
bool ProgressiveSuLinea(Tabella& sezione, const LineaSezione& linea);

// A tolerance of points as the dialogs type it must be a finite number, 0 or more: what is
// wrong with it for the command to show, empty when nothing is.
QString ControllaMaxDistPunti(double valore);
