/*
 * Asks whether to save a modified drawing and turns the button pressed into the dialog's result
 * code. Each button ends the dialog through done() with its own answer, which Chiedi() gets back
 * from exec().
 */
#include "shell/TFinChiusura.h"

#include "forms/ControlliQt.h"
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
    SiButton = Pulsante(this, "SiButton", "Sì", nullptr, InvioPulsante::AncheAttivo);
    NoButton = Pulsante(this, "NoButton", "No", nullptr, InvioPulsante::AncheAttivo);
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla", nullptr, InvioPulsante::AncheAttivo);
    SiButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Testo);
    layout->addLayout(RigaPulsantiPiede({}, {SiButton, NoButton, AnnullaButton}));
    connect(SiButton, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(NoButton, &QPushButton::clicked, this, [this] { done(IDNO); });
    connect(AnnullaButton, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int TFinChiusura::Chiedi() {
    const int risposta = exec();
    // Esc does not pass through the buttons: it ends exec() with QDialog::Rejected, so whatever is
    // neither yes nor no is returned as IDCANCEL.
    return risposta == IDYES || risposta == IDNO ? risposta : IDCANCEL;
}
