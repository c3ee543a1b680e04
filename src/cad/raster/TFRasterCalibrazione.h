#pragma once
// What the raster calibration dialogs share: the life of the dialog over the image manager
// (opened on its current image, hidden while points are taken on the drawing and shown again
// after, the manager shown again after it), the picking's start and end on the drawing, the
// application of a result to the manager's fields, and the number texts.
#include "forms/FinestraModuloQt.h"

#include <QPointer>

class TFPropImm;
struct InfoImmagini;

class TFRasterCalibrazione : public FinestraModulo {
  public:
    // 0 to be filled from the picture, 1 in use, -1 closed with Annulla.
    int Tag = 0;
    // The manager whose fields receive the result; its current image is worked on.
    QPointer<TFPropImm> Gestore;
    // The user's "Congela" of the image worked on, which the calibration hides: a manager
    // made again after the drawing input shows it, for its Ok to store it back.
    bool CongelataUtente = false;

    // The image worked on (the manager's current one, or the last one while it is closed).
    int Indice() const;
    InfoImmagini* Immagine() const;
    // Before every showing: with Tag 0 the dialog is filled from the picture.
    virtual void Prepara() = 0;
    // After Annulla, before the dialog goes: what it keeps with the picture.
    virtual void Conclude() {}

  protected:
    explicit TFRasterCalibrazione(QWidget* genitore)
        : FinestraModulo(genitore, Apertura::DalChiamante) {}
    // Closing from the title bar is Annulla.
    void reject() override;
    // The dialog and the manager close (the manager's fields kept with the picture, which
    // stays hidden while its points are picked), the command in progress and the selection
    // go, the cursor follows the object snap.
    void ChiudiPerPresaGrafica();
    // The result in the manager's fields, shown rounded as the calibrations show it and kept
    // whole for the picture: the origin, the two scales and the direction of the picture's
    // upward edge, radians counter-clockwise from East.
    void ApplicaAlGestore(double est, double nord, double scalaE, double scalaN, double rotazione);
};

// The dialog shown on the manager's current image (`gestore`, Tag back to 0) or, with no
// manager, after the drawing input: one manager is made on the last image and shown once
// the dialog is closed. `crea` makes the dialog when there is none.
void MostraCalibrazioneRaster(TFRasterCalibrazione*& dialogo, TFPropImm* gestore,
                              TFRasterCalibrazione* (*crea)());
// The end of the picking on the drawing: idle, normal cursor.
void FinePresaGraficaCalibrazione();
// The drawing input's layer, made red and continuous when missing.
void AssicuraLayerCalibrazione(const QString& nome);
// The prompt with "(e,n,q)", or "(n,e,q)" when North comes first, the point's name filled in.
QString RichiestaGraficaCalibrazione(const char* testo, const QString& punto);

QString TestoFisso(double valore, int larghezza, int decimali);
QString TestoBreve(double valore);
