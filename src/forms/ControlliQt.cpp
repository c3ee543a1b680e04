/*
 * Builds the named, translated controls and the simple layouts that the dialogs share, and sizes
 * the columns of table views to their texts. The column functions rest on one measurement,
 * LarghezzaTestiColonna, which covers the title and the first rows. Some only widen single
 * columns, one keeps doing so as the model changes, and two share out the width of the viewport.
 * They read current widths, fonts and scroll bar state, so their result holds for the moment of
 * the call.
 */
#include "forms/ControlliQt.h"

#include "foundation/LarghezzeColonne.h"
#include "platform/Traduzione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

namespace {

// The dictionary is not asked for an empty caption.
QString Tradotto(const char* testo) {
    return *testo ? Traduci(QString::fromUtf8(testo)) : QString();
}

} // namespace

QPushButton* Pulsante(QWidget* genitore, const char* nome, const char* testo,
                      const char* suggerimento, InvioPulsante invio) {
    auto* pulsante = Nominato(new QPushButton(Tradotto(testo), genitore), nome);
    if (suggerimento)
        pulsante->setToolTip(Tradotto(suggerimento));
    // In a dialog a push button is auto-default, so Enter presses it while it has the focus.
    // Turning this off leaves Enter to the dialog's default button.
    if (invio == InvioPulsante::SoloPredefinito)
        pulsante->setAutoDefault(false);
    return pulsante;
}

// Takes the wider of the style's own hint and the text plus two letters M. Only the present text
// and font count, so it has to be called again after either changes.
void LargoPerIlTesto(QPushButton* pulsante) {
    const QFontMetrics metriche(pulsante->font());
    pulsante->setMinimumWidth(
        std::max(pulsante->sizeHint().width(), metriche.horizontalAdvance(pulsante->text()) +
                                                   2 * metriche.horizontalAdvance(u'M')));
}

QCheckBox* CasellaNominata(QWidget* genitore, const char* nome, const char* testo) {
    return Nominato(new QCheckBox(Tradotto(testo), genitore), nome);
}

QRadioButton* SceltaNominata(QWidget* genitore, const char* nome, const char* testo) {
    return Nominato(new QRadioButton(Tradotto(testo), genitore), nome);
}

QComboBox* ElencoNominato(QWidget* genitore, const char* nome) {
    return Nominato(new QComboBox(genitore), nome);
}

QLineEdit* CampoNominato(QWidget* genitore, const char* nome, const QString& testo) {
    return Nominato(new QLineEdit(testo, genitore), nome);
}

QLabel* EtichettaNominata(QWidget* genitore, const char* nome, const char* testo) {
    return Nominato(new QLabel(Tradotto(testo), genitore), nome);
}

QTreeWidget* ElencoRighe(QWidget* genitore, const char* nome, int colonne) {
    auto* elenco = Nominato(new QTreeWidget(genitore), nome);
    elenco->setColumnCount(colonne);
    // Without the branch decoration the tree looks like a plain list of rows with columns.
    elenco->setRootIsDecorated(false);
    elenco->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return elenco;
}

QGroupBox* RiquadroNominato(QWidget* genitore, const char* nome, const char* titolo) {
    return Nominato(new QGroupBox(Tradotto(titolo), genitore), nome);
}

// Building the layout on the box installs it there, so the box must not have a layout yet; the
// controls become its children as they are added.
QVBoxLayout* Impila(QWidget* riquadro, std::initializer_list<QWidget*> controlli) {
    auto* colonna = new QVBoxLayout(riquadro);
    for (QWidget* controllo : controlli)
        colonna->addWidget(controllo);
    return colonna;
}

QHBoxLayout* Affianca(QWidget* riquadro, std::initializer_list<QWidget*> controlli) {
    auto* riga = new QHBoxLayout(riquadro);
    for (QWidget* controllo : controlli)
        riga->addWidget(controllo);
    return riga;
}

void RigaEtichettata(QGridLayout* griglia, int riga, const char* etichetta, QWidget* controllo) {
    // The label gets the same parent as the control, which therefore has to be created inside its
    // box before this call.
    griglia->addWidget(new QLabel(Tradotto(etichetta), controllo->parentWidget()), riga, 0);
    griglia->addWidget(controllo, riga, 1);
}

QFormLayout* ModuloRighe(QWidget* riquadro,
                         std::initializer_list<std::pair<const char*, QWidget*>> righe) {
    auto* modulo = new QFormLayout(riquadro);
    for (const auto& [etichetta, controllo] : righe)
        modulo->addRow(Tradotto(etichetta), controllo);
    return modulo;
}

// Both lists come back empty through the references, owned by the group box; filling them is left
// to the caller.
QGroupBox* RiquadroDueModelli(QWidget* genitore, QComboBox*& primo, QComboBox*& secondo) {
    QGroupBox* riquadro =
        RiquadroNominato(genitore, "GruppoStrati", "Scegliere gli strati/modelli:");
    primo = ElencoNominato(riquadro, "Strato1");
    secondo = ElencoNominato(riquadro, "Strato2");
    ModuloRighe(riquadro, {{"Strato/Modello 1:", primo}, {"Strato/Modello 2:", secondo}});
    return riquadro;
}

// The stretch pushes the second group to the right edge; with an empty first group all the buttons
// stand there. The layout has no parent, so the caller must add it to another layout, which then
// owns it.
QHBoxLayout* RigaPulsantiPiede(std::initializer_list<QWidget*> sinistra,
                               std::initializer_list<QWidget*> destra) {
    auto* riga = new QHBoxLayout;
    for (QWidget* pulsante : sinistra)
        riga->addWidget(pulsante);
    riga->addStretch();
    for (QWidget* pulsante : destra)
        riga->addWidget(pulsante);
    return riga;
}

namespace {

// A title's width in the header's font made bold, as the header draws the title of a column
// that holds the current cell.
int LarghezzaTitoloColonna(const QHeaderView* testata, const QString& titolo) {
    QFont grassetto = testata->font();
    grassetto.setBold(true);
    return QFontMetrics(grassetto).horizontalAdvance(titolo);
}

// The rows a column is measured on: a job's table may hold a million, whose values have the
// widths of the first ones.
constexpr int RigheMisurate = 1000;

// What a column needs for its title and its one-word values (with `prosa`, all its values);
// the margins are the style's around a header's text and a cell's.
int LarghezzaTestiColonna(const QTableView* griglia, int colonna, bool prosa = false) {
    const QAbstractItemModel* modello = griglia->model();
    if (!modello)
        return 0;
    const QHeaderView* testata = griglia->horizontalHeader();
    int larghezza = 0;
    // A column without a title of its own shows its number.
    if (const QVariant titolo = modello->headerData(colonna, Qt::Horizontal);
        titolo.typeId() == QMetaType::QString)
        larghezza = LarghezzaTitoloColonna(testata, titolo.toString()) +
                    2 * griglia->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata) +
                    2;
    const int margineCella =
        2 * (griglia->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, griglia) + 1) + 2;
    const int righe = std::min(modello->rowCount(), RigheMisurate);
    for (int r = 0; r < righe; ++r) {
        const QString testo = modello->index(r, colonna).data().toString();
        // A value with a blank inside counts as prose and is skipped unless asked for, so that one
        // long sentence does not stretch the column. Blanks at the ends do not count: " 12.5 " is
        // one word.
        if (prosa || !testo.trimmed().contains(QLatin1Char(' ')))
            larghezza =
                std::max(larghezza, griglia->fontMetrics().horizontalAdvance(testo) + margineCella);
    }
    return larghezza;
}

} // namespace

int LarghezzaPerTitolo(const QWidget& finestra, const QString& titolo) {
    // What a title bar keeps beside its title.
    constexpr int SpazioBarraTitolo = 100;
    QFont grassetto = finestra.font();
    grassetto.setBold(true);
    return QFontMetrics(grassetto).horizontalAdvance(titolo) + SpazioBarraTitolo;
}

// Only widens, never narrows, so a width set by the user or by the program is a minimum. A hidden
// or zero-width column is left alone, since giving it a width could bring it into view.
void AllargaColonnaAiTesti(QTableView* griglia, int colonna) {
    if (griglia->columnWidth(colonna) > 0 && !griglia->isColumnHidden(colonna))
        griglia->setColumnWidth(colonna, std::max(griglia->columnWidth(colonna),
                                                  LarghezzaTestiColonna(griglia, colonna)));
}

void AllargaColonneAlModello(QTableView* griglia) {
    AllargaColonneAiTesti(griglia);
    // A column shown again (a model's page chosen) is measured then: hidden, it was left out.
    QHeaderView* testata = griglia->horizontalHeader();
    // The mark on the header lets this connection be made once even if the function is called
    // again for the same grid. The model's signals are connected below at each call, to the model
    // the grid has then.
    if (!testata->property("AllargaColonneMostrate").toBool()) {
        testata->setProperty("AllargaColonneMostrate", true);
        QObject::connect(testata, &QHeaderView::sectionResized, griglia,
                         [griglia](int colonna, int prima, int dopo) {
                             // Only a change from zero width counts. Widening the column sends
                             // this signal again, but with a previous width above zero, so it does
                             // not loop.
                             if (prima == 0 && dopo > 0)
                                 AllargaColonnaAiTesti(griglia, colonna);
                         });
    }
    const QAbstractItemModel* modello = griglia->model();
    if (!modello)
        return;
    // The columns of the cells changed only: an edit measures one column, not the grid.
    const auto colonne = [griglia](int prima, int ultima) {
        for (int c = prima; c <= ultima; ++c)
            AllargaColonnaAiTesti(griglia, c);
    };
    const auto tutte = [griglia] { AllargaColonneAiTesti(griglia); };
    QObject::connect(modello, &QAbstractItemModel::dataChanged, griglia,
                     [colonne](const QModelIndex& da, const QModelIndex& a) {
                         colonne(da.column(), a.column());
                     });
    QObject::connect(modello, &QAbstractItemModel::headerDataChanged, griglia,
                     [colonne](Qt::Orientation verso, int prima, int ultima) {
                         if (verso == Qt::Horizontal)
                             colonne(prima, ultima);
                     });
    // A reset or new rows can change any column, so here the whole grid is measured again.
    QObject::connect(modello, &QAbstractItemModel::modelReset, griglia, tutte);
    QObject::connect(modello, &QAbstractItemModel::rowsInserted, griglia, tutte);
}

// Shares the free width among the visible columns with a positive quota, in proportion to it. A
// column with a quota of 0 or less keeps its width, which is taken off the room first.
void DividiLarghezzaGriglia(QTableView* griglia, const std::vector<double>& quote) {
    std::vector<int> colonne;
    double somma = 0;
    for (int c = 0; c < int(quote.size()); ++c)
        if (quote[size_t(c)] > 0 && !griglia->isColumnHidden(c)) {
            colonne.push_back(c);
            somma += quote[size_t(c)];
        }
    // Past this point the sum of the quotas is above zero, so the division below is defined.
    if (colonne.empty())
        return;
    // The room of the viewport, less the vertical bar that rows to come may call up.
    int spazio = griglia->viewport()->width();
    if (!griglia->verticalScrollBar()->isVisible())
        spazio -= griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, griglia);
    for (int c = 0; c < griglia->horizontalHeader()->count(); ++c)
        if (!griglia->isColumnHidden(c) && quote.size() > size_t(c) && quote[size_t(c)] <= 0)
            spazio -= griglia->columnWidth(c);
    // Fixed columns wider than the viewport would leave a negative room and so negative shares.
    spazio = std::max(spazio, 0);
    std::vector<double> parti, necessarie;
    for (int c : colonne) {
        // Quotas 1 and 3 over 400 pixels give shares of 100 and 300. LarghezzeColonne then
        // receives them together with the widths the texts need.
        parti.push_back(quote[size_t(c)] * spazio / somma);
        necessarie.push_back(LarghezzaTestiColonna(griglia, c));
    }
    const std::vector<double> larghezze = LarghezzeColonne(parti, necessarie, spazio);
    for (size_t k = 0; k < colonne.size(); ++k)
        griglia->setColumnWidth(colonne[k], int(larghezze[k]));
}

// Widens columns only as far as the room left in the viewport allows, so their texts show in full
// where possible. Long sentences are measured too. Columns marked in `fisse` use up room but do
// not grow; one beyond the end of that list counts as not fixed.
void AllargaTestiNelloSpazio(QTableView* griglia, const std::vector<bool>& fisse) {
    const int colonne = griglia->horizontalHeader()->count();
    int spazio = griglia->viewport()->width();
    if (!griglia->verticalScrollBar()->isVisible())
        spazio -= griglia->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, griglia);
    std::vector<int> mancanti(size_t(std::max(colonne, 0)), 0);
    int totaleMancante = 0;
    for (int c = 0; c < colonne; ++c) {
        if (griglia->isColumnHidden(c) || griglia->columnWidth(c) == 0)
            continue;
        spazio -= griglia->columnWidth(c);
        if (c < int(fisse.size()) && fisse[size_t(c)])
            continue;
        mancanti[size_t(c)] =
            std::max(0, LarghezzaTestiColonna(griglia, c, true) - griglia->columnWidth(c));
        totaleMancante += mancanti[size_t(c)];
    }
    if (spazio <= 0 || totaleMancante == 0)
        return;
    // The limit of 1 stops a column from growing past its texts. If two columns lack 100 and 200
    // pixels and 120 are free, the factor is 0.4 and they gain 40 and 80. Dropping the fractions
    // keeps the sum within the room.
    const double parte = std::min(1.0, double(spazio) / totaleMancante);
    for (int c = 0; c < colonne; ++c)
        if (mancanti[size_t(c)] > 0)
            griglia->setColumnWidth(c, griglia->columnWidth(c) + int(mancanti[size_t(c)] * parte));
}

void AllargaColonneAiTesti(QTableView* griglia) {
    // A grid without a model counts as having no columns, so nothing is done.
    const int colonne = griglia->model() ? griglia->model()->columnCount() : 0;
    for (int c = 0; c < colonne; ++c)
        AllargaColonnaAiTesti(griglia, c);
}
