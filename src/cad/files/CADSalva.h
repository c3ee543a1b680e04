#pragma once
// Saving the current drawing.
#include <QString>

// Saves the drawing under its name (asking for one when it has none); a failure is
// shown to the user and returns false, leaving the drawing marked as modified.
bool SalvaDisegno();

// Before a modified drawing is closed or replaced: asks whether to save it. False when the
// user keeps it (Annulla) or the save did not succeed, so nothing is lost.
bool ConfermaAbbandonoDisegno();
