#pragma once
// Point entities: the adder and the extents of a point with the drawing's point style.
#include "cad/create/CADEntita.h"

// Appends a point; counted and added to the extents unless its mark is negative.
void AggiungiPunto(int layer, int colore, qint16 nascosto, double x, double y, double z,
                   qint16 marca, char stato, int gruppo, int codiceComando, int idOperazione);

// Extents of the point at `riga` with the box of the current point symbol; with
// contatore 1 they become that box.
void AggiornaEstensionePunto(int riga, int contatore, const ListaInfoEntita& lista);
