/*
 * Creates a translated, named push button that its parent widget owns through Qt's object tree.
 */
#include "cad/edit/PulsantiQt.h"

#include "platform/Traduzione.h"

#include <QPushButton>

QPushButton* Pulsante(QWidget* padre, const char* nome, const char* testo) {
    auto* pulsante = new QPushButton(Traduci(testo), padre);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setAutoDefault(false);
    return pulsante;
}
