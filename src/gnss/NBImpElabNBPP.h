#pragma once
// The system's own GNSS post-processing path: what a RINEX recording holds (times, epochs,
// satellites of its navigation files), the statistics text of a base and a rover recording
// that the checks show before processing, and the quality class and precision shown for a
// processed point.
#include "foundation/AvvisoCalcolo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What `LeggiInfoRinex` finds in a recording: its first and last observation time (UTC),
// the epochs that list GPS satellites, and per system the ephemerides of the navigation file,
// the distinct satellites and their numbers in order of first appearance joined by "-"
// (GLONASS slots counted from 33). A file that cannot be used is named in `FileNonValido`
// with the reason in `Motivo` (both empty when all can be used); an observation file that
// cannot be used leaves no epochs and no times.
struct InfoRinex {
    QDateTime Inizio, Fine;
    int Epoche = 0;
    // The interval of the recording: the most frequent step between successive epochs, to
    // the hundredth of a second, in milliseconds; 0 with fewer than two epochs.
    qint64 Intervallo = 0;
    int EffemeridiGPS = 0, SatellitiGPS = 0;
    QString ElencoGPS;
    int EffemeridiGlonass = 0, SatellitiGlonass = 0;
    QString ElencoGlonass;
    QString FileNonValido, Motivo;
};

// Reads the observation file and the GPS and GLONASS navigation files, of RINEX version 2 or
// 3; a navigation file that does not exist leaves its counts 0 and its list empty. An epoch is
// one epoch record of observations (flag 0 or 1) that lists a GPS satellite: the satellites
// of its continuation lines, event records (flags 2 to 5) and cycle slips (6) are no epochs.
// A version 2 other than 2.1 (within 0.01) is told with its file's kind and the reading goes
// on; other versions, files that are empty, cut short, without "END OF HEADER" or whose
// records do not read cannot be used.
InfoRinex LeggiInfoRinex(const QString& osservazioni, const QString& navigazioneGPS,
                         const QString& navigazioneGlonass);

// The epochs a recording holds when none is missing: its first, its last and one every
// interval between them (every second when the interval is not known); 0 without times.
long long EpocheTeoriche(const InfoRinex& info);

// Appends `satellite` to `elenco` unless it is there already.
void AggiungiSatelliteUnico(std::vector<int>& elenco, int satellite);

// The mean position of a recording: latitude and longitude in degrees, ellipsoidal height;
// and how many of a raw recording's fixes were left out as no positions.
struct PosizioneMedia {
    double Latitudine = 0, Longitudine = 0, Quota = 0;
    int FixScartati = 0;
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

// ---- The processing run: converter and post-processor ---------------------------------------
//
// The converter turns a raw receiver recording into RINEX files, the post-processor computes
// the rover's positions from the base and rover observations; both are outside programs named
// in ZOV.ini [Programmi] (ConvertitoreGNSS, ElaboratoreGNSS; by default convbin and rnx2rtkp
// found on PATH). Their settings are written as files first and the command lines are made
// from those files, so that what was asked of a run can be read back beside its results.

// The controls of the import form that a processing reads.
struct OpzioniElaborazioneGPS {
    bool GrafNav = false;           // the other maker's post-processor is chosen
    bool SoloGPS = false;           // "Forza solo GPS": no GLONASS satellites
    double ElevazioneMinima = 10;   // degrees
    int PrecisioneTempo = 0;        // 0 "Rapida (sconsigliata)", 1 "Standard", 2 "Precisa"
    int Sorgente = 0;               // 0 the stations of the info file, 1 none, 2 every epoch
    int Covarianza = 0;             // 0 no, 1 yes, 2 ask
    bool PuntiStatici = false;      // also the static sessions
    bool Locali = false;            // coordinates relative to the first point
    bool EliminaTemporanei = false; // the processing's files go when it is cleaned up
};

// The two programs as set in ZOV.ini, or their default names.
QString ProgrammaConvertitoreGNSS();
QString ProgrammaElaboratoreGNSS();

// Whether both programs can be started: a missing one is told, naming the program and the
// setting that names it. The list of the files this processing writes starts empty.
bool PreparaModuliElaborazione();
// With `eliminaTemporanei`, deletes the files this processing wrote (settings, solutions,
// RINEX conversions); the list of them is emptied in any case.
void PulisciFileElaborazione(bool eliminaTemporanei);

enum class EsitoProgramma { Concluso, NonAvviato, Fallito, Interrotto };
// Runs `programma` and waits for it with the wait window repainting; Esc (confirmed) kills it.
// Fallito when it crashed or ended with an exit code other than 0.
EsitoProgramma EseguiProgrammaAttendi(const QString& programma, const QStringList& argomenti);

// The RINEX files of one recording: observations, GPS and GLONASS navigation.
struct FileRinex {
    QString Osservazioni, NavigazioneGPS, NavigazioneGlonass;
};

// Writes the converter's settings NBRAW2RNX.INI into the program folder for the recording
// (input `formato` 3 OEM, 6 SuperStar II; `sistemi` 3 GPS only, 7 with GLONASS; the
// approximate position X, Y, Z or 0, 0, 0) and returns the output names in the temporary
// folder, deleting any old files of those names. False, with why in `avvisi`, when the
// recording is missing or the settings cannot be written.
bool ScriviImpostazioniConversione(const QString& registrazione, int formato, int sistemi,
                                   const double (&posizione)[3], FileRinex& uscita,
                                   AvvisiCalcolo& avvisi);
// Converts a raw recording into RINEX 2.11 in the temporary folder: 0 converted, 1 recording
// missing, 2 converter not started, 3 conversion failed or stopped by the user, with why in
// `avvisi`. The outputs appear only complete.
int ConvertiRegistrazioneInRinex(const QString& registrazione, bool soloGPS, FileRinex& uscita,
                                 AvvisiCalcolo& avvisi);
// These and the runs below without `avvisi`: the same, what they have to tell shown to the
// user once they end.
bool ScriviImpostazioniConversione(const QString& registrazione, int formato, int sistemi,
                                   const double (&posizione)[3], FileRinex& uscita);
int ConvertiRegistrazioneInRinex(const QString& registrazione, bool soloGPS, FileRinex& uscita);

// What one run of the post-processor is asked.
struct ImpostazioniElaborazione {
    QString Base, Rover, Uscita; // observation files; the solution file written
    int Modo = 2;                // 0 single, 2 kinematic, 3 static
    int Frequenze = 0;           // 0 L1, 1 L1+L2
    int Soluzione = 0;
    double MascheraElevazione = 10, MascheraSNR = 0;
    int Sistemi = 7;          // 1 GPS only, 7 with GLONASS
    int FormatoSoluzione = 1; // 1 geocentric X, Y, Z; 2 components from the reference
    bool AltezzaUscita = false;
    int TipoRiferimento = 0; // 2 the X, Y, Z below; any other none
    double Riferimento[3] = {0, 0, 0};
    // A single-point run (Modo 0) of a base recording: its messages name the base.
    bool SingolaDellaBase = false;
};
// Writes the post-processor's settings file: 0 written, 1 written although a navigation file
// is missing, 2 not written because an observation file is missing (each told in `avvisi`). A
// missing ".Nav"/".GNav" beside an observation file is copied from its ".NavX"/".GNavX" when
// there.
int ScriviImpostazioniElaborazione(const QString& file, const ImpostazioniElaborazione& dati,
                                   AvvisiCalcolo& avvisi);
int ScriviImpostazioniElaborazione(const QString& file, const ImpostazioniElaborazione& dati);
// Runs the post-processor on a settings file written above and rewrites its solution into the
// settings' output file and its ".STAT" (the layout LeggiRisultatiElaborazione reads); both
// appear only complete. 0 done, 2 program not started, 3 failed, stopped or no output (told
// in `avvisi`).
int EseguiElaborazione(const QString& fileImpostazioni, AvvisiCalcolo& avvisi);
int EseguiElaborazione(const QString& fileImpostazioni);

// Rewrites the post-processor's own solution (`solRtklib`, blank-separated week, time,
// X, Y, Z, quality, satellites, the six standard deviations and covariance roots) and its
// status (`statoRtklib`, "$SAT" lines) into `pos` and `pos` + ".STAT": fields separated by
// "§", the East, North and Up standard deviations added, the reference position as "% REF
// POS" and, with `formato` 2, the coordinates less it; "$DOP" lines from the azimuths and
// elevations of each epoch's valid satellites. Lines that are not numbers are skipped. False
// with the reason in `errore` when a file cannot be read or written.
bool RiscriviSoluzioneElaborazione(const QString& solRtklib, const QString& statoRtklib,
                                   const QString& pos, const double* riferimento, int formato,
                                   QString& errore);

// The mean position of a recording from the post-processor's single positions (raw
// recordings converted first) or, with the other maker's post-processor, from the fixes a raw
// recording holds. `altezza` asks the post-processor for its output height flag; `base` tells
// whether the recording is a base's or a rover's, as its messages (in `avvisi`) name it.
bool CalcolaPosizioneMediaRegistrazione(const QString& registrazione, bool altezza,
                                        const OpzioniElaborazioneGPS& opzioni,
                                        PosizioneMedia& media, bool base, AvvisiCalcolo& avvisi);
bool CalcolaPosizioneMediaRegistrazione(const QString& registrazione, bool altezza,
                                        const OpzioniElaborazioneGPS& opzioni,
                                        PosizioneMedia& media, bool base = true);

// Appends the ephemerides of `sorgente` after the header of `destinazione`; a missing
// destination becomes a copy of the source (true); a missing source takes a copy of the
// destination (false). False when a name is empty.
bool AccodaEffemeridi(const QString& sorgente, const QString& destinazione);
// Base and rover share their GPS and GLONASS ephemerides; what to tell when neither has GPS
// ones.
AvvisoCalcolo UnisciEffemeridi(const QString& baseGPS, const QString& baseGlonass,
                               const QString& roverGPS, const QString& roverGlonass);
