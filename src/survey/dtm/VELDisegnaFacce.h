#pragma once
// The faces drawing: the triangles of the current job's models put into the drawing as
// filled 3D faces whose colour shows a property of the ground, by one of seven colourings
// (one colour, elevation ramp, elevation classes, slope ramp, slope classes, exposure ramp,
// one colour per model), optionally with a border polyline and the record number of each
// triangle; class colourings add their legend. Elevation classes cut each triangle into the
// bands of the class table it crosses. The plain variant draws one or all models at their
// coordinates and saves FC_<job>.dxf; the sheet ("tavola") lays the ticked models side by
// side in rows under their titles ("Affianca") or over each other inside the sheet frame
// ("Sovrapponi") and saves TAV_FC_<job>.dxf. Every entity carries the survey owner code.
//
// Settings: the general keys are shared with the TIN drawing in ZOV.ini [DISEGNATRIANGOLI]
// / [TAVOLATRIANGOLI] and [TESTI-TRIANGOLI]; the colouring, its colours and the sheet's rows
// live in [DISEGNAFACCE] / [TAVOLAFACCE]; the slope unit and the splitting of bands in
// [Legenda]. Edited in the dialog TFinDisegnaFacce.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Colourings ("Colorazione").
enum ColorazioneFacce {
    FacceColoreSingolo = 0,
    FacceOrografia = 1,
    FacceClassiQuota = 2,
    FaccePendenze = 3,
    FacceClassiPendenza = 4,
    FacceEsposizioni = 5,
    FacceColoreCasuale = 6,
};

// The nine colours of the dialog, in the order of their keys.
enum ColoreFacce {
    ColoreUnico,       // "0-Colore"
    ColoreQuotaMin,    // "1-ColoreMin"
    ColoreQuotaMax,    // "1-ColoreMax"
    ColorePendenzaMin, // "2-ColoreMin"
    ColorePendenzaMax, // "2-ColoreMax"
    ColoreSud,         // "3-ColoreSud"
    ColoreEst,         // "3-ColoreEst"
    ColoreNord,        // "3-ColoreNord"
    ColoreOvest,       // "3-ColoreOvest"
    NumeroColoriFacce
};
extern const char* const ChiaviColoriFacce[NumeroColoriFacce];

struct ImpostazioniDisegnoFacce {
    int ScalaTesti = 2000;
    int TuttiStrati = 0; // plain: 0 all models, 1 the model UltimoStrato
    QString UltimoStrato;
    int Layer = 1; // 0 one set of layers, 1 one per model
    int NuovoDisegno = 0;
    bool Bordo = true;
    QString NumHTesto = QStringLiteral("1.8");
    QString NumRotazione = QStringLiteral("0");
    int Colorazione = FacceColoreSingolo;
    int Colori[NumeroColoriFacce] = {65280,    65280, 16777215, 65280, 16777215,
                                     16776960, 65280, 255,      65535};
    // Sheet only.
    int Gestione = 0; // 0 "Affianca", 1 "Sovrapponi"
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote;
    QStringList ModelliTavola; // the ticked display names (not stored)
};
// `dialogo` gives the rotation the dialog's default when the key is missing: the numbers
// across the sheet, in the user's angle unit (TestoRotazioneOrizzontale).
ImpostazioniDisegnoFacce LeggiImpostazioniDisegnoFacce(bool tavola, bool dialogo);
bool ScriviImpostazioniDisegnoFacce(bool tavola, const ImpostazioniDisegnoFacce& i);

// The ranges of the triangles of some models with three known elevations: vertex
// elevations, slopes (radians), lowest X and Y of the vertices; all 0 when none qualifies.
struct IntervalliFacce {
    double QuotaMin = 0, QuotaMax = 0;
    double PendenzaMin = 0, PendenzaMax = 0;
    double MinX = 0, MinY = 0;
};
// modo 1 replaces the list by the job's reference model, modo 2 drops the reference model
// from it, 0 keeps it. When the triangle table does not open, the ranges of the last call.
IntervalliFacce CalcolaIntervalliFacce(const QStringList& colonne, int modo);

// The part of the triangle whose elevation lies within [minimo, massimo], counter-clockwise
// from the point nearest the East direction round the points' mean; a point met twice is
// kept once. Fewer than three points when the triangle only touches the band.
struct PuntoFascia {
    double X, Y, Z, Angolo;
};
void TagliaTriangoloFascia(std::vector<PuntoFascia>& fascia, double xa, double ya, double za,
                           double xb, double yb, double zb, double xc, double yc, double zc,
                           double minimo, double massimo);

// One drawing pass over the triangle table for the models (columns and display names in the
// same order, position k giving colouring 6 its palette colour). c1 ... c4 are the colours
// the colouring uses (the others are ignored); `rotazione` in internal radians; the number
// height in millimetres at the text scale. Without `spostamento` x and y on entry are added to
// every point (callers pass 0); with it each model's upper-left corner lands on them. On
// return they hold the largest X and the smallest Y reached by faces, borders and the room
// kept for legends, unchanged when nothing was drawn. A class colouring without its class
// table says "ATTENZIONE: E' necessario impostare le classi!" and stops (what was drawn
// stays).
void DisegnaFacceModelli(int scala, int perModello, int colorazione, int c1, int c2, int c3, int c4,
                         int unitaPendenze, bool bordo, bool scomponi, double altezzaNumeri,
                         double rotazione, const QStringList& colonne, const QStringList& nomi,
                         bool spostamento, double& x, double& y);

// The sheet's default classes for a class colouring over the ticked models: elevation classes
// of the base model and of the referred ones (colouring 2) or slope classes (colouring 4),
// each made only when its table holds fewer than two rows.
void PreparaClassiFacce(int colorazione, const QStringList& colonne);

// The entry of both menu items: every caller passes colorazione 255 and modello -1, so the
// colouring, the models and every setting come from the dialog of the variant (tavola 0
// plain, 1 sheet). 0 drawn and saved (also when the save asks for a name), 1 dialog
// cancelled or overwrite answered Cancel, 2 a model not found or (sheet) the new drawing
// refused, 3 the new drawing refused (plain).
int DisegnaModelloFacce(int colorazione, int tavola, int modello);
