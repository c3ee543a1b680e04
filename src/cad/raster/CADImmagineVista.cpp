/*
 * Turns mouse positions into picture pixels by way of a magnifier: a click on the zoomed view
 * becomes a square of the picture, pushed back inside its borders, and a point in the magnifier
 * showing that square becomes a picking coordinate. The magnifier's own place on the screen is
 * worked out independently. The functions share no state.
 */
#include "cad/raster/CADImmagineVista.h"

#include <algorithm>
#include <cmath>

void ControllaSelezione(QRect& q, int w, int h) {
    int sinistra = q.left(), alto = q.top(), destra = q.right(), basso = q.bottom();
    const int larghezza = destra - sinistra;
    int altezza = basso - alto;
    if (alto < 0) {
        alto = 0;
        basso = altezza;
    }
    if (sinistra < 0) {
        sinistra = 0;
        destra = larghezza;
    }
    // The last row and column are h - 1 and w - 1: a square reaching h or w is outside.
    if (basso > h - 1) {
        alto = h - altezza - 1;
        basso = h - 1;
    }
    // Both edges move together to keep the size: with w = 100, columns 90 to 109 become 80 to 99.
    if (destra > w - 1) {
        destra = w - 1;
        sinistra = w - 1 - larghezza;
    }
    if (larghezza >= w) {
        sinistra = alto = 0;
        destra = basso = altezza = w - 1;
    }
    if (altezza >= h) {
        sinistra = alto = 0;
        destra = basso = h - 1;
    }
    q.setCoords(sinistra, alto, destra, basso);
}

QRect CentraSelezione(const QRect& quadrato, double mx, double my, double fattore, int w, int h) {
    const int cx = static_cast<int>(std::nearbyint(mx / fattore));
    const int cy = static_cast<int>(std::nearbyint(my / fattore));
    const int mezzoLato = (quadrato.right() - quadrato.left()) / 2;
    const int mezzaAltezza = (quadrato.bottom() - quadrato.top()) / 2;
    QRect q;
    // The far edges add the whole difference, since the halves truncate: a difference of 19 around
    // column 50 gives 41 to 60.
    q.setCoords(cx - mezzoLato, cy - mezzaAltezza,
                cx - mezzoLato + (quadrato.right() - quadrato.left()),
                cy - mezzaAltezza + (quadrato.bottom() - quadrato.top()));
    ControllaSelezione(q, w, h);
    return q;
}

GeometriaLente PosizioneLente(const QRect& vista, int lato, const QSize& extra, int latoMinimo,
                              const QRect& schermo, const QPoint& scelto) {
    const int destra = schermo.right() - vista.right() - extra.width();
    const int sinistra = vista.left() - schermo.left() - extra.width();
    const int alto = schermo.height() - extra.height();
    GeometriaLente g;
    g.Lato = std::min({lato, std::max(destra, sinistra), alto});
    if (g.Lato >= latoMinimo) {
        g.Posto.setX(destra >= sinistra ? vista.right() + 1
                                        : vista.left() - g.Lato - extra.width());
    } else {
        // Neither side has room, so the magnifier may cover the view, and only the screen's height
        // limits it.
        g.Lato = std::min(lato, alto);
        g.Posto.setX(scelto.x() >= schermo.center().x()
                         ? schermo.left()
                         : std::max(schermo.left(), schermo.right() + 1 - g.Lato - extra.width()));
    }
    g.Posto.setY(
        std::max(schermo.top(), schermo.top() + (schermo.height() - g.Lato - extra.height()) / 2));
    return g;
}

PixelScelto PixelDellaLente(int x, int y, int lato, const QRect& q, int h) {
    const int s = q.bottom() - q.top();
    // Keeps the divisions below from dividing by zero.
    const int c = std::max(1, lato);
    // With s = 40, lato = 400 and left = 10, x = 200 gives 20 + 10 + 1 = 31.
    return {static_cast<int>(std::trunc(double(x) * s / c)) + q.left() + 1,
            h - (static_cast<int>(std::trunc(double(y) * s / c)) + q.top() + 1)};
}
