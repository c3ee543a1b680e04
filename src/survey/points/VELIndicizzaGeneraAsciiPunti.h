#pragma once
// The work of the window TFinIndicizzaGeneraAsciiPunti, apart from its widgets: the
// renumbering of a job's points (new consecutive names, carried into the boundary and break
// lines <job>.vec and the triangles <job>.vet), the re-indexing (the points table put in the
// order of a key) and the export of the points to a text file in one of six layouts.
//
// Every table and file is replaced whole: the new one is written under a temporary name and
// renamed over the old one only when complete. Refusals and failures are told to the user
// here, in the words the window shows; the window only follows up with its grid.
#include <QString>
#include <QStringList>

#include <vector>

class Tabella;

// ---- Renumbering ------------------------------------------------------------------------

// Names the points of the open points table with the trimmed `prefisso` followed by their
// record number (1 for the first): every point, or, when `modello` names a model column,
// only those with a known elevation in it (the others keep their names). Every reference of
// the job's lines and triangles (in the jobs folder) to an old name, compared upper-cased
// and trimmed, takes the new name of the first point that had it; every reference is
// written back upper-cased and trimmed. A blank name refers to no point.
//
// Refused before anything changes, with a message naming the point: a new name longer
// than the name fields, a new name equal to a name kept by a point outside the model, a
// lines or triangles table that exists but cannot be opened (a missing one holds no
// reference). The three tables are written together (TransazioneLavoro): when one cannot be
// written none is, the user is told the reason, and the points table is read again from its
// file. True when all are written.
bool RinumeraPunti(Tabella& punti, const QString& lavoro, const QString& prefisso,
                   const QString& modello);

// ---- Re-indexing ------------------------------------------------------------------------

// One choice of the re-indexing key: its caption and the field it orders by.
struct ChiaveIndicePunti {
    QString Voce;
    QString Campo;
};

// The choices: "Annulla indici" (ORDINE), "Nome punto" (NUM), "Descrizione" (DESCRIZION),
// "Coordinata Est" (EST), "Coordinata Nord" (NORD), then, in field order, every model
// column of the table under its display name and every note column as "Nota <display name
// of its model>". Each carries its field, so a model whose name begins with "nota" is still
// ordered by its elevations.
std::vector<ChiaveIndicePunti> ChiaviIndicePunti(const Tabella& punti, const QString& lavoro);

// Re-orders the points table file `percorso` (which must not be open) by `campo`, ascending,
// equal keys in the sequence of ORDINE: first ORDINE is renumbered 1..n, the points that
// had one in its order, then the new ones (ORDINE 0) in table order, so that ordering by
// ORDINE gives back the order of the first re-indexing. The work goes on a copy in the
// temporary folder (IND_XXX2.TMP), which replaces the table only when complete: on any
// failure (told to the user as step 1 to 4) the table is exactly as it was. True when done.
bool IndicizzaPunti(const QString& percorso, const QString& campo);

// ---- ASCII export -----------------------------------------------------------------------

// The layouts of the export, in the order of their choice.
enum FormatoAsciiPunti {
    AsciiEstNordQuota = 0,
    AsciiNordEstQuota = 1,
    AsciiNumEstNordQuota = 2,
    AsciiNumNordEstQuota = 3,
    AsciiVirgoleNota = 4, // 2,Num,Est,Nord,Quota,HPrisma,Nota,
    AsciiBarreNota = 5,   // 2|Num|Est|Nord|Quota|HPrisma|Nota|
};
// Their captions, in that order.
QStringList FormatiAsciiPunti();

// The lines of every point of the open table, in table order, with the elevations of the
// model columns `modelli` (and, in layouts 4 and 5, their notes; a model without a note
// column gives an empty note). Numbers in their shortest decimal form; an unknown elevation
// is written 999999.999, as the tables hold it, so that reading the file back keeps it
// unknown.
QStringList RigheAsciiPunti(const Tabella& punti, const QStringList& modelli, int formato);

// Writes the lines to `file` (Windows-1252), through a temporary file renamed over it; false
// when it could not be written (an old file then stays as it was).
bool GeneraFileAsciiPunti(const Tabella& punti, const QStringList& modelli, int formato,
                          const QString& file);
