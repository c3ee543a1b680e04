#pragma once
// The layers no entity uses, of the drawing or of a block definition, and their removal
// from the layer table: every record follows its layer to the row it moves to, as one undo
// operation that gives back the table and every record's layer.
#include <vector>

// The rows of the layers that no record of the drawing list or of the block list uses, in
// table order.
std::vector<int> LayerVuoti();

// Removes the layers at `righe` (each an empty layer) under undo operation `id` of command
// `codice`. The current layer becomes the first thawed one; a table left empty gets layer
// "0" again. Nothing at all, and false, when `righe` is empty.
bool EliminaLayer(const std::vector<int>& righe, int codice, int id);
