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
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString TestoPunti(const char* testo) {
    return Traduci(QString::fromUtf8(testo));
}

template <class T> T* ConNome(T* widget, const char* nome) {
    widget->setObjectName(nome);
    return widget;
}

} // namespace

TFinProiettaPuntiDTM::TFinProiettaPuntiDTM(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinProiettaPuntiDTM");
    setWindowTitle(TestoPunti("Proietta punti su ZOV"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* opzioni = new QGroupBox(TestoPunti("Opzioni"), this);
    auto* griglia = new QGridLayout(opzioni);
    CB3DPunti = ConNome(new QCheckBox(TestoPunti("Ridisegna punti 3D"), opzioni), "CB3DPunti");
    Label1 = ConNome(new QLabel(TestoPunti("Layer di destinazione"), opzioni), "Label1");
    ComboLayer = ConNome(new QComboBox(opzioni), "ComboLayer");
    ComboLayer->setEditable(true);
    CBAggArchPunti =
        ConNome(new QCheckBox(TestoPunti("Aggiorna archivio PUNTI"), opzioni), "CBAggArchPunti");
    Label3 = ConNome(new QLabel(TestoPunti("dello Strato/Modello"), opzioni), "Label3");
    CBQuoteDest = ConNome(new QComboBox(opzioni), "CBQuoteDest");
    griglia->addWidget(CB3DPunti, 0, 0, 1, 2);
    griglia->addWidget(Label1, 1, 0);
    griglia->addWidget(ComboLayer, 1, 1);
    griglia->addWidget(CBAggArchPunti, 2, 0, 1, 2);
    griglia->addWidget(Label3, 3, 0);
    griglia->addWidget(CBQuoteDest, 3, 1);

    const FondoProiezione fondo =
        CreaFondoProiezione(this, opzioni, "CBPuntiIniz", "Cancella punti iniziali");
    Label2 = fondo.Label2;
    ComboQuote = fondo.ComboQuote;
    CBPuntiIniz = fondo.Cancella;
    OkButton = fondo.OkButton;
    AnnullaButton = fondo.AnnullaButton;

    for (QCheckBox* casella : {CB3DPunti, CBAggArchPunti})
        connect(casella, &QCheckBox::toggled, this, &TFinProiettaPuntiDTM::FormPaint);
    connect(OkButton, &QPushButton::clicked, this, &TFinProiettaPuntiDTM::OkButtonClick);
}

void TFinProiettaPuntiDTM::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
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
    Label1->setEnabled(CB3DPunti->isChecked());
    CBQuoteDest->setEnabled(CBAggArchPunti->isChecked());
    Label3->setEnabled(CBAggArchPunti->isChecked());
}

void TFinProiettaPuntiDTM::OkButtonClick() {
    if (!CB3DPunti->isChecked() && !CBAggArchPunti->isChecked()) {
        AvvisaNessunaOperazione();
        return;
    }
    ScriviImpostazioniProiettaPunti(
        {CBPuntiIniz->isChecked(), CB3DPunti->isChecked(), CBAggArchPunti->isChecked()});
    accept();
}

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
    if (ConfermaFinestraModale<TFinProiettaPuntiDTM>(
            [&](TFinProiettaPuntiDTM& finestra) { opzioni = finestra.Opzioni(); }))
        AvviaProiettaPuntiDTM(opzioni);
}
