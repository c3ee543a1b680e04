#pragma once
// "Importa ZOV da Curve di Livello": the DXF file of the contour lines and the steps of the
// grid, with the warning of what the model replaces.
#include "forms/ControlliQt.h"
#include "survey/dtm/VELImportaDTMdaCurveLiv.h"

#include <QDialog>

class TFinImportaDTMdaCurveLiv : public QDialog {
    Q_OBJECT
  public:
    explicit TFinImportaDTMdaCurveLiv(QWidget* genitore = nullptr);

    void DxfSfogliaButtonClick();
    void TriangolaClick();
    SceltaDTMCurve Scelta() const;

    QLabel* GraficaMessaggio;
    QLineEdit* PassoEst;
    QLineEdit* PassoNord;
    QLabel* DxfNomeDirectory;
    QLabel* DxfNomeLavoro;
    QPushButton* DxfSfoglia;
    QPushButton* Annulla;
    QPushButton* Triangola;
};

std::optional<SceltaDTMCurve> MostraImportaDTMdaCurveLiv();
