/*
 * Holds a job's points table open under a grid with one tab per model, and carries the window from
 * opening to Ok or Annulla. ApriArchivio takes the backups and opens the table, MostraGriglia puts
 * a model on the grid, and ConfermaArchivio or RipristinaArchivio ends the work. The view only
 * borrows the model, which Griglia owns, so the view is detached each time before the model is
 * replaced or deleted. Tab changes only hide or show columns of that one model.
 */
#include "survey/points/FinestraPuntiQt.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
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
    : EditorGriglia(nome, genitore), Pagine(new QTabBar(this)), GrigliaPunti(new QTableView(this)) {
    // The foot's widgets must exist before RigaFondo puts them in the layout below.
    CreaFondo();
    Forma = new QVBoxLayout(this);
    setWindowTitle(titolo);
    Pagine->setObjectName("Pagine");
    GrigliaPunti->setObjectName("GrigliaPunti");
    GrigliaPunti->setItemDelegate(new DelegatoPunti(GrigliaPunti));
    PreparaGriglia(GrigliaPunti);
    Forma->addWidget(Pagine);
    Forma->addWidget(GrigliaPunti, 1);
    Forma->addLayout(RigaFondo());
    connect(Pagine, &QTabBar::currentChanged, this, &FinestraPunti::PagineChange);
}

FinestraPunti::~FinestraPunti() {
    // The view is detached first, then the model goes, and the table closes last, so neither is
    // left over something already gone.
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
    ApolloPunti.Chiudi();
}

void FinestraPunti::AggiungiPannello(QWidget* pannello) {
    // The foot is the last item, so each panel goes just above it and below the earlier ones: with
    // tabs, grid and foot the count is 3 and the first panel takes place 2, the next place 3.
    Forma->insertWidget(Forma->count() - 1, pannello);
}

bool FinestraPunti::PrendiCopie() {
    return PrendiCopiaSicurezzaEditor(Copia);
}

void FinestraPunti::EliminaCopie() {
    EliminaCopiaSicurezzaEditor(Copia);
}

void FinestraPunti::RipristinaCopie() {
    RipristinaCopiaSicurezzaEditor(Copia);
}

void FinestraPunti::LasciaGriglia() {
    GrigliaPunti->setModel(nullptr);
    Griglia.reset();
}

bool FinestraPunti::ApriArchivio() {
    Clessidra clessidra;
    if (!CopiaTabelle())
        return false;
    if (ApriTabellaSpiegando(ApolloPunti,
                             GlobaliLavoro.CartellaLavori + GlobaliLavoro.NomeLavoro + ".vew",
                             Traduci("Errore durante l'apertura del lavoro")))
        return true;
    // An editor over no table would only show an empty grid: the window does not open. Nothing
    // was written, so the backups are let go rather than copied back over a table held open.
    ApolloPunti.Chiudi();
    // This also clears the mark of held copies, so a later AnnullaModifiche would restore nothing.
    TieniModifiche();
    return false;
}

bool FinestraPunti::ConfermaArchivio() {
    Clessidra clessidra;
    // A failed write leaves here before the backups are dropped, so RipristinaArchivio can still
    // bring the old tables back; the options are not written either.
    if (!ChiudiTabella(ApolloPunti))
        return false;
    TieniModifiche();
    ImpostaFontGrigliaPunti(Opzioni, GrigliaPunti->font());
    ScriviOpzioniEditaInputPunti(Opzioni);
    return true;
}

void FinestraPunti::RipristinaArchivio() {
    Clessidra clessidra;
    LasciaGriglia();
    ApolloPunti.Chiudi();
    // The backups go back only after the close, so that nothing the closing writes can land on top
    // of them.
    AnnullaModifiche();
}

bool FinestraPunti::MostraImpostazioni(bool colonne) {
    TFinImpostaEditaInputPunti dialogo(colonne, this);
    // The options are loaded whatever `colonne` is, because all three are read back after the
    // confirmation.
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
    // The tab bar can signal a change while no model is on the grid, before MostraGriglia or after
    // LasciaGriglia.
    if (!Griglia)
        return;
    Clessidra clessidra;
    // Qt sends -1 when the bar has no tabs left; it is treated like the total view.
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

void FinestraPunti::MostraGriglia(std::unique_ptr<ModelloPunti> modello, const QStringList& fissi) {
    // Moving the new model into Griglia deletes the old one, so the view must have let it go by
    // then.
    GrigliaPunti->setModel(nullptr);
    Griglia = std::move(modello);
    GrigliaPunti->setModel(Griglia.get());
    // setModel gives the view a new selection model, so the connection is made after it and again
    // for each model.
    connect(GrigliaPunti->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { AggiornaStatoLavoro(); });
    NascondiColonneServizio();
    RiempiPagineModelli(Pagine, *Griglia, fissi);
    AllargaColonneAlModello(GrigliaPunti);
    AggiornaStatoLavoro();
}

void FinestraPunti::NascondiColonneServizio() {
    if (!Griglia)
        return;
    // Each column is set either way, not only hidden, so the columns a model's tab had hidden come
    // back.
    for (int c = 0; c < Griglia->columnCount(); ++c)
        GrigliaPunti->setColumnHidden(c, ColonnaNascosta(Griglia->NomeCampo(c).toUpper()));
}

bool FinestraPunti::ColonnaNascosta(const QString& campo) const {
    static const QStringList Servizio = {"ORDINE", "BLOCCO", "TMP", "GR"};
    // The comparison is exact and in capitals, which is why the caller passes the name through
    // toUpper.
    return Servizio.contains(campo);
}

bool LavoroCorrentePresente() {
    // A name of blanks and the name "?" both count as no current job.
    if (!GlobaliLavoro.NomeLavoro.trimmed().isEmpty() && GlobaliLavoro.NomeLavoro != "?")
        return true;
    MostraMessaggio(Traduci("Nessun lavoro corrente"), MB_OK | MB_ICONWARNING);
    return false;
}
