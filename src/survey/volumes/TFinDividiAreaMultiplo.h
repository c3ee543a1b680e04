#pragma once
// "Dividi area multiplo": how many dividing lines the drawing holds, the way to the drawing
// to draw them, where the pieces go, the reference model, and the removal of the divisions
// into new models made before. The drawing's automatic saving is off while it is open.
#include "survey/volumes/PianiQt.h"

class TFinDividiAreaMultiplo : public FinestraProgetto {
    Q_OBJECT
  public:
    explicit TFinDividiAreaMultiplo(QWidget* genitore = nullptr);

    void FormShow() override;
    void DefinisciButtonClick();
    void EliminaButtonClick() override;
    void BtConfermaClick() override;

    QLabel* LbTrovaLinee;
    QPushButton* DefinisciButton;
    QGroupBox* RgDividiArea;
    QButtonGroup* GruppoDividiArea;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;

  private:
    void RiempiModelli();
};

// Shows the dialog modally; true on "Conferma".
bool MostraDividiAreaMultiplo();
