#include "survey/points/TFinStampaPunti.h"

#include "platform/FileIni.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString SezioneStampePunti = QStringLiteral("STAMPE");

} // namespace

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
    const FileIni ini(FileImpostazioniRilievo());
    ElencoQuote->setCurrentIndex(ElencoQuote->count() > 0 ? 0 : -1);
    PrecCoord->setValue(ini.LeggiIntero(SezioneStampePunti, "DecCoord", 3));
    PrecQuote->setValue(ini.LeggiIntero(SezioneStampePunti, "DecQuote", 3));
    PuntiQuotaScon->setChecked(ini.LeggiBooleano(SezioneStampePunti, "PuntiQuotaScon", false));
    StampaInfo->setChecked(ini.LeggiBooleano(SezioneStampePunti, "StampaInfo", false));
}

SceltaStampaPunti TFinStampaPunti::Scelta() const {
    return {ElencoQuote->currentText(), PuntiQuotaScon->isChecked(), StampaInfo->isChecked()};
}

void TFinStampaPunti::OkButtonClick() {
    FileIni ini(FileImpostazioniRilievo());
    ini.ScriviIntero(SezioneStampePunti, "DecCoord", PrecCoord->value());
    ini.ScriviIntero(SezioneStampePunti, "DecQuote", PrecQuote->value());
    ini.ScriviBooleano(SezioneStampePunti, "PuntiQuotaScon", PuntiQuotaScon->isChecked());
    ini.ScriviBooleano(SezioneStampePunti, "StampaInfo", StampaInfo->isChecked());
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
