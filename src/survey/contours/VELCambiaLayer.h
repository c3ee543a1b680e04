#pragma once
// "CAMBIA LA&YER CONT/DISC": the selected entities go to the layer "CONT" (the job's
// boundaries) or "DISC" (its break lines), the layers the terrain-model tools read.
#include <QString>

constexpr int LayerContorni = 1;
constexpr int LayerDiscontinuita = 2;

// Moves every record with selection mark 1 to "CONT" (tipo 1) or "DISC" (tipo 2), creating
// the layer in the job's boundary or break-line colour when it is missing, then clears the
// selection and regenerates. Nothing selected: nothing happens. No undo record.
void SpostaSelezioneSuLayer(int tipo);

// The window with the two buttons (ServiziRilievo.FinestraCambiaLayer), shown without waiting.
void MostraCambiaLayer();
