#pragma once
// The colour legend of the line editor's grid: the seven codes of the line check, each as a
// swatch of the row colour with its meaning.
#include <QDialog>

class TFinLegendaCD : public QDialog {
    Q_OBJECT

  public:
    explicit TFinLegendaCD(QWidget* genitore = nullptr);
};
