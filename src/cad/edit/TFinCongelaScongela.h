#pragma once
// "Congela/Scongela" (menu "Modifica"): every entity of the kinds ticked hidden or shown
// again, whatever its layer. Nothing is logged for undo.
#include "forms/FinestraModuloQt.h"

#include <array>

class TFinCongelaScongela : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinCongelaScongela(QWidget* padre = nullptr);

    // The boxes in the form's order: "Punti", "Polilinee Chiuse", "Polilinee Aperte",
    // "Linee", "Cerchi", "Aree", "Archi", "Tratteggi", "Testi", "Facce 3D", "Blocchi",
    // "Ellissi".
    std::array<QCheckBox*, 12> Caselle{};
    QPushButton* TuttiButton;
    QPushButton* CongelaButton;
    QPushButton* ScongelaButton;

    void FormShow() override;
    void TuttiButtonClick();
    void CongelaButtonClick();
    void ScongelaButtonClick();
};

void MostraCongelaScongela();
