#pragma once
// Readable QString values in failed assertions.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& testo, std::ostream* uscita) {
    *uscita << '"' << testo.toStdString() << '"';
}
