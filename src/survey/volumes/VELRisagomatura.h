#pragma once
// "PROGETTO CON RISAGOMATURA...": a new model of the current job derived from a reference
// model by new elevations for its points. "Proporzionale" moves every point towards a base
// model by a percentage; "Dal contorno" spans a surface over the boundary vertices and the
// lines the user draws between points, and lays every other point on it. The new model
// keeps the reference boundary (break lines are not copied), is described "Risag<k>" (k
// the mode plus one) in the model information, is triangulated and then balanced on its
// base. The users' point descriptions are left as they are.
//
// The banded modes ("Lineare", "Raccordata") are not available yet: the dialog offers them
// disabled and the command refuses them.
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QString>

// The command code of the floating return button.
constexpr int RitornoRisagomatura = 9;

enum ModoRisagomatura {
    RisagLineare = 0,
    RisagRaccordata = 1,
    RisagDepressioni = 2,
    RisagProporzionale = 3,
    RisagDalContorno = 4,
};

// ZOV.ini [VOLUMI], keys "Risagomatura_...".
struct ImpostazioniRisagomatura {
    int Modo = 0;
    bool CompensoLin = false, CompensoRac = false;
    int Suddivisioni = 1; // divisions, or the percentage in "Proporzionale"; sign ignored
    QString QuotaIniziale, QuotaProgetto;
};
ImpostazioniRisagomatura LeggiImpostazioniRisagomatura();
void ScriviImpostazioniRisagomatura(const ImpostazioniRisagomatura& impostazioni);

// Whether the mode can be run here.
bool ModoRisagomaturaDisponibile(int modo);

enum EsitoRisagomatura {
    RisagomaturaCreata = 0,
    RisagomaturaAnnullata = 1,  // no dialog, not confirmed, or settings that do not run
    RisagomaturaSenzaLinee = 2, // "Dal contorno" without a drawn line
    RisagomaturaLavoroNonAperto = 3,
    RisagomaturaSenzaContorni = 4,
    RisagomaturaSenzaTriangoli = 5,
    RisagomaturaNonScritta = 6,     // the tables could not be written: all left as they were
    RisagomaturaNonCompensata = 7,  // written and triangulated, not balanced
    RisagomaturaNonDisponibile = 8, // a mode not available yet
};

// "Proporzionale": each elevation moved towards the base by `percentuale` per cent of the
// difference. The two lists are the same points in the same order.
void QuoteProporzionali(Progetto::TArrayPunto& punti, const Progetto::TArrayPunto& base,
                        double percentuale);
// "Dal contorno": the boundary vertices keep their elevation (tag "NO"); every other point
// takes the elevation of the surface triangulated over the boundary vertices with the usable
// drawn lines as break lines (tag "SI"), 999999.999 outside it. A drawn line is usable when
// both ends lie on points of the list and it crosses no model line and no later drawn line
// away from its ends. False when the surface could not be triangulated.
bool QuoteDalContorno(Progetto::TArrayPunto& punti, const Progetto::TArrayLinea& linee,
                      const Progetto::TArrayLinea& disegnate, const QString& campo);

// "Elimina depressioni e dossi": pass after pass, the contours of the surface are cut at the
// interval and every point enclosed by a closed one (but the boundary vertices) takes the
// elevation of the surface triangulated without the enclosed points (tag "SI"); the surface
// for the next contours is then the one of all points, shifted to keep its mean elevation.
// The passes end when no point is enclosed, or stop after `passateMassime` with a message (and
// on a surface that cannot be triangulated, or Esc). Each pass is shown in a new drawing. The
// job's tables are not touched.
constexpr double EquidistanzaMinimaDepressioni = 0.01;
constexpr int PassateMassimeDepressioni = 100;
// The interval: the points' elevation range over the divisions (sign ignored), at least 0.01.
double EquidistanzaDepressioni(const Progetto::TArrayPunto& punti, int suddivisioni);
struct EsitoDepressioni {
    int Esito = RisagomaturaCreata; // or RisagomaturaAnnullata, RisagomaturaNonScritta
    int Passate = 0;                // the passes made, the last one finding nothing included
};
EsitoDepressioni QuoteSenzaDepressioni(Progetto::TArrayPunto& punti,
                                       const Progetto::TArrayLinea& linee,
                                       const Progetto::TArrayTriangolo& triangoli, int suddivisioni,
                                       const QString& campo,
                                       int passateMassime = PassateMassimeDepressioni);
// The triangles of model QUOTA<numero> drawn alone in a new drawing, the TIN drawing's
// settings otherwise kept.
void DisegnaModelloSenzaDepressioni(int numero);

// The whole computation without the dialog; `disegnate` are the lines of "Dal contorno".
int CreaRisagomatura(const ImpostazioniRisagomatura& impostazioni,
                     const Progetto::TArrayLinea& disegnate);

// Whether the job holds reshaped models (by their model description "Risag<k>", or the
// point descriptions "Risag<k> QUOTA<n>" earlier versions wrote); with `elimina` they go
// with their lines and triangles, the points earlier versions added along dividing lines
// with them, while the job's own points stay, their descriptions emptied; every model is
// then triangulated again.
bool CercaEliminaRisagomature(bool elimina);

// The drawing for the lines of "Dal contorno": a new drawing with the reference model's
// boundary as temporary lines in the boundary colour and a point at each vertex to snap
// to. False, nothing changed, when the model has no lines or the user kept the drawing.
bool PreparaDisegnoLineeDividenti(const QString& campo);

// The dialog "Volumi - Risagomatura" (TFinRisagomatura): true on "Conferma", its values
// then in ZOV.ini. Installed by the window layer.
using DialogoRisagomatura = bool (*)();
void ImpostaDialogoRisagomatura(DialogoRisagomatura dialogo);
// The menu entry and the return button's: the dialog, the drawn lines, the run.
int EseguiRisagomatura();
