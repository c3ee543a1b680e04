#pragma once
// A change that reaches several tables of a job lands whole or not at all, also when the
// program is killed or the power fails half-way through it.
//
// Every new table is first written complete under a temporary name beside the one it replaces
// (platform/SostituzioneFile.h). Then the list of renames to make is written and synced beside
// the job as its commit record "<job>.jnl"; then the temporaries are renamed over the tables,
// in order; then the record is removed. Until the record is whole the old tables stand and the
// temporaries are dropped; once it is whole the change is decided, and what the program that
// began it could not finish is finished by RecuperaLavoro when the job is next opened.
//
// The record is plain text (UTF-8), one line each:
//   ZOV LAVORO 1
//   LAVORO <job>
//   OPERAZIONE <the change, in the words the user is told>
//   FILE <temporary name><TAB><table name>      one per table, names within the folder
//   FINE <number of FILE lines> <FNV-1a 64 of every byte before this line, 16 hex digits>
//
// A change of a single table needs none of this: Tabella's own whole rewrites are enough.
#include <QString>

#include <vector>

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
    // A copy of the file `sorgente` replaces `destinazione` (or becomes it), which no one may
    // hold open.
    bool AggiungiCopiaFile(const QString& sorgente, const QString& destinazione);

    // Makes the change. True when every table is replaced. False with the reason in Errore():
    // before the record was written nothing changed on file (the tables keep in memory what
    // they were given); after it, the change is finished when the job is next opened, and the
    // tables added with Aggiungi are abandoned (closed without writing), so that nothing
    // writes over the unfinished change.
    bool Conferma();
    const QString& Errore() const { return UltimoErrore; }

  private:
    struct Voce {
        QString Temporaneo, Destinazione;
        Tabella* Adottante = nullptr; // the table that goes on with the file, if any
    };
    bool DestinazioneAccettata(const QString& destinazione);
    bool Fallisce(const QString& testo);
    QByteArray Registro() const;
    void Scarta();
    bool Interrompi(const QString& motivo);

    QString Lavoro, Operazione, Cartella;
    std::vector<Voce> Voci;
    bool Guasta = false;     // an Aggiungi failed
    bool Registrata = false; // the record was written: the temporaries belong to it
    QString UltimoErrore;
};

// Puts right what an interrupted change left in the job's folder (the jobs folder when
// `cartella` is empty): a whole commit record is carried out (roll forward), one that is not
// whole is dropped with its temporaries (roll back), and temporary tables of ours left without
// a record are removed; the user is told once, naming the operation, whether it was completed
// or undone. Nothing else in the folder is touched. Called whenever a job is opened or made
// current. False when the job must not be used: a record that is not ours or cannot be read,
// or one whose renames fail again (it stays for the next try); the user is told why.
bool RecuperaLavoro(const QString& nomeLavoro, const QString& cartella = QString());

// Removes, with a job's tables, what interrupted changes of it left in its folder: our
// temporaries of its tables and its commit record, so that a new job of the same name never
// takes them up. A record that is not ours, or that someone holds, stays.
void EliminaResiduiLavoro(const QString& nomeLavoro, const QString& cartella = QString());
