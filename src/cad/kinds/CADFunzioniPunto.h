#pragma once
// Point entities: the adder and the extents of a point with the drawing's point style, and
// the point symbols.
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"

#include <QString>

// Appends a point with every field of the attributes but the line type (a point has none);
// counted and added to the extents unless its mark is negative.
void AggiungiPunto(double x, double y, double z, const AttributiEntita& attributi);

// Extents of the point at `riga` with the box of the current point symbol; with
// contatore 1 they become that box.
void AggiornaEstensionePunto(int riga, int contatore, const ListaInfoEntita& lista);

class Tela;

// The symbol of a point style code at world point (x, y): |codice| picks the shape, codes
// below 1 draw with a dotted pen; size > 0 in pixels, <= 0 its absolute value in drawing
// units. The pen colour is the target's. Every code lights at least the point's own pixel:
// the shape "nothing" (1, alone or framed) is drawn as the dot, the tick with it.
void DisegnaSimboloPunto(int modoPenna, int codice, Tela& tela, double x, double y,
                         double dimensione);

// The point as a kind of the regeneration (drawer, highlighter, extents, answers to the edit
// commands), with the replay of its symbols.
void RegistraTipoPunto();

// Whether the point style `codice` draws no shape and no frame: its points show as their own
// pixel only, invisible to the user.
bool StilePuntoVuoto(int codice);
