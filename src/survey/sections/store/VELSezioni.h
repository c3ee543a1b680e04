#pragma once
// The tables of a job's cross sections, as every section feature makes and names them:
// - the register <job>.veg (created with the job), one row per section: SEZIONE its file name
//   with the extension, ORIGINE how it was made, DISTANZA its distance from the previous
//   section, and the areas and volumes that only the group computation fills;
// - one single-section table <job>_<suffix>.vez per section in the jobs folder, one row per
//   point along it, with a pair QUOTAn / E_QUOTAn (elevation, its input expression) for each
//   elevation model n of the job; 999999.999 is an unknown elevation.
// A section file no register row names is "free": the chooser lists it, the group
// computations and the plan of sections do not see it. After every edit a section is put
// in order by ControllaSezioni (survey/jobs/VELControlloSezioni.h); the model columns are
// added and dropped by AggiungiModelloSezione and EliminaModelloSezione (VELModelli.h); new
// names come from CercaNomeSezioneLibero (VELRicerche.h).
#include "foundation/AvvisoCalcolo.h"

#include <QString>

#include <optional>

class Tabella;

// The section the last section command worked on, by name (the file name without folder and
// extension): what the chooser returned to it.
extern QString SezioneCorrente;

// The ORIGINE of a section the chooser lists without a register row.
inline const QString OrigineSezioneLibera = QStringLiteral("Libera");

// The table of section `nome` in the jobs folder: <jobs folder><nome>.vez.
QString FileSezione(const QString& nome);

// Creates an empty section table at `percorso` for the models of job `nomeLavoro`: the fields
// of [SINGOLA_SEZ] of STRUCT.INF, without QUOTA1 and E_QUOTA1 when the job's points table has
// no QUOTA1, and QUOTAn / E_QUOTAn for every numbered model column QUOTAn of the points
// table, in its order (AggiungiModelloSezione, which names a model the job has left nameless).
// The table is built in the temporary folder and copied over `percorso` only when complete,
// so that on any failure a file already there stays as it was, byte for byte; the services
// tell the user their own failures. True when made; the table is left closed.
bool CreaSezioneVuota(const QString& percorso, const QString& nomeLavoro);

// Registers the open section `sezione` of the job, named `nome` (without extension): a row of
// the job's register with SEZIONE nome + ".vez", ORIGINE the creator's code ("PB" points picked
// in the drawing, "AP" the profile of the points archive, "**" a temporary grid section, "A0"
// 3D polylines, "A1" section lines on the TIN or on drawing entities, "GE", "GN" grids along
// East and North) and DISTANZA when the creator has one; the other fields stay empty. The
// section's records and the register row land together (TransazioneLavoro), and the table
// goes on with its file. Not done when the register does not open (a missing one is told to
// the user), the row cannot be written or the change could not be made (the reason given):
// the files are then as they were, and the table still holds its records. Done also when the
// change was decided but could not be finished (the reason given): the next opening of the job
// finishes it, and the table has been closed. The caller shows the reason.
struct SezioneRegistrata {
    bool Fatta = false;
    AvvisoCalcolo Avviso;
};
SezioneRegistrata RegistraSezione(Tabella& sezione, const QString& nomeLavoro, const QString& nome,
                                  const QString& origine,
                                  std::optional<double> distanza = std::nullopt);
