#pragma once
// "Disegna planimetria" of the plan of sections: all models or one, one layer per element or
// per element and model, the text scale, the texts ("Testi"), the section name's height and
// prefix, what happens to the drawing, and whether the points are drawn. "Ok" checks every
// choice and stores them in ZOV.ini [TESTI-PLANIMETRIA-SEZIONI].
#include "forms/FinestraModuloQt.h"

class TFinDisegnaPlanimetriaSezioni : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinDisegnaPlanimetriaSezioni(QWidget* genitore = nullptr);

    void FormShow() override;
    void GruppoDisegnaClick();
    void DisegnarePuntiClick();
    void ImpostaTestiButtonClick();
    bool HTestoExit();
    void OkButtonClick();

    QButtonGroup* GruppoDisegna; // 0 all models, 1 one model
    QComboBox* ElencoQuote;
    QButtonGroup* GruppoLayer;      // 0 one layer, 1 per model
    QButtonGroup* GruppoScalaTesti; // ids: the denominators
    QPushButton* ImpostaTestiButton;
    QLineEdit* HTesto;
    QLineEdit* Scritta;
    QButtonGroup* GruppoNuovoDisegno; // 0, 1, 2
    QCheckBox* DisegnarePunti;
    QCheckBox* DisegnarePuntiQuotaSconosciuta;
};

// The plan's hook: true when "Ok" stored the settings.
bool MostraDisegnaPlanimetriaSezioni();
