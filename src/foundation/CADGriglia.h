#pragma once
// The drawing grid: dots at a fixed step between two corners, laid out in user coordinates,
// the snap of the pointer to its nodes, and the command that sets corners and step.
#include <QString>

// Command codes of the grid command's three steps.
constexpr int ComandoGrigliaPrimoAngolo = 245;
constexpr int ComandoGrigliaSecondoAngolo = 246;
constexpr int ComandoGrigliaPasso = 247;

// Draws the grid dots on the drawing image (in the background colour when the grid display
// is off, which erases dots drawn before). Nothing when the nodes would be two pixels apart
// or closer.
void DisegnaGriglia();

// Moves a pixel onto the nearest grid node; false, and the pixel unchanged, when the grid is
// not usable or the pixel lies outside it.
bool AgganciaPuntoGriglia(int& x, int& y);

// "Imposta griglia": asks the first corner, the second corner and the step.
void AvviaGriglia();
// Step handlers: a click (0 left, 1 right) on the drawing, a key (13 Enter, 27 Esc) with the
// text of the command line.
void GestisciMouseGriglia(int x, int y, int pulsante);
void GestisciTastiGriglia(int tasto, const QString& rigaComando);
