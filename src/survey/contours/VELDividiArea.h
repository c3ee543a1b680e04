#pragma once
// "DIVIDI AREA" (operation 515): what the drawing holds inside each selected closed 3D
// polyline becomes a new model of the current job: the polyline's vertices as points joined
// in a ring of boundary lines, every point entity inside as a point, and every line entity
// whose ends lie inside or on the vertices (not both on vertices) as a break line. The new
// points are named n_1, n_2 ... after the new model QUOTAn; a point already at a position
// (three decimals) only takes its elevation in the new model. There is no undo; the new model
// is not triangulated.
#include <array>
#include <vector>

constexpr int ComandoDividiArea = 515;

using VerticiArea = std::vector<std::array<double, 3>>;

// Inside by the parity of the crossings of the half-line from (x, y) at 0.1 rad with the
// polygon's edges (vertex i to i + 1; the closing vertex repeats the first).
bool PuntoInPoligono(const VerticiArea& vertici, double x, double y);

// The new model of one closed polygon; false when a table did not open (told).
bool CreaModelloDaArea(const VerticiArea& vertici);

// Every selected, visible polyline in drawing order: the closed ones make a model each, the
// open ones are told and skipped. The number of models added.
int DividiAree();

// The run from the dialog's "Sì": at once on a selection, or after the selection phase of
// 515 ended by the right button.
void AvviaDividiArea();
void ConcludiDividiArea(int selezionati);
