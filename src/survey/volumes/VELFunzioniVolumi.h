#pragma once
// The volume routines: prisms between two surfaces over plan triangles, the triangulation
// of one overlay cell, the splitting of overlay pieces at the line where the surfaces
// cross, and the volume engine between two elevation models of a job.
//
// X is East, Y North, elevations in metres, areas in square metres, volumes in cubic
// metres. The difference at a point is the second surface less the first: fill
// ("RIPORTO") is positive, cut ("STERRO") negative, their plain sum the balance. An
// elevation within 1e-7 of 999999.999 (QuotaSconosciuta) is unknown: a triangle that has
// one carries no volume.
#include "survey/base/IndiciVolumi.h"
#include "survey/jobs/VELFunzioni.h"

#include <QString>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

class PezziVolume;
class Tabella;

// The records of the volume routines, apart from those of the terrain triangulation that
// bear the same names.
namespace Volumi {

// A vertex of the volume triangles: name, plan position, elevation on the first and on the
// second surface, and the direction in gon from the centre of the piece being ordered.
struct IPunti {
    QString Nome;
    double X = 0, Y = 0, Z1 = 0, Z2 = 0, Angolo = 0;
};

// An edge of the cell triangulation between two points, named by their numbers; end A is
// the western one. TPL 'C' a side of the cell, 'S' an edge the front made.
struct ICont {
    int PA = 0;
    double XA = 0, YA = 0, ZA = 0;
    int PB = 0;
    double XB = 0, YB = 0, ZB = 0;
    char TPL = 'C';
};

// A candidate third vertex: its position in the point list and its score.
struct IDist {
    int Indice = 0;
    double Distanza = 0;
};

} // namespace Volumi

// An open table and the row a routine starts reading from, or writes on.
struct RigaTabella {
    Tabella* Tab = nullptr;
    int Riga = 0;
};

// Fills the differences, areas and volumes of every record from its coordinates and the
// elevations of both surfaces (ZA..ZC, ZR1..ZR3), in place. A triangle is one prism
// (AREA, A3DQ1, A3DQ2, STERRO or RIPORTO) unless some difference is below -1e-5 and some
// above 1e-5: then it is cut along the zero line into three pieces (fields 1 to 3) each
// wholly on one side. Differences smaller than 1e-7 count as 0; a record with an unknown
// elevation gets every result 0. Areas are measured exactly, down to the thinnest sliver.
void CalcolaVolumiPrismi(std::vector<ITri>& triangoli);

// Writes the values into the row of the volume register and saves it, all fields or none:
// every value is checked against its field first (TRIANG_A and TRIANG_B as whole numbers),
// and the row goes back to what it held when it cannot be written or saved, or when memory
// runs out on the way (the exception then goes on). False when nothing was written.
bool ScriviRigaRegistroVolumi(RigaTabella riga,
                              std::initializer_list<std::pair<const char*, double>> valori);

// Triangulates a cell: the first three points are its corners, the others lie inside it
// or on its sides (elevation Z1). Names the points first ("1", "2", ... in list order, an
// exact repeat of an earlier point in X, Y and Z1 taking its name), then leaves the list
// sorted by X (runs of equal X by Y) without the repeats that the sorting brought next to
// each other, and appends one triangle per cell triangle (names, X, Y, ZA..ZC = Z1,
// clockwise) to `triangoli`. 0 done; 2 an edge found no third vertex (what was appended
// stays; callers give up the whole computation).
int CreaContornoDaPunti(std::vector<Volumi::IPunti>& punti, std::vector<ITri>& triangoli);

// Turns overlay pieces (vertex names, X, Y, ZA..ZC, ZR1..ZR3) into volume triangles: a
// piece whose surfaces cross inside it (differences above 1e-7 and below -1e-7) is fanned
// from a point of the zero line, so that every triangle lies on one side; any other piece
// gives one triangle. Each vertex is looked up in `punti` by plan position (first point
// within 1e-7): a found point lends its name and both elevations; otherwise a new point is
// appended with the elevations of the piece's two planes, under the next number from 1 on
// that no point of the list bears (counted from 1 in every call): a name is a key. The triangles
// carry names, X, Y, ZA..ZC, ZR1..ZR3 and NZA..NZC and are appended to `triangoli`. Shows the
// hourglass; the caller restores the cursor.
void CreaTriangoliVolume(const std::vector<ITri>& pezzi, std::vector<Volumi::IPunti>& punti,
                         std::vector<ITri>& triangoli);
// The same on the pieces of the volume engine: `punti` receives the engine's points, then
// the new ones.
void CreaTriangoliVolume(const PezziVolume& pezzi, std::vector<Volumi::IPunti>& punti,
                         std::vector<ITri>& triangoli);
// The same one piece at a time, for pieces made one by one and never all held: `pezzi` about
// how many will come. Shows the hourglass when made.
class TriangoliDaPezzi {
  public:
    TriangoliDaPezzi(std::vector<Volumi::IPunti>& punti, size_t pezzi);
    // The same for pieces that all lie within the extent [x0, x1] x [y0, y1]: the points are
    // found by a grid over it, the same points as without it, sooner.
    TriangoliDaPezzi(std::vector<Volumi::IPunti>& punti, size_t pezzi, double x0, double y0,
                     double x1, double y1);
    void Aggiungi(const ITri& pezzo, std::vector<ITri>& triangoli);

  private:
    void AnnotaNomi();
    // The next number from Contatore on that no point of the list bears as its name.
    QString NomeLibero();

    std::vector<Volumi::IPunti>& Punti;
    IndicePuntiVicini Indice;
    std::vector<int> NumeriPresi; // the names of the points given, that are numbers, in order
    int Contatore = 1;
    std::vector<Volumi::IPunti> W;
};

// The volume engine's order of the vertices of a triangle given as A, B, C with these X:
// the positions (0 A, 1 B, 2 C) of the new A, B and C. A is the vertex of smallest X (the
// earliest of equals); of the other two the one of strictly smaller X comes second, on
// equal X the later one. Y plays no part.
std::array<int, 3> OrdineVerticiPerX(double xa, double xb, double xc);

// Quicksort of the positions [primo, ultimo] by Angolo, ascending; equal angles end in no
// particular order.
void OrdinaPuntiPerAngolo(std::vector<Volumi::IPunti>& punti, int primo, int ultimo);

// Results of CalcolaVolumiTraModelli besides 0 (done) and the failures 1 to 5 below.
constexpr int VolumiInterrotti = 6;   // the user stopped it with Esc and confirmed
constexpr int VolumiSenzaMemoria = 7; // memory ran out ("Memoria insufficiente ...")

// The distances and one rule of the engine's refinement and overlay; the defaults are the
// volume computation's own. The model decomposition merges points a centimetre apart and
// closes a corner of a part outside the other model even where only one of its two edges
// meets a crossing.
struct RegoleSovrapposizione {
    // A vertex of the other model this near (in X and in Y) to a point of the cell already
    // there is not inserted again.
    double FusioneAffinamento = 0.001;
    // Two points of one piece polygon this near are one.
    double FusionePoligono = 1e-7; // the geometric tolerance
    // A corner of a part outside the other model whose search along one of its two edges
    // finds no crossing takes that edge's far end instead of being left out.
    bool AngoloAlLatoOpposto = false;
};

// A triangle as the volume engine loads it: its vertices' plan positions and elevations,
// and the model column it belongs to (as stored: case and surrounding blanks do not count).
struct TriangoloDaCaricare {
    double X[3], Y[3], Z[3];
    QString Modello;
};

// The triangles the engine loads, read one at a time, in a form the caller keeps: a list, a
// triangle table, or a compact form of the caller's own. The engine keeps only their
// positions and reads the names back for the messages that name a triangle.
class TriangoliDaCaricare {
  public:
    virtual ~TriangoliDaCaricare() = default;
    // Positions 0 to Conta() - 1.
    virtual int Conta() const = 0;
    // The triangle at the position; false where there is none (a deleted row).
    virtual bool Leggi(int posizione, TriangoloDaCaricare& t) const = 0;
    // Its vertex names as stored.
    virtual std::array<QString, 3> Nomi(int posizione) const = 0;
    // Every triangle is loaded: what the source holds only for the loading can go.
    virtual void Caricati() const {}
};

// Cut and fill between the models `modelloA` (the reference surface) and `modelloB`
// (columns "QUOTA", "QUOTA1", ...; case and surrounding blanks ignored) of a job. The
// triangles come from `triangoli` when given, else from `tabellaTriangoli` from its row on,
// else from the job's triangle table <jobs folder><lavoro>.vet, opened exclusively and
// closed again once they are loaded. Triangles of other models, of zero plan area, or with an
// unknown elevation are left out, the last two named in the message list.
//
// On success (0) `pezzi` holds the volume pieces (see PezziVolume): first those covered
// by both models, split at the line where the surfaces cross and carrying their prisms,
// then the parts of model A outside model B, then those of model B outside model A,
// without volume; a part outside the other model that no crossing bounds is left out and
// counted in the message list. Their points are named "1", "2", ... with both elevations
// (999999.999 on a surface that does not cover them); points of one piece are one only
// where they coincide within 1e-7. When `tabellaRisultati` is given, its row (a row of the
// volume register <job>.vep) receives AREA_A and AREA_B (the exact plan areas of the
// models' triangles taken), TRIANG_A, TRIANG_B (the triangles after the refinement),
// STERRO, RIPORTO, SCARTO, A2D_STER, A2D_RIP, A3DQ1_ST, A3DQ1_RI, A3DQ2_ST and A3DQ2_RI,
// and is saved.
//
// Failures, each shown in a message box, with `pezzi` left empty and the row untouched:
// 1 the job's triangle table cannot be opened, or the row cannot be written; 2 no triangle
// of model A; 3 none of model B; 7 memory ran out. Every pair of models with triangles
// gives its volumes: a triangle is always refined with the vertices of the other model. 6: the user
// pressed Esc and confirmed the stop, with nothing shown after. Shows the wait window (with its
// progress and "(Premere ESC per terminare)") and the hourglass meanwhile.
int CalcolaVolumiTraModelli(const QString& modelloA, const QString& modelloB, const QString& lavoro,
                            const std::vector<ITri>* triangoli, RigaTabella tabellaTriangoli,
                            RigaTabella tabellaRisultati, PezziVolume& pezzi,
                            const RegoleSovrapposizione& regole = {});
// The same on triangles given in the caller's own form.
int CalcolaVolumiTraModelli(const QString& modelloA, const QString& modelloB,
                            const TriangoliDaCaricare& triangoli, RigaTabella tabellaRisultati,
                            PezziVolume& pezzi, const RegoleSovrapposizione& regole = {});
