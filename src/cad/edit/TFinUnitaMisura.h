#pragma once
// "Unita' Di Misura" (command 504): the unit of angles typed and shown, their zero direction
// and their sense.
#include "forms/FinestraModuloQt.h"

class TFinUnitaMisura : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinUnitaMisura(QWidget* padre = nullptr);

    // "Formato angoli:" (ids 0 gon, 1 radians, 2 degrees, none checked for another unit),
    // "Direzione:" (0 Est, 1 Nord, 2 Ovest, 3 Sud), "Senso:" (0 Antiorario, 1 Orario).
    QButtonGroup* FormatoAngoli;
    QButtonGroup* Direzione;
    QButtonGroup* Senso;

    void FormShow() override;
    void OkButtonClick();

  private:
    int IdOperazione = 0;
};

void MostraUnitaMisura();
