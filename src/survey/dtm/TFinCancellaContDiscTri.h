#pragma once
// "Elimina Contorni Discontinuità" (Tag 0) / "Elimina Triangoli" (Tag 1): the model, or
// "< TUTTI >", and what to delete of it.
#include "forms/FinestraModuloQt.h"
#include "survey/dtm/VELCancellaContDiscTri.h"

class TFinCancellaContDiscTri : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinCancellaContDiscTri(int tag, QWidget* genitore = nullptr);

    void FormShow() override;
    void EliminaBottonClick();
    SceltaCancellaContDiscTri Scelta() const;

    const int Tag;
    QComboBox* Strato1;
    QCheckBox* ElimCont;
    QCheckBox* ElimDisc;
    QCheckBox* ElimTri;
    QPushButton* EliminaBotton;
    QPushButton* AnnullaBotton;
};

std::optional<SceltaCancellaContDiscTri> MostraCancellaContDiscTri(int tipo);
