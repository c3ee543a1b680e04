#pragma once
// The one-value input dialog: a prompt, an editable value and Ok / Annulla.
#include <QDialog>
#include <QStringList>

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
// The same dialog with a drop-down list of `voci` in place of the typed value: true with the
// item chosen in `valore`, false when cancelled.
bool MostraFinestraSceltaValore(const QString& titolo, const QString& richiesta,
                                const QStringList& voci, QString& valore);
