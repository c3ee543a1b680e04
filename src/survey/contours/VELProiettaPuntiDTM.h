#pragma once
// "PROIETTA PUNTI SU ZOV" (operation 509): the selected point entities take the elevation of
// one model's TIN at their plan position; the results can be drawn as 3D points and written
// into the job's points table. The lookup and the elevation are those of the polyline drape.
#include "survey/contours/VELProiettaPolDTM.h"

constexpr int ComandoProiettaPuntiDTM = 509;

// One result per triangle of the model containing (x, y), in table order: a point on a side
// or vertex shared by several triangles comes once per triangle.
std::vector<PuntoProiezione> ProiettaPunto(double x, double y, const IndiceTriangoli& indice);

struct OpzioniProiettaPunti {
    bool CancellaIniziali = false;
    bool Punti3D = false;
    bool AggiornaPunti = false;
    QString Layer;
    QString ModelloSorgente;     // display name
    QString ModelloDestinazione; // display name, or "< Nuovo >"
};

// The settings of [PROIETTA_PUNTI_SU_DTM] in ZOV.ini.
struct ImpostazioniProiettaPunti {
    bool CancPuntiIniz = false, RidPunti3D = false, AggPunti = false;
};
ImpostazioniProiettaPunti LeggiImpostazioniProiettaPunti();
void ScriviImpostazioniProiettaPunti(const ImpostazioniProiettaPunti& i);

// The worker on the selected point entities (mark 1); false when nothing was done (no point,
// a table that does not open, no triangles, a new model not added): the selection stays.
// With "Cancella punti iniziali" the points leave the drawing after the run, as one undo
// operation.
bool ProiettaPuntiSuDTM(const OpzioniProiettaPunti& opzioni);

// The run from the dialog's Ok, at once on a selection or after the selection phase of 509.
void AvviaProiettaPuntiDTM(const OpzioniProiettaPunti& opzioni);
void ConcludiProiettaPuntiDTM(int selezionati);
