#pragma once
// The ellipse command (30): the centre, the end of one axis (a point, or a typed length east
// of the centre), then the other semi-axis (a point at that distance, or a typed length).
// Each ellipse is drawn and added with its longer axis stored first; the command then waits
// for the next centre. Every ellipse of one run is one undo operation.
#include <QString>

void ComandoEllisse();
// Click (left 0, right 1 ends), Enter (13) or Esc (27), pointer move.
void ComandoEllisseMouseDown(int x, int y, int pulsante);
void ComandoEllisseKeyDown(int tasto, const QString& rigaComando);
void ComandoEllisseMouseMove(int x, int y);

// Erases the preview the ellipse command has on the image, when it has one: the axis line, or
// the radius line and the ellipse; true when it drew.
bool CancellaAnteprimaEllisse();

// How the ellipse command ends when cancelled: its preview goes.
void RegistraAnnullamentoEllisse();
