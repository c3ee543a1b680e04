#pragma once
// The raster view's window and its magnifier (the picking arithmetic is CADImmagineVista.h).
#include "cad/raster/CADImmagineVista.h"

#include <QDialog>
#include <QImage>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class TFImmaModifica;

// The magnifier: the chosen square of the picture enlarged; the pixel under the mouse is
// the one a click picks.
class TFImgZoom : public QDialog {
    Q_OBJECT
  public:
    explicit TFImgZoom(TFImmaModifica& vista);

    void MostraIngrandimento();

    QLabel* MultiImg;
    QSlider* Ingrandi;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

  private:
    // Beside the view as large as the room there allows, or whole off the chosen square.
    void Colloca();

    TFImmaModifica& Vista;
    int LatoPieno = 0; // the picture's side with room enough: half the screen's width
};

class TFImmaModifica : public QDialog {
    Q_OBJECT
  public:
    explicit TFImmaModifica(const QString& file, bool selezione, QWidget* padre = nullptr);
    ~TFImmaModifica() override;

    bool Caricata() const { return !Figura.isNull(); }
    const QImage& Immagine() const { return Figura; }
    void Zoomtutto();
    void ZoomPer(double fattore);
    void Zoom1a1();
    // Marks the points on the shown picture (the magnifier keeps the plain one): yellow
    // crosses with their names, or the names alone.
    void SegnaPunti(const std::vector<PuntoSegnato>& punti, bool croci);
    QImage Mostrata() const;

    // Picking state.
    bool InSelezione = false;
    QRect RettangoloIngrandito{0, 0, 100, 100};
    PixelScelto PuntoImmagine;
    bool Scelto = false; // a magnifier click ended this round
    bool ChiudiPremuto = false;
    // The points already entered, marked on the picture each time the view shows.
    std::vector<PuntoSegnato> Segnati;
    bool SegnatiConCroci = false;
    double FattoreVista = 1;

    QGraphicsView* PMImg;
    QPushButton* Chiudi;
    QToolButton* ZoomtuttoBt;
    QToolButton* ZoomIn;
    QToolButton* ZoomOut;
    QToolButton* Zoom1a1Bt;
    TFImgZoom* Lente = nullptr;

  protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

  private:
    QImage Figura;
    QGraphicsScene* Scena;
    QGraphicsPixmapItem* Pixmap;
};
