#pragma once
// The services of the GNSS import that work on recordings as files: which kind of receiver
// recording a file holds, the little-endian numbers of raw recordings, the first and last fix
// of a raw recording, the join of several recordings into one, and the texts of durations,
// times and dates in the statistics and reports.
#include "foundation/AvvisoCalcolo.h"
#include "platform/ImpostazioniIni.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

// ---- Kinds of recording --------------------------------------------------------------------

enum TipoRegistrazione : int {
    RegistrazioneSuperStar = 0, // SuperStar II raw recording (".LOG")
    RegistrazioneOEM = 1,       // OEM family raw recording (".OEM")
    RegistrazioneRinex = 100,   // RINEX observation file (".OBS")
    RegistrazioneGPB = 101,     // GrafNav data file (".GPB")
    RegistrazioneSconosciuta = 255,
};

// The kind of recording the file holds, from its name (".LOG", ".OEM", ".OBS", ".GPB"
// anywhere in it, whatever the case; the folders do not count) and its companions of the same
// name: ".INI" [SEZIONE] ModelloGPS (0 SuperStar II, 1 to 4 OEM; for an hourly part
// NAME_DAY_N the description NAME_DAY.INI when the part has none of its own), then ".IN", the
// receiver configuration, whose first "RCVRTYPE:" line names the receiver.
int TipoRegistrazioneGPS(const QString& percorso);

// ---- Numbers of raw recordings -------------------------------------------------------------

// The unsigned little-endian integer of `quanti` bytes (up to 8) from `primo`; bytes past the
// end of `dati` count as 0. Inline: the readers of records call it for every field.
inline quint64 LeggiInteroLE(QByteArrayView dati, qsizetype primo, int quanti) {
    // The usual widths whole in the data: one little-endian word, without a test per byte.
    if (primo >= 0 && primo <= dati.size() - quanti) {
        const char* p = dati.data() + primo;
        switch (quanti) {
        case 1:
            return static_cast<uint8_t>(*p);
        case 2:
            return qFromLittleEndian<quint16>(p);
        case 4:
            return qFromLittleEndian<quint32>(p);
        case 8:
            return qFromLittleEndian<quint64>(p);
        default:
            break;
        }
    }
    quint64 valore = 0;
    for (int k = std::min(quanti, 8) - 1; k >= 0; --k) {
        const qsizetype i = primo + k;
        const quint64 byte = i >= 0 && i < dati.size() ? static_cast<uint8_t>(dati[i]) : 0;
        valore = (valore << 8) | byte;
    }
    return valore;
}
// The little-endian IEEE real from `primo`: a double for `dimensione` 8, a single for any
// other; bytes past the end of `dati` count as 0. Zeros, subnormals, infinities and NaNs read
// as they are.
inline double LeggiRealeIEEE(QByteArrayView dati, qsizetype primo, int dimensione) {
    if (dimensione == 8)
        return std::bit_cast<double>(LeggiInteroLE(dati, primo, 8));
    return std::bit_cast<float>(static_cast<uint32_t>(LeggiInteroLE(dati, primo, 4)));
}

// ---- First and last fix of a raw recording -------------------------------------------------

// A raw recording open for reading front to back through a buffer.
class RegistrazioneAperta {
  public:
    explicit RegistrazioneAperta(const QString& percorso);
    bool Aperta() const { return Aperto; }

    // At least `quanti` bytes unread in the buffer, unless the file ends first.
    bool Disponibili(qsizetype quanti) { return Fine - Inizio >= quanti || Riempi(quanti); }
    QByteArrayView NonLetti() const {
        return QByteArrayView(Buffer.constData() + Inizio, Fine - Inizio);
    }
    void Avanza(qsizetype quanti) { Inizio += quanti; }

  private:
    // Moves the unread bytes to the front and reads the file after them.
    bool Riempi(qsizetype quanti);

    QFile File;
    qint64 Dimensione = 0;
    bool Aperto = false;
    QByteArray Buffer;
    qsizetype Inizio = 0, Fine = 0;
};

// The next `quanti` bytes, fewer when the file ends first.
QByteArray LeggiByteRegistrazione(RegistrazioneAperta& registrazione, qsizetype quanti);
// Reads up to the next occurrence of `sequenza`: true with the reading position just after
// it, false at the end of the file.
bool CercaSequenzaByte(RegistrazioneAperta& registrazione, QByteArrayView sequenza);

// The first fix of a recording (date yyyymmdd, time hh or hhmmss, latitude and longitude in
// degrees "%10.6f", ellipsoidal height in metres "%10.3f", trimmed) and the last fix's date and
// time. A fix is a time with a usable position: both are there or every text is empty.
// `FixScartati` counts the positions that are no positions (not a number, infinite, off the
// globe, beyond 100 km of height): none of them is a fix.
struct TestataRegistrazione {
    QString PrimaData, PrimaOra;
    QString UltimaData, UltimaOra;
    QString Latitudine, Longitudine, Quota;
    int FixScartati = 0;
};
// Scans a SuperStar II (".LOG" in the name) or OEM (".OEM") recording for its time and
// position messages. With `oraLunga` times are hhmmss, else the hour alone; seconds that round
// to 60 are the next minute. A message cut short by the end of the file is not read.
TestataRegistrazione LeggiTestataRegistrazione(const QString& percorso, bool oraLunga);

// Every usable position fix (latitude and longitude in degrees, ellipsoidal height) of a
// SuperStar II (`tipo` RegistrazioneSuperStar) or OEM (RegistrazioneOEM) recording, in file
// order; returns how many were not usable.
using OgniPosizione = std::function<void(const std::array<double, 3>&)>;
int PosizioniRegistrazione(const QString& percorso, int tipo, const OgniPosizione& ognuna);
// The line a report adds for `quanti` fixes left out (empty for none), after a blank line.
QString TestoFixScartati(int quanti);

// "d/m/yyyy h.m.s" with every one-digit field given its leading 0; a time of 00.00.00 counts
// as missing and becomes today's date, "_" and the refused time "25.61.61".
QString NormalizzaDataOraTesto(const QString& testo);
// Whether the texts are integers of a real moment between 1980 and 2100.
bool DataOraValida(const QString& anno, const QString& mese, const QString& giorno,
                   const QString& secondi, const QString& minuti, const QString& ora);

// ---- Join of recordings ----------------------------------------------------------------------

// Joins the sources' bytes, in order, into `destinazione`, written under a temporary name that
// replaces it once whole. False (the old file kept, the reason in `errore` when given) when a
// source cannot be read or the target cannot be written.
bool UnisciFileBinari(const QString& destinazione, const QStringList& sorgenti,
                      QString* errore = nullptr);

// Joins the recordings `file`, in list order, into `destinazione`, asking before it replaces
// an existing file. With `rinex` and ".OBS" in the destination's name the RINEX observation
// files are joined under the first one's header, without "TIME OF LAST OBS", and so are their
// ".NAV" and ".GNAV" navigation files when every recording has one; otherwise the bytes of the
// files one after the other. A missing file, an empty destination, a read or write error end
// with a message and leave the destinations as they were. True when the join was written.
bool SommaFileRegistrazioni(const QStringList& file, const QString& destinazione, bool rinex);

// ---- Durations, times and dates ------------------------------------------------------------

// A duration in seconds, rounded to whole seconds, into `testo`: modo 0 "d giorni, h ore, m
// min, ss sec" (without the days when there are none), 1 "hh:mm:ss" of the time of day, 2 the
// weekday (the seconds counted from a Monday) and the time; another modo leaves `testo` alone.
void FormattaDurata(int modo, double secondi, QString& testo);
// A moment into `testo`: modo 0 "hh ore, mm minuti, ss secondi ", 1 "hh:mm:ss", 2 the weekday,
// day, month and year ("giovedì, 05, marzo, 2009" in Italian), 3 the date of 2 and the time of
// 1; another modo gives an empty text. The names are those of `lingua`.
void FormattaDataOra(int modo, const QDateTime& momento, QString& testo,
                     const QLocale& lingua = QLocale());

// ---- The recording grid of the import form ----------------------------------------------------

// One cell of the recording grid: six fields, each followed by "§". An empty cell holds no
// recording; the row editor shows it as CellaRegistrazioneVuota.
// The receiver a datalogger's description (an INI file beside its recordings) names:
// 0 SuperStar, 1 to 4 OEM, -1 when it names none.
extern const Impostazione<int> ModelloRicevitore;

struct InfoRegistrazione {
    QString Codice;         // registration name
    QString File;           // full path of the recording
    QString Posizione;      // "AUTO", "lat,lon,height", "X;Y;Z" or "#dx#dy#dz"
    QString Stazione;       // station name
    QString AltezzaAntenna; // metres, as typed
    QString Scelta;         // import choice 0, 1 or 2

    // Fields taken by position; missing ones are empty. An empty text reads as
    // CellaRegistrazioneVuota.
    static InfoRegistrazione Leggi(const QString& cella);
    // The six fields, each followed by "§".
    QString Testo() const;
    // Drawn coloured: the code or the file is given.
    bool Compilata() const { return !Codice.isEmpty() || !File.isEmpty(); }
};
inline const QString CellaRegistrazioneVuota = QStringLiteral("§§AUTO§AUTO§0.00");

// One base-rover row of the grid (the header not counted).
struct RigaRegistrazioni {
    QString Base, Rover;
    bool operator==(const RigaRegistrazioni&) const = default;
};
using GrigliaRegistrazioni = std::vector<RigaRegistrazioni>;

// Row `corrente` (from 0) and those below move one row down; the row there is empty.
void InserisciRigaRegistrazioni(GrigliaRegistrazioni& griglia, int corrente);
// Deletes row `corrente`: the only row is emptied instead. The row current afterwards.
int CancellaRigaRegistrazioni(GrigliaRegistrazioni& griglia, int corrente);

// The current job's grid from its settings file: NRow rows (header included), at least one
// data row and no more than the file holds cells for, whatever NRow says.
GrigliaRegistrazioni LeggiGrigliaLavoro();
// NRow and every row's cells into the job's settings file; false when it cannot be written.
bool ScriviGrigliaLavoro(const GrigliaRegistrazioni& griglia);

// The antenna height of a recording from its station file (the path with ".STA"): the first
// line holding "Hi:" whose value (after ":", up to the next ":", trimmed) starts with a
// non-blank; its first word when it is a number above 0. Empty when there is none.
QString AltezzaAntennaStazione(const QString& registrazione);

// ---- Settings of the import form ---------------------------------------------------------------

// ZOV.ini [IMPNBGPSLOG]: the single page and the choices remembered for every job.
struct ImpostazioniImportaGps {
    QString BaseFile, BasePos = "AUTO", BaseName = "AUTO", BaseHAnt = "0.00";
    QString RoverFile, RoverHAnt = "0.00";
    bool DelTmpFile = true, ImportStatic = false;
    int CoordType = 0;
    int UsedPostProc = 0, PCMode = 1, ModExport = 2;
    QString MinElevSat = "10.0", DefProfil;
    int StFusion = 0, BaseMove = 0, ActionToEnd = 0, Numbering = 0, Precis_Time = 2;
    int UseGlonass = 0, UseKAR = 0, PageNum = 1;
};
ImpostazioniImportaGps LeggiImpostazioniImportaGps();
bool ScriviImpostazioniImportaGps(const ImpostazioniImportaGps& impostazioni);

// Drv/STRUM.INI [HIDENBALL] of the program folder: the import's name, note and matrix choices.
struct ScelteImportaStrumento {
    int ImportName = 1, ImportNote = 3, ImportMatrix = 1;
};
ScelteImportaStrumento LeggiScelteImportaStrumento();
// Also ImportHAnt 1 and OffSetAnt "0.00".
bool ScriviScelteImportaStrumento(const ScelteImportaStrumento& scelte);

// The current traverse's name in the job's settings file.
QString LeggiUltimaPoligonale();
bool ScriviUltimaPoligonale(const QString& nome);
// [TMP] TmpAfterEdit of the job's settings file: the job's points came from an import.
bool SegnaLavoroImportato();

// ---- Loading the grid into the job --------------------------------------------------------------

// What one row of the grid is processed with: the cells' values, a cell left empty keeping
// the row above's. `Errore` is the reason the row cannot be processed (empty when it can).
struct RigaDaElaborare {
    int Numero = 0; // from 1
    QString Base, PosizioneBase, NomeBase, AltezzaBase;
    QString Rover, AltezzaRover, NomeRover;
    int Scelta = 0;
    bool SpostaMaster = false; // "#dx#dy#dz": processed as "AUTO", then the shift
    double Dx = 0, Dy = 0, Dz = 0;
    QString Errore;
};
std::vector<RigaDaElaborare> RigheDaElaborare(const GrigliaRegistrazioni& griglia);

// The report's header of a load of `righe` rows of job `lavoro`.
QStringList TestataRapportoGPS(const QString& lavoro, int righe, const QString& coordinate,
                               const QString& quota);
// The report lines of a row processed by the system's own post-processor.
QStringList RigheRapportoRigaGPS(const RigaDaElaborare& riga);
// "NOTA" + what follows "QUOTA" in the model column.
QString ColonnaNotaModello(const QString& modello);

// ---- Survey archive -------------------------------------------------------------------------

// The archive of stored base-rover pairs: the program folder + "RILIEVI" (any case), one
// folder per survey holding INFO.INI and the copied recordings.
QString CartellaRilievi();
// The folder of a survey: its name with every "/", "\", ".", ":", ";" and "," made "_".
QString NomeCartellaRilievo(const QString& nome);

// The stored surveys: display names (INFO.INI [INFO] OriginalName, else the folder's name)
// and, at the same index, their folders.
struct ElencoRilievi {
    QStringList Nomi, Cartelle;
};
ElencoRilievi CaricaElencoRilievi();

// The row as the survey it would be stored as: its name (`nome` trimmed, the rover's file name
// when blank), its folder in the archive and whether that folder holds a survey already; why
// not, when the row cannot be stored (a cell without recording, base and rover of one file
// name). Nothing is written.
struct RilievoDaSalvare {
    QString Nome, Cartella;
    bool Esistente = false;
    AvvisoCalcolo Rifiuto;
};
RilievoDaSalvare PreparaRilievo(const RigaRegistrazioni& riga, const QString& nome);
// The questions the form asks first: the name, then, for a folder that holds a survey, the
// overwriting.
QString DomandaSalvaRilievo(const RilievoDaSalvare& rilievo);
QString DomandaSovrascriviRilievo(const RilievoDaSalvare& rilievo);
// Stores the row as the survey prepared, with copies of both recordings and their companions
// (.LOG .OEM .IN .STA .EPP .GPB): nothing to tell when stored, the survey then added to
// `elenco`; why not (a folder that cannot be made, a file that cannot be copied or written).
AvvisoCalcolo SalvaRilievo(const RigaRegistrazioni& riga, const RilievoDaSalvare& rilievo,
                           ElencoRilievi& elenco);
// The row of the stored survey `nome` (case ignored); why there is none.
AvvisoCalcolo LeggiRigaRilievo(const QString& nome, const ElencoRilievi& elenco,
                               RigaRegistrazioni& riga);

// ---- Recordings from a field controller ---------------------------------------------------------

// The controller's data folder as this computer sees it (mounted or synced): ZOV.ini
// [SCARICODATI] CartellaPalmare; empty when unset, missing or unreadable (no connection).
QString CartellaPalmare();
// Where recordings are copied: [SCARICODATI] Directory, by default the program's Drv folder.
QString CartellaScaricoPalmare();
// The recordings of the controller's folder: the ".LOG" files, then the ".OEM" ones (any case).
QStringList RegistrazioniPalmare(const QString& cartella);
// The recording `nome` of the controller's folder and its companions (".STA", ".IN" and,
// unless `modo` is 1, ".PGP"; names matched whatever their case) found for the download folder
// (made when missing): the files and the names they take there, each file not found (a
// message naming it), and whether some of them are in the download folder already.
struct CopiaPalmare {
    QString Radice, Scarico;
    QStringList Sorgenti, Destinazioni;
    AvvisiCalcolo Mancanti;
    bool Presenti = false;
};
CopiaPalmare PreparaCopiaPalmare(const QString& nome, int modo);
// The question the form asks when some of the files are in the download folder already.
QString DomandaSostituisciPalmare(const CopiaPalmare& copia);
// Copies the files prepared: every one under a temporary name first, and all take their places
// only once all are copied; on a failure nothing changes there. The local recording's path
// (empty when not copied) and the message: the failure naming the file, or the import's end.
struct RegistrazioneCopiata {
    QString Percorso;
    AvvisoCalcolo Avviso;
};
RegistrazioneCopiata CopiaRegistrazionePalmare(const CopiaPalmare& copia);
