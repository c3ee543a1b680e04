/*
 * Runs one drawing callback for both faces of a combo box: a delegate calls it for the rows of the
 * open list, and the paint event calls it for the current row in the closed box. Both set the
 * painter's pen first, so the callback can write its text without knowing whether a row is
 * selected.
 */
#include "shell/ElencoDisegnato.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace {

// Items of one fixed height, as the toolbar lists always had.
constexpr int AltezzaVoce = 19;

class DelegatoElenco : public QStyledItemDelegate {
  public:
    DelegatoElenco(ElencoDisegnato::Disegnatore disegna, QObject* padre)
        : QStyledItemDelegate(padre), Disegna(std::move(disegna)) {}

    void paint(QPainter* tela, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override {
        tela->save();
        const bool scelta = opzioni.state & QStyle::State_Selected;
        const QPalette& colori = opzioni.palette;
        tela->fillRect(opzioni.rect, scelta ? colori.highlight() : colori.base());
        tela->setPen(scelta ? colori.highlightedText().color() : colori.text().color());
        Disegna(*tela, opzioni.rect, indice.row());
        tela->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& opzioni, const QModelIndex& indice) const override {
        // The width stays the one the base delegate measures; only the height is forced.
        return {QStyledItemDelegate::sizeHint(opzioni, indice).width(), AltezzaVoce};
    }

  private:
    ElencoDisegnato::Disegnatore Disegna;
};

} // namespace

ElencoDisegnato::ElencoDisegnato(Disegnatore disegna, QWidget* padre)
    : QComboBox(padre), Disegna(std::move(disegna)) {
    // The delegate is a child of the combo, which deletes it; setItemDelegate() itself takes no
    // ownership.
    setItemDelegate(new DelegatoElenco(Disegna, this));
}

void ElencoDisegnato::showPopup() {
    Q_EMIT Apertura();
    QComboBox::showPopup();
}

void ElencoDisegnato::paintEvent(QPaintEvent*) {
    QStylePainter tela(this);
    QStyleOptionComboBox opzioni;
    initStyleOption(&opzioni);
    // Emptied so that the style has no text or icon of its own to mix with the callback's drawing.
    opzioni.currentText.clear();
    opzioni.currentIcon = QIcon();
    tela.drawComplexControl(QStyle::CC_ComboBox, opzioni);
    // With no current item the index is -1: the box stays empty and the callback gets no negative
    // row.
    if (currentIndex() < 0)
        return;
    const QRect campo =
        style()->subControlRect(QStyle::CC_ComboBox, &opzioni, QStyle::SC_ComboBoxEditField, this);
    tela.setPen(palette().text().color());
    tela.setClipRect(campo);
    Disegna(tela, campo, currentIndex());
}
