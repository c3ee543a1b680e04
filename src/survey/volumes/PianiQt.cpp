/*
 * Shared parts of the dialogs that pick a point model for a plane or compare two project models.
 * The free functions build widgets, fill them from the current job's models and keep the chosen
 * field in the settings. FinestraProgetto adds the common frame: its figure and buttons must exist
 * before DisponiProgetto lays them out and connects them. ApriProgetto turns automatic saving off,
 * and closing through done puts back the value it found.
 */
#include "survey/volumes/PianiQt.h"

#include "forms/ControlliQt.h"
#include "platform/Traduzione.h"
#include "survey/jobs/ImpostazioniRilievo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/VELDisegnaPianoQuotato.h"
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
    elenco = ElencoNominato(gruppo, "ElencoStrati");
    (new QVBoxLayout(gruppo))->addWidget(elenco);
    return gruppo;
}

QHBoxLayout* CreaPulsantiPiano(QDialog* dialogo, QCheckBox*& salvaDati, QPushButton*& ok,
                               QPushButton*& annulla) {
    salvaDati = CasellaNominata(dialogo, "CBSalvaDati", "Salva dati");
    ok = Pulsante(dialogo, "OkButton", "Ok", nullptr, InvioPulsante::AncheAttivo);
    ok->setDefault(true);
    annulla = Pulsante(dialogo, "AnnullaButton", "Annulla", nullptr, InvioPulsante::AncheAttivo);
    QObject::connect(annulla, &QPushButton::clicked, dialogo, &QDialog::reject);
    return RigaPulsantiPiede({salvaDati}, {ok, annulla});
}

// The setting holds a model's field, while the list shows names, so the field is translated before
// the search. The first entry is selected beforehand and stays when nothing matches.
void MostraStratiPiano(QComboBox* elenco, QCheckBox* salvaDati) {
    const QString lavoro = GlobaliLavoro.NomeLavoro;
    elenco->clear();
    elenco->addItems(LeggiNomiModelliPunti(nullptr, lavoro));
    elenco->setCurrentIndex(0);
    const QString ultimo = VolumiIni::Quota.Valore().toUpper();
    const int scelto = elenco->findText(LeggiNomeModello(lavoro, ultimo));
    // findText gives -1 for a name no longer in the list; an empty setting is not looked up as a
    // choice.
    if (!ultimo.isEmpty() && scelto >= 0)
        elenco->setCurrentIndex(scelto);
    salvaDati->setChecked(VolumiIni::SalvaDati.Valore());
}

void ScriviStratoPiano(const QComboBox* elenco) {
    const QString campo =
        CercaCampoModello(nullptr, GlobaliLavoro.NomeLavoro, elenco->currentText());
    VolumiIni::Quota.Scrivi(campo.trimmed().toUpper());
}

// The first model becomes the base and the others the possible references. With A, B and C, the
// base shows A and the list B and C; with A alone, the list is hidden and confirmation disabled;
// with none, both rows are hidden.
void MostraModelliProgetto(QLabel* etichettaBase, QLabel* base, QLabel* etichettaRiferimento,
                           QComboBox* riferimento, QPushButton* conferma) {
    QStringList voci = LeggiModelliPunti(nullptr, GlobaliLavoro.NomeLavoro);
    Progetto::AggiungiDescrizioniModelli(voci);
    // Keeps the list's change handlers from running while it is half filled.
    riferimento->blockSignals(true);
    riferimento->clear();
    // Must be read before takeFirst, which empties a list of one model.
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

// The caller must keep the returned value for RipristinaSalvataggi. A second call before restoring
// returns false, and the original setting is lost.
bool SospendiSalvataggi() {
    const bool valore = ZovIni::SalvataggiAutomatici.Valore();
    ZovIni::SalvataggiAutomatici.Scrivi(false);
    return valore;
}

void RipristinaSalvataggi(bool valore) {
    ZovIni::SalvataggiAutomatici.Scrivi(valore);
}

FinestraProgetto::FinestraProgetto(QWidget* genitore)
    : FinestraModulo(genitore, Apertura::UnaVolta) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void FinestraProgetto::CreaFigura() {
    ImgFigura = EtichettaNominata(this, "ImgFigura");
    ImgFigura->setFixedSize(256, 256);
}

void FinestraProgetto::CreaPulsantiProgetto(const QString& testoElimina, QPushButton* definisci) {
    EliminaButton = Nominato(new QPushButton(testoElimina, this), "EliminaButton");
    EliminaButton->setEnabled(false);
    LargoPerIlTesto(EliminaButton);
    BtCancella = Nominato(
        new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), Traduci("Indietro"), this),
        "BtCancella");
    BtConferma = Nominato(new QPushButton(Traduci("Conferma"), this), "BtConferma");
    BtConferma->setEnabled(false);
    // Without this, a focused button would take Enter from BtConferma.
    for (QPushButton* b : {definisci, EliminaButton, BtCancella})
        b->setAutoDefault(false);
    BtConferma->setDefault(true);
}

void FinestraProgetto::DisponiProgetto(QLayout* scelte) {
    auto* centro = new QHBoxLayout;
    centro->addLayout(scelte);
    centro->addWidget(ImgFigura);
    auto* colonna = new QVBoxLayout(this);
    colonna->addLayout(centro);
    colonna->addLayout(RigaPulsantiPiede({EliminaButton}, {BtConferma, BtCancella}));
    // The window follows its contents' size hint, so it resizes when rows are shown or hidden.
    colonna->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtConferma, &QPushButton::clicked, this, [this] { BtConfermaClick(); });
    connect(BtCancella, &QPushButton::clicked, this, [this] { BtCancellaClick(); });
    connect(EliminaButton, &QPushButton::clicked, this, [this] { EliminaButtonClick(); });
}

void FinestraProgetto::ApriProgetto() {
    FormAperta = true;
    SalvataggiAutomatici = SospendiSalvataggi();
}

void FinestraProgetto::EliminaPrecedenti(const std::function<bool(bool)>& cercaElimina,
                                         const std::function<void()>& aggiorna) {
    // The same callback deletes when given true and only searches when given false; the second
    // answer tells whether anything is left to delete.
    cercaElimina(true);
    aggiorna();
    EliminaButton->setEnabled(cercaElimina(false));
    DisegnaPianoQuotato(1, 0, 0);
}

void FinestraProgetto::FormClose() {
    // The flag lets this run more than once per opening: later calls leave the setting alone.
    if (FormAperta)
        RipristinaSalvataggi(SalvataggiAutomatici);
    FormAperta = false;
}

// Both accept and reject pass through here, so the setting is back before QDialog emits finished.
void FinestraProgetto::done(int risultato) {
    FormClose();
    QDialog::done(risultato);
}
