#pragma once
// "Copia dei contorni tra strati" and its variants by Tipo: the two models and what to copy
// from the first to the second and to delete in the second.
#include "forms/FinestraModuloQt.h"
#include "survey/dtm/VELDTMCopiaCont.h"

class TFinCopiaCont : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinCopiaCont(int tipo, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    SceltaCopiaCont Scelta() const;

    const int Tipo;
    QComboBox* Strato1;
    QComboBox* Strato2;
    QCheckBox* CopiaCont;
    QCheckBox* CopiaDisc;
    QCheckBox* ElimC;
    QCheckBox* ElimD;
};

std::optional<SceltaCopiaCont> MostraCopiaCont(int tipo);
