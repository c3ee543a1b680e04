#pragma once
// "Eleva/Assegna quote": the elevation (the new one, or the start of the series with its
// interval), the label scale and the label settings of the two elevation tools, loaded from
// ZOV.ini and stored there by Ok. The form's tag holds the mode: 0 raise, 1 assign. Numbers
// are checked when their field loses the focus, which comes back to a field refused.
#include "forms/FinestraModuloQt.h"
#include "survey/contours/QuoteCurveQt.h"

class TFinElevaAssegnaQuote : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinElevaAssegnaQuote(QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    bool QuotaExit();
    bool EquiDistExit();
    bool HTestoExit();
    bool DistPolyExit();

    int Tag = 0;
    QGroupBox* GruppoQuota;
    QLabel* TitQuota;
    QLineEdit* Quota;
    QLabel* TitEquiDist;
    QLineEdit* EquiDist;
    QGroupBox* GruppoScalaTesti;
    QButtonGroup* ScalaTesti;
    QGroupBox* GruppoQuote;
    ControlliQuote Quote;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

// The hook of the elevation tools: the dialog in the mode, shown modally; true when confirmed.
bool MostraElevaAssegnaQuote(int assegna);
