#pragma once
// The system's own GNSS post-processing path: what a RINEX recording holds (times, epochs,
// satellites of its navigation files), the statistics text of a base and a rover recording
// that the checks show before processing, and the quality class and precision shown for a
// processed point.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What `LeggiInfoRinex` finds in a recording: its first and last observation time (UTC),
// the epochs that list GPS satellites, and per system the ephemerides of the navigation file,
// the distinct satellites and their numbers in order of first appearance joined by "-"
// (GLONASS slots counted from 33).
struct InfoRinex {
    QDateTime Inizio, Fine;
    int Epoche = 0;
    int EffemeridiGPS = 0, SatellitiGPS = 0;
    QString ElencoGPS;
    int EffemeridiGlonass = 0, SatellitiGlonass = 0;
    QString ElencoGlonass;
};

// Reads the observation file and the GPS and GLONASS navigation files; a navigation file that
// does not exist leaves its counts 0 and its list empty. A version other than 2.1 (within
// 0.01) is told with its file's kind and the reading goes on.
InfoRinex LeggiInfoRinex(const QString& osservazioni, const QString& navigazioneGPS,
                         const QString& navigazioneGlonass);

// Appends `satellite` to `elenco` unless it is there already.
void AggiungiSatelliteUnico(std::vector<int>& elenco, int satellite);

// The mean position of a recording: latitude and longitude in degrees, ellipsoidal height.
struct PosizioneMedia {
    double Latitudine = 0, Longitudine = 0, Quota = 0;
};

// One recording as the statistics show it: its path, what its RINEX files hold and, when
// known, its mean position.
struct DatiStatistica {
    QString Percorso;
    InfoRinex Info;
    std::optional<PosizioneMedia> Posizione;
};

// The statistics text of a base and a rover recording under `titolo`, lines ended by single
// line feeds: folder, file, mean position (both positions known only), epochs found and
// expected, satellites and ephemerides, start, end and duration of each; then the baseline
// (both positions known only) and the time the two have in common, with a warning when one
// ends before the other starts.
QString TestoStatisticheBaseRover(const QString& titolo, const DatiStatistica& base,
                                  const DatiStatistica& rover);

// The class of a processed point from its solution quality (1 fixed, 2 float, 5 single) and
// its precision in metres: quality 1 gives 1 below 0.07 m, else 2; quality 2 gives 3 below
// 0.2 m, 4 below 0.5 m, else 5; quality 5 gives 6; any other quality is its own class.
int ClasseQualita(int qualita, double precisione);
// The precision shown for a point: a float solution's precision below 1 is shown as its
// square root (the post-processor gives it as a variance), any other as it is.
double PrecisioneCorretta(int qualita, double precisione);

// ---- Results of a post-processor run ------------------------------------------------------

// One processed point: a station of the rover's info file matched to a solution epoch, or
// the base (kind 1).
struct RPtGPS {
    QString Nome, Nota, Codice, Testo4;
    double X = 0, Y = 0, Z = 0;
    double AltezzaAntenna = 0;
    double Covarianza[6] = {0, 0, 0, 0, 0, 0};
    double HDOP = 0, VDOP = 0, GDOP = 0, PDOP = 0;
    double Qualita = 0;
    double PrecisioneSpaziale = 0;
    double S1 = 0, S2 = 0, S3 = 0;
    double PrecisionePlanimetrica = 0;
    double TempoEpoca = 0, TempoRichiesto = 0;
    int Tipo = 2;
    int Satelliti = 0;
    int NumeroEpoca = 0;
    QString Testo5;
    // False for a station no epoch could be matched to: it has no coordinates.
    bool Determinato = true;
};

// One run of a base/rover processing: its elevation mask and its points, the base first.
struct ElaborazioneGPS {
    double Maschera = 0;
    std::vector<RPtGPS> Punti;
};

// How the results of a run are read.
struct OpzioniRisultati {
    QString Rover, Base;           // names in the messages; the base names its record
    int Sorgente = 0;              // 0 the stations of the info file, 1 none, 2 every epoch
    int Covarianza = 0;            // 0 no, 1 yes, 2 ask
    int Denominazione = 1;         // 0 numbers from 0, 1 ID:, 2 DESC:, 3 REM:
    bool SenzaRiferimento = false; // no record for the base
    bool PuntiStatici = false;     // also the static sessions ("NOT A POINT", ENABLE 0)
    double AltezzaAntennaBase = 0;
    int FormatoSoluzione = 1; // 1 geocentric X, Y, Z; 2 components from the base
};

// Reads a run: the solution `pos` ("§"-separated, "% REF POS" the base), its status file
// `pos` + ".STAT" ("$DOP" lines) and the rover's station info `sta`. Each station is matched
// to the epoch at its time to the second, else to the nearer neighbouring epoch within 10 s;
// a station without one is told and kept undetermined. Lines that hold a non-number where a
// number belongs are skipped and counted in `scartate`.
std::vector<RPtGPS> LeggiRisultatiElaborazione(const QString& pos, const QString& sta,
                                               const OpzioniRisultati& opzioni, int& scartate);

// With several runs, the first run's k-th point becomes the best k-th point of all: the
// epoch nearest to the station's time, then the better quality, then the smaller plan
// precision. Returns the comparison lines.
QStringList ScegliMiglioreElaborazione(std::vector<ElaborazioneGPS>& elaborazioni);

// The processing report of the points: an empty line, the column header and one line each.
QStringList RigheRapportoElaborazione(const std::vector<RPtGPS>& punti);
