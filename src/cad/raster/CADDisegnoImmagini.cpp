/*
 * Paints the raster images of StatoCAD.ListaImmagini in two passes: first the fill and outline of
 * each visible image, then each picture followed by its frames. A picture's pixels are taken to
 * the world by PixelImmagineAMondo, to the painter by `mondo`, and to the device by the painter's
 * own world transform. Size on the device decides how a picture is drawn: as a star, smoothed or
 * not, whole or from a reduced copy. The reduced copies are the one state kept between calls, in a
 * list guarded by a mutex.
 */
#include "cad/raster/CADDisegnoImmagini.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>
#include <vector>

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

// Both passes of DisegnaImmagini use this one test, so a picture and its background appear or
// vanish together. An image with a name but a null bitmap passes it, and gets its fill, outline
// and frames without a picture.
bool Visibile(const InfoImmagini& immagine) {
    return !immagine.NomeFile.isEmpty() && !immagine.Congelata;
}

QPolygonF Contorno(const InfoImmagini& immagine, const QTransform& mondo) {
    // QTransform products apply the left factor first: pixel to world, then world to painter. The
    // corners are mapped as a polygon, so a turned image keeps its slanted outline.
    const QTransform t = PixelImmagineAMondo(immagine) * mondo;
    return t.map(QPolygonF(QRectF(0, 0, immagine.Larghezza, immagine.Altezza)));
}

// A four-pointed star, radii 4 and 8 pixels, its first point straight up.
void DisegnaStella(QPainter& pittore, QPointF centro) {
    QPolygonF stella;
    for (int k = 0; k < 8; ++k) {
        const double raggio = k % 2 == 0 ? 8 : 4;
        const double angolo = std::numbers::pi / 2 + k * std::numbers::pi / 4;
        // Y grows downwards on the painter, hence the minus: k = 0 gives (0, -8), the point
        // straight up, and k = 1 the inner corner at about (-2.8, -2.8).
        stella << centro + QPointF(raggio * std::cos(angolo), -raggio * std::sin(angolo));
    }
    // Width 0 makes a cosmetic pen, one pixel wide whatever the transform.
    pittore.setPen(QPen(QColor(255, 0, 0), 0));
    pittore.setBrush(Qt::NoBrush);
    pittore.drawPolygon(stella);
}

// A big picture seen reduced is drawn from a copy holding one pixel of every `Fattore` ×
// `Fattore` square of it (the middle one), kept while the picture is unchanged: sampling the
// whole picture for each screen pixel reads a cache line of memory per pixel, and the drawing
// then costs what the picture weighs rather than what the screen shows. Pictures below
// `PesoMinimo` bytes stay in the cache anyway and are drawn as they are.
constexpr qsizetype PesoMinimo = 16 << 20;
// Counted per picture and factor together: one picture seen at two zooms can take two places.
constexpr size_t RiduzioniTenute = 4;

// Chiave is the picture's QImage::cacheKey, which changes when the picture is altered. A stale
// copy is then no longer matched and leaves the list by eviction.
struct Riduzione {
    qint64 Chiave = 0;
    int Fattore = 1;
    QImage Figura;
};

// Needs a depth of whole bytes and a factor no larger than either side; Ridotta ensures both. The
// division drops the remainder: 1003 columns by 4 give 250, sampled at columns 2, 6 .. 998.
QImage Decimata(const QImage& sorgente, int fattore) {
    const int larghezza = sorgente.width() / fattore, altezza = sorgente.height() / fattore;
    QImage ridotta(larghezza, altezza, sorgente.format());
    // Indexed pixels are copied as indices, which mean nothing without the source's table.
    ridotta.setColorTable(sorgente.colorTable());
    const int byte = sorgente.depth() / 8;
    for (int y = 0; y < altezza; ++y) {
        const uchar* da = sorgente.constScanLine(y * fattore + fattore / 2);
        uchar* a = ridotta.scanLine(y);
        for (int x = 0; x < larghezza; ++x)
            std::memcpy(a + x * byte, da + (x * fattore + fattore / 2) * byte,
                        static_cast<size_t>(byte));
    }
    return ridotta;
}

// For a picture covering `larghezza` × `altezza` device pixels, its reduced copy by the
// largest power of two not above the reduction; a null image when the picture itself is drawn.
QImage Ridotta(const QImage& figura, double larghezza, double altezza) {
    // The less reduced side decides, so the copy keeps enough pixels for both: 8000 × 8000 shown
    // on 1000 × 3000 gives min(8, 2.67), hence factor 2. Both sizes must be above 0, which the
    // caller's star test guarantees.
    const double riduzione = std::min(figura.width() / larghezza, figura.height() / altezza);
    if (riduzione < 2 || figura.sizeInBytes() < PesoMinimo || figura.depth() < 8 ||
        figura.devicePixelRatio() != 1)
        return {};
    // A reduction of 5.3 has a logarithm of about 2.4, so the factor is 4 and the painter does the
    // rest. Powers of two let one copy serve every reduction from 4 to just under 8.
    const int fattore = 1 << static_cast<int>(std::floor(std::log2(riduzione)));
    static std::mutex guardia;
    static std::vector<Riduzione> riduzioni; // the last used at the back
    // Held while the copy is made too, so two threads wanting the same one don't both build it.
    const std::lock_guard blocco(guardia);
    const auto trovata = std::find_if(riduzioni.begin(), riduzioni.end(), [&](const Riduzione& r) {
        return r.Chiave == figura.cacheKey() && r.Fattore == fattore;
    });
    if (trovata != riduzioni.end()) {
        // Moves the entry found to the back, which leaves the least recently used at the front for
        // the eviction below.
        std::rotate(trovata, trovata + 1, riduzioni.end());
    } else {
        if (riduzioni.size() >= RiduzioniTenute)
            riduzioni.erase(riduzioni.begin());
        riduzioni.push_back({figura.cacheKey(), fattore, Decimata(figura, fattore)});
    }
    // The returned QImage shares the pixels by reference count, so a later eviction doesn't take
    // them from the caller.
    return riduzioni.back().Figura;
}

} // namespace

QPainter::CompositionMode ModoFusioneImmagine(int modo) {
    using M = QPainter::CompositionMode;
    // The position is the stored code, so entries can't be moved or removed. Some compositions
    // serve two codes: Difference 2 and 10, Overlay 5 and 11, SourceOver 0 and 20.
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

double OpacitaImmagine(int livello) {
    // Level 64 gives 191 / 255, about 0.75. The clamp is needed because levels are stored as
    // typed: 300 would give a negative opacity.
    return std::clamp((255.0 - livello) / 255.0, 0.0, 1.0);
}

bool SmussaImmagine(int ottimizzazione, double area) {
    // The limits are exclusive: under 1, 223 × 223 = 49,729 pixels are smoothed and 224 × 224 =
    // 50,176 are not.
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
    // A colour index outside the table is treated like 0: no fill, but the outline below is still
    // drawn.
    if (immagine.ColoreSfondo > 0 &&
        immagine.ColoreSfondo < static_cast<int>(std::size(ColoriSfondo))) {
        QColor colore = QColor::fromRgb(ColoriSfondo[immagine.ColoreSfondo]);
        // The transparency goes into the brush colour, not the painter's opacity, so the outline
        // stays at full strength.
        colore.setAlphaF(static_cast<float>(OpacitaImmagine(immagine.LivelloTrasparenza)));
        pittore.setPen(Qt::NoPen);
        pittore.setBrush(colore);
        pittore.drawPolygon(contorno);
    }
    // A darker grey on a white drawing background, a lighter one on others, to keep the outline
    // visible.
    const int grigio = StatoCAD.ColoreSfondo == BiancoRGB ? 100 : 200;
    pittore.setPen(QPen(QColor(grigio, grigio, grigio), 0));
    pittore.setBrush(Qt::NoBrush);
    pittore.drawPolygon(contorno);
    pittore.restore();
}

bool DisegnaPixelImmagine(QPainter& pittore, const InfoImmagini& immagine, const QTransform& pixel,
                          int ottimizzazione) {
    if (immagine.Bitmap.isNull())
        return false;
    // The painter's world transform is included because smoothing and reduction depend on real
    // device pixels. Each row of the matrix tells where one pixel step lands, so its length is the
    // scale along that side even when turned.
    const QTransform dispositivo = pixel * pittore.worldTransform();
    // The picture's size on the device along its own width and height.
    const double larghezza = std::hypot(dispositivo.m11(), dispositivo.m12()) * immagine.Larghezza;
    const double altezza = std::hypot(dispositivo.m21(), dispositivo.m22()) * immagine.Altezza;
    pittore.save();
    // One thin side is enough for the star. It is drawn before the picture's transform is set,
    // otherwise it would shrink with the picture.
    if (larghezza <= 1 || altezza <= 1) {
        // Centred on the picture's lower left corner, as pixel rows count downwards.
        DisegnaStella(pittore, pixel.map(QPointF(0, immagine.Altezza)));
    } else {
        pittore.setRenderHint(QPainter::SmoothPixmapTransform,
                              SmussaImmagine(ottimizzazione, larghezza * altezza));
        pittore.setTransform(pixel, true);
        const QImage ridotta = Ridotta(immagine.Bitmap, larghezza, altezza);
        if (ridotta.isNull())
            pittore.drawImage(QPointF(0, 0), immagine.Bitmap);
        else // spread over the whole picture's pixels
            pittore.drawImage(QRectF(QPointF(0, 0), immagine.Bitmap.size()), ridotta);
    }
    pittore.restore();
    return true;
}

void DisegnaFiguraImmagine(QPainter& pittore, const InfoImmagini& immagine, const QTransform& mondo,
                           int ottimizzazione) {
    pittore.save();
    // Set outside DisegnaPixelImmagine, whose own save keeps them in force, so they apply to the
    // star as well.
    pittore.setOpacity(OpacitaImmagine(immagine.LivelloTrasparenza));
    pittore.setCompositionMode(ModoFusioneImmagine(immagine.ModoInserimento));
    DisegnaPixelImmagine(pittore, immagine, PixelImmagineAMondo(immagine) * mondo, ottimizzazione);
    pittore.restore();
}

void DisegnaBordoImmagine(int indice, int modoPenna, Tela& tela) {
    const int tipo = StatoCAD.ListaImmagini[indice]->TipoBordo;
    for (const double margine : {1.0, 10.0}) {
        // Border 1 draws at margin 1 and stops at 10, border 2 draws both, any other value stops
        // at once.
        if (tipo < 1 || tipo > 2 || (margine > 1 && tipo != 2))
            return;
        double v[8];
        CalcolaVerticiImmagine(indice, v, margine);
        for (int k = 0; k < 4; ++k) {
            // `v` holds the corners as x, y pairs; the modulo joins the fourth corner back to the
            // first.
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
        // A separate pass, since the fill of a later image would otherwise cover an earlier
        // picture where they overlap.
        for (const auto& immagine : lista)
            if (Visibile(*immagine))
                DisegnaSfondoImmagine(pittore, *immagine, mondo);
    }
    // Goes by index because DisegnaBordoImmagine looks the image up in the same list; hidden
    // images are skipped without renumbering the rest.
    for (size_t k = 0; k < lista.size(); ++k) {
        if (!Visibile(*lista[k]))
            continue;
        DisegnaFiguraImmagine(tela.Pittore(), *lista[k], mondo, StatoCAD.OttimizzazioneImmagini);
        DisegnaBordoImmagine(static_cast<int>(k), PennaInverti, tela);
    }
}
