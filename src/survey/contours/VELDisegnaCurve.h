#pragma once
// The contour drawing command: the contours of the current job's models drawn at their true
// place ("&DISEGNA CURVE LIVELLO...", saved as CL_<job>.dxf), or a legend table of chosen
// models side by side or overlaid ("DISE&GNA TAVOLA CURVE LIVELLO...", TAV_CL<job>.dxf), both
// in the drawings folder. The settings come from the dialog "Disegna curve di livello" or,
// in the silent runs, from ZOV.ini [DISEGNACURVE] / [TAVOLACURVE] and [TESTI-CURVE].
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The drawing scales of the "Scala testi:" choice, by item.
inline constexpr std::array<int, 13> ScaleTesti = {50,   100,  200,  250,  500,  1000, 1440,
                                                   1500, 2000, 2880, 4000, 5000, 10000};
// The item of a scale; a scale not in the table is item 8 (1 : 2000).
int IndiceScalaTesti(int scala);
// The scale of an item; any other item counts as 2000.
int ScalaTestiDaIndice(int indice);

// The label settings of every contour tool, ZOV.ini [TESTI-CURVE].
struct TestiCurve {
    QString QuotaHTesto = QStringLiteral("1.8"); // height in mm at the scale, as typed
    int QuotaPrecis = 3;                         // decimals
    QString QuotaDist = QStringLiteral("0");     // distance from the polyline, as typed
    int QuotaPosiz = 0;                          // placement 0..3
};
TestiCurve LeggiTestiCurve();
void ScriviTestiCurve(const TestiCurve& testi);

// The command's modes.
constexpr int CurveDisegno = 0;
constexpr int CurveTavola = 1;

// The settings of one run, as ZOV.ini keeps them (texts where the file keeps the text as
// typed). Mode 0 reads [DISEGNACURVE], mode 1 [TAVOLACURVE]; both [TESTI-CURVE].
struct ImpostazioniCurve {
    int ScalaTesti = 2000;
    int TuttiStrati = 0; // 0 every model, 1 one model (mode 0)
    QString UltimoStrato;
    int Layer = 1;  // 0 one layer, 1 one per model
    int Entita = 0; // 0 lines, 1 3D polylines
    QString Equidistanza = QStringLiteral("1");
    int Colorazione = 0;
    int ColDaLay = 65280;
    int ColQMin = 65280;
    int ColQMax = 16776960;
    bool EvidCurve = true;
    int NumCurve = 5;
    int ColEvid = 16777215;
    int NuovoDisegno = 0; // 0 new drawing, 1 overlay, 2 erase the survey entities, overlay
    QString Correzione = QStringLiteral("0.0001");
    int Gestione = 0; // 0 "Affianca", 1 "Sovrapponi" (mode 1)
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote; // one "1" or "0" per model of the list (mode 1)
    TestiCurve Testi;

    // What the dialog chose: the model's display name (mode 0) and the ticked models in list
    // order (mode 1). Silent runs leave them empty.
    QString Modello;
    QStringList ModelliTavola;
};

// The stored settings of the mode; `perDialogo` gives the dialog's defaults for missing keys
// (ColQMax 255 instead of 16776960).
ImpostazioniCurve LeggiImpostazioniCurve(int modo, bool perDialogo);
// What the dialog's Ok stores for the mode (UltimoStrato and TuttiStrati in mode 0, the
// table keys in mode 1).
void ScriviImpostazioniCurve(int modo, const ImpostazioniCurve& impostazioni);

struct ParametriCurve;

// The computation's parameters from stored settings (numbers as typed read as 0 when they do
// not read, the correction as 0.0001).
ParametriCurve ParametriDaImpostazioni(const ImpostazioniCurve& impostazioni);

// The check of a typed contour interval: empty when it is a number above the tolerance,
// else the message to show.
QString ControllaEquidistanza(const QString& testo);

// The command. `opzioni` -1 shows the dialog, 0 reads ZOV.ini (one model: "QUOTA" followed
// by `indiceStrato`, when the file asks for one), -2 as 0 with every model. 0 done, 1 the
// dialog was cancelled, 2 stopped: no current job, a bad interval or a model not found
// (nothing changed),
// the new drawing refused, or the contours stopped (unknown elevations, Esc) after which
// the drawing is left as it stands, unsaved.
int DisegnaCurveLivello(int indiceStrato, int modo, int opzioni);
