#pragma once
// Drawing files in the program's DXF dialect.
#include <QString>
#include <array>

// Writes the drawing (scope 0: all of it) with the coordinate decimals and the fifteen
// writer options; false with the reason in `errore` when the file was not written.
bool ScriviFileDXF(const QString& nomeFile, int ambito, int decimali,
                   const std::array<int, 15>& opzioni, QString& errore);

// Reads a drawing (mode 0: the whole drawing, replacing the current one); false with the
// reason in `errore` when nothing was read.
bool LeggiFileDXF(int modo, const QString& nomeFile, QString& errore);
