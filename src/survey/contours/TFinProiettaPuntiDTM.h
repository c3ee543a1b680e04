#pragma once
// "Proietta punti su ZOV": whether the draped points are drawn and stored, the model they are
// laid on and the model the points table receives. The check boxes are kept in ZOV.ini
// [PROIETTA_PUNTI_SU_DTM]; the lists are filled afresh at every opening.
#include "forms/FinestraModuloQt.h"
#include "survey/contours/VELProiettaPuntiDTM.h"

class TFinProiettaPuntiDTM : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinProiettaPuntiDTM(QWidget* genitore = nullptr);

    void FormShow() override;
    void FormPaint();
    void OkButtonClick();
    OpzioniProiettaPunti Opzioni() const;

    QCheckBox* CB3DPunti;
    QLabel* EtichettaLayer;
    QComboBox* ComboLayer;
    QCheckBox* CBAggArchPunti;
    QLabel* EtichettaModelloArchivi;
    QComboBox* CBQuoteDest;
    QLabel* EtichettaModelloOrigine;
    QComboBox* ComboQuote;
    QCheckBox* CBPuntiIniz;
};

// The hook of the menu item: the dialog, then the run or its selection phase.
void MostraFinestraProiettaPunti();
