/*
 * An event filter on the application marks each top-level dialog as it is shown and measures it at
 * its first update request. Title, labels, buttons and table columns are then compared with the
 * width they have, and every text that does not fit adds a non-fatal gtest failure, so one pass
 * reports them all. The column check can also be called directly on a grid. A file-wide flag,
 * switched by a scope guard, holds the checks back.
 */
#include "support/TestiInteri.h"

#include "forms/ControlliQt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

namespace {

bool Sospeso = false;

// The text as drawn: without the mnemonic marks.
QString TestoVisibile(QString testo) {
    // A doubled mark is parked as \x01 while single marks are removed: "&Apri" gives "Apri" and "A
    // && B" gives "A & B".
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    testo.remove(QLatin1Char('&'));
    testo.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return testo;
}

// Widest line of a text in the widget's font.
int LarghezzaTesto(const QWidget* w, const QString& testo) {
    int massima = 0;
    for (const QString& riga : TestoVisibile(testo).split(QLatin1Char('\n')))
        massima = qMax(massima, w->fontMetrics().horizontalAdvance(riga));
    return massima;
}

bool EtichettaTagliata(const QLabel* l) {
    // Wrapped text breaks to fit, so its widest line proves nothing, and rich text would be
    // measured with its tags.
    if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
        return false;
    return LarghezzaTesto(l, l->text()) > l->contentsRect().width();
}

// The room the style leaves a button's text and icon: inside its frame, or beside the box or
// circle of a check or radio button.
int SpazioTesto(const QAbstractButton* b) {
    // initFrom copies only the widget's general state (rectangle, font metrics, palette), so text
    // and icon are set by hand before the style is asked.
    QStyleOptionButton opzioni;
    opzioni.initFrom(b);
    opzioni.text = b->text();
    opzioni.icon = b->icon();
    opzioni.iconSize = b->iconSize();
    const QStyle::SubElement parte = qobject_cast<const QCheckBox*>(b) ? QStyle::SE_CheckBoxContents
                                     : qobject_cast<const QRadioButton*>(b)
                                         ? QStyle::SE_RadioButtonContents
                                         : QStyle::SE_PushButtonContents;
    int spazio = b->style()->subElementRect(parte, &opzioni, b).width();
    // The contents rectangle holds icon and text together: 100 px with a 16 px icon leaves 80 for
    // the text.
    if (!b->icon().isNull())
        spazio -= b->iconSize().width() + 4;
    return spazio;
}

bool PulsanteTagliato(const QAbstractButton* b) {
    // Other button classes are passed over, because SpazioTesto knows the style element of these
    // three only.
    if (b->text().isEmpty() ||
        !(qobject_cast<const QPushButton*>(b) || qobject_cast<const QCheckBox*>(b) ||
          qobject_cast<const QRadioButton*>(b)))
        return false;
    return LarghezzaTesto(b, b->text()) > SpazioTesto(b);
}

// A header draws the title of the current cell's column in bold.
int LarghezzaInGrassetto(const QWidget* w, const QString& testo) {
    QFont grassetto = w->font();
    grassetto.setBold(true);
    return QFontMetrics(grassetto).horizontalAdvance(testo);
}

} // namespace

QStringList ColonneTagliate(const QTableView* t) {
    QStringList tagliate;
    const QAbstractItemModel* modello = t->model();
    if (!modello)
        return tagliate;
    const QHeaderView* testata = t->horizontalHeader();
    const int margine = 2 * t->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, testata);
    // The cap bounds the cost on long tables; a cut value further down goes unreported.
    const int righe = qMin(modello->rowCount(), 50);
    for (int c = 0; c < modello->columnCount(); ++c) {
        if (t->isColumnHidden(c) || t->columnWidth(c) == 0)
            continue;
        const int larghezza = t->columnWidth(c);
        // A title that is not a string, such as the default integer section number, is not
        // checked. Titles also need a header really on screen, so call this on a shown grid.
        const QVariant titolo = modello->headerData(c, Qt::Horizontal);
        if (testata->isVisible() && titolo.typeId() == QMetaType::QString &&
            LarghezzaInGrassetto(testata, titolo.toString()) + margine > larghezza)
            tagliate << titolo.toString();
        for (int r = 0; r < righe; ++r) {
            // Outer spaces do not make a value prose, yet they count in its width. A 70 px value
            // needs 76, so a 72 px column reports it. The first cut value ends the column's scan,
            // giving at most one title and one value per column.
            const QString cella = modello->index(r, c).data().toString();
            // Prose may show elided; a value of one word (a name, a date, a number) may not.
            if (!cella.trimmed().contains(QLatin1Char(' ')) &&
                t->fontMetrics().horizontalAdvance(cella) + 6 > larghezza) {
                tagliate << cella;
                break;
            }
        }
    }
    return tagliate;
}

namespace {

// The pixels reported are the widget's whole width, which can exceed the room the text was
// measured against.
QString Descrizione(const QWidget* finestra, const QWidget* w, const QString& testo) {
    return QStringLiteral("%1 (\"%2\"): \"%3\" in %4 px")
        .arg(finestra->objectName().isEmpty()
                 ? QString::fromLatin1(finestra->metaObject()->className())
                 : finestra->objectName(),
             finestra->windowTitle(), TestoVisibile(testo))
        .arg(w->width());
}

void ControllaFinestra(const QWidget* finestra) {
    if (!finestra->windowTitle().isEmpty() &&
        LarghezzaPerTitolo(*finestra, finestra->windowTitle()) > finestra->width())
        ADD_FAILURE() << "titolo tagliato: "
                      << Descrizione(finestra, finestra, finestra->windowTitle()).toStdString();
    // isVisibleTo leaves out children hidden inside the window, such as those on a page not in
    // front.
    for (const QLabel* l : finestra->findChildren<QLabel*>())
        if (l->isVisibleTo(finestra) && EtichettaTagliata(l))
            ADD_FAILURE() << "testo tagliato: "
                          << Descrizione(finestra, l, l->text()).toStdString();
    for (const QAbstractButton* b : finestra->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(finestra) && PulsanteTagliato(b))
            ADD_FAILURE() << "testo tagliato: "
                          << Descrizione(finestra, b, b->text()).toStdString();
    for (const QTableView* t : finestra->findChildren<QTableView*>())
        if (t->isVisibleTo(finestra))
            for (const QString& testo : ColonneTagliate(t))
                ADD_FAILURE() << "testo tagliato: "
                              << Descrizione(finestra, t, testo).toStdString();
}

// Looks at a dialog when it is first painted after being shown: by then its own show
// handling has laid it out (a message box, for one, wraps its long lines only then), as the
// user sees it.
class Osservatore : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || !qobject_cast<QDialog*>(w))
            return false;
        // The filter runs before the dialog handles the event, so at Show the layout may not be
        // final and the dialog is only noted. The removal comes before the Sospeso test: a dialog
        // first updated while checks are suspended, or outside a test, is used up and not examined
        // until shown again.
        if (e->type() == QEvent::Show)
            DaGuardare.insert(w);
        else if (e->type() == QEvent::UpdateRequest && DaGuardare.remove(w) && !Sospeso &&
                 ::testing::UnitTest::GetInstance()->current_test_info())
            ControllaFinestra(w);
        else if (e->type() == QEvent::Hide)
            DaGuardare.remove(w);
        // False lets the event go on to the dialog, which behaves as if unwatched.
        return false;
    }

  private:
    // Holds dialogs between Show and their first update or Hide; the pointers serve as keys and
    // are not dereferenced from here.
    QSet<const QWidget*> DaGuardare;
};

} // namespace

void ControllaTestiInteri(QObject* applicazione) {
    // The application owns the watcher as its child. Call this once: a second watcher would report
    // each cut text twice.
    applicazione->installEventFilter(new Osservatore(applicazione));
}

TagliVoluti::TagliVoluti() {
    Sospeso = true;
}

TagliVoluti::~TagliVoluti() {
    // The flag is no counter, so guards must not be nested: the inner one's end would resume the
    // checks for the outer.
    Sospeso = false;
}
