#pragma once
// A drawing that holds every kind of entity, a block with a hatch, 24-bit colours, a
// patterned line type, a second text style and handles: the fixture of the file tests.
#include "foundation/CADEntita.h"

#include <QStringList>

// Appends a record to a list and returns it for the fields the test cares about.
InfoEntita& AggiungiRecord(ListaInfoEntita& lista, char ruolo, char tipo, qint64 layer = 0,
                           qint64 colore = -1, qint64 handle = 0);

// Fills the current (new) drawing with the fixture.
void PreparaDisegnoCompleto();

// The fixture and what files of other programs hold besides: every line type the program
// ships, a multiline text, an empty text and an empty multiline text; with `cirillico` a
// layer and a text in letters that Windows-1252 lacks.
void PreparaDisegnoCompletoConTesti(bool cirillico);

// The drawing as text, one line per table entry and per record (block list, entity list,
// inner borders), numbers to six decimals: two readings of a file compare line by line.
QStringList DescriviDisegno();
