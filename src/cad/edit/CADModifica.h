#pragma once
// Editing of entities: what their stored properties mean to the drawers.
#include <QtGlobal>

// The line-type row the drawers take for a record's line-type value on a layer: a value
// n >= 0 gives its row n + 2; by layer and by block give the layer's row (-1 without a
// layer); any value outside the list gives -2, a plain line.
int CalcolaTipoLineaEffettivo(qint64 tipoLinea, int layer);
