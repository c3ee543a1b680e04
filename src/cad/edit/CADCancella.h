#pragma once
// The erase command: the selected entities leave the drawing under one undo operation, so
// that one undo brings exactly them back.
#include "cad/kinds/CADEliminaEntita.h"

// Start procedure of the erase (registry code 122, and the survey erase codes with theirs):
// ends the command in progress; with entities already selected erases them at once,
// otherwise asks for them and opens the selection phase of code 122. `codiceCancella`
// travels with the erase until the erase hook is called.
void AvviaComandoCancella(int codiceCancella);

// The end of an erase: the user's selection (mark 1) is erased under a new undo operation,
// the counters follow, the drawing is regenerated and, when anything went, marked modified.
void CancellaEntitaSelezionate();

// How the selection phase of 122 ends: the selection is erased.
void RegistraFineSelezioneCancella();
