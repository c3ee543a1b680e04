#pragma once
// Jobs: the jobs archive of the jobs folder, the rules for a job's name, the creation of
// a job's tables with its archive record, and the current job.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

class Tabella;

// The jobs archive of the jobs folder (one record per job).
QString ArchivioLavori();

// True when the name may be a job's: none of the characters . - / \ : * ? " < > | and the
// blank, at most 30 characters. Each refusal is shown to the user.
bool ControllaCaratteriNomeLavoro(const QString& nome);

// True when the path names a points table that may become a new job: a name of at most
// 30 characters without the forbidden ones, the .VEW extension (added when the file name
// has none), the jobs folder (compared without regard to case) and no job of that name
// yet. Each refusal is shown to the user.
bool ControllaNomeLavoro(const QString& percorso);

// The points table of a new job named by `percorso`: normalised as CreaLavoro does it and in
// the jobs folder, after the same checks; empty when refused (the user is told). Nothing is
// created.
QString PercorsoNuovoLavoro(const QString& percorso);

// Creates the job's six tables and its archive record, written into `archivio` when it is
// open, else into the jobs archive (created when missing). `percorso` comes back as the
// points table's path in the jobs folder, file name upper case. 0 created, 1 name refused,
// 2 a table not created: then none of the six is left.
int CreaLavoro(Tabella* archivio, QString& percorso);

// New jobs made whole in one change. Each is prepared with its six tables in a scratch folder,
// where the caller fills them; Conferma then writes every file of every job prepared, and
// their records in the jobs archive last, in one commit (TransazioneLavoro) of the current job.
// A stop at any point leaves each new job either absent, names free, or whole and listed; what
// a commit already decided could not finish is finished when the current job is next opened.
// Without Conferma nothing reaches the jobs folder.
class LavoriNuovi {
  public:
    // `operazione` names the change to the user should it be interrupted.
    explicit LavoriNuovi(const QString& operazione);
    ~LavoriNuovi();
    LavoriNuovi(const LavoriNuovi&) = delete;
    LavoriNuovi& operator=(const LavoriNuovi&) = delete;
    // As CreaLavoro, into the scratch folder: `percorso` comes back as the job's points table
    // in the jobs folder. 0 prepared, 1 name refused (also a name already prepared here),
    // 2 a table not created. The user is told. With `sostituisce` a job of that name may exist:
    // the commit replaces it whole, its files and its record (the user has agreed to it).
    int Prepara(QString& percorso, bool sostituisce = false);
    // The scratch file standing for the file `tabella` (a path of the jobs folder, such as the
    // one Prepara gave back, any extension of the job) of a prepared job. Besides the tables
    // Prepara made, the caller may write the job's settings file (FileImpostazioniDelLavoro) and
    // its sections
    // (<JOB>_nnn.vez) here: every file of the job found here goes in with Conferma.
    QString Preparato(const QString& tabella) const;
    // The display name of the model column `campo` of a prepared job, written with its record.
    void NomeModello(const QString& percorso, const QString& campo, const QString& nome);
    // Every model column of the prepared job's points table that NomeModello did not name
    // takes the name a job gives its new models ("QUOTA<n>"), for the callers that add models
    // as they fill it. False, with the reason in Errore(), when the table cannot be read.
    bool NominaModelliSenzaNome(const QString& percorso);
    // True when every job is in place, listed in the archive. False with the reason in
    // Errore(): when Decisa() the change is finished at the next opening of the current job,
    // otherwise nothing changed.
    bool Conferma();
    bool Decisa() const { return Registrata; }
    const QString& Errore() const { return UltimoErrore; }

  private:
    struct Preparazione {
        QString Percorso, Nome;
        QList<QPair<QString, QString>> Modelli; // field, display name
        bool Sostituito = false;
    };
    QTemporaryDir Appoggio;
    QString Operazione, UltimoErrore;
    std::vector<Preparazione> Lavori;
    bool Registrata = false;
};

// Makes the job current and remembers it in the survey settings for the next start; the
// main window's job label shows it and, while the job dialog is shown, its list marks it
// (and the job's drawing follows when the dialog has just chosen it). Its model-info and
// triangles tables are then brought to their STRUCT.INF definitions (untouched when they
// already match). What an interrupted change of the job left is put right first
// (RecuperaLavoro); when it cannot be, the job is not made current and the answer is false.
bool ImpostaLavoroCorrente(const QString& nome);

// Makes a new jobs folder: its archive, the job "NUOVO" and INFODIR.INI, and copies the
// *.PRA files of the current jobs folder into it. 0 created (or a blank folder), 1 already a
// jobs folder, 2 the user declined, -1 folder not created, -2 no archive definition, -3 the
// archive missing afterwards, -4 the job NUOVO not created. The current jobs folder stays
// as it was: switching to the new one is the caller's decision.
int CreaDirectoryLavori(const QString& cartella);

// Copies the general data of a job's archive record (description, code, dates, the
// addresses of site, client and technician) into another job's record; nothing when either
// job is not in the archive.
void CopiaDatiLavoro(const QString& sorgente, const QString& destinazione);

// The row of the named layer, added (white, CONTINUA, thawed) when the drawing lacks it.
int CercaOCreaLayer(const QString& nome);

// Copies a file over another, even a read-only one: the copy is made beside the destination
// under a temporary name, checked against the source's size and only then renamed over the
// old one, which therefore stays as it was whenever the copy fails. Without `sincronizza`
// neither the copy nor its folder is synced to disk: for scratch copies that only this run of
// the program reads back, which a power cut makes useless anyway.
bool CopiaFileSovrascrivi(const QString& sorgente, const QString& destinazione,
                          bool sincronizza = true);

// The files of a job that exist in `cartella` (the jobs folder when empty): its seven
// tables (.vew .vec .vet .vep .ver .veg .vef) and then its single sections <JOB>_nnn.vez,
// whatever the case of their names. Only three digits may follow the job name in a
// section's name, so that job X never takes the files of job X_2.
QStringList FileTabelleLavoro(const QString& nome, const QString& cartella = QString());
// The same with the job's settings file: what deleting or copying a job takes,
// so that a later job of that name inherits nothing.
QStringList FileDelLavoro(const QString& nome, const QString& cartella = QString());
