#pragma once
// The services of the GNSS import that work on recordings as files: which kind of receiver
// recording a file holds, the little-endian numbers of raw recordings, the first and last fix
// of a raw recording, the join of several recordings into one, and the texts of durations,
// times and dates in the statistics and reports.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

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
// end of `dati` count as 0.
quint64 LeggiInteroLE(QByteArrayView dati, qsizetype primo, int quanti);
// The little-endian IEEE real from `primo`: a double for `dimensione` 8, a single for any
// other; bytes past the end of `dati` count as 0. Zeros, subnormals, infinities and NaNs read
// as they are.
double LeggiRealeIEEE(QByteArrayView dati, qsizetype primo, int dimensione);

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
// time; empty texts when the recording holds none.
struct TestataRegistrazione {
    QString PrimaData, PrimaOra;
    QString UltimaData, UltimaOra;
    QString Latitudine, Longitudine, Quota;
};
// Scans a SuperStar II (".LOG" in the name) or OEM (".OEM") recording for its time and
// position messages. With `oraLunga` times are hhmmss, else the hour alone. A message cut
// short by the end of the file is not read.
TestataRegistrazione LeggiTestataRegistrazione(const QString& percorso, bool oraLunga);

// Every position fix (latitude and longitude in degrees, ellipsoidal height) of a SuperStar
// II (`tipo` RegistrazioneSuperStar) or OEM (RegistrazioneOEM) recording, in file order.
using OgniPosizione = std::function<void(const std::array<double, 3>&)>;
void PosizioniRegistrazione(const QString& percorso, int tipo, const OgniPosizione& ognuna);

// "d/m/yyyy h.m.s" with every one-digit field given its leading 0; a time of 00.00.00 counts
// as missing and becomes today's date, "_" and the refused time "25.61.61".
QString NormalizzaDataOraTesto(const QString& testo);
// Whether the texts are integers of a real moment between 1980 and 2100.
bool DataOraValida(const QString& anno, const QString& mese, const QString& giorno,
                   const QString& secondi, const QString& minuti, const QString& ora);

// ---- Join of recordings ----------------------------------------------------------------------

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
