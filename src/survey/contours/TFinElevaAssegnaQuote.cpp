/*
 * Edits the elevation and label settings for two modes of one dialog, chosen by Tag.
 * MostraElevaAssegnaQuote creates the window, sets Tag and runs it; FormShow then fills the fields
 * from the stored settings and shows or hides the interval. The Exit methods each check one field,
 * both when the event filter sees the focus leave and again in OkButtonClick, which stores the
 * values before closing.
 */
#include "survey/contours/TFinElevaAssegnaQuote.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Traduzione.h"
#include "survey/contours/VELCurveQuote.h"
#include "survey/contours/VELDisegnaCurve.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

TFinElevaAssegnaQuote::TFinElevaAssegnaQuote(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinElevaAssegnaQuote");
    setWindowTitle(Traduci("Eleva/Assegna quote"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    GruppoQuota = RiquadroNominato(this, "GruppoQuota", "Quota:");
    TitQuota = EtichettaNominata(GruppoQuota, "TitQuota");
    Quota = CreaCampo(GruppoQuota, "Quota");
    TitEquiDist = EtichettaNominata(GruppoQuota, "TitEquiDist", "Equidistanza:");
    EquiDist = CreaCampo(GruppoQuota, "EquiDist");
    auto* moduloQuota = new QFormLayout(GruppoQuota);
    moduloQuota->addRow(TitQuota, Quota);
    moduloQuota->addRow(TitEquiDist, EquiDist);

    GruppoScalaTesti = RiquadroNominato(this, "GruppoScalaTesti", "Scala testi:");
    ScalaTesti = CreaScaleTesti(GruppoScalaTesti);

    GruppoQuote = RiquadroNominato(this, "GruppoQuote", "Quote:");
    Quote = CreaControlliQuote(GruppoQuote);

    CreaOkAnnulla({.Invio = InvioPulsante::AncheAttivo});
    auto* colonna = Impila(this, {GruppoQuota, GruppoScalaTesti, GruppoQuote});
    colonna->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinElevaAssegnaQuote::OkButtonClick);
    // Focus events go to the field and not to the dialog, so the filter has to be installed on
    // each field that has an Exit check.
    for (QLineEdit* campo : {Quota, EquiDist, Quote.HTesto, Quote.DistPoly})
        campo->installEventFilter(this);
}

// The result of the check is ignored here: the event still goes on to the base class, and
// OkButtonClick repeats the checks before anything is stored.
bool TFinElevaAssegnaQuote::eventFilter(QObject* oggetto, QEvent* evento) {
    if (UscitaDalCampo(evento, AnnullaButton)) {
        if (oggetto == Quota)
            QuotaExit();
        else if (oggetto == EquiDist)
            EquiDistExit();
        else if (oggetto == Quote.HTesto)
            HTestoExit();
        else if (oggetto == Quote.DistPoly)
            DistPolyExit();
    }
    return QDialog::eventFilter(oggetto, evento);
}

void TFinElevaAssegnaQuote::FormShow() {
    const ImpostazioniElevaQuote i = LeggiImpostazioniElevaQuote();
    // Tag must be set before the dialog is shown, since the captions, the starting elevation and
    // the visibility of the interval are decided here.
    const bool assegna = Tag == 1;
    ScalaTesti->button(IndiceScalaTesti(i.ScalaTesti))->setChecked(true);
    Quote.Mostra(i.Testi);
    EquiDist->setText(i.Equidistanza);
    Quota->setText(assegna ? i.QuotaPartenza : i.NuovaQuota);
    TitQuota->setText(Traduci(assegna ? "Quota di partenza:" : "Nuova quota:"));
    EquiDist->setVisible(assegna);
    TitEquiDist->setVisible(assegna);
}

bool TFinElevaAssegnaQuote::QuotaExit() {
    return AccettaCampo(Quota, NumeroValido(Quota->text())
                                   ? QString()
                                   : Traduci("Attenzione: la quota non è valida"));
}

bool TFinElevaAssegnaQuote::EquiDistExit() {
    // A negative interval counts the series downwards; only zero makes no series.
    if (!NumeroValido(EquiDist->text()))
        return AccettaCampo(EquiDist, Traduci("Attenzione: l'equidistanza non è valida"));
    const bool nulla = std::abs(EquiDist->text().trimmed().toDouble()) < TolleranzaGeometrica;
    return AccettaCampo(EquiDist,
                        nulla ? Traduci("Attenzione: l'equidistanza deve essere diversa da zero")
                              : QString());
}

bool TFinElevaAssegnaQuote::HTestoExit() {
    return AccettaCampo(Quote.HTesto, Quote.ErroreAltezza());
}

bool TFinElevaAssegnaQuote::DistPolyExit() {
    return AccettaCampo(Quote.DistPoly, Quote.ErroreDistanza());
}

void TFinElevaAssegnaQuote::OkButtonClick() {
    // The chain stops at the first field refused, so one message is shown at a time. The interval
    // is checked in mode 1 alone, since it is hidden otherwise.
    if (!QuotaExit() || (Tag == 1 && !EquiDistExit()) || !HTestoExit() || !DistPolyExit())
        return;
    ImpostazioniElevaQuote i;
    i.ScalaTesti = ScalaTestiDaIndice(ScalaTesti->checkedId());
    i.Testi = Quote.Letti();
    i.Equidistanza = EquiDist->text();
    // One field serves both modes, so its text goes into both members and Tag tells the writer
    // which mode is being stored.
    i.QuotaPartenza = i.NuovaQuota = Quota->text();
    ScriviImpostazioniElevaQuote(Tag, i);
    accept();
}

bool MostraElevaAssegnaQuote(int assegna) {
    TFinElevaAssegnaQuote* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return false;
    // setParent without flags would turn the dialog into a plain child widget inside the main
    // window; passing its own flags keeps it a separate window.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    finestra->Tag = assegna;
    // The answer is taken before the window is destroyed.
    const bool confermato = finestra->exec() == QDialog::Accepted;
    EliminaFinestra(finestra);
    return confermato;
}
