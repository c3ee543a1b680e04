#include "survey/points/TFinStampaPunti.h"

#include "platform/Traduzione.h"
#include "survey/jobs/PulsantiLavoriQt.h"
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

QSpinBox* DecimaliStampaArchivio(QWidget* genitore, const char* nome) {
    auto* campo = new QSpinBox(genitore);
    campo->setObjectName(nome);
    campo->setRange(0, 99);
    return campo;
}

void PulsantiStampaArchivio(QDialog* dialogo, QVBoxLayout* forma, QPushButton*& okButton,
                            QPushButton*& annullaButton, const std::function<void()>& ok) {
    okButton = PulsanteLavori(dialogo, "OkButton", "Ok");
    annullaButton = PulsanteLavori(dialogo, "AnnullaButton", "Annulla");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(okButton);
    pulsanti->addWidget(annullaButton);
    forma->addLayout(pulsanti);
    okButton->setDefault(true);
    QObject::connect(okButton, &QPushButton::clicked, dialogo, ok);
    QObject::connect(annullaButton, &QPushButton::clicked, dialogo, &QDialog::reject);
}

TFinStampaPunti::TFinStampaPunti(const QStringList& nomi, QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinStampaPunti");
    setWindowTitle(Traduci("Stampa archivio dei punti"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ElencoQuote = new QComboBox(this);
    ElencoQuote->setObjectName("ElencoQuote");
    ElencoQuote->addItems(nomi);
    PrecCoord = DecimaliStampaArchivio(this, "PrecCoord");
    PrecQuote = DecimaliStampaArchivio(this, "PrecQuote");
    PuntiQuotaScon = new QCheckBox(Traduci("Stampare anche i punti con quota sconosciuta"), this);
    PuntiQuotaScon->setObjectName("PuntiQuotaScon");
    StampaInfo = new QCheckBox(Traduci("Includi le informazioni sul lavoro"), this);
    StampaInfo->setObjectName("StampaInfo");
    auto* forma = new QVBoxLayout(this);
    auto* campi = new QFormLayout;
    campi->addRow(Traduci("Strato/Modello:"), ElencoQuote);
    campi->addRow(Traduci("Decimali coordinate:"), PrecCoord);
    campi->addRow(Traduci("Decimali quote:"), PrecQuote);
    forma->addLayout(campi);
    forma->addWidget(PuntiQuotaScon);
    forma->addWidget(StampaInfo);
    PulsantiStampaArchivio(this, forma, OkButton, AnnullaButton, [this] { OkButtonClick(); });
}

void TFinStampaPunti::FormShow() {
    const ScelteStampaPunti scelte = ImpostazioniStampaPunti.Leggi();
    ElencoQuote->setCurrentIndex(ElencoQuote->count() > 0 ? 0 : -1);
    PrecCoord->setValue(scelte.DecCoord);
    PrecQuote->setValue(scelte.DecQuote);
    PuntiQuotaScon->setChecked(scelte.PuntiQuotaScon);
    StampaInfo->setChecked(scelte.StampaInfo);
}

SceltaStampaPunti TFinStampaPunti::Scelta() const {
    return {ElencoQuote->currentText(), PuntiQuotaScon->isChecked(), StampaInfo->isChecked()};
}

void TFinStampaPunti::OkButtonClick() {
    ImpostazioniStampaPunti.Scrivi({PrecCoord->value(), PrecQuote->value(),
                                    PuntiQuotaScon->isChecked(), StampaInfo->isChecked()});
    accept();
}

bool MostraStampaPunti(const QStringList& nomi, SceltaStampaPunti& scelta) {
    TFinStampaPunti dialogo(nomi, QApplication::activeWindow());
    dialogo.FormShow();
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    scelta = dialogo.Scelta();
    return true;
}
