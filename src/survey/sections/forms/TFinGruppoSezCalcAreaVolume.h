#pragma once
// "Calcolo volumi per sezioni ragguagliate" (Tag 1) or "Calcolo area sezioni" (Tag 2): the
// two models, offered from the sections of the group's register, the outputs (text file,
// printer) and the report in the drawing with its text height, line spacing and scale. It
// shows and keeps ZOV.ini [GRUPPOSEZ_CALCOLA] (VELGruppoSezCalcAreaVolume.h).
#include "forms/FinestraModuloQt.h"
#include "survey/sections/computations/VELGruppoSezCalcAreaVolume.h"

class TFinGruppoSezCalcAreaVolume : public FinestraModulo {
  public:
    TFinGruppoSezCalcAreaVolume(int tag, QWidget* genitore = nullptr);

    void FormShow() override;
    void GeneraDxfClick();
    void OkButtonClick();
    // The numbers checked when the user leaves their field: false after the message.
    bool HTestoExit();
    bool DistExit();
    ImpostazioniGruppoSezCalcola Scelta() const;

    int Tag;
    QGroupBox* GruppoQuota;
    QComboBox* NomeQuota1;
    QComboBox* NomeQuota2;
    QGroupBox* GruppoStampe;
    QCheckBox* StampaFile;
    QCheckBox* StampaCarta;
    QGroupBox* GruppoDxf;
    QCheckBox* GeneraDxf;
    QLabel* TitHTesto;
    QLineEdit* HTesto;
    QLabel* TitDist;
    QLineEdit* Dist;
    QLabel* TitScala;
    QComboBox* Scala;
};

// The dialog of both modes (ServiziRilievo.DialogoGruppoSezCalcola): true when Ok.
bool MostraGruppoSezCalcAreaVolume(int modo, ImpostazioniGruppoSezCalcola& scelta);
