#pragma once
// The steps every import page of the points editor shares: the snapshot of the job taken at
// Importa, which the import changes only with its commit (so that a failing import undoes
// itself and nothing typed in the editor before), the checks of the source file and of the model,
// the clearing of the existing data, the model imported into, the placing of a point with the
// duplicate lookup, the model-information rows and the list of errors shown at the end.
#include "platform/Tabella.h"
#include "survey/points/VELEditaInputPunti.h"
#include "survey/points/VELEditaInputPuntiAscii.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

class IndicePosizioniPunti;
class Tabella;
class TransazioneLavoro;

// ---- Snapshot at Importa ----------------------------------------------------------------

// The job as an import found it, kept as it is until the import is done: the import works on
// copies of the job's points, triangles, lines and model-information tables and of the jobs
// archive, in a folder of its own in the temporary folder, the jobs folder pointing there
// meanwhile; Conferma brings what changed into the job in one change named "Importazione
// punti", the models' display names with it, which the job's folder announces from Prendi
// on. A stop anywhere before the commit leaves the job as it was and is told by that name at
// the next opening; one during the commit is finished or undone whole.
class IstantaneaImportazione {
  public:
    IstantaneaImportazione();
    // Without Conferma the job stays as it was (Ripristina).
    ~IstantaneaImportazione();
    IstantaneaImportazione(const IstantaneaImportazione&) = delete;
    IstantaneaImportazione& operator=(const IstantaneaImportazione&) = delete;

    // Writes the open points table, takes the copies and opens the points table on its copy.
    // False (the user was told) when they could not be taken: the import must not start.
    bool Prendi(Tabella& punti);
    // Drops the copies: the job is as it was at Prendi, the points table open on its file
    // again. False when that table could not be opened again (the user was told).
    bool Ripristina(Tabella& punti);
    // The tables the import changed and the display names replace the job's together; the
    // points table is then open on its file again. False, the user told why, when they could
    // not: the job is as it was, or, when the change was decided, it is finished at the next
    // opening of the job.
    bool Conferma(Tabella& punti);

  private:
    bool Torna(Tabella& punti);

    std::unique_ptr<QTemporaryDir> Appoggio;
    std::unique_ptr<TransazioneLavoro> Transazione;
    QString Lavoro, CartellaLavori, FilePunti;
    Tabella* Punti = nullptr;
};

// ---- Checks -----------------------------------------------------------------------------

// The source's folder and file exist ("ATTENZIONE: La directory specificata non esiste",
// "ATTENZIONE: Il lavoro specificato non esiste"); the full path, empty after the message.
QString ControllaFileImportazione(const QString& cartella, const QString& file);
// The model column of the display name `strato` (empty: a new model, an empty column given
// back). False after a message when the model is missing, or when the user answers No to the
// question on a model that holds elevations and is kept ("Aggiungi i nuovi dati").
bool ControllaModelloImportazione(const Tabella& punti, const QString& strato, bool cancellaDati,
                                  QString& modello);

// The checks of the table, the source file and the model that every page makes before
// anything changes: the full path of the source, empty when the import must not go on.
QString ControllaImportazione(const Tabella& punti, const QString& cartella, const QString& file,
                              const QString& strato, bool cancellaDati, QString& modello);

// ---- Steps ------------------------------------------------------------------------------

// The hourglass and the wait window of an import, "Caricamento archivi..."; and back.
void ApriAttesaImportazione();
void ChiudiAttesaImportazione();

// "Cancella i dati esistenti": no point; with `togliModelli` also no model but the first and
// the one kept. False after telling the user.
bool CancellaDatiPunti(Tabella& punti, const QString& modelloTenuto, bool togliModelli);
// The model imported into: `modello` when given, else a new model with its note column (the
// first free number). The column, empty when the model could not be added (the service told
// the user).
QString ModelloImportazione(Tabella& punti, const QString& modello);

// The model-info rows of the models, as a change of the job's tables: each row whose CAMPO is
// one of `modelli` gets the description, the origin code and today's date; the rows of the
// other models are brought in line with the points table. False, after "Attenzione:
// impossibile aprire il lavoro", when the table could not be read.
bool AggiornaDescrizioniModelli(const Tabella& punti, const QStringList& modelli,
                                const QString& descrizione, const QString& origine,
                                TransazioneLavoro& transazione);
// The same written at once.
bool ScriviDescrizioniModelli(const Tabella& punti, const QStringList& modelli,
                              const QString& descrizione, const QString& origine);

// The text window of an import's end: the account of the source (its closing line, the
// lines refused, the names repeated; null for an import that keeps none), then the points
// check's list when its result is not 0. Nothing when both are empty. The closing line also
// goes to the message list.
void MostraErroriImportazione(const ResocontoImportazione* resoconto, const QString& titoloScartate,
                              int esito, const QStringList& controllo);
// Runs the points check on the table, writes it, and shows the list with the account.
int ControllaEMostraImportazione(Tabella& punti, const ResocontoImportazione* resoconto,
                                 const QString& titoloScartate);
// The end of an import that went through: the table packed, the wait window closed, the
// check and its list, the model-info rows of `modelli` when asked.
void ConcludiImportazione(Tabella& punti, const ResocontoImportazione* resoconto,
                          const QString& titoloScartate, bool aggDBInfo, const QStringList& modelli,
                          const QString& descrizione, const QString& origine);

// ---- Placing ----------------------------------------------------------------------------

// The note `nota` that line `linea` of the source gives row `riga`, about to be written into the
// note column at `campo` (-1 none): a note longer than the column, blanks at its end aside,
// goes into the account under the name the row bears, as the column keeps it. The column's
// width is the jobs' own: the note is cut, never the column widened.
void SegnalaNotaTroncata(const Tabella& punti, int riga, int campo, const QString& nota, int linea,
                         ResocontoImportazione& resoconto);

// The names of a points table as an import writes them, trimmed and without regard to case
// as the points check compares them: which other point already bears a name given to a row.
class NomiPuntiImportazione {
  public:
    // The names of the live rows; room for `attesi` rows more.
    explicit NomiPuntiImportazione(const Tabella& punti, int attesi = 0);
    // A name as the rows are compared by, with its hash: made once for a name fetched ahead
    // and then given.
    struct Chiave {
        QString Testo;
        quint32 Hash = 0;
    };
    static Chiave ChiaveDi(const QString& nome);
    // Row `riga` (a row held or the next appended) now bears `nome`: the first other row that
    // bears it, -1 when none does or the name is empty.
    int Nomina(int riga, const QString& nome) { return Nomina(riga, ChiaveDi(nome)); }
    int Nomina(int riga, const Chiave& chiave);
    // Starts fetching from memory what Nomina(riga, chiave) will visit, a few names ahead.
    void Precarica(const Chiave& chiave) const { Righe.Precarica(chiave.Hash); }
    // True when each of the table's `righe` rows was named and no two rows ever bore one
    // name (trimmed, in upper case), none empty: the table then holds no name doppio or vuoto.
    bool NomiDistinti(int righe) const;

  private:
    PrimaRigaPerChiave<QString> Righe;
};

// Places points into one table: with the duplicate lookup, a point at a position the table
// holds (East and North to the millimetre) is that point; else a row is appended, every
// model holding 999999.999 until written. The import's account counts the points and the
// names written that another point bears.
class PosaPuntiTabella {
  public:
    PosaPuntiTabella(Tabella& punti, bool doppi, ResocontoImportazione& resoconto, int attesi = 0);
    ~PosaPuntiTabella();
    PosaPuntiTabella(const PosaPuntiTabella&) = delete;
    PosaPuntiTabella& operator=(const PosaPuntiTabella&) = delete;

    // The row of the point at (est, nord) that line `linea` of the source gives: found
    // (`trovato` true) or appended, counted in the account. EST and NORD are written.
    // `scritta`: the model column (its position) the caller writes at once, which a new row
    // need not get 999999.999 in first.
    int Posa(double est, double nord, int linea, bool& trovato, int scritta = -1);
    // Writes `nome` into NUM of row `riga`, placed for line `linea`; a name another point
    // bears goes into the account.
    void Nomina(int riga, const QString& nome, int linea);
    // After a row's EST and NORD were rewritten otherwise.
    void Aggiorna(int riga);

  private:
    Tabella& Punti;
    ResocontoImportazione& Resoconto;
    int Est, Nord, Num;
    QList<int> Modelli;
    std::unique_ptr<IndicePosizioniPunti> Indice;
    NomiPuntiImportazione Nomi;
    std::vector<int> Linee; // by row appended or found: the line that placed it, 0 none
};

// ---- Lines from markers -----------------------------------------------------------------

// Boundary and break lines joined from points marked in turn: each marked point joins the
// one marked before it (a point marked 0 ends the chain), into <job>.vec opened at the first
// line. The first line that joins the same two names of the model, in either direction, is
// rewritten; otherwise a line is appended. A point joins no point of its own name.
class CatenaLinee {
  public:
    CatenaLinee(const QString& lavoro, const QString& modello);
    ~CatenaLinee();
    CatenaLinee(const CatenaLinee&) = delete;
    CatenaLinee& operator=(const CatenaLinee&) = delete;

    // A point of the chain; `marcatore` 'C' boundary, 'D' break line, 0 ends the chain.
    void Punto(const QString& nome, double est, double nord, double quota, char marcatore);
    // The lines written, as a change of the job's tables, when there are any.
    void Accoda(TransazioneLavoro& transazione);
    // Or written at once; false when the table could not be opened or written.
    bool Scrivi();
    bool Fallita() const { return Errore; }

  private:
    struct Estremo {
        QString Nome;
        double Est, Nord, Quota;
    };
    bool Apri();
    void Linea(const Estremo& a, const Estremo& b, char tipo);

    QString Lavoro, Modello;
    Tabella Linee;
    bool Errore = false;
    PrimaRigaPerChiave<QString> Righe; // by PA, PB and QUOTA
    std::optional<Estremo> Precedente;
};
