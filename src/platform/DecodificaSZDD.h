#pragma once
// Files compressed by the Microsoft compression utility ("SZDD", LZ77 in a 4096-byte window),
// as receivers' software delivers navigation files: recognised, expanded, and copied expanded.
// Every length is checked against the data: a damaged file is refused, never read past its end.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// Whether the bytes begin as a file of the Microsoft compression utility.
bool CompressoSZDD(QByteArrayView dati);
// The original bytes of a file of the Microsoft compression utility; nothing when the bytes
// are not one, or are damaged or cut short.
std::optional<QByteArray> EspandiSZDD(QByteArrayView dati);
// Copies `sorgente` to `destinazione`, expanding a file compressed in the Microsoft LZ
// ("SZDD") format and copying any other file unchanged. The destination is replaced only by a
// complete copy. False when the copy failed (a source that cannot be read, a damaged
// compressed file, a destination that cannot be written).
bool CopiaFileLZ(const QString& sorgente, const QString& destinazione);
