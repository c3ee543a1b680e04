#pragma once
// The digital model drawing: the terrain of the current job's models resampled on a square
// grid of step Passo and drawn as a solid-looking block of 3D faces: the surface ("FA"), with
// its elevations exaggerated about the base elevation QBase by Deforma, vertical walls down to
// QBase on its north, south, west and east edges ("FN", "FS", "FO", "FE") and a one-cell ring
// of base faces at QBase around it ("FB"). The plain variant draws the ticked models at their
// coordinates inside the sheet frame and saves GR_<job>.dxf; the sheet ("tavola") lays them
// side by side in rows under their titles ("Affianca") or over each other inside the frame
// ("Sovrapponi") and saves TAV_GR_<job>.dxf. Every face carries the survey owner code.
//
// Settings: ZOV.ini [MODELLO_DIGITALE] (plain) and [TAVOLAMODELLO_DIGITALE] (sheet), edited
// in the dialog "Disegna modello digitale" (TFinDisegnaModelloDigitale). The triangles are
// read from a work copy of the job's triangle table, "ModDig.tmp" in the temporary folder,
// removed whatever way the drawing ends; the job's own table is never written.
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The settings of one variant, the parameters as typed.
struct ImpostazioniModelloDigitale {
    QString QBase = QStringLiteral("0");
    QString Passo = QStringLiteral("0");
    QString Deforma = QStringLiteral("1.00"); // never stored: the dialog starts from 1
    int TipoFacce = 0;                        // 0 two triangles per top cell, 1 one quadrilateral
    int TipoLayer = 0;                        // 0 one set of layers, 1 one set per model
    int NuovoDisegno = 0; // 0 new drawing, 1 over the drawing, 2 erase the job's entities first
    QString ElencoQuote;  // one character per model of the job, "1" ticked
    // Sheet only.
    int Gestione = 0; // 0 "Affianca", 1 "Sovrapponi"
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QStringList Modelli; // the ticked display names, in the job's order (not stored)
};
ImpostazioniModelloDigitale LeggiImpostazioniModelloDigitale(bool tavola);
bool ScriviImpostazioniModelloDigitale(bool tavola, const ImpostazioniModelloDigitale& i);

// The checks of the typed parameters: empty when the text reads, else the message to show.
QString ControllaQuotaBase(const QString& testo);
QString ControllaPassoGriglia(const QString& testo); // a number above zero
QString ControllaDeformazione(const QString& testo);

// Results of the worker.
constexpr int ModelloDigitaleDisegnato = 0;
constexpr int ModelloDigitalePassoErrato = 4;    // Passo not above zero: nothing drawn
constexpr int ModelloDigitaleSenzaPunti = 5;     // the points table did not open
constexpr int ModelloDigitaleSenzaTriangoli = 6; // the triangle table or its copy did not open
constexpr int ModelloDigitaleInterrotto = 255;   // Esc confirmed: the faces drawn stay

// Sorts the triangles by the X of their first (westmost) vertex, the order the node search
// relies on.
void OrdinaTriangoliX(int primo, int ultimo, std::vector<ITri>& lista);

// The elevation at (x, y) of the first triangle of the sorted list, from `inizio` on, that
// holds the point (sides and vertices included), on the plane through its vertices; nothing
// when none does. The scan skips the leading triangles wholly west of x and stops at the
// first whose westmost X lies east of x: a node on a triangle's westmost X is looked up in it.
std::optional<double> CalcolaQuotaNodoGriglia(int inizio, const std::vector<ITri>& lista, double x,
                                              double y);

// Draws the models (columns and display names in the same order). `spostamento` false draws
// at the true coordinates plus x and y; true puts each model's west and north edges (smallest
// X, largest Y of its triangles) on (x, y). On return x and y hold the largest X and the
// smallest Y of the faces drawn, unchanged when none was. `tipoFacce` 0 splits each top cell
// in two triangles; `tipoLayer` 1 gives each model its six layers named after it. Triangles
// with a vertex of unknown elevation are left out. Under a wait window that Esc stops.
int DisegnaModelloDigitaleStrati(bool spostamento, int tipoLayer, int tipoFacce, double deforma,
                                 double qBase, double passo, const QStringList& colonne,
                                 const QStringList& nomi, double& x, double& y);

// The entry of both menu items (modello 255, with the dialog) and of the silent run on the one
// model QUOTA<modello> by the stored settings; tavola 0 plain, 1 sheet. 0 drawn (also when the
// save was cancelled), 1 dialog cancelled, 2 no model chosen, the new drawing refused or
// (sheet) a model not found, 3 (plain) a model not found, 4 a parameter that does not read
// (nothing drawn); after 5, 6 or 255 of the worker that result, with nothing saved.
int DisegnaModelloDigitale(int modello, int tavola);
