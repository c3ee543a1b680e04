#pragma once
// The overlay of two triangulated models, the stage of the volume engine that cuts them into
// pieces: first the pieces common to both, each inside one triangle of each model, then the
// parts of model A that model B does not cover, then those of B outside A. Every distinct
// piece vertex enters the point list once, named by a running number.
//
// A triangle's part outside the other model follows the crossings of its sides with the
// other model's border, which the refinement leaves straight across it; where a vertex of
// the other model lies inside it after all (within the merge distance of a point already
// there, so not inserted), the part is the exact difference of the triangle and the other
// model's triangles near it, slivers beside the vertex included.
//
// The walks of the lists (the other model's triangles that may meet a triangle, the points
// already listed) run on indexes that give the same triangles in the same order and the
// same first point, so the pieces and their names come out as the plain walks make them.
// The cut of the common pieces runs on a few threads where the machine has them, while the
// calling thread registers their polygons in the order of A: the store is the same, bit for
// bit, as one thread alone fills it. The gauge and the polls of Esc stay on the calling thread.
#include "survey/volumes/VELFunzioniVolumi.h"

#include <vector>

class PezziVolume;

// The gauge of the wait window, moved only when it advances by a visible step, so that a
// count in the millions costs a few hundred updates; and the poll of Esc, at each such
// step and every few thousand items of a walk that moves no gauge. An Esc the user
// confirms ("Terminare l'operazione?") throws InterruzioneVolumi, which the engine's
// boundary catches.
class AvanzamentoAttesa {
  public:
    void Massimo(int massimo);
    void Posizione(int posizione);
    void Controlla();
    // At once.
    void ControllaEsc();

  private:
    int Passo = 1, Prossimo = 0;
    int Conta = 0;
};

struct InterruzioneVolumi {};

// A triangle of one model inside the engine: vertices ordered by X (XA the smallest), the
// loaded triangle whose plane it lies in (its position in the model's loaded list), and the
// overlay's bits of its vertices found inside or on a triangle of the other model (1 A,
// 2 B, 4 C).
struct TriangoloModello {
    double X[3], Y[3], Z[3];
    int Origine = 0;
    qint32 Maschera = 0;
    // The elevation at a plan point of the plane through the vertices
    // (CalcolaQuotaPianoTrePunti).
    double Quota(double x, double y) const;
};

// A model as the overlay takes it: its triangles (sorted by XA, runs of equal XA by YA;
// their Maschera 0), the loaded triangles whose planes they lie in, and the number each
// loaded triangle gives the pieces inside it (their Falda).
struct ModelloSovrapposto {
    std::vector<TriangoloModello>& Triangoli;
    const std::vector<TriangoloModello>& Piani;
    const std::vector<qint32>& Falde;
};

// Overlays the models `a` and `b` into `pezzi` (emptied first): the common pieces, each
// carrying the Falda of its triangle of A, then the parts of A outside B, then those of B
// outside A, each carrying its own model's, each with its prisms added to the totals as it
// is made. The gauge follows the triangles of A in the pass of the common pieces. The number
// of parts outside the other model that were left out because no crossing bounded them.
// The merge distance of the polygons and the corner rule come from `regole`.
int SovrapponiModelli(ModelloSovrapposto a, ModelloSovrapposto b, PezziVolume& pezzi,
                      AvanzamentoAttesa& avanzamento, const RegoleSovrapposizione& regole = {});
