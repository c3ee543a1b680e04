#pragma once
// The job manager's settings dialog "Impostazioni" (the job dialog's "Impostazioni"): the
// order of the job list, the drawing load and save prompt, the bitmap in print headers,
// the copy of general data to new jobs and the decimals of areas. Ok stores them through
// SalvaImpostazioni (VELImpostazioni), which also brings the current job's tables to the
// new decimals.
#include "forms/ControlliQt.h"

#include <QDialog>

class QTabWidget;

class TFinImpostazioni : public QDialog {
    Q_OBJECT
  public:
    explicit TFinImpostazioni(QWidget* genitore = nullptr);

    void FormShow();
    void OkButtonClick();
    void AnnullaButtonClick();

    QTabWidget* Pagine;
    QButtonGroup* ModoOrdineLav;
    QButtonGroup* TipoOrd;
    QCheckBox* AggDis;
    QCheckBox* RichiestaSalvataggi;
    QCheckBox* CaricaBmpStampe;
    QCheckBox* CopiaDatiGenSuNuovo;
    QComboBox* CBDecAree;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
};
