#pragma once
// The plan of points: the job's points drawn into the current drawing as point entities,
// each with its number, description, elevation, elevation note and coordinates as texts,
// and on request the models' boundary and break lines. Every entity carries the owner code
// 42 ('*'), so that a later plan can erase the previous one. Coordinates are East and North
// in metres; text sizes and shifts are millimetres on paper, times the scale denominator
// over 1000 in drawing units.
//
// The entities are only appended to the drawing list: nothing is drawn or regenerated here,
// so a plan of any size costs one regeneration, made by whoever shows it.
#include "platform/ImpostazioniIni.h"

#include <QString>
#include <QStringList>

#include <array>
#include <utility>

// ZOV.ini section of the text parameters, edited in "Parametri testi".
inline const QString SezioneTestiPlanimetria = QStringLiteral("TESTI-PLANIMETRIA-PUNTI");

// One text slot's parameters as stored, the numbers as typed, under "<slot>-" in the section
// of its plan: the parts are the section and the slot's number. Whether a missing slot is
// drawn and its missing rotation are the reader's: set them before the read.
struct TestiSlotPlanimetria {
    bool Abilita = true;
    QString HTesto = QStringLiteral("1.8");
    QString SpostEst = QStringLiteral("0");
    QString SpostNord = QStringLiteral("0");
    QString Rotazione = QStringLiteral("0");
    QString Distanza = QStringLiteral("2");
    QString Prefisso, Suffisso; // the plan of differences only

    // The numbers in the order of CampoTestoPlanimetria.
    const QString& Numero(int campo) const {
        const QString* numeri[] = {&HTesto, &SpostEst, &SpostNord, &Rotazione, &Distanza};
        return *numeri[campo];
    }
};
// Reads every field; writes the first six, with the prefix and suffix too, or the first five.
extern const GruppoImpostazioni<TestiSlotPlanimetria> ImpostazioniSlotTesto;
extern const GruppoImpostazioni<TestiSlotPlanimetria> ImpostazioniSlotTestoConPrefisso;
extern const GruppoImpostazioni<TestiSlotPlanimetria> ImpostazioniSlotTestoSenzaDistanza;
// How the texts of a point join, 0 expanded, 1 compact; the section is the part.
extern const Impostazione<int> ModoTestiPlanimetria;
// The plan of sections' texts upright (in 3D) or in the drawing's plane; the section is the part.
extern const Impostazione<bool> Testi3DPlanimetria;

// One text slot with its numbers: 0 number, 1 description, 2 elevation, 3 elevation note,
// 4 coordinates.
struct SlotTestoPlanimetria {
    bool Abilita = true;
    double HTesto = 1.8;  // mm on paper
    double SpostEst = 0;  // mm on paper
    double SpostNord = 0; // mm on paper
    double Rotazione = 0; // the user's angle units
    double Distanza = 2;  // mm on paper, between the texts of successive models
};
struct ParametriTestiPlanimetria {
    std::array<SlotTestoPlanimetria, 5> Slot{};
    int Modo = 0; // 0 expanded texts, 1 compact texts
};
constexpr int ModoTestiEspansi = 0;
constexpr int ModoTestiCompatti = 1;

// The number fields of a slot, in the order of the dialog, and what the dialog and the plan
// say when one holds no number.
enum CampoTestoPlanimetria {
    CampoHTesto,
    CampoSpostEst,
    CampoSpostNord,
    CampoRotazione,
    CampoDistanza
};
QString MessaggioCampoTesto(int campo);

// The stored parameters, the plan's own defaults for missing keys. A stored value that is
// not a number (a hand-edited file) is refused with the message the dialog gives for that
// field; false then, and nothing else is read. The plan of sections reads its own section.
bool LeggiParametriTestiPlanimetria(ParametriTestiPlanimetria& parametri,
                                    const QString& sezione = SezioneTestiPlanimetria);

// A layer of a plan added to the drawing the first time something goes on it, so that a plan
// leaves no empty layers behind; the call gives its row.
class LayerPiano {
  public:
    LayerPiano() = default;
    LayerPiano(QString nome, int colore) : Nome(std::move(nome)), Colore(colore) {}
    int operator()();

  private:
    QString Nome;
    int Colore = 0;
    int Indice = -1;
};

// Results of DisegnaPuntiStrati.
constexpr int PianoDisegnato = 0;
constexpr int PianoLineeNonAperte = 3; // the line table did not open: drawing stopped there
constexpr int PianoPuntiNonAperti = 4; // the points table did not open: nothing drawn
constexpr int PianoTestiErrati = 5;    // a text parameter is not a number: nothing drawn

// Draws the models `colonne` (display names `nomi`, same indexes, for the layer names) of
// the current job. `tipo` not 0 adds each model's boundary and break lines; `quotaScon` also
// draws the points of unknown elevation at Z 0; `quotaZero` draws every point at Z 0.
// `tavola` 1 places each model so that its west-most and north-most known points lie on
// offsetX and offsetY and labels every model's points; 0 draws at true coordinates plus the
// offsets and labels a point once. `scala` is the text scale denominator; `modoLayer` 0 one
// layer for all models, 1 one per model. On return the offsets hold the largest X and the
// smallest Y drawn, unchanged when nothing was drawn (and after PianoLineeNonAperte).
int DisegnaPuntiStrati(int tipo, bool quotaScon, bool quotaZero, int tavola, int scala,
                       int modoLayer, const QStringList& colonne, const QStringList& nomi,
                       double& offsetX, double& offsetY);
