#pragma once
// Freezing and thawing whole kinds of entities, and the three layer commands that act on the
// selected entities through their layers: CONGELA LAYER freezes those layers, CAMBIA LAYER
// moves the entities onto the layer of a picked reference entity, COLORE LAYER gives their
// layers the colour of a picked reference entity.
#include "foundation/CADRisposteTipo.h"

#include <QString>

constexpr int ComandoColoreLayerRiferimento = 295;
constexpr int ComandoColoreLayer = 296;
constexpr int ComandoCambiaLayerRiferimento = 297;
constexpr int ComandoCambiaLayer = 298;
constexpr int ComandoCongelaLayer = 299;

// Every entity of the drawing whose kind's byte is 1 is hidden (OR into its hidden flag); the
// caller regenerates.
void CongelaEntitaPerTipo(const SelettoriTipo& byte);
// Every entity whose kind's byte is 0 is shown (AND into its hidden flag), whatever its layer,
// until the flags are refreshed from the layers; the caller regenerates.
void ScongelaEntitaPerTipo(const SelettoriTipo& byte);

// The layers of the selected entities freeze, never the current one; the selection is cleared,
// the entities follow their layers and the layer list is refilled. The caller has logged the
// operation with the layer table.
void CongelaLayerEntitaSelezionate();
// The selected entities (mark 1) go onto the layer of the reference entity (mark 2), each
// logged whole under `id` and `codice` first; an entity moved onto a frozen layer hides.
void CambiaLayerEntitaSelezionate(int codice, int id);
// The layers of the selected entities take the colour of the reference entity (mark 2), or
// its layer's colour when it is drawn by layer or by block; nothing is logged here.
void ColoreLayerEntitaSelezionate();

// The end of the selection of 296 and 298 with entities selected: the reference is asked for
// (295, 297). Of 299: a new undo operation with the layer table, the layers frozen, the
// drawing regenerated.
void ContinuaLayerRiferimento(int faseSelezione);
void ConcludiCongelaLayer();

// The reference pick of 295 and 297: a click (left 0 picks, right 1 cancels) or Enter with a
// typed point "e,n[,q]" in user coordinates, both snapped; Esc cancels. A pick on nothing
// asks again.
void LayerRiferimentoMouseDown(int x, int y, int pulsante);
void LayerRiferimentoKeyDown(int tasto, const QString& rigaComando);

// How the selection phases of 296, 298 and 299 end: the reference is asked for, or the
// layers freeze. The picks of 299 leave the toolbar lists as they are.
void RegistraFineSelezioneLayer();
