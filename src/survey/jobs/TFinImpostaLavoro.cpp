/*
 * Runs the dialog that lists the jobs and turns its button clicks into calls to the job routines.
 * The rows, column widths and selected row live in the shared StatoImpostaLavoro; MostraElenco
 * copies them into the grid, and a selection change in the grid writes the row number back.
 * Handlers that may change the list call their routine first and MostraElenco afterwards, so the
 * grid can be rebuilt from the state at any time. FormShow prepares that state before the first
 * filling, and OkButtonClick stores the column widths. Two free functions create the window, run
 * it and release it.
 */
#include "survey/jobs/TFinImpostaLavoro.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/CreazioneFinestre.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/TFinDatiGenerali.h"
#include "survey/jobs/TFinImportDirettoServer.h"
#include "survey/jobs/TFinImpostaDirectory.h"
#include "survey/jobs/TFinImpostazioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELSalvaLavoro.h"
#include "survey/jobs/VELVerificaLavori.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The buttons arrive as children of the dialog and move into the box, which owns them from then
// on. Their order in the list is their order from top to bottom.
QGroupBox* Gruppo(QWidget* genitore, const char* nome, const char* titolo,
                  std::initializer_list<QPushButton*> pulsanti) {
    auto* gruppo = new QGroupBox(Traduci(QString::fromUtf8(titolo)), genitore);
    gruppo->setObjectName(QLatin1String(nome));
    auto* colonna = new QVBoxLayout(gruppo);
    for (QPushButton* pulsante : pulsanti) {
        pulsante->setParent(gruppo);
        colonna->addWidget(pulsante);
    }
    return gruppo;
}

} // namespace

// The two group boxes are made in the body because they take over buttons that must exist first.
// The grid gets its look and its connections here but no rows; those come with MostraElenco.
TFinImpostaLavoro::TFinImpostaLavoro(QWidget* genitore)
    : FinestraModulo(genitore), ElencoLavori(new QTableWidget(this)),
      ImpostaButton(Pulsante(this, "ImpostaButton", "&Imposta", "Imposta il lavoro selezionato")),
      NuovoButton(Pulsante(this, "NuovoButton", "&Nuovo", "Crea un nuovo lavoro")),
      EliminaButton(
          Pulsante(this, "EliminaButton", "&Elimina",
                   "Elimina il lavoro selezionato con tutti i relativi archivi numerici")),
      DuplicaButton(
          Pulsante(this, "DuplicaButton", "Duplica", "Copia il lavoro selezionato su uno nuovo")),
      SalvaButton(Pulsante(this, "SalvaButton", "&Salva",
                           "Copia tutti i file di un lavoro su un nuovo disco o directory")),
      CaricaButton(Pulsante(this, "CaricaButton", "&Carica", "Carica-recupera lavoro")),
      VerificaButton(Pulsante(this, "VerificaButton", "&Verifica",
                              "Aggiorna, verifica e controlla l'integrita' dei file di un lavoro")),
      VerificaTutto(Pulsante(this, "VerificaTutto", "Es&amina",
                             "Aggiorna, verifica e controlla l'integrita' dei file di tutti i "
                             "lavori")),
      MailButton(Pulsante(this, "MailButton", " &Mail",
                          "Spedisci gli archivi del lavoro con il programma di posta")),
      BitBtnLavoriServer(Pulsante(this, "BitBtnLavoriServer", "Gestione lavori")),
      BtnUfficioServer(Pulsante(this, "BtnUfficioServer", "Gestione ufficio")),
      BitBtnMacchineServer(Pulsante(this, "BitBtnMacchineServer", "Gestione macchine")),
      DatiGenButton(
          Pulsante(this, "DatiGenButton", "&Dati generali", "Dati generici del lavoro impostato")),
      DirectoryButton(Pulsante(this, "DirectoryButton", "Directory",
                               "Imposta le directory utilizzate dal programma")),
      Imposta(Pulsante(this, "Imposta", "Impostazioni", "Impostazioni generali")),
      InfoCliente(new QLabel(this)) {
    // OkButton is inherited, not declared in this class, so it cannot stand in the initialiser
    // list.
    OkButton = Pulsante(this, "OkButton", "OK");
    setObjectName("FinImpostaLavoro");
    setWindowTitle(Traduci("Imposta codice lavoro"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    GestLav = Gruppo(this, "GestLav", "Gestione lavori",
                     {BitBtnLavoriServer, BtnUfficioServer, BitBtnMacchineServer});
    SetGen = Gruppo(this, "SetGen", "Settaggi Generali", {DatiGenButton, DirectoryButton, Imposta});

    ElencoLavori->setObjectName("ElencoLavori");
    ElencoLavori->setToolTip(
        Traduci("Fare doppio click per impostare velocemente il lavoro ed uscire"));
    ElencoLavori->setSelectionBehavior(QAbstractItemView::SelectRows);
    ElencoLavori->setSelectionMode(QAbstractItemView::SingleSelection);
    ElencoLavori->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Scrolling by item makes the scroll bar's value a row index, which MostraElenco and
    // ImpostaButtonClick rely on when they set it.
    ElencoLavori->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A text cut by a narrow column says so with its ellipsis.
    ElencoLavori->setTextElideMode(Qt::ElideRight);
    ElencoLavori->verticalHeader()->hide();
    ElencoLavori->horizontalHeader()->setSectionsMovable(true);
    ElencoLavori->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A low limit lets a column be narrowed to a few pixels; the style's own minimum would
    // otherwise stop it earlier.
    ElencoLavori->horizontalHeader()->setMinimumSectionSize(8);
    ElencoLavori->verticalHeader()->setDefaultSectionSize(20);

    auto* pulsanti = new QVBoxLayout;
    for (QPushButton* pulsante :
         {ImpostaButton, NuovoButton, EliminaButton, DuplicaButton, SalvaButton, CaricaButton,
          VerificaButton, VerificaTutto, MailButton})
        pulsanti->addWidget(pulsante);
    pulsanti->addWidget(GestLav);
    pulsanti->addWidget(SetGen);
    pulsanti->addStretch();
    auto* centro = new QHBoxLayout;
    centro->addWidget(ElencoLavori, 1);
    centro->addLayout(pulsanti);

    InfoCliente->setObjectName("InfoCliente");
    InfoCliente->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* pannello = new QHBoxLayout;
    pannello->addWidget(InfoCliente, 1);
    pannello->addWidget(OkButton);
    pannello->setContentsMargins(0, 0, 10 - 6, 0);
    auto* forma = new QVBoxLayout(this);
    forma->addLayout(centro, 1);
    forma->addLayout(pannello);
    resize(760, 460);
    // The list's room changes after its first filling (the window shown, maximised, resized).
    ElencoLavori->viewport()->installEventFilter(this);

    // The state counts rows from 1 and keeps 0 for no selection: grid row 0 is stored as 1, row 4
    // as 5, and the -1 that Qt sends when no cell is current as 0. MostraElenco does the reverse.
    connect(ElencoLavori, &QTableWidget::currentCellChanged, this,
            [](int riga) { StatoImpostaLavoro.Elenco.Riga = riga < 0 ? 0 : riga + 1; });
    connect(ElencoLavori, &QTableWidget::cellDoubleClicked, this,
            &TFinImpostaLavoro::ElencoLavoriDblClick);
    // Pairs the buttons with their handlers; a new button reacts to clicks only once it has an
    // entry here. The handlers take no argument, so Qt drops the checked flag that the signal
    // carries.
    const std::pair<QPushButton*, void (TFinImpostaLavoro::*)()> gestori[] = {
        {ImpostaButton, &TFinImpostaLavoro::ImpostaButtonClick},
        {NuovoButton, &TFinImpostaLavoro::NuovoButtonClick},
        {EliminaButton, &TFinImpostaLavoro::EliminaButtonClick},
        {DuplicaButton, &TFinImpostaLavoro::DuplicaButtonClick},
        {SalvaButton, &TFinImpostaLavoro::SalvaButtonClick},
        {CaricaButton, &TFinImpostaLavoro::CaricaButtonClick},
        {VerificaButton, &TFinImpostaLavoro::VerificaButtonClick},
        {VerificaTutto, &TFinImpostaLavoro::VerificaTuttoClick},
        {MailButton, &TFinImpostaLavoro::MailButtonClick},
        {BitBtnLavoriServer, &TFinImpostaLavoro::BitBtnLavoriServerClick},
        {BtnUfficioServer, &TFinImpostaLavoro::BtnUfficioServerClick},
        {BitBtnMacchineServer, &TFinImpostaLavoro::BitBtnMacchineServerClick},
        {DatiGenButton, &TFinImpostaLavoro::DatiGenButtonClick},
        {DirectoryButton, &TFinImpostaLavoro::DirectoryButtonClick},
        {Imposta, &TFinImpostaLavoro::ImpostaClick},
        {OkButton, &TFinImpostaLavoro::OkButtonClick},
    };
    for (const auto& [pulsante, gestore] : gestori)
        connect(pulsante, &QPushButton::clicked, this, gestore);
}

// When a visible dialog is destroyed, QDialog's destructor hides it, but by then the hideEvent of
// this class can no longer be reached. Clearing the flag here covers that case.
TFinImpostaLavoro::~TFinImpostaLavoro() {
    StatoImpostaLavoro.Visibile = false;
}

void TFinImpostaLavoro::showEvent(QShowEvent* evento) {
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored. They leave the flag alone, so a minimised dialog still counts as visible.
    if (!evento->spontaneous())
        StatoImpostaLavoro.Visibile = true;
    FinestraModulo::showEvent(evento);
}

void TFinImpostaLavoro::hideEvent(QHideEvent* evento) {
    QDialog::hideEvent(evento);
    if (!evento->spontaneous())
        StatoImpostaLavoro.Visibile = false;
}

bool TFinImpostaLavoro::eventFilter(QObject* oggetto, QEvent* evento) {
    // The viewport already has its new size when the resize event arrives, so the columns are
    // fitted to the right width. The event is then passed on to the base class, which decides
    // whether it goes further.
    if (oggetto == ElencoLavori->viewport() && evento->type() == QEvent::Resize)
        AllargaNelloSpazio();
    return FinestraModulo::eventFilter(oggetto, evento);
}

// The warnings gathered by the preparation are shown whether or not it succeeded. The job list is
// opened only on success, but the grid is filled in both cases, from whatever the state then
// holds.
void TFinImpostaLavoro::FormShow() {
    AvvisiCalcolo avvisi;
    const bool pronto = PreparaImpostaLavoro(avvisi);
    MostraAvvisiCalcolo(avvisi);
    if (pronto) {
        const LavoroElenco lavoro = LavoroDellElenco();
        MostraAvvisoCalcolo(lavoro.Avviso);
        ApriElencoLavori(lavoro);
    }
    // The flag is added to the current window state, so other state bits are kept.
    if (ImpostaLavoroMassimizzata())
        setWindowState(windowState() | Qt::WindowMaximized);
    InfoCliente->setText(QString());
    MostraElenco();
    if (pronto)
        ElencoLavori->setFocus();
}

namespace {

// A column with no title and no value in any row.
bool ColonnaVuota(const TElencoLavori& elenco, int colonna) {
    // Row 0 holds the titles, so a titled column is not empty even without jobs. A row too short
    // to reach the column counts as blank there, and with no rows at all the test is true for any
    // column.
    return std::all_of(elenco.Celle.begin(), elenco.Celle.end(), [colonna](const QStringList& r) {
        return r.value(colonna).trimmed().isEmpty();
    });
}

} // namespace

void TFinImpostaLavoro::MostraElenco() {
    const TElencoLavori& elenco = StatoImpostaLavoro.Elenco;
    // Clearing and refilling the grid moves its current cell. Without the blocker the connected
    // lambda would write those passing rows into Elenco.Riga, which is read further down to
    // restore the selection.
    const QSignalBlocker blocco(ElencoLavori);
    ElencoLavori->clear();
    ElencoLavori->setColumnCount(TElencoLavori::Colonne);
    ElencoLavori->setHorizontalHeaderLabels(elenco.Celle.value(0));
    // The title row is not a grid row: 5 rows of cells give 4 grid rows, and an empty list gives 0
    // instead of -1. The size is cast to int so that the subtraction is signed.
    ElencoLavori->setRowCount(std::max(0, int(elenco.Celle.size()) - 1));
    for (int r = 1; r < elenco.Celle.size(); ++r)
        for (int c = 0; c < TElencoLavori::Colonne; ++c) {
            auto* cella = new QTableWidgetItem(elenco.Celle[r].value(c));
            if (c == 0)
                cella->setTextAlignment(Qt::AlignCenter);
            // The grid takes ownership of the item. Row r of the list goes to grid row r - 1,
            // because the titles occupy row 0.
            ElencoLavori->setItem(r - 1, c, cella);
        }
    // A width the user gave stays as given; the first widths leave every title and value whole,
    // a column of nothing (no title, no value) takes no room, and a description or a name of
    // several words gets the room the others leave.
    for (int c = 0; c < elenco.Larghezze.size(); ++c) {
        // The stored width is the starting point in both cases; only a column the user has not
        // sized is then widened to its texts. A missing entry in Scelte reads as false, that is,
        // not sized by the user.
        ElencoLavori->setColumnWidth(c, elenco.Larghezze[c]);
        if (!elenco.Scelte.value(c))
            AllargaColonnaAiTesti(ElencoLavori, c);
        ElencoLavori->setColumnHidden(c, !elenco.Scelte.value(c) && ColonnaVuota(elenco, c));
    }
    // Runs after the columns are sized and hidden, since the room left over depends on both.
    AllargaNelloSpazio();
    // Riga 3 selects grid row 2; 0 means no selection and leaves the grid without a new current
    // cell.
    if (elenco.Riga > 0)
        ElencoLavori->setCurrentCell(elenco.Riga - 1, 1);
    // RigaSuperiore also counts from 1. This comes after the selection, because making a cell
    // current can scroll the grid. The scroll bar clamps the value, so a 0 here ends at the top.
    ElencoLavori->verticalScrollBar()->setValue(elenco.RigaSuperiore - 1);
}

void TFinImpostaLavoro::AllargaNelloSpazio() {
    // Columns marked in Scelte are passed as fixed, so the widening leaves them out. The vector is
    // built to the grid's column count, with false where Scelte is shorter.
    const QList<bool>& scelte = StatoImpostaLavoro.Elenco.Scelte;
    std::vector<bool> fisse;
    for (int c = 0; c < ElencoLavori->columnCount(); ++c)
        fisse.push_back(scelte.value(c));
    AllargaTestiNelloSpazio(ElencoLavori, fisse);
}

void TFinImpostaLavoro::OkButtonClick() {
    // A column left hidden (one of nothing) has no width of the user's.
    QList<int> larghezze;
    for (int c = 0; c < ElencoLavori->columnCount(); ++c)
        larghezze.append(ElencoLavori->isColumnHidden(c) ? -1 : ElencoLavori->columnWidth(c));
    // The list has one entry for each grid column, with -1 for a hidden one, so an entry's
    // position is its column number.
    SalvaImpostazioniElenco(isMaximized(), larghezze);
    accept();
}

void TFinImpostaLavoro::ImpostaButtonClick() {
    // MostraElenco scrolls to the row kept in the state, which can differ from where the user has
    // scrolled since. The position is taken before the call and put back after it, so the list
    // does not jump under the pointer.
    const int superiore = ElencoLavori->verticalScrollBar()->value();
    ImpostaLavoroSelezionato();
    MostraElenco();
    ElencoLavori->verticalScrollBar()->setValue(superiore);
}

void TFinImpostaLavoro::ElencoLavoriDblClick() {
    ImpostaButtonClick();
}

void TFinImpostaLavoro::NuovoButtonClick() {
    // The result tells whether to go straight on to the general data. The grid is redrawn first,
    // so the new list is already behind that dialog.
    const bool corrente = NuovoLavoro();
    MostraElenco();
    if (corrente)
        DatiGenButtonClick();
}

void TFinImpostaLavoro::EliminaButtonClick() {
    AvvisoCalcolo rifiuto;
    // An empty name means that the job cannot be deleted, and the reason is then in rifiuto. With
    // a name, the user is asked before EliminaLavoro runs, and its outcome is shown as a notice.
    const QString lavoro = LavoroDaEliminare(rifiuto);
    if (lavoro.isEmpty())
        MostraAvvisoCalcolo(rifiuto);
    else if (UI().MessageBox(StatoCAD.IntestazioneProgramma, DomandaEliminaLavoro(lavoro),
                             MB_YESNO | MB_ICONQUESTION) != IDNO)
        MostraAvvisoCalcolo(EliminaLavoro(lavoro));
    // Redrawn on each path, also after a refusal or a No.
    MostraElenco();
}

void TFinImpostaLavoro::DuplicaButtonClick() {
    MostraAvvisoCalcolo(DuplicaLavoroSelezionato());
    MostraElenco();
}

void TFinImpostaLavoro::SalvaButtonClick() {
    // Saving passes the selected job on and leaves the grid as it is.
    SalvaLavoro(LavoroSelezionato());
}

void TFinImpostaLavoro::CaricaButtonClick() {
    CaricaLavoro();
    MostraElenco();
}

void TFinImpostaLavoro::VerificaButtonClick() {
    VerificaLavoroSelezionato();
}

void TFinImpostaLavoro::VerificaTuttoClick() {
    VerificaTuttiLavori();
}

void TFinImpostaLavoro::DatiGenButtonClick() {
    // The check runs before the dialog opens; when it refuses, only its notice is shown and the
    // list is not reloaded.
    if (AvvisoCalcolo rifiuto; ControllaDatiGeneraliLavoro(rifiuto)) {
        MostraDatiGenerali(this);
        // The general data may have changed what the list shows, so the state is reloaded before
        // MostraElenco copies it to the grid.
        CaricaElencoLavori(false);
    } else {
        MostraAvvisoCalcolo(rifiuto);
    }
    MostraElenco();
}

void TFinImpostaLavoro::DirectoryButtonClick() {
    if (MostraImpostaDirectory(this))
        MostraElenco();
}

void TFinImpostaLavoro::ImpostaClick() {
    TFinImpostazioni impostazioni(this);
    // The settings include the order of the jobs, so an accepted dialog needs a reload and not
    // just a redraw. They are already stored at this point, because exec returns only after the Ok
    // handler has finished.
    if (impostazioni.exec() == QDialog::Accepted) {
        CaricaElencoLavori(false);
        MostraElenco();
    }
}

void TFinImpostaLavoro::MailButtonClick() {
    InviaMailLavoro();
}

void TFinImpostaLavoro::BitBtnLavoriServerClick() {
    // The three server buttons call the same routine and differ only in the number they pass: 0
    // here, 1 for the office and 2 for the machines.
    MostraImportDirettoServer(0);
    MostraElenco();
}

void TFinImpostaLavoro::BtnUfficioServerClick() {
    MostraImportDirettoServer(1);
    MostraElenco();
}

void TFinImpostaLavoro::BitBtnMacchineServerClick() {
    MostraImportDirettoServer(2);
    MostraElenco();
}

int MostraImpostaLavoro() {
    TFinImpostaLavoro* finestra = nullptr;
    // Without a window there is nothing to release, so the function returns at once. The result is
    // 0 on both paths and tells the caller nothing.
    if (!CreaFinestra(finestra))
        return 0;
    // Over the window that opened it: the file choosers it opens must not hide it behind.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    // Blocks until the dialog is closed; the window is released only afterwards.
    finestra->exec();
    EliminaFinestra(finestra);
    return 0;
}

void VerificaLavoriDopoInstallazione() {
    TFinImpostaLavoro* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    // VerificaTuttoClick takes no argument, so the shared tag is what tells this run from one
    // started by the button. It must go back to 0 afterwards, or later runs from the button would
    // look like this one.
    StatoImpostaLavoro.TagVerificaTutto = 1;
    finestra->show();
    finestra->VerificaTuttoClick();
    StatoImpostaLavoro.TagVerificaTutto = 0;
    EliminaFinestra(finestra);
}
