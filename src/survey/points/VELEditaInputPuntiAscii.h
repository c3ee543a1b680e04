#pragma once
// The import of a text file of survey points, written in one of seventeen ASCII layouts,
// into the current job's points table: the ASCII page of the points editor without its
// widgets. The file is cut into the fields of its layout (STRUCT.INF section ASCII_<code>)
// as dBase appends a text file to a table, comma-delimited or fixed-width, then a pass of the
// layout turns each record into a point that is placed in one elevation model: a point at a
// position the table already holds (East and North to the millimetre) is updated when the
// duplicate lookup is on, any other point is appended. The two programmable layouts can
// also join points into boundary and break lines of <job>.vec from markers in their notes.
//
// The file is only read, never written, and its reading stops at a character 26; it is UTF-8
// when its bytes are, Windows-1252 otherwise. A line that gives no point (a coordinate that
// is not a number or is missing, a value too large for its column, a name the name column
// cannot hold, more fields than the layout reads or, by separators, than the count the file's
// lines share, blank fields that end a line aside, fewer than the file's other lines hold) is
// refused and named, by number, field and reason, to the user, and the reading goes on: it
// never becomes a point at 0 or at shifted values, and no line after it is lost
// (VELResocontoImportazione.h). An elevation left empty, or that a line does not hold in any
// layout, is the unknown one; such points and the notes longer than the note column are
// counted and listed. The import changes the job only after every check has passed
// and some point was read; a failure after that puts the points table back as it was when
// Importa was pressed.
#include "platform/ImpostazioniIni.h"
#include "platform/RiservaMemoria.h"
#include "platform/Tabella.h"
#include "survey/points/VELImpostaLeica.h"
#include "survey/points/VELInputAsciiImpostazioni.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

// ---- Layouts ----------------------------------------------------------------------------

struct FormatoInputAscii {
    int Codice;
    const char* Nome;        // the format in the page's caption
    const char* Origine;     // the origin code of the model-info row
    const char* Descrizione; // the model-info description, %s the full path of the file
};
// The seventeen layouts (codes 0 to 7, 10, 11, 15 to 21).
std::span<const FormatoInputAscii> FormatiInputAscii();
// Null for a code that is no layout.
const FormatoInputAscii* CercaFormatoInputAscii(int codice);

// How a layout's file is cut into fields.
enum class FormaStaging {
    Delimitata, // comma-delimited, character values optionally between double quotes
    Fissa,      // fixed width (the dBase SDF form): each field as wide as its definition
    RigaIntera, // the whole line in one field
};
FormaStaging FormaStagingAscii(int codice);

// ---- Staging ----------------------------------------------------------------------------

// A number read from a field. Spezzato: the field of a fixed-column layout cuts a number, a
// digit or the decimal point standing on each side of one of its column boundaries.
struct NumeroLetto {
    enum Stato { Vuoto, Valido, NonValido, Spezzato };
    Stato Esito = Vuoto;
    double Valore = 0;
};

// The records of a text file cut into the fields of a layout. A line that is empty or only
// blanks gives no record; lines end at CR LF, LF or CR. Character values longer than their
// field are cut to its width, except a whole line, which is kept whole. The file is kept as
// its bytes: a record is decoded and cut when one of its fields is read, and the values of
// one record stay valid until a field of another is read.
class StagingAscii {
  public:
    // The file's bytes up to the first character 26: UTF-8 (a mark before them dropped) when
    // they are valid UTF-8, Windows-1252 otherwise. With `confiniNumeri` (the fixed columns
    // whose widths the user sets) a number read across a column boundary is Spezzato.
    void Carica(const QByteArray& file, const QList<DefinizioneCampo>& campi, FormaStaging forma,
                bool confiniNumeri = false);

    int ContaRecord() const { return int(Record.size()); }
    // The lines of the file, blank ones included.
    int ContaRighe() const { return Righe; }
    int ContaCampi() const { return int(Campi.size()); }
    // Position from 0 of the field of that name, -1 when the layout has none.
    int PosizioneCampo(const QString& nome) const;
    // The line of the file (from 1) the record comes from, and its text.
    int Riga(int record) const { return Record[size_t(record)].Riga; }
    QString Testo(int record) const;
    // The value as the field holds it; empty for a field out of range.
    QStringView Valore(int record, int campo) const;
    // A comma-delimited line holds text after the layout's last field: one value more than
    // the layout (a decimal comma, a note with commas outside double quotes) would shift the
    // others.
    bool CampiInPiu(int record) const;
    // The fields a comma-delimited line holds, an empty value between two commas included, at
    // most the layout's; the layout's count for the other forms.
    int CampiPresenti(int record) const;
    // The count of CampiPresenti that most lines have (the larger of two as common), worked
    // out on first asking: what a line short of a field is told apart by.
    int CampiAbituali() const;
    // The same before a comma-delimited value is cut to the width of its field: what a
    // name must be checked on.
    QStringView ValoreIntero(int record, int campo) const;
    // A numeric field's value rounded to its decimals, as a numeric field stores it: not
    // valid when it is no number or does not fit the field's width. A character field's
    // value as it stands.
    NumeroLetto Numero(int record, int campo) const;

  private:
    struct Voce {
        int Inizio, Lunghezza, Riga;
    };
    void Taglia(int record) const;
    void CampiDelimitati() const;
    void CampiFissi() const;

    QByteArray Byte;
    bool Utf8 = false;
    int Righe = 0;
    QList<DefinizioneCampo> Campi;
    FormaStaging Forma = FormaStaging::Delimitata;
    bool ConfiniNumeri = false;
    std::vector<Voce> Record;
    std::vector<double> Limiti; // of each numeric field, the magnitude that surely fits
    // The record read last: its line, and the start, the length and the length before the
    // cut to the field's width of each of its fields.
    mutable int Tagliato = -1;
    mutable QString Linea;
    mutable std::vector<int> Spazi;
    mutable bool InPiu = false;
    mutable int Presenti = 0;
    mutable int Abituali = -1;
};

// Cuts the file with the layout of STRUCT.INF section ASCII_<codice>. False when the section
// makes no table (the user was told why).
bool CaricaStagingAscii(int codice, const QByteArray& file, StagingAscii& staging);

// ---- Passes -----------------------------------------------------------------------------

// A point as a layout's pass reads it.
struct PuntoAscii {
    int Record = 0; // the staging record that gave it (its first one for code 19)
    int Riga = 0;   // that record's line of the file
    QString Nome;   // the name of a new point
    double Est = 0, Nord = 0;
    double Quota = 0; // 999999.999 when unknown
    QString Nota;
    bool ScriviNota = true;          // the GSI 8 layout writes no note
    bool CercaDoppio = true;         // the GSI 16 layout always appends
    bool NomeAncheSeTrovato = false; // the geocentric layouts rename a point found too
    char Marcatore = 0;              // 'C' boundary or 'D' break line: the note's marker
    QString Avviso;   // why the point, imported, is to be looked at (far from its zone)
    int32_t Fuso = 0; // the UTM zone of East and North (geocentric layouts), 0 for none
};

class RicevitorePuntiAscii {
  public:
    virtual ~RicevitorePuntiAscii() = default;
    // A point read; false when the receiver refused it (it records why). A receiver may also
    // take it and place or refuse it later, keeping the order of the points and the lines
    // refused, before its next Avanza that reads Esc.
    virtual bool Punto(const PuntoAscii& punto) = 0;
    // A line that gives no point, with the reason.
    virtual void Rifiuta(const RigaScartata& riga) = 0;
    // The staging record about to be read, from 0; false stops the pass (the user asked).
    virtual bool Avanza(int) { return true; }
};

struct ParametriLetturaAscii {
    bool PuntoSenzaNum = false; // codes 0 and 1 name a new point "X" + its line
    ImpostazioniInputAscii Impostazioni;
    ImpostazioniLeica Leica;
    int32_t FusoLavoro = 0; // the job's UTM zone for the geocentric layouts; 0: the first point's
};

// Empty when the settings let the layout be read; otherwise the message that refuses the
// import: a factor of codes 17 and 18 that is not a number above zero, code 19 without an
// item in position 1.
QString ControllaParametriLettura(int codice, const ImpostazioniInputAscii& impostazioni);

// Hands the points of the staging records to the receiver in file order; a line refused, by
// the pass or by the receiver, is skipped and the pass goes on (a Geodimeter point spread over
// several lines is refused whole, at the line of its fault). A refused line ends a chain of
// lines from the notes: no boundary joins over a point it lacks. The pass stops when the
// receiver's Avanza answers false.
void LeggiPuntiAscii(int codice, const StagingAscii& staging,
                     const ParametriLetturaAscii& parametri, RicevitorePuntiAscii& ricevitore);

// ---- Duplicate lookup -------------------------------------------------------------------

// The first row holding each key, in a table whose rows are appended only at its end: the
// answer of a search from the first record, kept as rows are appended or change their key.
// The places stand in one open-addressed array of 8 bytes each (part of the key's hash and
// its first row; the keys themselves are the rows' own), small enough for the caches to hold
// much of it: a lookup among a million rows costs at most one visit to memory for its place.
// A key no row holds any more leaves its place marked empty until the array grows.
template <class Chiave> class PrimaRigaPerChiave {
  public:
    void Riserva(int righe) {
        RiservaInGrande(Chiavi, size_t(righe));
        // The keys of the rows to come fill fresh pages, which the system clears beside them.
        PagineChiavi = std::make_unique<PagineAnticipate>(
            reinterpret_cast<char*>(Chiavi.data() + Chiavi.size()),
            (Chiavi.capacity() - Chiavi.size()) * sizeof(Chiave));
        Dimensiona(size_t(righe));
    }
    // The hash a key is placed by: a caller that both fetches a key ahead and sets it works
    // it out once.
    static quint32 Hash(const Chiave& chiave) { return quint32(qHash(chiave, size_t(0))); }
    // Starts fetching the key's place from memory without waiting for it: a walk that knows
    // its next keys asks for them a few steps ahead, and their visits overlap.
    void Precarica(const Chiave& chiave) const { Precarica(Hash(chiave)); }
    void Precarica(quint32 hash) const {
        if (Posti.empty())
            return;
        const Posto* posto = Posti.data() + (hash & (Posti.size() - 1));
        // GCC 12 drops such a prefetch as dead code; an empty asm that takes the address
        // keeps it.
        asm volatile("" : : "r"(posto));
        __builtin_prefetch(posto);
    }
    int Cerca(const Chiave& chiave) const {
        if (Posti.empty())
            return -1;
        const Posto& posto = Posti[Trova(chiave, Hash(chiave))];
        return posto.Riga >= 0 ? posto.Riga : -1;
    }
    // The rows given a key so far.
    int ContaRighe() const { return int(Chiavi.size()); }
    // True while no row has taken a key that another row held at the time: the rows' keys
    // are then all different, which a check after a large import need not find out again.
    bool ChiaviDistinte() const { return !Condivise; }
    // The key of row `riga`, a row already held or the next one appended: the key's first row
    // before, -1 when no row held the key or `riga` was its first.
    int Imposta(int riga, const Chiave& chiave) { return Imposta(riga, chiave, Hash(chiave)); }
    // The same, `hash` the key's Hash.
    int Imposta(int riga, const Chiave& chiave, quint32 hash) {
        if (size_t(riga) == Chiavi.size()) {
            Chiavi.push_back(chiave);
            return Primo(chiave, hash, riga);
        }
        if (size_t(riga) > Chiavi.size()) {
            // The rows between take the key too.
            Condivise = true;
            Chiavi.resize(size_t(riga) + 1, chiave);
            return Primo(chiave, hash, riga);
        }
        const Chiave& vecchia = Chiavi[size_t(riga)];
        if (vecchia == chiave) {
            const int prima = Posti[Trova(chiave, hash)].Riga;
            return prima >= 0 && prima != riga ? prima : -1;
        }
        // The row leaves its old key: the next row holding it, if any, becomes the first.
        // Its place is found while the row still holds the key.
        Posto& lasciato = Posti[Trova(vecchia, Hash(vecchia))];
        if (lasciato.Riga == riga) {
            lasciato.Riga = Vuoto;
            for (size_t r = size_t(riga) + 1; r < Chiavi.size(); ++r)
                if (Chiavi[r] == vecchia) {
                    lasciato.Riga = int(r);
                    break;
                }
        }
        Chiavi[size_t(riga)] = chiave;
        return Primo(chiave, hash, riga);
    }

  private:
    static constexpr int Libero = -1; // a place no key took
    static constexpr int Vuoto = -2;  // a key no row holds now: passed over by lookups
    struct Posto {
        quint32 Hash = 0; // the low bits of the key's hash, enough to place it again
        int Riga = Libero;
    };

    // The place of the key, or the free place where it would go. A place names its key
    // through its first row, whose key is always the place's.
    size_t Trova(const Chiave& chiave, quint32 hash) const {
        const size_t maschera = Posti.size() - 1;
        for (size_t i = hash & maschera;; i = (i + 1) & maschera) {
            const Posto& posto = Posti[i];
            if (posto.Riga == Libero ||
                (posto.Riga >= 0 && posto.Hash == hash && Chiavi[size_t(posto.Riga)] == chiave))
                return i;
        }
    }
    // Room for `chiavi` keys, the places at most three quarters taken; the places of keys no
    // row holds are dropped.
    void Dimensiona(size_t chiavi) {
        size_t posti = 16;
        while (3 * posti < 4 * chiavi)
            posti *= 2;
        if (posti <= Posti.size())
            return;
        std::vector<Posto> vecchi = std::exchange(Posti, {});
        RiservaInGrande(Posti, posti);
        Posti.resize(posti);
        Occupati = 0;
        const size_t maschera = posti - 1;
        for (const Posto& p : vecchi)
            if (p.Riga >= 0) {
                size_t i = p.Hash & maschera;
                while (Posti[i].Riga != Libero)
                    i = (i + 1) & maschera;
                Posti[i] = p;
                ++Occupati;
            }
    }
    // `riga` holds the key: it becomes the key's first row unless an earlier row holds it.
    // The first other row that held it before, -1 none.
    int Primo(const Chiave& chiave, quint32 hash, int riga) {
        if (4 * (Occupati + 1) > 3 * Posti.size())
            Dimensiona(2 * (Occupati + 1));
        Posto& posto = Posti[Trova(chiave, hash)];
        if (posto.Riga == Libero) {
            posto.Hash = hash;
            ++Occupati;
        }
        const int prima = posto.Riga >= 0 && posto.Riga != riga ? posto.Riga : -1;
        Condivise = Condivise || prima >= 0;
        if (posto.Riga < 0 || posto.Riga > riga)
            posto.Riga = riga;
        return prima;
    }

    std::vector<Posto> Posti;
    size_t Occupati = 0;        // places not free, those of keys no row holds included
    std::vector<Chiave> Chiavi; // each row's key
    bool Condivise = false;     // a row took a key another row held
    std::unique_ptr<PagineAnticipate> PagineChiavi;
};

// The first row of the points table that satisfies the xBase condition
// "(EST == e) .AND. (NORD == n)", e and n written with three decimals: the answer of a
// search from the first record, without reading the table at each lookup. Rows are
// appended only at the end; a row whose EST or NORD is rewritten must be told.
class IndicePosizioniPunti {
  public:
    // A position as the index keys it: two numbers are one key exactly when they are equal.
    struct Chiave {
        quint64 Est, Nord;
        bool operator==(const Chiave&) const = default;
    };

    // `attese`: the rows about to be appended, for which room is made at once.
    explicit IndicePosizioniPunti(const Tabella& punti, int attese = 0);
    int Cerca(double est, double nord) const;
    // The key Cerca(est, nord) looks up: a walk that both fetches a position ahead and looks it
    // up works it out once.
    static Chiave ChiaveCercata(double est, double nord);
    // The key Cerca(tabella.LeggiReale(riga, campoEst), tabella.LeggiReale(riga, campoNord))
    // looks up, for a walk over the positions of another table (a job's points or line ends),
    // mostly taken from the fields' bytes without reading them as numbers.
    static Chiave ChiaveCercata(const Tabella& tabella, int riga, int campoEst, int campoNord);
    // The same key when both fields' bytes are in the form the tables write, with three
    // decimals at most: the key is then taken from their digits alone, and those bytes give
    // it again wherever they are copied into fields of the same definition. False otherwise.
    static bool ChiaveDalleCifre(const Tabella& tabella, int riga, int campoEst, int campoNord,
                                 Chiave& chiave);
    // ChiaveCercata for every row of the table, on a few threads for a large one; in
    // `dalleCifre`, for each row, whether ChiaveDalleCifre gave it.
    static std::vector<Chiave> ChiaviCercate(const Tabella& tabella, int campoEst, int campoNord,
                                             std::vector<char>& dalleCifre);
    int Cerca(const Chiave& chiave) const;
    // Starts fetching from memory what Cerca(chiave) will visit: a walk over many positions
    // calls it a few positions ahead of its lookups.
    void Precarica(const Chiave& chiave) const;
    // The same for Cerca(est, nord).
    void Precarica(double est, double nord) const;
    // After the row was appended or its EST and NORD written.
    void Aggiorna(int riga);
    // The same after `est` and `nord`, looked up under `cercata` (ChiaveCercata(est, nord)), were
    // written into its EST and NORD: the usual number, its nearest thousandth in a field of
    // three decimals, is keyed without reading the row back.
    void Aggiorna(int riga, double est, double nord, const Chiave& cercata);
    // The same, for a row whose EST and NORD were copied from fields of the same definition
    // that ChiaveDalleCifre gave `chiave` for.
    void Aggiorna(int riga, const Chiave& chiave);
    // The condition a search from the first record evaluates.
    static QString Condizione(double est, double nord);
    // True when every row of the table was keyed and no two rows ever shared a position
    // (East and North equal): the table then holds no coordinates doppie or uguali.
    bool PosizioniDistinte() const {
        return CampoEst >= 0 && CampoNord >= 0 && Righe.ChiaviDistinte() &&
               Righe.ContaRighe() == Punti.ContaRecord();
    }

  private:
    friend size_t qHash(const Chiave& chiave, size_t seme) {
        return qHashMulti(seme, chiave.Est, chiave.Nord);
    }
    Chiave ChiaveRiga(int riga) const;

    // The part of `cercata` that the field of `limite` keys the number written as, 0 when it
    // is to be read back.
    static quint64 ParteScritta(double valore, quint64 cercata, double limite);

    const Tabella& Punti;
    int CampoEst, CampoNord;
    // Of EST and NORD: the magnitude of thousandths that surely fits the field when it has
    // three decimals, 0 otherwise.
    double MillesimiEst = 0, MillesimiNord = 0;
    PrimaRigaPerChiave<Chiave> Righe;
};

// ---- The import -------------------------------------------------------------------------

struct RichiestaInputAscii {
    int Codice = 0;
    QString Cartella;          // the folder, ending with "/"
    QString File;              // the file name in it
    bool CancellaDati = false; // "Cancella i dati esistenti"
    QString Strato;            // the display name of an existing model; empty: a new model
    bool PuntoSenzaNum = false;
    bool EliminaDoppi = true;
    bool AggDBInfo = true; // update the model-info row of the job
    // The points table's records sent at a time to the job's copy of it while the pass
    // appends them: small in tests, so that a few points cross several blocks.
    int RighePerBloccoCopia = 8192;
};

// The folder and the choices an import keeps for the next one, ZOV.ini [INPUTASCII].
extern const GruppoImpostazioni<RichiestaInputAscii> GruppoInputAscii;

struct RisultatoInputAscii {
    bool Modificato = false; // the points table changed (and stayed changed)
    bool Interrotto = false; // Esc confirmed during the pass: the job as it was at Importa
    // Esc typed while the commit wrote the job, too late to stop it: the editor answers it as
    // an Esc after the import.
    bool EscDopoLaScrittura = false;
    QString Modello; // the model column imported into
    ResocontoImportazione Resoconto;
};

// Runs the import into the open points table of the current job, with its questions and
// messages, the wait window (its gauge, and Esc with "Terminare l'operazione?" during the
// pass), the settings written back to [INPUTASCII], the points check and its list (together
// with the refused lines) in the text window, and the model-info row. A point the import
// wrote is named in the check's list by its line of the file. It ends with the account's
// closing line in the message list (lines read, points imported, lines refused, names
// repeated), or, stopped with Esc, with the points and lines as they were at Importa and a
// line saying where it stopped and how many lines were not read. When every line was
// refused, or every point read has the same elevation, one message says so and points to
// the layout's "Impostazioni" (or to the format chosen). The geocentric layouts put every
// point into the UTM zone of the job's coordinates when the job names one, of the first point
// otherwise, and warn of the points further than 3.5° from its central meridian, naming the
// zone and where it came from.
// The work goes on a copy of the points table; the points, the lines joined from the notes
// and the model-info row then reach the job's tables together (TransazioneLavoro), or none
// of them does. None does when no point was read (the message says that nothing changed),
// nor, with "Cancella i dati esistenti" over existing points and lines refused, when the user
// answers No to the question that gives the points to delete, those read and the lines
// refused (the closing line then says the import was annulled, with the points read and the
// lines refused). The table is open on the job's file again afterwards.
RisultatoInputAscii ImportaFileAscii(Tabella& punti, const RichiestaInputAscii& richiesta);
