#pragma once
// "Volumi - Crea piano da perimetro": the ways of setting the elevation of a design plane
// bounded by a perimeter, with a sketch. It only offers the choice: whichever button closes
// it, nothing is read, made or written.
#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

class TFinPianoPerimetro : public QDialog {
    Q_OBJECT
  public:
    explicit TFinPianoPerimetro(QWidget* genitore = nullptr);

    void FormShow();

    QGroupBox* RgPianoPerimetro;
    QButtonGroup* SceltePianoPerimetro;
    QLabel* ImgFigura;
    QPushButton* BtConferma;
    QPushButton* BtCancella;

  protected:
    void showEvent(QShowEvent* evento) override;
};

// Shows the dialog modally and releases it.
void ApriPianoPerimetro();
