/*
 * Builds receiver recordings in memory as test input. RegistrazioneOEMProva joins one FixOEM per
 * moment, and each fix is a time message followed by a position message, both framed by
 * MessaggioRicevitore.
 */
#include "support/RegistrazioniOEM.h"

#include <QTimeZone>

#include <bit>

namespace {

// Writes the lowest `byte` bytes, least significant first, whatever the machine's own order: 2026
// in 2 bytes gives EA 07.
QByteArray BytePiccoli(quint64 valore, int byte) {
    QByteArray dati;
    for (int k = 0; k < byte; ++k)
        dati.append(static_cast<char>((valore >> (8 * k)) & 0xFF));
    return dati;
}

QByteArray MessaggioRicevitore(int id, const QByteArray& dati) {
    return QByteArray("\xAA\x44\x12\x1C", 4) + BytePiccoli(quint64(id), 2) + QByteArray(22, '\0') +
           dati;
}

} // namespace

// A fix at `momento` (UTC) at latitude and longitude in degrees and ellipsoidal height.
QByteArray FixOEM(const QDateTime& momento, double latitudine, double longitudine, double quota) {
    // Date and time are taken as they stand, with no conversion, so `momento` must already be in
    // UTC.
    const QDate d = momento.date();
    const QTime t = momento.time();
    // Seconds are written as milliseconds, 30 as 30000; a fraction of a second in `momento` is
    // dropped.
    const QByteArray tempo = MessaggioRicevitore(
        101, QByteArray(28, '\0') + BytePiccoli(quint64(d.year()), 4) +
                 BytePiccoli(quint64(d.month()), 1) + BytePiccoli(quint64(d.day()), 1) +
                 BytePiccoli(quint64(t.hour()), 1) + BytePiccoli(quint64(t.minute()), 1) +
                 BytePiccoli(quint64(t.second()) * 1000, 4) + QByteArray(4, '\0'));
    // bit_cast keeps the exact bits of each double, where a numeric cast would lose the decimals.
    const QByteArray posizione = MessaggioRicevitore(
        42, QByteArray(8, '\0') + BytePiccoli(std::bit_cast<quint64>(latitudine), 8) +
                BytePiccoli(std::bit_cast<quint64>(longitudine), 8) +
                BytePiccoli(std::bit_cast<quint64>(quota), 8) + QByteArray(40, '\0'));
    return tempo + posizione;
}

// A recording with a fix at each of the moments, all at one place.
QByteArray RegistrazioneOEMProva(const QList<QDateTime>& momenti, double latitudine,
                                 double longitudine, double quota) {
    // The fixes follow the order of the list, unsorted; an empty list gives an empty recording.
    QByteArray dati;
    for (const QDateTime& momento : momenti)
        dati += FixOEM(momento, latitudine, longitudine, quota);
    return dati;
}

QDateTime MomentoUtc(int anno, int mese, int giorno, int ora, int minuto, int secondo) {
    // Without the explicit zone the moment would be in local time and vary with the machine.
    return QDateTime(QDate(anno, mese, giorno), QTime(ora, minuto, secondo), QTimeZone::utc());
}
