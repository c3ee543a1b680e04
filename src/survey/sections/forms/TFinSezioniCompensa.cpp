#include "survey/sections/forms/TFinSezioniCompensa.h"

#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/sections/computations/VELSezioniCompensa.h"
#include "survey/sections/forms/ModelliSezioneQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFinSezioniCompensa::TFinSezioniCompensa(QWidget* genitore) : QDialog(genitore) {
    setObjectName("FinSezioniCompensa");
    setWindowTitle(Traduci("Compensa sezioni"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSezione = GruppoSceltaSezione(this, NomeSezione, SelezionaButton);
    GruppoTipo = new QGroupBox(Traduci("Tipo di compensazione:"), this);
    GruppoTipo->setObjectName("GruppoTipo");
    TipoComp = new QButtonGroup(this);
    auto* tipi = new QVBoxLayout(GruppoTipo);
    int id = 0;
    for (const char* voce : {"Ortogonale (proiezione)", "Proporzionale", "Non compensata"}) {
        auto* pulsante = new QRadioButton(Traduci(voce), GruppoTipo);
        TipoComp->addButton(pulsante, id++);
        tipi->addWidget(pulsante);
    }
    TipoComp->button(0)->setChecked(true);
    OkButton = PulsanteLavori(this, "OkButton", "OK");
    AnnullaButton = PulsanteLavori(this, "AnnullaButton", "Annulla");
    auto* forma = new QVBoxLayout(this);
    forma->setSizeConstraint(QLayout::SetFixedSize);
    forma->addWidget(GruppoSezione);
    forma->addWidget(GruppoTipo);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(OkButton);
    pulsanti->addWidget(AnnullaButton);
    forma->addLayout(pulsanti);
    GruppoSezione->setMinimumWidth(320);

    connect(SelezionaButton, &QPushButton::clicked, this,
            &TFinSezioniCompensa::SelezionaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniCompensa::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinSezioniCompensa::SelezionaButtonClick() {
    NomeSezione->setText(ScegliSezione());
}

void TFinSezioniCompensa::OkButtonClick() {
    EseguiCompensazione(NomeSezione->text(), TipoComp->checkedId());
}

void MostraFinSezioniCompensa() {
    TFinSezioniCompensa dialogo(QApplication::activeWindow());
    dialogo.exec();
}
