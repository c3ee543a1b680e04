#pragma once
// The items of the toolbar's lists, for the dialogs that offer the same choices.
#include <QStringList>

// The layer list: "+ " or "- " (frozen), then the name, in layer order.
QStringList VociElencoLayer();
// The line-type list: the rows of ListaTipiLinea (the toolbar adds "Altro..." after them).
QStringList VociElencoTipiLinea();
