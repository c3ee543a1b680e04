/*
 * Runs one dialog class for two listings, triangles and contour lines, told apart by ContDisc. The
 * flag selects the settings group, the key part and the titles, and hides the decimals for the
 * lines. FormShow loads the stored choices, GruppoQuoteClick keeps the model list and the grouping
 * box mutually exclusive, and Ok stores the choices before the caller receives them from Scelta.
 */
#include "survey/points/TFinStampaTriangoli.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/ScelteRadioQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/TFinStampaPunti.h"
#include "survey/points/VELStampaPunti.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const GruppoImpostazioni<ScelteStampaTriangoli>& ImpostazioniScelte(bool contDisc) {
    return contDisc ? ImpostazioniStampaContDisc : ImpostazioniStampaTriangoli;
}
// The part that tells the two dialogs' keys apart within the settings. It has to go with the group
// returned by ImpostazioniScelte for the same flag, both when reading and when writing.
const char* ParteScelte(bool contDisc) {
    return contDisc ? "Cont" : "Triangoli";
}

} // namespace

TFinStampaTriangoli::TFinStampaTriangoli(const QStringList& nomi, bool contDisc, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante), ContDisc(contDisc) {
    setObjectName(contDisc ? "FinStampaContDisc" : "FinStampaTriangoli");
    setWindowTitle(Traduci(contDisc ? "Stampa archivio dei contorni-discontinuità"
                                    : "Stampa archivio dei triangoli"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The order of the two texts fixes the button ids used throughout: 0 for all models, 1 for one
    // model. The model list is then placed inside the same box, under the buttons.
    QGroupBox* riquadro = RiquadroScelte(
        this, "GruppoQuote", QString(),
        {QStringLiteral("Tutti gli strati/modelli"), QStringLiteral("Uno strato/modello")},
        GruppoQuote);
    ElencoQuote = ElencoNominato(riquadro, "ElencoQuote");
    ElencoQuote->addItems(nomi);
    riquadro->layout()->addWidget(ElencoQuote);
    StampaOrdinata = CasellaNominata(this, "StampaOrdinata", "Stampa ordinata per strato/modello");
    PrecAree = DecimaliStampaArchivio(this, "PrecAree");
    PrecQuote = DecimaliStampaArchivio(this, "PrecQuote");
    StampaInfo = CasellaNominata(this, "StampaInfo", "Includi le informazioni sul lavoro");
    auto* forma = Impila(this, {riquadro, StampaOrdinata});
    auto* decimali = new QFormLayout;
    decimali->addRow(Traduci("Decimali aree:"), PrecAree);
    decimali->addRow(Traduci("Decimali quote:"), PrecQuote);
    forma->addLayout(decimali);
    forma->addWidget(StampaInfo);
    CreaOkAnnulla();
    forma->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinStampaTriangoli::OkButtonClick);
    // The lines have no numbers to print.
    for (QSpinBox* campo : {PrecAree, PrecQuote}) {
        campo->setVisible(!contDisc);
        // The label is a widget of its own, so hiding the field alone would leave its text
        // standing. labelForField finds it only once the row has been added to the form.
        decimali->labelForField(campo)->setVisible(!contDisc);
    }
    connect(GruppoQuote, &QButtonGroup::idClicked, this, &TFinStampaTriangoli::GruppoQuoteClick);
}

void TFinStampaTriangoli::FormShow() {
    // The lines' listing keeps no decimals: the triangles' stored ones are shown.
    ScelteStampaTriangoli scelte = ImpostazioniStampaTriangoli.Leggi("Triangoli");
    // This second read works on the values already in scelte, so what the lines' group does not
    // hold keeps the triangles' value.
    ImpostazioniScelte(ContDisc).Leggi(scelte, ParteScelte(ContDisc));
    // Despite its name, a stored TuttiStrati of 1 means one model; other values select all models.
    // OkButtonClick writes it back with the same meaning.
    SelezionaScelta(GruppoQuote, scelte.TuttiStrati == 1 ? 1 : 0);
    ElencoQuote->setCurrentIndex(ElencoQuote->count() > 0 ? 0 : -1);
    StampaOrdinata->setChecked(scelte.Ordinata);
    PrecAree->setValue(scelte.DecAree);
    PrecQuote->setValue(scelte.DecQuote);
    StampaInfo->setChecked(scelte.Info);
    if (ContDisc) {
        // The lines' dialog opens with the grouping offered and the list closed, whatever
        // the stored choice, until the user clicks the group.
        StampaOrdinata->setEnabled(true);
        ElencoQuote->setEnabled(false);
    } else {
        // idClicked is not emitted when a button is merely checked by code, so the enabled states
        // are set here by a direct call.
        GruppoQuoteClick();
    }
}

// Grouping by model makes sense only when several are printed, so one of the two controls is
// enabled at a time. With no button checked the id is -1, which counts as all models.
void TFinStampaTriangoli::GruppoQuoteClick() {
    const bool uno = GruppoQuote->checkedId() == 1;
    ElencoQuote->setEnabled(uno);
    StampaOrdinata->setEnabled(!uno);
}

// The first member is true for all models, the reverse of the stored TuttiStrati: button 1 gives
// false here and 1 in the settings.
SceltaStampaTriangoli TFinStampaTriangoli::Scelta() const {
    return {GruppoQuote->checkedId() != 1, ElencoQuote->currentText(), StampaOrdinata->isChecked(),
            StampaInfo->isChecked()};
}

void TFinStampaTriangoli::OkButtonClick() {
    const ScelteStampaTriangoli scelte{GruppoQuote->checkedId() == 1 ? 1 : 0,
                                       StampaOrdinata->isChecked(), PrecAree->value(),
                                       PrecQuote->value(), StampaInfo->isChecked()};
    ImpostazioniScelte(ContDisc).Scrivi(scelte, ParteScelte(ContDisc));
    accept();
}

namespace {

// Shared by the two public functions, which differ only in the flag. The stored choices have to be
// loaded before exec, and scelta is written only after Ok.
bool MostraDialogoArchivio(const QStringList& nomi, bool contDisc, SceltaStampaTriangoli& scelta) {
    TFinStampaTriangoli dialogo(nomi, contDisc, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta();
    return true;
}

} // namespace

bool MostraStampaTriangoli(const QStringList& nomi, SceltaStampaTriangoli& scelta) {
    return MostraDialogoArchivio(nomi, false, scelta);
}

bool MostraStampaContDisc(const QStringList& nomi, SceltaStampaTriangoli& scelta) {
    return MostraDialogoArchivio(nomi, true, scelta);
}
