/*
 * Decodes a PCX picture held in memory into a 32-bit image. DecodificaPcx reads the header,
 * refuses the formats and sizes it does not handle, expands all scan lines into one buffer and
 * then converts them pixel by pixel. The checks come first because the later loops index the data
 * without testing: the header length covers the fields read, and the line length covers the width.
 */
#include "platform/DecodificaPcx.h"

#include <cstdint>
#include <vector>

namespace {

constexpr int DimensioneIntestazione = 128;
constexpr int DimensioneTavolozza = 769; // the marker byte 12 and 256 RGB triples
constexpr qint64 MassimoPixel = 400'000'000;

// Two bytes, the low one first: 0x7F 0x02 gives 0x027F, which is 639. The caller makes sure that
// both lie within the data.
int Parola(const QByteArray& d, int posizione) {
    return static_cast<uint8_t>(d[posizione]) | (static_cast<uint8_t>(d[posizione + 1]) << 8);
}

// Expands the run-length encoded scan lines from `inizio` into `righe` bytes; false when
// the data end first.
bool Espandi(const QByteArray& d, qsizetype inizio, qsizetype fine, std::vector<uint8_t>& righe) {
    qsizetype i = inizio;
    size_t scritti = 0;
    while (scritti < righe.size()) {
        if (i >= fine)
            return false;
        uint8_t b = static_cast<uint8_t>(d[i++]);
        size_t ripetizioni = 1;
        // Both top bits set mark a run, with the count in the other six and the value in the next
        // byte: 0xC5 0x20 gives five bytes 0x20. A count of zero writes nothing but still consumes
        // two bytes, so the loop moves on.
        if ((b & 0xC0) == 0xC0) {
            ripetizioni = b & 0x3F;
            if (i >= fine)
                return false;
            b = static_cast<uint8_t>(d[i++]);
        }
        // A run may cross the end of a scan line; it never fills past the picture.
        for (size_t k = 0; k < ripetizioni && scritti < righe.size(); ++k)
            righe[scritti++] = b;
    }
    return true;
}

} // namespace

bool SembraPcx(const QByteArray& dati) {
    return dati.size() >= DimensioneIntestazione && static_cast<uint8_t>(dati[0]) == 0x0A &&
           static_cast<uint8_t>(dati[2]) <= 1;
}

QImage DecodificaPcx(const QByteArray& d, QString& errore) {
    if (!SembraPcx(d)) {
        errore = QStringLiteral("intestazione PCX non valida");
        return {};
    }
    const int bit = static_cast<uint8_t>(d[3]);
    const int piani = static_cast<uint8_t>(d[65]);
    const int xMin = Parola(d, 4), yMin = Parola(d, 6), xMax = Parola(d, 8), yMax = Parola(d, 10);
    const int byteRiga = Parola(d, 66);
    // The bounds are inclusive: 0 to 639 is 640 pixels wide.
    const qint64 w = static_cast<qint64>(xMax) - xMin + 1, h = static_cast<qint64>(yMax) - yMin + 1;
    const bool formatoNoto =
        (bit == 1 && piani == 1) || (bit == 8 && piani >= 1 && piani <= 4 && piani != 2);
    if (!formatoNoto) {
        errore = QStringLiteral("formato PCX non gestito (%1 bit, %2 piani)").arg(bit).arg(piani);
        return {};
    }
    // Each plane's line must hold the whole width: 640 pixels of 8 bits need 5120 bits, so
    // byteRiga must be at least 640.
    if (w <= 0 || h <= 0 || w * h > MassimoPixel || byteRiga * 8 < w * bit || byteRiga == 0) {
        errore = QStringLiteral("dimensioni PCX impossibili");
        return {};
    }
    qsizetype fineDati = d.size();
    const bool tavolozza256 = bit == 8 && piani == 1;
    if (tavolozza256) {
        if (d.size() < DimensioneIntestazione + DimensioneTavolozza ||
            static_cast<uint8_t>(d[d.size() - DimensioneTavolozza]) != 12) {
            errore = QStringLiteral("tavolozza PCX mancante");
            return {};
        }
        fineDati = d.size() - DimensioneTavolozza;
    }
    // A line holds its planes one after the other, byteRiga bytes each: 640 bytes and three planes
    // make 1920.
    const size_t lineaTotale = static_cast<size_t>(byteRiga) * piani;
    // Two bytes expand to at most 63: data too short for the picture are refused before
    // anything of the picture's size is allocated.
    const qint64 compressi = fineDati - DimensioneIntestazione;
    // With 101 compressed bytes the limit is 50 * 63 + 63 = 3213; the last 63 allows for the odd
    // byte that the division drops.
    if (compressi <= 0 || static_cast<qint64>(lineaTotale) * h > compressi / 2 * 63 + 63) {
        errore = QStringLiteral("dati PCX troncati");
        return {};
    }
    std::vector<uint8_t> righe(lineaTotale * static_cast<size_t>(h));
    if (!Espandi(d, DimensioneIntestazione, fineDati, righe)) {
        errore = QStringLiteral("dati PCX troncati");
        return {};
    }
    QImage immagine(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
    if (immagine.isNull()) {
        errore = QStringLiteral("memoria insufficiente");
        return {};
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* linea = righe.data() + lineaTotale * static_cast<size_t>(y);
        auto* riga = reinterpret_cast<QRgb*>(immagine.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (bit == 1) {
                // The leftmost pixel is the top bit: pixel 9 is in byte 1, shifted right by 6.
                const bool acceso = (linea[x / 8] >> (7 - x % 8)) & 1;
                riga[x] = acceso ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else if (tavolozza256) {
                // The 1 skips the marker byte: colour 2 starts 7 bytes after the start of the
                // palette block.
                const qsizetype p = d.size() - DimensioneTavolozza + 1 + 3 * linea[x];
                riga[x] = qRgb(static_cast<uint8_t>(d[p]), static_cast<uint8_t>(d[p + 1]),
                               static_cast<uint8_t>(d[p + 2]));
            } else {
                const int alfa = piani == 4 ? linea[3 * byteRiga + x] : 255;
                riga[x] = qRgba(linea[x], linea[byteRiga + x], linea[2 * byteRiga + x], alfa);
            }
        }
    }
    return immagine;
}
