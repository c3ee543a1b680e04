#pragma once
// Saving a job to any folder and loading a saved job into the jobs folder. A saved job is the
// job's own table files plus <JOB>.ves, a one-record copy of its record in the jobs archive,
// so that a load brings its general data back too.
#include "platform/ImpostazioniIni.h"
#include "survey/jobs/VELFunzioni.h"

#include <QString>

namespace ZovIni {
// The job file a load takes without asking, when set: the job exchange sets it for the time
// of loading a job it downloaded.
inline constexpr Impostazione<QString> PercorsoServer{FileImpostazioniRilievo, "IMPORTCARTELLA",
                                                      "PercServer", ""};
} // namespace ZovIni

// Saves the job to a folder the user chooses: its archive record as <JOB>.ves, its tables
// and single sections. Nothing for the jobs folder itself or a cancelled choice.
void SalvaLavoro(const QString& nomeLavoro);

// Loads a saved job (its .ves, or a .vew without one) into the jobs folder and registers it
// in the jobs archive; the file is ZOV.ini [IMPORTCARTELLA] PercServer when set, else the one
// the user chooses. A job already in the archive is loaded under another name or not at all,
// never over the existing one. The loaded job does not become current.
void CaricaLavoro();
