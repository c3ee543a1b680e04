/*
 * Shows a list of drawing items in a small window and zooms the drawing to the row the user picks.
 * FormShow loads the records into Elenco, which the table model reads by reference, then reloads
 * the model before widths and current row are set. A change of row updates the colour and the
 * title and leads to GzClick, which works out the zoom window and keeps this window from covering
 * it. Each way of closing passes through done, where the zoom aperture is saved once.
 */
#include "survey/contours/TFinZoom.h"

#include "forms/ControlliQt.h"
#include "foundation/CADZoom.h"
#include "foundation/CreazioneFinestre.h"
#include "foundation/stringhe.h"
#include "gnss/NBGrid.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The list as the grid asks for it: one row per record, the cells made as they are painted;
// the current row light cyan, the others light pink.
class ModelloElencoZoom : public QAbstractTableModel {
  public:
    // The model keeps a reference, not a copy: Elenco must live as long as the model is used, and
    // Ricarica must follow each new load so that the view learns of the new rows.
    ModelloElencoZoom(const ElencoZoom& elenco, QObject* genitore)
        : QAbstractTableModel(genitore), Elenco(elenco) {}

    int rowCount(const QModelIndex& genitore = QModelIndex()) const override {
        return genitore.isValid() ? 0 : Elenco.Righe();
    }
    // The number of columns is the number of titles, so it is zero until the first Ricarica.
    int columnCount(const QModelIndex& genitore = QModelIndex()) const override {
        return genitore.isValid() ? 0 : static_cast<int>(Titoli.size());
    }
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override {
        if (!indice.isValid())
            return {};
        // Elenco counts its columns from 1, Qt from 0, hence the + 1 here and in the alignment
        // test.
        if (ruolo == Qt::DisplayRole)
            return Elenco.Cella(indice.row(), indice.column() + 1);
        if (ruolo == Qt::TextAlignmentRole && Elenco.Numerica(indice.column() + 1))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (ruolo == Qt::BackgroundRole)
            return indice.row() == RigaCorrente ? QColor(0x85, 0xFF, 0xFF)
                                                : QColor(0xFF, 0xD5, 0xD5);
        return {};
    }
    QVariant headerData(int sezione, Qt::Orientation orientamento,
                        int ruolo = Qt::DisplayRole) const override {
        if (ruolo == Qt::DisplayRole && orientamento == Qt::Horizontal)
            return Titoli.value(sezione);
        return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
    }

    // The list read anew: the titles of its column layout, every row.
    void Ricarica() {
        // The reset makes the view drop its current index and selection, so the current row has to
        // be set again afterwards.
        beginResetModel();
        Titoli.clear();
        for (const ColonnaNBGrid& c : LeggiColonneNBGrid(Elenco.Colonne))
            Titoli.append(c.Titolo);
        RigaCorrente = -1;
        endResetModel();
    }
    // Only the old and the new row are repainted. Going from -1 to 0 repaints row 0 alone, as the
    // range test skips the -1.
    void ImpostaRigaCorrente(int riga) {
        const int precedente = RigaCorrente;
        RigaCorrente = riga;
        for (int r : {precedente, riga})
            if (r >= 0 && r < rowCount())
                Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1), {Qt::BackgroundRole});
    }

  private:
    const ElencoZoom& Elenco;
    QStringList Titoli;
    int RigaCorrente = -1;
};

namespace {

constexpr int LarghezzaNumeri = 40;
constexpr int AltezzaRiga = 18;
constexpr int AltezzaStriscia = 150;
constexpr int LarghezzaStriscia = 200;
// What the strip along the right edge leaves free at the screen's foot (the task bar).
constexpr int SpazioInBasso = 30;

// Falls back to the primary screen, and to an empty rectangle when there is none.
QRect AreaSchermo(const QWidget* finestra) {
    const QScreen* schermo =
        finestra->screen() ? finestra->screen() : QApplication::primaryScreen();
    return schermo ? schermo->availableGeometry() : QRect();
}

} // namespace

TFinZoom::TFinZoom(QWidget* genitore) : FinestraModulo(genitore) {
    setObjectName("FinZoom");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Traduci("Zoom - Linea 1/4"));
    Gz = Nominato(new QTableView(this), "Gz");
    Modello = new ModelloElencoZoom(Elenco, this);
    Gz->setModel(Modello);
    Gz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Gz->setSelectionMode(QAbstractItemView::SingleSelection);
    Gz->setSelectionBehavior(QAbstractItemView::SelectItems);
    Gz->setStyleSheet(QStringLiteral("QTableView { background-color: #FFFFE1; }"));
    Gz->verticalHeader()->setFixedWidth(LarghezzaNumeri);
    Gz->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Gz->verticalHeader()->setDefaultSectionSize(AltezzaRiga);
    Gz->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    Pannello = Nominato(new QWidget(this), "Pannello");
    EtichettaZoom = EtichettaNominata(Pannello, "EtichettaZoom", "Zoom:");
    Apzoom = CampoNominato(Pannello, "Apzoom");
    Apzoom->setToolTip(Traduci("Apertura dello Zoom in metri"));
    Apzoom->setMaximumWidth(60);
    Alto = Nominato(new QToolButton(Pannello), "Alto");
    Alto->setArrowType(Qt::UpArrow);
    Alto->setToolTip(Traduci("Allinea in alto dello schermo"));
    Destra = Nominato(new QToolButton(Pannello), "Destra");
    Destra->setArrowType(Qt::RightArrow);
    Destra->setToolTip(Traduci("Allinea a destra dello schermo"));
    Chiudi = Pulsante(Pannello, "Chiudi", "Chiudi");
    auto* riga = new QHBoxLayout(Pannello);
    riga->setContentsMargins(2, 4, 2, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{EtichettaZoom, Apzoom, Alto, Destra})
        riga->addWidget(w);
    riga->addStretch();
    riga->addWidget(Chiudi);

    auto* colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    colonna->addWidget(Gz, 1);
    colonna->addWidget(Pannello);
    // The strips along the screen's edges are narrower than the controls would ask.
    colonna->setSizeConstraint(QLayout::SetNoConstraint);
    resize(560, 320);

    // Both signals lead to GzClick. A click on another row first changes the current row and then
    // arrives as a click, which UltimaRiga stops from zooming twice. The click is still needed for
    // the first row, which is already current when the window opens and so sends no change of row.
    connect(Gz, &QTableView::clicked, this, &TFinZoom::GzClick);
    // The selection model is created by setModel, so this connection must come after it. When the
    // signal arrives the grid's current index is already the new one, which the title and GzClick
    // rely on.
    connect(Gz->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& corrente) {
                Modello->ImpostaRigaCorrente(corrente.row());
                AggiornaTitolo();
                GzClick();
            });
    connect(Alto, &QToolButton::clicked, this, &TFinZoom::AltoClick);
    connect(Destra, &QToolButton::clicked, this, &TFinZoom::DestraClick);
    connect(Chiudi, &QPushButton::clicked, this, &TFinZoom::ChiudiClick);
}

// Tag must be set before the window is shown, since it selects the list to load. Resetting
// UltimaRiga lets any row zoom at the first choice.
void TFinZoom::FormShow() {
    Apzoom->setText(AperZoom.Valore());
    UltimaRiga = -1;
    CaricaElencoZoom(Tag, GlobaliLavoro.NomeLavoro, Elenco);
    Modello->Ricarica();
    ApplicaColonne();
    // The first row is current without being zoomed to: the user's first choice zooms.
    if (Elenco.Righe() > 0) {
        // The blocked signal would also have coloured the row, so that is done by hand just below.
        // Without the block, opening the window would already move the view.
        const QSignalBlocker muto(Gz->selectionModel());
        Gz->setCurrentIndex(Modello->index(0, 0));
        Modello->ImpostaRigaCorrente(0);
    }
    AggiornaTitolo();
}

// Needs the model reloaded first, as the widths are sized by its column count. Indices in the
// layout start at 1, those outside the grid are skipped, and a column without an entry keeps 0.
void TFinZoom::ApplicaColonne() {
    std::vector<double> quote(size_t(Modello->columnCount()), 0);
    for (const ColonnaNBGrid& c : LeggiColonneNBGrid(Elenco.Colonne))
        if (c.Indice >= 1 && c.Indice <= int(quote.size()))
            quote[size_t(c.Indice - 1)] = c.Larghezza;
    // The names and coordinates whole, the descriptions sharing what they leave: the grid
    // scrolls only in a window too narrow for the coordinates themselves.
    DividiLarghezzaGriglia(Gz, quote);
}

void TFinZoom::AggiornaTitolo() {
    const int righe = Elenco.Righe();
    const QString titolo = Elenco.Titolo.isEmpty() ? Traduci("Zoom") : Elenco.Titolo;
    // The row is shown counting from 1: index 2 of 12 records reads "Linea 3/12". An empty list
    // shows "Vuoto" instead.
    setWindowTitle(righe > 0
                       ? TraduciFormato("%s - Linea %s/%s",
                                        {titolo, QString::number(Gz->currentIndex().row() + 1),
                                         QString::number(righe)})
                       : titolo + QStringLiteral(" - ") + Traduci("Vuoto"));
}

// Does nothing without a current row or when the row is the one last zoomed to, so a new aperture
// takes effect only from the next different row.
void TFinZoom::GzClick() {
    const int riga = Gz->currentIndex().row();
    if (riga < 0 || riga == UltimaRiga)
        return;
    UltimaRiga = riga;
    const double apertura = ConvertiTestoReale(Apzoom->text());
    // Called before the zoom, while the drawing still shows the earlier view.
    MemorizzaVista();
    const FinestraZoom finestra = FinestraZoomRiga(Elenco, riga, apertura);
    // The item beside this window, never under it.
    QRect coperta;
    // The window's frame is moved into coordinates that start at the drawing area's corner: with
    // the area at (100, 80) and the frame at (300, 200), it begins at (200, 120). If the area is
    // empty the rectangle stays null.
    if (const QRect disegno = UI().AreaDisegnoSulloSchermo(); !disegno.isEmpty())
        coperta = frameGeometry().translated(-disegno.topLeft());
    EseguiZoomFinestraScoperta(finestra.X1, finestra.Y1, finestra.X2, finestra.Y2, coperta);
}

// The client area of `dimensione` with the window's frame (title bar and borders) starting at
// `angolo`, or, `aDestra`, with the frame's right edge ending there: the title bar stays on
// the screen.
void TFinZoom::Colloca(QPoint angolo, const QSize& dimensione, bool aDestra) {
    const QRect cornice = frameGeometry();
    const QRect cliente = geometry();
    // The corner is the last pixel inside the area, hence the - 1. With the corner at x 1919, a
    // client width of 200 and borders of 16 in all, x becomes 1704 and the frame covers 1704 to
    // 1919.
    if (aDestra)
        angolo.rx() -= dimensione.width() + cornice.width() - cliente.width() - 1;
    // setGeometry places the client area, so the offset of the client inside the frame is added to
    // the frame's corner.
    setGeometry(QRect(angolo + (cliente.topLeft() - cornice.topLeft()), dimensione));
    ApplicaColonne();
}

void TFinZoom::AltoClick() {
    const QRect area = AreaSchermo(this);
    Colloca(area.topLeft(), {area.width(), AltezzaStriscia}, false);
}

void TFinZoom::DestraClick() {
    const QRect area = AreaSchermo(this);
    // The height is also reduced by the free space at the foot: an area 1040 high gives a client
    // height of 1010.
    Colloca(area.topRight(), {LarghezzaStriscia, area.height() - SpazioInBasso}, true);
}

void TFinZoom::ChiudiClick() {
    reject();
}

// Stores the aperture as typed, without converting it; FormShow puts the same setting back in the
// field.
void TFinZoom::FormClose() {
    AperZoom.Scrivi(Apzoom->text());
}

// The widths depend on the room available, so they are shared out again at each change of size.
void TFinZoom::resizeEvent(QResizeEvent* evento) {
    FinestraModulo::resizeEvent(evento);
    ApplicaColonne();
}

// Chiudi, Esc and the title bar's button all end here through reject. The flag is set before
// FormClose runs, so a second call to done does not save again.
void TFinZoom::done(int risultato) {
    if (!Chiusa) {
        Chiusa = true;
        FormClose();
    }
    FinestraModulo::done(risultato);
}

void MostraZoom(int tipo) {
    TFinZoom* finestra = nullptr;
    if (!CreaFinestra(finestra))
        return;
    // The flags are passed again because setParent without them would clear the window type and
    // embed the dialog in its parent as a plain child.
    if (QWidget* principale = QApplication::activeWindow())
        finestra->setParent(principale, finestra->windowFlags());
    // Set before exec, as FormShow reads it to choose the list.
    finestra->Tag = tipo;
    finestra->exec();
    // exec returns only after the window is closed, so nothing uses it any more when it is
    // disposed of.
    EliminaFinestra(finestra);
}
