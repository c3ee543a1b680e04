#pragma once
// Elevation models of a job. Every model is one numeric column QUOTAn of the points table
// (and of each single-section table), so all models share the points; a note column NOTAn
// (E_QUOTAn in section tables) may go with it. Triangles and lines of all models share one
// table each, every row naming its model column in the field QUOTA. The display name of a
// model lives in the job's record of the jobs archive, in a field named like the column.
//
// Adding or deleting a model rewrites the whole table: the new one is built complete under
// a temporary name and takes the place of the old one only when it holds every record, so
// a failure at any step leaves the job's table as it was.
#include <QMap>
#include <QString>
#include <QStringList>

class Tabella;
class TransazioneLavoro;

// The value of a model column where the point has no elevation in that model.
constexpr double QuotaSconosciuta = 999999.999;

// Model columns of the table, in table order, trimmed.
int ContaModelliTabella(const Tabella& tabella);
// `punti` may be null: the job's points table is then opened for the purpose.
QStringList LeggiModelliPunti(const Tabella* punti, const QString& nomeLavoro);
QStringList LeggiNomiModelliPunti(const Tabella* punti, const QString& nomeLavoro);
// `sezione` may be null: the section table `<nomeSezione>.vez` of the jobs folder is opened.
QStringList LeggiModelliSezione(const Tabella* sezione, const QString& nomeSezione);
QStringList LeggiNomiModelliSezione(const Tabella* sezione, const QString& nomeSezione,
                                    const QString& nomeLavoro);

// The display name of the model column; the column itself when the job has none for it.
QString LeggiNomeModello(const QString& nomeLavoro, const QString& campo);
// False when the job or its field for the column is missing from the jobs archive.
bool ScriviNomeModello(const QString& nomeLavoro, const QString& nome, const QString& campo);
// The same within a change of the job: the jobs archive with the name joins `transazione`.
// False as above, or when it could not join (the commit then fails and says why).
bool ScriviNomeModello(TransazioneLavoro& transazione, const QString& nomeLavoro,
                       const QString& nome, const QString& campo);
// The column of the model with this display name (case and surrounding blanks ignored),
// or the name itself when the points table has such a column; empty when neither.
QString CercaCampoModello(const Tabella* punti, const QString& nomeLavoro, const QString& nome);
// NOTAn for QUOTAn, empty when the table has no such column.
QString CercaCampoNota(const Tabella& tabella, const QString& campo);
// QUOTA followed by the number of the last model column plus one.
QString CalcolaNuovoCampoModello(const Tabella& tabella);

// Append model `numero` (0: the first free one) filled with `riempimento`, with its note
// column when asked. The table stays open on the rebuilt file. Minus the model number on
// success; 1 model number not available, 2 to 4 the rebuild failed (the user is told).
int AggiungiModelloPunti(Tabella& punti, const QString& nomeLavoro, bool conNota, int numero,
                         double riempimento);
// The same without the display name, the jobs archive untouched: for a working copy of the
// points table that a change writes with the job's other tables, naming the model with them
// (NominaNuovoModello with the change).
int AggiungiModelloPuntiSenzaNome(Tabella& punti, bool conNota, int numero, double riempimento);
// The same built apart: `nuova` becomes a copy of the open points table with model `numero`
// (0: the first free one) added, created under the name `temporaneo`, and the job's table
// is not touched, so that the caller fills it and writes it with the job's other tables
// (TransazioneLavoro), then names the model (NominaNuovoModello). Results as above.
int PreparaModelloPunti(Tabella& punti, bool conNota, int numero, double riempimento,
                        const QString& temporaneo, Tabella& nuova);
// The points table of a job just made, still without rows, created again with its final
// columns in one write: model `togli` and its note left out, then `modelli` appended with
// their notes, each numbered as AggiungiModelloPunti numbers it (a column already there is kept).
// 0 on success; otherwise AggiungiModelloPunti's failures (the user is told).
int RicreaPuntiConModelli(Tabella& punti, const QString& togli, const QStringList& modelli);
// The number of the model column QUOTAn; 0 for the unnumbered QUOTA, or digits missing or not a
// number.
int NumeroModello(const QString& campo);
// A model added without a display name in the jobs archive is named after its column.
void NominaNuovoModello(const QString& nomeLavoro, int numero);
// The same within a change of the job: the jobs archive with the name joins `transazione`, so
// that the name lands with the tables that hold the model, or not at all. True when the model
// keeps the name it has or the archive joined; false when it could not join (the commit then
// fails and says why).
bool NominaNuovoModello(TransazioneLavoro& transazione, const QString& nomeLavoro, int numero);
// The same for several models at once, the archive joining the change once.
bool NominaNuoviModelli(TransazioneLavoro& transazione, const QString& nomeLavoro,
                        const QList<int>& numeri);
// As above for a single-section table, always with the companion column E_QUOTAn; a model
// the section already has is accepted as it is. Failures 1, 3, 4 and 6. The table is rebuilt
// under a temporary name and takes the old one's place in one rename: no copy of the old one is
// left behind (earlier versions left "<nomeSezione>.ba$" in the temporary folder).
int AggiungiModelloSezione(Tabella& sezione, const QString& nomeLavoro, int numero,
                           const QString& nomeSezione, double riempimento);
// The same without naming the model: for a change whose commit names it.
int AggiungiColonnaModelloSezione(Tabella& sezione, int numero, const QString& nomeSezione,
                                  double riempimento);
// Drop the model column and its note (E_ companion) column, keeping every record. Minus
// the model number on success; 1 to 3 when the rebuild failed (the user is told).
int EliminaModelloPunti(Tabella& punti, const QString& nomeLavoro, const QString& campo);
int EliminaModelloSezione(Tabella& sezione, const QString& nomeSezione, const QString& campo);
// The same for several models built apart: `nuova` becomes a copy of the open points table
// without the columns `campi` and their note columns, created under the name `temporaneo`, the
// job's table not touched, for a change that writes it with the job's other tables. 0 on
// success; otherwise the failures above (the user is told).
int PreparaSenzaModelliPunti(Tabella& punti, const QStringList& campi, const QString& temporaneo,
                             Tabella& nuova);
// Drops the model from the job: its column and note column from the open points table, the
// points generated from it (after EliminaPuntiGeneratiModello's question), and its lines and
// triangles. The three tables are written together or, after the reason, not at all
// (TransazioneLavoro); the points table stays open on its file. Results as above.
int EliminaModelloLavoro(Tabella& punti, const QString& nomeLavoro, const QString& campo);

// After the user agrees, deletes the points that the computations generated for model
// `numero` (the text QUOTAn in DESCRIZION, not followed by another digit).
void EliminaPuntiGeneratiModello(Tabella& punti, int numero);

// The model display names held in the job's record of the jobs archive, as stored (empty
// ones included): field QUOTAn -> name. Empty when the archive or the record is missing.
QMap<QString, QString> LeggiNomiModelliArchivio(const QString& nomeLavoro);
// Writes them back, field by field; false when the archive could not be written.
bool ScriviNomiModelliArchivio(const QString& nomeLavoro, const QMap<QString, QString>& nomi);
// The same within a change of the job: the archive with the names joins `transazione`; false
// when it could not join (the commit then fails and says why).
bool ScriviNomiModelliArchivio(TransazioneLavoro& transazione, const QString& nomeLavoro,
                               const QMap<QString, QString>& nomi);
// How many consecutive name fields QUOTA1, QUOTA2 ... the jobs archive has: the highest
// model number that can get a display name. 0 when the archive cannot be opened.
int ContaCampiNomiModelli();

// The entry that model lists offer for a model still to be added ("< Nuovo >").
QString VoceNuovoModello();
// The model column of the current job's open points table that a list's entry names; with
// "< Nuovo >" a new model is added (with its note column, every point unknown). Empty when
// the new model could not be added (the user has been told why).
QString ColonnaDestinazione(Tabella& punti, const QString& nome);
// Takes away the model `colonna` that a run added to the current job for "< Nuovo >" and
// stored nothing in (it failed, was cancelled or found nothing), and puts back the display
// names `nomi` read before it was added. False when the points table could not be rebuilt
// (the user is told).
bool TogliModelloNuovo(const QString& colonna, const QMap<QString, QString>& nomi);

// The reference model of the current job's volume results; false when there is none.
bool LeggiModelloRiferimento(QString& campo, QString& nome);
