#include "cad/edit/CADTipiLinea.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr int Punto = 0;
constexpr int Spazio = 1;
constexpr int Tratto = 2;
constexpr int Croce = 3;
constexpr double PixelPerUnita = 10;

// The row of `lista` that a list position shows: the current layer's line type for DaLayer,
// none for DaBlocco or a position outside the list.
int RigaEsempio(int posizione, const ListaRecord<InfoTipoLinea>& lista) {
    if (posizione == 0) {
        const int layer = StatoCAD.LayerCorrente;
        if (layer < 0 || layer >= static_cast<int>(StatoCAD.ListaLayer.size()))
            return -1;
        const int riga = StatoCAD.ListaLayer[layer]->TipoLinea;
        if (riga < 0 || riga >= static_cast<int>(StatoCAD.ListaTipiLinea.size()))
            return -1;
        return CercaTipoLinea(StatoCAD.ListaTipiLinea[riga]->Nome, lista);
    }
    return posizione >= 2 && posizione < static_cast<int>(lista.size()) ? posizione : -1;
}

// How far one pass of the pattern carries the sample, in whole pixels: what a dot, a gap, a
// dash or a cross mark advances; a text element advances nothing.
double Avanzamento(const InfoTipoLinea& tipo) {
    double totale = 0;
    for (const ElementoTipoLinea& e : tipo.Elementi) {
        switch (e.Tipo) {
        case Punto:
            totale += 1;
            break;
        case Spazio:
        case Tratto:
            totale += std::trunc(e.Lunghezza * PixelPerUnita);
            break;
        case Croce:
            totale += std::round(e.Lunghezza * PixelPerUnita + 0.01);
            break;
        default:
            break;
        }
    }
    return totale;
}

// The elements in order, from x1 on, until the sample reaches x2.
void DisegnaMotivo(QPainter& tela, const InfoTipoLinea& tipo, int x1, int x2, int y) {
    if (!(Avanzamento(tipo) >= 1)) {
        tela.drawLine(x1, y, x2, y);
        return;
    }
    // Positions in doubles: a dash without end would overflow any pixel count.
    double x = x1;
    for (;;) {
        for (const ElementoTipoLinea& e : tipo.Elementi) {
            switch (e.Tipo) {
            case Punto:
                tela.drawPoint(static_cast<int>(x), y);
                x += 1;
                if (x >= x2)
                    return;
                break;
            case Spazio:
                x += std::trunc(e.Lunghezza * PixelPerUnita);
                if (x >= x2)
                    return;
                break;
            case Tratto: {
                const double fine = x + std::trunc(e.Lunghezza * PixelPerUnita);
                if (fine > x2) {
                    tela.drawLine(static_cast<int>(x), y, x2, y);
                    return;
                }
                tela.drawLine(static_cast<int>(x), y, static_cast<int>(fine), y);
                x = fine;
                break;
            }
            case Croce: {
                const double lungo = std::round(e.Lunghezza * PixelPerUnita + 0.01);
                if (x + lungo > x2)
                    return;
                const int mezzo = static_cast<int>(std::trunc(e.Lunghezza * PixelPerUnita / 2));
                const int basso =
                    static_cast<int>(std::round(e.Lunghezza * PixelPerUnita / 2 + 0.01));
                const int xi = static_cast<int>(x);
                tela.drawLine(xi, y, static_cast<int>(x + lungo), y);
                tela.drawLine(xi + mezzo, y - mezzo, xi + mezzo, y + basso);
                x += lungo;
                break;
            }
            default:
                break;
            }
        }
    }
}

} // namespace

void DisegnaEsempioTipoLinea(QPainter& tela, int posizione, int x1,
                             const ListaRecord<InfoTipoLinea>& lista, int x2, int y) {
    const int riga = RigaEsempio(posizione, lista);
    if (riga < 0)
        return;
    // A dash ends where the next element begins, as a raster line leaves out its last pixel.
    tela.save();
    QPen penna = tela.pen();
    penna.setCapStyle(Qt::FlatCap);
    tela.setPen(penna);
    DisegnaMotivo(tela, *lista[riga], x1, x2, y);
    tela.restore();
}
