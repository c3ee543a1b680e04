#pragma once
// Editing of entities: what their stored properties mean to the drawers.
#include "foundation/CADEntita.h"

#include <QtGlobal>

// The layer of the entity head at `riga`; `predefinito` for a continuation record or a row
// out of the list.
qint64 LeggiLayerEntita(const ListaInfoEntita& lista, int riga, qint64 predefinito);
// The line-type value of a line, arc, circle, polyline or ellipse head at `riga`;
// `predefinito` for any other record or a row out of the list.
qint64 LeggiTipoLineaEntita(const ListaInfoEntita& lista, int riga, qint64 predefinito);
