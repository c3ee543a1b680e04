/*
 * Remembers, for each field, the full value behind the rounded text it shows, and gives that value
 * back until the text is edited.
 */
#include "forms/CampiArrotondatiQt.h"

#include "foundation/stringhe.h"

#include <QLineEdit>

void CampiArrotondati::Mostra(QLineEdit* campo, double valore, const QString& testo) {
    campo->setText(testo);
    campo->home(false); // a long number shows from its first digits
    // Showing a field again replaces its entry. The text is stored trimmed because Invariato
    // compares it trimmed.
    Mostrati.insert(campo, {valore, testo.trimmed()});
}

bool CampiArrotondati::Invariato(const QLineEdit* campo) const {
    const auto mostrato = Mostrati.constFind(campo);
    return mostrato != Mostrati.cend() && mostrato->Testo == campo->text().trimmed();
}

std::optional<double> CampiArrotondati::Valore(const QLineEdit* campo) const {
    if (Invariato(campo))
        return Mostrati.value(campo).Valore;
    return LeggiNumeroReale(campo->text().trimmed());
}
