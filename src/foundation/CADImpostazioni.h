#pragma once
// The drawing engine's settings file CAD.INI, the installed fonts and the new drawing.
#include <QString>

constexpr int MassimoFileRecenti = 9;

// The interface state of the last session: recent drawings, object-snap marker and modes
// (the last modes come back unless [OSNAP] DefaultOsnap asks to start without any).
void CaricaImpostazioniAvvio();

// Puts a drawing at the top of the recent list, the oldest falling out; a drawing already
// listed keeps its place, so reopening it does not reorder the list.
void AggiornaFileRecenti(const QString& nomeFile);

// Reloads the drawing settings of StatoCAD from CAD.INI in the program folder; missing
// keys and values that are not numbers give the defaults.
void CaricaImpostazioniDisegno();

// Fills FontiSistema (sorted without regard to case) and FileFontiSistema (the file of
// each font, same rows) with the installed TrueType families.
void CaricaFontiSistema();

// Empties the drawing and takes its prototype: mode 0 start-up, 1 the new-drawing command,
// 2 no prototype, 3 to 5 the prototype slots 1 to 3. True when the user cancelled at the
// save question (nothing changed).
bool CreaNuovoDisegno(int modo);

// Opens the drawing named at start-up (or by a second start of the program); nothing for
// an empty name. A missing file is reported only when `segnalaMancante`.
void ApriDisegnoAllAvvio(const QString& nomeFile, bool caricare, bool segnalaMancante);

// The keyboard shortcuts of CAD_KEY.INI, checked on Enter (key 13) and on every change of
// the command line (key 0): a shortcut runs as soon as the typed text, upper-cased, equals
// it. True when the command line is to be cleared (Enter, or a shortcut ran).
bool EseguiScorciatoiaTastiera(int tasto, const QString& rigaComando);
