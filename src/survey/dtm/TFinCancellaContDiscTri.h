#pragma once
// "Elimina Contorni Discontinuità" (Tag 0) / "Elimina Triangoli" (Tag 1): the model, or
// "< TUTTI >", and what to delete of it.
#include "survey/dtm/VELCancellaContDiscTri.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

class TFinCancellaContDiscTri : public QDialog {
    Q_OBJECT
  public:
    explicit TFinCancellaContDiscTri(int tag, QWidget* genitore = nullptr);

    void FormShow();
    void EliminaBottonClick();
    SceltaCancellaContDiscTri Scelta() const;

    const int Tag;
    QComboBox* Strato1;
    QCheckBox* ElimCont;
    QCheckBox* ElimDisc;
    QCheckBox* ElimTri;
    QPushButton* EliminaBotton;
    QPushButton* AnnullaBotton;

  protected:
    void showEvent(QShowEvent* evento) override;
};

std::optional<SceltaCancellaContDiscTri> MostraCancellaContDiscTri(int tipo);
