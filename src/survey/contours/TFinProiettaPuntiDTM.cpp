/*
 * Lets the user choose how points are laid on a model, and hands the choice to the run. FormShow
 * loads the stored check boxes and fills the lists, FormPaint greys what the boxes make
 * irrelevant, and OkButtonClick refuses an empty request or stores the boxes and accepts. The
 * options are then read from the widgets through Opzioni and passed to AviaProiettaPuntiDTM by the
 * function that opens the dialog.
 */
#include "survey/contours/TFinProiettaPuntiDTM.h"

#include "platform/Traduzione.h"
#include "survey/contours/TFinProiettaPolDTM.h"
#include "survey/jobs/TFinModale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString TestoPunti(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

} // namespace

TFinProiettaPuntiDTM::TFinProiettaPuntiDTM(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinProiettaPuntiDTM");
    setWindowTitle(TestoPunti("Proietta punti su ZOV"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* opzioni = new QGroupBox(TestoPunti("Opzioni"), this);
    auto* griglia = new QGridLayout(opzioni);
    CB3DPunti = CasellaNominata(opzioni, "CB3DPunti", "Ridisegna punti 3D");
    EtichettaLayer = EtichettaNominata(opzioni, "EtichettaLayer", "Layer di destinazione");
    ComboLayer = Nominato(new QComboBox(opzioni), "ComboLayer");
    ComboLayer->setEditable(true);
    CBAggArchPunti = CasellaNominata(opzioni, "CBAggArchPunti", "Aggiorna archivio PUNTI");
    EtichettaModelloArchivi =
        EtichettaNominata(opzioni, "EtichettaModelloArchivi", "dello Strato/Modello");
    CBQuoteDest = Nominato(new QComboBox(opzioni), "CBQuoteDest");
    griglia->addWidget(CB3DPunti, 0, 0, 1, 2);
    griglia->addWidget(EtichettaLayer, 1, 0);
    griglia->addWidget(ComboLayer, 1, 1);
    griglia->addWidget(CBAggArchPunti, 2, 0, 1, 2);
    griglia->addWidget(EtichettaModelloArchivi, 3, 0);
    griglia->addWidget(CBQuoteDest, 3, 1);

    // The lower part of the dialog comes from the shared builder. Its widgets are copied into the
    // members here, so they must not be used before this point.
    const FondoProiezione fondo =
        CreaFondoProiezione(this, opzioni, "CBPuntiIniz", "Cancella punti iniziali");
    EtichettaModelloOrigine = fondo.EtichettaModelloOrigine;
    ComboQuote = fondo.ComboQuote;
    CBPuntiIniz = fondo.Cancella;
    OkButton = fondo.OkButton;
    AnnullaButton = fondo.AnnullaButton;

    // The signal comes only when a box changes state, so FormShow also calls FormPaint itself for
    // boxes whose stored value equals their present one.
    for (QCheckBox* casella : {CB3DPunti, CBAggArchPunti})
        connect(casella, &QCheckBox::toggled, this, &TFinProiettaPuntiDTM::FormPaint);
    connect(OkButton, &QPushButton::clicked, this, &TFinProiettaPuntiDTM::OkButtonClick);
}

void TFinProiettaPuntiDTM::FormShow() {
    const ImpostazioniProiettaPunti i = LeggiImpostazioniProiettaPunti();
    CBPuntiIniz->setChecked(i.CancPuntiIniz);
    CB3DPunti->setChecked(i.RidPunti3D);
    CBAggArchPunti->setChecked(i.AggPunti);
    RiempiElenchiProiezione(ComboLayer, ComboQuote, CBQuoteDest);
    FormPaint();
}

void TFinProiettaPuntiDTM::FormPaint() {
    ComboLayer->setEnabled(CB3DPunti->isChecked());
    EtichettaLayer->setEnabled(CB3DPunti->isChecked());
    CBQuoteDest->setEnabled(CBAggArchPunti->isChecked());
    EtichettaModelloArchivi->setEnabled(CBAggArchPunti->isChecked());
}

void TFinProiettaPuntiDTM::OkButtonClick() {
    // Erasing the initial points does not count as work on its own: with both the redraw and the
    // table update off, the dialog stays open and nothing is stored.
    if (!CB3DPunti->isChecked() && !CBAggArchPunti->isChecked()) {
        AvvisaNessunaOperazione();
        return;
    }
    // The values go by position: erase, redraw, table update. The layer and the models are not
    // among them.
    ScriviImpostazioniProiettaPunti(
        {CBPuntiIniz->isChecked(), CB3DPunti->isChecked(), CBAggArchPunti->isChecked()});
    accept();
}

// The layer and the destination model are filled in even when their lists are disabled, so they
// mean something only together with Punti3D and AggiornaPunti.
OpzioniProiettaPunti TFinProiettaPuntiDTM::Opzioni() const {
    OpzioniProiettaPunti o;
    o.CancellaIniziali = CBPuntiIniz->isChecked();
    o.Punti3D = CB3DPunti->isChecked();
    o.AggiornaPunti = CBAggArchPunti->isChecked();
    o.Layer = LayerScelto(ComboLayer);
    o.ModelloSorgente = ComboQuote->currentText();
    o.ModelloDestinazione = CBQuoteDest->currentText();
    return o;
}

void MostraFinestraProiettaPunti() {
    OpzioniProiettaPunti opzioni;
    // The options are copied out of the dialog by the callback, and the run starts only after a
    // confirmation.
    if (ConfermaFinestraModale<TFinProiettaPuntiDTM>(
            [&](TFinProiettaPuntiDTM& finestra) { opzioni = finestra.Opzioni(); }))
        AvviaProiettaPuntiDTM(opzioni);
}
