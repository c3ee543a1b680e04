#include "survey/dtm/TFinDisegnaTriangoli.h"

#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "survey/dtm/SceltaModelliQt.h"
#include "survey/dtm/ScelteRadioQt.h"
#include "survey/jobs/TFinFoglio.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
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

QLineEdit* Campo(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QLatin1String(nome));
    return campo;
}

} // namespace

TFinDisegnaTriangoli::TFinDisegnaTriangoli(bool tavola, QWidget* genitore)
    : QDialog(genitore), Tavola(tavola) {
    setObjectName("FinDisegnaTriangoli");
    setWindowTitle(Traduci("Disegna triangoli"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QGroupBox* disegna =
        RiquadroScelte(this, "GruppoDisegna",
                       "Disegna:", {"Tutti gli strati/modelli", "Strato/Modello:"}, GruppoDisegna);
    ElencoQuote = new QComboBox(disegna);
    ElencoQuote->setObjectName("ElencoQuote");
    disegna->layout()->addWidget(ElencoQuote);

    auto* quote = new QGroupBox(Traduci("Strati/Modelli da disegnare:"), this);
    quote->setObjectName("GruppoQuote");
    ElencoQuoteTav = new QListWidget(quote);
    ElencoQuoteTav->setObjectName("ElencoQuoteTav");
    (new QVBoxLayout(quote))->addWidget(ElencoQuoteTav);

    QGroupBox* layer = RiquadroScelte(
        this, "GruppoLayer", "Layer:", {"Layer unico", "Layer per strato/modello"}, GruppoLayer);
    QGroupBox* scale = RiquadroScelte(this, "GruppoScalaTesti", "Scala testi:", VociScaleTesti(),
                                      GruppoScalaTesti);
    QGroupBox* entita = RiquadroScelte(
        this, "GruppoEntita", "Entità:",
        {"Linee in quota", "Linee a quota 0", "Polilinee in quota", "Polilinee a quota 0"},
        GruppoEntita);

    auto* numeri = new QGroupBox(Traduci("Numeri:"), this);
    numeri->setObjectName("GruppoNumeri");
    HTesto = Campo(numeri, "HTesto");
    Rotazione = Campo(numeri, "Rotazione");
    auto* moduloNumeri = new QFormLayout(numeri);
    moduloNumeri->addRow(Traduci("Altezza testo:"), HTesto);
    moduloNumeri->addRow(Traduci("Rotazione:"), Rotazione);

    QGroupBox* nuovo =
        RiquadroScelte(this, "GruppoNuovoDisegno", "Nuovo disegno:",
                       {"Elimina disegno esistente", "Sovrapponi al disegno esistente",
                        "Elimina entità topografiche e sovrapponi"},
                       GruppoNuovoDisegno);
    QGroupBox* gestione = RiquadroScelte(this, "GruppoGestione",
                                         "Gestione:", {"Affianca", "Sovrapponi"}, GruppoGestione);
    GruppoAffianca = RiquadroRigheTavola(this, DistRighe, NumRighe, HTitolo);

    FoglioButton = new QPushButton(Traduci("Foglio"), this);
    FoglioButton->setObjectName("FoglioButton");
    OkButton = new QPushButton(Traduci("Ok"), this);
    OkButton->setObjectName("OkButton");
    OkButton->setDefault(true);
    AnnullaButton = new QPushButton(Traduci("Annulla"), this);
    AnnullaButton->setObjectName("AnnullaButton");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(FoglioButton);
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Tavola ? quote : disegna);
    sinistra->addWidget(layer);
    sinistra->addWidget(entita);
    sinistra->addWidget(nuovo);
    auto* destra = new QVBoxLayout;
    destra->addWidget(scale);
    destra->addWidget(numeri);
    destra->addWidget(gestione);
    destra->addWidget(GruppoAffianca);
    auto* colonne = new QHBoxLayout;
    colonne->addLayout(sinistra);
    colonne->addLayout(destra);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(colonne);
    tutto->addLayout(pulsanti);
    // The plain drawing has no sheet groups; the sheet chooses its models in its own list.
    (Tavola ? disegna : quote)->hide();
    gestione->setVisible(Tavola);
    GruppoAffianca->setVisible(Tavola);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(GruppoDisegna, &QButtonGroup::idClicked, this, [this] { GruppoDisegnaClick(); });
    connect(GruppoGestione, &QButtonGroup::idClicked, this, [this] { GruppoGestioneClick(); });
    connect(HTesto, &QLineEdit::editingFinished, this, [this] { HTestoExit(); });
    connect(Rotazione, &QLineEdit::editingFinished, this, [this] { RotazioneExit(); });
    connect(DistRighe, &QLineEdit::editingFinished, this, [this] { DistRigheExit(); });
    connect(HTitolo, &QLineEdit::editingFinished, this, [this] { HTitoloExit(); });
    connect(FoglioButton, &QPushButton::clicked, this, &TFinDisegnaTriangoli::FoglioButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaTriangoli::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinDisegnaTriangoli::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFinDisegnaTriangoli::FormShow() {
    Clessidra clessidra;
    const ImpostazioniDisegnoTriangoli i = LeggiImpostazioniDisegnoTriangoli(Tavola, true);
    RiempiModelliDialogo(ElencoQuote, ElencoQuoteTav, i.UltimoStrato, i.ElencoQuote);
    SelezionaScelta(GruppoDisegna, i.TuttiStrati == 1 ? 1 : 0);
    SelezionaScelta(GruppoLayer, i.Layer);
    SelezionaScalaTesti(GruppoScalaTesti, i.ScalaTesti);
    SelezionaScelta(GruppoEntita, i.Entita);
    SelezionaScelta(GruppoNuovoDisegno, i.NuovoDisegno);
    HTesto->setText(i.NumHTesto);
    Rotazione->setText(i.NumRotazione);
    SelezionaScelta(GruppoGestione, i.Gestione);
    DistRighe->setText(QString::number(i.DistRighe));
    NumRighe->setValue(i.NumRighe);
    HTitolo->setText(QString::number(i.HTitolo));
    GruppoDisegnaClick();
    GruppoGestioneClick();
}

void TFinDisegnaTriangoli::GruppoDisegnaClick() {
    ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1);
}

void TFinDisegnaTriangoli::GruppoGestioneClick() {
    const bool affianca = GruppoGestione->checkedId() == 0;
    for (QWidget* w : GruppoAffianca->findChildren<QWidget*>())
        w->setEnabled(affianca);
    FoglioButton->setEnabled(!Tavola || !affianca);
}

void TFinDisegnaTriangoli::FoglioButtonClick() {
    MostraImpostazioniFoglio();
}

bool TFinDisegnaTriangoli::HTestoExit() {
    return Numeri.Reale(HTesto, "Attenzione: L'altezza del testo non è corretta");
}
bool TFinDisegnaTriangoli::RotazioneExit() {
    return Numeri.Reale(Rotazione, "Attenzione: La rotazione del testo non è corretta");
}
bool TFinDisegnaTriangoli::DistRigheExit() {
    return !Tavola ||
           Numeri.Reale(DistRighe, "Attenzione: la distanza tra le righe non è corretta");
}
bool TFinDisegnaTriangoli::HTitoloExit() {
    return !Tavola || Numeri.Reale(HTitolo, "Attenzione: l'altezza del titolo non è corretta");
}

ImpostazioniDisegnoTriangoli TFinDisegnaTriangoli::Valori() const {
    ImpostazioniDisegnoTriangoli i;
    i.ScalaTesti = ScalaTestiScelta(GruppoScalaTesti);
    i.TuttiStrati = GruppoDisegna->checkedId() == 1 ? 1 : 0;
    i.UltimoStrato = ElencoQuote->currentText();
    i.Layer = GruppoLayer->checkedId();
    i.Entita = GruppoEntita->checkedId();
    i.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    i.NumHTesto = HTesto->text();
    i.NumRotazione = Rotazione->text();
    i.Gestione = GruppoGestione->checkedId() == 1 ? 1 : 0;
    i.DistRighe = DistRighe->text().trimmed().toDouble();
    i.NumRighe = NumRighe->value();
    i.HTitolo = HTitolo->text().trimmed().toDouble();
    LeggiSpunteModelli(ElencoQuoteTav, i.ElencoQuote, i.ModelliTavola);
    return i;
}

void TFinDisegnaTriangoli::OkButtonClick() {
    if (!HTestoExit() || !RotazioneExit() || !DistRigheExit() || !HTitoloExit())
        return;
    const ImpostazioniDisegnoTriangoli i = Valori();
    const char* mancante = SceltaMancanteDisegno(
        Tavola, GruppoDisegna->checkedId(), ElencoQuote->currentIndex() >= 0, i.Layer,
        GruppoScalaTesti->checkedId(), i.Entita,
        "ATTENZIONE: E' necessario specificare il tipo di entità da salvare!", i.NuovoDisegno);
    if (mancante) {
        MostraMessaggio(Traduci(QString::fromUtf8(mancante)), MB_OK | MB_ICONWARNING);
        return;
    }
    ScriviImpostazioniDisegnoTriangoli(Tavola, i);
    accept();
}

std::optional<ImpostazioniDisegnoTriangoli> MostraDisegnaTriangoli(bool tavola) {
    auto* finestra = new TFinDisegnaTriangoli(tavola, QApplication::activeWindow());
    std::optional<ImpostazioniDisegnoTriangoli> valori;
    if (finestra->exec() == QDialog::Accepted)
        valori = finestra->Valori();
    delete finestra;
    return valori;
}
