#pragma once
// The selection: a mark in every entity record and a counter in the engine state.

// Clears the selection (every mark above 0); with `messaggio` prints how many entities
// were selected. It does not regenerate: callers that remove the highlight do.
void DeselezionaTutto(bool messaggio);

// Step handler of the idle drawing (and of the selection phases): the right button on the
// idle drawing opens the popup menu. Picking entities comes with the entity search.
void SelezioneMouseDown(int x, int y, int pulsante);
