/*
 * Asks for a section, two models, the outputs and the drawing text sizes for an area calculation,
 * with a reference elevation as well when the tag is 2. FormShow fills the widgets from the stored
 * settings, and Scelta turns them back into the same structure. Ok takes one such snapshot, checks
 * it, stores it and accepts; MostraSezioniArea then calls Scelta again on the closed dialog, whose
 * widgets still hold the accepted values.
 */
#include "survey/sections/forms/TFinSezioniArea.h"

#include "foundation/Messaggi.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/sections/forms/ModelliSezioneQt.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The parent owns the field, so callers do not delete it.
QLineEdit* Campo(QWidget* genitore, const char* nome) {
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(nome);
    return campo;
}

// `nome` is the object name and stays as given; `testo` is what gets translated.
QLabel* Etichetta(QWidget* genitore, const char* nome, const char* testo) {
    auto* etichetta = new QLabel(Traduci(testo), genitore);
    etichetta->setObjectName(nome);
    return etichetta;
}

} // namespace

TFinSezioniArea::TFinSezioniArea(int tag, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), Tag(tag) {
    setObjectName("FinSezioniArea");
    setWindowTitle(Traduci("Calcolo area"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSezione = GruppoSceltaSezione(this, NomeSezione, SelezionaButton);
    GruppoQuota = GruppoModelliSezione(this, NomeQuota1, NomeQuota2);
    EtichettaQRif = Etichetta(GruppoQuota, "EtichettaQRif", "Quota di riferimento:");
    QRif = Campo(GruppoQuota, "QRif");
    // The cast is not checked at run time: it relies on GruppoModelliSezione giving its group a
    // QFormLayout. Another kind of layout there would make this row undefined behaviour, so the
    // two must change together.
    static_cast<QFormLayout*>(GruppoQuota->layout())->addRow(EtichettaQRif, QRif);

    // The entries are scale denominators, completed by the "1:" of the caption.
    const ControlliUscite uscite =
        CreaControlliUscite(this, "Scala testi : 1:",
                            {"50", "100", "200", "250", "500", "1000", "1440", "1500", "2000",
                             "2500", "2880", "4000", "5000", "10000"});
    GruppoStampe = uscite.GruppoStampe;
    StampaFile = uscite.StampaFile;
    StampaCarta = uscite.StampaCarta;
    GruppoDxf = uscite.GruppoDxf;
    GeneraDxf = uscite.GeneraDxf;
    EtichettaHTesto = uscite.TitHTesto;
    HTesto = uscite.HTesto;
    EtichettaDist = uscite.TitDist;
    Dist = uscite.Dist;
    EtichettaScala = uscite.TitScala;
    Scala = uscite.Scala;
    // The user may type a denominator that is not listed, which is why Scelta reads the text and
    // not the index.
    Scala->setEditable(true);

    CreaOkAnnulla({.OkPredefinito = false});
    auto* forma = new QVBoxLayout(this);
    forma->setSizeConstraint(QLayout::SetFixedSize);
    for (QGroupBox* gruppo : {GruppoSezione, GruppoQuota, GruppoStampe, GruppoDxf})
        forma->addWidget(gruppo);
    forma->addLayout(RigaPulsanti());
    // The fixed-size layout sizes the window by its contents: a wide enough group keeps the
    // caption whole.
    GruppoSezione->setMinimumWidth(360);
    // The reference elevation belongs to the second method only.
    EtichettaQRif->setVisible(Tag == 2);
    QRif->setVisible(Tag == 2);
    QRif->setEnabled(Tag == 2);

    connect(SelezionaButton, &QPushButton::clicked, this, &TFinSezioniArea::SelezionaButtonClick);
    connect(GeneraDxf, &QCheckBox::clicked, this, &TFinSezioniArea::GeneraDxfClick);
    connect(HTesto, &QLineEdit::editingFinished, this, &TFinSezioniArea::HTestoExit);
    connect(Dist, &QLineEdit::editingFinished, this, &TFinSezioniArea::DistExit);
    connect(QRif, &QLineEdit::editingFinished, this, &TFinSezioniArea::QRifExit);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniArea::OkButtonClick);
}

void TFinSezioniArea::FormShow() {
    const ImpostazioniCalcoloArea i = LeggiImpostazioniCalcoloArea();
    QString sezione = i.NomeSez.trimmed();
    // A stored section whose file no longer exists is treated as none chosen, and the model names
    // are then asked for with an empty section name.
    if (!sezione.isEmpty() && !EsisteFile(FileSezione(sezione)))
        sezione.clear();
    NomeSezione->setText(sezione);
    QRif->setText(i.QRif);
    StampaFile->setChecked(i.StampaFile);
    StampaCarta->setChecked(i.StampaCarta);
    GeneraDxf->setChecked(i.GeneraDxf);
    HTesto->setText(i.HTesto);
    Dist->setText(i.Dist);
    // The setting holds the denominator itself. On an editable box this sets the text even if it
    // is not listed, so a stored 750 shows as "750".
    Scala->setCurrentText(QString::number(i.Scala));
    RiempiModelliSezione(NomeQuota1, NomeQuota2, NomiModelliDaMostrare(sezione), i.Q1, i.Q2);
    // Needed because setChecked above does not emit the `clicked` signal the slot is connected to.
    GeneraDxfClick();
}

void TFinSezioniArea::SelezionaButtonClick() {
    // A change of section also changes the models on offer, so both lists go with the label.
    SezioneDalSelettore(NomeSezione, NomeQuota1, NomeQuota2);
}

void TFinSezioniArea::GeneraDxfClick() {
    // The controls are matched by position: the three labels come before the three inputs, each in
    // the order height, distance, scale.
    AbilitaDimensioniDxf({GruppoStampe, StampaFile, StampaCarta, GruppoDxf, GeneraDxf,
                          EtichettaHTesto, EtichettaDist, EtichettaScala, HTesto, Dist, Scala});
}

bool TFinSezioniArea::HTestoExit() {
    return ControllaCampoNumerico(HTesto, Traduci("L'altezza testo non è corretta"));
}

bool TFinSezioniArea::DistExit() {
    return ControllaCampoNumerico(Dist, Traduci("La distanza tra le righe non è corretta"));
}

bool TFinSezioniArea::QRifExit() {
    // With another tag the field is hidden, so it passes unchecked: the user could not see or
    // correct a wrong number there.
    return Tag != 2 ||
           ControllaCampoNumerico(QRif, Traduci("La quota di riferimento non è corretta"));
}

ImpostazioniCalcoloArea TFinSezioniArea::Scelta() const {
    ImpostazioniCalcoloArea i;
    i.NomeSez = NomeSezione->text();
    i.Q1 = NomeQuota1->currentText();
    i.Q2 = NomeQuota2->currentText();
    // Copied whatever the tag. When the field is hidden it still holds the text FormShow loaded,
    // so Ok writes the stored elevation back instead of losing it.
    i.QRif = QRif->text();
    i.StampaFile = StampaFile->isChecked();
    i.StampaCarta = StampaCarta->isChecked();
    i.GeneraDxf = GeneraDxf->isChecked();
    i.HTesto = HTesto->text();
    i.Dist = Dist->text();
    bool intero = false;
    // Text that is not a whole number gives 0: "500" becomes 500, while "1:500" becomes 0.
    i.Scala = Scala->currentText().trimmed().toInt(&intero);
    if (!intero)
        i.Scala = 0;
    return i;
}

void TFinSezioniArea::OkButtonClick() {
    // Returns nothing, so `return rifiuta(...)` can show the message and leave the slot in one
    // statement.
    const auto rifiuta = [](const QString& testo) {
        MostraMessaggio(testo, MB_OK | MB_ICONWARNING);
    };
    const ImpostazioniCalcoloArea i = Scelta();
    // The checks run from the section and models to the elevation and then the text sizes. The
    // first refusal ends the slot, so the user sees one message at a time.
    if (const QString rifiuto = ControllaSezioneEModelli(i.NomeSez, i.Q1, i.Q2); !rifiuto.isEmpty())
        return rifiuta(rifiuto);
    // QRifExit shows its own message, so none is added here.
    if (!QRifExit())
        return;
    // Sizes the report in the drawing could not use are refused while they can be mended.
    if (i.GeneraDxf)
        if (const QString rifiuto = ControllaTestiArea(i.HTesto, i.Dist, i.Scala);
            !rifiuto.isEmpty())
            return rifiuta(rifiuto);
    // Reached once the checks have passed; a refused choice does not replace the stored settings.
    ScriviImpostazioniCalcoloArea(i);
    accept();
}

// Returns true and fills `scelta` after Ok; on cancel it returns false and leaves it alone.
bool MostraSezioniArea(int tag, ImpostazioniCalcoloArea& scelta) {
    TFinSezioniArea dialogo(tag, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta();
    return true;
}
