/*
 * Runs a table whose keys, right-button drags and menu commands work on whole numbered rows. The
 * first showEvent applies the layout stored by SetColonne, because percent widths need the real
 * viewport. A selection is the span between Ancora and FineTrascinamento: the mouse handlers and
 * F3 set it, ApriMenu passes the chosen command to EseguiComando, and that acts on the span and
 * collapses it. Inserted and removed rows come back through the model's signals, which renumber
 * column 0 and refresh the caption, while currentChanged has the cell left by the cursor checked.
 */
#include "gnss/NBGridQt.h"

#include "foundation/Messaggi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace {

// Numeric and right-aligned columns show their texts against the right edge.
class DelegatoNBGrid : public QStyledItemDelegate {
  public:
    explicit DelegatoNBGrid(std::function<bool(int)> aDestra, QObject* padre)
        : QStyledItemDelegate(padre), ADestra(std::move(aDestra)) {}

  protected:
    void initStyleOption(QStyleOptionViewItem* opzione, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opzione, indice);
        if (ADestra(indice.column()))
            opzione->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

  private:
    std::function<bool(int)> ADestra;
};

const QColor BluNotte(0x00, 0x00, 0x80);

} // namespace

// One row and two columns are the least the other methods count on: column 0 for the number and
// one column of data. ApplicaColonne can add columns but takes none away.
TNBGrid::TNBGrid(QWidget* proprietario) : QTableWidget(1, 2, proprietario) {
    horizontalHeader()->setDefaultSectionSize(30);
    verticalHeader()->hide();
    setTabKeyNavigation(true);
    // The delegate asks for the column each time a cell is drawn, so a new layout needs only a
    // repaint. A view does not own its delegate; with the grid as its parent it is deleted along
    // with the grid whose pointer it holds.
    setItemDelegate(new DelegatoNBGrid(
        [this](int colonna) {
            const ColonnaNBGrid* c = Colonna(colonna);
            return c && c->AllineataADestra();
        },
        this));
    QPalette colori = palette();
    colori.setColor(QPalette::Base, Qt::white);
    colori.setColor(QPalette::Text, Qt::black);
    colori.setColor(QPalette::Highlight, BluNotte);
    colori.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colori);

    Menu = new QMenu(this);
    // The order must follow ComandoMenu: the item at index i carries command i + 1, and ApriMenu
    // finds the two paste items by command number less one.
    const char* voci[] = {"Cancella righe selezionate", "Copia", "Taglia", "Incolla in fondo",
                          "Incolla alla riga corrente"};
    for (int i = 0; i < 5; ++i)
        Menu->addAction(Traduci(voci[i]))->setData(i + 1);

    // FineTrascinamento is still (0, 0) here; ModoCellaSingola clamps it to column 1, row 0, so
    // the cursor does not start on the row number.
    Numera(0);
    ModoCellaSingola();
    setCurrentCell(0, 1);
    Ancora = FineTrascinamento = QPoint(1, 0);
    // Rows added or removed, by the grid or by its owner, renumber those that follow.
    const auto rinumera = [this](const QModelIndex&, int prima) {
        // The rows announced by rowsAboutToBeRemoved are gone by now. Clearing the mark lets the
        // rows that took their indexes be checked again.
        RigheInRimozione = {-1, -1};
        Numera(prima);
        AggiornaTitolo();
    };
    connect(model(), &QAbstractItemModel::rowsInserted, this, rinumera);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, rinumera);
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { AggiornaTitolo(); });
}

void TNBGrid::SetColonne(const QString& colonne) {
    Colonne = colonne;
    if (!PrimoDisegno)
        ApplicaColonne();
}

// The result points into Specifica, so it is good only until ApplicaColonne replaces that list.
// With two entries for one index the first is found.
const ColonnaNBGrid* TNBGrid::Colonna(int colonna) const {
    for (const ColonnaNBGrid& c : Specifica)
        if (c.Indice == colonna)
            return &c;
    return nullptr;
}

void TNBGrid::ApplicaColonne() {
    Specifica = LeggiColonneNBGrid(Colonne);
    // The column count only grows: a layout shorter than the present table leaves the further
    // columns in place.
    int ultima = columnCount() - 1;
    for (const ColonnaNBGrid& c : Specifica)
        ultima = std::max(ultima, c.Indice);
    setColumnCount(ultima + 1);
    // Columns without a title show none (not Qt's column numbers).
    for (int c = 0; c < columnCount(); ++c)
        if (!horizontalHeaderItem(c))
            setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    // Percentages share what column 0 leaves: with a viewport of 630 and a number column of 30, a
    // width of 25 gives 600 * 25 / 100 = 150 pixels.
    const int spazio = std::max(0, viewport()->width() - columnWidth(0));
    for (const ColonnaNBGrid& c : Specifica) {
        if (c.Indice < 0)
            continue;
        const QString titolo = Traduci(c.Titolo);
        QTableWidgetItem* testata = horizontalHeaderItem(c.Indice);
        // A header that already shows a text keeps it; only empty ones take the title from the
        // layout. With two header rows "Quota;m" is translated whole and then split into "Quota"
        // above "m".
        if (!titolo.isEmpty() && (!testata || testata->text().isEmpty())) {
            const QString testo = RigheFisse == 2
                                      ? titolo.section(u';', 0, 0) + u'\n' + titolo.section(u';', 1)
                                      : titolo;
            setHorizontalHeaderItem(c.Indice, new QTableWidgetItem(testo));
        }
        if (c.Larghezza < 0)
            setColumnWidth(c.Indice, -c.Larghezza);
        else if (c.Larghezza > 0)
            setColumnWidth(c.Indice, spazio * c.Larghezza / 100);
    }
    Numera(0);
    viewport()->update();
}

void TNBGrid::showEvent(QShowEvent* evento) {
    QTableWidget::showEvent(evento);
    if (!PrimoDisegno)
        return;
    // The owner's caption before the grid writes its own there.
    if (Titolo.isEmpty())
        Titolo = window()->windowTitle();
    // A caption such as "Punti - Linea 3/8" gives the prefix "Punti", so a line count already in
    // it is not repeated.
    Titolo = Titolo.section(u'-', 0, 0).trimmed();
    // This has to be cleared before the calls below, since AggiornaTitolo returns at once while it
    // is set. It also makes later shows skip the whole setup and keep the user's cursor.
    PrimoDisegno = false;
    if (!Colonne.isEmpty())
        ApplicaColonne();
    setCurrentCell(0, 1);
    Ancora = FineTrascinamento = QPoint(1, 0);
    ModoCellaSingola();
    setFocus();
    AggiornaTitolo();
}

void TNBGrid::AggiornaTitolo() {
    if (PrimoDisegno)
        return;
    // A single row counts as empty while its data cells hold nothing but blanks or "0", the text
    // an integer column writes into an empty cell. The search stops at the first filled cell.
    bool riempita = false;
    for (int c = 1; c < columnCount() && !riempita; ++c) {
        const QTableWidgetItem* cella = item(0, c);
        const QString testo = cella ? cella->text().trimmed() : QString();
        riempita = !testo.isEmpty() && testo != QLatin1String("0");
    }
    // With the cursor on index 2 of 8 rows the caption reads "Punti - Linea 3/8" before
    // translation; one unfilled row gives "Punti - Vuoto".
    const QString didascalia =
        rowCount() > 1 || riempita
            ? TraduciFormato("%s - Linea %s/%s", {Titolo, QString::number(currentRow() + 1),
                                                  QString::number(rowCount())})
            : Titolo + QStringLiteral(" - ") + Traduci("Vuoto");
    window()->setWindowTitle(didascalia);
}

// ---- Rows ------------------------------------------------------------------------------------

void TNBGrid::Numera(int da) {
    const QColor fondo = palette().color(QPalette::Button);
    for (int riga = std::max(0, da); riga < rowCount(); ++riga) {
        // The table owns its items and deletes the one replaced. With ItemIsEnabled as its only
        // flag the number can be neither selected nor edited.
        auto* numero = new QTableWidgetItem(QString::number(riga + 1));
        numero->setFlags(Qt::ItemIsEnabled);
        numero->setBackground(fondo);
        setItem(riga, 0, numero);
    }
}

// takeItem hands the item over to the caller, hence the delete; a cell without an item gives null,
// which delete ignores. Starting at column 1 keeps the row number.
void TNBGrid::SvuotaRiga(int riga) {
    for (int c = 1; c < columnCount(); ++c)
        delete takeItem(riga, c);
}

// Inserting at the same index each time pushes the earlier new rows down, so the block of empty
// rows starts at the given row.
void TNBGrid::InserisciRighe(int riga, int quante) {
    for (int i = 0; i < quante; ++i)
        insertRow(riga);
}

void TNBGrid::AggiungiRiga() {
    InserisciRighe(rowCount(), 1);
}

void TNBGrid::EliminaRighe(int prima, int ultima) {
    const int colonna = std::max(1, currentColumn());
    if (prima == 0 && ultima >= rowCount() - 1) {
        // The grid keeps one data row, empty and numbered.
        setRowCount(1);
        // setRowCount drops only the rows after the first, whose old texts are still there.
        SvuotaRiga(0);
    } else {
        // Going from the last row up keeps the indexes of the rows still to be removed unchanged.
        for (int riga = ultima; riga >= prima; --riga)
            removeRow(riga);
    }
    // The cursor goes to the row that took the place of the first deleted one, or to the last row
    // left: deleting indexes 3 and 4 of 5 rows leaves three, and min(2, 3) puts it on 2.
    const int corrente = rowCount() == 1 ? 0 : std::min(rowCount() - 1, prima);
    setCurrentCell(corrente, colonna);
    // Both ends of the selection may point past the shortened table. The clamp to column 1 and up
    // needs at least two columns, as the constructor provides.
    const auto dentro = [this](QPoint p) {
        return QPoint(std::clamp(p.x(), 1, columnCount() - 1),
                      std::clamp(p.y(), 0, rowCount() - 1));
    };
    Ancora = dentro(Ancora);
    FineTrascinamento = dentro(FineTrascinamento);
    viewport()->update();
}

// With `intervallo` the rows of the selection go, otherwise the current one; without a current row
// the latter is -1 and nothing happens.
void TNBGrid::ConCancellazione(bool intervallo) {
    const auto [prima, ultima] =
        intervallo ? RigheSelezionate() : std::pair(currentRow(), currentRow());
    if (prima < 0)
        return;
    if (ConfCanc) {
        // Shows the rows in question as selected while the user is asked, also when the command
        // did not come from a drag.
        if (intervallo)
            ModoRighe();
        const QString domanda = intervallo ? Traduci("Cancellare le linee selezionate?")
                                           : Traduci("Cancellare la linea corrente?");
        if (MostraMessaggio(domanda, MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL)
            return;
    }
    EliminaRighe(prima, ultima);
}

// The end may lie above the anchor: a drag from row 6 up to row 2 gives {2, 6}.
std::pair<int, int> TNBGrid::RigheSelezionate() const {
    return {std::min(Ancora.y(), FineTrascinamento.y()),
            std::max(Ancora.y(), FineTrascinamento.y())};
}

// ---- Cells -----------------------------------------------------------------------------------

void TNBGrid::ValidaCella(int riga, int colonna) {
    const ColonnaNBGrid* c = Colonna(colonna);
    // Columns without a layout entry and the row number are left alone, and so is a row that no
    // longer exists.
    if (!c || colonna < 1 || riga < 0 || riga >= rowCount())
        return;
    const QTableWidgetItem* cella = item(riga, colonna);
    const QString testo = cella ? cella->text() : QString();
    bool rifiutato = false;
    const QString valido = ValidaCellaNBGrid(*c, testo, rifiutato);
    if (rifiutato)
        UI().Beep();
    // Writing only a changed text spares the table a new item, and a change signal, at each cursor
    // move.
    if (valido != testo || (!cella && !valido.isEmpty()))
        setItem(riga, colonna, new QTableWidgetItem(valido));
}

void TNBGrid::rowsAboutToBeRemoved(const QModelIndex& padre, int prima, int ultima) {
    // The cursor leaves the rows going before they go: their cells need no check.
    RigheInRimozione = {prima, ultima};
    QTableWidget::rowsAboutToBeRemoved(padre, prima, ultima);
}

void TNBGrid::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente) {
    // The base class first hands a cell being edited its text.
    QTableWidget::currentChanged(corrente, precedente);
    // At rest the mark is {-1, -1}, which no valid row falls into, so ordinary moves are checked.
    const bool vaVia =
        precedente.row() >= RigheInRimozione.first && precedente.row() <= RigheInRimozione.second;
    if (precedente.isValid() && precedente != corrente && !vaVia)
        ValidaCella(precedente.row(), precedente.column());
    // The move to column 1 calls this method again with column 0 as the cell left, which
    // ValidaCella ignores.
    if (corrente.isValid() && corrente.column() == 0 && columnCount() > 1)
        setCurrentCell(corrente.row(), 1); // the row number is no cell to edit
    AggiornaTitolo();
}

// ---- Keys ------------------------------------------------------------------------------------

void TNBGrid::keyPressEvent(QKeyEvent* evento) {
    // Insert, Delete and the arrows of the numeric keypad carry an extra modifier; without
    // dropping it the comparisons below would miss them.
    const Qt::KeyboardModifiers tasti = evento->modifiers() & ~Qt::KeypadModifier;
    const int riga = currentRow();
    if (evento->key() == Qt::Key_Insert && tasti == Qt::NoModifier && riga >= 0) {
        InserisciRighe(riga, 1);
        // The insertion pushes the current cell down one row; this brings the cursor back up onto
        // the new empty one.
        setCurrentCell(riga, std::max(1, currentColumn()));
        return;
    }
    if (evento->key() == Qt::Key_Delete && tasti == Qt::ControlModifier) {
        ConCancellazione(false);
        return;
    }
    // There is no return here: the base class handles the key afterwards and needs the new row to
    // move down into.
    if (evento->key() == Qt::Key_Down && tasti == Qt::ShiftModifier && riga == rowCount() - 1)
        AggiungiRiga();
    if (evento->key() == Qt::Key_F3 && tasti == Qt::NoModifier && riga >= 0) {
        // Makes the current cell the whole selection, so the menu's commands act on this row and
        // not on an earlier drag.
        Ancora = FineTrascinamento = QPoint(std::max(1, currentColumn()), riga);
        ApriMenu(visualRect(model()->index(riga, Ancora.x())).center(), true);
        return;
    }
    QTableWidget::keyPressEvent(evento);
}

// ---- Selection of rows with the right button ------------------------------------------------

void TNBGrid::ModoCellaSingola() {
    // Ends every row selection and gives editing back. The cursor goes to FineTrascinamento, so
    // callers set that first; it is clamped because rows may have been deleted since.
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    viewport()->unsetCursor();
    TrascinamentoRighe = RigheMostrate = Mosso = false;
    if (rowCount() > 0 && columnCount() > 1) {
        const int riga = std::clamp(FineTrascinamento.y(), 0, rowCount() - 1);
        const int colonna = std::clamp(FineTrascinamento.x(), 1, columnCount() - 1);
        clearSelection();
        setCurrentCell(riga, colonna);
    }
    viewport()->update();
}

void TNBGrid::ModoRighe() {
    // Called again at each step of a drag, it replaces the selection with the rows as they now
    // stand. Column 0 stays out, and editing is off until ModoCellaSingola restores it.
    const auto [prima, ultima] = RigheSelezionate();
    RigheMostrate = true;
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    viewport()->setCursor(Qt::SizeVerCursor);
    selectionModel()->select(
        QItemSelection(model()->index(prima, 1), model()->index(ultima, columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
}

void TNBGrid::mousePressEvent(QMouseEvent* evento) {
    // The anchor is the current cell, not the one under the mouse. The right-button path does not
    // call the base class, so the cursor stays there and the drag spans from it to the mouse.
    const QPoint corrente(std::max(1, currentColumn()), std::max(0, currentRow()));
    Ancora = FineTrascinamento = corrente;
    if (!MulSel || evento->button() != Qt::RightButton) {
        QTableWidget::mousePressEvent(evento);
        return;
    }
    const QModelIndex cella = indexAt(evento->position().toPoint());
    // A right press that finds a drag still open closes it and does nothing more.
    if (TrascinamentoRighe) {
        TrascinamentoRighe = false;
        return;
    }
    if (!cella.isValid() || cella.column() < 1)
        return;
    // With rows still shown as selected, a right press drops them and puts the cursor on the cell
    // under the mouse.
    if (RigheMostrate) {
        Ancora = FineTrascinamento = QPoint(cella.column(), cella.row());
        ModoCellaSingola();
        return;
    }
    TrascinamentoRighe = true;
    Mosso = false;
}

void TNBGrid::mouseMoveEvent(QMouseEvent* evento) {
    if (!TrascinamentoRighe) {
        QTableWidget::mouseMoveEvent(evento);
        return;
    }
    const QModelIndex cella = indexAt(evento->position().toPoint());
    if (!cella.isValid() || cella.column() < 1)
        return;
    FineTrascinamento = QPoint(cella.column(), cella.row());
    // Over the anchor only that cell is selected, and Mosso is not set by it; a press and release
    // there opens no menu.
    if (FineTrascinamento == Ancora) {
        selectionModel()->select(model()->index(Ancora.y(), Ancora.x()),
                                 QItemSelectionModel::ClearAndSelect);
        return;
    }
    Mosso = true;
    ModoRighe();
}

void TNBGrid::mouseReleaseEvent(QMouseEvent* evento) {
    if (!TrascinamentoRighe || evento->button() != Qt::RightButton) {
        QTableWidget::mouseReleaseEvent(evento);
        return;
    }
    TrascinamentoRighe = false;
    if (!Mosso)
        return;
    const QModelIndex cella = indexAt(evento->position().toPoint());
    // Letting go outside the data cells, or back on the anchor, gives the selection up and returns
    // to the anchor.
    if (!cella.isValid() || cella.column() < 1 || QPoint(cella.column(), cella.row()) == Ancora) {
        FineTrascinamento = Ancora;
        ModoCellaSingola();
        return;
    }
    // Pasting at the current row is offered only if the drag stayed within one row, where the
    // target is plain.
    ApriMenu(evento->position().toPoint(), Ancora.y() == FineTrascinamento.y());
}

void TNBGrid::contextMenuEvent(QContextMenuEvent* evento) {
    // The right button selects rows; the menu opens at the end of the drag, or with F3.
    evento->accept();
}

// ---- Context menu and clipboard ---------------------------------------------------------------

void TNBGrid::ApriMenu(const QPoint& posizione, bool incollaAllaRiga) {
    // Both paste items need a "§" in the clipboard, as without one VociIncollaNBGrid finds no
    // cells.
    const bool appunti = QGuiApplication::clipboard()->text().contains(SeparatoreNBGrid);
    const QList<QAction*> voci = Menu->actions();
    voci[IncollaInFondo - 1]->setEnabled(appunti);
    voci[IncollaAllaRiga - 1]->setEnabled(appunti && incollaAllaRiga);
    const QAction* scelta = Menu->exec(viewport()->mapToGlobal(posizione));
    // exec waits for the choice and returns null when the menu is closed without one. The command
    // is run even then, as EseguiComando is what ends the row selection.
    const int comando = scelta ? scelta->data().toInt() : NessunComando;
    EseguiComando(comando);
}

void TNBGrid::EseguiComando(int comando) {
    const auto [prima, ultima] = RigheSelezionate();
    switch (comando) {
    case CancellaRighe:
        ConCancellazione(true);
        break;
    case CopiaRighe:
        QGuiApplication::clipboard()->setText(TestoCopiaNBGrid(TestiRighe(prima, ultima)));
        break;
    case TagliaRighe:
        // The copy comes before the question of ConCancellazione, while the rows still exist; if
        // the user cancels, the rows stay and the clipboard holds them.
        QGuiApplication::clipboard()->setText(TestoCopiaNBGrid(TestiRighe(prima, ultima)));
        ConCancellazione(true);
        break;
    case IncollaInFondo:
    case IncollaAllaRiga:
        Incolla(comando);
        break;
    default:
        break;
    }
    // Whatever the command, the selection shrinks to its anchor, which EliminaRighe has already
    // brought inside the table after a deletion.
    FineTrascinamento = Ancora;
    ModoCellaSingola();
}

// A cell without an item gives an empty text, so each row yields columnCount() - 1 cells; Incolla
// relies on that count to find the row breaks. Row numbers are not copied.
std::vector<QStringList> TNBGrid::TestiRighe(int prima, int ultima) const {
    std::vector<QStringList> righe;
    for (int riga = std::max(0, prima); riga <= ultima && riga < rowCount(); ++riga) {
        QStringList celle;
        for (int c = 1; c < columnCount(); ++c) {
            const QTableWidgetItem* cella = item(riga, c);
            celle.append(cella ? cella->text() : QString());
        }
        righe.push_back(celle);
    }
    return righe;
}

void TNBGrid::Incolla(int comando) {
    const QStringList voci = VociIncollaNBGrid(QGuiApplication::clipboard()->text());
    // The text does not mark its rows, so this table's own number of data columns decides where
    // each one ends.
    const int colonneDati = columnCount() - 1;
    if (voci.isEmpty() || colonneDati < 1)
        return;
    int riga = rowCount();
    if (comando == IncollaInFondo) {
        AggiungiRiga();
    } else {
        riga = std::max(0, currentRow());
        // Rounds up: 7 cells over 3 data columns take (7 + 2) / 3 = 3 rows, the last with two
        // cells left empty.
        const int righe = (static_cast<int>(voci.size()) + colonneDati - 1) / colonneDati;
        InserisciRighe(riga, righe);
    }
    int colonna = 1;
    for (const QString& voce : voci) {
        if (colonna > colonneDati) {
            ++riga;
            colonna = 1;
            // Reached with a missing row only when pasting at the end, where rows are added as the
            // cells need them; the other command has inserted enough beforehand.
            if (riga >= rowCount())
                AggiungiRiga();
        }
        setItem(riga, colonna++, new QTableWidgetItem(voce));
    }
}
