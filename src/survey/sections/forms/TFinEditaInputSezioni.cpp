/*
 * Drives the window over one section's table, from choosing the section to keeping or undoing the
 * edits. FormShow takes the backups, opens the table, runs the set-up that the table of operations
 * gives for the Tag, and only then builds the grid model, whose columns depend on that set-up. The
 * tab handlers close the open cell, check the section in the mode of the page being left and
 * recompute the columns. Aperta tells the handlers whether there is a table to work on, and
 * InPagina silences tab signals raised by the code itself. Whatever changes the table's fields
 * must first detach and destroy the model, then call RicreaModello.
 */
#include "survey/sections/forms/TFinEditaInputSezioni.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/base/TFinImpostaEditaInputPunti.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/NavigatoreTabellaQt.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/points/DelegatoPuntiQt.h"
#include "survey/points/FinestraPuntiQt.h"
#include "survey/points/GrigliaPuntiQt.h"
#include "survey/sections/forms/TFinSceltaSezione.h"
#include "survey/sections/store/ModelloSezione.h"
#include "survey/sections/store/VELEditaInputSezioni.h"
#include "survey/sections/store/VELSezioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The position is the page number: ImpostaModifica adds the tabs in this order, so title, tab
// index, PaginaDati and starting Tag must stay aligned. Tag 3, for instance, opens on "Input
// distanze parziali".
const char* const PagineDatiTitoli[] = {"Tutti i dati",
                                        "Input da punti",
                                        "Input coordinate",
                                        "Input distanze parziali",
                                        "Input distanze progressive",
                                        "Input espressioni - coordinate",
                                        "Input espressioni - progressive"};

// One operation of the window: the Tags it serves and the set-up of its panel.
struct OperazioneSezione {
    // Both ends belong to the range, so an operation with a single Tag repeats it.
    int Da, A;
    void (TFinEditaInputSezioni::*Imposta)();
};

// The first entry whose range holds the Tag wins. The range 0..6 must agree with Modifica(), which
// tests the same limits on its own. A Tag without an entry is reported as unknown by FormShow.
const OperazioneSezione Operazioni[] = {
    {0, 6, &TFinEditaInputSezioni::ImpostaModifica},
    {TagInputDaPunti, TagInputDaPunti, &TFinEditaInputSezioni::ImpostaDaPunti},
    {TagCancellaPunti, TagCancellaPunti, &TFinEditaInputSezioni::ImpostaCancella},
    {TagAmplModQuote, TagAmplModQuote, &TFinEditaInputSezioni::ImpostaAmplModQuote},
    {TagSommaSezioni, TagSommaSezioni, &TFinEditaInputSezioni::ImpostaSomma},
    {TagImportaVelmar8, TagImportaVelmar8, &TFinEditaInputSezioni::ImpostaImporta},
    {TagCopiaStrato, TagCopiaStrato, &TFinEditaInputSezioni::ImpostaCopiaStrato},
};

// Gives a pointer into the constant table, so there is nothing to release; null means an unknown
// Tag, and callers must test for it.
const OperazioneSezione* OperazioneDelTag(int tag) {
    for (const OperazioneSezione& operazione : Operazioni)
        if (tag >= operazione.Da && tag <= operazione.A)
            return &operazione;
    return nullptr;
}

} // namespace

// Every panel is built whatever the Tag, and the set-up later shows the one needed. The job name
// is taken here, once, so the input from points can keep using it after the current job changes.
TFinEditaInputSezioni::TFinEditaInputSezioni(int tag, const QString& sezione, QWidget* genitore)
    : EditorGriglia("FinEditaInputSezioni", genitore), PagineQuote(new QTabBar(this)),
      GrigliaSezione(new QTableView(this)), PagineDati(new QTabBar(this)), Operazione(tag),
      NomeSezione(sezione), Lavoro(GlobaliLavoro.NomeLavoro) {
    CreaFondo();
    // The panels must exist before the list of pairs below, which copies their pointers, and
    // before the functions that fill them.
    for (QWidget** pannello : {&PannelloInputManuale, &PannelloCreaDaPunti, &PannelloCancella,
                               &PannelloAmplModQuote, &PannelloSomma, &PannelloImportaVelmar8})
        *pannello = new QWidget(this);
    Forma = new QVBoxLayout(this);
    setWindowTitle(Traduci("Edita - Input"));
    PagineQuote->setObjectName("PagineQuote");
    PagineDati->setObjectName("PagineDati");
    PagineQuote->setExpanding(false);
    PagineDati->setExpanding(false);
    GrigliaSezione->setObjectName("GrigliaSezione");
    GrigliaSezione->setItemDelegate(new DelegatoPunti(GrigliaSezione));
    PreparaGriglia(GrigliaSezione);
    // Sends the grid's key presses through eventFilter, where the navigator keys are handled
    // before the grid sees them.
    GrigliaSezione->installEventFilter(this);
    GrigliaSezione->horizontalHeader()->setMinimumSectionSize(60);
    const std::pair<QWidget*, const char*> pannelli[] = {
        {PannelloInputManuale, "PannelloInputManuale"},
        {PannelloCreaDaPunti, "PannelloCreaDaPunti"},
        {PannelloCancella, "PannelloCancella"},
        {PannelloAmplModQuote, "PannelloAmplModQuote"},
        {PannelloSomma, "PannelloSomma"},
        {PannelloImportaVelmar8, "PannelloImportaVelmar8"}};
    CostruisciPannelloManuale();
    CostruisciPannelloCreaDaPunti();
    CostruisciPannelloCancella();
    CostruisciPannelloAmplModQuote();
    CostruisciPannelloSomma();
    CostruisciPannelloImporta();
    Forma->addWidget(PagineQuote);
    // The stretch of 1 gives spare height to the grid, while tabs and panels keep their own.
    Forma->addWidget(GrigliaSezione, 1);
    Forma->addWidget(PagineDati);
    for (const auto& [pannello, nome] : pannelli) {
        pannello->setObjectName(QString::fromLatin1(nome));
        pannello->hide();
        Forma->addWidget(pannello);
    }
    Forma->addLayout(RigaFondo());

    connect(OkButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::OkButtonClick);
    connect(AnnullaButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::AnnullaButtonClick);
    connect(ImpostaButton, &QPushButton::clicked, this, &TFinEditaInputSezioni::ImpostaButtonClick);
    // The bars are still empty here; tabs added later do emit currentChanged, which is why the
    // code that adds them raises InPagina first.
    connect(PagineDati, &QTabBar::currentChanged, this, &TFinEditaInputSezioni::PagineDatiChange);
    connect(PagineQuote, &QTabBar::currentChanged, this, &TFinEditaInputSezioni::PagineQuoteChange);
}

// The table is let go before anything else, because the steps below put files back and delete the
// section's own.
TFinEditaInputSezioni::~TFinEditaInputSezioni() {
    AbbandonaTabella(ApolloSezione);
    // The input from points closed with the program, neither confirmed nor cancelled: nothing
    // of it was confirmed, so it goes as with Annulla.
    if (Operazione == TagInputDaPunti && CopiePrese()) {
        // The restore comes before the removal: the section's file is among the backups, so the
        // opposite order could bring it back.
        AnnullaModifiche();
        QFile::remove(FileSezione(NomeSezione));
    }
}

// The section's file is named explicitly so that it is copied whatever it is called. Copia keeps
// what the matching removal and restore need.
bool TFinEditaInputSezioni::PrendiCopie() {
    return PrendiCopiaSicurezzaEditor(Copia, {FileSezione(NomeSezione)});
}

void TFinEditaInputSezioni::EliminaCopie() {
    EliminaCopiaSicurezzaEditor(Copia);
}

void TFinEditaInputSezioni::RipristinaCopie() {
    RipristinaCopiaSicurezzaEditor(Copia);
}

// The view lets go of the model before the model is destroyed, so it never points at a dead one.
// The model works on ApolloSezione, hence this also comes before the table is closed.
void TFinEditaInputSezioni::LasciaGriglia() {
    GrigliaSezione->setModel(nullptr);
    Griglia.reset();
}

void TFinEditaInputSezioni::CostruisciPannelloManuale() {
    QWidget* p = PannelloInputManuale;
    auto* riga = new QHBoxLayout(p);
    riga->setContentsMargins(0, 0, 0, 0);
    AppendButton = PulsanteStrumento(p, "AppendButton", "A", "Appende una riga alla fine");
    // The two actions go in the order insert, delete, the same as in eventFilter, so buttons and
    // keys do the same work.
    AggiungiNavigatore(p, riga, GrigliaSezione,
                       {[this] { InserisciRigaCorrente(); }, [this] { EliminaRigaCorrente(); }});
    riga->addWidget(AppendButton);
    CreaAggiungiQuota(p);
    CreaComandiQuota(p, this, "Elimina colonna quota");
    for (QWidget* w : std::initializer_list<QWidget*>{AggiungiQuotaButton, TogliQuotaButton,
                                                      NomeQuotaButton, TitNomeQuota, NomeQuota})
        riga->addWidget(w);
    riga->addStretch();
    riga->addWidget(QuotaSconosciutaButton);
    connect(AppendButton, &QToolButton::clicked, this, &TFinEditaInputSezioni::AppendButtonClick);
}

// ---- Show, Ok, Annulla ------------------------------------------------------------------

bool TFinEditaInputSezioni::FormShow() {
    {
        // The inner block ends the hourglass before the opening of the table, which may have to
        // show a message.
        Clessidra clessidra;
        if (!CopiaTabelle())
            return false;
        // The table is still closed, so the lists are read with a null table here; RicreaModello
        // reads them again from the open one.
        LeggiModelli();
    }
    if (!ApriTabellaSpiegando(ApolloSezione, FileSezione(NomeSezione),
                              Traduci("Errore durante l'apertura del lavoro"))) {
        // Nothing was changed: there is nothing for Annulla to put back.
        TieniModifiche();
        // True still shows the window. Aperta stays false, so no model is built and the tab
        // handlers return at once.
        return true;
    }
    Aperta = true;
    const OpzioniEditaInputPunti opzioni = LeggiOpzioniEditaInputPunti();
    ConfCanc = opzioni.ConfCanc;
    ApplicaFontGriglia(GrigliaSezione, FontGrigliaPunti(opzioni));
    // Adding tabs and choosing one emit currentChanged. Aperta is already true and Griglia still
    // null, so without this flag PagineDatiChange would run a check and then call Ricarica through
    // a null pointer.
    InPagina = true;
    if (const OperazioneSezione* operazione = OperazioneDelTag(Operazione)) {
        (this->*operazione->Imposta)();
    } else {
        MostraMessaggio(Traduci("ATTENZIONE: Operazione sconosciuta!!"), MB_OK | MB_ICONWARNING);
        setWindowTitle(Traduci("Operazione sconosciuta"));
        MostraSoloPannello(nullptr);
        // With no panel and page 0, an unknown Tag still gets a grid with the columns of "Tutti i
        // dati".
        PaginaDati = 0;
    }
    InPagina = false;
    RicreaModello();
    // The input from points needs the drawing visible for its clicks, so that window is not
    // maximised.
    if (Operazione != TagInputDaPunti)
        setWindowState(windowState() | Qt::WindowMaximized);
    GrigliaSezione->setFocus();
    return true;
}

// Null hides and disables every panel, since none of the pointers compared is null.
void TFinEditaInputSezioni::MostraSoloPannello(QWidget* pannello) {
    for (QWidget* p : {PannelloInputManuale, PannelloCreaDaPunti, PannelloCancella,
                       PannelloAmplModQuote, PannelloSomma, PannelloImportaVelmar8}) {
        p->setVisible(p == pannello);
        p->setEnabled(p == pannello);
    }
}

void TFinEditaInputSezioni::ImpostaModifica() {
    for (const char* titolo : PagineDatiTitoli)
        PagineDati->addTab(Traduci(QString::fromUtf8(titolo)));
    // For these Tags the Tag itself is the page to start on.
    PaginaDati = Operazione;
    PagineDati->setCurrentIndex(PaginaDati);
    LimiteRinomina = ContaCampiNomiModelli();
    MostraSoloPannello(PannelloInputManuale);
    // Typing, the edit key or a click on a cell already selected starts editing; a double click is
    // not among the triggers.
    GrigliaSezione->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                    QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::SelectedClicked);
    DisattivaComandiModello();
}

// True writes the value being typed, false throws it away. It must run before the model is
// reloaded or destroyed.
void TFinEditaInputSezioni::ChiudiModifica(bool salva) {
    ChiudiModificaGriglia(GrigliaSezione, salva);
}

namespace {

// Deleted records still count in ContaRecord, so each one's mark is looked at: three records all
// deleted give true, as does a table with no records.
bool SenzaRighe(const Tabella& sezione) {
    for (int r = 0; r < sezione.ContaRecord(); ++r)
        if (!sezione.Cancellato(r))
            return false;
    return true;
}

} // namespace

// Three outcomes leave the window open: a No to the empty section, a failed registration and a
// failed close. The backups are given up only after all of these are past.
void TFinEditaInputSezioni::OkButtonClick() {
    // A value still being typed is written: a typed row never vanishes.
    ChiudiModifica(true);
    // A section of no point picked is registered only when the user wants it so; otherwise
    // the window stays for the points to be picked.
    if (Aperta && Operazione == TagInputDaPunti && SenzaRighe(ApolloSezione) &&
        MostraMessaggio(TraduciFormato("Attenzione: la sezione %s non contiene punti. "
                                       "Registrarla vuota?",
                                       {NomeSezione}),
                        MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Clessidra clessidra;
    // Ok leaves the current page just as a tab change does, so the section gets the same check in
    // that page's mode.
    if (Aperta && Modifica())
        ControllaPaginaSezione(PaginaDati, GlobaliLavoro.NomeLavoro, ApolloSezione);
    // Uses the job the window was started on, not the current one, which may have changed
    // meanwhile.
    if (Aperta && Operazione == TagInputDaPunti)
        AggiornaTracciaSezione(ApolloSezione, Lavoro);
    LasciaGriglia();
    if (Operazione == TagInputDaPunti) {
        // The backups go only once the section is the job's for good, with its register row.
        if (!RegistraSezioneDaPunti())
            return;
    } else if (Aperta && !ChiudiTabella(ApolloSezione)) {
        // The close failed, so the table is opened again and the grid rebuilt for another try,
        // with the backups still held. If reopening fails too, Aperta becomes false and the grid
        // stays empty.
        Aperta = ApolloSezione.Apri(FileSezione(NomeSezione));
        RicreaModello();
        return;
    }
    Aperta = false;
    TieniModifiche();
    // The settings are written on Ok alone; Annulla leaves the saved ones as they were.
    ScriviOpzioniEditaInputSezioni(ConfCanc, GrigliaSezione->font());
    accept();
}

void TFinEditaInputSezioni::AnnullaButtonClick() {
    reject();
}

// Annulla and Esc both end here. The typed value is discarded and the table let go first, so that
// the backups can replace its file.
void TFinEditaInputSezioni::reject() {
    ChiudiModifica(false);
    {
        Clessidra clessidra;
        AbbandonaTabella(ApolloSezione);
        Aperta = false;
        AnnullaModifiche();
        // The section made for the input from points goes with what was typed into it.
        if (Operazione == TagInputDaPunti)
            QFile::remove(FileSezione(NomeSezione));
    }
    QDialog::reject();
}

void TFinEditaInputSezioni::ImpostaButtonClick() {
    ImpostaGriglia(GrigliaSezione, ConfCanc, false);
}

// ---- Grid, titles, tabs -----------------------------------------------------------------

void TFinEditaInputSezioni::LeggiModelli() {
    Modelli = LeggiModelliSezione(ApolloSezione.Aperta() ? &ApolloSezione : nullptr, NomeSezione);
    NomiModelli = LeggiNomiModelliSezione(ApolloSezione.Aperta() ? &ApolloSezione : nullptr,
                                          NomeSezione, GlobaliLavoro.NomeLavoro);
}

// Tab 0 is the total view, so tab n stands for Modelli[n - 1]: tab 2 gives the second model. This
// relies on Modelli and NomiModelli having the same order. No current tab (-1) or an index past
// the list gives all the models.
QStringList TFinEditaInputSezioni::ModelliMostrati() const {
    const int scheda = PagineQuote->currentIndex();
    if (scheda <= 0 || scheda > Modelli.size())
        return Modelli;
    return {Modelli[scheda - 1]};
}

// Call it after the table's fields change or the table is reopened. With the table closed it stops
// after emptying the grid.
void TFinEditaInputSezioni::RicreaModello() {
    GrigliaSezione->setModel(nullptr);
    Griglia.reset();
    if (!Aperta)
        return;
    LeggiModelli();
    Griglia = std::make_unique<ModelloSezione>(ApolloSezione);
    Griglia->ImpostaModificabile(Modificabile());
    Griglia->ImpostaCambiate(Cambiate);
    GrigliaSezione->setModel(Griglia.get());
    // setModel gives the view a new selection model, so this connection has to be made again for
    // every model. A column change updates the model commands, a row change the status text.
    connect(GrigliaSezione->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& nuovo, const QModelIndex& vecchio) {
                if (nuovo.column() != vecchio.column())
                    GrigliaSezioneColEnter();
                if (nuovo.row() != vecchio.row())
                    AggiornaInfoSezione();
            });
    AggiornaTitoliSezione();
    AllargaColonneAlModello(GrigliaSezione);
}

void TFinEditaInputSezioni::AggiornaTitoliSezione() {
    // The tabs: "Vista totale" and the display names, the one chosen kept where it still is.
    const QString scelta = PagineQuote->currentIndex() > 0
                               ? PagineQuote->tabText(PagineQuote->currentIndex())
                               : QString();
    // Removing and adding tabs emits currentChanged; unguarded, each step would check the section
    // and rebuild the columns.
    InPagina = true;
    while (PagineQuote->count() > 0)
        PagineQuote->removeTab(0);
    PagineQuote->addTab(Traduci("Vista totale"));
    for (const QString& nome : NomiModelli)
        PagineQuote->addTab(nome);
    // The tab is found again by its title, not its position. A title found at 1 selects tab 2; one
    // that was renamed or removed gives -1 and falls back to the total view.
    const qsizetype dove = scelta.isEmpty() ? -1 : NomiModelli.indexOf(scelta);
    PagineQuote->setCurrentIndex(dove < 0 ? 0 : int(dove) + 1);
    InPagina = false;
    // The signals were silenced above, so the columns are refreshed by hand.
    AggiornaColonne();
}

void TFinEditaInputSezioni::AggiornaColonne() {
    if (!Griglia)
        return;
    const QStringList campi = ColonneSezione(PaginaColonne(), ModelliMostrati());
    Griglia->ImpostaColonne(campi, TitoliColonneSezione(campi, GlobaliLavoro.NomeLavoro));
    // Titles and values whole: the grid shows few columns, each read at a glance.
    GrigliaSezione->resizeColumnsToContents();
    ColoraGriglia(GrigliaSezione, Operazione >= 0);
    // The commands go off because the current column may now show another field. They come back
    // through GrigliaSezioneColEnter at the next column change, which the selection below causes
    // when no cell was current.
    DisattivaComandiModello();
    // The check leaves the section on its first row.
    if (!GrigliaSezione->currentIndex().isValid() && Griglia->rowCount() > 0)
        GrigliaSezione->setCurrentIndex(Griglia->index(0, 0));
    AggiornaInfoSezione();
}

// For an operation with its own panel the Tag itself, a negative number, selects the columns; an
// unknown Tag falls back to page 0.
int TFinEditaInputSezioni::PaginaColonne() const {
    if (Modifica())
        return PaginaDati;
    return OperazioneDelTag(Operazione) ? Operazione : 0;
}

void TFinEditaInputSezioni::AggiornaInfoSezione() {
    PannelloGenerale->setText(TestoStatoSezione(GlobaliLavoro.NomeLavoro,
                                                GrigliaSezione->currentIndex().row(),
                                                ApolloSezione.ContaRecord()));
}

QString TFinEditaInputSezioni::CampoCorrente() const {
    return Griglia ? Griglia->Campo(GrigliaSezione->currentIndex().column()) : QString();
}

// PaginaDati changes only after the check, so the section is checked in the mode of the page being
// left: going from tab 3 to tab 4 checks with 3. The model is then reloaded, since the check works
// on the table directly.
void TFinEditaInputSezioni::PagineDatiChange(int pagina) {
    if (InPagina || !Modifica() || !Aperta || pagina < 0)
        return;
    ChiudiModifica(true);
    {
        Clessidra clessidra;
        ControllaPaginaSezione(PaginaDati, GlobaliLavoro.NomeLavoro, ApolloSezione);
    }
    PaginaDati = pagina;
    Griglia->Ricarica();
    AggiornaColonne();
    GrigliaSezione->setFocus();
}

void TFinEditaInputSezioni::PagineQuoteChange(int pagina) {
    if (InPagina || !Aperta || pagina < 0)
        return;
    ChiudiModifica(true);
    // Outside editing the tabs merely choose which models are shown, so there is nothing to check.
    if (Modifica()) {
        Clessidra clessidra;
        ControllaPaginaSezione(PaginaDati, GlobaliLavoro.NomeLavoro, ApolloSezione);
        Griglia->Ricarica();
    }
    AggiornaColonne();
    GrigliaSezione->setFocus();
}

void TFinEditaInputSezioni::DisattivaComandiModello() {
    DisattivaComandiQuota();
}

void TFinEditaInputSezioni::GrigliaSezioneColEnter() {
    if (!Modifica())
        return;
    AbilitaComandiQuota(CampoCorrente());
}

// ---- Rows -------------------------------------------------------------------------------

void TFinEditaInputSezioni::InserisciRigaCorrente() {
    if (Modificabile() && Griglia)
        InserisciRigaGriglia(GrigliaSezione, false,
                             [this](int riga) { return Griglia->InserisciRiga(riga); });
    AggiornaInfoSezione();
}

// Limited to Tags 0..6: in the input from points, rows are appended by picking points, not by this
// command.
void TFinEditaInputSezioni::AppendButtonClick() {
    if (Modifica() && Griglia)
        InserisciRigaGriglia(GrigliaSezione, true,
                             [this](int riga) { return Griglia->InserisciRiga(riga); });
    AggiornaInfoSezione();
}

void TFinEditaInputSezioni::EliminaRigaCorrente() {
    // The conditions run in order, so AggiornaButtonClick is reached only when a row was really
    // deleted, and only for the input from points, whose trace must follow the rows.
    if (Modificabile() && Griglia &&
        EliminaRigaGriglia(GrigliaSezione, ConfCanc,
                           [this](int riga) { return Griglia->EliminaRiga(riga); }) &&
        Operazione == TagInputDaPunti)
        AggiornaButtonClick();
    AggiornaInfoSezione();
}

void TFinEditaInputSezioni::QuotaSconosciutaButtonClick() {
    if (!Modifica() || !Griglia)
        return;
    // Discards the text being typed, which would otherwise be written later over the unknown value
    // set here.
    ChiudiModifica(false);
    Griglia->ImpostaSconosciuta(GrigliaSezione->currentIndex());
    GrigliaSezione->setFocus();
}

bool TFinEditaInputSezioni::eventFilter(QObject* oggetto, QEvent* evento) {
    if (NomeQuotaLasciato(oggetto, evento))
        return false;
    // InVerifica keeps a focus change that happens during a check from starting a second one.
    if (evento->type() == QEvent::FocusOut && !InVerifica) {
        if (auto* edit = qobject_cast<QLineEdit*>(oggetto);
            edit && edit->property("MessaggioNumero").isValid()) {
            // The value is not used: the call is made for its message and for the focus it returns
            // to the edit. Returning false lets the edit handle its own loss of focus.
            double valore = 0;
            LeggiNumero(edit, valore);
            return false;
        }
    }
    if (oggetto != GrigliaSezione || evento->type() != QEvent::KeyPress || !Modificabile())
        return QDialog::eventFilter(oggetto, evento);
    return TastoGrigliaNavigatore(static_cast<QKeyEvent*>(evento), GrigliaSezione,
                                  {[this] { InserisciRigaCorrente(); },
                                   [this] { EliminaRigaCorrente(); },
                                   [this] {
                                       // The key obeys the button's state, so it does nothing
                                       // where the command is disabled.
                                       if (QuotaSconosciutaButton->isEnabled())
                                           QuotaSconosciutaButtonClick();
                                   }});
}

// ---- Model columns ----------------------------------------------------------------------

void TFinEditaInputSezioni::AggiungiQuotaButtonClick() {
    if (!Modifica() || !Aperta)
        return;
    ChiudiModifica(true);
    // The table is about to gain a field, so the model built on the old fields goes first.
    GrigliaSezione->setModel(nullptr);
    Griglia.reset();
    {
        Clessidra clessidra;
        // The display names stay the job's: a nameless model is named by the service alone.
        AggiungiModelloSezione(ApolloSezione, GlobaliLavoro.NomeLavoro, 0, NomeSezione,
                               QuotaSconosciuta);
    }
    // The service may come back with the table closed. If it cannot be reopened, the window stays
    // with an empty grid and Aperta false, and Annulla can still restore the backups.
    if (!ApolloSezione.Aperta()) {
        Aperta = ApolloSezione.Apri(FileSezione(NomeSezione));
        if (!Aperta) {
            MostraMessaggio(Traduci("Errore durante l'apertura del lavoro: impossibile "
                                    "continuare"),
                            MB_OK | MB_ICONERROR);
            return;
        }
    }
    RicreaModello();
    GrigliaSezione->setFocus();
}

void TFinEditaInputSezioni::TogliQuotaButtonClick() {
    // Copied now, because the model that knows the column's field is destroyed before the field is
    // removed.
    const QString campo = CampoCorrente();
    if (!Modifica() || !campo.startsWith("QUOTA"))
        return;
    const QString titolo =
        Griglia->headerData(GrigliaSezione->currentIndex().column(), Qt::Horizontal).toString();
    if (MostraMessaggio(
            TraduciFormato("ATTENZIONE: Tutti i dati della colonna %s e dei relativi punti, "
                           "contorni/discontinuità, triangoli verranno persi!\r\nEliminare la "
                           "colonna %s?",
                           {titolo, titolo}),
            MB_YESNO | MB_ICONQUESTION) != IDYES) {
        GrigliaSezione->setFocus();
        return;
    }
    // The column is going away, so a value half typed in it is not worth writing.
    ChiudiModifica(false);
    GrigliaSezione->setModel(nullptr);
    Griglia.reset();
    {
        Clessidra clessidra;
        EliminaModelloSezione(ApolloSezione, NomeSezione, campo);
    }
    // Reopens the table only if the removal left it closed; if that fails, RicreaModello leaves
    // the grid empty.
    Aperta = ApolloSezione.Aperta() || ApolloSezione.Apri(FileSezione(NomeSezione));
    RicreaModello();
    GrigliaSezione->setFocus();
}

void TFinEditaInputSezioni::NomeQuotaButtonClick() {
    const QString campo = CampoCorrente();
    if (!Modifica() || !campo.startsWith("QUOTA"))
        return;
    // The field is stored on the edit, so the rename applies to the column it was opened for even
    // if the current cell moves before it is confirmed.
    NomeQuota->setProperty("Campo", campo);
    ApriNomeQuota(LeggiNomeModello(GlobaliLavoro.NomeLavoro, campo).trimmed());
}

void TFinEditaInputSezioni::RinominaQuota() {
    const QString campo = NomeQuota->property("Campo").toString();
    // A blank name leaves the model as it was, and the tabs and titles are rebuilt only after a
    // successful rename.
    if (!NomeQuota->text().trimmed().isEmpty() &&
        RinominaModelloSezione(ApolloSezione, GlobaliLavoro.NomeLavoro, campo, NomeQuota->text())) {
        LeggiModelli();
        AggiornaTitoliSezione();
    }
}

QWidget* TFinEditaInputSezioni::GrigliaQuote() const {
    return GrigliaSezione;
}

// ---- Openers ----------------------------------------------------------------------------

namespace {

// Shows the window of the Tag over the section chosen: false when none was chosen.
bool MostraSuSezioneScelta(int tag, const QString& titolo) {
    // False also covers having no current job, so both openers report that case as no section
    // chosen.
    if (!LavoroCorrentePresente())
        return false;
    const QString sezione = ScegliSezione();
    if (sezione.isEmpty())
        return false;
    SezioneCorrente = sezione;
    TFinEditaInputSezioni finestra(tag, sezione, QApplication::activeWindow());
    // Set before FormShow, so that the title FormShow gives to an unknown Tag is the one that
    // remains.
    finestra.setWindowTitle(TraduciFormato(titolo, {sezione}));
    // The result tells whether a section was chosen, not how the window ended: it is true even
    // when the backups failed and nothing was shown.
    if (finestra.FormShow())
        finestra.exec();
    return true;
}

} // namespace

// The result is inverted: 0 when a section was chosen, 1 otherwise.
int EditaSingolaSezione(int modo) {
    return MostraSuSezioneScelta(modo, Traduci("Edita singola sezione: %s")) ? 0 : 1;
}

bool OpzioniAvanzateSezione(int codice) {
    // These codes must match those TagOperazioneAvanzata accepts. A code not listed gets the title
    // "%s", that is, the section's name alone.
    static const QMap<int, const char*> Titoli = {
        {254, "Opzioni avanzate - Cancella punti sezione: %s"},
        {253, "Opzioni avanzate - Amplifica-Modifica-Azzera quote sezione: %s"},
        {252, "Opzioni avanzate - Somma di sezioni - Sezione: %s"},
        {251, "Opzioni avanzate - Importa da velMAR 8.x - Sezione: %s"},
        {250, "Opzioni avanzate - Copia strato/modello - Sezione: %s"}};
    return !MostraSuSezioneScelta(TagOperazioneAvanzata(codice),
                                  Traduci(QString::fromUtf8(Titoli.value(codice, "%s"))));
}
