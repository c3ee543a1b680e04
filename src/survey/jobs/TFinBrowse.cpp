/*
 * Shows one table file in a modal window where it can be browsed, sorted, printed and, when
 * allowed, edited. PreparaBrowseTabella opens the table and stacks the model and the grid on it,
 * MostraBrowseTabella runs the dialog, and ChiudiBrowseTabella takes everything down; whether the
 * opening worked travels between them in Tag. The grid reads the model and the model reads the
 * table, so they are always released in that order, grid first. The cursor is handled as a record
 * of the table rather than a grid row, which lets it survive a change of order. The sort order is
 * held both by the model, for display, and in Ordine, for printing, and the two must change
 * together.
 */
#include "survey/jobs/TFinBrowse.h"

#include "forms/ControlliQt.h"
#include "foundation/CADGlobali.h"
#include "foundation/Clessidra.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "platform/Traduzione.h"
#include "survey/base/PulsantiLavoriQt.h"
#include "survey/jobs/ModelloTabella.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// The single browse window: PreparaBrowseTabella creates it when missing and reuses it otherwise,
// and the destructor sets this back to null.
TFinBrowse* FinBrowse = nullptr;

TFinBrowse::TFinBrowse(QWidget* genitore)
    : QDialog(genitore), GrigliaDBF(new QTableView(this)), BarraStato(new QWidget(this)),
      ChiudiButton(Pulsante(BarraStato, "ChiudiButton", "Chiudi")),
      StampaButton(Pulsante(BarraStato, "StampaButton", "Stampa")),
      BtPDF(Pulsante(BarraStato, "BtPDF", "PDF")), StatusBar1(new QLabel(this)),
      PMOpzioniAv(new QMenu(this)) {
    setObjectName("FinBrowse");
    setWindowTitle(QStringLiteral("Browse "));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    GrigliaDBF->setObjectName("GrigliaDBF");
    GrigliaDBF->hide();
    GrigliaDBF->horizontalHeader()->setSectionsClickable(true);
    GrigliaDBF->setMouseTracking(true);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setFrameShape(QFrame::StyledPanel);

    // Runs parallel to `simboli`: entry i of both describes button Navigatore[i]. The connections
    // below and PreparaBrowseTabella address the buttons by that number, so a change of order must
    // be made in all these places.
    const char* const suggerimenti[] = {"Sposta all'inizio",
                                        "Sposta al precedente",
                                        "Sposta al successivo",
                                        "Sposta alla fine",
                                        "Aggiunge riga",
                                        "Cancella riga",
                                        "Edita riga per modifiche",
                                        "Memorizza modifiche sulla riga",
                                        "Annulla le modifiche sulla riga",
                                        "Rigenera visualizzazione"};
    const char* const simboli[] = {"|<", "<", ">", ">|", "+", "-", "^", "\u2713", "x", "\u21bb"};
    auto* barra = new QHBoxLayout(BarraStato);
    for (int i = 0; i < 10; ++i) {
        auto* tasto = new QToolButton(BarraStato);
        tasto->setObjectName(QStringLiteral("Navigatore%1").arg(i));
        tasto->setText(QString::fromUtf8(simboli[i]));
        tasto->setToolTip(Traduci(QString::fromUtf8(suggerimenti[i])));
        barra->addWidget(tasto);
        Navigatore.append(tasto);
    }
    barra->addStretch();
    barra->addWidget(BtPDF);
    barra->addWidget(StampaButton);
    barra->addWidget(ChiudiButton);
    barra->setContentsMargins(5, 5, 5, 5);
    auto* forma = new QVBoxLayout(this);
    forma->setContentsMargins(0, 0, 0, 0);
    forma->addWidget(GrigliaDBF, 1);
    forma->addWidget(BarraStato);
    forma->addWidget(StatusBar1);
    resize(760, 480);

    // The column menu, opened by a click on a header. A null text stands for a separator, and the
    // loop tests it before it uses the handler.
    const std::pair<const char*, void (TFinBrowse::*)()> voci[] = {
        {"Nascondi colonna selezionata", &TFinBrowse::Nascondicolonna1Click},
        {"Visualizza tutte le colonne", &TFinBrowse::Visualizzatuttelecolonne1Click},
        {nullptr, nullptr},
        {"Ordine naturale (non ordinato)", &TFinBrowse::Annullaordinamento1Click},
        {"Ordine crescente colonna selezionata",
         &TFinBrowse::Ordinecreascentecolonnaselezionata1Click},
        {"Ordine decrescente colonna selezionata",
         &TFinBrowse::Ordinedecrescentecolonnaselezionata1Click},
        {nullptr, nullptr},
        {"Adatta tutte le colonne nella finestra",
         &TFinBrowse::Dimensionamentoautomaticocolonne1Click},
    };
    for (const auto& [testo, gestore] : voci) {
        if (!testo) {
            PMOpzioniAv->addSeparator();
            continue;
        }
        QAction* azione = PMOpzioniAv->addAction(Traduci(QString::fromUtf8(testo)));
        connect(azione, &QAction::triggered, this, gestore);
    }

    connect(ChiudiButton, &QPushButton::clicked, this, &TFinBrowse::ChiudiButtonClick);
    connect(StampaButton, &QPushButton::clicked, this, [this] { StampaButtonClick(false); });
    connect(BtPDF, &QPushButton::clicked, this, [this] { StampaButtonClick(true); });
    connect(GrigliaDBF, &QTableView::doubleClicked, this, &TFinBrowse::GrigliaDBFDblClick);
    connect(GrigliaDBF->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFinBrowse::GrigliaDBFTitleClick);
    connect(Navigatore[0], &QToolButton::clicked, this, [this] { VaiAlRecord(0); });
    // On the first row this asks for row -1, for which Record answers -1, and VaiAlRecord ignores
    // that. The next button stops at the last row in the same way, and without a current cell it
    // goes to row 0.
    connect(Navigatore[1], &QToolButton::clicked, this, [this] {
        VaiAlRecord(Modello ? Modello->Record(GrigliaDBF->currentIndex().row() - 1) : -1);
    });
    connect(Navigatore[2], &QToolButton::clicked, this, [this] {
        VaiAlRecord(Modello ? Modello->Record(GrigliaDBF->currentIndex().row() + 1) : -1);
    });
    connect(Navigatore[3], &QToolButton::clicked, this,
            [this] { VaiAlRecord(Modello ? Modello->Record(Modello->rowCount() - 1) : -1); });
    connect(Navigatore[4], &QToolButton::clicked, this, &TFinBrowse::InserisciRiga);
    connect(Navigatore[5], &QToolButton::clicked, this, &TFinBrowse::CancellaRiga);
    // Editing is started by hand here, so it does not depend on the grid's edit triggers; the
    // button itself is disabled for a read-only table.
    connect(Navigatore[6], &QToolButton::clicked, this, [this] {
        if (GrigliaDBF->currentIndex().isValid())
            GrigliaDBF->edit(GrigliaDBF->currentIndex());
    });
    connect(Navigatore[7], &QToolButton::clicked, this, [this] {
        // Leaving the cell makes the view commit and close its open editor, and the second call
        // brings the cursor back. Salva has to follow, so that the committed value is in the table
        // when it is saved.
        const QModelIndex corrente = GrigliaDBF->currentIndex();
        GrigliaDBF->setCurrentIndex({});
        GrigliaDBF->setCurrentIndex(corrente);
        Apollodbf.Salva();
    });
    connect(Navigatore[8], &QToolButton::clicked, this, [this] {
        // An edit not yet written is dropped by closing its editor without committing.
        if (QWidget* editore = GrigliaDBF->indexWidget(GrigliaDBF->currentIndex()))
            editore->close();
        GrigliaDBF->reset();
    });
    connect(Navigatore[9], &QToolButton::clicked, this,
            [this] { GrigliaDBF->viewport()->update(); });
}

// The grid lets go of the model before the model is destroyed, and the model, which holds a
// reference to the table, goes before the table is closed.
TFinBrowse::~TFinBrowse() {
    GrigliaDBF->setModel(nullptr);
    Modello.reset();
    Apollodbf.Chiudi();
    // Another window may be the registered one, and its pointer must then stay.
    if (FinBrowse == this)
        FinBrowse = nullptr;
}

// The row of the table under the cursor, whatever the order shown; -1 without a model or a current
// cell.
int TFinBrowse::RecordCorrente() const {
    return Modello ? Modello->Record(GrigliaDBF->currentIndex().row()) : -1;
}

// Takes a record, not a grid row, and has the model translate it: with the order {2, 0, 1}, record
// 0 stands at grid row 1. Negative records are ignored, which lets callers pass on a failed
// lookup. The column is kept, or is 0 when there was no current cell.
void TFinBrowse::VaiAlRecord(int record) {
    if (!Modello || record < 0)
        return;
    const int colonna = std::max(GrigliaDBF->currentIndex().column(), 0);
    GrigliaDBF->setCurrentIndex(Modello->index(Modello->Riga(record), colonna));
    AggiornaBarraStato();
}

void TFinBrowse::AggiornaBarraStato() {
    StatusBar1->setText(TestoBarraStato(Apollodbf, RecordCorrente(), Stato));
}

// Only ends exec(). The table is closed afterwards by the function that showed the window, through
// ChiudiBrowseTabella.
void TFinBrowse::ChiudiButtonClick() {
    accept();
}

// `stato` is 0 for the natural order, 1 for ascending and 2 for descending. If the index cannot be
// built, or the column is negative, the grid falls back to the natural order and the state says
// so.
void TFinBrowse::Ordina(int colonna, int stato) {
    if (!Modello)
        return;
    // Read before the order changes, since afterwards the same grid row would mean another record.
    const int record = RecordCorrente();
    std::vector<int> ordine;
    if (stato != 0 && colonna >= 0 && CreaIndiceBrowse(Apollodbf, colonna, stato == 2, ordine)) {
        Stato.StatoOrdinamento = stato;
        // No titles are set on this model, so this is the field's name; CancellaRiga looks the
        // column up by it.
        Stato.CampoOrdinamento = Modello->Titolo(colonna);
    } else {
        Stato.StatoOrdinamento = 0;
        ordine.clear();
    }
    Modello->ImpostaOrdine(ordine);
    Ordine = ordine;
    VaiAlRecord(record < 0 ? 0 : record);
    AggiornaBarraStato();
}

void TFinBrowse::GrigliaDBFDblClick() {
    // natural -> ascending -> descending -> natural, on the table's first field.
    Ordina(0, (Stato.StatoOrdinamento + 1) % 3);
}

// Makes the clicked column current before the menu opens, because hiding and sorting act on the
// current column. The row stays, or becomes 0 when there was none.
void TFinBrowse::GrigliaDBFTitleClick(int colonna) {
    GrigliaDBF->setCurrentIndex(
        Modello ? Modello->index(std::max(GrigliaDBF->currentIndex().row(), 0), colonna)
                : QModelIndex());
    const QPoint dove = GrigliaDBF->mapFromGlobal(QCursor::pos());
    PMOpzioniAv->popup(GrigliaDBF->mapToGlobal(dove + QPoint(0, 10)));
}

// Hides the current column and moves the cursor to a visible neighbour. The last visible column
// cannot be hidden, since no header would be left to open the menu that brings the others back.
void TFinBrowse::Nascondicolonna1Click() {
    const int colonna = GrigliaDBF->currentIndex().column();
    const int colonne = Modello ? Modello->columnCount() : 0;
    int visibili = 0;
    for (int c = 0; c < colonne; ++c)
        visibili += !GrigliaDBF->isColumnHidden(c);
    if (colonne < 2 || colonna < 0 || visibili <= 1)
        return;
    GrigliaDBF->setColumnHidden(colonna, true);
    const QHeaderView* testata = GrigliaDBF->horizontalHeader();
    // The search follows the order on screen, which can differ from the model's. It goes left
    // first, then right: with the columns shown as A, B, C, D and B already hidden, hiding C
    // selects A, and hiding A instead selects C.
    const int visuale = testata->visualIndex(colonna);
    int scelta = -1;
    for (int v = visuale - 1; v >= 0 && scelta < 0; --v)
        if (!testata->isSectionHidden(testata->logicalIndex(v)))
            scelta = testata->logicalIndex(v);
    for (int v = visuale + 1; v < colonne && scelta < 0; ++v)
        if (!testata->isSectionHidden(testata->logicalIndex(v)))
            scelta = testata->logicalIndex(v);
    if (scelta >= 0)
        GrigliaDBF->setCurrentIndex(
            Modello->index(std::max(GrigliaDBF->currentIndex().row(), 0), scelta));
}

void TFinBrowse::Visualizzatuttelecolonne1Click() {
    for (int c = 0; Modello && c < Modello->columnCount(); ++c)
        GrigliaDBF->setColumnHidden(c, false);
}

// State 0 never reaches the index, so the column does not matter and -1 is passed.
void TFinBrowse::Annullaordinamento1Click() {
    Ordina(-1, 0);
}

void TFinBrowse::Ordinecreascentecolonnaselezionata1Click() {
    Ordina(GrigliaDBF->currentIndex().column(), 1);
}

void TFinBrowse::Ordinedecrescentecolonnaselezionata1Click() {
    Ordina(GrigliaDBF->currentIndex().column(), 2);
}

void TFinBrowse::Dimensionamentoautomaticocolonne1Click() {
    if (!Modello)
        return;
    // The 40 pixels are held back from the columns. Each visible column then gets a share in
    // proportion to its field's length: in a window 760 wide, fields of 10, 20 and 30 share 720
    // pixels as 120, 240 and 360.
    const double larghezza = width() - 40;
    double somma = 0;
    for (int c = 0; c < Modello->columnCount(); ++c)
        if (!GrigliaDBF->isColumnHidden(c))
            somma += Apollodbf.Struttura()[c].Larghezza;
    // Keeps the division below from a zero sum, as when the table has no columns.
    if (somma <= 0)
        return;
    for (int c = 0; c < Modello->columnCount(); ++c)
        if (!GrigliaDBF->isColumnHidden(c))
            GrigliaDBF->setColumnWidth(
                c, int(std::lround(Apollodbf.Struttura()[c].Larghezza * larghezza / somma)));
}

// Lists the columns from left to right as they stand on screen, with their present widths, so the
// printout follows what the user has hidden or resized.
QList<ColonnaBrowse> TFinBrowse::ColonneVisibili() const {
    QList<ColonnaBrowse> colonne;
    const QHeaderView* testata = GrigliaDBF->horizontalHeader();
    for (int v = 0; Modello && v < Modello->columnCount(); ++v) {
        const int c = testata->logicalIndex(v);
        if (!GrigliaDBF->isColumnHidden(c))
            colonne.append({c, Modello->Titolo(c), GrigliaDBF->columnWidth(c)});
    }
    return colonne;
}

void TFinBrowse::StampaButtonClick(bool pdf) {
    if (!Modello)
        return;
    QStringList righe;
    {
        // Lives only in this block, so it is gone before StampaBrowse takes over. The lines are
        // complete by then, and of the table only its path is still needed.
        Clessidra clessidra;
        GrigliaDBF->setCurrentIndex(GrigliaDBF->currentIndex()); // an edit in progress is kept
        Apollodbf.Salva();
        righe = RigheStampaBrowse(Apollodbf, ColonneVisibili(), Ordine, windowTitle());
    }
    StampaBrowse(righe, pdf, Apollodbf.Percorso());
}

// Column 0 answers for the whole table, because PreparaBrowseTabella makes either every column
// editable or none.
void TFinBrowse::InserisciRiga() {
    if (!Modello || !Modello->ColonnaModificabile(0))
        return;
    const int record = RecordCorrente();
    // Without a current record the position passed is the record count, one past the last. A
    // negative result means no row was made, and the view is left alone.
    const int nuovo =
        InserisciRecordBrowse(Apollodbf, record < 0 ? Apollodbf.ContaRecord() : record, Stato);
    if (nuovo < 0)
        return;
    // The model must read the table again before the cursor can go to the new record. Ricarica
    // drops the model's order, so the copy used for printing is cleared too.
    Modello->Ricarica();
    Ordine.clear();
    VaiAlRecord(nuovo);
}

void TFinBrowse::CancellaRiga() {
    if (!Modello || !Modello->ColonnaModificabile(0))
        return;
    const int record = RecordCorrente();
    if (record < 0)
        return;
    if (CancellaRecordBrowse(Apollodbf, record, Stato)) {
        // The records after it moved up: the order, if any, is built again.
        const int stato = Stato.StatoOrdinamento;
        const int colonna = Apollodbf.PosizioneCampo(Stato.CampoOrdinamento);
        Modello->Ricarica();
        Ordine.clear();
        if (stato != 0)
            Ordina(colonna < 0 ? 0 : colonna, stato);
        // Deleting record 4 of 5 leaves 4, so min(4, 3) selects record 3. When the table is now
        // empty this gives -1 and VaiAlRecord does nothing.
        VaiAlRecord(std::min(record, Apollodbf.ContaRecord() - 1));
    }
    // Needed although VaiAlRecord refreshes the bar as well: it returns early on an empty table,
    // and it is not reached when the deletion was refused.
    AggiornaBarraStato();
}

// Loads a table into the window without showing it. Only 1 in `modificabile` allows editing; any
// other value opens it read-only. Callers must check Tag afterwards: 0 means ready, 1 means the
// opening failed and the user has been told.
void PreparaBrowseTabella(const QString& percorso, const QString& titolo, int modificabile,
                          bool stampa) {
    if (!FinBrowse)
        CreaFinestra(FinBrowse);
    TFinBrowse& f = *FinBrowse;
    // The window may still hold an earlier table, so grid, model and table are released in that
    // order, and the sorting state starts afresh.
    f.GrigliaDBF->setModel(nullptr);
    f.Modello.reset();
    f.Apollodbf.Chiudi();
    f.Ordine.clear();
    f.Stato = TStatoBrowse{};
    const QString file = RisolviPercorso(percorso);
    if (!EsisteFile(percorso) || !f.Apollodbf.Apri(file)) {
        // A missing file gets its own reason; otherwise the table's error is used, and the
        // brackets are left out when it is empty.
        const QString motivo =
            EsisteFile(percorso) ? f.Apollodbf.Errore() : QStringLiteral("File non trovato");
        MostraErrore(TraduciFormato("File %s occupato o non corretto", {percorso}) +
                         (motivo.isEmpty() ? QString() : "\n(" + motivo + ')'),
                     MB_OK | MB_ICONERROR);
        f.Tag = 1;
        return;
    }
    f.Tag = 0;
    f.Modello = std::make_unique<ModelloTabella>(f.Apollodbf);
    f.Modello->ImpostaModificabile(modificabile == 1);
    f.GrigliaDBF->setModel(f.Modello.get());
    // Typing or F2 edits a cell: the double click belongs to the order cycle.
    f.GrigliaDBF->setEditTriggers(modificabile == 1 ? QAbstractItemView::EditKeyPressed |
                                                          QAbstractItemView::AnyKeyPressed
                                                    : QAbstractItemView::NoEditTriggers);
    f.GrigliaDBF->setSelectionBehavior(modificabile == 1 ? QAbstractItemView::SelectItems
                                                         : QAbstractItemView::SelectRows);
    f.GrigliaDBF->show();
    AllargaColonneAlModello(f.GrigliaDBF);
    // Made after setModel, which gives the grid a new selection model each time; a connection to
    // the earlier one would not report these moves.
    QObject::connect(f.GrigliaDBF->selectionModel(), &QItemSelectionModel::currentChanged, &f,
                     [&f](const QModelIndex& attuale, const QModelIndex& precedente) {
                         // Saves when the cursor leaves a row, not at each cell: going from row 2,
                         // column 1 to column 3 writes nothing, going to row 3 does.
                         if (attuale.row() != precedente.row())
                             f.Apollodbf.Salva();
                         f.AggiornaBarraStato();
                     });
    // Buttons 4 to 7 insert, delete, edit and store, so they work only on an editable table.
    for (int i = 4; i < 8; ++i)
        f.Navigatore[i]->setEnabled(modificabile == 1);
    f.StampaButton->setVisible(stampa);
    f.BtPDF->setVisible(stampa);
    f.setWindowTitle(titolo);
    f.setWindowState(Qt::WindowNoState);
    f.VaiAlRecord(0);
    f.AggiornaBarraStato();
}

void MostraBrowseTabella() {
    if (FinBrowse)
        FinBrowse->exec();
}

// Returns once the user has closed the window. The clean-up also runs when the opening failed,
// because the window was created all the same.
void MostraTabellaBrowse(const QString& percorso, const QString& titolo, int modificabile,
                         bool stampa) {
    PreparaBrowseTabella(percorso, titolo, modificabile, stampa);
    if (FinBrowse && FinBrowse->Tag == 0)
        MostraBrowseTabella();
    ChiudiBrowseTabella();
}

// Read-only and without the print buttons, for looking through results in a maximized window.
void MostraTabellaRisultati(const QString& percorso, const QString& titolo) {
    PreparaBrowseTabella(percorso, titolo, 0, false);
    if (FinBrowse && FinBrowse->Tag == 0) {
        FinBrowse->setWindowState(Qt::WindowMaximized);
        // Every row measured: the totals that matter most stand last.
        FinBrowse->GrigliaDBF->horizontalHeader()->setResizeContentsPrecision(-1);
        // Comes after the precision setting, which this call uses when it measures the contents.
        FinBrowse->GrigliaDBF->resizeColumnsToContents();
        MostraBrowseTabella();
    }
    ChiudiBrowseTabella();
}

// The sort index file is removed even when there is no window. Grid, model and table are released
// explicitly, before the window that holds them is destroyed.
void ChiudiBrowseTabella() {
    QFile::remove(FileIndiceBrowse());
    if (!FinBrowse)
        return;
    FinBrowse->GrigliaDBF->setModel(nullptr);
    FinBrowse->Modello.reset();
    FinBrowse->Apollodbf.Chiudi();
    EliminaFinestra(FinBrowse);
}

void ApriDatabase() {
    const QString file =
        UI().ScegliFileDaAprire(Traduci("Apri DBF"), StatoCAD.CartellaProgramma,
                                Traduci("Archivi DBF") + QStringLiteral(" (*.dbf *.DBF);;") +
                                    Traduci("Tutti i file") + QStringLiteral(" (*)"));
    // A cancelled choice comes back as an empty name and ends the command without a message.
    if (file.trimmed().isEmpty() || !EsisteFile(file))
        return;
    // Opened editable and with printing, under the file's name in capitals as title.
    MostraTabellaBrowse(file, QFileInfo(file).fileName().toUpper(), 1, true);
}
