#pragma once
// Saving the current drawing.
#include <QString>

// Saves the drawing under its name (asking for one when it has none); a failure is
// shown to the user and returns false, leaving the drawing marked as modified.
bool SalvaDisegno();
