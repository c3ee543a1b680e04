#pragma once
// The check every feature runs after it changes a single cross section (a <job>_NNN.vez
// table): what the user typed in the active input page of the section editor becomes the
// other representations of each row, the rows are put in progressive-distance order,
// rows at one distance are merged on request, and the points are renumbered and measured
// again from their coordinates.
//
// Input modes (the editor's page): 0 everything as it stands, 1 rows naming archive points
// (PUNTOBC), 2 coordinates, 3 partial distances, 4 progressive distances, 5 expressions of
// the coordinates, 6 expressions of the progressive distance; any other value is 0. Model
// columns are the section's own QUOTAn, their expressions E_QUOTAn.
//
// The error list belongs to the caller; the check appends "Controllo sezioni:" and one
// "Punto %s non trovato alla riga %s" per archive point not found (that row's TMP
// becomes "1"; mode 1 first clears the marks an earlier lookup left). Names are found
// through an index of the points' names (trimmed, upper case, the first live row of a
// name), so a section of as many rows as the job has points costs no more than reading
// both. There is no wait window, no Esc and no limit.
#include <QString>
#include <QStringList>

#include <functional>

class Tabella;

// The section table must be open. Result: the number of points not found (mode 1; 0 in the
// others); -1 when mode 1 could not open the job's points table (the user is told, the
// section is unchanged; the other modes never open it); -2 after an unexpected error (three
// lines in the list; rows written before it stay written). An empty section stays empty,
// result 0.
int ControllaSezioni(int modo, const QString& nomeLavoro, Tabella& sezione, QStringList& errori,
                     bool unisci);

// The two rows that place row `riga` of a section of `righe` rows on their line, among the
// rows `conCoordinate` accepts: the nearest before and after it; with none before, the two
// nearest after it; with none after, the two nearest before it. False (and -1 for a row not
// found) when there are not two.
bool RigheRiferimentoSezione(int righe, int riga, const std::function<bool(int)>& conCoordinate,
                             int& s, int& t);

// Gives coordinates to the rows that have none (EST and NORD both 0) from their DPROG:
// along East from the origin when no row has coordinates, along East through the one row
// that has them, otherwise on the line through the nearest rows with coordinates around
// (or before, or after) each. False when a value could not be written.
bool CalcolaCoordinateSezione(Tabella& sezione);

// In a table sorted by DPROG, merges each row into the next at the same distance (within
// the tolerance) when no model holds two different known elevations there: the later row
// stays, taking the earlier one's name, coordinates, known elevations and codes. False when
// a value could not be written or the table not packed.
bool UnisciPuntiCoincidentiSezione(Tabella& sezione, const QStringList& modelli);
