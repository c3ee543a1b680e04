#pragma once
// Two values asked at once with a heading and a label each (the rectangle's size of the
// four-point calibration).
#include <QString>

// Types are one-letter codes in any case: "F" a real number, "D" a date, "I" an integer, any
// other letter any text. True with both edited values handed back only when both pass;
// false when the user gave up, the values then as they were. A refused value is reported
// and the dialog comes back with the caller's values.
bool InserisciDueValori(const QString& tipo1, QString& valore1, const QString& tipo2,
                        QString& valore2, const QString& titolo, const QString& intestazione,
                        const QString& etichetta1, const QString& etichetta2);
