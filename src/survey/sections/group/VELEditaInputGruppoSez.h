#pragma once
// The computing side of the section group window (TFinEditaInputGruppoSez): the backups it
// takes of the register <job>.veg and of the job's sections while it is open, the checks of
// the register's rows, and the operations on every section of the group at once (duplicate
// the group into another job, empty or delete it, reverse every section, delete points by
// ranges, change elevations, copy a model, search an elevation, cut the unelevated ends,
// set the distances). Each works on the register the window holds open; a section is opened
// for the time it is processed, and one that does not open is told ("Attenzione: impossibile
// aprire la sezione %s") and skipped.
#include "survey/points/VELEditaInputPunti.h"
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Tabella;

// ---- Backups ----------------------------------------------------------------------------

// The group as it was when the window opened: the register copied to <temp><job>.olg, every
// section <job>_NNN.vez to <temp><job>_NNN.olz (only three digits after the job's name, so
// that job ROAD never takes ROAD_2_001.vez), and any other file the register names (which
// the delete of the group may remove); the job's section files of that moment.
struct CopiaSicurezzaGruppo {
    CopiaSicurezzaEditor Copia;
    QStringList SezioniIniziali;
};
// False after telling the user when a copy could not be written (none is left): the window
// must then not open, since Annulla could not undo its changes.
bool PrendiCopiaSicurezzaGruppo(CopiaSicurezzaGruppo& copia);
// Puts every copy back (each through a temporary file, all together), removes the job's
// section files made since the copies were taken, and the copies. The register must be
// closed. False when the tables could not be restored (the user was told; copies kept).
bool RipristinaCopiaSicurezzaGruppo(const CopiaSicurezzaGruppo& copia);
void EliminaCopiaSicurezzaGruppo(const CopiaSicurezzaGruppo& copia);

// ---- Register ---------------------------------------------------------------------------

// The titles of the grid's nine columns, ZOV.ini [EDITAINPUTMANUALE] GruppoSezTitoloC0 .. C8
// ("Nome sezione", "Distanza", "Area scavo", "Area riporto", "Area", "Scavo", "Riporto",
// "Volume", "Origine" when unset).
QStringList TitoliGrigliaGruppoSez();
// SEZIONE of every live row of the register, in order, trimmed.
QStringList SezioniGruppo(const Tabella& registro);
// The display names of the model columns of every section the register lists, without
// repetitions, in order of first appearance.
QStringList ModelliGruppoSez(const Tabella& registro, const QString& nomeLavoro);
// Whether `file` (a path) is a section of job `nomeLavoro` in the jobs folder:
// <job>_NNN.vez, three digits, case ignored.
bool SezioneDelLavoro(const QString& file, const QString& nomeLavoro);
// The checks of a destination or partner job file, in their order; the message of the first
// that fails (with `messaggioCorrente` when it is the current job), empty when all pass.
QString ControllaFileLavoro(const QString& file, const QString& estensione,
                            const QString& nomeLavoro, const QString& messaggioInesistente,
                            const QString& messaggioErrato, const QString& messaggioCorrente);

// ---- Register operations ----------------------------------------------------------------

// Copies every section of the register into job `destinazione` (a name of the jobs folder)
// under its first free names, in order, and registers each there; `aggiungi` keeps the
// destination's rows, otherwise the files its rows name are deleted and its rows removed
// first; the copies, the register and the removals in one commit of the destination job. A
// source that cannot be copied is told and gets no row. The number of sections copied; -1
// when the destination's register could not be made or opened, or the commit made (told: the
// destination is then as it was).
int DuplicaGruppoSez(const Tabella& registro, const QString& destinazione, bool aggiungi);
// Whether `registro` (a path) exists and holds at least one row.
bool RegistroConRighe(const QString& registro);

// Item 0 removes every row; 1 empties every section; 2 deletes every section's file and
// removes every row, the files and the register in one commit of the job (the register is
// open again on its file after). False (told) when the register could not be written or the
// commit made.
bool CancellaGruppoSez(Tabella& registro, int tipo);

// Every section of the register reversed.
void RovesciaGruppoSez(const Tabella& registro, const QString& nomeLavoro);

// DISTANZA of every row, the first one included. False when a row could not be written.
bool ImpostaDistanzaGruppoSez(Tabella& registro, double distanza);

// ---- Point and elevation operations -----------------------------------------------------

// Runs `operazione` on every section of the register, opened exclusively and closed after;
// a section that does not open is told and skipped. `operazione` returns false to end the
// run. Between sections the wait window, if the caller opened one, is advanced.
void PerOgniSezioneGruppo(
    const Tabella& registro,
    const std::function<bool(Tabella& sezione, const QString& nome)>& operazione);
// The same for an operation that changes the sections: each runs on a copy in the temporary
// folder, and the copies replace the sections in one commit of the job (`operazione` names
// it to the user should it be interrupted), so that a stop leaves every section as it was
// or every one changed. A section named twice is changed once. False (told) when the commit
// could not be made: the sections are then as they were.
bool CambiaOgniSezioneGruppo(
    const Tabella& registro, const QString& operazione,
    const std::function<bool(Tabella& sezione, const QString& nome)>& cambia);

// Points deleted by ranges: plan criteria as given; elevation criteria on `modello` (a
// display name) or, when empty, on every model of each section. A section lacking the
// chosen model keeps its points. False (told) when the model names no column.
struct CriteriGruppo {
    std::optional<IntervalloValori> Est, Nord, Quota;
    QString Modello;
};
bool CancellaPuntiGruppoSez(const Tabella& registro, const CriteriGruppo& criteri,
                            const QString& nomeLavoro);
// The known elevations of `modello` (display name; empty: every model) changed as
// `modifica` says in every section; a section whose results do not fit is told and left as
// it was.
void AmplificaQuoteGruppoSez(const Tabella& registro, const QString& modello,
                             const ModificaQuote& modifica, const QString& nomeLavoro);
// The first model number that no section of the register holds.
int NumeroModelloLiberoGruppoSez(const Tabella& registro);
// Model `da` copied, changed, into model `a` (display names) of every section; `a` empty:
// into a new model column of the same number in every section. A section lacking a column
// is told and left as it was.
void CopiaStratoGruppoSez(const Tabella& registro, const QString& da, const QString& a,
                          const ModificaQuote& modifica, const QString& nomeLavoro);
// The report of the search of elevation `quota` (typed as `testo`) in `modello` (display
// name; empty: every model): the three heading lines, then one line per point and matching
// model. Only the heading when nothing was found.
QStringList RicercaQuotaGruppoSez(const Tabella& registro, double quota, const QString& testo,
                                  const QString& modello, const QString& nomeLavoro);
inline constexpr int RigheTitoloRicercaQuota = 3;
// The points without any known elevation deleted from both ends of every section.
void TagliaPuntiGruppoSez(const Tabella& registro);
// The same on one open section: the count deleted, -1 when it could not be packed.
int TagliaPuntiNonQuotati(Tabella& sezione);

// ---- Sum and previous-version import ----------------------------------------------------

// The partner in job `altroLavoro` of the section file `sezione` of job `nomeLavoro`: the
// other job's name followed by what follows the job's name in the file name (ROAD_A_004.vez
// of job ROAD_A pairs with DESIGN_004.vez of DESIGN). Empty when the name does not begin
// with the job's.
QString SezioneCompagna(const QString& sezione, const QString& nomeLavoro,
                        const QString& altroLavoro);
// Every section of the register with a partner in job `altroLavoro` (jobs folder) takes the
// partner's points at their progressive plus `scostamento`, its models into the columns of
// the same names (a known value never replaced by an unknown one), then plan coordinates
// along the section and the check in mode 2. A section without a partner file stays as it
// was, silently; one that does not open is told.
void SommaGruppoSez(const Tabella& registro, const QString& altroLavoro, double scostamento,
                    const QString& nomeLavoro);
// Imports the previous version's group `fileGruppo` (an rg*.dbf register whose SEZIONE names
// section files of its own folder): each old section becomes a new section of the job under
// its first free name, its current elevation QUOTA into the model `attuale` and its design
// elevation QUOTA_PR into `progetto` (display names; empty: a new model, numbered alike in
// every section of the group), and a row appended to the register with the old row's
// distance, areas, volumes and origin. A section that is missing or does not open is told
// and leaves nothing behind. The new sections and the register change together
// (TransazioneLavoro): the register table then goes on with its file as it stands. False,
// after "Errore durante l'import del gruppo (1)", when the file is no table with a SEZIONE
// field, and false after the reason when the change could not be made: nothing is written
// then, and display names given to new models go back.
bool ImportaGruppoSezVelmar8(Tabella& registro, const QString& fileGruppo, const QString& attuale,
                             const QString& progetto, const QString& nomeLavoro);
