#pragma once
// How the grids of points (ModelloPunti) paint their cells: white on the grid's own colour,
// a grey inset where a selected cell holds an unknown elevation (the unselected ones are
// grey already), and the quality inset of a GNSS description. The editor of such a
// description offers an ellipsis that runs `Ellissi`.
#include <QStyledItemDelegate>

#include <functional>

class DelegatoPunti : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The ellipsis of a GNSS description's editor.
    std::function<void()> Ellissi;

    QWidget* createEditor(QWidget* genitore, const QStyleOptionViewItem& opzioni,
                          const QModelIndex& indice) const override;
    void paint(QPainter* pittore, const QStyleOptionViewItem& opzioni,
               const QModelIndex& indice) const override;
};
