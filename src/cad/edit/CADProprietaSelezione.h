#pragma once
// Colour, line type and layer given to the selected entities from the main window's combos,
// logged for undo record by record.
#include "foundation/CADEntita.h"

#include <QString>
#include <functional>

// Changes every selected record (mark > 0) whose kind letter is in `tipi` (empty: every
// kind) with `modifica`; with `intere`, every record of an entity whose head is selected,
// whatever the marks of its continuation records. Before anything changes, each entity that
// holds such a record is saved for undo under operation `id` with `codice`, its head and
// continuation records together in list order, and all of them take `id` as their creating
// operation: one undo of the operation gives the entity back whole. Returns the number of
// records changed.
int ModificaEntitaSelezionate(int id, int codice, const QString& tipi,
                              const std::function<void(InfoEntita&)>& modifica,
                              bool intere = false);

// The three changes of the combos (undo code -4 for colour and line type, 298 for the layer,
// as the change-layer command). A 3D face head also keeps its colour, as a real, in its
// second angle. The line type goes only to lines, arcs, circles, polylines and ellipses.
int AssegnaColoreSelezionate(int colore, int id);
int AssegnaTipoLineaSelezionate(qint64 tipoLinea, int id);
int AssegnaLayerSelezionate(int layer, int id);
