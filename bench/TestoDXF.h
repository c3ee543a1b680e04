#pragma once
// The text of the benchmarks' DXF files: one group is a code line and a value line, each
// ended by CR LF; coordinates with four decimals.
#include <QByteArray>
#include <QString>

QByteArray NumeroDXF(double valore);
void GruppoDXF(QByteArray& testo, int codice, const QByteArray& valore);
// The X, Y and Z groups of point `codice` (10, 11 ...).
void PuntoDXF(QByteArray& testo, int codice, double x, double y, double z);
// The head of an entity: its type, its handle (then advanced) and its layer.
void TestaEntitaDXF(QByteArray& testo, const char* tipo, qint64& handle, const QByteArray& layer);
// The start of an R12 drawing: its header, and the TABLES section with the ten layers
// "RILIEVO0" .. "RILIEVO9", left open for more tables.
void InizioDXF(QByteArray& testo);
// Writes the text to the file; false when it could not be written whole.
bool ScriviTestoDXF(const QString& percorso, const QByteArray& testo);
