#pragma once
// "Volumi - Progetto a Sfera" / "Cono": the base model (the job's first), the reference
// model, the way the curve faces and the sagitta; the removal of the surfaces made before.
// The drawing's automatic saving is off while it is open.
#include "survey/volumes/PianiQt.h"
#include "survey/volumes/VELFiguraGeometrica.h"

class TFinCalcFiguraGeom : public FinestraProgetto {
    Q_OBJECT
  public:
    explicit TFinCalcFiguraGeom(int tipo, QWidget* genitore = nullptr);

    void FormShow() override;
    void DisegnoClick();
    void EliminaButtonClick() override;
    void BtConfermaClick() override;

    const int Tag;
    QLabel* LbPianoBase;
    QLabel* LbQuota;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;
    QGroupBox* RgFigura;
    QButtonGroup* GruppoFigura;
    QLabel* LbSaetta;
    QSpinBox* SeSaetta;

  private:
    void RiempiModelli();
};

// Shows the dialog of the kind modally; true on "Conferma".
bool MostraCalcFiguraGeom(int tipo);
