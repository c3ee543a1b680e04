#pragma once
// "Cancella triangoli": the model whose cut-only or fill-only triangles go, and whether they
// are deleted or kept without elevations.
#include "survey/volumes/VELVolumiCancTriang.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;

class TFinVolumiCancTri : public QDialog {
    Q_OBJECT
  public:
    explicit TFinVolumiCancTri(QWidget* genitore = nullptr);

    void FormShow();
    void OkButtonClick();
    SceltaCancTri Scelta() const;

    QComboBox* ElencoQuote;
    QButtonGroup* ModoCanc;
    QPushButton* OkButton;
    QPushButton* AnnullaButton;

  protected:
    void showEvent(QShowEvent* evento) override;
};

std::optional<SceltaCancTri> MostraVolumiCancTri();
