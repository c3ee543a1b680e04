#pragma once
// The smooth curve of a rounded polyline: a chain of points recomputed whenever the
// polyline is drawn or written, never stored.
#include "foundation/CADEntita.h"
#include "foundation/CADGeometria.h"

#include <vector>

class Tela;

// Appends to `punti` the chain of the rounded polyline whose head is at `testa` of
// `lista`: one quadratic Bezier curve around each inner vertex, with the factor and the
// depth of CAD.INI [ARROTONDAPOLY] (a factor below 0.5 counts as 0.5). A closed polyline
// (three vertices or more, the last on the first in plan) gives a chain that ends on its
// first point.
void CalcolaPolilineaArrotondata(int testa, const ListaInfoEntita& lista,
                                 std::vector<PuntoXYZ>& punti);

// Draws a chain in plan on a drawing image or print target with pen mode `modoPenna`:
// `tipoLinea` a row of the line-type table (as CalcolaTipoLineaEffettivo gives it), -1 the
// line type of `layer`, below -1 a plain line. A pattern runs on along the whole chain
// instead of starting anew at each point.
void DisegnaListaPuntiTipoLinea(const std::vector<PuntoXYZ>& punti, int modoPenna, int tipoLinea,
                                int layer, Tela& tela);
