#pragma once
// "Dividi area multiplo": how many dividing lines the drawing holds, the way to the drawing
// to draw them, where the pieces go, the reference model, and the removal of the divisions
// into new models made before. The drawing's automatic saving is off while it is open.
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TFinDividiAreaMultiplo : public QDialog {
    Q_OBJECT
  public:
    explicit TFinDividiAreaMultiplo(QWidget* genitore = nullptr);

    void FormShow();
    void FormClose();
    void DefinisciButtonClick();
    void EliminaButtonClick();
    void BtConfermaClick();
    void done(int risultato) override;

    QLabel* ImgFigura;
    QLabel* LbTrovaLinee;
    QPushButton* DefinisciButton;
    QGroupBox* RgDividiArea;
    QButtonGroup* GruppoDividiArea;
    QLabel* LbPianoRife;
    QComboBox* CbQuote;
    QPushButton* EliminaButton;
    QPushButton* BtCancella;
    QPushButton* BtConferma;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void RiempiModelli();
    bool SalvataggiAutomatici = true;
    bool Aperta = false;
};

// Shows the dialog modally; true on "Conferma".
bool MostraDividiAreaMultiplo();
