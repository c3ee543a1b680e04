/*
 * Resolves a style's signed font reference against two tables and paints one character with what
 * it finds. A positive reference leads to a shape font, drawn stroke by stroke, a negative one to
 * a system font, drawn as text by Qt. The same two lookups give the font's name.
 */
#include "cad/tools/CADSetCaratteri.h"

#include "foundation/CADGlobali.h"
#include "platform/Codifica.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

const InfoFonte* FonteForme(int fonte) {
    if (fonte < 1 || fonte > static_cast<int>(StatoCAD.ListaFonti.size()))
        return nullptr;
    return StatoCAD.ListaFonti[static_cast<size_t>(fonte - 1)].get();
}

QString FonteSistema(int fonte) {
    // Negative references count from -1: -1 is row 0, -2 is row 1.
    const int riga = -fonte - 1;
    if (fonte >= 0 || riga >= StatoCAD.FontiSistema.size())
        return {};
    return StatoCAD.FontiSistema[riga];
}

// `codice` indexes Forme unchecked; DisegnaCarattereSet has already limited it to 32..255.
void DisegnaForma(QPainter& pittore, const InfoFonte& fonte, int codice) {
    // A font without a design height has no scale: its cells stay empty.
    if (fonte.Sopra <= 0)
        return;
    // With Sopra 20 the factor is 2: a stroke of length 5 pointing straight up moves the pen by
    // (0, -10). The sine is negated because y grows downwards on the painter.
    const double fattore = 40.0 / fonte.Sopra;
    QPoint punto(15, 50);
    for (const TrattoFonte& tratto : fonte.Forme[static_cast<size_t>(codice)]) {
        const QPoint passo(
            static_cast<int>(std::lround(fattore * tratto.Lunghezza * std::cos(tratto.Direzione))),
            static_cast<int>(
                std::lround(-fattore * tratto.Lunghezza * std::sin(tratto.Direzione))));
        if (tratto.PennaGiu)
            pittore.drawLine(punto, punto + passo);
        // The pen moves for raised strokes too, since each stroke starts where the previous one
        // ended.
        punto += passo;
    }
}

} // namespace

QString EtichettaCarattere(int codice) {
    if (codice >= 32 && codice <= 126)
        return QString(QChar(codice));
    if (codice >= 127 && codice <= 255)
        return QStringLiteral("Alt+0%1").arg(codice);
    return {};
}

QString NomeFonteStile(int fonte) {
    if (const InfoFonte* forme = FonteForme(fonte))
        return forme->Nome;
    return FonteSistema(fonte);
}

void DisegnaCarattereSet(QPainter& pittore, int codice, int fonte) {
    pittore.fillRect(0, 0, LatoCellaCarattere, LatoCellaCarattere, Qt::black);
    if (codice < 32 || codice > 255)
        return;
    pittore.setPen(Qt::white);
    if (const InfoFonte* forme = FonteForme(fonte)) {
        DisegnaForma(pittore, *forme, codice);
        return;
    }
    const QString sistema = FonteSistema(fonte);
    if (sistema.isEmpty())
        return;
    QFont carattere(sistema);
    carattere.setPixelSize(LatoCellaCarattere);
    pittore.setFont(carattere);
    // The rectangle spans two cell sides, leaving room for a glyph that starts at x 15 and passes
    // the cell's edge.
    pittore.drawText(QRect(15, 0, LatoCellaCarattere * 2, LatoCellaCarattere * 2),
                     Qt::AlignLeft | Qt::AlignTop,
                     DaWindows1252(QByteArray(1, static_cast<char>(codice))));
}
