#pragma once
// "PROGETTO A 2 FALDE..." and "PROGETTO A 4 FALDE...": a design surface of pitched planes
// over a reference model of the current job, from one straight ridge line the user draws.
// Two pitches: the ridge crosses the whole area and the ground falls from it on each side
// with its own slope. Four pitches: the ridge lies inside the area; the long pitches fall
// from it with one slope and two hips at 45 degrees close each end. Along the ridge the
// elevation follows the reference model's boundary where the ridge's line meets it, so the
// pitches can lie on an inclined plane. Slopes are centimetres per 100 m of plan distance.
//
// The result is a new model of the job (its column, points where the ridge and hips cross
// the reference triangles, the reference boundary split at the ridge ends, the ridge and
// hips as break lines, its triangles, the description "2 Falde" or "4 Falde"), written with
// its lines and description together, triangulated, then raised or lowered whole so that
// its cut and fill against the job's first model balance.
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QString>
#include <QStringList>

// The command codes of the floating return button.
constexpr int RitornoFalde2 = 7;
constexpr int RitornoFalde4 = 8;

// ZOV.ini [VOLUMI], keys "Falde2_..." or "Falde4_...": slopes as typed (empty reads as 0),
// base and reference model columns.
struct ImpostazioniFalde {
    QString InclDx, InclSx, Incl;
    QString QuotaIniziale, QuotaProgetto;
};
ImpostazioniFalde LeggiImpostazioniFalde(int tipo);
void ScriviImpostazioniFalde(int tipo, const ImpostazioniFalde& impostazioni);

// The construction lines: the ridge, its chord on the boundary extended (one length back,
// two forward) that gives the ridge elevations, and for four pitches the perpendiculars
// through the ridge ends.
struct LineeFalde {
    Progetto::TLinea Colmo, Corda, PerpInizio, PerpFine;
};
enum EsitoFalde {
    FaldeCreate = 0,
    FaldeAnnullate = 1,           // no dialog, or it did not end on "Conferma"
    FaldeLineaNonUnica = 2,       // none or several visible lines in the drawing
    FaldeLavoroNonAperto = 3,     // the points could not be read
    FaldeSenzaContorni = 4,       // the reference model has no lines
    FaldeSenzaTriangoli = 5,      // ... no triangles
    FaldeContornoNonTagliato = 6, // two pitches: the ridge does not cross the boundary twice
    FaldeColmoSulContorno = 7,    // four pitches: the ridge touches the boundary
    FaldeSenzaCorda = 8,          // four pitches: its line meets the boundary less than twice
    FaldeNonScritte = 9,          // the tables could not be written
    FaldeNonCompensate = 10,      // written and triangulated, not balanced
};
// Builds the construction lines for the drawn ridge A-B over the reference lines; the
// message of the refusal is shown.
int CostruisciLineeFalde(int tipo, const Progetto::TLinea& disegnata,
                         const Progetto::TArrayLinea& linee, LineeFalde& esito);
// The pitched elevation of a point; slopes in metres per metre.
double QuotaFalda(int tipo, const Progetto::TPunto& p, const LineeFalde& l, double pendenzaDx,
                  double pendenzaSx);
// The points where the ridge and the hips cross the reference triangles, numbered after
// `ultimoNumero`, grouped (0 ridge, 1 and 2 hips at the start, 3 and 4 at the end), ordered
// from the ridge start, inside the triangles and without copies; boundary ends tagged
// "<group>_C_<PA>_<PB>" with the boundary line they lie on.
Progetto::TArrayPunto PuntiNuoviFalde(int tipo, const LineeFalde& l,
                                      const Progetto::IndicePiano& triangoli,
                                      const Progetto::TArrayLinea& linee, double pendenza,
                                      int ultimoNumero);

// The whole computation for a ridge, without the dialog.
int CreaFalde(int tipo, const Progetto::TLinea& colmo, const ImpostazioniFalde& impostazioni);

// Whether the job holds pitched models; with `elimina` they go, with their points, lines
// and triangles, and every model is triangulated again.
bool CercaEliminaFalde(bool elimina);

// The temporary texts of the dialog (owner code 70): "A" and "B" at the ends of the one
// visible line of the drawing and, for two pitches, "DX" and "SX" under the mean of the
// drawing's points on each side, when it has points on both; the view regenerated.
void DisegnaTestiFalde(int tipo);
void EliminaTestiFalde();

// The menu entry and the return button's: the dialog, the ridge from the drawing, the run.
int CalcolaFalde(int tipo);
// Its entry for the return button (RitornoFalde2, RitornoFalde4), registered at start-up.
void RegistraRitornoFalde();
