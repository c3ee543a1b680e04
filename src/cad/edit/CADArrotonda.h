#pragma once
// ARROTONDA (223): the selected polylines are drawn as rounded curves from now on; their
// vertices stay. One undo operation.
#include <QString>

constexpr int ComandoArrotonda = 223;

// Every selected (mark exactly 1), visible entity whose kind can be rounded (a polyline) is
// copied to the undo log under `codice` (223), stamped with `id`, marked rounded and
// deselected; other entities keep their marks. Returns the number rounded.
int ArrotondaPolilineeSelezionate(int codice, int id);

// Start routine of the registry entry 223: with a selection it rounds at once, otherwise it
// asks for the polylines.
void AvviaComandoArrotonda();

// Steps of 223: polylines picked one by one or taken by windows (clicked or typed points);
// the right button and Esc do not cancel, they round what was selected.
void ArrotondaMouseDown(int x, int y, int pulsante);
void ArrotondaKeyDown(int tasto, const QString& rigaComando);

// How ARROTONDA ends when another command starts: the window rectangle goes, nothing is
// rounded.
void RegistraAnnullamentoArrotonda();
