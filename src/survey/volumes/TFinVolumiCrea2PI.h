#pragma once
// "Volumi - Crea strato da 2 piani": the base model, two points of equal elevation picked
// in the drawing and the slope of two design planes of opposite slope through them. It
// stays on top at the screen's top-left corner without holding the drawing, so that the
// user can pick; "Ok" keeps "Salva dati" and checks the input, and changes no table.
#include "forms/FinestraModuloQt.h"

// The drawing operation that takes point A (step 0) or point B (step 1).
constexpr int ComandoPuntiDuePiani = 1501;

class TFinVolumiCrea2PI : public FinestraModulo {
    Q_OBJECT
  public:
    explicit TFinVolumiCrea2PI(QWidget* genitore = nullptr);

    void FormShow() override;
    void SBSelPuntoAClick();
    void SBSelPuntoBClick();
    bool CbPendenzaExit();
    void OkButtonClick();
    // The name of the point picked at step 0 (A) or 1 (B).
    void PuntoPreso(int passo, const QString& nome);
    // Back to the screen's top-left corner, out of the way of the drawing.
    void AllAngolo();

    QGroupBox* GruppoTipologia;
    QGroupBox* GruppoElencoStrati;
    QComboBox* ElencoStrati;
    QGroupBox* GruppoPianoInclPunto;
    QLineEdit* EdNomePtA;
    QToolButton* SBSelPuntoA;
    QLineEdit* EdNomePtB;
    QToolButton* SBSelPuntoB;
    QLineEdit* CbPendenza;
    QCheckBox* CBSalvaDati;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    void AvviaPresa(int passo);
};

// Draws the job's points plan, then shows the dialog without waiting for it (one at a time:
// a second call brings the open one forward). `tipo` is kept for the callers' sake.
void ApriCreaDuePianiInclinati(unsigned char tipo);
// The open dialog, or null.
// A hook for the tests, which reach the open window through it.
TFinVolumiCrea2PI* FinestraCreaDuePiani();

// Mouse press of operation 1501 at pixel (x, y): the right button ends the pick with
// "Comando annullato!", the left one snaps, looks up the job's point at exactly the snapped
// coordinates and hands its name to the dialog, or tells that no point is there; either way
// the pick ends.
void SelezionaPuntoDuePiani(int x, int y, int pulsante);
