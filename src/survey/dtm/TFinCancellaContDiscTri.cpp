/*
 * Asks in a modal dialog for a model and for what to delete from it, and hands the answer back
 * without deleting anything itself. The tag fixes at construction which tick boxes are visible.
 * FormShow refills the models, EliminaBottonClick accepts only with one selected, and Scelta reads
 * the widgets once exec has returned. MostraCancellaContDiscTri runs this sequence and returns an
 * empty optional when the dialog was not accepted.
 */
#include "survey/dtm/TFinCancellaContDiscTri.h"

#include "forms/ControlliQt.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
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

TFinCancellaContDiscTri::TFinCancellaContDiscTri(int tag, QWidget* genitore)
    : FinestraModulo(genitore), Tag(tag) {
    setObjectName("FinCancellaContDiscTri");
    setWindowTitle(Traduci(tag == 0 ? "Elimina Contorni Discontinuità" : "Elimina Triangoli"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked back, so
    // there is no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* modello = new QGroupBox(Traduci("Scegliere lo strato/modello:"), this);
    Strato1 = ElencoNominato(modello, "Strato1");
    (new QFormLayout(modello))->addRow(Traduci("Strato/Modello:"), Strato1);

    auto* elimina = new QGroupBox(Traduci("Elimina in Strato/Modello selezionato:"), this);
    ElimCont = CasellaNominata(elimina, "ElimCont", "Elimina contorni esistenti");
    ElimDisc = CasellaNominata(elimina, "ElimDisc", "Elimina discontinuità esistenti");
    ElimTri = CasellaNominata(elimina, "ElimTri", "Elimina triangoli esistenti");
    Impila(elimina, {ElimCont, ElimDisc, ElimTri});
    // Hidden boxes still exist, so Scelta can read all three whatever the tag.
    ElimCont->setVisible(tag == 0);
    ElimDisc->setVisible(tag == 0);
    ElimTri->setVisible(tag == 1);

    EliminaBotton = Pulsante(this, "EliminaBotton", "Elimina", nullptr, InvioPulsante::AncheAttivo);
    AnnullaBotton = Pulsante(this, "AnnullaBotton", "Annulla", nullptr, InvioPulsante::AncheAttivo);

    auto* colonna = Impila(this, {modello, elimina});
    colonna->addLayout(RigaPulsantiPiede({}, {EliminaBotton, AnnullaBotton}));
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(EliminaBotton, &QPushButton::clicked, this,
            &TFinCancellaContDiscTri::EliminaBottonClick);
    connect(AnnullaBotton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinCancellaContDiscTri::FormShow() {
    Strato1->clear();
    // The entry for all models goes first, so index 0 exists even in a job without models and is
    // the initial choice.
    Strato1->addItem(VoceTuttiModelli());
    Strato1->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    Strato1->setCurrentIndex(0);
}

void TFinCancellaContDiscTri::EliminaBottonClick() {
    if (Strato1->currentIndex() < 0) {
        MostraMessaggio(Traduci("Attenzione: è necessario specificare lo strato/modello"),
                        MB_OK | MB_ICONWARNING);
        // Returning without accept keeps the dialog open for another try.
        return;
    }
    accept();
}

SceltaCancellaContDiscTri TFinCancellaContDiscTri::Scelta() const {
    // The values are matched by position, so their order must stay that of the struct's members.
    return {Strato1->currentText(), ElimCont->isChecked(), ElimDisc->isChecked(),
            ElimTri->isChecked()};
}

std::optional<SceltaCancellaContDiscTri> MostraCancellaContDiscTri(int tipo) {
    auto* finestra = new TFinCancellaContDiscTri(tipo, QApplication::activeWindow());
    std::optional<SceltaCancellaContDiscTri> scelta;
    // The choice is read from the widgets, so it must be taken before the dialog is deleted.
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
