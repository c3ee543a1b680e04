/*
 * Asks the user for typed values: the single prompt loops here, checking each answer by its type
 * code, while the pair is handed whole to ChiediDueValori.
 */
#include "survey/jobs/VARFinG.h"

#include "foundation/CADDueValori.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

// A parcel number for the land registry: what looks like a number must be above 0.
bool AmmessoPregeo(const QString& testo) {
    const QString cifre = EstraiCifre(testo);
    // Only the extracted digits are tested, but the caller keeps the text as typed: "12/a" is
    // checked as 12 and stays "12/a".
    return !ControllaReale(cifre) || ConvertiTestoReale(cifre) > 0;
}

// A macro is named by one letter.
bool AmmessaMacro(const QString& testo) {
    if (testo.size() != 1)
        return false;
    // Upper-cased for the test alone, so "b" passes and is returned as "b".
    const QChar c = testo.at(0).toUpper();
    return c >= u'A' && c <= u'Z';
}

bool AmmessoValore(const QString& tipo, const QString& testo) {
    const QString codice = tipo.toUpper();
    // The two local codes are caught first, because the shared check would take any text for them.
    if (codice == QLatin1String("VERPREGEO"))
        return AmmessoPregeo(testo);
    if (codice == QLatin1String("MACRO"))
        return AmmessaMacro(testo);
    return ValoreTipizzatoAmmesso(codice, testo);
}

} // namespace

void ChiediValoreTipizzato(const QString& tipo, const QString& iniziale, const QString& titolo,
                           const QString& richiesta, const QString& nota, QString& valore) {
    for (;;) {
        DatiFinestraValori dati{titolo, {richiesta, nota}, {iniziale}};
        if (!UI().ChiediValori(dati)) {
            valore.clear();
            return;
        }
        // value(0) yields an empty text, not an out-of-range access, if the list is empty.
        if (AmmessoValore(tipo, dati.Valori.value(0))) {
            valore = dati.Valori.value(0);
            return;
        }
        if (!ReinserireValore(QStringLiteral("Il valore inserito in %s non è ammesso!"), titolo)) {
            // Handed back unchecked, so it may itself fail the type code.
            valore = iniziale;
            return;
        }
    }
}

int ChiediDueValoriTipizzati(const QString& tipo1, QString& valore1, const QString& tipo2,
                             QString& valore2, const QString& titolo, const QString& etichetta1,
                             const QString& etichetta2, const QString& etichetta3) {
    // Bypasses AmmessoValore, so "VERPREGEO" and "MACRO" are not enforced for pairs.
    return ChiediDueValori(tipo1, valore1, tipo2, valore2, titolo,
                           {etichetta1, etichetta2, etichetta3},
                           QStringLiteral("Il primo valore inserito in %s non è ammesso!"),
                           QStringLiteral("Il secondo valore inserito in %s non è ammesso!"))
               ? 1
               : 0;
}
