#pragma once
// "Calibrazione per N punti": the dialog of the drawing's calibration. Stage 1 sets the
// object snap and starts the picking of the origin points on the drawing; stage 2 takes the
// destinations (typed, or chosen from the job's points or the known-points file), computes
// the fit, shows the computed points and residuals, and on confirmation moves the drawing.
#include "forms/FinestraModuloQt.h"

class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
struct RisultatoCalibrazione;

class TFinCalVettNP : public FinestraModulo {
    Q_OBJECT
  public:
    // The stage: 1 created, 0 cancelled, 2 picking, 3 destinations, 5 applied.
    int Tag = 1;

    explicit TFinCalVettNP(QWidget* genitore = nullptr);

    void OsnapPuntoClick();
    void OsnapIntersezioneClick();
    void ImpostaOsnapClick();
    void OKClick();
    void AnnullaClick();
    void StampaClick();
    // `modo` 0: "Selezione da libretto" (the job's points), 1: "Selezione da punti noti".
    void BtLibrettoClick(int modo);

    // Stage 1 shown; false when the user cancelled it.
    bool Fase1();
    // Stage 2 until the user cancels or the drawing is moved.
    void Fase2();

    QGroupBox* Selezione;
    QPushButton* OsnapPunto;
    QPushButton* OsnapIntersezione;
    QPushButton* ImpostaOsnap;
    QGroupBox* Calibrazione;
    QTableWidget* gp;
    QRadioButton* ScalaRigida;
    QRadioButton* ScalaConforme;
    QRadioButton* PesiSemplici;
    QRadioButton* PesiPonderati;
    QPushButton* Stampa;
    QPushButton* BtLibretto;
    QPushButton* BtPF;
    // "Selezione", "Calibra" or "Chiudi" by the stage; Annulla leaves the command.
    QPushButton* OK;
    QPushButton* Annulla;

  protected:
    void reject() override;

  private:
    void AbilitaFase(bool selezione);
    void RiempiGriglia();
    // The rows of the grid for the fit; false, after the message naming the row, when a
    // destination or weight is not a number or a weight is negative.
    bool LeggiRighe(std::vector<struct RigaCalibrazione>& righe);
    void MostraRisultati(const RisultatoCalibrazione& r);
    // One pass of stage 2 after "Calibra": true when the dialog is to be shown again.
    bool Calcola();
};

// The menu item: stage 1, then the picking (the picking's end brings stage 2).
void MostraCalibrazioneNPunti();
// The picking's end: stage 2, then the dialog is released; the hook of operation 701.
void ContinuaCalibrazioneNPunti();
// The dialog while it exists, else nullptr.
// A hook for the tests, which reach the open window through it.
TFinCalVettNP* FinestraCalibrazioneAperta();

// "NUM", "EST", "NORD" of the points of a list; one click chooses a row.
class TFinListaPunti : public QDialog {
    Q_OBJECT
  public:
    explicit TFinListaPunti(int modo, QWidget* genitore = nullptr);
    QTableWidget* SGPnt;
    int Scelta = 0; // the chosen row, 0 none
};
