#pragma once
// Text files written whole, in the files' code page.
#include <QString>
#include <QStringList>

// Writes the lines, one per line, Windows-1252, to a temporary file put in place of
// `nomeFile` when complete (no lines: an empty file); false when it cannot be written (the
// old file stays).
bool SalvaRighe(const QString& nomeFile, const QStringList& righe);
