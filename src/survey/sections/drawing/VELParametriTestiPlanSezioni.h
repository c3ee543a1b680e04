#pragma once
// The settings of the plan of sections, ZOV.ini [TESTI-PLANIMETRIA-SEZIONI]: what the dialog
// "Disegna planimetria" stores and the texts "Parametri testi" edits for each point.
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

// ZOV.ini section of the settings and of the text parameters ("Parametri testi").
inline const QString SezionePlanimetriaSezioni = QStringLiteral("TESTI-PLANIMETRIA-SEZIONI");

// Text kinds of the points: 0 PUNTO, 1 PUNTOBC, 2 NOTA, 3 the elevation, 4 the coordinates.
enum TestoPlanimetriaSezioni {
    TestoSezNumero,
    TestoSezNomePunto,
    TestoSezNota,
    TestoSezQuota,
    TestoSezCoordinate
};

struct ImpostazioniPlanimetriaSezioni {
    int ScalaTesti = 2000;
    int TuttiStrati = 0; // 0 all models, 1 one model
    QString UltimoStrato;
    int Layer = 1;           // 0 one layer per element, 1 one per element and model
    double HTestoNome = 1.8; // 6-HTesto, the section name
    QString ScrittaNomeSez;
    int NuovoDisegno = 0; // 0 new drawing, 1 overlay, 2 erase the survey entities and overlay
    bool DisQuotaScon = false;
    bool DisPunti = false;
    bool Testi3D = true;
    ParametriTestiPlanimetria Testi; // slots by TestoPlanimetriaSezioni; Distanza, Modo unused
};

// The settings as stored and as the dialog shows and writes them, the numbers as typed; the
// texts' orientation is the text parameters' own (Testi3DPlanimetria).
struct SceltePlanimetriaSezioni {
    QString ScalaTesti = QStringLiteral("2000");
    int TuttiStrati = 0;
    QString UltimoStrato;
    int Layer = 1;
    QString HTestoNome = QStringLiteral("1.8"); // 6-HTesto
    QString ScrittaNomeSez;
    int NuovoDisegno = 0;
    bool DisQuotaScon = false;
    bool DisPunti = false;
};
extern const GruppoImpostazioni<SceltePlanimetriaSezioni> GruppoPlanimetriaSezioni;

// The stored settings, the defaults for missing keys (a rotation missing is 0, as the dialog
// shows it). A stored number that is not one (a hand-edited file) is refused with the message
// of its field: false then.
bool LeggiImpostazioniPlanimetriaSezioni(ImpostazioniPlanimetriaSezioni& impostazioni);
