/*
 * Asks for a model and for what to do with its triangles, and hands the two answers back as one
 * value. MostraVolumiCancTri runs the dialog modally; FormShow fills the list and presets the
 * mode, OkButtonClick accepts only when both choices are made, and Scelta then reads them from the
 * widgets. Nothing is deleted or stored here: acting on the answer is left to the caller.
 */
#include "survey/volumes/TFinVolumiCancTri.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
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
#include <QVBoxLayout>

TFinVolumiCancTri::TFinVolumiCancTri(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinVolumiCancTri");
    setWindowTitle(Traduci("Cancella triangoli"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* quota = RiquadroNominato(this, "GruppoQuota", "Selezionare lo strato/modello:");
    ElencoQuote = ElencoNominato(quota, "ElencoQuote");
    (new QVBoxLayout(quota))->addWidget(ElencoQuote);

    auto* modo = RiquadroNominato(this, "ModoCanc", "Modalità di cancellazione:");
    ModoCanc = new QButtonGroup(this);
    auto* voci = new QVBoxLayout(modo);
    const char* testi[] = {"Elimina triangoli", "Annulla le quote ai triangoli"};
    for (int i = 0; i < 2; ++i) {
        auto* voce = new QRadioButton(Traduci(QString::fromUtf8(testi[i])), modo);
        voce->setObjectName(QStringLiteral("ModoCanc%1").arg(i));
        // The button id is the index in testi: 0 deletes the triangles, 1 clears their elevations.
        // FormShow's button(1) and Scelta's checkedId() rely on it, so reordering the texts would
        // change what callers receive.
        ModoCanc->addButton(voce, i);
        voci->addWidget(voce);
    }

    auto* colonna = Impila(this, {quota, modo});
    CreaOkAnnulla({.OkPredefinito = false, .Invio = InvioPulsante::AncheAttivo});
    colonna->addLayout(RigaPulsanti());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(OkButton, &QPushButton::clicked, this, &TFinVolumiCancTri::OkButtonClick);
}

void TFinVolumiCancTri::FormShow() {
    // Emptied first, since addItems appends and a second show would list the models twice.
    ElencoQuote->clear();
    ElencoQuote->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    // With no models the index stays -1, which OkButtonClick refuses.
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
    // The answers live in the widgets, so they are copied before the delete; on Cancel the
    // optional stays empty.
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
