#pragma once
// The point style, the angle unit and the hatch style of the "Imposta" menu without their
// windows: the values typed checked, and each setting put into the engine under a settings
// undo operation and written to CAD.INI.
#include "foundation/CADGlobali.h"

#include <QString>

// ---- Point style ([PUNTO]) --------------------------------------------------------------

// The size as the point-style dialog shows it: above 0 a whole number of pixels, otherwise
// the size in metres with `decimali` decimals; `metri` tells which.
QString TestoDimensionePunto(double scala, int decimali, bool& metri);
// The size typed: in metres a number above 0, stored negative; in pixels a number whose whole
// part is above 0, stored as that whole part. Empty when accepted, else the refusal.
QString LeggiDimensionePunto(const QString& testo, bool metri, double& scala);
// OK: undo operation -6 under `id`, the style and size taken, [PUNTO] Scala and Tipo written.
void ScriviStilePunto(int id, int tipo, double scala);

// ---- Angle units ([UNITAMISURA]) -----------------------------------------------------------

// The format of an angle unit: 0 gon, 1 radian, 2 degree, the factors compared with seven
// decimals; -1 for any other factor.
int FormatoAngoliDaFattore(double fattore);
// OK: undo operation -7 under `id`; the format (-1 keeps the unit), base direction (0 east,
// 1 north, 2 west, 3 south) and sense (0 counter-clockwise, 1 clockwise) taken;
// [UNITAMISURA] FormatoAngoli (when the unit is one of the three), DirezioneAngoli and
// SensoAngoli written.
void ScriviUnitaMisura(int id, int formato, int direzione, int senso);

// ---- Hatch style ([TRATTEGGIO]) ----------------------------------------------------------

// The hatch style the dialog leaves: the name shown as chosen ("Nessun Tratteggio",
// "Tratteggio Pieno" translated, or a pattern's name), the scale (-1 automatic), and a
// pattern file loaded meanwhile with its patterns, which OK alone installs.
struct SceltaStileTratteggio {
    QString Nome;
    double Scala = 1;
    bool Caricato = false;
    QString File;
    ListaRecord<InfoModelloTratteggio> Modelli;
};
// The name of a pattern code: "Nessun Tratteggio" (-1), "Tratteggio Pieno" (-2, and any code
// the list lacks), else the pattern's name.
QString NomeCodiceTratteggio(int codice);
// The scale typed: above 0, or the refusal (a text that is no number has its own).
QString LeggiScalaTratteggio(const QString& testo, double& scala);
// OK: undo operation -9 under `id`; a loaded file and its patterns installed; the pattern
// code of the chosen name in the pattern list ("Tratteggio Pieno" when the list lacks it) and
// the scale taken; [TRATTEGGIO] Nome and Scala ("-1" automatic) written.
void ScriviStileTratteggio(int id, SceltaStileTratteggio& scelta);
