#pragma once
// dBase III tables (the DBF format under whatever extension the program gives them:
// .vew, .vet, .DBW ...), the way the survey job store keeps its data.
//
// A table is opened exclusively: the file carries an flock for as long as it is open,
// so a second open of the same file, from this program or from another, is refused.
// The records are read into memory once at opening (or mapped from the file, for a walk that
// only reads them); reads and writes work on that copy, and the records changed or appended
// are written back by Salva() and by Chiudi(). The file stays a plain dBase III table that
// any other dBase reader understands: header, field descriptors, the 0x0D terminator, records
// beginning with the delete flag (' ' or '*') and the 0x1A end mark, text in Windows-1252.
//
// A table dropped with changes it never saved (destroyed, or opened or created again over
// them) has a forgotten save: the work that changed it ended without saying whether the
// changes stay. Each such drop is reported, once, to the routine of
// ImpostaAvvisoSalvataggioDimenticato, and the changes are discarded: nothing is written.
//
// Rows are numbered from 0; the xBase record number (RECNO()) of row i is i + 1.
// Operations that rewrite the whole table (Compatta, Azzera, Ordina, CopiaIn, Crea over an
// existing file) build the new file under a temporary name in the same folder and rename
// it over the old one only when it is complete: on any failure the old file stays as it
// was. Every failing operation returns false (or -1) and leaves an Italian text in Errore().
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class EspressioneXBase;
struct ManigliaDbf;
struct MappaDbf;

struct DefinizioneCampo {
    QString Nome;    // at most 10 characters, upper case as stored
    char Tipo = 'C'; // C character, N and F numeric, D date, L logical
    int Larghezza = 0;
    int Decimali = 0; // numeric fields only

    bool operator==(const DefinizioneCampo&) const = default;
};

// A field given by name (without regard to case) or by position from 0, so that every
// accessor takes either.
class Campo {
  public:
    Campo(int posizione) : Posizione(posizione) {}
    Campo(const QString& nome) : Nome(nome) {}
    Campo(const char* nome) : Nome(QString::fromLatin1(nome)) {}

  private:
    friend class Tabella;
    int Posizione = -1;
    QString Nome;
};

class Tabella {
  public:
    Tabella();
    ~Tabella();
    Tabella(const Tabella&) = delete;
    Tabella& operator=(const Tabella&) = delete;

    // Opens an existing table, found without regard to the case of its name; a table
    // already open in this object is closed first.
    bool Apri(const QString& percorso);
    // Apri for a walk that reads a large table and changes nothing: the records are not
    // copied into memory but read where they lie in the file, mapped, so that neither the
    // copy nor the fresh memory it would fill is paid, and the pages of the file stay shared
    // with the system's cache. A change made all the same copies the records first and goes
    // on as after Apri. The lock keeps this program's other opens away; another program must
    // not shorten the file while it is open so.
    bool ApriInLettura(const QString& percorso);
    // Creates an empty table with these fields, replacing a file of that name that no one
    // has open, and leaves it open. D fields are always 8 wide and L fields 1, as the
    // format fixes them. Field names are stored upper case. Without `sincronizza` the file is
    // not synced to disk: for scratch tables that only this run of the program reads back.
    bool Crea(const QString& percorso, const QList<DefinizioneCampo>& campi,
              bool sincronizza = true);
    // Writes back the records changed or appended since opening or the last save.
    bool Salva();
    // Writes every record, changed or not, as a whole new file under a temporary name that
    // is renamed over the table's: for a change that reaches every record, which the file
    // then holds all of or, on failure, none of (the records stay as they are in memory).
    bool SalvaIntera();
    // A change that must reach several files together is written in two halves: each file
    // complete under a temporary name first, then every temporary renamed over its file.
    // Prepara is the first half of SalvaIntera: every record written as a whole new file
    // under a temporary name beside the table's file, which stays as it is. The temporary's
    // path; empty, with the reason in Errore(), when it could not be written (nothing is left
    // behind). Once the caller has renamed it over the table's file, AdottaPreparata makes
    // the table go on with it (its records as they are, none left to save); ScartaPreparata
    // removes it instead. Closing or abandoning the table leaves a prepared file where it is.
    QString Prepara();
    void AdottaPreparata();
    void ScartaPreparata();
    // The first half of CopiaIn: the records that satisfy the condition (all of them when it
    // is empty) written whole under a temporary name beside `percorso`, which is not touched.
    // `percorso` may be the table's own file: once the temporary has replaced it, the table
    // still stands on the old file and is to be abandoned. The temporary's path, or empty.
    QString CopiaInTemporaneo(const QString& percorso, const QString& condizione = QString());
    // Saves and closes; false when saving failed (the table is closed all the same).
    bool Chiudi();
    // Closes without writing anything: the file keeps what the last save gave it.
    void Abbandona();

    bool Aperta() const { return File != nullptr; }
    const QString& Percorso() const { return PercorsoFile; }
    const QString& Errore() const { return UltimoErrore; }
    // A number that changes with every change of the records this object holds and with
    // every file it opens or closes, never taking a value twice in the program's life:
    // what a cache built over a table's rows compares to know it is still valid.
    quint64 Versione() const { return NumeroVersione; }

    const QList<DefinizioneCampo>& Struttura() const { return Campi; }
    // Position from 0 of the field, -1 when the table has no such field.
    int PosizioneCampo(const QString& nome) const;
    int ContaRecord() const {
        return LunghezzaRecord > 0 ? static_cast<int>(Dati.size() / LunghezzaRecord) : 0;
    }
    static int Recno(int riga) { return riga + 1; }

    // The stored text without its padding: a character field loses the blanks on its
    // right (blanks at its start belong to the value), other fields the blanks around.
    QString LeggiTesto(int riga, const Campo& campo) const;
    // The bytes as stored, padding included: what an xBase expression sees of the field.
    QByteArray LeggiGrezzo(int riga, const Campo& campo) const;
    // The same without a copy, for walks of large tables: the view holds until the records
    // change. Row and field (by position) must exist.
    std::string_view Grezzo(int riga, int campo) const { return Valore(riga, campo); }
    // Numbers of N and F fields; a blank or unreadable number reads as 0.
    double LeggiReale(int riga, const Campo& campo) const;
    // The number rounded to the nearest integer.
    qint64 LeggiIntero(int riga, const Campo& campo) const;
    // Dates stored as "YYYYMMDD"; a blank date reads as an invalid QDate.
    QDate LeggiData(int riga, const Campo& campo) const;
    bool LeggiLogico(int riga, const Campo& campo) const;

    // Text longer than a character field is cut at its width, as every xBase engine does.
    bool ScriviTesto(int riga, const Campo& campo, const QString& valore);
    // Stores the bytes as they are (Windows-1252), cut or padded with blanks to the width of
    // the character field: the counterpart of Grezzo.
    bool ScriviGrezzo(int riga, const Campo& campo, std::string_view valore);
    // Numbers are written with "." whatever the locale, rounded half away from zero to the
    // field's decimals and aligned to the right; a number that does not fit the width is
    // refused and the field keeps its value.
    bool ScriviReale(int riga, const Campo& campo, double valore);
    // ScriviReale(riga, campo, sorgente.LeggiReale(rigaSorgente, campoSorgente)), fields by
    // position: the same bytes and the same refusal, but where the source's bytes already are
    // the ones that would be written (same width and decimals, the number as this table writes
    // it) they are copied without being read and written again. For walks that copy many
    // numbers between tables of the same fields.
    bool CopiaReale(int riga, int campo, const Tabella& sorgente, int rigaSorgente,
                    int campoSorgente);
    bool ScriviIntero(int riga, const Campo& campo, qint64 valore);
    // An invalid date writes a blank date.
    bool ScriviData(int riga, const Campo& campo, const QDate& valore);
    bool ScriviLogico(int riga, const Campo& campo, bool valore);

    // Appends a blank record; its row, or -1 when no table is open.
    int Aggiungi();
    // A record built away from the table and appended whole, for walks that append many
    // records alike: one copy of prepared bytes instead of a blank record filled field by
    // field. RecordVuoto() gives a blank record's bytes (delete flag first); the NelRecord
    // functions put into such bytes, fields by position, exactly what ScriviGrezzo, ScriviReale
    // and CopiaReale put into a row, and refuse (bytes as they were) where those refuse;
    // AggiungiRecord appends the record as it stands: its row, or -1 when no table is open or
    // the bytes are not one record of this table.
    QByteArray RecordVuoto() const;
    bool ScriviGrezzoNelRecord(QByteArray& record, int campo, std::string_view valore) const;
    bool ScriviRealeNelRecord(QByteArray& record, int campo, double valore) const;
    bool CopiaRealeNelRecord(QByteArray& record, int campo, const Tabella& sorgente,
                             int rigaSorgente, int campoSorgente) const;
    // The source field's bytes as they are, into a field of the same type, width and decimals.
    bool CopiaCampoNelRecord(QByteArray& record, int campo, const Tabella& sorgente,
                             int rigaSorgente, int campoSorgente) const;
    int AggiungiRecord(const QByteArray& record);
    // Appends a live record holding the bytes of every field of `riga`; its row, or -1.
    int Duplica(int riga);
    // Makes room for `righe` records in all, so that appending that many copies nothing.
    void Riserva(int righe);
    // Where the next record appended goes, and the room Riserva made past it: memory not yet
    // written, whose pages a caller about to append many records may have the system enter
    // on another thread (PagineAnticipate, RiservaMemoria.h).
    char* FineRecord() { return Dati.data() + Dati.size(); }
    size_t SpazioRiservato() const { return size_t(Dati.capacity() - Dati.size()); }
    // Puts a blank record at row `riga` (0 .. ContaRecord()); the records from there on
    // move one row down whole, so their record numbers grow by one. False when no table is
    // open or the row is out of range.
    bool Inserisci(int riga);
    bool Cancella(int riga);
    bool Ripristina(int riga);
    bool Cancellato(int riga) const { return RigaValida(riga) && Record(riga)[0] == '*'; }

    // Drops the records marked deleted.
    bool Compatta();
    // Drops every record.
    bool Azzera();
    // Rewrites the records in the order of the xBase key (stable: equal keys keep their
    // order, also in descending order). Deleted records are sorted with the others.
    bool Ordina(const QString& chiave, bool discendente = false);
    // Appends the records of another table that satisfy the xBase condition (all of them
    // when it is empty), copying the fields that have the same name; fields of another
    // type go through their text. Records keep their delete flag. Nothing is appended
    // when a value does not fit its field.
    bool AggiungiDa(const Tabella& sorgente, const QString& condizione = QString());
    bool AggiungiDa(const QString& percorso, const QString& condizione = QString());
    // Writes a copy of the table, with the records that satisfy the condition (all of them
    // when it is empty), over the file `percorso`, which must not be open.
    bool CopiaIn(const QString& percorso, const QString& condizione = QString());
    // The first row from `daRiga` on that satisfies the condition, -1 when none does.
    int Trova(const EspressioneXBase& condizione, int daRiga = 0) const;

  private:
    friend class ScritturaTabella;
    friend class CopiaProgressivaTabella;
    bool Fallisce(const QString& testo) const;
    bool Apertura(const QString& percorso, bool mappata);
    bool Carica(std::unique_ptr<ManigliaDbf> file, const QString& percorso, bool mappata);
    void Dimentica();
    // What happens to the records of the open table when it is dropped without a word on
    // them: by the destructor, or by an opening or creation over it.
    void Lascia();
    void Adotta(std::unique_ptr<ManigliaDbf> file, const QString& percorso,
                const QList<DefinizioneCampo>& campi, QByteArray dati);
    bool Riscrivi(QByteArray dati);
    bool SelezionaRighe(const QString& condizione, QByteArray& dati);
    // Inline, with the record access below: walks of large tables call them for every row.
    bool RigaValida(int riga) const {
        return (riga >= 0 && riga < ContaRecord()) || RigaInesistente(riga);
    }
    int Posizione(int riga, const Campo& campo) const;
    int PosizioneDiTipo(int riga, const Campo& campo, std::string_view tipi) const;
    [[gnu::cold, gnu::noinline]] bool RigaInesistente(int riga) const;
    [[gnu::cold, gnu::noinline]] int CampoInesistente(const Campo& campo) const;
    [[gnu::cold, gnu::noinline]] int TipoDiverso(int posizione) const;
    const char* Record(int riga) const {
        return Dati.constData() + static_cast<qsizetype>(riga) * LunghezzaRecord;
    }
    std::string_view Valore(int riga, int campo) const {
        return std::string_view(Record(riga) + Inizi[size_t(campo)],
                                size_t(Campi[campo].Larghezza));
    }
    // The first byte of the field in the record, to write in place.
    char* InizioCampo(int riga, int campo);
    void ScriviValore(int riga, int campo, const QByteArray& valore);
    bool Segna(int riga, char segno);
    void Modificata();
    bool ScriviNumero(int riga, int campo, const std::optional<QByteArray>& testo);
    // The field of a record's bytes by position, of one of the types given; null, with the
    // reason, when the bytes are not a record or there is no such field.
    char* CampoNelRecord(QByteArray& record, int campo, std::string_view tipi) const;
    // CopiaReale's copy as bytes: the source field's bytes into `destinazione` (the start of
    // field `campo` of a record) when they are those writing their number would give.
    bool CopiaCifre(char* destinazione, int campo, const Tabella& sorgente, int rigaSorgente,
                    int campoSorgente) const;
    std::optional<QByteArray> Converti(const Tabella& sorgente, int riga, int campoSorgente,
                                       int campo) const;

    std::unique_ptr<ManigliaDbf> File;
    std::unique_ptr<ManigliaDbf> Preparata; // the file of Prepara, until adopted or dropped
    QString TemporaneoPreparato;
    QString PercorsoFile;
    QList<DefinizioneCampo> Campi;
    std::vector<int> Inizi; // offset of each field in the record
    QHash<QString, int> Posizioni;
    int LunghezzaRecord = 0;
    // The file mapped by ApriInLettura, for as long as Dati may still stand on it: before Dati,
    // so that it goes after it.
    std::unique_ptr<MappaDbf> Mappa;
    QByteArray Dati; // every record, LunghezzaRecord bytes each, delete flag first
    std::vector<bool> Modificate;
    quint64 NumeroVersione = 0;
    mutable QString UltimoErrore;
};

// Who hears of a forgotten save (see above), with the table's path: the test programs
// record them to name the test that forgot. It may be called from any thread. Without one
// (null), a debug build says so on stderr and a release build says nothing.
using AvvisoSalvataggioDimenticato = void (*)(const QString& percorso);
void ImpostaAvvisoSalvataggioDimenticato(AvvisoSalvataggioDimenticato avviso);

// A table read from its first record to its last through one small buffer: for a walk over a
// table too large to be held whole in memory, whose records a Tabella would all copy (or map,
// which counts as much of the process's memory). Fields are read as Tabella reads them. The
// file holds its lock, as a Tabella's, for as long as it is open.
class LetturaTabella {
  public:
    LetturaTabella();
    ~LetturaTabella();
    LetturaTabella(const LetturaTabella&) = delete;
    LetturaTabella& operator=(const LetturaTabella&) = delete;

    // Opens the table, found without regard to the case of its name, before its first record.
    bool Apri(const QString& percorso);
    void Chiudi();
    const QString& Percorso() const { return PercorsoFile; }
    const QString& Errore() const { return UltimoErrore; }
    const QList<DefinizioneCampo>& Struttura() const { return Campi; }
    // Position from 0 of the field, -1 when the table has no such field.
    int PosizioneCampo(const QString& nome) const;
    int ContaRecord() const { return Righe; }
    // Back before the first record.
    void Riavvolgi();
    // Moves to the next record: false past the last, or when it could not be read (Errore()
    // then says why).
    bool Avanza();
    // The record reached, read as Tabella reads a row; fields by position, which must exist.
    bool Cancellato() const { return Record()[0] == '*'; }
    QString LeggiTesto(int campo) const;
    double LeggiReale(int campo) const;
    // Its bytes, delete flag first.
    std::string_view Record() const {
        return std::string_view(Blocco.data() +
                                    size_t(Riga - PrimaNelBlocco) * size_t(LunghezzaRecord),
                                size_t(LunghezzaRecord));
    }

  private:
    bool Fallisce(const QString& testo);
    std::string_view Valore(int campo) const {
        return Record().substr(size_t(Inizi[size_t(campo)]), size_t(Campi[campo].Larghezza));
    }

    std::unique_ptr<ManigliaDbf> File;
    QString PercorsoFile;
    QList<DefinizioneCampo> Campi;
    std::vector<int> Inizi;
    int LunghezzaRecord = 0;
    int Righe = 0;
    std::vector<char> Blocco; // the records read last, LunghezzaRecord bytes each
    int PrimaNelBlocco = 0, NelBlocco = 0;
    int Riga = -1; // the record reached
    QString UltimoErrore;
};

// A new table written from its first record to its last through one small buffer, sent to
// the file block by block: for a table too large to be built whole in memory first. The
// file is, byte for byte, the one Tabella writes with the same fields and records. Records
// are written by field position; the file holds its lock until Concludi(). A writer left
// without Concludi() leaves an unfinished file that the caller must remove.
class ScritturaTabella {
  public:
    ScritturaTabella();
    ~ScritturaTabella();
    ScritturaTabella(const ScritturaTabella&) = delete;
    ScritturaTabella& operator=(const ScritturaTabella&) = delete;

    // Creates the file with these fields (as a table's Struttura() gives them), replacing one
    // of that name that no one has open.
    bool Crea(const QString& percorso, const QList<DefinizioneCampo>& campi);
    // Appends, as they stand and with their delete flag, the records of an open table with
    // the same fields that satisfy the xBase condition (all of them when it is empty).
    bool CopiaDa(const Tabella& sorgente, const QString& condizione = QString());
    // The same from a table walked with LetturaTabella, from its first record, those for which
    // `tenuta` holds of the record reached.
    bool CopiaDa(LetturaTabella& sorgente,
                 const std::function<bool(const LetturaTabella&)>& tenuta);
    const QList<DefinizioneCampo>& Struttura() const { return Campi; }
    // Position from 0 of the field, -1 when the table has no such field.
    int PosizioneCampo(const QString& nome) const;
    // Begins a blank record, which the writes that follow fill.
    bool Aggiungi();
    // Begins a record as a copy of the one begun last, for a record that differs from it in
    // a few fields only; false, with nothing begun, when no record has been begun.
    bool AggiungiCopia();
    // As the same functions of Tabella, on the record begun last.
    bool ScriviTesto(int campo, const QString& valore);
    bool ScriviReale(int campo, double valore);
    // Where the field at `campo` starts in a record (the delete flag is byte 0) and how wide
    // it is; both 0 when there is no such field.
    int InizioCampo(int campo) const;
    int LarghezzaCampo(int campo) const;
    // Into `byte` (the field's width) the bytes that ScriviTesto or ScriviReale would put in
    // the field for the value; false, `byte` as it was, where they would refuse it. For values
    // that many records repeat: encoded once, then copied into the records begun with
    // AggiungiRecord.
    bool Codifica(int campo, const QString& valore, char* byte) const;
    bool Codifica(int campo, double valore, char* byte) const;
    // Begins a blank record as Aggiungi does and gives its bytes, to be filled at InizioCampo
    // with what Codifica made, until the next record is begun; null when it cannot be begun.
    char* AggiungiRecord();
    // Writes the records still in the buffer, the end mark and the record count, and closes
    // the file. False, with the reason in Errore(), when any write failed.
    bool Concludi();
    const QString& Errore() const { return UltimoErrore; }

  private:
    bool Fallisce(const QString& testo);
    bool Svuota();
    // The field of one of the types given in the record begun last; null, with the reason,
    // when there is none.
    char* CampoCorrente(int campo, std::string_view tipi);

    std::unique_ptr<ManigliaDbf> File;
    QString PercorsoFile;
    QList<DefinizioneCampo> Campi;
    std::vector<int> Inizi;
    int LunghezzaRecord = 0;
    std::vector<char> Blocco; // the records not yet written, LunghezzaRecord bytes each
    std::vector<char> Ultimo; // the record begun last, kept across the writes of the block
    size_t RecordPerBlocco = 0;
    qint64 Scritti = 0; // bytes of records sent to the file
    qint64 Avviati = 0; // those whose writing to disk has been started
    QString UltimoErrore;
};

// The copy of a table that CopiaInTemporaneo writes at the end of a long walk appending
// records, written instead while the walk goes on: each whole block of records appended is
// copied aside and sent to the file by a thread of its own, so that the system's copy of the
// records into its cache overlaps the walk instead of following it. Concludi then makes the
// file, byte for byte, the copy CopiaInTemporaneo would write of the table as it stands: the
// blocks sent that changed since, and the records after them, are written again from the
// table. Until Concludi hands the temporary over (and whenever anything fails) it is the
// object's own, removed when the object ends.
class CopiaProgressivaTabella {
  public:
    // A copy that will replace `destinazione`, sent `righePerBlocco` records at a time.
    explicit CopiaProgressivaTabella(const QString& destinazione, int righePerBlocco = 8192);
    ~CopiaProgressivaTabella();
    CopiaProgressivaTabella(const CopiaProgressivaTabella&) = delete;
    CopiaProgressivaTabella& operator=(const CopiaProgressivaTabella&) = delete;

    // Creates the temporary beside the destination with the table's fields and sends the
    // records the table holds. False, with the reason in Errore(), when it cannot: Concludi
    // then fails with it.
    bool Inizia(const Tabella& tabella);
    // Sends the whole blocks appended since; waits only when the blocks sent and not yet
    // written fill the memory set aside for them. The table's fields must stay those of Inizia.
    void Segui(const Tabella& tabella) {
        if (Scrittore && tabella.ContaRecord() - Inviate >= RighePerBlocco)
            Invia(tabella);
    }
    // The temporary, complete and synced, holding every record of the table as it stands; it
    // is the caller's from now on. Empty, with the reason in Errore(), when it could not be
    // written (nothing is left behind).
    QString Concludi(const Tabella& tabella);
    const QString& Destinazione() const { return PercorsoDestinazione; }
    const QString& Errore() const { return UltimoErrore; }

  private:
    struct Filo;
    void Invia(const Tabella& tabella);
    bool Fallisce(const QString& motivo);
    void Scarta();

    QString PercorsoDestinazione, Temporaneo, UltimoErrore;
    QList<DefinizioneCampo> Campi; // the table's at Inizia
    int RighePerBlocco;
    int Inviate = 0; // the records sent, from the first: whole blocks
    std::unique_ptr<ManigliaDbf> File;
    std::unique_ptr<Filo> Scrittore;
};

// The fields of a table file, read from its header alone (no record is read): what a
// caller compares with a definition before deciding to rebuild a large table. False with
// the reason in `errore` when the file is missing, held or not a table.
bool LeggiStrutturaTabella(const QString& percorso, QList<DefinizioneCampo>& campi,
                           QString& errore);

// Whether the table layer accepts this field definition on its own (name, type, width and
// decimals); `errore` says why not. Repeated names are caught only when the table is made.
bool ControllaDefinizioneCampo(const DefinizioneCampo& campo, QString& errore);

// The text an xBase engine stores for a number: "." as separator, rounded half away from
// zero to `decimali`, aligned right in `larghezza`; nothing when it does not fit.
std::optional<QByteArray> FormattaNumeroXBase(double valore, int larghezza, int decimali);
// The number a numeric field of that width and decimals keeps for `valore`: what reading back
// the text FormattaNumeroXBase gives returns, without building the text; nothing when it does
// not fit. For computations that must go on with the values as the table will hold them.
std::optional<double> ArrotondaNumeroXBase(double valore, int larghezza, int decimali);
// The number that a field's text, its blanks taken off, holds, as from_chars reads it; nothing
// when the text is not wholly a number.
std::optional<double> LeggiNumeroXBase(std::string_view testo);
// The short decimal "[-]digits[.digits]" of at most 15 digits, as LeggiNumeroXBase reads it,
// with the count of its decimals; nothing for any other text (which LeggiNumeroXBase may still
// read). For a reader of characters, which need not narrow them first.
struct DecimaleLetto {
    double Valore;
    int Decimali;
};
std::optional<DecimaleLetto> LeggiDecimaleBreve(QStringView testo);
// Whether a numeric field's bytes are those this layer writes for the number they hold, told
// from their shape alone: blanks, then an optional "-" (never before a zero), an integer part
// without leading zeros and exactly `decimali` decimals, 15 digits at most. If so `cifre` gets
// the digits without the point as one integer: "   -12.340" with 3 decimals gives -12340, and
// the field reads as that integer over 10^decimali, exactly as one division of the two as
// doubles gives it. For walks that copy or key many numbers without reading them.
bool CifreNumeroXBase(std::string_view grezzo, int decimali, qint64& cifre);
