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
// Afterwards every broken reference is reported with its row, and such a job is never
// reported as updated: a corner of a live triangle or an end of a live line that names no
// live point (a deleted point's record is no point), and a live row of the section register
// that names no section file.
#include <QString>
#include <QStringList>

// Rebuilds the tables of one job, after putting right what an interrupted change left
// (RecuperaLavoro; a job that cannot be put right is not touched); `numero` is its place in
// the list (shown in the wait window). `rapporto` gets one " - <text>\n" entry per remark
// and the outcome last. Always 1.
int AggiornaStrutturaLavoro(const QString& nomeLavoro, int numero, QString& rapporto);

// Every corner of a live triangle and end of a live line of the job `base` (its folder and
// name) that names no live point of the job, blank names included: one line each ("Punto %s del
// triangolo alla riga %s non trovato", "Punto %s della linea alla riga %s non trovato"), at most
// 500, then how many more. The number found; 0 when the points table does not open.
int ControllaRiferimentiPunti(const QString& base, QStringList& righe);
// Every live row of the section register of the job `base` whose SEZIONE names no file of the
// job's folder, a blank name included: one line each ("Sezione %s della riga %s del registro
// non trovata"), at most 500, then how many more. The number found; 0 when the register does
// not open.
int ControllaRiferimentiSezioni(const QString& base, QStringList& righe);

// The selected job of the job dialog, then its report in the text window.
void VerificaLavoroSelezionato();
// Every job of the job dialog's list after the question (none when the dialog's
// TagVerificaTutto is set), then their report in the text window.
void VerificaTuttiLavori();
