/*
 * Lets the user set how the plan of sections is drawn, and keeps the choices between one use and
 * the next. The constructor builds the controls, FormShow fills them from
 * GruppoPlanimetriaSezioni, and OkButtonClick checks them and writes them back before accepting.
 * Nothing is drawn here: the caller learns from MostraDisegnaPlanimetriaSezioni whether to go on,
 * and the settings themselves pass through the store. A cancelled dialog writes none of them.
 */
#include "survey/sections/forms/TFinDisegnaPlanimetriaSezioni.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/CampoNumericoQt.h"
#include "survey/base/GruppoScelteQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/TFinDisegnaPlanimetriaPunti.h"
#include "survey/points/TFinParametriTestiPlanPunti.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"
#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// testo is UTF-8. The function returns void, which is what lets the checks in OkButtonClick show a
// message and leave in one statement.
void Avviso(const char* testo) {
    MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
}

} // namespace

TFinDisegnaPlanimetriaSezioni::TFinDisegnaPlanimetriaSezioni(QWidget* genitore)
    : FinestraModulo(genitore) {
    setObjectName("FinDisegnaPlanimetriaSezioni");
    setWindowTitle(Traduci("Disegna planimetria"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* riquadroDisegna = new QGroupBox(Traduci("Disegna:"), this);
    GruppoDisegna = GruppoScelte(riquadroDisegna, "GruppoDisegna",
                                 {{0, "Tutti gli strati/modelli"}, {1, "Strato/Modello:"}});
    ElencoQuote = ElencoNominato(riquadroDisegna, "ElencoQuote");
    riquadroDisegna->layout()->addWidget(ElencoQuote);

    auto* riquadroLayer = new QGroupBox(Traduci("Layer:"), this);
    GruppoLayer = GruppoScelte(riquadroLayer, "GruppoLayer",
                               {{0, "Layer unico"}, {1, "Layer per strato/modello"}});

    auto* riquadroScala = new QGroupBox(Traduci("Scala testi:"), this);
    QGridLayout* grigliaScala = ScelteScalaTesti(riquadroScala, GruppoScalaTesti);
    ImpostaTestiButton =
        Pulsante(riquadroScala, "ImpostaTestiButton", "Testi", nullptr, InvioPulsante::AncheAttivo);
    grigliaScala->addWidget(ImpostaTestiButton, 5, 0);

    auto* riquadroNome = new QGroupBox(Traduci("Nome sezione:"), this);
    HTesto = CampoNominato(riquadroNome, "HTesto");
    Scritta = CampoNominato(riquadroNome, "Scritta");
    ModuloRighe(riquadroNome, {{"Altezza testo:", HTesto}, {"Scritta:", Scritta}});

    auto* riquadroNuovo = new QGroupBox(Traduci("Nuovo disegno:"), this);
    GruppoNuovoDisegno = GruppoScelte(riquadroNuovo, "GruppoNuovoDisegno",
                                      {{0, "Elimina disegno esistente"},
                                       {1, "Sovrapponi al disegno esistente"},
                                       {2, "Elimina entità topografiche e sovrapponi"}});

    auto* riquadroPunti = new QGroupBox(Traduci("Punti"), this);
    DisegnarePunti = CasellaNominata(riquadroPunti, "DisegnarePunti", "Disegna Punti");
    DisegnarePuntiQuotaSconosciuta =
        new QCheckBox(Traduci("Disegna anche i punti con quota sconosciuta"), riquadroPunti);
    DisegnarePuntiQuotaSconosciuta->setObjectName("DisegnarePuntiQuotaSconosciuta");
    Impila(riquadroPunti, {DisegnarePunti, DisegnarePuntiQuotaSconosciuta});

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});

    auto* griglia = new QGridLayout;
    griglia->addWidget(riquadroDisegna, 0, 0);
    griglia->addWidget(riquadroLayer, 1, 0);
    griglia->addWidget(riquadroNome, 2, 0);
    // The text scales span the first two rows of the right column, beside the two groups on the
    // left; the points group below spans both columns.
    griglia->addWidget(riquadroScala, 0, 1, 2, 1);
    griglia->addWidget(riquadroNuovo, 2, 1);
    griglia->addWidget(riquadroPunti, 3, 0, 1, 2);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(griglia);
    colonna->addLayout(RigaPulsanti());

    connect(GruppoDisegna, &QButtonGroup::idClicked, this,
            &TFinDisegnaPlanimetriaSezioni::GruppoDisegnaClick);
    connect(DisegnarePunti, &QCheckBox::clicked, this,
            &TFinDisegnaPlanimetriaSezioni::DisegnarePuntiClick);
    connect(ImpostaTestiButton, &QPushButton::clicked, this,
            &TFinDisegnaPlanimetriaSezioni::ImpostaTestiButtonClick);
    connect(HTesto, &QLineEdit::editingFinished, this, &TFinDisegnaPlanimetriaSezioni::HTestoExit);
    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaPlanimetriaSezioni::OkButtonClick);
}

void TFinDisegnaPlanimetriaSezioni::FormShow() {
    QStringList modelli;
    // A failure here only warns. The dialog still opens, and drawing all models stays possible,
    // while OkButtonClick refuses a single model when the list shows no name.
    if (!ModelliSezioniRegistrate(GlobaliLavoro.NomeLavoro, modelli))
        Avviso("ATTENZIONE: impossibile accedere al DB delle sezioni!");
    ElencoQuote->clear();
    ElencoQuote->addItems(modelli);
    const SceltePlanimetriaSezioni scelte = GruppoPlanimetriaSezioni.Leggi();
    // The scale is stored as text and used as a button id. Text that is not a number gives 0, and
    // a value for which the group has no button falls back to ScalaTestiPredefinita, so an old or
    // damaged setting does not leave the group without a choice.
    const int scala = scelte.ScalaTesti.toInt();
    ScegliNelGruppo(GruppoScalaTesti,
                    GruppoScalaTesti->button(scala) ? scala : ScalaTestiPredefinita);
    ScegliNelGruppo(GruppoDisegna, scelte.TuttiStrati);
    // The last model is looked up by name because the list can differ from job to job. When the
    // name is not found the first item is taken; on an empty list index 0 selects nothing.
    const int scelto = ElencoQuote->findText(scelte.UltimoStrato);
    ElencoQuote->setCurrentIndex(scelto >= 0 ? scelto : 0);
    ScegliNelGruppo(GruppoLayer, scelte.Layer);
    HTesto->setText(scelte.HTestoNome);
    Scritta->setText(scelte.ScrittaNomeSez);
    ScegliNelGruppo(GruppoNuovoDisegno, scelte.NuovoDisegno);
    DisegnarePunti->setChecked(scelte.DisPunti);
    DisegnarePuntiQuotaSconosciuta->setChecked(scelte.DisQuotaScon);
    // The two handlers are called by hand because they hang on click signals, and setChecked emits
    // toggled but not clicked. Without these calls the list and the second check box could open in
    // a state that contradicts the choices just loaded.
    GruppoDisegnaClick();
    DisegnarePuntiClick();
}

void TFinDisegnaPlanimetriaSezioni::GruppoDisegnaClick() {
    // The single list is usable only with id 1; its selection survives while it is disabled.
    ElencoQuote->setEnabled(GruppoDisegna->checkedId() == 1);
}

void TFinDisegnaPlanimetriaSezioni::DisegnarePuntiClick() {
    DisegnarePuntiQuotaSconosciuta->setEnabled(DisegnarePunti->isChecked());
}

void TFinDisegnaPlanimetriaSezioni::ImpostaTestiButtonClick() {
    // What is set in that dialog is not part of the values OkButtonClick writes.
    ApriParametriTestiPlanPunti(SezionePlanimetriaSezioni, ModoTestiSezioni);
}

// Serves twice: as the slot of editingFinished, where the result is dropped, and as the last check
// of OkButtonClick, where false keeps the dialog open.
bool TFinDisegnaPlanimetriaSezioni::HTestoExit() {
    return ControllaCampoNumerico(HTesto, MessaggioCampoTesto(CampoHTesto));
}

void TFinDisegnaPlanimetriaSezioni::OkButtonClick() {
    // The checks run in a fixed order and stop at the first failure, so the user sees one message
    // at a time. checkedId is -1 when no button of a group is chosen.
    if (GruppoDisegna->checkedId() < 0)
        return Avviso("ATTENZIONE: E' necessario specificare quali strati/modelli disegnare!");
    if (GruppoDisegna->checkedId() == 1 && ElencoQuote->currentText().isEmpty())
        return Avviso("ATTENZIONE: E' necessario specificare uno strato/modello!");
    if (GruppoLayer->checkedId() < 0)
        return Avviso("ATTENZIONE: E' necessario specificare il tipo di layer!");
    if (GruppoScalaTesti->checkedId() < 0)
        return Avviso("ATTENZIONE: E' necessario specificare una scala per i testi!");
    if (GruppoNuovoDisegno->checkedId() < 0)
        return Avviso("ATTENZIONE: E' necessario specificare la destinazione del nuovo disegno!");
    if (!HTestoExit())
        return;
    // The values go by position, so their order must follow the fields that FormShow reads. The
    // two check boxes come last, unknown elevations before points; swapping them would still
    // compile. The model name is stored even when all models are drawn, and the unknown-elevation
    // box even while disabled, so both come back as the user left them.
    GruppoPlanimetriaSezioni.Scrivi(
        {QString::number(GruppoScalaTesti->checkedId()), GruppoDisegna->checkedId(),
         ElencoQuote->currentText(), GruppoLayer->checkedId(), HTesto->text().trimmed(),
         Scritta->text().trimmed(), GruppoNuovoDisegno->checkedId(),
         DisegnarePuntiQuotaSconosciuta->isChecked(), DisegnarePunti->isChecked()});
    accept();
}

// The call blocks until the dialog closes. Its result tells only Ok from Annulla, and the choices
// must be read from the store afterwards.
bool MostraDisegnaPlanimetriaSezioni() {
    TFinDisegnaPlanimetriaSezioni finestra(QApplication::activeWindow());
    return finestra.exec() == QDialog::Accepted;
}
