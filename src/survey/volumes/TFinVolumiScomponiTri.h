#pragma once
// The dialogs that choose two models of the current job and the name of a new job: the
// projection and the fusion of models (TFinVolumiScomponiTri) and the regeneration of models
// (TFinVolumiRigenModelli), which adds the solution and its sketch.
#include "forms/FinestraModuloQt.h"
#include "survey/volumes/VELVolumiOpzAvRigenModelli.h"
#include "survey/volumes/VELVolumiOpzAvScomponiTri.h"

class TFinVolumiScomponiTri : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinVolumiScomponiTri(const QString& titolo, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    void SfogliaButtonClick();
    virtual SceltaModelliLavoro Scelta() const;

    QComboBox* Strato1;
    QComboBox* Strato2;
    QLineEdit* NomeLavoro;
    QPushButton* SfogliaButton;

  protected:
    // The checks a derived dialog adds after the models'; false after the message.
    virtual bool ControllaAltro() { return true; }
    QVBoxLayout* Colonna;
};

class TFinVolumiRigenModelli : public TFinVolumiScomponiTri {
    Q_OBJECT
  public:
    explicit TFinVolumiRigenModelli(QWidget* genitore = nullptr);

    void FormShow() override;
    void GruppoSoluzioneClick();
    SceltaModelliLavoro Scelta() const override;

    QButtonGroup* GruppoSoluzione;
    QLabel* Immagine;

  protected:
    bool ControllaAltro() override;
};

// The sketch of a solution (0 to 3), 190 x 105 pixels: a cross-section with the first model as
// a level line, the second as an excavation (A, B) or an embankment (C, D) across it, and the
// new models as thick lines, the second new model in blue.
QPixmap ImmagineSoluzione(int soluzione);

std::optional<SceltaModelliLavoro> MostraVolumiScomponiTri(int modo);
std::optional<SceltaModelliLavoro> MostraVolumiRigenModelli();
