#pragma once
// Message list and view transform of the drawing engine.
#include <QColor>
#include <QString>
#include <QStringList>

// Adds the text as a new last line of the message list; texts arrive translated.
void ScriviMessaggio(const QString& testo);
// Replaces the last line by (last line trimmed) + " " + (text trimmed).
void AccodaMessaggio(const QString& testo);

// World X of a pixel column and world Y of a pixel row of the drawing image.
double ConvertiXMondo(int colonna);
double ConvertiYMondo(int riga);

// A colour of the engine (Windows RGB: red in the low byte) as a Qt colour.
QColor ColoreQt(int rgb);

// Internal angle of the direction from point 1 to point 2: radians in [0, 2*pi],
// counter-clockwise from east; coincident points give 0.
double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2);
