#pragma once
// Where the raster images of the image list lie in the world: their corners, the box they
// cover, the mapping of their pixels onto the drawing, and the hook through which the
// regeneration draws them under the entities.
#include <QTransform>

class Tela;
struct InfoImmagini;

// The eight reals E1, N1 .. E4, N4 of the corners of image `indice` (lower-left, upper-left,
// upper-right, lower-right of the unrotated picture), each moved `margine` drawing units
// away from the picture along both of its edges. All zero for an index out of the list or a
// record without a file name.
void CalcolaVerticiImmagine(int indice, double vertici[8], double margine);
// The offset from the insertion corner to the lower-left corner of the axis-aligned box of a
// picture `larghezza` × `altezza` drawing units whose upward edge has the direction
// `rotazione` (radians). A direction outside 0 .. 2 pi leaves both outputs as they are.
void CalcolaScostamentoImmagineRuotata(double& dE, double& dN, double larghezza, double altezza,
                                       double rotazione);
// The axis-aligned box of the whole picture (left, bottom, right, top), whatever its
// rotation and scales.
void RiquadroImmagine(const InfoImmagini& immagine, double riquadro[4]);

// Maps pixel coordinates of the picture (x to the right and y downwards from the top-left
// corner of its first pixel, pixel edges at whole numbers) onto world coordinates.
QTransform PixelImmagineAMondo(const InfoImmagini& immagine);
// Maps world coordinates onto pixel edges of the current view: a world point at the lower-left
// corner of the pixel that ConvertiXSchermo/ConvertiYSchermo give for the point.
QTransform MondoASchermo();

// Widens the drawing extents with every image that has a file name (and, unless `tutto`,
// is not frozen); the first one starts them when `contatore` (the heads counted so far) is 0.
void EstendiConImmagini(bool tutto, int contatore);

// The drawer of the images under the entities, filled by the CAD layer; none: no images.
using DisegnatoreImmagini = void (*)(Tela& tela);
void RegistraDisegnoImmagini(DisegnatoreImmagini disegna);
// Draws the images on the drawing image (nothing while no drawer is registered).
void DisegnaImmaginiRegistrate(Tela& tela);
