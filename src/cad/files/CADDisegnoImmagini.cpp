/*
 * Paints the drawing's raster images on a canvas and provides the steps for a single picture.
 * DisegnaImmagini goes over the image list twice, first for backgrounds and outlines, then for
 * each picture followed by its border, so that no background covers a picture. In both passes an
 * image's pixel-to-world transform, multiplied by the world-to-screen one, carries its pixels to
 * the screen. Visibility is tested in DisegnaImmagini; the functions it calls draw what they are
 * given.
 */
#include "cad/files/CADDisegnoImmagini.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int LineaPiena = -2; // a plain solid segment, no pattern
constexpr int BiancoRGB = 0xFFFFFF;

// Background colours of the images, index 1.. (0 no fill).
constexpr QRgb ColoriSfondo[] = {0,
                                 qRgb(255, 255, 255),
                                 qRgb(0, 0, 0),
                                 qRgb(128, 128, 128),
                                 qRgb(192, 192, 192),
                                 qRgb(128, 255, 255),
                                 qRgb(0, 0, 255),
                                 qRgb(128, 255, 128),
                                 qRgb(0, 128, 0),
                                 qRgb(255, 255, 0),
                                 qRgb(255, 128, 0),
                                 qRgb(255, 0, 0),
                                 qRgb(255, 0, 255)};

// The bitmap is not tested here: a listed image whose picture is null still gets its background,
// outline and border.
bool Visibile(const InfoImmagini& immagine) {
    return !immagine.NomeFile.isEmpty() && !immagine.Congelata;
}

// Qt applies the left factor first, so the corners go from pixels to world and then through
// `mondo`. A rotated image gives a rotated outline, not its bounding box.
QPolygonF Contorno(const InfoImmagini& immagine, const QTransform& mondo) {
    const QTransform t = PixelImmagineAMondo(immagine) * mondo;
    return t.map(QPolygonF(QRectF(0, 0, immagine.Larghezza, immagine.Altezza)));
}

// A four-pointed star, radii 4 and 8 pixels, its first point straight up.
void DisegnaStella(QPainter& pittore, QPointF centro) {
    QPolygonF stella;
    for (int k = 0; k < 8; ++k) {
        // Even points lie at radius 8 and odd ones at 4, 45 degrees apart. The sine is negated
        // because y grows downwards: k = 0 gives (0, -8), above the centre, and k = 1 about (-2.8,
        // -2.8).
        const double raggio = k % 2 == 0 ? 8 : 4;
        const double angolo = std::numbers::pi / 2 + k * std::numbers::pi / 4;
        stella << centro + QPointF(raggio * std::cos(angolo), -raggio * std::sin(angolo));
    }
    pittore.setPen(QPen(QColor(255, 0, 0), 0));
    pittore.setBrush(Qt::NoBrush);
    pittore.drawPolygon(stella);
}

} // namespace

// The mode is a position in the table, 0 to 22, and anything outside falls back to plain painting
// over. Some entries repeat (2 and 10 are both Difference), so a mode cannot be recovered from its
// composition mode.
QPainter::CompositionMode ModoFusioneImmagine(int modo) {
    using M = QPainter::CompositionMode;
    static constexpr M Modi[] = {M::CompositionMode_SourceOver, M::CompositionMode_Exclusion,
                                 M::CompositionMode_Difference, M::CompositionMode_Plus,
                                 M::CompositionMode_Xor,        M::CompositionMode_Overlay,
                                 M::CompositionMode_Clear,      M::CompositionMode_ColorDodge,
                                 M::CompositionMode_HardLight,  M::CompositionMode_SoftLight,
                                 M::CompositionMode_Difference, M::CompositionMode_Overlay,
                                 M::CompositionMode_Lighten,    M::CompositionMode_Darken,
                                 M::CompositionMode_Source,     M::CompositionMode_Destination,
                                 M::CompositionMode_SourceAtop, M::CompositionMode_DestinationAtop,
                                 M::CompositionMode_SourceIn,   M::CompositionMode_DestinationIn,
                                 M::CompositionMode_SourceOver, M::CompositionMode_DestinationOver,
                                 M::CompositionMode_Screen};
    if (modo < 0 || modo >= static_cast<int>(std::size(Modi)))
        return M::CompositionMode_SourceOver;
    return Modi[modo];
}

// The level is a transparency: 0 gives 1 (opaque), 51 gives 0.8, 255 gives 0. The clamp keeps
// levels outside 0..255 within what the painter accepts.
double OpacitaImmagine(int livello) {
    return std::clamp((255.0 - livello) / 255.0, 0.0, 1.0);
}

// `area` is the painted size in device pixels, so zooming in can switch smoothing off: under
// setting 1 a 200 x 200 picture (40,000) is smoothed, a 250 x 200 one (50,000) is not.
bool SmussaImmagine(int ottimizzazione, double area) {
    switch (ottimizzazione) {
    case 1:
        return area < 50'000;
    case 2:
        return area < 5'000'000;
    case 3:
        return true;
    default:
        return false;
    }
}

void DisegnaSfondoImmagine(QPainter& pittore, const InfoImmagini& immagine,
                           const QTransform& mondo) {
    const QPolygonF contorno = Contorno(immagine, mondo);
    pittore.save();
    pittore.setRenderHint(QPainter::Antialiasing, false);
    // Index 0 or one past the table leaves the image unfilled, with its outline alone. The image's
    // transparency goes into the fill's alpha, so the outline below stays opaque.
    if (immagine.ColoreSfondo > 0 &&
        immagine.ColoreSfondo < static_cast<int>(std::size(ColoriSfondo))) {
        QColor colore = QColor::fromRgb(ColoriSfondo[immagine.ColoreSfondo]);
        colore.setAlphaF(static_cast<float>(OpacitaImmagine(immagine.LivelloTrasparenza)));
        pittore.setPen(Qt::NoPen);
        pittore.setBrush(colore);
        pittore.drawPolygon(contorno);
    }
    // This is the drawing's background, not the image's: the grey is darker on white and lighter
    // on other colours, to stay visible.
    const int grigio = StatoCAD.ColoreSfondo == BiancoRGB ? 100 : 200;
    pittore.setPen(QPen(QColor(grigio, grigio, grigio), 0));
    pittore.setBrush(Qt::NoBrush);
    pittore.drawPolygon(contorno);
    pittore.restore();
}

// False means there is no bitmap; the star drawn for a tiny picture counts as drawn.
bool DisegnaPixelImmagine(QPainter& pittore, const InfoImmagini& immagine, const QTransform& pixel,
                          int ottimizzazione) {
    if (immagine.Bitmap.isNull())
        return false;
    // Each row of the matrix is the device vector of one image pixel step, so its length holds
    // under rotation too: a row (3, 4) makes a pixel 5 long, and 100 pixels 500.
    const QTransform dispositivo = pixel * pittore.worldTransform();
    // The picture's size on the device along its own width and height.
    const double larghezza = std::hypot(dispositivo.m11(), dispositivo.m12()) * immagine.Larghezza;
    const double altezza = std::hypot(dispositivo.m21(), dispositivo.m22()) * immagine.Altezza;
    pittore.save();
    // A picture squeezed to a pixel or less would vanish, so a star marks its bottom-left corner.
    // It is drawn before the pixel transform is applied and is not shrunk with the picture.
    if (larghezza <= 1 || altezza <= 1) {
        DisegnaStella(pittore, pixel.map(QPointF(0, immagine.Altezza)));
    } else {
        pittore.setRenderHint(QPainter::SmoothPixmapTransform,
                              SmussaImmagine(ottimizzazione, larghezza * altezza));
        // Combining with `true` puts the pixel transform ahead of the painter's own instead of
        // replacing it.
        pittore.setTransform(pixel, true);
        pittore.drawImage(QPointF(0, 0), immagine.Bitmap);
    }
    pittore.restore();
    return true;
}

void DisegnaFiguraImmagine(QPainter& pittore, const InfoImmagini& immagine, const QTransform& mondo,
                           int ottimizzazione) {
    // Opacity and blending mode are undone at the end, so they do not reach the border or the next
    // image.
    pittore.save();
    pittore.setOpacity(OpacitaImmagine(immagine.LivelloTrasparenza));
    pittore.setCompositionMode(ModoFusioneImmagine(immagine.ModoInserimento));
    DisegnaPixelImmagine(pittore, immagine, PixelImmagineAMondo(immagine) * mondo, ottimizzazione);
    pittore.restore();
}

void DisegnaBordoImmagine(int indice, int modoPenna, Tela& tela) {
    const int tipo = StatoCAD.ListaImmagini[indice]->TipoBordo;
    for (const double margine : {1.0, 10.0}) {
        // Type 1 draws the frame at margin 1 and returns on the second round; type 2 draws both
        // frames; other values draw nothing.
        if (tipo < 1 || tipo > 2 || (margine > 1 && tipo != 2))
            return;
        double v[8];
        CalcolaVerticiImmagine(indice, v, margine);
        for (int k = 0; k < 4; ++k) {
            // The last side joins corner 3 back to corner 0. Corner k occupies v[2k] and v[2k +
            // 1].
            const int j = (k + 1) % 4;
            DisegnaLineaTipo(modoPenna, LineaPiena, 0, v[2 * k], v[2 * k + 1], v[2 * j],
                             v[2 * j + 1], 0, tela);
        }
    }
}

void DisegnaImmagini(Tela& tela) {
    const auto& lista = StatoCAD.ListaImmagini;
    const QTransform mondo = MondoASchermo();
    {
        QPainter& pittore = tela.Pittore();
        for (const auto& immagine : lista)
            if (Visibile(*immagine))
                DisegnaSfondoImmagine(pittore, *immagine, mondo);
    }
    // List order is stacking order: a later picture blends with the earlier ones and their
    // borders. The loop runs by index because the border function looks the image up by its
    // position.
    for (size_t k = 0; k < lista.size(); ++k) {
        if (!Visibile(*lista[k]))
            continue;
        DisegnaFiguraImmagine(tela.Pittore(), *lista[k], mondo, StatoCAD.OttimizzazioneImmagini);
        DisegnaBordoImmagine(static_cast<int>(k), PennaInverti, tela);
    }
}
