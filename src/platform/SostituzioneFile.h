#pragma once
// The steps by which whole files are replaced without ever being seen half written: a new
// file is written complete and synced under a temporary name beside the one it replaces, then
// renamed over it (rename replaces a file in one step), and the folder is synced so that the
// rename outlives a power cut. Every step is a "file step" of the failpoint below.
//
// Temporary files are hidden and named after the file they are to replace: "." + its name
// + "." + seven random letters and digits + ".tmp" (".CAVA.vew.0k3x9q2.tmp" for CAVA.vew), so
// that what a stopped program leaves behind can be recognised, and told from others' files.
// Those of earlier versions, with four to seven letters and digits, are recognised too.
//
// Failures return false (or an empty path) with an Italian reason in `errore`.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// ---- Failpoint ------------------------------------------------------------------------------
// Every write of a whole file or of a table's records, every rename over a file and every
// removal of a record file is one step. A test can make one of them fail as a write error
// does, or stop the process there, before the step does anything: the way to see what an
// operation leaves behind when it is interrupted at each of its steps in turn, without timing.

enum class ModoGuasto {
    Errore, // the step fails with EIO, and its caller's failure path runs
    Uscita, // the process ends at once (_exit) with CodiceUscitaGuasto, as a kill would
    Sosta,  // the step waits for what ImpostaSosta gave to return, then acts as usual
};
constexpr int CodiceUscitaGuasto = 86;

// The `passo`-th step from now (1 is the next) fails in the given way; 0 programs nothing.
// With `cartella` only the steps on files of that folder count (those of a job's tables,
// not of the scratch files in the temporary folder). The count starts again at every call.
// A hook for the tests, which stop an operation at each file step through it.
void ProgrammaGuasto(int passo, ModoGuasto modo = ModoGuasto::Errore,
                     const QString& cartella = QString());
// What a step programmed with ModoGuasto::Sosta runs before it acts: a test holds the operation
// there while something else happens (another program opening a job).
void ImpostaSosta(std::function<void()> sosta);
// The steps counted since the last ProgrammaGuasto (or since start).
// A hook for the tests, which count an operation's file steps through it.
int PassiFileEseguiti();
// Called by every step before it acts on the file `percorso`: false, with errno EIO, when
// the step must fail.
bool PassoFile(const QString& percorso);
// Whether the steps sync what they write to disk (the default). Syncing changes nothing a
// process sees, only what survives a power cut: tests that run an operation many times over
// switch it off.
void ImpostaSincronizzazione(bool attiva);

// ---- Steps ----------------------------------------------------------------------------------

// A new empty hidden temporary beside `destinazione`, named after it; its path, or empty.
// Creating it is no step: the step is the write that fills it.
QString CreaFileTemporaneo(const QString& destinazione, QString& errore);
// The name of the file (name only, no folder) that a temporary of ours named `nomeFile`
// stands for; empty when `nomeFile` is not such a temporary.
QString DestinazioneTemporaneo(const QString& nomeFile);
// A copy of `sorgente`, synced, in a new temporary beside `destinazione` (which is not
// touched); its path, or empty with nothing left behind. A step. Without `sincronizza` the
// copy is not synced: for scratch copies that only this run of the program reads back.
QString CopiaInTemporaneo(const QString& sorgente, const QString& destinazione, QString& errore,
                          bool sincronizza = true);
// A new temporary beside `destinazione` (which is not touched) holding `contenuto`, synced; its
// path, or empty with nothing left behind. A step.
QString ScriviInTemporaneo(QByteArrayView contenuto, const QString& destinazione, QString& errore);
// The same by moving `sorgente` itself into the temporary, synced, when the two are on one file
// system (a scratch file that is needed no more): no copy of a large file is made. Otherwise
// as CopiaInTemporaneo, and `sorgente` stays.
QString SpostaInTemporaneo(const QString& sorgente, const QString& destinazione, QString& errore);
// The temporary takes the place of `destinazione`, with the permissions `destinazione` had.
// With `sincronizza` the folder is synced at once; a caller renaming several files syncs it
// once after the last (SincronizzaCartella). On failure both files stay as they were. A step.
bool SostituisciFile(const QString& temporaneo, const QString& destinazione, QString& errore,
                     bool sincronizza = true);
// A whole copy of `sorgente` takes the place of `destinazione` (CopiaInTemporaneo, then
// SostituisciFile), or nothing changes and no temporary is left.
bool CopiaSostituendo(const QString& sorgente, const QString& destinazione, QString& errore);
// Makes the renames and removals done in the folder survive a power cut.
bool SincronizzaCartella(const QString& cartella, QString& errore);
// Syncs the data of an open file descriptor to disk.
bool SincronizzaDescrittore(int descrittore, QString& errore);
// Starts the writing to disk of what the file holds from byte `da` on, without waiting for it:
// for a large file written front to back, whose sync at the end then finds little left to
// wait for. Only a hint: what it cannot do the sync does.
void AvviaScritturaSuDisco(int descrittore, qint64 da);
// True when another open (of this program or another) holds the file's lock: tables and
// record files are locked for as long as they are in use.
bool FileBloccato(const QString& percorso);
// A running program's mark in a folder that the programs of a machine may share (the temporary
// folder): a lock file ".zov-XXXXXX.lck" of its own, held while the object lives and let go by
// the system however the program ends, so that another program's clean-up of the folder knows
// that what this one keeps there is in use. The file goes with the object.
class PresenzaInCartella {
  public:
    explicit PresenzaInCartella(const QString& cartella);
    ~PresenzaInCartella();
    PresenzaInCartella(const PresenzaInCartella&) = delete;
    PresenzaInCartella& operator=(const PresenzaInCartella&) = delete;
    // The mark is in the folder and held (false when it could not be made, or went with the
    // folder's contents).
    bool Presente() const;
    const QString& Percorso() const { return File; }

  private:
    QString File;
    int Descrittore = -1;
};
// This program's mark in the folder `cartella`, made at the first call (again when the folder
// lost it) and kept until the program ends; a program marks its temporary folder before it
// makes anything there. Marking another folder drops the mark in the one before.
void SegnaProgrammaNellaCartella(const QString& cartella);
// Whether no other running program has marked the folder `cartella`. Marks this program there
// first; the marks of programs that no longer run are removed.
bool SoloQuestoProgrammaNellaCartella(const QString& cartella);
// The text of an errno value, in the system's language.
QString TestoErrno(int numero);

// A small record file (a journal) written whole and synced together with its folder entry,
// appearing under its name only once whole (a stop while it is written leaves one of our
// temporaries named after it, never a part of it), and held locked for as long as the object lives,
// so that whoever finds it can tell whether someone is still working with it. The file is never
// replaced: writing one that exists fails.
class FileRegistro {
  public:
    FileRegistro() = default;
    ~FileRegistro(); // releases the lock; the file stays unless removed
    FileRegistro(const FileRegistro&) = delete;
    FileRegistro& operator=(const FileRegistro&) = delete;

    // Creates the file with this content. A step. On failure nothing is left behind, except
    // an existing file of that name, which is never touched.
    bool Scrivi(const QString& percorso, const QByteArray& contenuto, QString& errore);
    // Holds the file of that name that is there already (written by another, who let it go) as
    // if this object had written it. False, with the reason, when it is missing or held.
    bool Adotta(const QString& percorso, QString& errore);
    // Removes the file and releases it. A step.
    bool Rimuovi(QString& errore);

  private:
    void Rilascia();

    int Descrittore = -1;
    QString Percorso;
};

// A whole file written under a hidden temporary name beside its destination and put in its
// place, synced, only by Conferma: until then, and on any failure, the destination stays as
// it was, and the temporary goes when the object does.
class FileSostitutivo {
  public:
    explicit FileSostitutivo(QString destinazione);
    ~FileSostitutivo();
    FileSostitutivo(const FileSostitutivo&) = delete;
    FileSostitutivo& operator=(const FileSostitutivo&) = delete;

    bool Apri(QString& errore);
    bool Scrivi(QByteArrayView dati, QString& errore);
    // The temporary, complete and synced, takes the destination's place.
    bool Conferma(QString& errore);
    // Only the writing, without the rename: Sostituisci does it (several files renamed once
    // all are written).
    bool Concludi(QString& errore);
    bool Sostituisci(QString& errore);

  private:
    QString Destinazione;
    QString Temporaneo;
    int Descrittore = -1;
};
