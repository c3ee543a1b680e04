#pragma once
// A digest of the drawing as read: every record of the drawing list and of the block list
// (role, kind, layer, line type, colour, handle, coordinates, angles, measures, flags, texts)
// and the names of the layers. Two readings that built the same drawing give the same digest;
// the benchmarks show it beside their times, so that a faster reader is seen to read the same.
#include <QByteArray>

// The digest in hexadecimal (SHA-1).
QByteArray ImprontaDisegno();
