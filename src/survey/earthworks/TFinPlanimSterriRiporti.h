#pragma once
// "Planimetria sterri e riporti": the two models, the colours of cut, zero line and fill,
// the texts' height, rotation and scale, the unit and decimals of the differences and where
// the plan goes, for the cut/fill plan of a mode (1 triangles, 2 classes, 3 spot heights,
// 4 thickness).
#include "forms/FinestraModuloQt.h"
#include "survey/earthworks/VELPlanimSterriRiporti.h"

class TFinPlanimSterriRiporti : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinPlanimSterriRiporti(int modo, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    void ColoreClick(QPushButton* bottone);
    void ImpClassiClick();
    void TestiPlanClick();
    void HTestoExit();
    void RotazioneExit();
    void DecimaliExit();
    void FoglioButtonClick();
    void AggiornaColoriPulsanti(const ScelteSterriRiporti& s);
    ScelteSterriRiporti Scelta() const;

    int Modo;
    QComboBox* Strato1;
    QComboBox* Strato2;
    QPushButton* Sterro;
    QPushButton* Passaggio;
    QPushButton* Riporto;
    QPushButton* ImpClassi;
    QLineEdit* HTesto;
    QLineEdit* Rotazione;
    QComboBox* ScalaTesti;
    QPushButton* TestiPlan;
    QButtonGroup* GruppoNuovoDisegno;
    QButtonGroup* GruppoUnita;
    QComboBox* Decimali;
    QPushButton* FoglioButton;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
};

std::optional<ScelteSterriRiporti> MostraPlanimSterriRiporti(int modo);
