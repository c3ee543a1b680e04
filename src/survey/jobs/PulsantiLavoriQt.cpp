/*
 * Builds push buttons from UTF-8 texts, translating the caption and the hint while the object name
 * stays as given.
 */
#include "survey/jobs/PulsantiLavoriQt.h"

#include "platform/Traduzione.h"

#include <QPushButton>

QPushButton* PulsanteLavori(QWidget* genitore, const char* nome, const char* testo,
                            const char* suggerimento) {
    auto* pulsante = new QPushButton(Traduci(QString::fromUtf8(testo)), genitore);
    pulsante->setObjectName(QLatin1String(nome));
    if (suggerimento)
        pulsante->setToolTip(Traduci(QString::fromUtf8(suggerimento)));
    // Inside a QDialog push buttons are auto-default, so Enter could otherwise press one.
    pulsante->setAutoDefault(false);
    return pulsante;
}
