#pragma once
// The layer table's rows moved, with what a command needs to know to leave the screen alone.
#include <QtGlobal>
#include <optional>
#include <vector>

// Moves every record's layer as RinumeraLayer does, and returns whether every record kept its
// own layer (none went to layer 0 for a row outside the map or left out): colours and line
// types by layer then stay what the display list already shows. With `togliOperazione`, the
// records of both lists stamped with that undo operation leave them in the same pass (their
// layers counted all the same).
bool RinumeraLayerConservati(const std::vector<int>& nuovaRiga,
                             std::optional<qint32> togliOperazione = std::nullopt);
