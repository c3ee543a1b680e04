#pragma once
// "Stile Punto" (command 503): the symbol every point is drawn with and its size, in pixels
// or in metres.
#include "forms/FinestraModuloQt.h"

#include <array>

class TFinStilePunto : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinStilePunto(QWidget* padre = nullptr);

    // The twenty codes, one picture each: 0 to 4 and each of them framed by a circle (+32),
    // a square (+64) or both (+96).
    static constexpr std::array<int, 20> Codici = {0,  1,  2,  3,  4,  32, 33, 34, 35, 36,
                                                   64, 65, 66, 67, 68, 96, 97, 98, 99, 100};
    std::array<QToolButton*, 20> Stili{};
    QLabel* StileSelezionato;
    // The chosen code (the picture's Tag).
    int Tag = 0;
    QRadioButton* Pixel;
    QRadioButton* Metri;
    QLineEdit* Dimensione;

    void FormShow() override;
    void StileClick(int codice);
    void OkButtonClick();

  private:
    int IdOperazione = 0;
};

void MostraStilePunto();
