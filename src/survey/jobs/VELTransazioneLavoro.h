#pragma once
// A change that reaches several tables of a job lands whole or not at all, also when the
// program is killed or the power fails half-way through it.
//
// Every new table is first written complete under a temporary name beside the one it replaces
// (platform/SostituzioneFile.h). Then the list of renames (and removals) to make is written and
// synced beside the job as its commit record "<job>.jnl", which appears only once whole; then
// the temporaries are renamed over the tables, in order, and the files to remove are removed;
// then the record is removed. Until the record exists the old tables stand and the
// temporaries are dropped; once it exists the change is decided, and what the program that
// began it could not finish is finished by RecuperaLavoro when the job is next opened.
//
// The record is plain text (UTF-8), one line each:
//   ZOV LAVORO 2
//   LAVORO <job>
//   OPERAZIONE <the change, in the words the user is told>
//   FILE <temporary name><TAB><table name><TAB><FNV-1a 64 of the temporary, 16 hex digits>
//   ELIMINA <file name>                         a file the change removes
//   FINE <number of FILE and ELIMINA lines> <FNV-1a 64 of every byte before this line>
// Names are within the folder. Records of the first version ("ZOV LAVORO 1", FILE lines
// without the fingerprint, no ELIMINA) are still read.
//
// Before its first file is written the change names itself in the file "<job>.opr", held
// (locked) while it runs and removed once its record is written (or when it is dropped):
//   ZOV OPERAZIONE 1
//   LAVORO <job>
//   OPERAZIONE <the change, in the words the user is told>
//   STATO <what the job's tables hold should it stop before its record, if worth saying>
// so that a stop before the record, which leaves the tables as they were, is told too, by name.
//
// A change of a single table needs none of this: Tabella's own whole rewrites are enough.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The states of the job's tables that a change may name as what a stop before its record
// leaves (Annuncia, AnnunciaSeguente), untranslated: the opening that finds the announcement
// repeats only these, as translated when written, never another text a file holds.
inline constexpr const char* StatoTriangolazioneSenzaOttimizzazione =
    "triangolazione completata, ottimizzazione non eseguita";
inline constexpr const char* StatiInterruzione[] = {StatoTriangolazioneSenzaOttimizzazione};

class CopiaProgressivaTabella;
class FileRegistro;
class Tabella;

class TransazioneLavoro {
  public:
    // A change of the job `nomeLavoro` whose tables are in `cartella` (the jobs folder when
    // empty). `operazione` names it to the user should it be interrupted ("Rinumerazione
    // punti").
    TransazioneLavoro(const QString& nomeLavoro, const QString& operazione,
                      const QString& cartella = QString());
    // Without Conferma every temporary written is removed and the tables stay as they were.
    ~TransazioneLavoro();

    // Names the change in the job's folder ("<job>.opr") now, with `seInterrotta`, what the
    // job's tables hold should the change stop before its record ("triangolazione completata,
    // ottimizzazione non eseguita"): a change with long work before its first file calls it
    // first, so that a stop during that work is told at the next opening. The Aggiungi below
    // name the change themselves, without a state, before their first temporary. Once named,
    // it stays so. False when another change of the job holds the file (one that this change
    // is part of): the change then goes on unnamed; or when it could not be written, which
    // fails the change as a table that cannot be written does (Conferma says why). The
    // announcement of this change that the change before it put in place (AnnunciaSeguente)
    // is taken over as it stands.
    bool Annuncia(const QString& seInterrotta = QString());
    // The change that is to follow this one at once (the optimisation after a triangulation)
    // is named in the job with this one's tables, as Annuncia would name it: a stop between
    // the two is told at the next opening as that change not made, with `seInterrotta`. The
    // change that follows takes the announcement over with its own Annuncia.
    bool AnnunciaSeguente(const QString& operazione, const QString& seInterrotta);
    TransazioneLavoro(const TransazioneLavoro&) = delete;
    TransazioneLavoro& operator=(const TransazioneLavoro&) = delete;

    // Each of these writes one new file under its temporary name at once, and is false, with
    // the reason in Errore(), when it cannot; Conferma then fails too, so that a caller may
    // add everything and test Conferma alone. Tables and files must be in the job's folder,
    // each at most once; the tables given must outlive the transaction.
    //
    // The open table's records replace its file; after Conferma the table goes on with the
    // new file, nothing left to save.
    bool Aggiungi(Tabella& tabella);
    // The records of an open table that satisfy the xBase condition (all when it is empty)
    // replace `destinazione`, which no one may hold open unless it is the table's own file
    // (the table is then to be abandoned after Conferma: it still stands on the old one).
    bool AggiungiCopia(Tabella& tabella, const QString& destinazione,
                       const QString& condizione = QString());
    // The same, all records, with the copy written while the table was being filled, concluded
    // now: it replaces its destination. Call Annuncia before the copy begins, so that a stop
    // meanwhile is told as this change.
    bool AggiungiCopia(Tabella& tabella, CopiaProgressivaTabella& copia);
    // A copy of the file `sorgente` replaces `destinazione` (or becomes it), which no one may
    // hold open.
    bool AggiungiCopiaFile(const QString& sorgente, const QString& destinazione);
    // The same with the file `sorgente` itself, moved (SpostaInTemporaneo): for a scratch file
    // needed no more, so that a large one is not copied.
    bool AggiungiFileSpostato(const QString& sorgente, const QString& destinazione);
    // The file `file` of the job's folder is removed with the change (after the renames), if
    // it is there then. It cannot also be a file the change writes.
    bool Elimina(const QString& file);

    // Makes the change. True when every table is replaced. False with the reason in Errore():
    // before the record was written nothing changed on file (the tables keep in memory what
    // they were given); after it, the change is finished when the job is next opened, and the
    // tables added with Aggiungi are abandoned (closed without writing), so that nothing
    // writes over the unfinished change.
    //
    // `fermata`, when given, is asked once the change is ready to be decided (its temporaries
    // fingerprinted), the last moment it can still be dropped: when it answers true nothing
    // changes, as when the record could not be written, and Fermata() is true.
    bool Conferma(const std::function<bool()>& fermata = {});
    bool Fermata() const { return Fermato; }
    // Whether the change is decided: its record written, so that a Conferma that failed after
    // it is finished when the job is next opened, and nothing of it is to be undone by hand.
    bool Decisa() const { return Registrata; }
    const QString& Errore() const { return UltimoErrore; }

  private:
    struct Voce {
        QString Temporaneo, Destinazione;
        QByteArray Impronta;          // of the temporary, once written
        Tabella* Adottante = nullptr; // the table that goes on with the file, if any
    };
    bool DestinazioneAccettata(const QString& destinazione);
    void TogliAnnuncio();
    bool TogliAnnuncio(QString& errore);
    bool AggiungiFile(const QString& sorgente, const QString& destinazione, bool sposta);
    bool Fallisce(const QString& testo);
    QByteArray Registro() const;
    void Scarta();
    bool Interrompi(const QString& motivo);

    QString Lavoro, Operazione, Cartella;
    std::vector<Voce> Voci;
    QStringList Eliminati;   // paths
    bool Guasta = false;     // an Aggiungi failed
    bool Registrata = false; // the record was written: the temporaries belong to it
    bool Fermato = false;    // the caller dropped it at the moment of deciding
    QString UltimoErrore;
    std::unique_ptr<FileRegistro> Annuncio; // "<job>.opr" while this change holds it
    bool Annunciata = false;
};

// A write of the job `nomeLavoro`'s tables (in the jobs folder) that needs no commit of several
// tables, `scrittura` (a table's own whole rewrite), named as the change `operazione` while it
// runs, as a change of several tables is named (TransazioneLavoro::Annuncia): a stop meanwhile
// is told by that name at the next opening, the tables as they were. What `scrittura` answers;
// false without it when the announcement could not be written (nor could the tables be).
bool ScritturaAnnunciata(const QString& nomeLavoro, const QString& operazione,
                         const std::function<bool()>& scrittura);
// The same for a write of `tabella`, a table of the current job, named by the operation
// `operazione` with the table's file name in place of its %s ("Modifica della tabella %s"):
// for the editors of any of the job's tables.
bool ScritturaTabellaAnnunciata(const Tabella& tabella, const char* operazione,
                                const std::function<bool()>& scrittura);

// The new jobs that a change of the job `nomeLavoro` is about to put in place (LavoriNuovi),
// named in the file "<job>.nuovi" of its folder before any file of theirs is written there:
// their tables' temporaries, written before the change's record, belong to no job of the
// folder yet, and a stop would leave them for good. The file is held (locked) while the object
// lives, synced, and removed with it; RecuperaLavoro of the job takes away, with the file,
// what a stop left of each job named (new or being replaced) that has no change of its own
// pending.
class AnnuncioLavoriNuovi {
  public:
    AnnuncioLavoriNuovi(const QString& nomeLavoro, const QStringList& nuovi,
                        const QString& cartella = QString());
    ~AnnuncioLavoriNuovi();
    AnnuncioLavoriNuovi(const AnnuncioLavoriNuovi&) = delete;
    AnnuncioLavoriNuovi& operator=(const AnnuncioLavoriNuovi&) = delete;
    // False, with the reason in Errore(), when the file could not be written: nothing of the
    // new jobs may be written then.
    bool Scritto() const { return Descrittore >= 0; }
    const QString& Errore() const { return UltimoErrore; }

  private:
    QString Percorso, UltimoErrore;
    int Descrittore = -1;
};

// Puts right what an interrupted change left in the job's folder (the jobs folder when
// `cartella` is empty): a whole commit record is carried out (roll forward) once every table it
// names is found either still waiting under its temporary or already replaced; a record cut
// short by the stop that wrote it is dropped with its temporaries (roll back) once every
// temporary it names is found, so that no table was replaced yet; temporary tables of ours left
// without a record (the job's, the jobs archive's, and those of the new jobs the job's change
// announced) are removed, and so are the scratch tables that earlier
// versions built beside the job. The user is told once, naming the operation (the record's, or
// the one the stopped change named in "<job>.opr", with what it said the tables then hold)
// and, table by table, what was found and done; a file in the announcement's place that is not
// ours for this job is told at every opening and left. Nothing else in the folder is touched.
// Called whenever a job is opened or made current. False when the job must not be used: a record
// that is not ours, cannot be read, or was damaged after the change began (cut, altered, a
// temporary missing), a folder in the record's place, or renames that fail again. Nothing is
// changed then, and the user is told what was found and the way out.
bool RecuperaLavoro(const QString& nomeLavoro, const QString& cartella = QString());

// The fingerprint of a whole file as a change's record keeps it; empty when the file cannot be
// read. Tells a table that is still as a change left it from one changed since.
QByteArray ImprontaFileLavoro(const QString& percorso);

// Removes, with a job's tables, what interrupted changes of it left in its folder: our
// temporaries of its tables and its commit record, so that a new job of the same name never
// takes them up. A record that is not ours, or that someone holds, stays.
void EliminaResiduiLavoro(const QString& nomeLavoro, const QString& cartella = QString());
