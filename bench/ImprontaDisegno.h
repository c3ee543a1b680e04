#pragma once
// A digest of the drawing as read: every record of the drawing list and of the block list
// (role, kind, layer, line type, colour, handle, coordinates, angles, measures, flags, texts)
// and the names of the layers. Two readings that built the same drawing give the same digest;
// the benchmarks show it beside their times, so that a faster reader is seen to read the same.
#include <QByteArray>
#include <QString>

// The digest in hexadecimal (SHA-1).
QByteArray ImprontaDisegno();

// A digest of a file's bytes (64-bit FNV-1a) in hexadecimal, "mancante" when it cannot be
// read: the benchmarks that write files show it, so that a faster writer is seen to write the
// same bytes.
QString ImprontaFile(const QString& percorso);
