/*
 * Both directions go through the same XOR, which undoes itself: masking turns the UTF-8 bytes into
 * hexadecimal digits, unmasking turns the digits back into bytes first.
 */
#include "foundation/MascheraTesto.h"

#include <QByteArray>
#include <algorithm>

namespace {

// A byte-wise XOR with a fixed key, written as hexadecimal digits.
const QByteArray ChiaveMaschera = QByteArrayLiteral("ZovTopografiaMovimentoTerra");

QByteArray ApplicaChiave(QByteArray byte) {
    for (qsizetype i = 0; i < byte.size(); ++i)
        byte[i] = static_cast<char>(byte[i] ^ ChiaveMaschera[i % ChiaveMaschera.size()]);
    return byte;
}

// Needed before decoding because QByteArray::fromHex skips invalid characters instead of failing.
// An empty text passes and unmasks to an empty one.
bool Esadecimale(const QString& testo) {
    return testo.size() % 2 == 0 && std::all_of(testo.begin(), testo.end(), [](QChar c) {
               return QStringLiteral("0123456789abcdefABCDEF").contains(c);
           });
}

} // namespace

QString MascheraTesto(const QString& testo, int direzione) {
    if (direzione != 0)
        return QString::fromLatin1(ApplicaChiave(testo.toUtf8()).toHex().toUpper());
    if (!Esadecimale(testo))
        return QString();
    return QString::fromUtf8(ApplicaChiave(QByteArray::fromHex(testo.toLatin1())));
}
