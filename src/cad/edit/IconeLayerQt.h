#pragma once
// The small pictures of the layer lists: the main window's combo and the layer manager.
#include <QPixmap>

// A frozen layer (a snowflake) or a thawed one (a sun), 16 x 16.
const QPixmap& IconaCongelamentoLayer(bool congelato);

// The layer manager's name column, 16 x 16: the current layer, a layer with objects, one
// without, one marked for removal.
enum StatoIconaLayer { IconaCorrente, IconaConOggetti, IconaSenzaOggetti, IconaEliminato };
const QPixmap& IconaStatoLayer(StatoIconaLayer stato);
