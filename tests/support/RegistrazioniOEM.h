#pragma once
// Raw OEM recordings built byte by byte for the tests: a time and a position message per fix.
#include <QByteArray>
#include <QDateTime>
#include <QList>

// A fix at `momento` (UTC) at latitude and longitude in degrees and ellipsoidal height.
QByteArray FixOEM(const QDateTime& momento, double latitudine, double longitudine, double quota);
// A recording with a fix at each of the moments, all at one place.
QByteArray RegistrazioneOEMProva(const QList<QDateTime>& momenti, double latitudine = 41.9,
                                 double longitudine = 12.5, double quota = 100);
QDateTime MomentoUtc(int anno, int mese, int giorno, int ora, int minuto, int secondo = 0);
