#pragma once
// The six work folders of the survey workbench without their window: the jobs folder, the
// drawings, support, drivers, text-output and temporary folders, as ZOV.ini [Dir] holds
// them; the checks the work-folders dialog makes before it accepts them, what its OK
// applies, the creation of a new jobs folder from it, and the folder chooser that every
// folder field uses, which seeds a folder chosen as a jobs folder with an archive and the
// sample job. Folders are held and stored with a trailing "/".
#include <QString>

// The six folders in the dialog's order (jobs, drawings, support, drivers, text output,
// temporary).
struct CartelleLavoro {
    QString Lavori, Disegni, Support, Driver, Testo, Temp;
};

// The [Dir] key of a folder and the program-folder subfolder it defaults to ("" for the
// program folder itself): the one place the start-up and the dialog take them from.
// A key left empty reads as its default too.
QString CartellaImpostata(const QString& chiave);
// The same for a key that is not one of the dialog's folders.
QString CartellaImpostata(const QString& chiave, const QString& predefinita);
// The six folders as ZOV.ini [Dir] gives them, with their defaults and a trailing "/".
CartelleLavoro LeggiCartelleLavoro();

// The dialog's check before OK: the position (0 jobs .. 5 temporary) of the first folder
// that is missing, after the user has been told "La directory ... (%s) non esiste!" and
// advised to check it; likewise a temporary folder that is the jobs folder, whose work
// tables would overwrite jobs. -1 when all six are good.
int ControllaCartelleLavoro(const CartelleLavoro& cartelle);

// What the dialog's OK applies: the globals of the folders and the six [Dir] keys. When the
// jobs folder differs from `lavoriPrima` (trimmed, case ignored) the current job becomes
// ESEMPIO when the new folder's archive lists it, else the INFODIR.INI LastWork of the new
// folder when listed, else none ("?"); [General] Lavoro follows, and the job dialog's list
// is refilled from the new archive. True when the jobs folder changed.
bool ApplicaCartelleLavoro(const CartelleLavoro& cartelle, const QString& lavoriPrima);

// The dialog's "Crea una nuova directory dei lavori": `cartella` (trimmed, its case kept,
// trailing "/" given) becomes a new jobs folder (CreaDirectoryLavori), the outcome is shown
// and counted in [USERWORKDIR] Num/DirN when it was made; the result is that routine's code.
// The folder is not applied: the dialog's OK decides.
int CreaNuovaDirectoryLavori(QString& cartella);

// The folder chooser: the user picks a folder starting from `iniziale` (the program folder
// when that one does not exist); the choice with a trailing "/", or `iniziale` unchanged
// when the chooser is cancelled or the folder cannot be read ("Impossibile accedere
// all'unità specificata" with the reason). `modo` -1 seeds the chosen folder as a jobs
// folder (PreparaCartellaLavori) before returning it; 0 chooses any folder.
QString SelezionaDirectory(const QString& iniziale, const QString& titolo, int modo);

// Seeds a jobs folder: a missing DTMWORK.DBW is created with one record ESEMPIO (the
// general data of the current archive's ESEMPIO when it has one), and the sample job's
// tables and single sections of the current jobs folder are copied where missing. Tells the
// user about files not copied; false then.
bool PreparaCartellaLavori(const QString& cartella);
