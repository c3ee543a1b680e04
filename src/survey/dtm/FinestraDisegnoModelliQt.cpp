#include "survey/dtm/FinestraDisegnoModelliQt.h"

#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "survey/dtm/ScelteRadioQt.h"
#include "survey/jobs/TFinFoglio.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QLineEdit* CampoNumero(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QLatin1String(nome));
    return campo;
}

QPushButton* Pulsante(QWidget* genitore, const char* nome, const char* testo) {
    auto* pulsante = new QPushButton(Traduci(testo), genitore);
    pulsante->setObjectName(QLatin1String(nome));
    return pulsante;
}

} // namespace

FinestraDisegnoModelli::FinestraDisegnoModelli(bool tavola, QWidget* genitore)
    : QDialog(genitore), Tavola(tavola) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    RiquadroDisegna =
        RiquadroScelte(this, "GruppoDisegna",
                       "Disegna:", {"Tutti gli strati/modelli", "Strato/Modello:"}, GruppoDisegna);
    ElencoQuote = new QComboBox(RiquadroDisegna);
    ElencoQuote->setObjectName("ElencoQuote");
    RiquadroDisegna->layout()->addWidget(ElencoQuote);

    RiquadroQuote = new QGroupBox(Traduci("Strati/Modelli da disegnare:"), this);
    RiquadroQuote->setObjectName("GruppoQuote");
    ElencoQuoteTav = new QListWidget(RiquadroQuote);
    ElencoQuoteTav->setObjectName("ElencoQuoteTav");
    (new QVBoxLayout(RiquadroQuote))->addWidget(ElencoQuoteTav);

    RiquadroLayer = RiquadroScelte(
        this, "GruppoLayer", "Layer:", {"Layer unico", "Layer per strato/modello"}, GruppoLayer);
    RiquadroScala = RiquadroScelte(this, "GruppoScalaTesti", "Scala testi:", VociScaleTesti(),
                                   GruppoScalaTesti);

    RiquadroNumeri = new QGroupBox(Traduci("Numeri:"), this);
    RiquadroNumeri->setObjectName("GruppoNumeri");
    HTesto = CampoNumero(RiquadroNumeri, "HTesto");
    Rotazione = CampoNumero(RiquadroNumeri, "Rotazione");
    auto* moduloNumeri = new QFormLayout(RiquadroNumeri);
    moduloNumeri->addRow(Traduci("Altezza testo:"), HTesto);
    moduloNumeri->addRow(Traduci("Rotazione:"), Rotazione);

    RiquadroNuovo = RiquadroScelte(this, "GruppoNuovoDisegno", "Nuovo disegno:",
                                   {"Elimina disegno esistente", "Sovrapponi al disegno esistente",
                                    "Elimina entità topografiche e sovrapponi"},
                                   GruppoNuovoDisegno);
    RiquadroGestione = RiquadroScelte(this, "GruppoGestione",
                                      "Gestione:", {"Affianca", "Sovrapponi"}, GruppoGestione);
    GruppoAffianca = RiquadroRigheTavola(this, DistRighe, NumRighe, HTitolo);

    FoglioButton = Pulsante(this, "FoglioButton", "Foglio");
    OkButton = Pulsante(this, "OkButton", "Ok");
    OkButton->setDefault(true);
    AnnullaButton = Pulsante(this, "AnnullaButton", "Annulla");

    connect(GruppoDisegna, &QButtonGroup::idClicked, this, [this] { GruppoDisegnaClick(); });
    connect(GruppoGestione, &QButtonGroup::idClicked, this, [this] { GruppoGestioneClick(); });
    connect(HTesto, &QLineEdit::editingFinished, this, [this] { HTestoExit(); });
    connect(Rotazione, &QLineEdit::editingFinished, this, [this] { RotazioneExit(); });
    connect(DistRighe, &QLineEdit::editingFinished, this, [this] { DistRigheExit(); });
    connect(HTitolo, &QLineEdit::editingFinished, this, [this] { HTitoloExit(); });
    connect(FoglioButton, &QPushButton::clicked, this, [this] { FoglioButtonClick(); });
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

QHBoxLayout* FinestraDisegnoModelli::RigaPulsanti() {
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(FoglioButton);
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    return pulsanti;
}

void FinestraDisegnoModelli::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void FinestraDisegnoModelli::MostraValoriComuni(const ValoriComuniDisegno& c) {
    RiempiModelliDialogo(ElencoQuote, ElencoQuoteTav, c.UltimoStrato, c.ElencoQuote);
    SelezionaScelta(GruppoDisegna, c.TuttiStrati == 1 ? 1 : 0);
    SelezionaScelta(GruppoLayer, c.Layer);
    SelezionaScalaTesti(GruppoScalaTesti, c.ScalaTesti);
    SelezionaScelta(GruppoNuovoDisegno, c.NuovoDisegno);
    HTesto->setText(c.NumHTesto);
    Rotazione->setText(c.NumRotazione);
    SelezionaScelta(GruppoGestione, c.Gestione);
    DistRighe->setText(QString::number(c.DistRighe));
    NumRighe->setValue(c.NumRighe);
    HTitolo->setText(QString::number(c.HTitolo));
}

ValoriComuniDisegno FinestraDisegnoModelli::ValoriComuni() const {
    ValoriComuniDisegno c;
    c.ScalaTesti = ScalaTestiScelta(GruppoScalaTesti);
    c.TuttiStrati = GruppoDisegna->checkedId() == 1 ? 1 : 0;
    c.UltimoStrato = ElencoQuote->currentText();
    c.Layer = GruppoLayer->checkedId();
    c.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    c.NumHTesto = HTesto->text();
    c.NumRotazione = Rotazione->text();
    c.Gestione = GruppoGestione->checkedId() == 1 ? 1 : 0;
    c.DistRighe = DistRighe->text().trimmed().toDouble();
    c.NumRighe = NumRighe->value();
    c.HTitolo = HTitolo->text().trimmed().toDouble();
    LeggiSpunteModelli(ElencoQuoteTav, c.ElencoQuote, c.ModelliTavola);
    return c;
}

void FinestraDisegnoModelli::GruppoDisegnaClick() {
    ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1);
}

void FinestraDisegnoModelli::GruppoGestioneClick() {
    const bool affianca = GruppoGestione->checkedId() == 0;
    for (QWidget* w : GruppoAffianca->findChildren<QWidget*>())
        w->setEnabled(affianca);
    FoglioButton->setEnabled(!Tavola || !affianca);
}

void FinestraDisegnoModelli::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

bool FinestraDisegnoModelli::HTestoExit() {
    return Numeri.Reale(HTesto, "Attenzione: L'altezza del testo non è corretta");
}
bool FinestraDisegnoModelli::RotazioneExit() {
    return Numeri.Reale(Rotazione, "Attenzione: La rotazione del testo non è corretta");
}
bool FinestraDisegnoModelli::DistRigheExit() {
    return !Tavola ||
           Numeri.Reale(DistRighe, "Attenzione: la distanza tra le righe non è corretta");
}
bool FinestraDisegnoModelli::HTitoloExit() {
    return !Tavola || Numeri.Reale(HTitolo, "Attenzione: l'altezza del titolo non è corretta");
}

bool FinestraDisegnoModelli::SceltePronte(int propria, const char* messaggioPropria) {
    // Every number is checked before anything is stored.
    if (!HTestoExit() || !RotazioneExit() || !DistRigheExit() || !HTitoloExit())
        return false;
    const char* mancante =
        SceltaMancanteDisegno(Tavola, GruppoDisegna->checkedId(), ElencoQuote->currentIndex() >= 0,
                              GruppoLayer->checkedId(), GruppoScalaTesti->checkedId(), propria,
                              messaggioPropria, GruppoNuovoDisegno->checkedId());
    if (!mancante)
        return true;
    MostraMessaggio(Traduci(QString::fromUtf8(mancante)), MB_OK | MB_ICONWARNING);
    return false;
}
