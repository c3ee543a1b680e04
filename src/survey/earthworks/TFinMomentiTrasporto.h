#pragma once
// "Momenti di Trasporto": the two models, the side limit of the split triangles, the smallest
// volume moved, the animation of the moves, the statistics classes, the pairing method and
// the constraint of the haul-moment computation.
#include "forms/FinestraModuloQt.h"
#include "survey/earthworks/VELMomentoTrasporto.h"

class TFinMomentiTrasporto : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinMomentiTrasporto(QWidget* genitore = nullptr);

    void FormShow() override;
    void OKButtonClick();
    void LatoTriBoxExit();
    void VolSpostExit();
    void CheckGraficaClick();
    void CheckStaClick();
    void FoglioButtonClick();
    SceltaMomento Scelta() const;

    QComboBox* Strato1;
    QComboBox* Strato2;
    QComboBox* LatoTriBox;
    QComboBox* VolSpost;
    QCheckBox* CheckGrafica;
    QLabel* TitRitSec;
    QComboBox* RitSec;
    QCheckBox* CheckSta;
    QLabel* TitDistanza;
    QLineEdit* Distanza;
    QLabel* TitVolume;
    QLineEdit* Volume;
    QButtonGroup* Calcolo;
    QButtonGroup* Vincoli;
    QPushButton* OKButton;
    QPushButton* FoglioButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

std::optional<SceltaMomento> MostraMomentiTrasporto();
