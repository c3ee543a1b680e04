#pragma once
// "Calibrazione proiettiva e bilineare per 4 punti": a picture taken at a slant or warped
// rectified on four control points, picked on the picture and typed, picked on the drawing or
// given as a rectangle's size, into a new north-up picture beside it, added to the images
// with its place set. The points and options stay with the picture.
#include "cad/raster/CADGestioneImmagini.h"
#include "cad/raster/TFRasterCalibrazione.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
struct PianoRettifica;

class TFRasterCalProi : public TFRasterCalibrazione {
    Q_OBJECT
  public:
    explicit TFRasterCalProi(QWidget* genitore = nullptr);

    void Prepara() override;
    void Conclude() override;
    // The grid and options from the picture.
    void Inizializza();
    // The grid (every row, empty ones too) and the options into image `indice`.
    void SalvaCalibrazioneProiettiva(int indice);
    // The row's name, its number when empty.
    QString NomeRiga(int riga) const;
    QString Testo(int riga, int colonna) const;
    void Scrivi(int riga, int colonna, const QString& testo);
    int TipoCal() const;

    void SelDaImmagineClick();
    void SelDaGraficaClick();
    void BtLxHClick();
    void StampaClick();
    void BtAnterimaClick();
    void BtCreaImgClick();

    QTableWidget* GP;
    QGroupBox* GBSelDaRaster;
    QPushButton* SelDaImmagine;
    QPushButton* SelDaGrafica;
    QPushButton* BtLxH;
    QRadioButton* Proiettiva;
    QRadioButton* Bilineare;
    QComboBox* CBScalaUtente;
    QCheckBox* CBRitaglia;
    QCheckBox* Interpola;
    QRadioButton* InserimentoAutomatico;
    QRadioButton* Sostituzione;
    QPushButton* Stampa;
    QPushButton* BtAnterima;
    QPushButton* BtCreaImg;
    QPushButton* Annulla;

  private:
    // The picture rectified by the grid's first four rows with both real coordinates, as a
    // 24-bit BMP; empty, with the reason shown, on refusal or failure. `piano` tells where
    // it lies.
    QByteArray CreaImmagineCalibrata(PianoRettifica& piano);
};

// The manager's button: the dialog on the manager's current image. Called with no manager
// when the drawing input ends: one is made on the last image and shown after the dialog.
void MostraCalibrazioneProiettiva(TFPropImm* gestore);
