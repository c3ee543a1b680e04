#pragma once
// "Vai alla riga": the number of the line the editor's caret jumps to.
#include <QDialog>

class QSpinBox;
class QPushButton;

class TFinVaiAllaRiga : public QDialog {
    Q_OBJECT
  public:
    // `righe`: the text's line count, shown as the range.
    explicit TFinVaiAllaRiga(int righe, QWidget* padre = nullptr);

    QSpinBox* Numero;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
};
