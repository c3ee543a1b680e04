#pragma once
// "Copia dei contorni tra strati" and its variants by Tipo: the two models and what to copy
// from the first to the second and to delete in the second.
#include "survey/dtm/VELDTMCopiaCont.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class TFinCopiaCont : public QDialog {
    Q_OBJECT
  public:
    explicit TFinCopiaCont(int tipo, QWidget* genitore = nullptr);

    void FormShow();
    void OkButtonClick();
    SceltaCopiaCont Scelta() const;

    const int Tipo;
    QComboBox* Strato1;
    QComboBox* Strato2;
    QCheckBox* CopiaCont;
    QCheckBox* CopiaDisc;
    QCheckBox* ElimC;
    QCheckBox* ElimD;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;
};

std::optional<SceltaCopiaCont> MostraCopiaCont(int tipo);
