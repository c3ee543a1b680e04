/*
 * Runs the options dialog of the triangle drawing, adding one choice of its own, the entity kind,
 * to the groups of its base class. The constructor arranges the groups for the plain or the sheet
 * variant. FormShow fills the common part and then the entity kind, Valori collects them in the
 * same split, and OkButtonClick stores them before closing.
 */
#include "survey/dtm/TFinDisegnaTriangoli.h"

#include "foundation/Clessidra.h"
#include "platform/Traduzione.h"
#include "survey/base/ScelteRadioQt.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFinDisegnaTriangoli::TFinDisegnaTriangoli(bool tavola, QWidget* genitore)
    : FinestraDisegnoModelli(tavola, genitore) {
    setObjectName("FinDisegnaTriangoli");
    setWindowTitle(Traduci("Disegna triangoli"));
    // GruppoEntita gets its value through the last argument, so it must not be used before this
    // call.
    QGroupBox* entita = RiquadroScelte(
        this, "GruppoEntita", "Entità:",
        {"Linee in quota", "Linee a quota 0", "Polilinee in quota", "Polilinee a quota 0"},
        GruppoEntita);

    auto* sinistra = new QVBoxLayout;
    sinistra->addWidget(Tavola ? RiquadroQuote : RiquadroDisegna);
    sinistra->addWidget(RiquadroLayer);
    sinistra->addWidget(entita);
    sinistra->addWidget(RiquadroNuovo);
    auto* destra = new QVBoxLayout;
    destra->addWidget(RiquadroScala);
    destra->addWidget(RiquadroNumeri);
    destra->addWidget(RiquadroGestione);
    destra->addWidget(GruppoAffianca);
    DisponiColonne({sinistra, destra});
    // The plain drawing has no sheet groups; the sheet chooses its models in its own list.
    (Tavola ? RiquadroDisegna : RiquadroQuote)->hide();
    RiquadroGestione->setVisible(Tavola);
    GruppoAffianca->setVisible(Tavola);

    connect(OkButton, &QPushButton::clicked, this, &TFinDisegnaTriangoli::OkButtonClick);
}

void TFinDisegnaTriangoli::FormShow() {
    Clessidra clessidra;
    const ImpostazioniDisegnoTriangoli i = LeggiImpostazioniDisegnoTriangoli(Tavola, true);
    MostraComuni(i);
    SelezionaScelta(GruppoEntita, i.Entita);
    // These handlers are called by hand after the stored values are in place, so they see the
    // loaded choices.
    GruppoDisegnaClick();
    GruppoGestioneClick();
}

ImpostazioniDisegnoTriangoli TFinDisegnaTriangoli::Valori() const {
    ImpostazioniDisegnoTriangoli i;
    LeggiComuni(i);
    i.Entita = GruppoEntita->checkedId();
    return i;
}

void TFinDisegnaTriangoli::OkButtonClick() {
    // A false result leaves the dialog open with nothing stored; checkedId is -1 when no entity
    // kind is chosen.
    if (!SceltePronte(GruppoEntita->checkedId(),
                      "ATTENZIONE: E' necessario specificare il tipo di entità da salvare!"))
        return;
    ScriviImpostazioniDisegnoTriangoli(Tavola, Valori());
    accept();
}

std::optional<ImpostazioniDisegnoTriangoli> MostraDisegnaTriangoli(bool tavola) {
    return ValoriDialogo<TFinDisegnaTriangoli>(tavola);
}
