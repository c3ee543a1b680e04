#pragma once
// Editing of entities: what their stored properties mean to the drawers.
#include "cad/create/CADEntita.h"

#include <QtGlobal>

// The line-type row the drawers take for a record's line-type value on a layer: a value
// n >= 0 gives its row n + 2; by layer and by block give the layer's row (-1 without a
// layer); any value outside the list gives -2, a plain line.
int CalcolaTipoLineaEffettivo(qint64 tipoLinea, int layer);

// The layer of the entity head at `riga`; `predefinito` for a continuation record or a row
// out of the list.
qint64 LeggiLayerEntita(const ListaInfoEntita& lista, int riga, qint64 predefinito);
// The line-type value of a line, arc, circle, polyline or ellipse head at `riga`;
// `predefinito` for any other record or a row out of the list.
qint64 LeggiTipoLineaEntita(const ListaInfoEntita& lista, int riga, qint64 predefinito);
