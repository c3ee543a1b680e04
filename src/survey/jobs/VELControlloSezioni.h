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
// becomes "1"). There is no wait window, no Esc and no limit.
#include <QString>
#include <QStringList>

class Tabella;

// The section table must be open. Result: the number of points not found (mode 1; 0 in the
// others); -1 when the job's points table could not be opened (the user is told, the
// section is unchanged); -2 after an unexpected error (three lines in the list; rows
// written before it stay written). An empty section stays empty, result 0.
int ControllaSezioni(int modo, const QString& nomeLavoro, Tabella& sezione, QStringList& errori,
                     bool unisci);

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
