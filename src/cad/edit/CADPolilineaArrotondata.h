#pragma once
// The smooth curve of a rounded polyline: a chain of points recomputed whenever the
// polyline is drawn or written, never stored.
#include "foundation/CADEntita.h"

#include <vector>

struct PuntoXYZ {
    double X = 0, Y = 0, Z = 0;
};

// Appends to `punti` the chain of the rounded polyline whose head is at `testa` of
// `lista`: one quadratic Bezier curve around each inner vertex, with the factor and the
// depth of CAD.INI [ARROTONDAPOLY].
void CalcolaPolilineaArrotondata(int testa, const ListaInfoEntita& lista,
                                 std::vector<PuntoXYZ>& punti);
