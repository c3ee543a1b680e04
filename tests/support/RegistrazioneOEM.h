#pragma once
// Raw OEM recordings built byte by byte: one time message and one position message per fix,
// as the receivers write them.
#include <QByteArray>
#include <QDateTime>
#include <QList>

#include <bit>
#include <cstdint>

namespace registrazione_oem {

inline QByteArray Piccolo(quint64 valore, int byte) {
    QByteArray dati;
    for (int k = 0; k < byte; ++k)
        dati.append(static_cast<char>((valore >> (8 * k)) & 0xFF));
    return dati;
}

inline QByteArray Messaggio(int id, const QByteArray& dati) {
    return QByteArray("\xAA\x44\x12\x1C", 4) + Piccolo(quint64(id), 2) + QByteArray(22, '\0') +
           dati;
}

// A fix at `momento` (UTC) at latitude and longitude in degrees and ellipsoidal height.
inline QByteArray Fix(const QDateTime& momento, double latitudine, double longitudine,
                      double quota) {
    const QDate d = momento.date();
    const QTime t = momento.time();
    const QByteArray tempo =
        Messaggio(101, QByteArray(28, '\0') + Piccolo(quint64(d.year()), 4) +
                           Piccolo(quint64(d.month()), 1) + Piccolo(quint64(d.day()), 1) +
                           Piccolo(quint64(t.hour()), 1) + Piccolo(quint64(t.minute()), 1) +
                           Piccolo(quint64(t.second()) * 1000, 4) + QByteArray(4, '\0'));
    const QByteArray posizione =
        Messaggio(42, QByteArray(8, '\0') + Piccolo(std::bit_cast<quint64>(latitudine), 8) +
                          Piccolo(std::bit_cast<quint64>(longitudine), 8) +
                          Piccolo(std::bit_cast<quint64>(quota), 8) + QByteArray(40, '\0'));
    return tempo + posizione;
}

// A recording with a fix at each of the moments, all at one place.
inline QByteArray Registrazione(const QList<QDateTime>& momenti, double latitudine = 41.9,
                                double longitudine = 12.5, double quota = 100) {
    QByteArray dati;
    for (const QDateTime& momento : momenti)
        dati += Fix(momento, latitudine, longitudine, quota);
    return dati;
}

} // namespace registrazione_oem
