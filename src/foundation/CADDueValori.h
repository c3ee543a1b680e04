#pragma once
// Typed values asked through the interface's values dialog: each checked by its code ("F" a
// real number, "D" a date, "I" an integer; any other code takes any text), a refused one
// reported with the choice to type it again.
#include <QString>
#include <QStringList>

// Whether `testo` is a value of code `codice` (upper case).
bool ValoreTipizzatoAmmesso(const QString& codice, const QString& testo);
// Reports a refused value (`modello` with "%s" for the dialog's caption); true when the user
// chooses to type it again.
bool ReinserireValore(const QString& modello, const QString& titolo);
// Asks for two values under `titolo` with the three `etichette` (a heading and one per value).
// Both refusals of a round are reported (`rifiutoPrimo`, `rifiutoSecondo`) before the dialog
// comes back with the values passed in; giving up at either ends after that round. True when
// both were accepted: they are then written to the values.
bool ChiediDueValori(const QString& tipo1, QString& valore1, const QString& tipo2, QString& valore2,
                     const QString& titolo, const QStringList& etichette,
                     const QString& rifiutoPrimo, const QString& rifiutoSecondo);
