#pragma once
// Whole entities leave the drawing list: the erase, and the edit commands that replace
// entities by others (the join, the explode, the holes a cut area takes).

// The plain erase; the survey erases start the same command with their own codes.
constexpr int ComandoCancella = 122;

// Calls the erase hook with `codiceCancella` (it may clear marks or add records), then
// removes every entity whose head's mark equals `marca`, with all its continuation records;
// with operation code 122 each record is first copied to the undo log under the current
// undo operation. Returns the number of entities removed, so that callers count what
// really went.
int EliminaEntitaMarcate(int marca, int codiceOperazione, int codiceCancella);
