/*
 * Builds a row of three buttons that belong to the dialog and come back through the reference
 * parameters, with only Annulla already wired, to reject.
 */
#include "survey/earthworks/PulsantiTerraQt.h"

#include "platform/Traduzione.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* PulsantiTerra(QDialog* dialogo, const char* nomeOk, const QString& testoOk,
                           const QString& testoAnnulla, const QString& testoFoglio,
                           QPushButton*& ok, QPushButton*& annulla, QPushButton*& foglio) {
    const auto pulsante = [dialogo](const QString& testo, const char* nome) {
        auto* b = new QPushButton(Traduci(testo), dialogo);
        b->setObjectName(QString::fromLatin1(nome));
        return b;
    };
    ok = pulsante(testoOk, nomeOk);
    annulla = pulsante(testoAnnulla, "AnnullaButton");
    foglio = pulsante(testoFoglio, "FoglioButton");
    QObject::connect(annulla, &QPushButton::clicked, dialogo, &QDialog::reject);
    // The layout has no parent yet: the caller must add it to one of the dialog's layouts, which
    // then takes ownership of it.
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(ok);
    riga->addWidget(annulla);
    riga->addWidget(foglio);
    return riga;
}
