#pragma once
// Bringing the tables of existing jobs to the present table definitions of STRUCT.INF: for
// each table an empty one is made from its definition, the job's records are appended field
// by field (new columns stay empty, dropped ones are lost), and the result takes the job's
// table's place; a missing table is created empty. The job's elevation models (its QUOTAn
// columns in the points table and in every single section) are carried over with their
// values. The templates are built in the temporary folder, a fresh one for each table and
// each section; a table whose rebuild fails in any step keeps its old file.
#include <QString>

// Rebuilds the tables of one job; `numero` is its place in the list (shown in the wait
// window). `rapporto` gets one " - <text>\n" entry per remark and the outcome last. Always 1.
int AggiornaStrutturaLavoro(const QString& nomeLavoro, int numero, QString& rapporto);

// The selected job of the job dialog, then its report in the text window.
void VerificaLavoroSelezionato();
// Every job of the job dialog's list after the question (none when the dialog's
// TagVerificaTutto is set), then their report in the text window.
void VerificaTuttiLavori();
