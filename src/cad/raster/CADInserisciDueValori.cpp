/*
 * Hands the two values, their types and the texts on to ChiediDueValori, adding only the messages
 * for a refused first or second value, and returns its answer unchanged.
 */
#include "cad/raster/CADInserisciDueValori.h"

#include "foundation/CADDueValori.h"

bool InserisciDueValori(const QString& tipo1, QString& valore1, const QString& tipo2,
                        QString& valore2, const QString& titolo, const QString& intestazione,
                        const QString& etichetta1, const QString& etichetta2) {
    return ChiediDueValori(tipo1, valore1, tipo2, valore2, titolo,
                           {intestazione, etichetta1, etichetta2},
                           QStringLiteral("Il primo valore inserito in %s non e' ammesso!"),
                           QStringLiteral("Il secondo valore inserito in %s non e' ammesso!"));
}
