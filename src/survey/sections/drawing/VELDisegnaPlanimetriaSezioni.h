#pragma once
// The plan of sections: the registered sections of the current job drawn in plan into the
// current drawing, for each section and each model drawn a 3D polyline through its points at
// that model's elevations ("SZ_" + model, or "SezioniZ"), on request the points with up to five
// texts each (number, point name, note, elevation, coordinates), and the section's name ending
// at its first point along its first segment ("Nome_Sez"). Traces and names are ordinary
// drawing entities (owner code 32); points and texts carry the survey drawings' code 42.
// Then the layer colours of the plan of sections, and the drawing saved as
// <drawings folder>SA_<job>.dxf. Lengths in the settings are millimetres at the text scale:
// scale x value / 1000 drawing units.
#include <QString>
#include <QStringList>

struct ImpostazioniPlanimetriaSezioni;

// The display names of the models of every registered section of the job, each once, in
// order of first appearance. False when the register does not open.
bool ModelliSezioniRegistrate(const QString& nomeLavoro, QStringList& nomi);

// Results of DisegnaPlanimetriaSezioni.
constexpr int PlanimetriaSezioniDisegnata = 0;
constexpr int PlanimetriaSezioniAnnullata = 1;
constexpr int PlanimetriaSezioniSenzaModello = 2;
constexpr int PlanimetriaSezioniSenzaDisegno = 3;
constexpr int PlanimetriaSezioniSenzaRegistro = 4;

// `modello` 0 shows the dialog; n > 0 draws silently model QUOTA + n, every other setting from
// ZOV.ini. `soloNuove`: only the register rows whose ORIGINE is "**" (the grid's temporary
// sections). `disegnaNomi`: the sections' names are written. A section whose file does not
// open is named in the message list ("Planimetria sezioni: impossibile aprire la sezione %s")
// and the others are drawn. Nothing in the drawing changes before the settings are checked.
int DisegnaPlanimetriaSezioni(int modello, bool soloNuove, bool disegnaNomi);

// The drawing itself, for the sections of the register: model column `colonna`, or every
// model of each section when empty; the entities are only appended (one regeneration is the
// caller's). False when the register does not open.
bool DisegnaSezioniInPianta(const ImpostazioniPlanimetriaSezioni& impostazioni,
                            const QString& colonna, bool soloNuove, bool disegnaNomi);
