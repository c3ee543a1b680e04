/*
 * Lets the user store the points computed by a coordinate-geometry problem, choosing a model for
 * each given point, one for the new points and a way to obtain the elevation. The solver's data
 * must already be in the shared DatiNuoviPunti when the window is shown: FormShow reads the
 * problem number from it and adapts the texts, the visible boxes and the choices. Each click on
 * Salva gathers the current choices into a SceltaNuoviPunti and passes them to SalvaNuoviPunti,
 * leaving the window open for another save.
 */
#include "survey/cogo/TFinPianoQuotNuoviPunti.h"

#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Traduzione.h"
#include "survey/cogo/VELNuoviPunti.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* Elenco(QWidget* genitore, const char* nome) {
    auto* elenco = new QComboBox(genitore);
    elenco->setObjectName(nome);
    // The model names and the ways are read whole, not cut at a fixed width.
    elenco->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return elenco;
}

} // namespace

TFinPianoQuotNuoviPunti::TFinPianoQuotNuoviPunti(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinPianoQuotNuoviPunti");
    // A fixed dialog without the title bar's buttons: "Chiudi" or Esc end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Messaggio = EtichettaNominata(this, "Messaggio");
    TitQ1 = EtichettaNominata(this, "TitQ1", "Strato/Modello punto A:");
    Q1 = Elenco(this, "Q1");
    TitQ2 = EtichettaNominata(this, "TitQ2", "Strato/Modello punto B:");
    Q2 = Elenco(this, "Q2");
    TitQ3 = EtichettaNominata(this, "TitQ3", "Strato/Modello punto P:");
    Q3 = Elenco(this, "Q3");
    TitQ4 = EtichettaNominata(this, "TitQ4", "Strato/Modello punto Q:");
    Q4 = Elenco(this, "Q4");
    TitQr = EtichettaNominata(this, "TitQr", "Strato/Modello nuovi punti:");
    Qr = Elenco(this, "Qr");
    TitModo = EtichettaNominata(this, "TitModo", "Modalità di calcolo nuova quota:");
    Modo = Elenco(this, "Modo");
    // The ways of computing the elevation are long sentences: the list shows them whole when
    // it opens, and the closed box keeps a width that leaves its label room beside it.
    Modo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Modo->setMinimumContentsLength(24);
    SalvaButton = Pulsante(this, "SalvaButton", "Salva", nullptr, InvioPulsante::AncheAttivo);
    // Enter saves from the start, without the button having to be reached first.
    SalvaButton->setDefault(true);
    ChiudiButton = Pulsante(this, "ChiudiButton", "Chiudi", nullptr, InvioPulsante::AncheAttivo);

    auto* griglia = new QGridLayout;
    const std::pair<QLabel*, QComboBox*> righe[] = {{TitQ1, Q1}, {TitQ2, Q2}, {TitQ3, Q3},
                                                    {TitQ4, Q4}, {TitQr, Qr}, {TitModo, Modo}};
    for (int r = 0; r < 6; ++r) {
        griglia->addWidget(righe[r].first, r / 2, (r % 2) * 2);
        griglia->addWidget(righe[r].second, r / 2, (r % 2) * 2 + 1);
    }
    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(Messaggio);
    colonna->addLayout(griglia);
    colonna->addLayout(RigaPulsantiPiede({}, {SalvaButton, ChiudiButton}));
    setMinimumWidth(517);
    connect(SalvaButton, &QPushButton::clicked, this, &TFinPianoQuotNuoviPunti::SalvaButtonClick);
    connect(ChiudiButton, &QPushButton::clicked, this, &TFinPianoQuotNuoviPunti::ChiudiButtonClick);
}

void TFinPianoQuotNuoviPunti::FormShow() {
    Clessidra clessidra;
    const NuoviPuntiProblema& d = DatiNuoviPunti;
    // Kept so that SalvaButtonClick counts the given points by the same problem number that
    // decided which boxes are visible.
    Tag = d.Problema;
    setWindowTitle(TitoloNuoviPunti(d.Problema));
    Messaggio->setText(MessaggioNuoviPunti(d));
    // A and B are shown for every problem; P needs at least three given points and Q four.
    const int dati = ContaPuntiDati(d.Problema);
    for (QWidget* w : {static_cast<QWidget*>(TitQ3), static_cast<QWidget*>(Q3)})
        w->setVisible(dati >= 3);
    for (QWidget* w : {static_cast<QWidget*>(TitQ4), static_cast<QWidget*>(Q4)})
        w->setVisible(dati >= 4);
    const QStringList modelli = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    for (QComboBox* elenco : {Q1, Q2, Q3, Q4, Qr}) {
        elenco->clear();
        elenco->addItems(modelli);
        // With no models to list the index stays -1 and the box's text is empty.
        elenco->setCurrentIndex(0);
    }
    Modo->clear();
    Modo->addItems(ModiNuovaQuota(d.Problema));
    Modo->setCurrentIndex(0);
    // The count passed to SalvaNuoviPunti starts afresh at each showing.
    SalvaButtonTag = 0;
}

void TFinPianoQuotNuoviPunti::SalvaButtonClick() {
    SceltaNuoviPunti scelta;
    const QComboBox* elenchi[] = {Q1, Q2, Q3, Q4};
    // Only the boxes of the points in use are read, in the order A, B, P, Q: with two given points
    // the hidden Q3 and Q4 stay out although they hold a selection. The array has four entries, so
    // the count must not exceed four.
    for (int i = 0; i < ContaPuntiDati(Tag); ++i)
        scelta.ModelliDati.append(elenchi[i]->currentText());
    scelta.ModelloNuovi = Qr->currentText();
    // An empty list gives index -1, which is passed on as the first way, 0.
    scelta.Modo = std::max(0, Modo->currentIndex());
    SalvaNuoviPunti(scelta, SalvaButtonTag);
}

void TFinPianoQuotNuoviPunti::ChiudiButtonClick() {
    // The same end as Esc. Nothing is undone by it, and MostraFinestraNuoviPunti ignores the
    // result.
    reject();
}

void MostraFinestraNuoviPunti() {
    TFinPianoQuotNuoviPunti* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    // The flags are passed along because setParent would otherwise reset them, and the dialog
    // would lose its own window.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    finestra->move(10, 10);
    finestra->exec();
    EliminaFinestra(finestra);
}
