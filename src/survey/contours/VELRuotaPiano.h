#pragma once
// "RUOTA ORIZZONTALE" (707) and "RUOTA VERTICALE" (708): the whole drawing turns about a
// picked point P1 so that the line to a second picked point P2 lies east-west or north-south,
// by at most a quarter turn; then the user saves the turned points into a new job, keeps the
// drawing turned, or takes the turn back.
#include <QString>

constexpr int ComandoRuotaOrizzontale = 707;
constexpr int ComandoRuotaVerticale = 708;

// The start of each command: the running one cancelled, the first point asked for.
void RuotaPianoOrizzontale();
void RuotaPianoVerticale();

// The clicks of both commands: left (0) takes P1, then P2 (refused when it coincides with
// P1); right (1) cancels at any step.
void RuotaPianoMouseDown(int x, int y, int pulsante);

// Enter takes the point typed on the command line ("e,n[,q]" in user coordinates) as a click
// takes it; a text that is no point is told and asked again. Esc ends either command as the
// right button does.
void RuotaPianoKeyDown(int tasto, const QString& rigaComando);

// The counter-clockwise turn (radians) that brings a direction `o` (radians counter-clockwise
// from east, any value) east or west (707) or north or south (708) by at most a quarter turn.
double AngoloRotazionePiano(int codice, double o);
