#pragma once
// "Proietta punti su ZOV": whether the draped points are drawn and stored, the model they are
// laid on and the model the points table receives. The check boxes are kept in ZOV.ini
// [PROIETTA_PUNTI_SU_DTM]; the lists are filled afresh at every opening.
#include "survey/contours/VELProiettaPuntiDTM.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFinProiettaPuntiDTM : public QDialog {
    Q_OBJECT
  public:
    explicit TFinProiettaPuntiDTM(QWidget* genitore = nullptr);

    void FormShow();
    void FormPaint();
    void OkButtonClick();
    OpzioniProiettaPunti Opzioni() const;

    QCheckBox* CB3DPunti;
    QLabel* Label1;
    QComboBox* ComboLayer;
    QCheckBox* CBAggArchPunti;
    QLabel* Label3;
    QComboBox* CBQuoteDest;
    QLabel* Label2;
    QComboBox* ComboQuote;
    QCheckBox* CBPuntiIniz;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;
};

// The hook of the menu item: the dialog, then the run or its selection phase.
void MostraFinestraProiettaPunti();
