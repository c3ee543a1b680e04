#pragma once
// "Calibrazione per parametri": a scanned map placed from three corners of a rectangle
// aligned with the real axes, picked on the picture (P1, P2, P3) and, for P1 and P3, typed or
// picked on the drawing; the result fills the image manager's fields on consent.
#include "cad/raster/CADGestioneImmagini.h"
#include "cad/raster/TFRasterCalibrazione.h"
#include "forms/CampiArrotondatiQt.h"

class TFRasterCalPar : public TFRasterCalibrazione {
    Q_OBJECT
  public:
    explicit TFRasterCalPar(QWidget* genitore = nullptr);

    void Prepara() override { AggiornaCalibrazioneTrePunti(); }
    // Labels and edits from the image record.
    void AggiornaCalibrazioneTrePunti();
    // The computation; listed in the text window with `anteprima`, else offered to apply.
    void CalcolaCalibrazioneTrePunti(bool anteprima);

    void SelDaImmagineClick();
    void SelDaGraficaClick();

    QGroupBox* GBSelDaRaster;
    QPushButton* SelDaImmagine;
    QGroupBox* Calibrazione;
    QPushButton* SelDaGrafica;
    QLabel* coP1;
    QLabel* cop2;
    QLabel* cop3;
    QLineEdit* NordP1;
    QLineEdit* EstP1;
    QLineEdit* NordP3;
    QLineEdit* EstP3;
    QPushButton* Anteprima;
    QPushButton* Calcola;
    QPushButton* Annulla;

  private:
    void UscitaCampo(QLineEdit* campo, bool nord, int punto);

    // The real coordinates behind the rounded texts of the four fields: the picture's points
    // as kept, typed or picked on the drawing, are computed whole.
    CampiArrotondati Campi;
};

// The manager's button: the dialog on the manager's current image. Called with no manager
// when the drawing input ends: one is made on the last image and shown after the dialog.
void MostraCalibrazioneTrePunti(TFPropImm* gestore);
