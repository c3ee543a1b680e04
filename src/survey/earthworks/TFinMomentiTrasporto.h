#pragma once
// "Momenti di Trasporto": the two models, the side limit of the split triangles, the smallest
// volume moved, the animation of the moves, the statistics classes, the pairing method and
// the constraint of the haul-moment computation.
#include "survey/earthworks/VELMomentoTrasporto.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFinMomentiTrasporto : public QDialog {
    Q_OBJECT
  public:
    explicit TFinMomentiTrasporto(QWidget* genitore = nullptr);

    void FormShow();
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
    QPushButton* AnnullaButton;
    QPushButton* FoglioButton;

  protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

std::optional<SceltaMomento> MostraMomentiTrasporto();
