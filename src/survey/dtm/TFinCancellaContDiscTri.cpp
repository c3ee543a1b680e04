#include "survey/dtm/TFinCancellaContDiscTri.h"

#include "foundation/FunzioniVarie.h"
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
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QCheckBox* Casella(QWidget* genitore, const char* nome, const char* testo) {
    auto* casella = new QCheckBox(Traduci(QString::fromUtf8(testo)), genitore);
    casella->setObjectName(QLatin1String(nome));
    return casella;
}

} // namespace

TFinCancellaContDiscTri::TFinCancellaContDiscTri(int tag, QWidget* genitore)
    : QDialog(genitore), Tag(tag) {
    setObjectName("FinCancellaContDiscTri");
    setWindowTitle(Traduci(tag == 0 ? "Elimina Contorni Discontinuità" : "Elimina Triangoli"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* modello = new QGroupBox(Traduci("Scegliere lo strato/modello:"), this);
    Strato1 = new QComboBox(modello);
    Strato1->setObjectName("Strato1");
    (new QFormLayout(modello))->addRow(Traduci("Strato/Modello:"), Strato1);

    auto* elimina = new QGroupBox(Traduci("Elimina in Strato/Modello selezionato:"), this);
    ElimCont = Casella(elimina, "ElimCont", "Elimina contorni esistenti");
    ElimDisc = Casella(elimina, "ElimDisc", "Elimina discontinuità esistenti");
    ElimTri = Casella(elimina, "ElimTri", "Elimina triangoli esistenti");
    auto* caselle = new QVBoxLayout(elimina);
    caselle->addWidget(ElimCont);
    caselle->addWidget(ElimDisc);
    caselle->addWidget(ElimTri);
    ElimCont->setVisible(tag == 0);
    ElimDisc->setVisible(tag == 0);
    ElimTri->setVisible(tag == 1);

    EliminaBotton = new QPushButton(Traduci("Elimina"), this);
    EliminaBotton->setObjectName("EliminaBotton");
    AnnullaBotton = new QPushButton(Traduci("Annulla"), this);
    AnnullaBotton->setObjectName("AnnullaBotton");
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(EliminaBotton);
    pulsanti->addWidget(AnnullaBotton);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(modello);
    colonna->addWidget(elimina);
    colonna->addLayout(pulsanti);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(EliminaBotton, &QPushButton::clicked, this,
            &TFinCancellaContDiscTri::EliminaBottonClick);
    connect(AnnullaBotton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFinCancellaContDiscTri::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    if (!evento->spontaneous())
        FormShow();
}

void TFinCancellaContDiscTri::FormShow() {
    Strato1->clear();
    Strato1->addItem(VoceTuttiModelli());
    Strato1->addItems(LeggiNomiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro));
    Strato1->setCurrentIndex(0);
}

void TFinCancellaContDiscTri::EliminaBottonClick() {
    if (Strato1->currentIndex() < 0) {
        MostraMessaggio(Traduci("Attenzione: è necessario specificare lo strato/modello"),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    accept();
}

SceltaCancellaContDiscTri TFinCancellaContDiscTri::Scelta() const {
    return {Strato1->currentText(), ElimCont->isChecked(), ElimDisc->isChecked(),
            ElimTri->isChecked()};
}

std::optional<SceltaCancellaContDiscTri> MostraCancellaContDiscTri(int tipo) {
    auto* finestra = new TFinCancellaContDiscTri(tipo, QApplication::activeWindow());
    std::optional<SceltaCancellaContDiscTri> scelta;
    if (finestra->exec() == QDialog::Accepted)
        scelta = finestra->Scelta();
    delete finestra;
    return scelta;
}
