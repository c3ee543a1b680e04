/*
 * Builds a translated, named push button and appends it to a bar; padre owns it through Qt's
 * parent-child rule.
 */
#include "print/PulsantiQt.h"

#include "platform/Traduzione.h"

QPushButton* AggiungiPulsante(QWidget* padre, QBoxLayout* barra, const char* testo,
                              const char* nome) {
    auto* pulsante = new QPushButton(Traduci(QString::fromUtf8(testo)), padre);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setAutoDefault(false);
    barra->addWidget(pulsante);
    return pulsante;
}
