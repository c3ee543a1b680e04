#pragma once
// "Volumi - Progetto a 2 falde" / "4 falde": the slopes, the base model (the job's first)
// and the reference model, the way to the drawing to draw the ridge, and the removal of
// the pitched models made before. The drawing's automatic saving is off while it is open.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFinCalcFalde : public QDialog {
    Q_OBJECT
  public:
    explicit TFinCalcFalde(int tipo, QWidget* genitore = nullptr);

    void FormShow();
    void FormClose();
    void DisegnoClick();
    void DefinisciButtonClick();
    void EliminaButtonClick();
    void BtConfermaClick();
    void BtCancellaClick();
    void done(int risultato) override;

    const int Tag;
    QLabel* ImgFigura;
    QPushButton* DefinisciButton;
    QLabel* LbIncl;
    QLabel* LbInclDx;
    QLineEdit* EdInclDx;
    QLabel* LbCmX100mDx;
    QLabel* LbInclSx;
    QLineEdit* EdInclSx;
    QLabel* LbCmX100mSx;
    QLabel* LbPianoBase;
    QLabel* LbQuota;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;
    QPushButton* EliminaButton;
    QPushButton* BtCancella;
    QPushButton* BtConferma;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void RiempiModelli();
    bool SalvataggiAutomatici = true;
    bool Aperta = false;
};

// Shows the dialog of the kind (0 two pitches, 1 four) modally; true on "Conferma".
bool MostraCalcFalde(int tipo);
