/*
 * Asks for two models, the outputs and the drawing text sizes for a calculation over the current
 * job's group of sections. MostraGruppoSezCalcAreaVolume builds the dialog, fills it with FormShow
 * from the stored settings, runs it modally and takes the choice through Scelta after Ok. Ok
 * checks, then stores, then accepts, so a refused or cancelled dialog leaves the stored settings
 * and the caller's variable as they were.
 */
#include "survey/sections/forms/TFinGruppoSezCalcAreaVolume.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/jobs/VARFinG.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/computations/VELSezioniCalcola.h"
#include "survey/sections/forms/ModelliSezioneQt.h"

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

TFinGruppoSezCalcAreaVolume::TFinGruppoSezCalcAreaVolume(int tag, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), Tag(tag) {
    setObjectName("FinGruppoSezCalcAreaVolume");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoQuota = GruppoModelliSezione(this, NomeQuota1, NomeQuota2);

    // The helper returns the controls in a struct that ends with this constructor; the pointers
    // are copied because FormShow, the slots and Scelta work on the members.
    const ControlliUscite uscite = CreaControlliUscite(this, "Scala testi:", ScaleTestiGruppoSez());
    GruppoStampe = uscite.GruppoStampe;
    StampaFile = uscite.StampaFile;
    StampaCarta = uscite.StampaCarta;
    GruppoDxf = uscite.GruppoDxf;
    GeneraDxf = uscite.GeneraDxf;
    TitHTesto = uscite.TitHTesto;
    HTesto = uscite.HTesto;
    TitDist = uscite.TitDist;
    Dist = uscite.Dist;
    TitScala = uscite.TitScala;
    Scala = uscite.Scala;

    // Comes before RigaPulsanti and the connection of OkButton, which need the buttons to exist.
    CreaOkAnnulla({.OkPredefinito = false});
    auto* forma = new QVBoxLayout(this);
    // The window takes the size its contents ask for and cannot be resized, so the group's minimum
    // width below sets how narrow it can be.
    forma->setSizeConstraint(QLayout::SetFixedSize);
    for (QGroupBox* gruppo : {GruppoQuota, GruppoStampe, GruppoDxf})
        forma->addWidget(gruppo);
    forma->addLayout(RigaPulsanti());
    GruppoQuota->setMinimumWidth(360);

    // `clicked` answers the user, not setChecked, so code that sets the box must call
    // GeneraDxfClick itself.
    connect(GeneraDxf, &QCheckBox::clicked, this, &TFinGruppoSezCalcAreaVolume::GeneraDxfClick);
    connect(HTesto, &QLineEdit::editingFinished, this, &TFinGruppoSezCalcAreaVolume::HTestoExit);
    connect(Dist, &QLineEdit::editingFinished, this, &TFinGruppoSezCalcAreaVolume::DistExit);
    connect(OkButton, &QPushButton::clicked, this, &TFinGruppoSezCalcAreaVolume::OkButtonClick);
}

void TFinGruppoSezCalcAreaVolume::FormShow() {
    setWindowTitle(
        Traduci(Tag == 1 ? "Calcolo volumi per sezioni ragguagliate" : "Calcolo area sezioni"));
    const ImpostazioniGruppoSezCalcola i = LeggiImpostazioniGruppoSezCalcola();
    QStringList nomi;
    // A group that cannot be read is told to the user, but the dialog still opens.
    if (!LeggiNomiModelliGruppoSezioni(GlobaliLavoro.NomeLavoro, nomi))
        MostraMessaggio(Traduci("Attenzione: impossibile accedere al gruppo di sezioni!"),
                        MB_OK | MB_ICONWARNING);
    RiempiModelliSezione(NomeQuota1, NomeQuota2, nomi, i.Q1, i.Q2);
    StampaFile->setChecked(i.StampaFile);
    StampaCarta->setChecked(i.StampaCarta);
    GeneraDxf->setChecked(i.GeneraDxf);
    HTesto->setText(i.HTesto);
    Dist->setText(i.Dist);
    // The setting is a position in the list, not a scale value. A position outside the list falls
    // back to 5: with 8 entries, both -1 and 8 select item 5, while 7 is kept.
    Scala->setCurrentIndex(i.Scala >= 0 && i.Scala < Scala->count() ? i.Scala : 5);
    // Brings the size fields into line with the box just set, since setChecked did not trigger the
    // slot.
    GeneraDxfClick();
}

void TFinGruppoSezCalcAreaVolume::GeneraDxfClick() {
    AbilitaDimensioniDxf({GruppoStampe, StampaFile, StampaCarta, GruppoDxf, GeneraDxf, TitHTesto,
                          TitDist, TitScala, HTesto, Dist, Scala});
}

// As a slot its result is ignored; OkButtonClick uses it to stop.
bool TFinGruppoSezCalcAreaVolume::HTestoExit() {
    return ControllaCampoNumerico(HTesto, Traduci("L'altezza testo non è corretta"));
}

bool TFinGruppoSezCalcAreaVolume::DistExit() {
    return ControllaCampoNumerico(Dist, Traduci("La distanza tra le righe non è corretta"));
}

// Reads the widgets as they stand, without checks. The text height and line distance stay text,
// and the scale stays a list position, as FormShow expects them back.
ImpostazioniGruppoSezCalcola TFinGruppoSezCalcAreaVolume::Scelta() const {
    ImpostazioniGruppoSezCalcola i;
    i.Q1 = NomeQuota1->currentText();
    i.Q2 = NomeQuota2->currentText();
    i.StampaFile = StampaFile->isChecked();
    i.StampaCarta = StampaCarta->isChecked();
    i.GeneraDxf = GeneraDxf->isChecked();
    i.HTesto = HTesto->text();
    i.Dist = Dist->text();
    i.Scala = Scala->currentIndex();
    return i;
}

void TFinGruppoSezCalcAreaVolume::OkButtonClick() {
    const auto rifiuta = [](const char* testo) {
        MostraMessaggio(Traduci(testo), MB_OK | MB_ICONWARNING);
    };
    // The index is -1 when no item is chosen.
    if (NomeQuota1->currentIndex() < 0)
        return rifiuta("Attenzione: è necessario specificare il primo strato/modello");
    if (NomeQuota2->currentIndex() < 0)
        return rifiuta("Attenzione: è necessario specificare il secondo strato/modello");
    // Sizes the report in the drawing could not use are refused while they can be mended.
    if (GeneraDxf->isChecked() && (!HTestoExit() || !DistExit()))
        return;
    ScriviImpostazioniGruppoSezCalcola(Scelta());
    accept();
}

// Returns false on cancel and leaves `scelta` untouched.
bool MostraGruppoSezCalcAreaVolume(int modo, ImpostazioniGruppoSezCalcola& scelta) {
    TFinGruppoSezCalcAreaVolume dialogo(modo, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // The closed dialog is still alive on the stack, so its widgets can be read.
    scelta = dialogo.Scelta();
    return true;
}
