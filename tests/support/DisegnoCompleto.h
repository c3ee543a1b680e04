#pragma once
// A drawing that holds every kind of entity, a block with a hatch, 24-bit colours, a
// patterned line type, a second text style and handles: the fixture of the file tests.
#include "foundation/CADEntita.h"

// Appends a record to a list and returns it for the fields the test cares about.
InfoEntita& AggiungiRecord(ListaInfoEntita& lista, char ruolo, char tipo, qint64 layer = 0,
                           qint64 colore = -1, qint64 handle = 0);

// Fills the current (new) drawing with the fixture.
void PreparaDisegnoCompleto();
