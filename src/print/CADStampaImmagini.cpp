/*
 * Draws the raster images of a printed page, each one as a picture resampled to device pixels and
 * then its frame. RegistraStampaImmaginiRaster installs a callback that walks the image list and
 * calls StampaImmagineRaster for the images to print. It must run before a page is printed, or the
 * page has no images.
 */
#include "print/CADStampaImmagini.h"

#include "cad/raster/CADDisegnoImmagini.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImmaginiRaster.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADTela.h"
#include "print/CADFunzioniStampa.h"

#include <QPolygonF>

void StampaImmagineRaster(int indice, Tela& pagina, bool smussa) {
    const InfoImmagini& immagine = *StatoCAD.ListaImmagini[indice];
    QPainter& pittore = pagina.Pittore();
    const QTransform pixel = PixelImmagineAMondo(immagine) * MondoASchermo();
    // Qt applies the left factor first: image pixels to world, world to page units, then the
    // painter's own scaling to device pixels.
    const QTransform dispositivo = pixel * pittore.worldTransform();
    const QRect foglio(0, 0, pittore.device()->width(), pittore.device()->height());
    // A turned image gives a polygon, so its bounding box is taken, widened to whole pixels and
    // cut to the sheet. A box from x = -50 to 300 keeps only 0 to 300.
    const QRect area =
        dispositivo.map(QPolygonF(QRectF(0, 0, immagine.Larghezza, immagine.Altezza)))
            .boundingRect()
            .toAlignedRect()
            .intersected(foglio);
    if (!area.isEmpty() && !immagine.Bitmap.isNull()) {
        // The picture as the device shows it, only where the sheet holds it.
        QImage lavoro(area.size(), QImage::Format_ARGB32_Premultiplied);
        // Null when the memory could not be had; the picture is then left out, but the frame below
        // is still drawn.
        if (!lavoro.isNull()) {
            lavoro.fill(Qt::transparent);
            {
                QPainter p(&lavoro);
                // The shift brings the area's corner to (0, 0) of the work image.
                p.setTransform(dispositivo * QTransform::fromTranslate(-area.x(), -area.y()));
                DisegnaPixelImmagine(p, immagine, QTransform(), smussa ? 3 : 0);
            }
            pittore.save();
            // The work image is already in device pixels, so the page's scaling must not apply to
            // it again; restore() brings that back for the frame.
            pittore.resetTransform();
            pittore.setOpacity(OpacitaImmagine(immagine.LivelloTrasparenza));
            pittore.setCompositionMode(ModoFusioneImmagine(immagine.ModoInserimento));
            pittore.drawImage(area.topLeft(), lavoro);
            pittore.restore();
        }
    }
    // The frames in black: no entity has coloured the page's pen yet, and white would not show.
    pagina.ColorePenna = 0;
    DisegnaBordoImmagine(indice, PennaCopia, pagina);
}

constexpr Impostazione<bool> SmussaImmaginiStampa{FileImpostazioniCAD, "STAMPA", "ImageOptimizer",
                                                  true};

void RegistraStampaImmaginiRaster() {
    ImpostaStampaImmaginiRaster([](Tela& pagina) {
        const bool smussa = SmussaImmaginiStampa.Valore();
        const auto& lista = StatoCAD.ListaImmagini;
        for (size_t k = 0; k < lista.size(); ++k)
            if (!lista[k]->NomeFile.isEmpty() && !lista[k]->Congelata)
                StampaImmagineRaster(static_cast<int>(k), pagina, smussa);
    });
}
