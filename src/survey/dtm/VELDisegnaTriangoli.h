#pragma once
// The TIN drawing: the triangles of the current job's models put into the drawing as lines
// or closed polylines, at their elevations or at 0, optionally numbered with their record
// numbers, on layers per model or one for all; then the sheet frame, the layer colours and
// the save as FT_<job>.dxf. The sheet variant ("tavola") lays the chosen models side by side
// in rows under their titles ("Affianca") or over each other inside the frame
// ("Sovrapponi") and saves TAV_FT<job>.dxf. Every entity carries the survey owner code, so
// that the next drawing of the job can erase it. Settings: ZOV.ini [DISEGNATRIANGOLI]
// (plain), [TAVOLATRIANGOLI] (sheet) and [TESTI-TRIANGOLI] (numbers, both), edited in the
// dialog "Disegna triangoli" (TFinDisegnaTriangoli).
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

// Entity kinds ("Entita").
enum EntitaTriangoli {
    LineeInQuota = 0,
    LineeAQuotaZero = 1,
    PolilineeInQuota = 2,
    PolilineeAQuotaZero = 3,
};

// The settings of one variant, the numbers' texts as stored.
struct ImpostazioniDisegnoTriangoli {
    int ScalaTesti = 2000; // the denominator
    int TuttiStrati = 0;   // plain: 0 all models, 1 the model UltimoStrato
    QString UltimoStrato;  // plain: display name
    int Layer = 1;         // 0 one layer for all models, 1 one per model
    int Entita = LineeInQuota;
    int NuovoDisegno = 0; // 0 new drawing, 1 over the drawing, 2 erase the job's entities first
    QString NumHTesto = QStringLiteral("1.8");  // millimetres at the text scale
    QString NumRotazione = QStringLiteral("0"); // in the user's angle unit
    // Sheet only.
    int Gestione = 0; // 0 "Affianca", 1 "Sovrapponi"
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote;       // one character per model of the job, "1" ticked
    QStringList ModelliTavola; // the ticked display names, in the job's order (not stored)
};
// `dialogo` gives the rotation the dialog's default when the key is missing: the numbers
// across the sheet, in the user's angle unit (TestoRotazioneOrizzontale).
ImpostazioniDisegnoTriangoli LeggiImpostazioniDisegnoTriangoli(bool tavola, bool dialogo);
bool ScriviImpostazioniDisegnoTriangoli(bool tavola, const ImpostazioniDisegnoTriangoli& i);

// The settings the TIN drawing shares with the faces and the general sheet; the section of the
// variant ("DISEGNATRIANGOLI" plain, "TAVOLATRIANGOLI" sheet) is the part.
namespace TriangoliIni {
inline constexpr Impostazione<int> ScalaTesti{FileImpostazioniRilievo, "%1", "ScalaTesti", 2000};
inline constexpr Impostazione<int> TuttiStrati{FileImpostazioniRilievo, "%1", "TuttiStrati", 0};
inline constexpr Impostazione<QString> UltimoStrato{FileImpostazioniRilievo, "%1", "UltimoStrato",
                                                    ""};
inline constexpr Impostazione<int> Layer{FileImpostazioniRilievo, "%1", "Layer", 1};
inline constexpr Impostazione<int> Entita{FileImpostazioniRilievo, "%1", "Entita", 0};
inline constexpr Impostazione<int> NuovoDisegno{FileImpostazioniRilievo, "%1", "NuovoDisegno", 0};
inline constexpr Impostazione<bool> Bordo{FileImpostazioniRilievo, "%1", "Bordo", true};
// The numbers' texts: millimetres at the text scale, and the angle in the user's unit (whose
// default a dialog may give instead).
inline constexpr Impostazione<QString> NumHTesto{FileImpostazioniRilievo, "TESTI-TRIANGOLI",
                                                 "NumHTesto", "1.8"};
inline constexpr Impostazione<QString> NumRotazione{FileImpostazioniRilievo, "TESTI-TRIANGOLI",
                                                    "NumRotazione", "0", PredefinitoDalRecord};
} // namespace TriangoliIni

// The layout of a sheet of models, in the section given as part: "Gestione", "DistRighe",
// "NumRighe", "HTitolo" and "ElencoQuote".
struct RigheTavola {
    int Gestione = 0;
    double DistRighe = 50;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote;
};
extern const GruppoImpostazioni<RigheTavola> ImpostazioniRigheTavola;
// For any settings holding the layout (the TIN, faces and general sheets).
template <class T> void LeggiRigheTavola(const QString& s, T& i) {
    const RigheTavola r = ImpostazioniRigheTavola.Leggi(s);
    i.Gestione = r.Gestione;
    i.DistRighe = r.DistRighe;
    // The row computation divides by it: a stored value below 1 counts as 1.
    i.NumRighe = std::max(1, r.NumRighe);
    i.HTitolo = r.HTitolo;
    i.ElencoQuote = r.ElencoQuote;
}
template <class T> bool ScriviRigheTavola(const QString& s, const T& i) {
    return ImpostazioniRigheTavola.Scrivi(
        {i.Gestione, i.DistRighe, i.NumRighe, i.HTitolo, i.ElencoQuote}, s);
}

// The thirteen text scales of the dialog.
inline constexpr int ScaleTestiTriangoli[] = {50,   100,  200,  250,  500,  1000, 1440,
                                              1500, 2000, 2880, 4000, 5000, 10000};

// One drawing pass over the triangle table for the models (columns and display names in the
// same order). On entry X and Y are added to every point drawn; with `spostamento` each
// model's upper-left corner lands on them. On return they hold the largest X and the smallest
// Y drawn, unchanged when nothing was drawn. Triangles with a vertex of unknown elevation are
// left out. A side shared by two triangles of a model is drawn once as a line.
void DisegnaTriangoliModelli(bool spostamento, int scala, int perModello, double rotazione,
                             double altezzaNumeri, int entita, const QStringList& colonne,
                             const QStringList& nomi, double& x, double& y);

// modello (read as a signed byte: 255 is -1) names the model QUOTAn of the silent plain call
// with TuttiStrati 1; tavola 0 plain, 1 sheet; modo -1 with the dialog, -2 all models
// silently, any other value silently by the stored settings. 0 drawn (also when the save was
// cancelled), 1 dialog cancelled, 2 model not found or new drawing refused.
int DisegnaTriangoliStrati(int modello, int tavola, int modo);
