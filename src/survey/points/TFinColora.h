#pragma once
// "Colorazione celle": the value ranges of NORD, EST and the elevations whose cells the
// points grid paints in a chosen colour (ZOV.ini [COLORA_INPUT_PUNTI]). Ok writes the twelve
// keys; Annulla writes nothing. A bound that is not a number is refused when it is left and
// again at Ok.
#include "forms/FinestraModuloQt.h"

class TFinColora : public FinestraModulo {
  public:
    explicit TFinColora(QWidget* genitore = nullptr);

    void FormShow() override;
    void FormPaint();
    void OkButtonClick();
    // The colour dialog for group 0 NORD, 1 EST, 2 QUOTA.
    void ColoreClick(int gruppo);
    // False (after the message, focus back on the edit) when the bound is no number.
    bool LimiteExit(QLineEdit* limite);

    struct Gruppo {
        QCheckBox* Check;
        QLineEdit* Da;
        QLineEdit* A;
        QPushButton* Colore;
        QLabel* Campione;
        int Valore = 0; // the colour as stored (Windows value)
    };
    Gruppo Gruppi[3];

  private:
    void MostraCampione(Gruppo& gruppo);
};
