#pragma once
// "Importa Profilo Multiplo": a new free section or an existing one (chosen in the section
// chooser), and the maximum distance of a lateral vertex; it shows and keeps ZOV.ini
// [PAR_PROFILO_MULTIPLO] (VELImportaProfiloMultiplo.h).
#include "forms/FinestraModuloQt.h"
#include "survey/sections/creators/VELImportaProfiloMultiplo.h"

class TFinImportaProfiloMultiplo : public FinestraModulo {
  public:
    explicit TFinImportaProfiloMultiplo(QWidget* genitore = nullptr);

    void FormShow() override;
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
    // What Ok chose.
    SceltaProfiloMultiplo Scelta;
};

// The dialog shown modally (ServiziRilievo.DialogoProfiloMultiplo): true when Ok.
bool MostraImportaProfiloMultiplo(SceltaProfiloMultiplo& scelta);
