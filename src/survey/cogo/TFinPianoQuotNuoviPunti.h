#pragma once
// The window that offers the new points of a coordinate-geometry problem for storing in the
// current job: what was computed, the model of each given point, the model that receives
// the new points and the way their elevation is obtained. "Salva" may be clicked several
// times (once per model, say); "Chiudi" (or Esc) ends. The problem is DatiNuoviPunti; the
// work is SalvaNuoviPunti's.
#include "forms/FinestraModuloQt.h"

class TFinPianoQuotNuoviPunti : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinPianoQuotNuoviPunti(QWidget* genitore = nullptr);

    void FormShow() override;
    void SalvaButtonClick();
    void ChiudiButtonClick();

    int Tag = 0;            // the problem, 1..12
    int SalvaButtonTag = 0; // the saves made since the window opened
    QLabel* Messaggio;
    QLabel* TitQ1;
    QComboBox* Q1;
    QLabel* TitQ2;
    QComboBox* Q2;
    QLabel* TitQ3;
    QComboBox* Q3;
    QLabel* TitQ4;
    QComboBox* Q4;
    QLabel* TitQr;
    QComboBox* Qr;
    QLabel* TitModo;
    QComboBox* Modo;
    QPushButton* SalvaButton;
    QPushButton* ChiudiButton;
};

// The hook of the solvers: the window on DatiNuoviPunti, shown modally until closed.
void MostraFinestraNuoviPunti();
