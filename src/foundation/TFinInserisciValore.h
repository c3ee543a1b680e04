#pragma once
// The one-value input dialog: a prompt, an editable value and Ok / Annulla.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TFinInserisciValore : public QDialog {
    Q_OBJECT
  public:
    explicit TFinInserisciValore(QWidget* genitore = nullptr);

    // The value takes the whole width up to 10 pixels before the buttons.
    void DisponiEsteso();

    QLabel* Messaggio;
    QComboBox* Valore;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
};

// Asks for one value with the dialog; false when cancelled, `valore` then unchanged.
bool MostraFinestraInserisciValore(const QString& titolo, const QString& richiesta, QString& valore,
                                   bool esteso);
