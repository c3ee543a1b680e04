/*
 * Runs the settings dialog of the digital model drawing, in a plain and a sheet variant picked by
 * `tavola`. The constructor builds the widgets of both variants and hides those the current one
 * does not use. FormShow loads the stored settings into them, Valori reads them back, and
 * OkButtonClick checks, stores and accepts. Tavola decides which settings are read and written and
 * which check list is used, so loading and reading must agree on it.
 */
#include "survey/dtm/TFinDisegnaModelloDigitale.h"

#include "forms/ControlliQt.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Two radio buttons of one group, ids 0 and 1, named as the dialog names them.
QButtonGroup* CoppiaScelte(QWidget* genitore, QLayout* layout, const char* nome0,
                           const char* testo0, const char* nome1, const char* testo1) {
    // The group is a child of `genitore`, so Qt deletes it together with that widget. The ids
    // follow the order of the two pairs.
    auto* gruppo = new QButtonGroup(genitore);
    int id = 0;
    for (const auto& [nome, testo] : {std::pair{nome0, testo0}, std::pair{nome1, testo1}}) {
        auto* pulsante = new QRadioButton(Traduci(QString::fromUtf8(testo)), genitore);
        pulsante->setObjectName(QLatin1String(nome));
        gruppo->addButton(pulsante, id++);
        layout->addWidget(pulsante);
    }
    return gruppo;
}

} // namespace

TFinDisegnaModelloDigitale::TFinDisegnaModelloDigitale(bool tavola, QWidget* genitore)
    : FinestraTavola(tavola, genitore) {
    setObjectName("FinDisegnaModelloDigitale");
    setWindowTitle(Traduci("Disegna modello digitale"));

    auto* parametri = RiquadroNominato(this, "GruppoParametri", "Parametri:");
    QBase = CampoNominato(parametri, "QBase");
    Passo = CampoNominato(parametri, "Passo");
    Deforma = CampoNominato(parametri, "Deforma");
    auto* moduloParametri = ModuloRighe(parametri, {{"Quota base di riferimento:", QBase},
                                                    {"Passo della griglia:", Passo},
                                                    {"Amplifica quote:", Deforma}});
    // The ids given here are also the values kept in TipoFacce, so swapping the pairs would change
    // the meaning of settings already stored.
    GruppoFacce = CoppiaScelte(parametri, moduloParametri, "FacceTriang", "Facce triangolari",
                               "FacceQuad", "Facce quadrate");

    auto* modelli = RiquadroNominato(this, "GruppoElencoQuote", "Strati/Modelli da disegnare:");
    auto* colonnaModelli = new QVBoxLayout(modelli);
    ElencoQuote = new QListWidget(modelli);
    ElencoQuote->setObjectName("ElencoQuote");
    colonnaModelli->addWidget(ElencoQuote);
    GruppoLayer = CoppiaScelte(modelli, colonnaModelli, "LayerUnico", "Layer unico", "LayerStrato",
                               "Layer per strato/modello");

    // The sheet chooses its models in its own list beside the layout of the tiles.
    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(parametri);
    // Both lists exist in either variant, but only one enters the layout; the other box is hidden
    // below, or it would show unplaced over the dialog.
    sinistra->addWidget(Tavola ? RiquadroQuote : modelli);
    sinistra->addWidget(RiquadroNuovo);
    auto* destra = new QVBoxLayout;
    destra->addWidget(RiquadroGestione);
    destra->addWidget(GruppoAffianca);
    destra->addStretch();
    DisponiColonne({sinistra, destra});
    (Tavola ? modelli : RiquadroQuote)->hide();
    RiquadroGestione->setVisible(Tavola);
    GruppoAffianca->setVisible(Tavola);

    connect(QBase, &QLineEdit::editingFinished, this, [this] { QBaseExit(); });
    connect(Passo, &QLineEdit::editingFinished, this, [this] { PassoExit(); });
    connect(Deforma, &QLineEdit::editingFinished, this, [this] { DeformaExit(); });
    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaModelloDigitale::OkButtonClick);
}

void TFinDisegnaModelloDigitale::FormShow() {
    Clessidra clessidra;
    const ImpostazioniModelloDigitale i = LeggiImpostazioniModelloDigitale(Tavola);
    // The exaggeration is not taken from the stored settings: the dialog opens at 1.00 whatever
    // i.Deforma holds.
    Deforma->setText(QStringLiteral("1.00"));
    QBase->setText(i.QBase);
    Passo->setText(i.Passo);
    SelezionaScelta(GruppoFacce, i.TipoFacce);
    SelezionaScelta(GruppoLayer, i.TipoLayer);
    SelezionaScelta(GruppoNuovoDisegno, i.NuovoDisegno);
    // Valori picks the list with the same test; the two must stay in step, or the ticks shown
    // would not be the ones stored.
    RiempiSpunteModelli(Tavola ? ElencoQuoteTav : ElencoQuote, i.ElencoQuote);
    MostraRighe(i);
}

bool TFinDisegnaModelloDigitale::QBaseExit() {
    // ControllaQuotaBase judges the text and Numeri.Esito turns the verdict into the bool that
    // OkButtonClick tests. The text stays as typed, unlike in DeformaExit.
    return Numeri.Esito(QBase, ControllaQuotaBase(QBase->text()));
}

bool TFinDisegnaModelloDigitale::PassoExit() {
    return Numeri.Esito(Passo, ControllaPassoGriglia(Passo->text()));
}

bool TFinDisegnaModelloDigitale::DeformaExit() {
    const QString errore = ControllaDeformazione(Deforma->text());
    // Only a text that passed is rewritten, so a refused one stays in the edit to be corrected.
    // QString::number keeps at most six significant digits: "1.50" becomes "1.5" and "1.23456789"
    // becomes "1.23457".
    if (errore.isEmpty())
        Deforma->setText(QString::number(Deforma->text().trimmed().toDouble()));
    return Numeri.Esito(Deforma, errore);
}

ImpostazioniModelloDigitale TFinDisegnaModelloDigitale::Valori() const {
    ImpostazioniModelloDigitale i;
    i.QBase = QBase->text();
    i.Passo = Passo->text();
    i.Deforma = Deforma->text();
    // With no button checked checkedId is -1, which this test would turn into 1; OkButtonClick
    // rules that case out before it calls Valori.
    i.TipoFacce = GruppoFacce->checkedId() == 0 ? 0 : 1;
    i.TipoLayer = GruppoLayer->checkedId() == 0 ? 0 : 1;
    i.NuovoDisegno = GruppoNuovoDisegno->checkedId();
    LeggiSpunteModelli(Tavola ? ElencoQuoteTav : ElencoQuote, i.ElencoQuote, i.Modelli);
    LeggiRighe(i);
    return i;
}

void TFinDisegnaModelloDigitale::OkButtonClick() {
    // Every number is checked before anything is stored.
    if (!QBaseExit() || !PassoExit() || !DeformaExit() || !DistRigheExit() || !HTitoloExit())
        return;
    // The chain stops at the first group without a checked button (checkedId -1), so one message
    // appears at a time and the dialog stays open.
    const char* mancante = nullptr;
    if (GruppoFacce->checkedId() < 0)
        mancante = "ATTENZIONE: E' necessario specificare il tipo di facce da disegnare "
                   "(triangolari o quadrate)!";
    else if (GruppoLayer->checkedId() < 0)
        mancante = "ATTENZIONE: E' necessario specificare il tipo di layer!";
    else if (GruppoNuovoDisegno->checkedId() < 0)
        mancante = "ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!";
    if (mancante) {
        MostraMessaggio(Traduci(QString::fromUtf8(mancante)), MB_OK | MB_ICONWARNING);
        return;
    }
    // Valori runs after the checks, so Deforma is stored in the form DeformaExit left in the edit.
    ScriviImpostazioniModelloDigitale(Tavola, Valori());
    accept();
}

std::optional<ImpostazioniModelloDigitale> MostraDisegnaModelloDigitale(bool tavola) {
    return ValoriDialogo<TFinDisegnaModelloDigitale>(tavola);
}
