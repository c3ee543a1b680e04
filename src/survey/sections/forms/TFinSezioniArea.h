#pragma once
// "Calcolo area": the section, the two models, the reference elevation (the second method
// only, Tag 2; Tag 1 the trapezoids), the outputs (text file, printer) and the report in the
// drawing with its text height, line spacing and scale. It shows and keeps ZOV.ini
// [SEZIONI_CALCOLA] (VELSezioniArea.h); Ok refuses a missing section or model and, when the
// report goes into the drawing, text sizes it could not use.
#include "forms/FinestraModuloQt.h"
#include "survey/sections/computations/VELSezioniArea.h"

class TFinSezioniArea : public FinestraModulo {
  public:
    TFinSezioniArea(int tag, QWidget* genitore = nullptr);

    void FormShow() override;
    void SelezionaButtonClick();
    void GeneraDxfClick();
    void OkButtonClick();
    // The numbers checked when the user leaves their field: false after the message.
    bool HTestoExit();
    bool DistExit();
    bool QRifExit();
    // What the dialog shows, as Ok stores it.
    ImpostazioniCalcoloArea Scelta() const;

    int Tag;
    QGroupBox* GruppoSezione;
    QLabel* NomeSezione;
    QPushButton* SelezionaButton;
    QGroupBox* GruppoQuota;
    QComboBox* NomeQuota1;
    QComboBox* NomeQuota2;
    QLabel* EtichettaQRif;
    QLineEdit* QRif;
    QGroupBox* GruppoStampe;
    QCheckBox* StampaFile;
    QCheckBox* StampaCarta;
    QGroupBox* GruppoDxf;
    QCheckBox* GeneraDxf;
    QLabel* EtichettaHTesto;
    QLineEdit* HTesto;
    QLabel* EtichettaDist;
    QLineEdit* Dist;
    QLabel* EtichettaScala;
    QComboBox* Scala;
};

// The dialog of both area methods (ServiziRilievo.DialogoCalcoloArea): true when Ok.
bool MostraSezioniArea(int tag, ImpostazioniCalcoloArea& scelta);
