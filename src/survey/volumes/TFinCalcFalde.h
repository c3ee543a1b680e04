#pragma once
// "Volumi - Progetto a 2 falde" / "4 falde": the slopes, the base model (the job's first)
// and the reference model, the way to the drawing to draw the ridge, and the removal of
// the pitched models made before. The drawing's automatic saving is off while it is open.
#include "survey/volumes/PianiQt.h"

class TFinCalcFalde : public FinestraProgetto {
    Q_OBJECT
  public:
    explicit TFinCalcFalde(int tipo, QWidget* genitore = nullptr);

    void FormShow() override;
    void DisegnoClick();
    void DefinisciButtonClick();
    void EliminaButtonClick() override;
    void BtConfermaClick() override;
    void BtCancellaClick() override;

    const int Tag;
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

  private:
    void RiempiModelli();
};

// Shows the dialog of the kind (0 two pitches, 1 four) modally; true on "Conferma".
bool MostraCalcFalde(int tipo);
