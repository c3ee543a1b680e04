#pragma once
// Deleting in one step the boundary sides, the break lines or the triangles of one model of
// the current job, or of all its models, after the dialog "Elimina Contorni Discontinuità" /
// "Elimina Triangoli" (TFinCancellaContDiscTri). Afterwards the job is marked as not
// triangulated, whatever was deleted.
#include <QString>

#include <optional>

// What the dialog chose: the entry of its model list ("< TUTTI >" translated, or a model's
// display name) and its boxes.
struct SceltaCancellaContDiscTri {
    QString Modello;
    bool ElimCont = false;
    bool ElimDisc = false;
    bool ElimTri = false;
};

// The entry of the model list that stands for every model.
QString VoceTuttiModelli();

// The deletion itself, without the dialog. 0 done; 2 the model has no column ("Attenzione:
// impossibile accedere allo strato/modello", nothing changed); 3 the table did not open
// ("Attenzione: impossibile accedere al lavoro corrente", nothing changed, the job's
// triangulation flag kept).
int CancellaContDiscTriangoli(int tipo, const SceltaCancellaContDiscTri& scelta);

// tipo 0 lines, 1 triangles: the dialog, then the deletion. 1 when the dialog was cancelled,
// otherwise as above.
int CancellaContDiscTriangoliStrato(int tipo);
