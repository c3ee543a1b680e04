#pragma once
// The erase command: the selected entities leave the drawing under one undo operation, so
// that one undo brings exactly them back.

// The plain erase; the survey erases start the same command with their own codes.
constexpr int ComandoCancella = 122;

// Start procedure of the erase (registry code 122, and the survey erase codes with theirs):
// ends the command in progress; with entities already selected erases them at once,
// otherwise asks for them and opens the selection phase of code 122. `codiceCancella`
// travels with the erase until the erase hook is called.
void AvviaComandoCancella(int codiceCancella);

// The end of an erase: the user's selection (mark 1) is erased under a new undo operation,
// the counters follow, the drawing is regenerated and, when anything went, marked modified.
void CancellaEntitaSelezionate();

// Calls the erase hook with `codiceCancella` (it may clear marks or add records), then
// removes every entity whose head's mark equals `marca`, with all its continuation records;
// with operation code 122 each record is first copied to the undo log under the current
// undo operation. Returns the number of entities removed, so that callers count what
// really went.
int EliminaEntitaMarcate(int marca, int codiceOperazione, int codiceCancella);
