#pragma once
// Bringing the tables of existing jobs to the present table definitions of STRUCT.INF: for
// each table an empty one is made from its definition, the job's records are appended field
// by field (new columns stay empty, dropped ones are lost), and the result takes the job's
// table's place; a missing table is created empty. The job's elevation models (its QUOTAn
// columns in the points table and in every single section) are carried over with their
// values. The templates are built in the temporary folder, a fresh one for each table and
// each section. The new tables replace the job's all together (TransazioneLavoro): when one
// cannot be written, every table keeps its old file and is reported "non aggiornato".
//
// Afterwards every triangle corner and line end is looked up among the job's points: each
// name that is no point is reported with its row, and such a job is never reported as
// updated.
#include <QString>
#include <QStringList>

// Rebuilds the tables of one job, after putting right what an interrupted change left
// (RecuperaLavoro; a job that cannot be put right is not touched); `numero` is its place in
// the list (shown in the wait window). `rapporto` gets one " - <text>\n" entry per remark
// and the outcome last. Always 1.
int AggiornaStrutturaLavoro(const QString& nomeLavoro, int numero, QString& rapporto);

// Every triangle corner and line end of the job `base` (its folder and name) that names no
// point of the job, blank names included: one line each ("Punto %s del triangolo alla riga %s
// non trovato", "Punto %s della linea alla riga %s non trovato"), at most 500, then how many
// more. The number found; 0 when the points table does not open.
int ControllaRiferimentiPunti(const QString& base, QStringList& righe);

// The selected job of the job dialog, then its report in the text window.
void VerificaLavoroSelezionato();
// Every job of the job dialog's list after the question (none when the dialog's
// TagVerificaTutto is set), then their report in the text window.
void VerificaTuttiLavori();
