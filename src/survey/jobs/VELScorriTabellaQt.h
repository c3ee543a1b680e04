#pragma once
// The pass a grid makes over its table after a bulk change (an import, a point tool): the
// current row runs through the table forward and back in about fifty steps, the grid
// repainted at each, and comes back to the first row, so that every part of the table is
// drawn again from what it now holds.
class QAbstractItemView;
class Tabella;

// Steps of max(rows / 50, 1): the record numbers step, 2 step, ... below the row count, then
// from the last row back, row count - step, ... above 1, the grid repainted after each move;
// it ends on the first row. False done; true when the grid has no model or an error was
// raised.
bool ScorriTabellaControllo(const Tabella& tabella, QAbstractItemView* griglia);
