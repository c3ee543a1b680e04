#pragma once
// "Volumi - Risagomatura": the mode, its divisions or percentage, the base and reference
// models, the way to the drawing to draw the lines of "Dal contorno", and the removal of the
// reshaped models made before. The drawing's automatic saving is off while it is open.
#include "survey/volumes/PianiQt.h"

class TFinRisagomatura : public FinestraProgetto {
    Q_OBJECT
  public:
    explicit TFinRisagomatura(QWidget* genitore = nullptr);

    void FormShow() override;
    void DisegnoClick();
    void DefinisciButtonClick();
    void EliminaButtonClick() override;
    void BtConfermaClick() override;

    int Modo() const;

    QGroupBox* RgRisagomatura;
    QButtonGroup* Modi;
    QCheckBox* CbRisagLin;
    QCheckBox* CbRisagRac;
    QLabel* LbSudd;
    QSpinBox* SeSudd;
    QLabel* LbPianoBase;
    QLabel* LbQuota;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;
    QPushButton* DefinisciButton;
};

// Shows the dialog modally; true on "Conferma".
bool MostraRisagomatura();
