#pragma once
// Colours of the drawing as the numbers of the 256-colour palette of drawing exchange.
#include <QtGlobal>

// The palette number standing for a stored colour: by layer 256, the basic colours and
// greys their own numbers, any other RGB the number of the nearest hue and shade.
int ConvertiColoreInIndiceDxf(qint64 colore);
