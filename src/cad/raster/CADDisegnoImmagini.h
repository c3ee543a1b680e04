#pragma once
// Drawing of the raster images: under the entities on the drawing image, and on a print page
// through the same steps. One mapping turns the stored compositing mode into the painter's.
#include <QPainter>

class Tela;
struct InfoImmagini;

// The painter's composition of compositing mode 0..22: each by its name, "Alpha" plain source
// over; "Sub" and "Contrast", which the painter lacks, as Difference and Overlay; any other
// code plain source over.
QPainter::CompositionMode ModoFusioneImmagine(int modo);
// The opacity of a transparency level (stored as typed): (255 − level) / 255 within 0 .. 1.
double OpacitaImmagine(int livello);
// Whether [IMAGE] ImageOptimizer asks for bilinear smoothing of a picture covering `area`
// square pixels.
bool SmussaImmagine(int ottimizzazione, double area);

// The steps below leave the painter's state as they found it. `mondo` maps world coordinates
// to the painter's own, whose world transform then takes them to the device.
// The background fill of an image's area (none for colour 0) and its thin grey outline.
void DisegnaSfondoImmagine(QPainter& pittore, const InfoImmagini& immagine,
                           const QTransform& mondo);
// The picture placed by `pixel` (its pixels to the painter's coordinates), opaque and in plain
// composition, smoothed when [IMAGE] ImageOptimizer `ottimizzazione` asks for it at its area
// in device pixels; a red star instead when it covers at most one device pixel across. False
// for a record without a picture.
bool DisegnaPixelImmagine(QPainter& pittore, const InfoImmagini& immagine, const QTransform& pixel,
                          int ottimizzazione);
// The picture with its opacity and compositing mode.
void DisegnaFiguraImmagine(QPainter& pittore, const InfoImmagini& immagine, const QTransform& mondo,
                           int ottimizzazione);
// The frames of a bordered image around image `indice`, with the inverting pen (they show on
// light and dark pictures alike): 1 drawing unit outside it, and 10 for border 2.
void DisegnaBordoImmagine(int indice, int modoPenna, Tela& tela);
// Every image with a file name that is not frozen, in list order, on the drawing image: the
// background fills and grey outlines under all pictures, then each picture and its frames.
void DisegnaImmagini(Tela& tela);
