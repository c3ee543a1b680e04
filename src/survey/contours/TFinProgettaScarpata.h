#pragma once
// "Progetta scarpata": how the slope is given (horizontal and vertical offset, or a slope
// with one of them), the slope's unit, and whether the new points and lines go into the
// job; loaded from ZOV.ini [PROGETTA_SCARPATA] and stored there by Ok. Numbers are checked
// when their field loses the focus, and again by Ok, which also refuses a slope that gives
// no finite offset.
#include "forms/FinestraModuloQt.h"

class TFinProgettaScarpata : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinProgettaScarpata(QWidget* genitore = nullptr);

    void FormShow() override;
    void FormPaint();
    void OkButtonClick();
    void CheckQuotaClick();
    void CheckLineeClick();
    bool OrizzExit();
    bool VertExit();
    bool PendExit();
    bool Pend2Exit();

    QGroupBox* GruppoOpzioni;
    QButtonGroup* RGOpzioni;
    QGroupBox* GruppoPendenza;
    QButtonGroup* RGPendenza;
    QLabel* EtichettaOrizz;
    QLineEdit* Orizz;
    QLabel* EtichettaVert;
    QLineEdit* Vert;
    QLabel* EtichettaPend;
    QLineEdit* Pend;
    QLabel* BarraPendenza;
    QLineEdit* Pend2;
    QCheckBox* CheckQuota;
    QComboBox* ComboQuota;
    QCheckBox* CheckLinee;
    QRadioButton* RadioCont;
    QRadioButton* RadioDisc;
    QLabel* LabelLinee;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

// The hook of the command: the dialog shown modally; true when confirmed.
bool MostraProgettaScarpata();
