#pragma once
// GPB recordings written by the tests byte by byte: a "$" recording whose epochs all lie at
// one place, for the checks and the mean position that read it.
#include <QByteArray>
#include <QtGlobal>

#include <bit>
#include <initializer_list>

// `valore` as `byte` little-endian bytes.
inline QByteArray Piccolo(quint64 valore, int byte) {
    QByteArray dati;
    for (int k = 0; k < byte; ++k)
        dati.append(static_cast<char>((valore >> (8 * k)) & 0xFF));
    return dati;
}

// A "$" GPB whose epochs all lie at one place, `tempi` the epoch times.
inline QByteArray GpbFisso(double lat, double lon, float quota,
                           std::initializer_list<double> tempi) {
    QByteArray dati(512, 'h');
    dati[0] = '$';
    for (const double t : tempi) {
        QByteArray r(64, '\0');
        r.replace(4, 2, Piccolo(64, 2));
        r.replace(20, 8, Piccolo(std::bit_cast<quint64>(lat), 8));
        r.replace(28, 8, Piccolo(std::bit_cast<quint64>(lon), 8));
        r.replace(36, 4, Piccolo(std::bit_cast<quint32>(quota), 4));
        r.replace(40, 8, Piccolo(std::bit_cast<quint64>(t), 8));
        r.replace(56, 8, Piccolo(std::bit_cast<quint64>(t), 8));
        dati += r;
    }
    return dati;
}
