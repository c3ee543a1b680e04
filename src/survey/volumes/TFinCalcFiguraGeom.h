#pragma once
// "Volumi - Progetto a Sfera" / "Cono": the base model (the job's first), the reference
// model, the way the curve faces and the sagitta; the removal of the surfaces made before.
// The drawing's automatic saving is off while it is open.
#include "survey/volumes/VELFiguraGeometrica.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TFinCalcFiguraGeom : public QDialog {
    Q_OBJECT
  public:
    explicit TFinCalcFiguraGeom(int tipo, QWidget* genitore = nullptr);

    void FormShow();
    void FormClose();
    void DisegnoClick();
    void EliminaButtonClick();
    void BtConfermaClick();
    void done(int risultato) override;

    const int Tag;
    QLabel* LbPianoBase;
    QLabel* LbQuota;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;
    QGroupBox* RgFigura;
    QButtonGroup* GruppoFigura;
    QLabel* LbSaetta;
    QSpinBox* SeSaetta;
    QLabel* ImgFigura;
    QPushButton* BtConferma;
    QPushButton* BtCancella;
    QPushButton* EliminaButton;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void RiempiModelli();
    bool SalvataggiAutomatici = true;
    bool Aperta = false;
};

// Shows the dialog of the kind modally; true on "Conferma".
bool MostraCalcFiguraGeom(int tipo);
