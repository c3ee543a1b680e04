/*
 * Asks for the two models of a projection of points onto triangles and offers to remove earlier
 * projections. Opening the dialog reads the models from the job's points table into both lists,
 * and a change in either one decides whether Conferma is available. The choice leaves the dialog
 * through the stored settings, not through a return value, so a caller that gets true has to read
 * it from there.
 */
#include "survey/contours/TFinProiettaPuntiTraModelli.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELProiettaPuntiTraModelli.h"
#include "survey/jobs/TFinModale.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString TestoModelli(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

} // namespace

TFinProiettaPuntiTraModelli::TFinProiettaPuntiTraModelli(QWidget* genitore)
    : FinestraModulo(genitore) {
    setObjectName("FinProiettaPuntiTraModelli");
    setWindowTitle(TestoModelli("Proietta punti tra modelli"));
    // CustomizeWindowHint with the title alone leaves out the close button of the title bar;
    // Indietro is the visible way to give up.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    LbPianoBase =
        EtichettaNominata(this, "LbPianoBase", "Proietta archivio punti dello Strato/Modello");
    CbQuoteBase = ElencoNominato(this, "CbQuoteBase");
    LbPianoRife = EtichettaNominata(this, "LbPianoRife", "Sui triangoli dello Strato/Modello");
    CbQuoteRife = ElencoNominato(this, "CbQuoteRife");
    CbQuotaScon = CasellaNominata(this, "CbQuotaScon", "Solo punti con quota sconosciuta");
    EliminaButton = Pulsante(this, "EliminaButton", "Elimina precedenti proiezioni", nullptr,
                             InvioPulsante::AncheAttivo);
    EliminaButton->setEnabled(false);
    LargoPerIlTesto(EliminaButton);
    BtCancella = Pulsante(this, "BtCancella", "Indietro", nullptr, InvioPulsante::AncheAttivo);
    BtConferma = Pulsante(this, "BtConferma", "Conferma", nullptr, InvioPulsante::AncheAttivo);
    // Disabled until two different models are chosen, so it also stays off when the table cannot
    // be opened at the first showing.
    BtConferma->setEnabled(false);

    auto* modulo = new QFormLayout;
    modulo->addRow(LbPianoBase, CbQuoteBase);
    modulo->addRow(LbPianoRife, CbQuoteRife);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(modulo);
    colonna->addWidget(CbQuotaScon);
    colonna->addLayout(RigaPulsantiPiede({EliminaButton}, {BtCancella, BtConferma}));

    // Filling the lists fires this signal too, with one list momentarily empty, so the button's
    // state counts only after the last change.
    for (QComboBox* elenco : {CbQuoteBase, CbQuoteRife})
        connect(elenco, &QComboBox::currentTextChanged, this,
                &TFinProiettaPuntiTraModelli::CbQuoteChange);
    connect(EliminaButton, &QPushButton::clicked, this,
            &TFinProiettaPuntiTraModelli::EliminaButtonClick);
    connect(BtCancella, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtConferma, &QPushButton::clicked, this, &TFinProiettaPuntiTraModelli::BtConfermaClick);
}

void TFinProiettaPuntiTraModelli::FormShow() {
    CbQuotaScon->setChecked(LeggiImpostazioniProiezione().QuotaScon);
    CaricaElenchiModelli();
    // The answer to the call with false sets the button here; the call with true is kept for the
    // user's click.
    EliminaButton->setEnabled(CercaEliminaProiezioni(false));
}

void TFinProiettaPuntiTraModelli::CaricaElenchiModelli() {
    Tabella punti;
    if (!punti.Apri(GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew")) {
        MostraMessaggio(TestoModelli("Errore durante l'apertura del lavoro"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    const QStringList modelli = LeggiModelliPunti(&punti, GlobaliLavoro.NomeLavoro);
    punti.Chiudi();
    // When no model is found the lists keep their previous entries, since they are cleared only
    // below.
    if (modelli.isEmpty())
        return;
    CbQuoteBase->clear();
    CbQuoteRife->clear();
    CbQuoteBase->addItems(modelli);
    CbQuoteRife->addItems(modelli);
    CbQuoteBase->setCurrentIndex(0);
    // With two or more models the lists start on the first and the second, a pair that can be
    // confirmed. With a single model both show it and Conferma stays disabled.
    CbQuoteRife->setCurrentIndex(modelli.size() > 1 ? 1 : 0);
    // Called directly as well, so that the button matches the final pair whatever signals the
    // filling sent.
    CbQuoteChange();
}

void TFinProiettaPuntiTraModelli::CbQuoteChange() {
    BtConferma->setEnabled(CbQuoteBase->currentText() != CbQuoteRife->currentText());
}

void TFinProiettaPuntiTraModelli::EliminaButtonClick() {
    // The lists are read again after the removal, as the table's models may have changed, and the
    // button is then set from a new search. Reloading also puts both choices back to their
    // starting entries.
    CercaEliminaProiezioni(true);
    CaricaElenchiModelli();
    EliminaButton->setEnabled(CercaEliminaProiezioni(false));
}

void TFinProiettaPuntiTraModelli::BtConfermaClick() {
    ScriviImpostazioniProiezione(
        {CbQuotaScon->isChecked(), CbQuoteBase->currentText(), CbQuoteRife->currentText()});
    accept();
}

bool MostraProiettaPuntiTraModelli() {
    // The callback is empty because BtConfermaClick has already stored the choice before
    // accepting.
    return ConfermaFinestraModale<TFinProiettaPuntiTraModelli>([](TFinProiettaPuntiTraModelli&) {});
}
