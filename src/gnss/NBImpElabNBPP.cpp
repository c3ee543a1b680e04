/*
 * Summarises RINEX recordings, prints base and rover statistics from the summaries, and turns the
 * result files of a post-processor run into survey points. LeggiInfoRinex reads the observation
 * file first and goes on to the two navigation files when that succeeds; its InfoRinex then feeds
 * EpocheTeoriche and the statistics text. LeggiRisultatiElaborazione loads the solution epochs,
 * their DOP lines and the reference position, then matches stations to epochs. Several such runs
 * can be merged by ScegliMiglioreElaborazione, and the points end up in the report table. In the
 * RINEX readers a failure travels as a translated reason, and an empty string means success.
 */
#include "gnss/NBImpElabNBPP.h"

#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "gnss/NBAngleConv.h"
#include "gnss/NBGeodetica.h"
#include "gnss/NBImpElabGrafNav.h"
#include "platform/Codifica.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace {

// Columns `da` to `a` of a line, counted from 1.
QByteArray Colonne(const QByteArray& riga, int da, int a) {
    // A line shorter than the field gives a shorter or empty piece instead of an error, so the
    // callers see a cut line as a blank field. Columns 29 to 29 become mid(28, 1).
    return riga.mid(da - 1, a - da + 1);
}

// An integer in columns `da` to `a`; none when they hold anything else (blanks are 0 only
// where `vuoto` allows).
std::optional<int> InteroColonne(const QByteArray& riga, int da, int a, bool vuoto = false) {
    const QByteArray testo = Colonne(riga, da, a).trimmed();
    if (testo.isEmpty())
        return vuoto ? std::optional<int>(0) : std::nullopt;
    bool ok = false;
    const int valore = testo.toInt(&ok);
    return ok ? std::optional<int>(valore) : std::nullopt;
}

// A date and time of a RINEX file, seconds truncated to the millisecond; both invalid when the
// fields do not make a real date and time. Kept apart until the end: a moment in UTC is
// costly to make, and only the first and the last are kept.
struct DataOraRinex {
    // Both members start out invalid, and the readers use that state for "not found yet".
    QDate Data;
    QTime Ora;
    bool Valida() const { return Data.isValid() && Ora.isValid(); }
    QDateTime Momento() const {
        return Valida() ? QDateTime(Data, Ora, QTimeZone::utc()) : QDateTime();
    }
    // Milliseconds from a fixed origin, for the steps between epochs.
    qint64 Millisecondi() const {
        // The Julian day is 64 bits wide, so the product does not overflow. The result has a
        // meaning only for a valid date and time, which the epoch parsers check for the flags that
        // reach this point.
        return Data.toJulianDay() * 86400000 + Ora.msecsSinceStartOfDay();
    }
};

// The steps between successive epochs, to find the recording's interval: a step is taken to
// the hundredth of a second, so that epochs a millisecond off the whole second give one
// interval.
class PassiEpoche {
  public:
    void Aggiungi(const DataOraRinex& momento) {
        // Adding 5 before the division rounds to the nearest 10 ms: steps of 29999 and 30001 both
        // become 30000, while one of 4 becomes 0. Steps of zero or less, from repeated or backward
        // epochs, are not counted.
        const qint64 ora = momento.Millisecondi();
        if (Precedente)
            if (const qint64 passo = (ora - *Precedente + 5) / 10 * 10; passo > 0)
                ++Conteggi[passo];
        // Updated even when the step was not counted, so the next step is measured from the epoch
        // just read.
        Precedente = ora;
    }
    // The most frequent step, the shorter on a tie; 0 without one.
    qint64 Intervallo() const {
        // max_element returns the first of equal maxima and the map is sorted by step, which is
        // how the shorter step wins a tie.
        const auto frequente =
            std::max_element(Conteggi.begin(), Conteggi.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        return frequente == Conteggi.end() ? 0 : frequente->first;
    }

  private:
    // Empty until the first epoch, which therefore gives no step.
    std::optional<qint64> Precedente;
    std::map<qint64, int> Conteggi;
};

// The moment of the fields year, month, day, hour, minute (columns of a line) and seconds.
DataOraRinex Momento(const QByteArray& riga, const int (&colonne)[5][2], int da, int a,
                     int secolo = 0) {
    // Filled in the order year, month, day, hour, minute. One blank or unreadable field makes the
    // whole moment invalid.
    int campi[5];
    for (int k = 0; k < 5; ++k) {
        const std::optional<int> campo = InteroColonne(riga, colonne[k][0], colonne[k][1]);
        if (!campo)
            return {};
        campi[k] = *campo;
    }
    // With secolo 2000 a two-digit 24 becomes 2024 and 98 becomes 1998. With 0 the year is taken
    // as written, for the places where RINEX writes four digits.
    if (secolo)
        campi[0] += campi[0] < 80 ? secolo : secolo - 100; // 80..99 are 1980..1999
    bool ok = false;
    const double s = Colonne(riga, da, a).trimmed().toDouble(&ok);
    // The small addition makes up for binary rounding: a product such as 1004.9999999999999 must
    // give 1005 ms and not 1004.
    const double millesimi = std::floor(s * 1000 + 1e-6);
    // Written as a negated range so that NaN fails too. The check must come before the conversion
    // to int, and it refuses 60 seconds and above.
    if (!ok || !(millesimi >= 0 && millesimi < 60000))
        return {};
    const int millisecondi = static_cast<int>(millesimi);
    // The Qt constructors accept impossible values, such as 30 February or hour 24, and return an
    // invalid object, which is tested just below.
    const QDate data(campi[0], campi[1], campi[2]);
    const QTime tempo(campi[3], campi[4], millisecondi / 1000, millisecondi % 1000);
    if (!data.isValid() || !tempo.isValid())
        return {};
    return {data, tempo};
}

// The lines of a RINEX file (ASCII) without their line ends, counted; none when it cannot be
// read. A line longer than any RINEX line is cut: a file of other bytes is read in pieces.
class RigheRinex {
  public:
    explicit RigheRinex(const QString& percorso) : File(percorso) {
        // Opened without text mode, so both kinds of line end reach Prossima, which removes them.
        // An empty path counts as not opened.
        Aperto = !percorso.isEmpty() && File.open(QIODevice::ReadOnly);
    }
    bool Prossima(QByteArray& riga) {
        if (!Aperto || File.atEnd())
            return false;
        // The limit makes an overlong line come back as several lines, and Numero counts each
        // piece.
        riga = File.readLine(LunghezzaMassima);
        while (riga.endsWith('\n') || riga.endsWith('\r'))
            riga.chop(1);
        // The header reader and the epoch reader share one object, so the line numbers in their
        // messages count from the top of the file.
        ++Numero;
        return true;
    }
    bool Aperto = false;
    int Numero = 0; // of the line last read, from 1

  private:
    static constexpr qint64 LunghezzaMassima = 4096;
    QFile File;
};

// These texts end where the version found is to be appended, after translation.
constexpr const char* VersioneOsservazioni =
    "Verificare la versione del Rinex OBS.\nTrovata  versione ";
constexpr const char* VersioneGPS = "Verificare la versione del Rinex NAV.\nTrovata  versione ";
constexpr const char* VersioneGlonass =
    "Verificare la versione del Rinex GNAV.\nTrovata  versione ";

// Satellites 5, 12 and 3 give "5-12-3": the order is that of the list, which
// AggiungiSatelliteUnico keeps as first met. An empty list gives an empty text.
QString UnisciSatelliti(const std::vector<int>& satelliti) {
    QStringList testi;
    for (const int s : satelliti)
        testi << QString::number(s);
    return testi.join('-');
}

// What the header of a RINEX file gives: its version, its file type (column 21), the number
// of observation types of RINEX 2 and the times of the first and last observation.
struct TestataRinex {
    QByteArray TestoVersione;
    // Stays 0 when the version text is no number, and the header reader then refuses the file.
    int Versione = 0; // 2 or 3, the versions read
    char Tipo = ' ';
    // -1 stands for no count read yet.
    int TipiOsservazione = -1;
    DataOraRinex Inizio, Fine;
};

// The reasons contain accented letters, so the literal is decoded as UTF-8 before translation.
QString Motivo(const char* testo, const QStringList& valori = {}) {
    return TraduciFormato(QString::fromUtf8(testo), valori);
}

// Why a path is no file to read (empty when it is one).
QString FileNonLeggibile(const QString& percorso) {
    // The folder test comes first because a folder also exists and would otherwise pass the second
    // test.
    const QFileInfo info(percorso);
    if (info.isDir())
        return Motivo("è una cartella");
    if (!info.exists())
        return Motivo("il file non esiste");
    if (info.size() == 0)
        return Motivo("il file è vuoto");
    return {};
}

// Reads the header up to "END OF HEADER", telling a version 2 other than 2.1 (2.11 is 2.1);
// the reason when it is no RINEX header of version 2 or 3.
QString LeggiTestataRinex(RigheRinex& righe, const char* messaggio, TestataRinex& testata) {
    if (!righe.Aperto)
        return Motivo("impossibile aprire il file");
    QByteArray riga;
    while (righe.Prossima(riga)) {
        // Labels are searched in an upper-case copy, so their case does not matter, while the
        // values are taken from the line as read.
        const QByteArray maiuscola = riga.toUpper();
        if (righe.Numero == 1) {
            if (!maiuscola.contains("RINEX VERSION / TYPE"))
                return Motivo("non è un file RINEX (la prima riga non è RINEX VERSION / TYPE)");
            testata.TestoVersione = Colonne(riga, 1, 9).trimmed();
            bool ok = false;
            const double versione = testata.TestoVersione.toDouble(&ok);
            // Rounded down, so 3.04 is read as version 3.
            testata.Versione = ok ? static_cast<int>(std::floor(versione)) : 0;
            if (testata.Versione != 2 && testata.Versione != 3)
                return Motivo("versione RINEX %s non prevista (si leggono le versioni 2 e 3)",
                              {QString::fromLatin1(testata.TestoVersione)});
            // The tolerance lets 2.11 through, with 1e-9 for the binary error of the subtraction.
            // Version 2.0 differs by 0.1 and shows the warning, but the reading goes on.
            if (testata.Versione == 2 && std::abs(versione - 2.1) > 0.01 + 1e-9)
                MostraMessaggio(Traduci(messaggio) + QString::fromLatin1(testata.TestoVersione),
                                MB_OK | MB_ICONWARNING);
            // The appended blank guarantees a character to take when the line is shorter than 21
            // columns; the type is then a blank.
            testata.Tipo = Colonne(riga, 21, 21).toUpper().append(' ').at(0);
        } else if (maiuscola.contains("# / TYPES OF OBSERV") && testata.TipiOsservazione < 0) {
            // The first readable count is kept. RINEX 2 repeats this label on continuation lines
            // with the count left blank, and these must not replace it.
            testata.TipiOsservazione = InteroColonne(riga, 1, 6).value_or(-1);
        } else if (maiuscola.contains("TIME OF FIRST OBS")) {
            // Five fields of six columns, then the seconds. An unreadable time stays invalid
            // without failing the header, and LeggiOsservazioni falls back on the epochs.
            testata.Inizio = Momento(riga, {{1, 6}, {7, 12}, {13, 18}, {19, 24}, {25, 30}}, 31, 43);
        } else if (maiuscola.contains("TIME OF LAST OBS")) {
            testata.Fine = Momento(riga, {{1, 6}, {7, 12}, {13, 18}, {19, 24}, {25, 30}}, 31, 43);
        }
        if (maiuscola.contains("END OF HEADER"))
            return {};
    }
    return Motivo("manca la riga END OF HEADER");
}

// Ephemerides and satellites of a navigation file of system `sistema` ('G' GPS, 'R' GLONASS):
// RINEX 2 one ephemeris per data line whose first two columns are not blank, its satellite;
// RINEX 3 one per line that begins with the system's letter and the satellite. `scarto` is
// added to the satellites. The reason when the file cannot be used; nothing for a missing one.
QString LeggiNavigazione(const QString& percorso, const char* messaggio, char sistema, int scarto,
                         int& effemeridi, int& numeroSatelliti, QString& elenco) {
    std::vector<int> satelliti;
    QString motivo;
    // A path that is empty or does not exist leaves the reason empty and skips the reading, so a
    // missing navigation file gives zero counts. A folder or an empty file does give a reason.
    if (!percorso.isEmpty() && (QFileInfo::exists(percorso) || QFileInfo(percorso).isDir()))
        motivo = FileNonLeggibile(percorso);
    if (motivo.isEmpty() && QFileInfo(percorso).isFile()) {
        RigheRinex righe(percorso);
        TestataRinex testata;
        motivo = LeggiTestataRinex(righe, messaggio, testata);
        // Only observation files are turned away by type. For the other letters the data lines
        // decide what is counted.
        if (motivo.isEmpty() && testata.Tipo == 'O')
            motivo = Motivo("è un file di osservazioni, non di navigazione");
        QByteArray riga;
        while (motivo.isEmpty() && righe.Prossima(riga)) {
            // In RINEX 2 the further lines of an ephemeris leave these two columns blank and are
            // skipped below.
            QByteArray numero = Colonne(riga, 1, 2).trimmed();
            if (testata.Versione == 3) {
                // Drops the indented continuation lines and, in a file with several systems, the
                // records of the others.
                if (riga.isEmpty() || riga.at(0) != sistema)
                    continue;
                numero = Colonne(riga, 2, 3).trimmed();
            } else if (numero.isEmpty()) {
                continue;
            }
            bool ok = false;
            const int satellite = numero.toInt(&ok);
            if (!ok) {
                motivo =
                    Motivo("riga %s: effemeride non leggibile", {QString::number(righe.Numero)});
                break;
            }
            // Counts records, while the list keeps distinct satellites: twelve records of
            // satellite 5 add 12 here and one entry there.
            ++effemeridi;
            AggiungiSatelliteUnico(satelliti, satellite + scarto);
        }
    }
    // Also reached after an unreadable line, so the outputs then describe the ephemerides read
    // before it.
    numeroSatelliti = static_cast<int>(satelliti.size());
    elenco = UnisciSatelliti(satelliti);
    return motivo;
}

// The head of one epoch record: its flag, its count (satellites, or special records for flags
// 2 to 5) and, for observations, its moment.
struct RecordEpoca {
    int Evento = 0, Numero = 0;
    DataOraRinex Momento;
};

// A RINEX 2 epoch line: " yy mm dd hh mm ss.sssssss  f nnn" and the first 12 satellites.
std::optional<RecordEpoca> EpocaRinex2(const QByteArray& riga) {
    const std::optional<int> evento = InteroColonne(riga, 29, 29);
    const std::optional<int> numero = InteroColonne(riga, 30, 32, true);
    // Column 1 must be blank in RINEX 2. This, with the range of the flag, tells an epoch line
    // from a data line met when the reading is out of step.
    if (!evento || !numero || *evento < 0 || *evento > 6 || *numero < 0 ||
        !Colonne(riga, 1, 1).trimmed().isEmpty())
        return std::nullopt;
    RecordEpoca e{*evento, *numero, {}};
    // Flags 2 to 5 may come without a date, so theirs is neither read nor required, and Momento
    // stays invalid. Flags 0, 1 and 6 need a real one.
    if (e.Evento <= 1 || e.Evento == 6) {
        e.Momento = Momento(riga, {{2, 3}, {5, 6}, {8, 9}, {11, 12}, {14, 15}}, 16, 26, 2000);
        if (!e.Momento.Valida())
            return std::nullopt;
    }
    return e;
}

// A RINEX 3 epoch line: "> yyyy mm dd hh mm ss.sssssss  f nn".
std::optional<RecordEpoca> EpocaRinex3(const QByteArray& riga) {
    const std::optional<int> evento = InteroColonne(riga, 32, 32);
    const std::optional<int> numero = InteroColonne(riga, 33, 35, true);
    if (!riga.startsWith('>') || !evento || !numero || *evento < 0 || *evento > 6 || *numero < 0)
        return std::nullopt;
    RecordEpoca e{*evento, *numero, {}};
    // The same rule as in RINEX 2 applies to the date, but the year has four digits and so needs
    // no century.
    if (e.Evento <= 1 || e.Evento == 6) {
        e.Momento = Momento(riga, {{3, 6}, {8, 9}, {11, 12}, {14, 15}, {17, 18}}, 19, 29);
        if (!e.Momento.Valida())
            return std::nullopt;
    }
    return e;
}

// A satellite of an epoch: its system letter (blank is GPS in RINEX 2) and two digits.
bool SatelliteValido(const QByteArray& satellite, bool& gps) {
    // A name cut off by the end of the line has fewer than three characters and is refused, as is
    // number 0. "G 5" is accepted as 5, since the blank is trimmed.
    if (satellite.size() != 3 || InteroColonne(satellite, 2, 3).value_or(0) <= 0)
        return false;
    gps = satellite[0] == 'G' || satellite[0] == ' ';
    return true;
}

// Reads the epochs of an observation file after its header: epochs are counted by their own
// records, the satellites on continuation lines and the observations of each satellite
// skipped, and events (flags 2 to 5, with their special records, and 6, cycle slips) are no
// epochs. Only epochs listing a GPS satellite count and give the times. The reason when a
// record is not one or the file ends inside one.
QString LeggiEpoche(RigheRinex& righe, const TestataRinex& testata, InfoRinex& info,
                    DataOraRinex& inizio, DataOraRinex& fine) {
    PassiEpoche passi;
    const bool rinex3 = testata.Versione == 3;
    // Without the number of types the observation lines of RINEX 2 could not be skipped, and the
    // next epoch would not be found.
    if (!rinex3 && testata.TipiOsservazione <= 0)
        return Motivo("manca la riga # / TYPES OF OBSERV");
    // RINEX 2 writes five observations a line, so this rounds up: 5 types take (5 + 4) / 5 = 1
    // line, and 7 take 11 / 5 = 2.
    const int righeSatellite = rinex3 ? 1 : (testata.TipiOsservazione + 4) / 5;
    const auto troncato = [](int riga) {
        return Motivo("il file finisce dentro l'epoca della riga %s", {QString::number(riga)});
    };
    QByteArray riga;
    while (righe.Prossima(riga)) {
        // Blank lines are passed over only between records. Inside one they count as data, because
        // a satellite without observations can leave its lines blank.
        if (riga.trimmed().isEmpty())
            continue;
        // Kept because the reader's number moves on, while the messages on a cut epoch must name
        // the line where it began.
        const int rigaEpoca = righe.Numero;
        const std::optional<RecordEpoca> epoca = rinex3 ? EpocaRinex3(riga) : EpocaRinex2(riga);
        if (!epoca)
            return Motivo("riga %s: epoca non leggibile", {QString::number(rigaEpoca)});
        // The count here is of special records, not satellites. They are skipped unread, since
        // their content could look like anything, even an epoch line.
        if (epoca->Evento >= 2 && epoca->Evento <= 5) {
            for (int k = 0; k < epoca->Numero; ++k)
                if (!righe.Prossima(riga))
                    return troncato(rigaEpoca);
            continue;
        }
        bool conGps = false;
        for (int k = 0; k < epoca->Numero; ++k) {
            QByteArray satellite;
            if (rinex3) {
                // A new epoch mark before all the announced satellites were read means that the
                // record is incomplete.
                if (!righe.Prossima(riga) || riga.startsWith('>'))
                    return troncato(rigaEpoca);
                satellite = Colonne(riga, 1, 3);
            } else {
                // Twelve satellites a line, the others on continuation lines.
                if (k > 0 && k % 12 == 0 && !righe.Prossima(riga))
                    return troncato(rigaEpoca);
                // The satellite with k = 13 is the second of the first continuation line: 13 % 12
                // = 1 gives columns 36 to 38.
                satellite = Colonne(riga, 33 + 3 * (k % 12), 35 + 3 * (k % 12));
            }
            bool gps = false;
            if (!SatelliteValido(satellite, gps))
                return Motivo("riga %s: satellite non leggibile", {QString::number(righe.Numero)});
            conGps = conGps || gps;
        }
        // Nine satellites with 7 types skip 9 * 2 = 18 lines. RINEX 3 needs nothing here, because
        // its observations stand on the satellite lines already read.
        if (!rinex3)
            for (int k = 0; k < epoca->Numero * righeSatellite; ++k)
                if (!righe.Prossima(riga))
                    return troncato(rigaEpoca);
        // Tested only now, after the whole record has been consumed, so that the reader stands at
        // the next epoch line.
        if (epoca->Evento == 6 || !conGps)
            continue;
        ++info.Epoche;
        passi.Aggiungi(epoca->Momento);
        if (!inizio.Valida())
            inizio = epoca->Momento;
        // The last one in file order, not the latest in time; LeggiOsservazioni checks the order
        // afterwards.
        fine = epoca->Momento;
    }
    // In milliseconds, and 0 with fewer than two counted epochs. EpocheTeoriche then falls back on
    // one second.
    info.Intervallo = passi.Intervallo();
    return {};
}

// Reads the observation file into `info`; the reason when it cannot be used.
QString LeggiOsservazioni(const QString& percorso, InfoRinex& info) {
    QString motivo = FileNonLeggibile(percorso);
    if (!motivo.isEmpty())
        return motivo;
    RigheRinex righe(percorso);
    TestataRinex testata;
    motivo = LeggiTestataRinex(righe, VersioneOsservazioni, testata);
    if (!motivo.isEmpty())
        return motivo;
    if (testata.Tipo != 'O')
        return Motivo("non è un file di osservazioni");
    DataOraRinex inizio, fine;
    motivo = LeggiEpoche(righe, testata, info, inizio, fine);
    if (!motivo.isEmpty())
        return motivo;
    if (info.Epoche == 0)
        return Motivo("nessuna epoca con satelliti GPS");
    // The header's times, when it has them, beat the epochs'.
    info.Inizio = (testata.Inizio.Valida() ? testata.Inizio : inizio).Momento();
    // Each end is chosen on its own, so a start from the header can be paired with an end from the
    // epochs. The test below also covers such a mix.
    info.Fine = (testata.Fine.Valida() ? testata.Fine : fine).Momento();
    // Equal times are accepted, as a recording of one epoch has them.
    if (info.Fine < info.Inizio)
        return Motivo("l'ultima osservazione (%s) precede la prima (%s)",
                      {info.Fine.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")),
                       info.Inizio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))});
    return {};
}

// ---- Statistics text ------------------------------------------------------------------------

QString Numero1(double valore) {
    return QString::asprintf("%15.1f", valore).trimmed();
}

QString Angolo(double gradi) {
    return FormattaAngoloDMS(" ", " ", "", "%7.5f", gradi);
}

// Mode 2 is used in this text for the date and mode 1 for the time of day. The Italian locale is
// passed explicitly instead of the system's.
QString DataOra(int modo, const QDateTime& momento) {
    QString testo;
    FormattaDataOra(modo, momento, testo, QLocale(QLocale::Italian, QLocale::Italy));
    return testo;
}

QString Durata(double secondi) {
    QString testo;
    FormattaDurata(0, secondi, testo);
    return testo;
}

// Negative when a comes before da, which the base and rover statistics use to detect recordings
// that do not overlap.
double Secondi(const QDateTime& da, const QDateTime& a) {
    return static_cast<double>(da.msecsTo(a)) / 1000.0;
}

QString BloccoRegistrazione(const DatiStatistica& dati, bool conPosizioni) {
    const QFileInfo file(dati.Percorso);
    const InfoRinex& info = dati.Info;
    QString testo = "  Directory: " + file.absolutePath() + "\n" + "  File: ................ " +
                    file.fileName() + "\n";
    // The position is dereferenced without a test: the caller may pass true only when
    // dati.Posizione holds a value.
    if (conPosizioni) {
        testo += "  Latitudine media: .... " + Angolo(dati.Posizione->Latitudine) + "\n";
        testo += "  Longitudine media: ... " + Angolo(dati.Posizione->Longitudine) + "\n";
        testo += "  Quota media: ......... " + Numero1(dati.Posizione->Quota) + "\n";
    }
    testo += "  Epoche trovate: ...... " + QString::number(info.Epoche) + "\n";
    testo += "  Epoche teoriche: ..... " + QString::number(EpocheTeoriche(info)) + "\n";
    testo += "  Sat. effem. GPS: ..... " + QString::number(info.SatellitiGPS) + " (" +
             info.ElencoGPS + ")\n";
    testo += "  Effem. GPS totali: ... " + QString::number(info.EffemeridiGPS) + "\n";
    testo += "  Sat. effem. Glonass: . " + QString::number(info.SatellitiGlonass) + " (" +
             info.ElencoGlonass + ")\n";
    testo += "  Effem. Glonass totali: " + QString::number(info.EffemeridiGlonass) + "\n";
    testo += "  Data inizio: ......... " + DataOra(2, info.Inizio) + "\n";
    testo += "  Ora inizio: .......... " + DataOra(1, info.Inizio) + "\n";
    testo += "  Ora fine: ............ " + DataOra(1, info.Fine) + "\n";
    testo += "  Durata: .............. " + Durata(Secondi(info.Inizio, info.Fine)) + "\n";
    return testo;
}

} // namespace

long long EpocheTeoriche(const InfoRinex& info) {
    if (!info.Inizio.isValid() || !info.Fine.isValid() || info.Fine < info.Inizio)
        return 0;
    // Without a known interval one epoch a second is assumed. The slack added below is a hundredth
    // of the step: at 30 s, a span of 3569800 ms gives (3569800 + 300) / 30000 = 119, plus 1 is
    // 120 epochs, where without slack it would be 119.
    const qint64 passo = info.Intervallo > 0 ? info.Intervallo : 1000;
    // A last epoch a little early, its clock a few milliseconds behind, still counts.
    return (info.Inizio.msecsTo(info.Fine) + passo / 100) / passo + 1;
}

void AggiungiSatelliteUnico(std::vector<int>& elenco, int satellite) {
    if (std::find(elenco.begin(), elenco.end(), satellite) == elenco.end())
        elenco.push_back(satellite);
}

InfoRinex LeggiInfoRinex(const QString& osservazioni, const QString& navigazioneGPS,
                         const QString& navigazioneGlonass) {
    InfoRinex info;
    info.Motivo = LeggiOsservazioni(osservazioni, info);
    if (!info.Motivo.isEmpty()) {
        info.FileNonValido = osservazioni;
        // The epoch reader writes into info as it goes, so a failure halfway leaves partial
        // values. They are cleared, and the navigation files are not read.
        info.Epoche = 0;
        info.Intervallo = 0;
        info.Inizio = info.Fine = {};
        return info;
    }
    // The members are references into info, so LeggiNavigazione writes its results straight there.
    // The offset 32 turns GLONASS satellite 1 into 33, keeping it apart from the GPS numbers 1 to
    // 32.
    const struct {
        const QString& Percorso;
        const char* Messaggio;
        char Sistema;
        int Scarto;
        int &Effemeridi, &Satelliti;
        QString& Elenco;
    } navigazioni[] = {{navigazioneGPS, VersioneGPS, 'G', 0, info.EffemeridiGPS, info.SatellitiGPS,
                        info.ElencoGPS},
                       {navigazioneGlonass, VersioneGlonass, 'R', 32, info.EffemeridiGlonass,
                        info.SatellitiGlonass, info.ElencoGlonass}};
    for (const auto& n : navigazioni) {
        const QString motivo = LeggiNavigazione(n.Percorso, n.Messaggio, n.Sistema, n.Scarto,
                                                n.Effemeridi, n.Satelliti, n.Elenco);
        // The first reason is kept, but the second file is read all the same, and the observation
        // data stay in info.
        if (!motivo.isEmpty() && info.Motivo.isEmpty()) {
            info.Motivo = motivo;
            info.FileNonValido = n.Percorso;
        }
    }
    return info;
}

QString TestoStatisticheBaseRover(const QString& titolo, const DatiStatistica& base,
                                  const DatiStatistica& rover) {
    // Positions are shown for both recordings or for neither, because the differences further down
    // need the two together.
    const bool conPosizioni = base.Posizione.has_value() && rover.Posizione.has_value();
    QString testo = "STATISTICHE " + titolo + "\n\n";
    testo += "DATI BASE\n" + BloccoRegistrazione(base, conPosizioni);
    testo += "\nDATI ROVER\n" + BloccoRegistrazione(rover, conPosizioni);
    testo += "\nDATI BASE-ROVER\n";
    if (conPosizioni) {
        const PosizioneMedia& b = *base.Posizione;
        const PosizioneMedia& r = *rover.Posizione;
        const ScostamentoGeodetico scostamento =
            ScostamentoSuEllissoide(b.Latitudine, b.Longitudine, r.Latitudine, r.Longitudine);
        testo += "  Delta est media: ..... " + Numero1(scostamento.DeltaEst) + "\n";
        testo += "  Delta nord medio: .... " + Numero1(scostamento.DeltaNord) + "\n";
        testo += "  Distanza media: ...... " + Numero1(scostamento.Distanza) + "\n";
        // Rover minus base: heights of 100.0 for the base and 85.5 for the rover give -14.5.
        testo += "  Dislivello medio: .... " + Numero1(r.Quota - b.Quota) + "\n";
    }
    // The common period runs from the later start to the earlier end. Recordings from 9 to 11 and
    // from 10 to 12 share 3600 s; from 9 to 10 and from 11 to 12 the result is -3600.
    const QDateTime inizioComune = std::max(base.Info.Inizio, rover.Info.Inizio);
    const QDateTime fineComune = std::min(base.Info.Fine, rover.Info.Fine);
    double comune = Secondi(inizioComune, fineComune);
    // After this only the sign matters, so every gap gets the same negative value. A common time
    // of exactly 0 has no duration to print but does not add the final warning.
    if (comune < 0)
        comune = -86400;
    if (comune > 0) {
        testo += "  Ora inizio: .......... " + DataOra(1, inizioComune) + "\n";
        testo += "  Ora fine: ............ " + DataOra(1, fineComune) + "\n";
        testo += "  Durata comune: ....... " + Durata(comune) + "\n";
    } else {
        testo += "  Ora inizio: .......... Tempi non coincidenti\n";
        testo += "  Ora fine: ............ Tempi non coincidenti\n";
        testo += "  Durata comune: ....... Tempi non coincidenti\n";
    }
    if (comune < 0)
        testo += "\n- ATTENZIONE! I TEMPI NON COINCIDONO";
    testo += "\n\n";
    return testo;
}

int ClasseQualita(int qualita, double precisione) {
    switch (qualita) {
    case 1:
        return precisione < 0.07 ? 1 : 2;
    case 2:
        return precisione < 0.2 ? 3 : (precisione < 0.5 ? 4 : 5);
    case 5:
        return 6;
    default:
        return qualita;
    }
}

// For quality 2 the square root enlarges a precision below 1, so 0.04 becomes 0.2. At 1 the root
// equals the value, so there is no jump between the two cases.
double PrecisioneCorretta(int qualita, double precisione) {
    return qualita == 2 && precisione < 1 ? std::sqrt(precisione) : precisione;
}

// ---- Results of a post-processor run ------------------------------------------------------

namespace {

// The lines of a text file in Windows-1252, without their line ends.
QStringList RigheTesto(const QString& percorso) {
    QStringList righe;
    QFile file(percorso);
    // A file that cannot be opened gives the same empty list as an empty one; the callers then
    // find no station in it.
    if (percorso.isEmpty() || !file.open(QIODevice::ReadOnly))
        return righe;
    while (!file.atEnd()) {
        QByteArray byte = file.readLine();
        while (byte.endsWith('\n') || byte.endsWith('\r'))
            byte.chop(1);
        righe << DaWindows1252(byte);
    }
    return righe;
}

// Fields `primo` to `primo` + N - 1 (from 1, separated by `separatore`) as finite numbers;
// false when one is missing or is no number.
template <std::size_t N>
bool Numeri(QByteArrayView riga, char separatore, int primo, double (&valori)[N]) {
    qsizetype inizio = 0;
    for (int campo = 1; campo < primo; ++campo) {
        // Skips the fields before primo; running out of separators here means that the line is too
        // short.
        const qsizetype dopo = riga.indexOf(separatore, inizio);
        if (dopo < 0)
            return false;
        inizio = dopo + 1;
    }
    // When false is returned, valori may already be partly filled and must not be used.
    for (std::size_t k = 0; k < N; ++k) {
        // After the last field inizio is one past the size, which means that the next field is
        // missing. When equal to the size it marks an empty field after a final separator, refused
        // by the test on the text.
        if (inizio > riga.size())
            return false;
        qsizetype fine = riga.indexOf(separatore, inizio);
        if (fine < 0)
            fine = riga.size();
        const QByteArrayView testo = riga.sliced(inizio, fine - inizio).trimmed();
        const char* const primoCarattere = testo.data();
        const char* const ultimo = primoCarattere + testo.size();
        // from_chars does not accept a leading plus sign, so it is stepped over. The decimal point
        // is expected whatever the locale.
        const auto [fermo, errore] =
            std::from_chars(primoCarattere + (testo.startsWith('+') ? 1 : 0), ultimo, valori[k]);
        // The conversion must reach the end of the field, so "12a" is refused. The finite test is
        // needed because from_chars also reads "inf" and "nan".
        if (testo.isEmpty() || errore != std::errc() || fermo != ultimo ||
            !std::isfinite(valori[k]))
            return false;
        inizio = fine + 1;
    }
    return true;
}

// A solution line: fields 2 to 16.
struct Epoca {
    double Tempo = 0;
    // Quality and satellite count are whole numbers kept as double, since one routine reads all
    // the fields; they are rounded where used.
    double X = 0, Y = 0, Z = 0, Qualita = 0, Satelliti = 0;
    double Covarianza[6] = {};
    double S[3] = {};
};

// The values of one "$DOP" line, tied to a solution epoch by the time rounded to the second.
struct Dop {
    double Tempo = 0, GDOP = 0, PDOP = 0, HDOP = 0, VDOP = 0;
};

constexpr char SeparatoreByte = '\xA7'; // "§" in Windows-1252

// A time beyond this many seconds is no receiver's time: it is refused where it is read, so
// that its rounding to the second and the differences of two such seconds stay in a long long.
constexpr double TempoMassimo = 1e12;

bool TempoAccettabile(double tempo) {
    return std::isfinite(tempo) && std::fabs(tempo) <= TempoMassimo;
}

bool LeggiEpoca(QByteArrayView riga, Epoca& epoca) {
    // v[0] holds field 2, so field n is v[n - 2]. The epoch is written only after all fifteen
    // fields have been read and the time accepted.
    double v[15];
    if (!Numeri(riga, SeparatoreByte, 2, v) || !TempoAccettabile(v[0]))
        return false;
    epoca.Tempo = v[0];
    epoca.X = v[1];
    epoca.Y = v[2];
    epoca.Z = v[3];
    epoca.Qualita = v[4];
    epoca.Satelliti = v[5];
    // The covariance terms in the order the point keeps them: fields 8, 11, 13, 9, 12, 10.
    const int ordine[6] = {6, 9, 11, 7, 10, 8};
    // The second term, for example, is v[9], which is field 11.
    for (int k = 0; k < 6; ++k)
        epoca.Covarianza[k] = v[ordine[k]];
    // Fields 14 to 16.
    for (int k = 0; k < 3; ++k)
        epoca.S[k] = v[12 + k];
    return true;
}

bool LeggiDop(QByteArrayView riga, Dop& dop) {
    // Read in two groups because field 4, between the time and the four values, is not used. Dop
    // is assigned only when both groups are good.
    double tempo[1], valori[4];
    if (!Numeri(riga, ',', 3, tempo) || !Numeri(riga, ',', 5, valori))
        return false;
    dop = {tempo[0], valori[0], valori[1], valori[2], valori[3]};
    return true;
}

// The time to the second.
long long Secondo(double tempo) {
    // Halves round away from zero, so 100.5 becomes 101. Stations, epochs and DOP lines are
    // compared through this value, and epochs less than a second apart can share it.
    return std::llround(tempo);
}

// A station block of the info file.
struct Stazione {
    QString Id, Descrizione, Nota, Abilitata;
    // Altezza takes the first word after "HI:", so "1.532 m" gives 1.532, and text that is no
    // number gives 0.
    double Tempo = 0, Altezza = 0;
    // Stays false when the block has no readable "GTIM:" line, and its point then becomes
    // undeterminable.
    bool TempoValido = false;
};

QString TestoChiave(const QString& riga) {
    // Cuts at the first colon, so later ones stay in the value, and removes the quotes before
    // trimming: DESC: "P1" gives P1.
    QString testo = riga.mid(riga.indexOf(u':') + 1);
    testo.remove(u'"');
    return testo.trimmed();
}

// Set ConCovarianza, call CaricaSoluzioni, then call Leggi once, since it moves the points out.
// Stations, epochs and DOP lines are expected in time order, because the two cursors walk forward
// and do not go back. The options and the counter of discarded lines are held by reference and
// must outlive the reader.
class LettoreRisultati {
  public:
    LettoreRisultati(const OpzioniRisultati& opzioni, int& scartate)
        : Opzioni(opzioni), Scartate(scartate) {}

    void CaricaSoluzioni(const QString& pos) {
        RigheRinex righe(pos);
        QByteArray riga;
        while (righe.Prossima(riga)) {
            if (riga.startsWith('%')) {
                if (riga.toUpper().startsWith("% REF POS"))
                    LeggiRiferimento(riga);
                continue;
            }
            // A line without the separator is no solution line and is passed over without adding
            // to the discarded count, unlike one that has it but cannot be read.
            if (!riga.contains(SeparatoreByte))
                continue;
            Epoca epoca;
            if (LeggiEpoca(riga, epoca))
                Epoche.push_back(epoca);
            else
                ++Scartate;
        }
        // In this format the coordinates are differences from the reference position, so adding it
        // makes them absolute. Doing so after the loop makes the place of the reference line in
        // the file irrelevant.
        if (Opzioni.FormatoSoluzione == 2 && Riferimento)
            for (Epoca& e : Epoche) {
                e.X += (*Riferimento)[0];
                e.Y += (*Riferimento)[1];
                e.Z += (*Riferimento)[2];
            }
        // When this companion file cannot be opened, Prossima returns false at once and the points
        // simply keep their initial DOP values.
        RigheRinex stato(pos + ".STAT");
        while (stato.Prossima(riga)) {
            if (!riga.startsWith("$DOP"))
                continue;
            Dop dop;
            if (LeggiDop(riga, dop))
                Dops.push_back(dop);
            else
                ++Scartate;
        }
    }

    std::vector<RPtGPS> Leggi(const QString& sta) {
        // The base goes in first with type 1. The list is then no longer empty, so the points that
        // follow get type 2.
        if (Riferimento && !Opzioni.SenzaRiferimento) {
            RPtGPS base;
            base.Nome = Opzioni.Base;
            base.X = (*Riferimento)[0];
            base.Y = (*Riferimento)[1];
            base.Z = (*Riferimento)[2];
            base.AltezzaAntenna = Opzioni.AltezzaAntennaBase;
            base.Tipo = 1;
            Punti.push_back(base);
        }
        // With other values of Sorgente the result holds at most the base point.
        if (Opzioni.Sorgente == 0)
            LeggiStazioni(RigheTesto(sta));
        else if (Opzioni.Sorgente == 2)
            LeggiTutteLeEpoche(RigheTesto(sta));
        return std::move(Punti);
    }

  private:
    void LeggiRiferimento(const QByteArray& riga) {
        double xyz[3];
        // The coordinates are the first three fields after the colon. An unreadable line leaves an
        // earlier reference in place, and a later readable one replaces it.
        if (Numeri(QByteArrayView(riga).sliced(riga.indexOf(':') + 1), SeparatoreByte, 1, xyz))
            Riferimento = std::array<double, 3>{xyz[0], xyz[1], xyz[2]};
        else
            ++Scartate;
    }

    void LeggiStazioni(const QStringList& righe) {
        // Holds a value only while inside a block; lines outside are ignored.
        std::optional<Stazione> stazione;
        for (const QString& grezza : righe) {
            const QString riga = grezza.trimmed();
            const QString maiuscola = riga.toUpper();
            if (maiuscola.startsWith("STA") && maiuscola.endsWith("{")) {
                if (stazione)
                    NonDeterminabile(*stazione); // a block left without "}"
                stazione = Stazione{};
                continue;
            }
            if (!stazione)
                continue;
            // Keys are compared in upper case, but the value is cut from riga, so names and notes
            // keep their case.
            if (maiuscola.startsWith("ID:"))
                stazione->Id = TestoChiave(riga);
            else if (maiuscola.startsWith("DESC:"))
                stazione->Descrizione = TestoChiave(riga);
            else if (maiuscola.startsWith("REM:"))
                stazione->Nota = TestoChiave(riga);
            else if (maiuscola.startsWith("GTIM:")) {
                stazione->Tempo = TestoChiave(riga).toDouble(&stazione->TempoValido);
                stazione->TempoValido = stazione->TempoValido && TempoAccettabile(stazione->Tempo);
            } else if (maiuscola.startsWith("HI:"))
                stazione->Altezza =
                    TestoChiave(riga).section(u' ', 0, 0, QString::SectionSkipEmpty).toDouble();
            else if (maiuscola.startsWith("ENABLE:"))
                stazione->Abilitata = TestoChiave(riga);
            else if (maiuscola == "}") {
                // The block is closed before the exits below, so that the check after the loop
                // fires only for one left open at the end of the file.
                const Stazione chiusa = *stazione;
                stazione.reset();
                if (!Presa(chiusa))
                    continue;
                // Once the epochs are used up, one message covers this station and all that
                // follow: the reading stops and they are not added as points.
                if (Cursore >= Epoche.size()) {
                    MostraMessaggio(TraduciFormato("Attenzione!\nGli ultimi punti del rilievo non "
                                                   "sono determinabili nel rilievo %s-%s",
                                                   {Opzioni.Rover, Opzioni.Base}),
                                    MB_OK | MB_ICONWARNING);
                    return;
                }
                if (!chiusa.TempoValido)
                    NonDeterminabile(chiusa);
                else
                    Abbina(chiusa);
            }
        }
        if (stazione && Presa(*stazione))
            NonDeterminabile(*stazione);
    }

    bool Presa(const Stazione& s) const {
        // Both conditions are needed, so a point with this description that is still enabled is
        // kept.
        const bool statica = s.Descrizione.toUpper() == "NOT A POINT" && s.Abilitata == "0";
        return !statica || Opzioni.PuntiStatici;
    }

    // The epoch at the station's second, or the nearer neighbour within 10 s.
    void Abbina(const Stazione& s) {
        // Suppose epochs at 100, 101 and 105 and a station at 103. The walk passes 100 and 101 and
        // stops at 105, leaving 101 and 105 as neighbours, both 2 s away, and the earlier is
        // taken.
        const long long richiesto = Secondo(s.Tempo);
        while (Cursore < Epoche.size()) {
            // A tally of epochs looked at, not a position: the epoch that stops one search is
            // counted again by the next. It ends up in NumeroEpoca.
            ++EpocheEsaminate;
            const long long t = Secondo(Epoche[Cursore].Tempo);
            if (t == richiesto) {
                // The cursor moves past the matched epoch, yet a second station at the same second
                // can still get it, as the neighbour before the cursor with distance 0.
                Aggiungi(s, Epoche[Cursore++], true);
                return;
            }
            if (t > richiesto)
                break;
            ++Cursore;
        }
        std::optional<std::size_t> scelta;
        long long distanza = 0;
        // At either end of the list both indices fall on the same epoch, which is then examined
        // twice without effect.
        const std::size_t prima = Cursore > 0 ? Cursore - 1 : 0;
        const std::size_t dopo = Cursore < Epoche.size() ? Cursore : prima;
        for (const std::size_t i : {prima, dopo}) {
            // The bound covers an empty list, and an epoch whose time rounds to 0 or less is not
            // used as a neighbour.
            if (i >= Epoche.size() || Secondo(Epoche[i].Tempo) <= 0)
                continue;
            const long long d = std::llabs(Secondo(Epoche[i].Tempo) - richiesto);
            // The strict comparison leaves a tie to the earlier epoch, which is tried first.
            if (!scelta || d < distanza) {
                scelta = i;
                distanza = d;
            }
        }
        // A distance of exactly 10 s is still accepted; 11 is not.
        if (!scelta || distanza > 10) {
            NonDeterminabile(s);
            return;
        }
        Aggiungi(s, Epoche[*scelta], true);
    }

    QString Nome(const Stazione& s) {
        switch (Opzioni.Denominazione) {
        case 0:
            // Numbering starts from 0 and each call uses up a number, so Nome must be called once
            // for each point. Undeterminable points take one too.
            return QString::number(Numerati++);
        case 2:
            return s.Descrizione;
        case 3:
            return s.Nota;
        default:
            return s.Id;
        }
    }

    RPtGPS Nuovo(const Stazione& s) {
        RPtGPS p;
        p.Nome = Nome(s);
        p.Nota = s.Descrizione;
        p.Codice = "K";
        p.AltezzaAntenna = s.Altezza;
        p.TempoRichiesto = s.Tempo;
        p.NumeroEpoca = static_cast<int>(EpocheEsaminate);
        // The first point gets type 1 when no base was put in before it.
        p.Tipo = Punti.empty() ? 1 : 2;
        return p;
    }

    void NonDeterminabile(const Stazione& s) {
        RPtGPS p = Nuovo(s);
        p.Determinato = false;
        // Replaces the 1 that Nuovo gives to a first point, since the report leaves the quality
        // columns of type 1 blank.
        p.Tipo = 2;
        MostraMessaggio(TraduciFormato("Attenzione! Il punto %s non è determinabile", {p.Nome}),
                        MB_OK | MB_ICONWARNING);
        Punti.push_back(p);
    }

    void Aggiungi(const Stazione& s, const Epoca& e, bool conDop) {
        RPtGPS p = Nuovo(s);
        // Must precede the DOP search, which looks up the TempoEpoca set here.
        Riempi(p, e);
        if (conDop)
            CercaDop(p);
        Punti.push_back(p);
    }

    void Riempi(RPtGPS& p, const Epoca& e) const {
        p.X = e.X;
        p.Y = e.Y;
        p.Z = e.Z;
        p.Qualita = e.Qualita;
        p.Satelliti = static_cast<int>(std::lround(e.Satelliti));
        if (ConCovarianza)
            std::copy(std::begin(e.Covarianza), std::end(e.Covarianza), p.Covarianza);
        p.S1 = e.S[0];
        p.S2 = e.S[1];
        p.S3 = e.S[2];
        // Deviations of 0.03, 0.04 and 0.12 give 0.05 in plan, from the first two, and 0.13 in
        // space.
        p.PrecisioneSpaziale = std::sqrt(p.S1 * p.S1 + p.S2 * p.S2 + p.S3 * p.S3);
        p.PrecisionePlanimetrica = std::hypot(p.S1, p.S2);
        p.TempoEpoca = e.Tempo;
    }

    // The "$DOP" line of the point's epoch, forward from the last one found.
    void CercaDop(RPtGPS& p) {
        const long long t = Secondo(p.TempoEpoca);
        while (CursoreDop < Dops.size()) {
            const long long d = Secondo(Dops[CursoreDop].Tempo);
            // The next DOP line is already later than the epoch, so there is none for it. The
            // cursor stays, as that line may belong to a later point.
            if (d > t)
                return;
            // The cursor is left on the line found, so that another point on the same epoch finds
            // it again.
            if (d == t) {
                const Dop& dop = Dops[CursoreDop];
                p.GDOP = dop.GDOP;
                p.PDOP = dop.PDOP;
                p.HDOP = dop.HDOP;
                p.VDOP = dop.VDOP;
                return;
            }
            ++CursoreDop;
        }
    }

    // Every epoch a point named after its second, "_I" before the first station's time.
    void LeggiTutteLeEpoche(const QStringList& righe) {
        // Taken from the first "GTIM:" line alone; when that is unreadable no name gets the
        // suffix.
        std::optional<double> inizio;
        for (const QString& riga : righe)
            if (riga.trimmed().toUpper().startsWith("GTIM:")) {
                bool ok = false;
                const double t = TestoChiave(riga).toDouble(&ok);
                if (ok)
                    inizio = t;
                break;
            }
        for (const Epoca& e : Epoche) {
            ++EpocheEsaminate;
            RPtGPS p;
            // An epoch at 1234.6 is named "1235". The comparison with the start uses the time
            // before rounding.
            p.Nome = QString::number(Secondo(e.Tempo));
            if (inizio && e.Tempo < *inizio)
                p.Nome += "_I";
            p.Codice = "K";
            p.TempoRichiesto = e.Tempo;
            p.NumeroEpoca = static_cast<int>(EpocheEsaminate);
            p.Tipo = Punti.empty() ? 1 : 2;
            // DOP values are not searched for in this mode, so the points keep their initial ones.
            Riempi(p, e);
            Punti.push_back(p);
        }
    }

  public:
    // Read while the points are filled, so it must be set before Leggi.
    bool ConCovarianza = false;

  private:
    const OpzioniRisultati& Opzioni;
    int& Scartate;
    // Empty when no reference line could be read: there is then no shift of the coordinates and no
    // base point.
    std::optional<std::array<double, 3>> Riferimento;
    std::vector<Epoca> Epoche;
    std::vector<Dop> Dops;
    std::vector<RPtGPS> Punti;
    std::size_t Cursore = 0, CursoreDop = 0, EpocheEsaminate = 0;
    int Numerati = 0;
};

} // namespace

std::vector<RPtGPS> LeggiRisultatiElaborazione(const QString& pos, const QString& sta,
                                               const OpzioniRisultati& opzioni, int& scartate) {
    LettoreRisultati lettore(opzioni, scartate);
    // The question is shown only when Covarianza is 2; 1 loads the matrix without asking, and
    // other values leave it out.
    lettore.ConCovarianza =
        opzioni.Covarianza == 1 ||
        (opzioni.Covarianza == 2 &&
         MostraMessaggio(Traduci("IMPORT DA NORBA GPS") + "\n\n" +
                             Traduci("Caricare anche i dati della matrice di covarianza?"),
                         MB_YESNO | MB_ICONQUESTION) == IDYES);
    lettore.CaricaSoluzioni(pos);
    return lettore.Leggi(sta);
}

namespace {

// Whether `candidato` is a better point than `migliore`: its epoch nearer to the station's
// time, then a better (lower, known) quality, then a smaller plan precision.
bool Migliore(const RPtGPS& candidato, const RPtGPS& migliore) {
    // An undetermined candidate does not win even against another undetermined point, while a
    // determined one beats it whatever its quality.
    if (!candidato.Determinato)
        return false;
    if (!migliore.Determinato)
        return true;
    const double dc = std::abs(candidato.TempoEpoca - candidato.TempoRichiesto);
    const double dm = std::abs(migliore.TempoEpoca - migliore.TempoRichiesto);
    // Any difference in time decides alone: quality 2 at the exact time beats quality 1 one second
    // away.
    if (dc != dm)
        return dc < dm;
    const auto qc = std::lround(candidato.Qualita), qm = std::lround(migliore.Qualita);
    // Zero or less counts as unknown and loses to a known quality: 1 replaces 0, but 0 does not
    // replace 2.
    if (qc != qm)
        return qc > 0 && (qm <= 0 || qc < qm);
    return candidato.PrecisionePlanimetrica < migliore.PrecisionePlanimetrica;
}

// One row of fields separated by bars. The caller passes ">|" for a point under comparison and
// "-|" for the one chosen.
QString RigaConfronto(const char* segno, const RPtGPS& p) {
    return QString(segno) + p.Nome + "|" + p.Nota + "|" + QString::asprintf("%.3f", p.X) + "|" +
           QString::asprintf("%.3f", p.Y) + "|" + QString::asprintf("%.3f", p.Z) + "|" +
           QString::number(std::lround(p.Qualita)) + "|" + QString::number(p.Satelliti) + "|" +
           QString::asprintf("%.5f", p.PrecisionePlanimetrica) + "|" +
           QString::asprintf("%.5f", p.PrecisioneSpaziale) + "|" +
           QString::number(Secondo(p.TempoEpoca)) + "|" +
           QString::number(Secondo(p.TempoRichiesto)) + "|" + QString::number(p.NumeroEpoca);
}

} // namespace

// Replaces the points of the first run with the best found among all runs and returns the
// comparison as text. Points are paired by position, so the runs must list the same stations in
// the same order. With fewer than two runs nothing is changed and the list is empty.
QStringList ScegliMiglioreElaborazione(std::vector<ElaborazioneGPS>& elaborazioni) {
    QStringList righe;
    if (elaborazioni.size() < 2)
        return righe;
    std::vector<RPtGPS>& primi = elaborazioni[0].Punti;
    for (std::size_t k = 0; k < primi.size(); ++k) {
        righe << QString() << RigaConfronto(">|", primi[k]);
        // A copy, because the element of the first run is overwritten once the choice is made.
        RPtGPS migliore = primi[k];
        for (std::size_t e = 1; e < elaborazioni.size(); ++e) {
            // A shorter run simply takes no part from here on, and points beyond the length of the
            // first run are not considered.
            if (k >= elaborazioni[e].Punti.size())
                continue;
            const RPtGPS& candidato = elaborazioni[e].Punti[k];
            righe << RigaConfronto(">|", candidato);
            // On equal merit the point already held stays, so earlier runs win ties.
            if (Migliore(candidato, migliore))
                migliore = candidato;
        }
        righe << RigaConfronto("-|", migliore);
        primi[k] = migliore;
    }
    return righe;
}

QStringList RigheRapportoElaborazione(const std::vector<RPtGPS>& punti) {
    // Padding does not cut, so a text longer than its column pushes the rest of the row to the
    // right.
    const auto destra = [](const QString& testo, int larghezza) {
        return testo.rightJustified(larghezza, u' ');
    };
    const auto sinistra = [](const QString& testo, int larghezza) {
        return testo.leftJustified(larghezza, u' ');
    };
    QStringList righe{QString()};
    // These widths must match those of the rows below, including the numbers in the format
    // strings.
    righe << sinistra("NOME", 10) + sinistra("NOTA", 10) + destra("X", 13) + destra("Y", 13) +
                 destra("Z", 13) + destra("H ANT", 6) + destra("EPOCA", 7) + destra("SAT", 4) +
                 destra("QUAL", 5) + destra("SQM PLAN", 9) + destra("SQM ALT", 9) +
                 destra("GDOP", 5) + destra("PDOP", 5) + destra("HDOP", 5) + destra("VDOP", 5);
    for (const RPtGPS& p : punti) {
        QString riga =
            sinistra(p.Nome, 10) + sinistra(p.Nota, 10) +
            QString::asprintf("%13.3f%13.3f%13.3f%6.3f", p.X, p.Y, p.Z, p.AltezzaAntenna);
        // Type 1 rows get 54 blanks in place of the epoch, quality and DOP columns, which keeps
        // them as long as the others.
        if (p.Tipo == 1) {
            righe << riga + QString(7 + 4 + 5 + 9 + 9 + 4 * 5, u' ');
            continue;
        }
        const int qualita = static_cast<int>(std::lround(p.Qualita));
        // The class is found from the precision as computed, while the two printed columns show
        // the corrected one. With quality 2, a spatial precision of 0.15 gives class 3, and a plan
        // precision of 0.04 is printed as 0.200.
        riga +=
            destra(QString::number(p.NumeroEpoca), 7) + destra(QString::number(p.Satelliti), 4) +
            destra(QString::number(ClasseQualita(qualita, p.PrecisioneSpaziale)), 5) +
            QString::asprintf("%9.3f%9.3f%5.2f%5.2f%5.2f%5.2f",
                              PrecisioneCorretta(qualita, p.PrecisionePlanimetrica),
                              PrecisioneCorretta(qualita, p.S3), p.GDOP, p.PDOP, p.HDOP, p.VDOP);
        righe << riga;
    }
    return righe;
}
