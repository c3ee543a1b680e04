#pragma once
// Small user-interface services of the survey workbench: the dialogs that ask for one or two
// values checked by a type code.
#include <QString>
#include <QStringList>

// Asks for one value until the text passes the type code (upper-cased): "F" a real, "D"
// a date, "I" a 64-bit integer, "VERPREGEO" a number above 0 or no number at all (after
// keeping digits and full stops), "MACRO" one letter A-Z; other codes take anything. A
// refused text may be typed again (the dialog starts from `iniziale` again) or given up,
// which leaves `iniziale` in `valore`. Annulla in the dialog leaves an empty text.
void ChiediValoreTipizzato(const QString& tipo, const QString& iniziale, const QString& titolo,
                           const QString& richiesta, const QString& nota, QString& valore);
// Asks for two values, each checked by its code ("F", "D", "I"; other codes take
// anything). Both refusals of a round are reported before the dialog comes back with the
// values passed in; giving up at either refusal ends after that round. 1 when both were
// accepted (they are then written to the values), else 0.
int ChiediDueValoriTipizzati(const QString& tipo1, QString& valore1, const QString& tipo2,
                             QString& valore2, const QString& titolo, const QString& etichetta1,
                             const QString& etichetta2, const QString& etichetta3);
