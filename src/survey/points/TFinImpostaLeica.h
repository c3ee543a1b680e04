#pragma once
// "Imposta Leica": the implied decimals of the Leica GSI values (ZOV.ini [SETLEICA]). Ok
// refuses a text that is not a whole number or is below zero and stays open; Annulla writes
// nothing.
#include "forms/ControlliQt.h"

#include <QDialog>

class TFinImpostaLeica : public QDialog {
  public:
    explicit TFinImpostaLeica(QWidget* genitore = nullptr);

    void FormShow();
    void OkClick();
    void AnnullaButtonClick();

    QComboBox* CoordDecimali;
    QComboBox* QuotaDecimali;
    QPushButton* Ok;
    QPushButton* AnnullaButton;
};
