#include "shell/TFinChiusura.h"

#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFinChiusura::TFinChiusura(QWidget* padre) : QDialog(padre) {
    setObjectName("TFinChiusura");
    setWindowTitle(Traduci("Attenzione"));
    Testo = new QLabel(Traduci("Il disegno e' stato modificato! Salvare le modifiche?"), this);
    SiButton = new QPushButton(Traduci("Sì"), this);
    NoButton = new QPushButton(Traduci("No"), this);
    AnnullaButton = new QPushButton(Traduci("Annulla"), this);
    SiButton->setObjectName("SiButton");
    NoButton->setObjectName("NoButton");
    AnnullaButton->setObjectName("AnnullaButton");
    SiButton->setDefault(true);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    for (QPushButton* pulsante : {SiButton, NoButton, AnnullaButton})
        pulsanti->addWidget(pulsante);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Testo);
    layout->addLayout(pulsanti);
    connect(SiButton, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(IDNO); });
    connect(AnnullaButton, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int TFinChiusura::Chiedi() {
    const int risposta = exec();
    return risposta == IDYES || risposta == IDNO ? risposta : IDCANCEL;
}
