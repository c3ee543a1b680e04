#pragma once
// "Importa Profilo Multiplo": a new free section or an existing one (chosen in the section
// chooser), and the maximum distance of a lateral vertex; it shows and keeps ZOV.ini
// [PAR_PROFILO_MULTIPLO] (VELImportaProfiloMultiplo.h).
#include "survey/sections/creators/VELImportaProfiloMultiplo.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFinImportaProfiloMultiplo : public QDialog {
  public:
    explicit TFinImportaProfiloMultiplo(QWidget* genitore = nullptr);

    void FormShow();
    void SelezionaButtonClick();
    void MaxDistClick();
    bool EditMaxDistExit();
    void OkButtonClick();

    QGroupBox* GruppoSez;
    QButtonGroup* TipoSez;
    QRadioButton* NuovaSezione;
    QRadioButton* SezioneEsistente;
    QPushButton* SelezionaButton;
    QGroupBox* GruppoParametri;
    QCheckBox* MaxDist;
    QLineEdit* EditMaxDist;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;
    // What Ok chose.
    SceltaProfiloMultiplo Scelta;
};

// The dialog shown modally (installed as the DialogoProfiloMultiplo): true when Ok.
bool MostraImportaProfiloMultiplo(SceltaProfiloMultiplo& scelta);
