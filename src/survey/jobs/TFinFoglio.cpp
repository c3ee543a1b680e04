/*
 * Carries the sheet settings between the controls and a TestiFoglio, as plain texts and check
 * marks. FormShow copies the stored settings into the controls; OkButtonClick copies them back,
 * hands them to SalvaTestiFoglio and shows the texts that result, closing only if they were saved.
 * No number is parsed here: the dialog learns of a wrong one through the field that
 * SalvaTestiFoglio names. The last function builds a separate group box for other sheet dialogs
 * and shares no state with this one.
 */
#include "survey/jobs/TFinFoglio.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/jobs/TFinModale.h"
#include "survey/jobs/VELFoglio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The entries are only suggestions: the combo is editable, so any other text can be typed, and
// NoInsert keeps that text out of the list. The first entry is selected after filling, until
// FormShow sets the stored text.
QComboBox* Combo(QWidget* genitore, const char* nome, std::initializer_list<const char*> voci) {
    auto* combo = new QComboBox(genitore);
    combo->setObjectName(QString::fromLatin1(nome));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const char* voce : voci)
        combo->addItem(Traduci(QString::fromLatin1(voce)));
    return combo;
}

// The three spacings offer the same choices. An entry carries its unit or a remark after the
// number, as in "50 m." or "0 (No)", and currentText passes that whole text on to
// SalvaTestiFoglio.
QComboBox* ComboParametro(QWidget* genitore, const char* nome) {
    return Combo(genitore, nome,
                 {"0 (No)", "50 m.", "100 m.", "200 m.", "250 m.", "400 m.", "500 m.", "1000 m."});
}

QCheckBox* Casella(QWidget* genitore, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(QString::fromLatin1(testo)), genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    return casella;
}

} // namespace

TFinFoglio::TFinFoglio(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinFoglio");
    setWindowTitle(Traduci("Impostazioni foglio"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* tabella = new QGroupBox(Traduci("Tabella "), this);
    DatTec = Casella(tabella, "DatTec", "Inserire dati tecnico");
    DatStat = Casella(tabella, "DatStat", "Inserire dati statistici");
    Impila(tabella, {DatTec, DatStat});

    auto* squadratura = new QGroupBox(Traduci("Squadratura"), this);
    Squad = Casella(squadratura, "Squad", "Usare Squadratura");
    DistBordo = CampoNominato(squadratura, "DistBordo");
    auto* moduloSquadratura = new QFormLayout(squadratura);
    moduloSquadratura->addRow(Squad);
    moduloSquadratura->addRow(Traduci("Distanza dal bordo: m. "), DistBordo);

    auto* parametri = new QGroupBox(Traduci("Parametri"), this);
    HTxPar =
        Combo(parametri, "HTxPar", {"-1 (Automatica)", "0  (Nessun testo)", "1", "2", "5", "10"});
    EstPar = ComboParametro(parametri, "EstPar");
    CrocePar = ComboParametro(parametri, "CrocePar");
    LineaPar = ComboParametro(parametri, "LineaPar");
    ModuloRighe(parametri, {{"Altezza testi:", HTxPar},
                            {"Parametri esterni: m.", EstPar},
                            {"Parametri a croce: m.", CrocePar},
                            {"Parametri a linea: m.", LineaPar}});

    CreaOkAnnulla({.Ok = "&Ok", .Annulla = "&Annulla", .Invio = InvioPulsante::AncheAttivo});

    auto* colonna = Impila(this, {tabella, squadratura, parametri});
    colonna->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinFoglio::OkButtonClick);
}

// setEditText shows the stored text even when it is not among the entries of the list, where
// selecting by index could not.
void TFinFoglio::FormShow() {
    const TestiFoglio testi = LeggiTestiFoglio();
    DatTec->setChecked(testi.DatTec);
    DatStat->setChecked(testi.DatStat);
    Squad->setChecked(testi.Squad);
    DistBordo->setText(testi.DistBordo);
    HTxPar->setEditText(testi.HTxPar);
    EstPar->setEditText(testi.EstPar);
    CrocePar->setEditText(testi.CrocePar);
    LineaPar->setEditText(testi.LineaPar);
}

// The texts go out exactly as they stand in the controls, and they are read back from the same
// TestiFoglio after the call, whether or not the save succeeded.
void TFinFoglio::OkButtonClick() {
    TestiFoglio testi;
    testi.DatTec = DatTec->isChecked();
    testi.DatStat = DatStat->isChecked();
    testi.Squad = Squad->isChecked();
    testi.DistBordo = DistBordo->text();
    testi.HTxPar = HTxPar->currentText();
    testi.EstPar = EstPar->currentText();
    testi.CrocePar = CrocePar->currentText();
    testi.LineaPar = LineaPar->currentText();
    std::optional<CampoFoglio> errato;
    const bool salvato = SalvaTestiFoglio(testi, errato);
    // The controls show the numbers as they are stored.
    DistBordo->setText(testi.DistBordo);
    HTxPar->setEditText(testi.HTxPar);
    EstPar->setEditText(testi.EstPar);
    CrocePar->setEditText(testi.CrocePar);
    LineaPar->setEditText(testi.LineaPar);
    if (salvato) {
        accept();
        return;
    }
    // A failed save can also come without a field; then the dialog just stays open and the focus
    // does not move.
    if (errato) {
        // The order must follow the values of CampoFoglio, which is used as the index: 0 is
        // DistBordo, 2 is EstPar, 4 is LineaPar. A new field there needs its control at the same
        // position here.
        QWidget* campi[] = {DistBordo, HTxPar, EstPar, CrocePar, LineaPar};
        campi[*errato]->setFocus();
    }
}

void MostraImpostazioniFoglio() {
    MostraFinestraModale<TFinFoglio>();
}

// The three pointers are outputs, and whatever they held before is overwritten. The controls are
// created inside the box, so the caller may use them only as long as the box exists.
QGroupBox* RiquadroRigheTavola(QWidget* genitore, QLineEdit*& distanza, QSpinBox*& perRiga,
                               QLineEdit*& altezzaTitolo) {
    auto* riquadro = RiquadroNominato(genitore, "GruppoAffianca", "Righe:");
    distanza = CampoNominato(riquadro, "DistRighe");
    perRiga = new QSpinBox(riquadro);
    perRiga->setObjectName("NumRighe");
    // The lower limit also sets the starting value: a new spin box holds 0, which the range raises
    // to 1, so the number of models per row is never zero.
    perRiga->setRange(1, 99);
    altezzaTitolo = CampoNominato(riquadro, "HTitolo");
    ModuloRighe(
        riquadro,
        {{"Distanza", distanza}, {"Numero", perRiga}, {"Altezza del titolo", altezzaTitolo}});
    return riquadro;
}
