#pragma once
// What the checks of a job's points, triangles and boundary and break lines share.
//
// - The error list belongs to the caller; a check only appends to it: a header with the
//   number of rows checked and a separator of eight blanks, then one line per problem
//   naming the row by its record number (1-based position in the file, whatever order the
//   walk takes).
// - A wait window runs from start to end, one phase per walk, with Esc: a press since the
//   last step asks "Terminare l'operazione?", and Yes ends the check with
//   "Operazione interrotta dall'utente" and the result 255.
// - After more than 500 problems the check appends "Sono stati rilevati più di 500 errori!
//   Il controllo non è stato completato!" and skips what is left.
// - Each row a check writes gets its code in TMP and loses its deletion mark.
// - Results: 0 nothing found, positive something found, 255 interrupted, -1 a table or a
//   column the check needs is missing, -2 an unexpected error (a value the table refused).
//
// The walks order rows in memory as the table engine's index on the same key would
// (equal keys in record order); no index file is written.
#include "platform/Tabella.h"
#include "survey/jobs/VELGrigliaPiana.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

constexpr int RisultatoInterrotto = 255;
constexpr int LimiteErroriControllo = 500;

// A value the table refused: the check ends as after any unexpected error.
struct ErroreControllo : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The user confirmed Esc; the line saying so is already in the list.
struct InterruzioneControllo {};

class ControlloDati {
  public:
    explicit ControlloDati(QStringList& errori);
    // Closes the wait window when it opened it.
    ~ControlloDati();
    ControlloDati(const ControlloDati&) = delete;
    ControlloDati& operator=(const ControlloDati&) = delete;

    // Opens the wait window, reading the Esc key once before, so that a press made before the
    // check does not stop it; within a window already open (a work checking what it made) it
    // only shows its message there, and leaves the window and the Esc to the work.
    void ApriAttesa(const QString& testo);
    void ChiudiAttesa();
    // A new walk of `passi` steps: the gauge starts again under the phase's name.
    void Fase(const QString& nome, int passi);
    // The gauge starts again for `passi` steps, the message stays.
    void Misura(int passi);
    void Avanza(int passo);
    // Throws InterruzioneControllo when Esc was pressed and the user confirms the stop.
    void ControllaEsc();

    // "Punti controllati: %s" style header, then the separator.
    void Intestazione(const QString& modello, int righe);
    // One problem: the translated pattern filled with the values, then `coda` as it is.
    void Segnala(const QString& modello, const QStringList& valori, const QString& coda = {});
    void Separatore();
    // More than 500 problems: appends the limit line (once) and answers true.
    bool OltreLimite();
    int Problemi() const { return Contati; }
    QStringList& Errori;

  private:
    bool Attesa = false;
    bool LimiteSegnalato = false;
    int Contati = 0;
    int Passi = 0;
    int UltimoPercento = -1;
};

// The position of a field the check writes; ErroreControllo when the table lacks it. Checks
// find their fields once: a lookup by name for every row would cost more than the check.
int CampoControllo(const Tabella& tabella, const QString& nome);
// TMP (at `campoTmp`) := codice and the deletion mark cleared; ErroreControllo when the table
// refuses.
void ScriviCodiceControllo(Tabella& tabella, int riga, int campoTmp, const QString& codice);
void ScriviRealeControllo(Tabella& tabella, int riga, const Campo& campo, double valore);

// What a walk in key order writes into the rows (TMP's code and some numeric fields), kept
// and written in row order when the walk ends or is stopped: a large table written row
// after row stays in the cache, one written in the order of its names does not.
class ScrittureRighe {
  public:
    // `campi`: the positions of the numeric fields each row receives, in order.
    ScrittureRighe(int righe, int campoTmp, std::vector<int> campi = {});
    // The code and, when there are numeric fields, their values in the order given above.
    void Imposta(int riga, char codice, const double* valori = nullptr);
    // Each row given a code gets its values and its code, and loses its deletion mark;
    // ErroreControllo when the table refuses a value (the rows before it stay written).
    void Scrivi(Tabella& tabella) const;

  private:
    // Whether the row, not deleted, holds the code in TMP already.
    bool GiaScritto(const Tabella& tabella, int riga, char codice) const;

    int Tmp;
    std::vector<int> Campi;
    std::vector<char> Codici; // 0: nothing to write
    std::vector<double> Valori;
};

// The rows in the order of the keys, equal keys in row order. `comePrecedente`, when given,
// tells for each place of the order whether its key equals the one before.
std::vector<int> OrdinaPerChiavi(const std::vector<QString>& chiavi,
                                 std::vector<bool>* comePrecedente = nullptr);

// East and North of every row of a points table; false, with both empty, when the table
// lacks EST or NORD.
bool LeggiCoordinatePunti(const Tabella& punti, std::vector<double>& est,
                          std::vector<double>& nord);

// The rows of a points table in the order of the xBase key
// STRZERO(EST,25,5)+STRZERO(NORD,25,5), ties in row order: the order in which the checks
// and repairs meet points at the same place. Empty when the table lacks EST or NORD.
std::vector<int> OrdinaPerCoordinate(const Tabella& punti);
// The same order of the rows whose East and North, by row, are given.
std::vector<int> OrdinaPerCoordinate(const std::vector<double>& est,
                                     const std::vector<double>& nord);

// A points table's rows as the checks and the triangulation read them, once: each row's
// name (trimmed, upper case), East and North, deleted rows included, and on demand the values
// of a model column. Where the table lacks NUM, EST or NORD the names are empty and the
// coordinates 0: callers that need the field test the table for it. The table must stay open,
// its rows unchanged in those fields, while this is in use.
class PuntiLetti {
  public:
    // `dopoRiga`, when given, is called after each row is read (the wait window and Esc of a
    // check); an exception it throws ends the read.
    explicit PuntiLetti(const Tabella& punti, const std::function<void(int riga)>& dopoRiga = {});
    PuntiLetti(const PuntiLetti&) = delete;
    PuntiLetti& operator=(const PuntiLetti&) = delete;

    const Tabella& Punti;
    std::vector<QString> Nomi;
    std::vector<double> Est, Nord;
    // The values by row of the numeric field at `campo`, read at the first call; 0 where a
    // value cannot be read, and for every row when `campo` is -1.
    const std::vector<double>& Quote(int campo) const;

  private:
    mutable std::map<int, std::vector<double>> Colonne;
};

// The point names of a table held in memory: how a check finds the point a triangle or a
// line names. Of two points with one name the earlier row is found. Rows by the names' hash
// in one open-addressing array: a QHash of the names took about a microsecond a name to fill,
// more than the rest of a check of lines on a large job.
class ElencoPunti {
  public:
    // `nomi` by row, trimmed and upper case; the list must outlive the index.
    explicit ElencoPunti(const std::vector<QString>& nomi);
    // The row of the point named exactly `nome` (already trimmed and upper case), -1.
    int Cerca(const QString& nome) const;

  private:
    struct Posto {
        quint32 Chiave = 0;
        int Riga = -1;
    };
    const std::vector<QString>& Nomi;
    std::vector<Posto> Posti; // a power of two, at most half full
};

// The end of a triangle or line as the checks see it.
struct VerticeControllo {
    QString Nome;
    double X = 0, Y = 0, Z = 0;
};

// The job's points as the checks of triangles and lines find their vertices in them.
class PuntiControllo {
  public:
    // On the points read from the job's table, which must have NUM, EST and NORD
    // (ErroreControllo otherwise).
    PuntiControllo(const PuntiLetti& punti, const QString& nomeLavoro);

    const QStringList& Modelli() const { return ColonneModelli; }
    // The position of the row's model column in the points table; -1 when the name is not
    // one of its model columns.
    int CampoModello(const QString& modello) const;
    // The point named `nome`: its East, North and value in the model column at
    // `campoModello` (999999.999 when it is -1). False, with 0, 0, 999999.999, when no
    // point bears the name.
    bool LeggiVertice(const QString& nome, int campoModello, VerticeControllo& vertice) const;

  private:
    const PuntiLetti& Punti;
    QStringList ColonneModelli;
    ElencoPunti Elenco;
};

// The three lines of an unexpected error: `apertura`, the reason between brackets and
// `chiusura`.
void AccodaErroreImprevisto(QStringList& errori, const QString& apertura, const QString& motivo,
                            const QString& chiusura);

// A row of triangles or lines as the pairs pass sees it.
struct VoceCoppie {
    int Indice = 0; // the check's own record of the row
    int Riga = 0;
    int Modello = -1; // the model column's position: rows of different models are never compared
    RettangoloPiano Scatola;
};

// What a check of rows that name points of the job (triangles, lines) is made of.
struct DescrizioneControllo {
    const char* PuntiNonAperti; // second line when the points table does not open
    const char* Caricamento;    // the wait window's first text
    const char* Intestazione;   // "... controllati: %s"
    const char* FaseRighe;
    const char* FaseCoppie;
    const char* Imprevisto; // first and last line of an unexpected error
    const char* NonCompletato;
    QStringList CampiOrdine; // the names the rows are walked in the order of
    // Finds the fields the rows need (ErroreControllo when one is missing).
    std::function<void(const Tabella&)> Prepara;
    // Checks one row and gives `scritture` what it must write; with the pairs pass asked
    // for, `voci` is not null and takes the row when it can be compared.
    std::function<void(ControlloDati&, const PuntiControllo&, int riga, ScrittureRighe& scritture,
                       std::vector<VoceCoppie>* voci)>
        ControllaRiga;
    // The positions of the numeric fields a row receives (after Prepara).
    std::function<std::vector<int>()> CampiScritti;
    // The pair message (code set) of the first test that holds, empty when none does.
    std::function<QString(const VoceCoppie& i, const VoceCoppie& j, QString& codice)> Confronta;
    // The names a pair message lists for the row of the check's own record `indice`.
    std::function<QString(int indice)> Nomi;
};

// Opens the job's points table (or takes `punti`, read by the caller from the job's points
// table it holds open), walks the rows in the order of their names, and, when `coppie` is
// set and the walk found nothing, compares the rows that a sweep from West to East meets
// together: for row i, the later rows j whose box starts (smallest X) not beyond i's box
// ends. Every pair found writes its code into TMP of both rows. Results and list as the
// module comment says; -1 also when the table lacks a field of CampiOrdine.
int ControllaRigheConPunti(const QString& nomeLavoro, Tabella& tabella, bool coppie,
                           QStringList& errori, const DescrizioneControllo& descrizione,
                           const PuntiLetti* punti = nullptr);
