#include "survey/volumes/TFinVolumiCancTri.h"

#include "survey/volumes/TFinVolumiScomponiTri.h"

#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFinVolumiCancTri::TFinVolumiCancTri(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinVolumiCancTri");
    setWindowTitle(Traduci("Cancella triangoli"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* quota = new QGroupBox(Traduci("Selezionare lo strato/modello:"), this);
    quota->setObjectName("GruppoQuota");
    ElencoQuote = new QComboBox(quota);
    ElencoQuote->setObjectName("ElencoQuote");
    (new QVBoxLayout(quota))->addWidget(ElencoQuote);

    auto* modo = new QGroupBox(Traduci("Modalità di cancellazione:"), this);
    modo->setObjectName("ModoCanc");
    ModoCanc = new QButtonGroup(this);
    auto* voci = new QVBoxLayout(modo);
    const char* testi[] = {"Elimina triangoli", "Annulla le quote ai triangoli"};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromUtf8(testi[i])), modo);
        voce->setObjectName(QStringLiteral("ModoCanc%1").arg(i));
        ModoCanc->addButton(voce, i);
        voci->addWidget(voce);
    }

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(quota);
    colonna->addWidget(modo);
    colonna->addLayout(PulsantiVolumi(this, OkButton, AnnullaButton));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiCancTri::OkButtonClick);
}

void TFinVolumiCancTri::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFinVolumiCancTri::FormShow() {
    ElencoQuote->clear();
    ElencoQuote->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    ElencoQuote->setCurrentIndex(0);
    ModoCanc->button(1)->setChecked(true);
}

void TFinVolumiCancTri::OkButtonClick() {
    const auto rifiuta = [](const char* testo) {
        MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    };
    if (ElencoQuote->currentIndex() < 0)
        return rifiuta("Attenzione: è necessario specificare lo strato/modello");
    if (ModoCanc->checkedId() < 0)
        return rifiuta("Attenzione: è necessario specificare la modalità di cancellazione");
    accept();
}

SceltaCancTri TFinVolumiCancTri::Scelta() const {
    return {ElencoQuote->currentText(), ModoCanc->checkedId()};
}

std::optional<SceltaCancTri> MostraVolumiCancTri() {
    auto* finestra = new TFinVolumiCancTri(QApplication::activeWindow());
    std::optional<SceltaCancTri> scelta;
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
