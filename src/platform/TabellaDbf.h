#pragma once
// What the table's files share: the shapelib handle and the mapping of an open table, the file
// under a table, and the helpers each file offers the others. The files, by what they do:
//   TabellaFile.cpp     the file under a table: shapelib's file hooks, locking, opening,
//                       records written in place or appended, whole tables written anew
//   TabellaValori.cpp   field values as xBase writes them: numbers, dates, texts
//   Tabella.cpp         a table held in memory: its fields, records, copies, sort and search
//   TabellaFlusso.cpp   a table read or written one record at a time
// Only those files include it.
#include "platform/Tabella.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <shapefil.h>
#include <sys/mman.h>

// shapelib creates the tables, reads their header and records, appends records and keeps
// the header up to date. Field values are encoded here rather than with its attribute
// functions, which format numbers in the C locale of the moment and cut a value that does
// not fit without saying so.
struct ManigliaDbf {
    explicit ManigliaDbf(DBFHandle h) : H(h) {}
    ~ManigliaDbf() { DBFClose(H); }
    ManigliaDbf(const ManigliaDbf&) = delete;
    ManigliaDbf& operator=(const ManigliaDbf&) = delete;

    DBFHandle H;
};

// A table file mapped read-only from its first byte.
struct MappaDbf {
    MappaDbf(void* inizio, size_t byte) : Inizio(inizio), Byte(byte) {}
    ~MappaDbf() { ::munmap(Inizio, Byte); }
    MappaDbf(const MappaDbf&) = delete;
    MappaDbf& operator=(const MappaDbf&) = delete;

    void* Inizio;
    size_t Byte;
};

namespace TabellaDbf {

// Why the last open through the hooks failed: shapelib only sees a missing file.
struct EsitoApertura {
    bool Bloccato = false;
    int Errno = 0;
};
extern thread_local EsitoApertura UltimaApertura;

// The file under a table. shapelib seeks before every record it reads or writes; a stream
// seek empties the buffer, so the seek is made only when the stream does not already stand
// there or when it turns from reading to writing, which the C library requires.
struct FileDbf {
    enum class Operazione { Nessuna, Lettura, Scrittura };

    FILE* Flusso = nullptr;
    SAOffset Posizione = 0;       // where shapelib means to read or write next
    SAOffset PosizioneFlusso = 0; // where the stream stands
    Operazione Ultima = Operazione::Nessuna;
    bool Guasto = false; // a write or a flush failed since the flag was last cleared
    int Errno = 0;       // the reason of the first failure
};

// A seek writes out what the stream still holds: when that fails (a full disk, a file-size
// limit) the data written before is lost even though a later read or write succeeds, so the
// failure marks the file as a failed write, whichever access asked for the seek.
bool Prepara(FileDbf& file, FileDbf::Operazione operazione);

// After a short read or write the stream position is unknown: the next access seeks.
void Avanza(FileDbf& file, SAOffset byte, bool completo);

SAHooks FunzioniFile();

QByteArray NomePerShapelib(const QString& percorso);

// A field name as the table compares it: trimmed, a-z in upper case. Other characters stay as
// they are, so that a name read from a foreign file is written back byte for byte ("\xff"
// upper-cased would be U+0178, which no dBase header can hold).
QString NomeCampoConfrontato(const QString& nome);

QString MotivoApertura(const QString& percorso);

FileDbf& FileDi(const ManigliaDbf& maniglia);

QString MotivoScrittura(const FileDbf& file);

void DataDiOggiNellIntestazione(DBFHandle h);

// Appends, after the records the file holds, runs of whole records written from where they
// are, then the end-of-file mark (which the next records appended overwrite).
bool ScriviDopoUltimo(DBFHandle h, std::span<const std::string_view> tratti, int lunghezza);

bool ScriviDopoUltimo(DBFHandle h, const char* record, int quanti, int lunghezza);

// A table's records in memory as one run.
std::array<std::string_view, 1> InUnTratto(const QByteArray& dati);

// Writes the changed and the new records, then the header.
bool ScriviRecord(const ManigliaDbf& maniglia, const QByteArray& dati, int lunghezza,
                  const std::vector<bool>& modificate);

int LunghezzaRecordDi(const QList<DefinizioneCampo>& campi);

std::unique_ptr<ManigliaDbf> RiempiTemporaneo(const QString& temporaneo,
                                              const QList<DefinizioneCampo>& campi,
                                              std::span<const std::string_view> tratti,
                                              QString& errore, bool sincronizza = true);

// Writes a whole table, its records given as runs, under a new temporary name beside
// `destinazione`, which is not touched; the new table is returned open and locked, its path in
// `temporaneo`. On failure nothing is left behind.
std::unique_ptr<ManigliaDbf> PreparaTabella(const QString& destinazione,
                                            const QList<DefinizioneCampo>& campi,
                                            std::span<const std::string_view> tratti,
                                            QString& temporaneo, QString& errore,
                                            bool sincronizza = true);

// Writes a whole table under a temporary name beside `destinazione` and renames it over
// `destinazione`; the new table is returned open and locked. On failure nothing is left
// behind and `destinazione` is untouched.
std::unique_ptr<ManigliaDbf> ScriviTabella(const QString& destinazione,
                                           const QList<DefinizioneCampo>& campi,
                                           std::span<const std::string_view> tratti,
                                           QString& errore, bool sincronizza = true);

std::optional<DefinizioneCampo> Normalizza(const DefinizioneCampo& campo, QString& errore);

bool NormalizzaCampi(const QList<DefinizioneCampo>& campi, QList<DefinizioneCampo>& risultato,
                     QString& errore);

// A loop, not find(): the sets hold a few letters, and this runs for every value read or
// written, where a library call costs more than the comparisons.
inline bool Tra(char c, std::string_view insieme) {
    for (const char t : insieme)
        if (t == c)
            return true;
    return false;
}

std::string_view SenzaBianchiADestra(std::string_view testo);

std::string_view SenzaBianchi(std::string_view testo);

QDate DataDa(std::string_view testo);

QByteArray TestoData(const QDate& data);

std::optional<QByteArray> AllineaADestra(const QByteArray& testo, int larghezza);

// round(valore * 10^decimali), when it is below 10^15 and `decimali` below 16: then the double
// nearest it over 10^decimali prints, to `decimali` places, as its own digits with a point
// before the last `decimali` of them, written straight from the integer, much faster than
// to_chars. Nothing for the other numbers.
std::optional<long long> InteroXBase(double valore, int decimali);

// The length of the text of InteroXBase's integer: its digits counted by comparisons, which
// cost far less than the divisions that write them.
int LunghezzaInteroXBase(long long intero, int decimali);

// That text, from the last digit back in one pass so that it ends just before `fine`: as many
// numbers are written for every table row.
void ScriviInteroXBase(long long intero, int decimali, char* fine);

// The digits of the number as an xBase engine stores it, without the blanks that align it,
// into `testo` (64 characters); their count, or -1 when the number is not finite or does
// not fit `larghezza`.
int TestoNumeroXBase(double valore, int larghezza, int decimali, char* testo);

// A character field's bytes: the text in Windows-1252, cut at the width or padded with blanks.
// ASCII, what names and codes mostly are, is its own byte: no look-up for it.
void CodificaTesto(char* destinazione, qsizetype larghezza, const QString& valore);

// A numeric field's bytes, aligned right; false, with the field untouched, when the number
// does not fit.
bool CodificaReale(char* destinazione, const DefinizioneCampo& c, double valore);

QString TestoNonEntra(const DefinizioneCampo& c, const QString& percorso);

// Opens the table file, found without regard to the case of its name, with its lock: null,
// with the reason, when it cannot be. `reale` gets the file's path.
std::unique_ptr<ManigliaDbf> ApriFileTabella(const QString& percorso, const char* modo,
                                             QString& reale, QString& errore);

// The position of the field among the definitions, -1 when none has its name.
int PosizioneTraICampi(const QList<DefinizioneCampo>& campi, const QString& nome);

// Where each field starts in a record, after the delete flag.
std::vector<int> InizioDeiCampi(const QList<DefinizioneCampo>& campi);

QString RecordIlleggibile(const QString& percorso, int riga);

// The header of an open file against its fields and its length. The count is checked against
// the file before anything is allocated: a damaged count would otherwise ask for gigabytes
// that the file cannot fill.
bool IntestazioneLeggibile(DBFHandle h, const QList<DefinizioneCampo>& campi,
                           const QString& percorso, QString& errore);

// A field's text and number as a row gives them: a character field loses the blanks on its
// right, other fields the blanks around; a number that does not read is 0.
QString TestoDelCampo(std::string_view valore, char tipo);

double RealeDelCampo(std::string_view valore);

// The field descriptors of an open file, names trimmed and upper case.
QList<DefinizioneCampo> CampiDelFile(DBFHandle h);

} // namespace TabellaDbf
