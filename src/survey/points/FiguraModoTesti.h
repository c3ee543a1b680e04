#pragma once
// The pictures of "Parametri testi" that show how each text mode lays the texts of a point:
// expanded (number, description, elevation and note each on its own line) and compact
// (number with description, elevation with note). Drawn here rather than read from files, so
// that they always match the dialog; the words in them pass through the dictionary.
#include <QImage>

// The picture of mode 0 (expanded) or 1 (compact); any other mode gives the expanded one.
QImage FiguraModoTesti(int modo);
