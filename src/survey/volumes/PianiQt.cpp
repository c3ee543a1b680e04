#include "survey/volumes/PianiQt.h"

#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/ImpostazioniVolumi.h"
#include "survey/volumes/VELInsiemeProgetto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QGroupBox* CreaGruppoStrati(QDialog* dialogo, const QString& titolo, QComboBox*& elenco) {
    auto* gruppo = new QGroupBox(titolo, dialogo);
    gruppo->setObjectName("GruppoElencoStrati");
    elenco = new QComboBox(gruppo);
    elenco->setObjectName("ElencoStrati");
    (new QVBoxLayout(gruppo))->addWidget(elenco);
    return gruppo;
}

QHBoxLayout* CreaPulsantiPiano(QDialog* dialogo, QCheckBox*& salvaDati, QPushButton*& ok,
                               QPushButton*& annulla) {
    salvaDati = new QCheckBox(Traduci("Salva dati"), dialogo);
    salvaDati->setObjectName("CBSalvaDati");
    ok = new QPushButton(Traduci("Ok"), dialogo);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    annulla = new QPushButton(Traduci("Annulla"), dialogo);
    annulla->setObjectName("AnnullaButton");
    QObject::connect(annulla, &QPushButton::clicked, dialogo, &QDialog::reject);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(salvaDati);
    pulsanti->addStretch();
    pulsanti->addWidget(ok);
    pulsanti->addWidget(annulla);
    return pulsanti;
}

void MostraStratiPiano(QComboBox* elenco, QCheckBox* salvaDati) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    elenco->clear();
    elenco->addItems(LeggiNomiModelliPunti(nullptr, lavoro));
    elenco->setCurrentIndex(0);
    const QString ultimo = VolumiIni::Quota.Valore().toUpper();
    const int scelto = elenco->findText(LeggiNomeModello(lavoro, ultimo));
    if (!ultimo.isEmpty() && scelto >= 0)
        elenco->setCurrentIndex(scelto);
    salvaDati->setChecked(VolumiIni::SalvaDati.Valore());
}

void ScriviStratoPiano(const QComboBox* elenco) {
    const QString campo =
        CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, elenco->currentText());
    VolumiIni::Quota.Scrivi(campo.trimmed().toUpper());
}

void MostraModelliProgetto(QLabel* etichettaBase, QLabel* base, QLabel* etichettaRiferimento,
                           QComboBox* riferimento, QPushButton* conferma) {
    QStringList voci = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    Progetto::AggiungiDescrizioniModelli(voci);
    riferimento->blockSignals(true);
    riferimento->clear();
    const bool conBase = !voci.isEmpty();
    base->setText(conBase ? voci.takeFirst() : QString());
    riferimento->addItems(voci);
    riferimento->setCurrentIndex(voci.isEmpty() ? -1 : 0);
    riferimento->blockSignals(false);
    base->setVisible(conBase);
    etichettaBase->setVisible(conBase);
    riferimento->setVisible(!voci.isEmpty());
    etichettaRiferimento->setVisible(!voci.isEmpty());
    conferma->setEnabled(conBase && !voci.isEmpty());
}

bool SospendiSalvataggi() {
    const bool valore = ZovIni::SalvataggiAutomatici.Valore();
    ZovIni::SalvataggiAutomatici.Scrivi(false);
    return valore;
}

void RipristinaSalvataggi(bool valore) {
    ZovIni::SalvataggiAutomatici.Scrivi(valore);
}

void DisponiDialogoProgetto(QDialog* dialogo, QLayout* scelte, QWidget* immagine,
                            QPushButton* elimina, QPushButton* conferma, QPushButton* indietro) {
    auto* centro = new QHBoxLayout;
    centro->addLayout(scelte);
    centro->addWidget(immagine);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(elimina);
    pulsanti->addStretch();
    pulsanti->addWidget(conferma);
    pulsanti->addWidget(indietro);
    auto* colonna = new QVBoxLayout(dialogo);
    colonna->addLayout(centro);
    colonna->addLayout(pulsanti);
    colonna->setSizeConstraint(QLayout::SetFixedSize);
}

void CreaPulsantiProgetto(QDialog* dialogo, const QString& testoElimina, QPushButton* definisci,
                          QPushButton*& elimina, QPushButton*& conferma, QPushButton*& indietro) {
    elimina = new QPushButton(testoElimina, dialogo);
    elimina->setObjectName("EliminaButton");
    elimina->setEnabled(false);
    indietro = new QPushButton(dialogo->style()->standardIcon(QStyle::SP_ArrowBack),
                               Traduci("Indietro"), dialogo);
    indietro->setObjectName("BtCancella");
    conferma = new QPushButton(Traduci("Conferma"), dialogo);
    conferma->setObjectName("BtConferma");
    conferma->setEnabled(false);
    for (QPushButton* b : {definisci, elimina, indietro})
        b->setAutoDefault(false);
    conferma->setDefault(true);
}
