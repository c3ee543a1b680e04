#pragma once
// The general sheet: several survey drawings of the current job on one drawing. For each
// ticked model and each ticked drawing kind (plan of points, points with boundary and break
// lines, triangles, contour lines, faces, digital model) one tile, laid side by side in rows
// under the model's title ("Affianca") or overlaid at the true coordinates inside the sheet
// frame ("Sovrapponi"); grouped by model (tag 1) or by kind (tag 2). Each kind is drawn by its
// own feature's pass with the settings that feature keeps in ZOV.ini; the sheet keeps its own
// in [TAVOLAGENERALE] and saves TAV_GEN_<job>.dxf, always asking before overwriting it.
#include <QString>
#include <QStringList>

// The drawing kinds in their initial order, as the dialog's list shows them; each holds the
// code ("PQ", "PCD", "TR", "CL", "FC", "MD") that names its pass.
QStringList VociTavolaGenerale();

struct ImpostazioniTavolaGenerale {
    int ScalaTesti = 2000;
    int Layer = 1; // 0 one set of layers, 1 one per model
    int NuovoDisegno = 0;
    int Gestione = 0; // 0 "Affianca", 1 "Sovrapponi"
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote; // one "0"/"1" per model of the job
    QString Colonne;     // one "0"/"1" per drawing kind, in the kinds' initial order
    // What the dialog chose (not stored): the ticked models and kinds, in list order.
    QStringList Modelli;
    QStringList Tipi;
};
ImpostazioniTavolaGenerale LeggiImpostazioniTavolaGenerale();
bool ScriviImpostazioniTavolaGenerale(const ImpostazioniTavolaGenerale& i);

// The marks of the kinds as "Colonne" keeps them: for each kind in the initial order, "1"
// when it is among `spuntate` (entries of the list in whatever order the user left it).
QString SpunteTavolaGenerale(const QStringList& spuntate);

// Draws the sheet: tag 1 tiles grouped by model, tag 2 by kind, any other nothing. 0 drawn
// (also when the save was cancelled), 2 the new drawing refused (nothing drawn) or a model
// not found (the tiles drawn stay, nothing is saved). A pass that fails tells why and the
// sheet goes on with the next tile.
int DisegnaTavolaGenerale(int tag, const ImpostazioniTavolaGenerale& i);
