#pragma once
// "PROGETTO CON RISAGOMATURA...": a new model of the current job derived from a reference
// model by new elevations for its points. "Proporzionale" moves every point towards a base
// model by a percentage; "Dal contorno" spans a surface over the boundary vertices and the
// lines the user draws between points, and lays every other point on it. The new model
// keeps the reference boundary (break lines are not copied), is described "Risag<k>" (k
// the mode plus one) in the model information, is triangulated and then balanced on its
// base ("Lineare" and "Raccordata" only "con compenso"). The users' point descriptions are
// left as they are.
//
// "Lineare" and "Raccordata" give the area a surface rising in N bands from the lowest
// boundary vertex to the highest, the bands cut by dividing lines between the two ways round
// the boundary: new points along those lines, joined by break lines, and the boundary split at
// their ends. Only these new points carry the mark "Risag<k> QUOTA<n>" in their description,
// by which the removal finds them.
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QString>

class Tabella;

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

// One of the five modes (a settings file may hold anything).
bool ModoRisagomaturaNoto(int modo);

enum EsitoRisagomatura {
    RisagomaturaCreata = 0,
    RisagomaturaAnnullata = 1,  // no dialog, not confirmed, or settings that do not run
    RisagomaturaSenzaLinee = 2, // "Dal contorno" without a drawn line
    RisagomaturaLavoroNonAperto = 3,
    RisagomaturaSenzaContorni = 4,
    RisagomaturaSenzaTriangoli = 5,
    RisagomaturaNonScritta = 6,     // the tables could not be written: all left as they were
    RisagomaturaNonCompensata = 7,  // written and triangulated, not balanced
    RisagomaturaContornoAperto = 9, // "Lineare", "Raccordata": no boundary line, or not closed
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

// The segment crosses the other at a point away from both of its own ends (1e-7).
bool TagliaLontanoDagliEstremi(const Progetto::TLinea& l, const Progetto::TLinea& altra);

// "Lineare" and "Raccordata", in the order the command runs them.
// The N = |suddivisioni| dividing lines: element 0 from the lowest boundary vertex (A) to the
// highest (B); element j from the point j/N of the way along the first way round (A) to the
// point j/N along the second (B), at the level lowest + j/N of the rise, each end tagged with
// the boundary line it lies on ("<PA>_<PB>"). "Lineare" measures the ways by plan length,
// "Raccordata" by rise. A line that crosses another model line away from its ends is tagged
// "NO". The ways follow the boundary lines only; false when the highest vertex cannot be
// reached along them both ways (the boundary is open).
bool LineeDividenti(int suddivisioni, int modo, const Progetto::TArrayLinea& linee,
                    Progetto::TArrayLinea& dividenti);
// Each point between two usable dividing lines takes the level interpolated between theirs by
// its distances from them (from the lowest or highest vertex in the end bands); a band under
// an unusable line joins the next.
void QuoteFasce(Progetto::TArrayPunto& punti, const Progetto::TArrayLinea& dividenti);
// The points along each usable dividing line at its level: its ends and its crossings with the
// triangles' edges, tagged with the line's index, ordered from its A end, inside the triangles
// and none within 0.1 of the one before; numbered after `ultimoNumero`, which advances.
Progetto::TArrayPunto PuntiNuoviDividenti(int& ultimoNumero, const Progetto::TArrayLinea& dividenti,
                                          const Progetto::IndicePiano& triangoli);
// The first and last point of each line get "_C" and the boundary line nearest to them
// ("<group>_C_<PA>_<PB>"), where the boundary is split.
void MarcaEstremiDividenti(const Progetto::TArrayLinea& linee, Progetto::TArrayPunto& nuovi);
// All four on the reference model `campo`; the new points that fall on job points become
// those points. False, after a message naming the model, when its boundary is open.
bool QuoteRisagomaturaLinee(int modo, int suddivisioni, const QString& campo,
                            Progetto::TArrayPunto& punti, const Progetto::TArrayLinea& linee,
                            const Progetto::TArrayTriangolo& triangoli, int ultimoNumero,
                            Progetto::TArrayPunto& nuovi);
// The points of each dividing line joined in list order by break lines ("D").
void ScriviLineeDividenti(Tabella& t, const Progetto::TArrayPunto& nuovi, const QString& campo);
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

// The menu entry and the return button's: the dialog, the drawn lines, the run.
int EseguiRisagomatura();
// Its entry for the return button (RitornoRisagomatura), registered at start-up.
void RegistraRitornoRisagomatura();
