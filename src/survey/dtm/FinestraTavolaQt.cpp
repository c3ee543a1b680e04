/*
 * Builds the controls and signal wiring that several drawing dialogs have in common, and moves the
 * tile layout between plain numbers and widgets. The constructor creates the groups without
 * arranging them; a derived dialog does that by passing its columns to DisponiColonne.
 * MostraRigheTavola fills the layout controls and then refreshes their enabled state, and
 * LeggiRigheTavola reads them back. The two checks on leaving a field share Numeri, so while the
 * message of one is up the other cannot raise a second.
 */
#include "survey/dtm/FinestraTavolaQt.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/TFinFoglio.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FinestraTavola::FinestraTavola(bool tavola, QWidget* genitore)
    : FinestraModulo(genitore), Tavola(tavola) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    RiquadroQuote = RiquadroNominato(this, "GruppoQuote", "Strati/Modelli da disegnare:");
    ElencoQuoteTav = new QListWidget(RiquadroQuote);
    ElencoQuoteTav->setObjectName("ElencoQuoteTav");
    (new QVBoxLayout(RiquadroQuote))->addWidget(ElencoQuoteTav);
    RiquadroNuovo = RiquadroScelte(this, "GruppoNuovoDisegno", "Nuovo disegno:",
                                   {"Elimina disegno esistente", "Sovrapponi al disegno esistente",
                                    "Elimina entità topografiche e sovrapponi"},
                                   GruppoNuovoDisegno);
    RiquadroGestione = RiquadroScelte(this, "GruppoGestione",
                                      "Gestione:", {"Affianca", "Sovrapponi"}, GruppoGestione);
    GruppoAffianca = RiquadroRigheTavola(this, DistRighe, NumRighe, HTitolo);
    FoglioButton = Pulsante(this, "FoglioButton", "Foglio", nullptr, InvioPulsante::AncheAttivo);
    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});

    connect(GruppoGestione, &QButtonGroup::idClicked, this, [this] { GruppoGestioneClick(); });
    connect(DistRighe, &QLineEdit::editingFinished, this, [this] { DistRigheExit(); });
    connect(HTitolo, &QLineEdit::editingFinished, this, [this] { HTitoloExit(); });
    connect(FoglioButton, &QPushButton::clicked, this, [] { MostraImpostazioniFoglio(); });
}

QHBoxLayout* FinestraTavola::RigaPulsanti() const {
    return FinestraModulo::RigaPulsanti({FoglioButton});
}

void FinestraTavola::DisponiColonne(std::initializer_list<QLayout*> colonne) {
    auto* riga = new QHBoxLayout;
    for (QLayout* colonna : colonne)
        riga->addLayout(colonna);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(riga);
    tutto->addLayout(RigaPulsanti());
    tutto->setSizeConstraint(QLayout::SetFixedSize);
}

void FinestraTavola::MostraRigheTavola(int gestione, double distanza, int perRiga, double altezza) {
    SelezionaScelta(GruppoGestione, gestione);
    DistRighe->setText(QString::number(distanza));
    NumRighe->setValue(perRiga);
    HTitolo->setText(QString::number(altezza));
    // Checking a button from code emits no idClicked, so the enabled state is refreshed by hand.
    GruppoGestioneClick();
}

void FinestraTavola::LeggiRigheTavola(int& gestione, double& distanza, int& perRiga,
                                      double& altezza) const {
    // No choice gives the id -1, which is stored as 0, "Affianca", like any id other than 1.
    gestione = GruppoGestione->checkedId() == 1 ? 1 : 0;
    distanza = DistRighe->text().trimmed().toDouble();
    perRiga = NumRighe->value();
    altezza = HTitolo->text().trimmed().toDouble();
}

void FinestraTavola::GruppoGestioneClick() {
    // With nothing checked the id is -1, so the tile fields are disabled just as for "Sovrapponi".
    const bool affianca = GruppoGestione->checkedId() == 0;
    // The search is recursive and reaches labels as well as fields; the group box itself stays
    // enabled.
    for (QWidget* w : GruppoAffianca->findChildren<QWidget*>())
        w->setEnabled(affianca);
    FoglioButton->setEnabled(!Tavola || !affianca);
}

bool FinestraTavola::DistRigheExit() {
    // Outside a sheet the text is not even looked at and leaving the field succeeds.
    return !Tavola ||
           Numeri.Reale(DistRighe, "Attenzione: la distanza tra le righe non è corretta");
}

bool FinestraTavola::HTitoloExit() {
    return !Tavola || Numeri.Reale(HTitolo, "Attenzione: l'altezza del titolo non è corretta");
}

QWidget* FinestraAttivaTavola() {
    // Null when no window of the application is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}
