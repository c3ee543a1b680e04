#pragma once
// The job dialog's work without its window: the job list it shows, making the selected job
// current with its drawing, creating, duplicating and deleting jobs, the checks before the
// general data open, and the support e-mail of the current job. The dialog (TFinImpostaLavoro)
// shows StatoImpostaLavoro.Elenco, hands the row the user chose back in Elenco.Riga and
// calls these routines; they return what the user is to be told, and the dialog shows it and
// asks the questions.
#include "foundation/AvvisoCalcolo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Tabella;

// The grid `ElencoLavori`: row 0 the headings, then one row per job of the jobs archive.
// Column 0 holds ">" on the current job's row and a blank elsewhere, column 1 the job name
// in upper case, then code, date of commission, technician, client and description.
struct TElencoLavori {
    static constexpr int Colonne = 12;
    QList<QStringList> Celle; // Colonne texts a row
    QList<int> Larghezze;     // pixels, a column
    QList<bool> Scelte;       // a column's width is one the user gave (kept as given)
    int Riga = 0;             // the row chosen; 0 (the headings) when none
    int RigaSuperiore = 1;    // the first row in view
};

struct TStatoImpostaLavoro {
    bool Visibile = false;    // the dialog is on screen: making a job current re-marks the list
    int Tag = 0;              // 1: a job has just been chosen, its drawing follows
    int TagVerificaTutto = 0; // not 0: the rebuild of every job runs without asking
    int Ordine = 0;           // ZOV.ini [Varie] ModoOrdinaLav: 0 archive order, 1..6 a column
    bool Discendente = false; // ZOV.ini [Varie] TipoOrd
    TElencoLavori Elenco;
};
extern TStatoImpostaLavoro StatoImpostaLavoro;

// The list's twelve columns, their headings and built-in widths, without rows.
void ImpostaColonneElencoLavori();
// Refills the list from the jobs archive in the chosen order and selects the current job
// (`soloMarca`: only moves the ">" to the current job's row). Then, when a job has just
// been chosen (Tag 1), loads that job's drawing unless it is the drawing already open.
// Nothing at all when the archive does not open (the user is told).
void CaricaElencoLavori(bool soloMarca);
// Writes record `record` of the open archive into row `riga` of the list.
void ScriviRigaElencoLavori(const Tabella& archivio, int record, int riga);
// The job of the chosen row (column 1, trimmed, upper case); empty when no job row is.
QString LavoroSelezionato();

// What the dialog does when shown, first: reads the order and the saved column widths, checks
// the jobs folder and the current job's points table, with what to tell in `avvisi`. False
// when there is no jobs folder: the list then stays empty.
bool PreparaImpostaLavoro(AvvisiCalcolo& avvisi);
// Then the job the list opens on, read from the jobs archive: a current job missing from a
// non-empty archive gives way to the archive's first job for this showing, an empty archive
// leaves no job, and the user is told before the list opens it.
struct LavoroElenco {
    bool Archivio = false;          // the archive opened, else the user was told and no list
    std::optional<QString> Ripiego; // the job in place of a current one the archive lacks
    AvvisoCalcolo Avviso;           // what to tell before the list opens it
};
LavoroElenco LavoroDellElenco();
// Then the list filled from the archive, on that job.
void ApriElencoLavori(const LavoroElenco& lavoro);
// The widths saved by OK (ZOV.ini [SetWork] Col0..Col11) and whether it was maximised.
bool ImpostaLavoroMassimizzata();
void SalvaImpostazioniElenco(bool massimizzata, const QList<int>& larghezze);

// Makes the selected job current, loading its drawing; a modified drawing that this would
// replace is offered for saving first, and Annulla there keeps drawing and job as they were.
// True when the job became current.
bool ImpostaLavoroSelezionato();
// Asks for a new job's file and creates it with its tables, makes it current (its model
// column QUOTA1 named "QUOTA1", and with [Varie] CopiaDatiGen the general data of the job
// that was current); true when the new job is the current one and its general data may open.
bool NuovoLavoro();
// The selected job if it may be deleted; empty, with why not in `rifiuto`, when no job is
// selected, or it is the current job or the sample job.
QString LavoroDaEliminare(AvvisoCalcolo& rifiuto);
// The question the dialog asks before.
QString DomandaEliminaLavoro(const QString& lavoro);
// Deletes the job: its archive record, tables, settings file and single sections; what to
// tell when it could not (an archive that does not open is told by itself).
AvvisoCalcolo EliminaLavoro(const QString& lavoro);
// Copies the selected job to a new name asked for: tables, settings, sections (their
// register rewritten) and the archive record. A failed copy leaves nothing of the new job and
// returns what to tell.
AvvisoCalcolo DuplicaLavoroSelezionato();
// True when the current job's general data may be shown (in the archive, points table
// present); otherwise why not in `rifiuto` (an archive that does not open is told by itself).
bool ControllaDatiGeneraliLavoro(AvvisoCalcolo& rifiuto);
// Prepares the support e-mail of the current job with its tables attached.
void InviaMailLavoro();

// Copies the files of job `vecchio` (FileTabelleLavoro) into `cartella` renamed for job
// `nuovo`: <nuovo>.ext, and <nuovo>_nnn.vez for each section; copies are writable. The
// copies take their places all together (TransazioneLavoro): true when every file was copied,
// false when none was.
bool CopiaFileLavoroConNome(const QStringList& file, const QString& vecchio, const QString& nuovo,
                            const QString& cartella);
// Renames the sections listed in the register `registro` (SEZIONE) from job `vecchio` to job
// `nuovo`; false when the register could not be rewritten.
bool RinominaSezioniRegistro(const QString& registro, const QString& vecchio, const QString& nuovo);
// The filter of the jobs archive that finds a job: ALLTRIM(UPPER(NOME))=="<NAME>".
QString FiltroLavoro(const QString& nome);
// The row of the job in the open archive (live records, names compared trimmed and upper
// case); -1 when it is missing.
int RigaLavoroInArchivio(const Tabella& archivio, const QString& nome);
// Takes away a job that was left half made: its record in the jobs archive and its files.
// False when the record could not be removed (the files are removed all the same).
bool RimuoviLavoro(const QString& nome);
