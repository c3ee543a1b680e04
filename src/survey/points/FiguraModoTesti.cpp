/*
 * Draws a small sample picture of a survey point with its texts, laid out as the chosen text mode
 * would lay them. The mode only decides how the four texts are grouped into coloured lines; one
 * loop then draws two or four lines, centred by their number beside the point.
 */
#include "survey/points/FiguraModoTesti.h"

#include "platform/Traduzione.h"

#include <QFont>
#include <QPainter>

namespace {

constexpr int Larghezza = 180, Altezza = 110;

// The texts of a sample point, each with its layer's colour on the dark drawing background.
struct RigaFigura {
    QString Testo;
    QColor Colore;
};

} // namespace

QImage FiguraModoTesti(int modo) {
    QImage figura(Larghezza, Altezza, QImage::Format_RGB32);
    figura.fill(Qt::black);
    QPainter tela(&figura);
    tela.setRenderHint(QPainter::Antialiasing);
    // The point: a small cross with its circle.
    const QPointF punto(28, 62);
    tela.setPen(QPen(Qt::cyan, 1.5));
    tela.drawLine(punto + QPointF(-6, 0), punto + QPointF(6, 0));
    tela.drawLine(punto + QPointF(0, -6), punto + QPointF(0, 6));
    tela.drawEllipse(punto, 3.5, 3.5);

    const QString numero = QStringLiteral("101");
    const QString descrizione = Traduci("Picchetto");
    const QString quota = QStringLiteral("215.32");
    const QString nota = Traduci("Terreno");
    const QList<RigaFigura> righe =
        modo == 1 ? QList<RigaFigura>{{numero + ", " + descrizione, Qt::yellow},
                                      {quota + ", " + nota, Qt::cyan}}
                  : QList<RigaFigura>{{numero, Qt::yellow},
                                      {descrizione, Qt::green},
                                      {quota, Qt::cyan},
                                      {nota, Qt::magenta}};
    QFont carattere(QStringLiteral("DejaVu Sans"));
    carattere.setPixelSize(13);
    tela.setFont(carattere);
    const int passo = 18;
    // This is the baseline of the first line, with half the block above the point and 10 pixels
    // added back. Four lines give 62 - 36 + 10 = 36, so baselines at 36, 54, 72 and 90; two lines
    // give 62 - 18 + 10 = 54, then 72.
    int y = int(punto.y()) - (int(righe.size()) * passo) / 2 + 10;
    for (const RigaFigura& riga : righe) {
        tela.setPen(riga.Colore);
        tela.drawText(QPointF(punto.x() + 14, y), riga.Testo);
        y += passo;
    }
    tela.setPen(Qt::darkGray);
    // A one-pixel outline reaches one pixel past the rectangle's size, so 179 by 109 keeps the
    // right and bottom edges inside the 180 by 110 image.
    tela.drawRect(figura.rect().adjusted(0, 0, -1, -1));
    return figura;
}
