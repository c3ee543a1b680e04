#pragma once
// Freezing and thawing layers from the main window.

// Inverts the frozen flag of the layer at row `layer` unless it is the current layer (which
// is never frozen here); the entities on it are hidden or shown at once, the layer combo is
// refilled and the drawing regenerated. False when nothing changed.
bool CommutaCongelamentoLayer(int layer);

// "Scongela Tutto": every layer thawed and every entity shown, said in the message list; the
// layer combo is refilled and the drawing regenerated. Nothing is logged for undo.
void ScongelaTuttiLayer();
