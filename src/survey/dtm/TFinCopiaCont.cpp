/*
 * Asks for a source and a destination model and for what to copy to, or delete in, the second, in
 * variants chosen by the type number. The constructor builds the controls and disables those the
 * variant doesn't offer, FormShow refills both lists, OkButtonClick validates and stores the
 * choices, and Scelta turns the controls into the result. Accepting stores the choices in each
 * variant, but only type 0 loads them back.
 */
#include "survey/dtm/TFinCopiaCont.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The copy's last choices.
struct SceltaCopia {
    // OkButtonClick fills this struct by position. Swapping two of the flags would still compile
    // and would save each under the other's key.
    QString Strato1, Strato2;
    bool CopiaCont = true, CopiaDisc = true, CancCont = false, CancDisc = false;
};
// The last value of the four flag rows repeats the member initialiser above, so change both
// together.
constexpr CampoImpostazioni<SceltaCopia> CampiCopia[] = {
    {ZovIni::PrimoModello, &SceltaCopia::Strato1},
    {ZovIni::SecondoModello, &SceltaCopia::Strato2},
    {"VOLUMI", "CopiaCont", &SceltaCopia::CopiaCont, true},
    {"VOLUMI", "CopiaDisc", &SceltaCopia::CopiaDisc, true},
    {"VOLUMI", "CancCont", &SceltaCopia::CancCont, false},
    {"VOLUMI", "CancDisc", &SceltaCopia::CancDisc, false},
};
constexpr GruppoImpostazioni<SceltaCopia> ImpostazioniCopia{FileImpostazioniRilievo, CampiCopia};

const char* TitoloCopia(int tipo) {
    switch (tipo) {
    case 0:
        return "Copia dei contorni tra strati";
    case 1:
        return "Copia Contorni";
    case 2:
        return "Crea Contorni";
    default:
        return "Copia dei contorni in un nuovo strato/modello";
    }
}

// The match is exact and case-sensitive. A stored name that is no longer listed falls back to the
// first entry; on an empty list the index stays -1, which OkButtonClick refuses.
void SelezionaCopia(QComboBox* elenco, const QString& testo) {
    const int indice = elenco->findText(testo);
    elenco->setCurrentIndex(indice >= 0 ? indice : 0);
}

} // namespace

TFinCopiaCont::TFinCopiaCont(int tipo, QWidget* genitore) : FinestraModulo(genitore), Tipo(tipo) {
    setObjectName("FinCopiaCont");
    setWindowTitle(Traduci(QString::fromUtf8(TitoloCopia(tipo))));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QGroupBox* strati = RiquadroDueModelli(this, Strato1, Strato2);

    // A group of two boxes, one above the other.
    const auto coppia = [this](const char* nome, const char* titolo, QCheckBox*& prima,
                               const char* nomePrima, const char* testoPrima, QCheckBox*& seconda,
                               const char* nomeSeconda, const char* testoSeconda) {
        // prima and seconda are references to the member pointers, so each call also sets the two
        // members it is given. Both calls must come before the setEnabled lines below.
        auto* gruppo = new QGroupBox(Traduci(QString::fromUtf8(titolo)), this);
        gruppo->setObjectName(QLatin1String(nome));
        prima = CasellaNominata(gruppo, nomePrima, testoPrima);
        seconda = CasellaNominata(gruppo, nomeSeconda, testoSeconda);
        Impila(gruppo, {prima, seconda});
        return gruppo;
    };
    QGroupBox* dati = coppia("GBDati", "Copia da S/M 1 a S/M 2:", CopiaCont, "CopiaCont",
                             "Copia contorni", CopiaDisc, "CopiaDisc", "Copia discontinuità");
    QGroupBox* elimina =
        coppia("Elimina", "Elimina in Strato/Modello 2:", ElimC, "ElimC",
               "Elimina contorni esistenti", ElimD, "ElimD", "Elimina discontinuità esistenti");

    CreaOkAnnulla({.OkPredefinito = false, .Invio = InvioPulsante::AncheAttivo});

    auto* colonna = Impila(this, {strati, dati, elimina});
    colonna->addLayout(RigaPulsanti());
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Boundaries only, but for the plain copy; the new model has no second list to choose.
    const bool completo = tipo == 0;
    // Type 0 leaves everything enabled, types 1 and 2 leave the two models and the contour boxes,
    // and type 3 leaves just the first model. A disabled box keeps its tick, which is why Scelta
    // tests both states.
    CopiaDisc->setEnabled(completo);
    ElimD->setEnabled(completo);
    CopiaCont->setEnabled(tipo != 3);
    ElimC->setEnabled(tipo != 3);
    Strato2->setEnabled(tipo != 3);
    connect(OkButton, &QPushButton::clicked, this, &TFinCopiaCont::OkButtonClick);
}

void TFinCopiaCont::FormShow() {
    const QStringList nomi = LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    Strato1->clear();
    Strato1->addItems(nomi);
    Strato2->clear();
    if (Tipo == 3)
        Strato2->addItem(VoceNuovoModello());
    // For type 3 the new-model entry is already at index 0, so the selection below lands on it and
    // the disabled list keeps it there.
    Strato2->addItems(nomi);
    Strato1->setCurrentIndex(0);
    Strato2->setCurrentIndex(0);
    // Types 1 and 2 stop here with both lists on the same first model, so OK is refused until one
    // of them is changed.
    if (Tipo != 0)
        return;
    const SceltaCopia scelta = ImpostazioniCopia.Leggi();
    SelezionaCopia(Strato1, scelta.Strato1);
    SelezionaCopia(Strato2, scelta.Strato2);
    CopiaCont->setChecked(scelta.CopiaCont);
    CopiaDisc->setChecked(scelta.CopiaDisc);
    ElimC->setChecked(scelta.CancCont);
    ElimD->setChecked(scelta.CancDisc);
}

void TFinCopiaCont::OkButtonClick() {
    const auto rifiuta = [](const char* testo) {
        MostraMessaggio(Traduci(QString::fromUtf8(testo)), MB_OK | MB_ICONWARNING);
    };
    if (Strato1->currentIndex() < 0)
        return rifiuta("Attenzione: è necessario specificare il primo strato/modello");
    if (Strato2->currentIndex() < 0)
        return rifiuta("Attenzione: è necessario specificare il secondo strato/modello");
    // Case and outer spaces are ignored: "Rilievo " and "RILIEVO" count as the same model.
    if (Strato1->currentText().trimmed().toUpper() == Strato2->currentText().trimmed().toUpper())
        return rifiuta("Attenzione: Utilizzare due strati/modelli diversi");
    ImpostazioniCopia.Scrivi({Strato1->currentText(), Strato2->currentText(),
                              CopiaCont->isChecked(), CopiaDisc->isChecked(), ElimC->isChecked(),
                              ElimD->isChecked()});
    accept();
}

SceltaCopiaCont TFinCopiaCont::Scelta() const {
    // Only the boxes the variant shows count.
    const auto spuntata = [](const QCheckBox* c) { return c->isEnabled() && c->isChecked(); };
    return {Strato1->currentText(), Strato2->currentText(), spuntata(CopiaCont),
            spuntata(CopiaDisc),    spuntata(ElimC),        spuntata(ElimD)};
}

std::optional<SceltaCopiaCont> MostraCopiaCont(int tipo) {
    auto* finestra = new TFinCopiaCont(tipo, QApplication::activeWindow());
    std::optional<SceltaCopiaCont> scelta;
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    // The result has to be taken before this, since the choices live only in the dialog's
    // controls.
    delete finestra;
    return scelta;
}
