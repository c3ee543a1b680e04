/*
 * Turns one row or column of an image into a string, a character per pixel, to compare with one
 * built by Tratti.
 */
#include "support/ImmagineTest.h"

namespace {
// The comparison includes alpha, so only opaque black gives a dot.
constexpr QRgb Nero = 0xFF000000u;
}

QString RigaDi(const QImage& immagine, int riga) {
    QString testo;
    for (int x = 0; x < immagine.width(); ++x)
        testo += immagine.pixel(x, riga) == Nero ? '.' : '#';
    return testo;
}

QString ColonnaDi(const QImage& immagine, int colonna) {
    QString testo;
    for (int y = 0; y < immagine.height(); ++y)
        testo += immagine.pixel(colonna, y) == Nero ? '.' : '#';
    return testo;
}

QString Tratti(std::initializer_list<std::pair<int, char>> pezzi) {
    QString testo;
    for (const auto& [quanti, carattere] : pezzi)
        testo += QString(quanti, QLatin1Char(carattere));
    return testo;
}
