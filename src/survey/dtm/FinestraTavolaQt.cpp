#include "survey/dtm/FinestraTavolaQt.h"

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
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QPushButton* PulsanteTavola(QWidget* genitore, const char* nome, const char* testo) {
    auto* pulsante = new QPushButton(Traduci(testo), genitore);
    pulsante->setObjectName(QLatin1String(nome));
    return pulsante;
}

} // namespace

FinestraTavola::FinestraTavola(bool tavola, QWidget* genitore) : QDialog(genitore), Tavola(tavola) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    RiquadroQuote = new QGroupBox(Traduci("Strati/Modelli da disegnare:"), this);
    RiquadroQuote->setObjectName("GruppoQuote");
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
    FoglioButton = PulsanteTavola(this, "FoglioButton", "Foglio");
    OkButton = PulsanteTavola(this, "OkButton", "Ok");
    OkButton->setDefault(true);
    AnnullaButton = PulsanteTavola(this, "AnnullaButton", "Annulla");

    connect(GruppoGestione, &QButtonGroup::idClicked, this, [this] { GruppoGestioneClick(); });
    connect(DistRighe, &QLineEdit::editingFinished, this, [this] { DistRigheExit(); });
    connect(HTitolo, &QLineEdit::editingFinished, this, [this] { HTitoloExit(); });
    connect(FoglioButton, &QPushButton::clicked, this, [] { MostraImpostazioniFoglio(); });
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

QHBoxLayout* FinestraTavola::RigaPulsanti() {
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(FoglioButton);
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    return pulsanti;
}

void FinestraTavola::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void FinestraTavola::MostraRigheTavola(int gestione, double distanza, int perRiga, double altezza) {
    SelezionaScelta(GruppoGestione, gestione);
    DistRighe->setText(QString::number(distanza));
    NumRighe->setValue(perRiga);
    HTitolo->setText(QString::number(altezza));
    GruppoGestioneClick();
}

void FinestraTavola::LeggiRigheTavola(int& gestione, double& distanza, int& perRiga,
                                      double& altezza) const {
    gestione = GruppoGestione->checkedId() == 1 ? 1 : 0;
    distanza = DistRighe->text().trimmed().toDouble();
    perRiga = NumRighe->value();
    altezza = HTitolo->text().trimmed().toDouble();
}

void FinestraTavola::GruppoGestioneClick() {
    const bool affianca = GruppoGestione->checkedId() == 0;
    for (QWidget* w : GruppoAffianca->findChildren<QWidget*>())
        w->setEnabled(affianca);
    FoglioButton->setEnabled(!Tavola || !affianca);
}

bool FinestraTavola::DistRigheExit() {
    return !Tavola ||
           Numeri.Reale(DistRighe, "Attenzione: la distanza tra le righe non è corretta");
}

bool FinestraTavola::HTitoloExit() {
    return !Tavola || Numeri.Reale(HTitolo, "Attenzione: l'altezza del titolo non è corretta");
}

QWidget* FinestraAttivaTavola() {
    return QApplication::activeWindow();
}
