/*
 * Draws a colour button's icon and keeps the colour number in a property of the button, so that
 * the button itself is the place the value is read back from.
 */
#include "cad/edit/BottoneColoreQt.h"

#include "foundation/CADGlobali.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int LatoGlifo = 16;

// By layer and by block: a white square lettered L or B.
void DisegnaSigla(QPainter& pittore, const QString& sigla) {
    // Starting at 2 and 4 pixels shorter than the glyph, the 12 by 12 square leaves a 2 pixel
    // black border on each side.
    pittore.fillRect(2, 2, LatoGlifo - 4, LatoGlifo - 4, Qt::white);
    QFont fonte = pittore.font();
    fonte.setPixelSize(LatoGlifo - 5);
    fonte.setBold(true);
    pittore.setFont(fonte);
    pittore.setPen(Qt::black);
    pittore.drawText(QRect(0, 0, LatoGlifo, LatoGlifo), Qt::AlignCenter, sigla);
}

} // namespace

// The low byte is red: 255 gives pure red, 0xFF0000 pure blue. The two special values are tested
// first, because the bytes of -1 would otherwise paint plain white.
void ImpostaColoreBottone(QAbstractButton* bottone, int colore) {
    bottone->setProperty("Tag", colore);
    QPixmap glifo(LatoGlifo, LatoGlifo);
    glifo.fill(Qt::black);
    QPainter pittore(&glifo);
    if (colore == ColoreDaLayer)
        DisegnaSigla(pittore, QStringLiteral("L"));
    else if (colore == ColoreDaBlocco)
        DisegnaSigla(pittore, QStringLiteral("B"));
    else
        pittore.fillRect(2, 2, LatoGlifo - 4, LatoGlifo - 4,
                         QColor(colore & 0xFF, (colore >> 8) & 0xFF, (colore >> 16) & 0xFF));
    // The painter must let go of the pixmap before the icon takes a copy of it.
    pittore.end();
    bottone->setIcon(QIcon(glifo));
}

// A button never given a colour has no such property and reads as 0, which is black.
int ColoreBottone(const QAbstractButton* bottone) {
    return bottone->property("Tag").toInt();
}
