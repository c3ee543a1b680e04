#pragma once
// The current job written for the handheld field edition: one text file <job>.vce in the
// text-output folder with every model's points and all triangles, each model under its
// display name, so that the device can show every surface.
#include <QString>

// Where the current job's export file goes.
QString FileEsportazionePalmare();

// Writes the current job's export file as `file`, under a temporary name put in place only
// once complete; false when it could not be written (the earlier file stays). A missing points
// or triangles table is told and its section left out.
bool ScriviFilePalmare(const QString& file);

// Writes the export file under a temporary name put in place only once complete (a write
// error keeps the earlier file and is told), then offers to open it read-only. A missing
// points or triangles table is told and its section left out.
void EsportaLavoroPalmare();
