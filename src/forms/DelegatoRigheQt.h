#pragma once
// The delegate of the lists whose rows a form paints itself: rows of one height, on white or,
// selected, on light blue.
#include <QPainter>
#include <QStyledItemDelegate>

class DelegatoRighe : public QStyledItemDelegate {
  public:
    DelegatoRighe(int altezza, QObject* padre) : QStyledItemDelegate(padre), Altezza(altezza) {}

    QSize sizeHint(const QStyleOptionViewItem& opzioni, const QModelIndex& indice) const override {
        QSize misura = QStyledItemDelegate::sizeHint(opzioni, indice);
        misura.setHeight(Altezza);
        return misura;
    }

  protected:
    // The row's background under the cell.
    static void Sfondo(QPainter* tela, const QStyleOptionViewItem& opzioni) {
        tela->fillRect(opzioni.rect, opzioni.state & QStyle::State_Selected ? QColor(202, 228, 255)
                                                                            : QColor(Qt::white));
    }

  private:
    int Altezza;
};
