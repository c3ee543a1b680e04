#pragma once
// The plan command: the plan of points of the current job put into the drawing, alone at
// true coordinates or as a sheet of plans, one per model, side by side in rows under their
// titles or overlaid; then the sheet frame, the layer colours and the save as DXF in the
// drawings folder (ND_, CT_, TAV_ND_ or TAV_CT_ + job + ".dxf").
#include <QList>
#include <QString>
#include <QStringList>

inline const QString SezionePlanimetria = QStringLiteral("DISEGNAPLANIMETRIA");
inline const QString SezioneTavolaPlanimetrie = QStringLiteral("TAVOLAPLANIMETRIE");

// The text scale denominators the dialog offers, in its order.
const QList<int>& ScaleTestiPlanimetria();
constexpr int ScalaTestiPredefinita = 2000;

// The settings of ZOV.ini [DISEGNAPLANIMETRIA] (tavola 0) or [TAVOLAPLANIMETRIE] (1).
struct ImpostazioniPianoQuotato {
    bool DisQuotaScon = false;
    bool DisPuntiQuotaZero = false;
    int ScalaTesti = ScalaTestiPredefinita;
    int Layer = 1;        // 0 one layer for all models, 1 one per model
    int NuovoDisegno = 0; // 0 new drawing, 1 overlay, 2 erase the survey entities and overlay
    // Single plan.
    int TuttiStrati = 0; // 0 all models, 1 one model
    QString UltimoStrato;
    // Sheet of plans.
    int Gestione = 0; // 0 side by side, 1 overlaid
    double DistRighe = 25;
    int NumRighe = 99;
    double HTitolo = 1.8;
    QString ElencoQuote; // "1" / "0" per model of the model list
};
constexpr int GestioneAffianca = 0;
constexpr int GestioneSovrapponi = 1;

// The settings as stored and as the dialog shows them, the numbers as typed; the single plan
// keeps the first seven, the sheet the first five and the last five.
struct ScelteDisegnoPianoQuotato {
    bool DisQuotaScon = false;
    bool DisPuntiQuotaZero = false;
    QString ScalaTesti = QStringLiteral("2000");
    int Layer = 1;
    int NuovoDisegno = 0;
    int TuttiStrati = 0;
    QString UltimoStrato;
    int Gestione = GestioneAffianca;
    QString DistRighe = QStringLiteral("25");
    int NumRighe = 99;
    QString HTitolo = QStringLiteral("1.8");
    QString ElencoQuote;
};
ScelteDisegnoPianoQuotato LeggiScelteDisegnoPianoQuotato(int tavola);
void ScriviScelteDisegnoPianoQuotato(int tavola, const ScelteDisegnoPianoQuotato& scelte);

// The stored settings; a scale that is not a number reads as 2000. The distance or title
// height of plans side by side that is not a number (a hand-edited file) is refused with the
// dialog's message for that field: false then.
bool LeggiImpostazioniPianoQuotato(int tavola, ImpostazioniPianoQuotato& impostazioni);

// Results of DisegnaPianoQuotato.
constexpr int PianoQuotatoFatto = 0; // also when the save was cancelled at the overwrite question
constexpr int PianoQuotatoAnnullato = 1; // the dialog was cancelled
constexpr int PianoQuotatoRifiutato = 2; // refused: see the messages shown

// `modello` 0 shows the dialog; n > 0 is silent, with the ini settings and the model found
// for the name "QUOTA" + n (the single plan draws it alone only when TuttiStrati is 1).
// `tavola` 0 the single plan, 1 the sheet of plans; `tipo` 0 spot heights, any other value
// also the boundary and break lines. Nothing in the drawing changes before every setting has
// been checked; a job whose tables do not open is told, and nothing is framed or saved.
int DisegnaPianoQuotato(int modello, int tavola, int tipo);
