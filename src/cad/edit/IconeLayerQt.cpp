/*
 * Paints the 16 x 16 layer pictures with QPainter and hands them out by reference. Each set is
 * drawn on the first call of its public function and kept in a function-local static, so later
 * calls only choose a picture. Pixmaps need a running GUI application, so the first call must come
 * after that exists.
 */
#include "cad/edit/IconeLayerQt.h"

#include <QPainter>

#include <array>

namespace {

// A new QPixmap has undefined pixels; the fill gives the drawings a clear background.
QPixmap Vuota() {
    QPixmap icona(16, 16);
    icona.fill(Qt::transparent);
    return icona;
}

QPixmap DisegnaIconaCongelamento(bool congelato) {
    QPixmap icona = Vuota();
    QPainter tela(&icona);
    tela.setRenderHint(QPainter::Antialiasing);
    if (congelato) {
        tela.setPen(QPen(QColor(40, 120, 220), 2));
        tela.translate(8, 8);
        // Three 12-pixel strokes turned by 60 degrees give the six arms; the origin was moved to
        // (8, 8) first, so the rotation turns about the centre.
        for (int i = 0; i < 3; ++i) {
            tela.drawLine(0, -6, 0, 6);
            tela.rotate(60);
        }
    } else {
        tela.setPen(QColor(200, 150, 0));
        tela.setBrush(QColor(255, 210, 0));
        tela.drawEllipse(QPointF(8, 8), 5, 5);
    }
    return icona;
}

// A sheet: filled when the layer holds objects, a green tick over it for the current layer,
// crossed out in red when marked for removal.
QPixmap DisegnaIconaStato(StatoIconaLayer stato) {
    QPixmap icona = Vuota();
    QPainter tela(&icona);
    tela.setRenderHint(QPainter::Antialiasing);
    tela.setPen(QColor(90, 90, 90));
    tela.setBrush(stato == IconaSenzaOggetti ? QColor(Qt::white) : QColor(150, 190, 240));
    tela.drawRect(QRectF(3.5, 1.5, 9, 13));
    if (stato == IconaCorrente) {
        tela.setPen(QPen(QColor(0, 150, 0), 2.5));
        tela.drawPolyline(QPolygonF({{3, 8}, {7, 12}, {14, 3}}));
    } else if (stato == IconaEliminato) {
        tela.setPen(QPen(QColor(200, 0, 0), 2));
        tela.drawLine(QPointF(3, 3), QPointF(13, 13));
        tela.drawLine(QPointF(13, 3), QPointF(3, 13));
    }
    return icona;
}

} // namespace

const QPixmap& IconaCongelamentoLayer(bool congelato) {
    static const QPixmap gelo = DisegnaIconaCongelamento(true),
                         sole = DisegnaIconaCongelamento(false);
    return congelato ? gelo : sole;
}

const QPixmap& IconaStatoLayer(StatoIconaLayer stato) {
    // The enum value is the index, so this order must follow StatoIconaLayer: IconaEliminato is 3,
    // the fourth picture.
    static const std::array<QPixmap, 4> icone = {
        DisegnaIconaStato(IconaCorrente), DisegnaIconaStato(IconaConOggetti),
        DisegnaIconaStato(IconaSenzaOggetti), DisegnaIconaStato(IconaEliminato)};
    return icone[static_cast<size_t>(stato)];
}
