/*
 * Lets the user pick a section and one of three methods, and passes both to EseguiCompensazione at
 * every Ok. The dialog keeps no result of its own: the label and the checked button are read at
 * the moment of the click.
 */
#include "survey/sections/forms/TFinSezioniCompensa.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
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

TFinSezioniCompensa::TFinSezioniCompensa(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::DalChiamante) {
    setObjectName("FinSezioniCompensa");
    setWindowTitle(Traduci("Compensa sezioni"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GruppoSezione = GruppoSceltaSezione(this, NomeSezione, SelezionaButton);
    GruppoTipo = RiquadroNominato(this, "GruppoTipo", "Tipo di compensazione:");
    TipoComp = new QButtonGroup(this);
    auto* tipi = new QVBoxLayout(GruppoTipo);
    int id = 0;
    for (const char* voce : {"Ortogonale (proiezione)", "Proporzionale", "Non compensata"}) {
        auto* pulsante = new QRadioButton(Traduci(voce), GruppoTipo);
        // The ids run 0, 1, 2 in the order of the list and reach EseguiCompensazione unchanged, so
        // reordering the texts would change which method each one starts.
        TipoComp->addButton(pulsante, id++);
        tipi->addWidget(pulsante);
    }
    // With one button of the exclusive group checked from the start, checkedId() cannot be -1 and
    // OkButtonClick needs no test for a missing choice.
    TipoComp->button(0)->setChecked(true);
    CreaOkAnnulla({.Ok = "OK", .OkPredefinito = false});
    auto* forma = new QVBoxLayout(this);
    forma->setSizeConstraint(QLayout::SetFixedSize);
    forma->addWidget(GruppoSezione);
    forma->addWidget(GruppoTipo);
    forma->addLayout(RigaPulsanti());
    GruppoSezione->setMinimumWidth(320);

    connect(SelezionaButton, &QPushButton::clicked, this,
            &TFinSezioniCompensa::SelezionaButtonClick);
    connect(OkButton, &QPushButton::clicked, this, &TFinSezioniCompensa::OkButtonClick);
}

void TFinSezioniCompensa::SelezionaButtonClick() {
    NomeSezione->setText(ScegliSezione());
}

void TFinSezioniCompensa::OkButtonClick() {
    // The name goes on as the label shows it, empty included; no check is made here before the
    // call.
    EseguiCompensazione(NomeSezione->text(), TipoComp->checkedId());
}

void MostraFinSezioniCompensa() {
    TFinSezioniCompensa dialogo(QApplication::activeWindow());
    dialogo.exec();
}
