#pragma once
// "Disegna planimetria": the settings of the plan command, ZOV.ini [DISEGNAPLANIMETRIA] for
// the single plan or [TAVOLAPLANIMETRIE] for the sheet of plans, whose controls it shows in
// place of the single model's. "Ok" checks that every choice is made, stores the settings
// and closes; "Testi" and "Foglio" open the text parameters and the sheet settings.
#include "forms/FinestraModuloQt.h"

class QGridLayout;

class TFinDisegnaPlanimetriaPunti : public FinestraModulo {
    Q_OBJECT
  public:
    // `tavola` 1 the sheet of plans; `tipo` 0 spot heights, else boundaries and breaks too.
    TFinDisegnaPlanimetriaPunti(int tavola, int tipo, QWidget* genitore = nullptr);

    void FormShow() override;
    void OkButtonClick();
    void TestiButtonClick();
    void FoglioButtonClick();
    void GruppoGestioneClick();
    bool DistRigheExit();
    bool HTitoloExit();

    QButtonGroup* GruppoDisegna; // 0 all models, 1 one model
    QComboBox* ElencoQuote;
    QCheckBox* DisegnarePuntiQuotaSconosciuta;
    QCheckBox* DisegnaPuntiQuotaZero;
    QButtonGroup* GruppoLayer;        // 0 one layer, 1 per model
    QButtonGroup* GruppoScalaTesti;   // ids: the scale denominators
    QButtonGroup* GruppoNuovoDisegno; // 0, 1, 2
    QListWidget* ElencoQuoteTav;
    QButtonGroup* GruppoGestione; // 0 side by side, 1 overlaid
    QLineEdit* DistRighe;
    QSpinBox* NumRighe;
    QLineEdit* HTitolo;
    QPushButton* TestiButton;
    QPushButton* FoglioButton;

  private:
    bool ControllaScelte();
    void SalvaImpostazioni();

    int Tavola;
    QGroupBox* RiquadroDisegna;
    QGroupBox* RiquadroTavola;
    QLabel* EtichettaDistRighe;
    QLabel* EtichettaNumRighe;
    QLabel* EtichettaHTitolo;
};

// The text scales of the plan dialogs, "1 : <scale>" each with its scale as id, five to a
// column in the grid laid on `riquadro` (which the caller may add to).
QGridLayout* ScelteScalaTesti(QGroupBox* riquadro, QButtonGroup*& gruppo);

// Shows the dialog modally and releases it: true when "Ok" stored the settings. The plan
// command calls it through the hook the main window installs.
bool MostraDisegnaPlanimetriaPunti(int tavola, int tipo);
