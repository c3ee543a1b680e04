#include "survey/points/FinestraPuntiQt.h"

#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/DelegatoPuntiQt.h"
#include "survey/points/GrigliaPuntiQt.h"
#include "survey/points/ModelloPunti.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

FinestraPunti::FinestraPunti(const char* nome, const QString& titolo, QWidget* genitore)
    : QDialog(genitore), Pagine(new QTabBar(this)), GrigliaPunti(new QTableView(this)),
      PannelloGenerale(new QLabel(this)),
      ImpostaButton(PulsanteLavori(this, "ImpostaButton", "Imposta")),
      OkButton(PulsanteLavori(this, "OkButton", "Ok")),
      AnnullaButton(PulsanteLavori(this, "AnnullaButton", "Annulla")),
      Forma(new QVBoxLayout(this)) {
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    Pagine->setObjectName("Pagine");
    GrigliaPunti->setObjectName("GrigliaPunti");
    GrigliaPunti->setItemDelegate(new DelegatoPunti(GrigliaPunti));
    GrigliaPunti->setSelectionMode(QAbstractItemView::SingleSelection);
    GrigliaPunti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PannelloGenerale->setObjectName("PannelloGenerale");
    auto* basso = new QHBoxLayout;
    basso->addWidget(PannelloGenerale, 1);
    basso->addWidget(ImpostaButton);
    basso->addWidget(OkButton);
    basso->addWidget(AnnullaButton);
    Forma->addWidget(Pagine);
    Forma->addWidget(GrigliaPunti, 1);
    Forma->addLayout(basso);
    resize(1000, 700);
    connect(Pagine, &QTabBar::currentChanged, this, &FinestraPunti::PagineChange);
}

FinestraPunti::~FinestraPunti() {
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ApolloPunti.Chiudi();
}

void FinestraPunti::AggiungiPannello(QWidget* pannello) {
    Forma->insertWidget(Forma->count() - 1, pannello);
}

bool FinestraPunti::ApriArchivio() {
    Clessidra clessidra;
    if (!PrendiCopiaSicurezzaEditor(Copia))
        return false;
    CopiaPresa = true;
    if (ApriTabellaSpiegando(ApolloPunti,
                             GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew",
                             Traduci("Errore durante l'apertura del lavoro")))
        return true;
    // An editor over no table would only show an empty grid: the window does not open. Nothing
    // was written, so the backups are let go rather than copied back over a table held open.
    ApolloPunti.Chiudi();
    EliminaCopiaSicurezzaEditor(Copia);
    CopiaPresa = false;
    return false;
}

bool FinestraPunti::ConfermaArchivio() {
    Clessidra clessidra;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    if (!ApolloPunti.Chiudi()) {
        MostraErrore(TraduciFormato("Impossibile salvare la tabella %s", {ApolloPunti.Errore()}),
                     MB_OK | MB_ICONERROR);
        return false;
    }
    if (CopiaPresa)
        EliminaCopiaSicurezzaEditor(Copia);
    CopiaPresa = false;
    ImpostaFontGrigliaPunti(Opzioni, GrigliaPunti->font());
    ScriviOpzioniEditaInputPunti(Opzioni);
    return true;
}

void FinestraPunti::RipristinaArchivio() {
    Clessidra clessidra;
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ApolloPunti.Chiudi();
    if (CopiaPresa)
        RipristinaCopiaSicurezzaEditor(Copia);
    CopiaPresa = false;
}

bool FinestraPunti::MostraImpostazioni(bool colonne) {
    TFinImpostaEditaInputPunti dialogo(colonne, this);
    dialogo.ConfermaCancel->setChecked(Opzioni.ConfCanc);
    dialogo.NascondiDescr->setChecked(Opzioni.NascDesc);
    dialogo.NascondiNote->setChecked(Opzioni.NascNote);
    dialogo.ImpostaFont(GrigliaPunti->font());
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    Opzioni.ConfCanc = dialogo.ConfermaCancel->isChecked();
    Opzioni.NascDesc = dialogo.NascondiDescr->isChecked();
    Opzioni.NascNote = dialogo.NascondiNote->isChecked();
    ApplicaFontGriglia(GrigliaPunti, dialogo.FontScelto());
    return true;
}

void FinestraPunti::PagineChange(int pagina) {
    if (!Griglia)
        return;
    Clessidra clessidra;
    if (pagina <= 0)
        NascondiColonneServizio();
    else
        MostraColonneModello(GrigliaPunti, *Griglia, Pagine->tabText(pagina).trimmed());
    AggiornaStatoLavoro();
}

void FinestraPunti::AggiornaStatoLavoro() {
    PannelloGenerale->setText(
        TestoStatoLavoro(GrigliaPunti->currentIndex().row(), ApolloPunti.ContaRecord()));
}

void FinestraPunti::NascondiColonneServizio() {
    if (!Griglia)
        return;
    for (int c = 0; c < Griglia->columnCount(); ++c)
        GrigliaPunti->setColumnHidden(c, ColonnaNascosta(Griglia->NomeCampo(c).toUpper()));
}

bool FinestraPunti::ColonnaNascosta(const QString& campo) const {
    static const QStringList Servizio = {"ORDINE", "BLOCCO", "TMP", "GR"};
    return Servizio.contains(campo);
}

bool LavoroCorrentePresente() {
    if (!GlobaliLavoro.NomeLavoro.trimmed().isEmpty() && GlobaliLavoro.NomeLavoro != "?")
        return true;
    MostraMessaggio(Traduci("Nessun lavoro corrente"), MB_OK | MB_ICONWARNING);
    return false;
}
