#pragma once
// The 255-colour palette of drawing exchange and the colours the drawers paint with.
// Stored colours are engine RGB values (red in the low byte), -1 by layer, -2 by block;
// palette numbers only serve to show, choose and exchange colours.
#include "foundation/CADEntita.h"

#include <QtGlobal>

// RGB of palette number `indice` (1 to 255); any other number gives black.
void ConvertiIndiceColoreRGB(int indice, int& colore);
// Lowest palette number whose RGB equals `colore` exactly; -1 when the palette lacks it.
void ConvertiRGBIndiceColore(int colore, int& indice);

// Colour of the entity head at `riga`: an RGB value, -1 or -2; `predefinito` when the row
// does not exist, is no head of a coloured kind or holds an invalid colour.
qint32 LeggiColoreEntita(const ListaInfoEntita& lista, int riga, qint32 predefinito);

// Pen and font colour of the drawing image. With a layer index other than -1 a by-layer
// colour takes the layer's, and a colour equal to the background is swapped for black (or
// white on black) so that it stays visible; layer -1 applies the colour as it is. While a
// page of the drawing print is drawn (DisegnoSuPagina) the colour goes to the page, white as
// black.
void ImpostaColoreDisegno(int colore, int layer);
