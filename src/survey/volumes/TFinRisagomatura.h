#pragma once
// "Volumi - Risagomatura": the mode, its divisions or percentage, the base and reference
// models, the way to the drawing to draw the lines of "Dal contorno", and the removal of the
// reshaped models made before. The drawing's automatic saving is off while it is open.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TFinRisagomatura : public QDialog {
    Q_OBJECT
  public:
    explicit TFinRisagomatura(QWidget* genitore = nullptr);

    void FormShow();
    void FormClose();
    void DisegnoClick();
    void DefinisciButtonClick();
    void EliminaButtonClick();
    void BtConfermaClick();
    void done(int risultato) override;

    int Modo() const;

    QGroupBox* RgRisagomatura;
    QButtonGroup* Modi;
    QLabel* ImgFigura;
    QCheckBox* CbRisagLin;
    QCheckBox* CbRisagRac;
    QLabel* LbSudd;
    QSpinBox* SeSudd;
    QLabel* LbPianoBase;
    QLabel* LbQuota;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;
    QPushButton* DefinisciButton;
    QPushButton* EliminaButton;
    QPushButton* BtCancella;
    QPushButton* BtConferma;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    bool SalvataggiAutomatici = true;
    bool Aperta = false;
};

// Shows the dialog modally; true on "Conferma".
bool MostraRisagomatura();
