#pragma once
// "Cancella triangoli": the model whose cut-only or fill-only triangles go, and whether they
// are deleted or kept without elevations.
#include "forms/FinestraModuloQt.h"
#include "survey/volumes/VELVolumiCancTriang.h"

class TFinVolumiCancTri : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinVolumiCancTri(QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    SceltaCancTri Scelta() const;

    QComboBox* ElencoQuote;
    QButtonGroup* ModoCanc;
};

std::optional<SceltaCancTri> MostraVolumiCancTri();
