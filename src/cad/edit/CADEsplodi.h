#pragma once
// ESPLODI (207): the selected entities are broken into simpler ones under one undo
// operation: areas with holes into areas, areas and faces into their fill lines and a closed
// polyline, hatches into their pattern lines, block inserts into their parts, polylines into
// lines and arcs, texts into strokes. Points, lines, arcs, circles and ellipses stay as they
// are.
constexpr int ComandoEsplodi = 207;

// Explodes every selected, visible head; what is made of it gets operation `id` and is
// logged under `codice`, the exploded records are copied to the undo log and removed. An
// entity that yields nothing (a kind that does not explode, a text without strokes) stays,
// deselected. Returns the number of entities exploded.
int EsplodiEntitaSelezionate(int codice, int id);

// Start routine of the registry entry 207: with a selection it explodes at once, otherwise
// it opens the selection phase of 207.
void AvviaComandoEsplodi();

// The explosion of the selection and its report, as the start with a selection does it;
// also the end of the selection phase of 207.
void EsplodiSelezione();

// How the selection phase of 207 ends: the selection is exploded.
void RegistraFineSelezioneEsplodi();
