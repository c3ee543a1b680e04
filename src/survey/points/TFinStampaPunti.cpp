/*
 * Asks for the options of the points listing and hands them back in two ways. FormShow loads the
 * stored choices into the controls; on Ok OkButtonClick writes them back, and MostraStampaPunti
 * then copies Scelta to its caller. The decimals travel only through the stored settings, so the
 * settings have to be written before the listing reads them.
 */
#include "survey/points/TFinStampaPunti.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {} // namespace

// The spin box enforces the range on values set by code too, so a stored 120 is shown as 99. The
// parent owns the field, and the triangles' dialog builds its decimals with this function as well.
QSpinBox* DecimaliStampaArchivio(QWidget* genitore, const char* nome) {
    auto* campo = new QSpinBox(genitore);
    campo->setObjectName(nome);
    campo->setRange(0, 99);
    return campo;
}

TFinStampaPunti::TFinStampaPunti(const QStringList& nomi, QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante) {
    setObjectName("FinStampaPunti");
    setWindowTitle(Traduci("Stampa archivio dei punti"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ElencoQuote = ElencoNominato(this, "ElencoQuote");
    ElencoQuote->addItems(nomi);
    PrecCoord = DecimaliStampaArchivio(this, "PrecCoord");
    PrecQuote = DecimaliStampaArchivio(this, "PrecQuote");
    PuntiQuotaScon =
        CasellaNominata(this, "PuntiQuotaScon", "Stampare anche i punti con quota sconosciuta");
    StampaInfo = CasellaNominata(this, "StampaInfo", "Includi le informazioni sul lavoro");
    auto* forma = new QVBoxLayout(this);
    auto* campi = new QFormLayout;
    campi->addRow(Traduci("Strato/Modello:"), ElencoQuote);
    campi->addRow(Traduci("Decimali coordinate:"), PrecCoord);
    campi->addRow(Traduci("Decimali quote:"), PrecQuote);
    forma->addLayout(campi);
    forma->addWidget(PuntiQuotaScon);
    forma->addWidget(StampaInfo);
    CreaOkAnnulla();
    forma->addLayout(RigaPulsanti());
    connect(OkButton, &QPushButton::clicked, this, &TFinStampaPunti::OkButtonClick);
}

void TFinStampaPunti::FormShow() {
    const ScelteStampaPunti scelte = ImpostazioniStampaPunti.Leggi();
    // The model is not among the stored choices: the list opens on its first entry, or on none
    // when there are no models.
    ElencoQuote->setCurrentIndex(ElencoQuote->count() > 0 ? 0 : -1);
    PrecCoord->setValue(scelte.DecCoord);
    PrecQuote->setValue(scelte.DecQuote);
    PuntiQuotaScon->setChecked(scelte.PuntiQuotaScon);
    StampaInfo->setChecked(scelte.StampaInfo);
}

// Carries no decimals; those are found in the settings written by OkButtonClick.
SceltaStampaPunti TFinStampaPunti::Scelta() const {
    return {ElencoQuote->currentText(), PuntiQuotaScon->isChecked(), StampaInfo->isChecked()};
}

void TFinStampaPunti::OkButtonClick() {
    ImpostazioniStampaPunti.Scrivi({PrecCoord->value(), PrecQuote->value(),
                                    PuntiQuotaScon->isChecked(), StampaInfo->isChecked()});
    accept();
}

// FormShow is called by hand before exec, otherwise the controls would open without the stored
// choices. On Annulla the caller's scelta is left untouched.
bool MostraStampaPunti(const QStringList& nomi, SceltaStampaPunti& scelta) {
    TFinStampaPunti dialogo(nomi, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta();
    return true;
}
