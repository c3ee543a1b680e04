#pragma once
// PUNTO (command 2): a point at every click or typed point until Esc or the right button; and
// the points on the vertices of polylines (command 230).
#include <QString>

void ComandoPunto();
void ComandoPuntoMouseDown(int x, int y, int pulsante);
void ComandoPuntoKeyDown(int tasto, const QString& rigaComando);

// Command 230: with nothing selected it opens the selection phase of the polylines, whose
// end puts the points; with a selection it puts a point on every vertex of the selected
// polylines at once.
constexpr int ComandoPuntiVertici = 230;
void ComandoPuntiSuVerticiPolilinea();
// The points on the vertices of the selected polylines, under one new undo operation;
// returns how many were added.
int AggiungiPuntiSuVerticiPolilinea();

// How the selection phase of command 230 ends: the right button puts the points even on
// nothing; Esc with nothing selected cancels.
void RegistraFineSelezionePuntiVertici();
