#pragma once
// The sample of a line type that the line-type lists and combos show in each row.
#include "foundation/CADGlobali.h"

class QPainter;

// Draws the line type at `posizione` of the line-type lists (0 DaLayer: the current layer's
// line type, found by name in `lista`; 1 DaBlocco: nothing; p >= 2 row p of `lista`) as a
// horizontal sample on row `y` from column `x1` towards `x2`, with the painter's pen, at 10
// pixels per unit of length. A pattern whose elements would never carry the sample to `x2`
// (all shorter than a pixel, or only texts) is shown as a continuous line.
void DisegnaEsempioTipoLinea(QPainter& tela, int posizione, int x1,
                             const ListaRecord<InfoTipoLinea>& lista, int x2, int y);
