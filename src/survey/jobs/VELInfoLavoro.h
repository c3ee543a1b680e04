#pragma once
// The model-info table <job>.vef of the current job: one row per elevation model (the
// QUOTAn columns of the points table) with its display name, a free description and date,
// the plan and inclined areas of its triangles and the parameters of the design surface
// that made it. Every feature that adds, removes or renames a model calls
// AggiornaInfoModelli afterwards; the drawing features take a model's label from
// LeggiEtichettaModello. This unit is the table's only keeper: the dialog TFinInfoLavoro
// shows it through these routines.
//
// Columns: CAMPO (the model column, the row's key), NOME, DESCR, DATA, A_PIANA, A_INCL,
// INCL_X, INCL_Y, BAR_X, BAR_Y, BAR_Z, Q_COMP, M_INCL_X, M_INCL_Y, ORIGINE.
#include <QString>
#include <QStringList>

class Tabella;

// Whether deleting a row of the model-info grid asks first. Set by the dialog's Imposta
// (the points editor's settings form), false at program start, never stored.
extern bool ConfermaCancellazione;

// Keeps the rows in step with the model columns: rows of columns that are gone are
// deleted and the table packed; each model's row takes the model's display name (NOME),
// and a model without a row gets one with CAMPO and NOME only. DESCR, DATA and the other
// columns of existing rows stay. `info` null: the current job's <job>.vef is opened here
// and closed at the end; `punti` null: the models are read from <job>.vew. A missing table
// is told to the user and nothing changes.
void AggiornaInfoModelli(Tabella* info, const Tabella* punti);
// The same on the open table alone, for the models `modelli`, nothing saved: for a change
// that writes the table with its other tables. The rows of columns that are gone are only
// marked deleted: the change's copy of the table leaves them out (".NOT. DELETED()").
void AllineaInfoModelli(Tabella& info, const QStringList& modelli);

// Decimals of the area columns: the fourth part of STRUCT.INF [INFO] C8 (0 when it is not a
// number).
int DecimaliAree();

// Sums, for each row, the AREA and AREA_INCL of the triangles whose QUOTA is the row's
// CAMPO into A_PIANA and A_INCL, each triangle's value first rounded (half to even) to the
// decimals of STRUCT.INF [INFO] C8, so that the totals equal the sum of the areas shown; a
// model without triangles gets 0. One pass over the triangles whatever the number of
// models. Null tables are opened on the current job's <job>.vef / <job>.vet and closed.
void AggiornaAreeInfoModelli(Tabella* info, const Tabella* triangoli);

// The label of a model for layer names, legends and titles: the model column itself,
// unless the job's model-info row for it (CAMPO trimmed and upper case equal to `campo` as
// given) has a DESCR or DATA; then NOME, then "  " + DESCR, then "  " + DATA, each part
// added only while the label stays under 30 characters (the date only when the description
// fitted). `info`, when given, is reopened on <job>.vef and closed on return.
void LeggiEtichettaModello(Tabella* info, const QString& campo, QString& etichetta);
QString EtichettaModello(const QString& campo);

// Print destinations of the dialog (ZOV.ini [INFO] TipoStampa).
enum TipoStampaInfo { StampaInfoStampante = 0, StampaInfoTesto = 1, StampaInfoFoglio = 2 };
int LeggiTipoStampaInfo();
void ScriviTipoStampaInfo(int tipo);

// The title of every printout: "Informazioni relative agli Strati/Modelli del lavoro <job>".
QString TitoloStampaInfo();
// The report in the "§" markup for the printer: two columns Parametro/Valore, the title,
// then per row a blank line and thirteen parameter lines.
QStringList RigheRapportoInfo(const Tabella& info);
// The lines of the text file (labels padded to 20, values padded and cut to their width) or
// of the spreadsheet file (label, tab, value): the title, then per row an empty line and
// thirteen lines.
QStringList RigheFileInfo(const Tabella& info, bool foglio);
// <text output folder><job>_Info.txt or .xls.
QString FileStampaInfo(bool foglio);

// Prints the table to the destination: the print dialog, or the file written (Windows-1252)
// and opened (the text viewer; the spreadsheet after the question "Editare il file
// %s_Info.xls?"). A file that cannot be written is told to the user.
void StampaInfoLavoro(const Tabella& info, int tipo);

// The backup the dialog restores on Annulla: <temporary folder><job>.olf, a fresh copy of
// <job>.vef. False (the user told why) when the copy could not be made: the dialog must
// then not open, since Annulla could not undo its edits.
bool CopiaSicurezzaInfo();
// Puts the backup back over <job>.vef (which must be closed); false when it failed.
bool RipristinaInfo();
// <jobs folder><job>.vef of the current job.
QString FileInfoLavoro();
