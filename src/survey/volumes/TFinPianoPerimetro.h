#pragma once
// "Volumi - Crea piano da perimetro": the ways of setting the elevation of a design plane
// bounded by a perimeter, with a sketch. It only offers the choice: whichever button closes
// it, nothing is read, made or written.
#include "forms/FinestraModuloQt.h"

class TFinPianoPerimetro : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinPianoPerimetro(QWidget* genitore = nullptr);

    void FormShow() override;

    QGroupBox* RgPianoPerimetro;
    QButtonGroup* SceltePianoPerimetro;
    QLabel* ImgFigura;
    QPushButton* BtConferma;
    QPushButton* BtCancella;
};

// Shows the dialog modally and releases it.
void ApriPianoPerimetro();
