#pragma once
// The raster view: a picture file shown to look at (four zooms) or to pick pixels on it for
// the calibrations, with the magnifier beside it; and the arithmetic of picking, apart from
// the widgets.
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

// Picking coordinates: x the column from the left edge counted from 1, y the picture's
// height minus the row from the top counted from 1 (the bottom row 0, y upwards).
struct PixelScelto {
    int X = 0, Y = 0;
};

// A point already entered, marked on the view's picture, in picking coordinates.
struct PuntoSegnato {
    QString Nome;
    int X = 0, Y = 0;
};
using PuntiDaSegnare = std::function<std::vector<PuntoSegnato>()>;

// Keeps the magnifier's square (left, top, right, bottom pixels from the top-left corner
// from 0) inside a picture `w` × `h` pixels, keeping its size.
void ControllaSelezione(QRect& quadrato, int w, int h);
// The square of the same size centred on the pixel clicked at (`mx`, `my`) of a view zoomed
// by `fattore` (nearest pixel, halves to even), kept inside the picture.
QRect CentraSelezione(const QRect& quadrato, double mx, double my, double fattore, int w, int h);
// The picked pixel under (`x`, `y`) of a magnifier whose picture area is `lato` pixels a side,
// showing `quadrato` of a picture `h` pixels high.
PixelScelto PixelDellaLente(int x, int y, int lato, const QRect& quadrato, int h);

// The magnifier on the screen: its picture `lato` pixels a side at most, its frame `extra`
// pixels wider and taller than the picture (the track bar, the borders, the title). It goes
// beside the view's frame `vista`, on its right or else on its left, as large as the room
// there allows down to `latoMinimo`; with less room on both sides, with its whole side at the
// screen's edge away from `scelto`, the centre of the chosen square on the screen, so that
// the square stays in sight. Vertically centred on the screen's area `schermo`.
struct GeometriaLente {
    QPoint Posto; // the frame's top-left corner
    int Lato = 0; // the picture's side
};
GeometriaLente PosizioneLente(const QRect& vista, int lato, const QSize& extra, int latoMinimo,
                              const QRect& schermo, const QPoint& scelto);

// The raster view of a picture file to look at, fitted to the screen, modal.
void MostraImmagineRaster(const QString& file);
// The view in picking mode. Mode 0: the three parameter points P1..P3 of image `indice` (the
// next not yet picked; picking ends after the third); modes 1 to 3: each picked pixel is
// handed to `destinazione` (the calibration's grid), four picks at most in modes 2 and 3,
// until "Chiudi" in mode 1; with `sostituisci` one pick only. Closing the view from its
// title bar ends picking like "Chiudi", picking nothing. True once the view has been shown.
// Each round marks the points already entered: mode 0 names P1..P3 of the image, modes 1 to 3
// those `segnati` gives (their names in mode 1, yellow crosses in modes 2 and 3). In modes 2
// and 3 the caption names the grid row the next pick fills, as `nomeProssimo` gives it.
bool SelezionaPuntoImmagine(const QString& file, int modo, bool sostituisci, int indice,
                            const std::function<void(const PixelScelto&)>& destinazione = {},
                            const PuntiDaSegnare& segnati = {},
                            const std::function<QString()>& nomeProssimo = {});
