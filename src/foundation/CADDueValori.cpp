/*
 * Asks for two values in one dialog and hands them back only as a pair. Each round checks both
 * texts by their codes, reports each refused one with a choice to retry, then either stores both,
 * shows the dialog again or ends with false. The caller's strings stay untouched until both texts
 * pass.
 */
#include "foundation/CADDueValori.h"

#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

bool ValoreTipizzatoAmmesso(const QString& codice, const QString& testo) {
    // The spaces are trimmed only for the check: " 12 " passes as an integer, and the caller
    // receives it with its spaces.
    if (codice == QLatin1String("F"))
        return ControllaReale(testo.trimmed());
    if (codice == QLatin1String("D"))
        return ControllaData(testo.trimmed());
    if (codice == QLatin1String("I"))
        return ControllaIntero(testo.trimmed());
    return true;
}

bool ReinserireValore(const QString& modello, const QString& titolo) {
    const QString testo =
        TraduciFormato(modello, {titolo}) + u'\n' +
        Traduci(QStringLiteral("Scegliere \"OK\" per reinserirlo oppure \"Annulla\" per uscire"));
    return MostraMessaggio(testo, MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

bool ChiediDueValori(const QString& tipo1, QString& valore1, const QString& tipo2, QString& valore2,
                     const QString& titolo, const QStringList& etichette,
                     const QString& rifiutoPrimo, const QString& rifiutoSecondo) {
    for (bool ancora = true; ancora;) {
        DatiFinestraValori dati{titolo, etichette, {valore1, valore2}};
        if (!UI().ChiediValori(dati))
            return false;
        const QString primo = dati.Valori.value(0);
        const QString secondo = dati.Valori.value(1);
        const bool primoAmmesso = ValoreTipizzatoAmmesso(tipo1.toUpper(), primo);
        // Giving up here only ends the loop after this round, so the second value is still checked
        // and reported.
        if (!primoAmmesso && !ReinserireValore(rifiutoPrimo, titolo))
            ancora = false;
        const bool secondoAmmesso = ValoreTipizzatoAmmesso(tipo2.toUpper(), secondo);
        if (!secondoAmmesso && !ReinserireValore(rifiutoSecondo, titolo))
            ancora = false;
        if (primoAmmesso && secondoAmmesso) {
            valore1 = primo;
            valore2 = secondo;
            return true;
        }
    }
    return false;
}
