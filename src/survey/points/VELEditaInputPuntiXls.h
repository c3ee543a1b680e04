#pragma once
// The import of points from a spreadsheet (Tag 100 of the points editor) without its page.
// The sheet is a dBase IV table, as spreadsheet programs of old saved it, or an .xlsx
// workbook, whose first sheet the converter xlsx2csv (Debian package xlsx2csv) turns into
// comma-separated text. Its columns are matched by name to the fields of the points table:
// EST and NORD (required), NUM, each QUOTAn a model (added to the job when it lacks it) with
// its note NOTAn, DESCRIZION. A point at a position the table holds updates that point. A row
// with a value that is no number or a name the name column cannot hold is refused whole and
// listed, and the reading goes on (VELResocontoImportazione.h). An elevation cell left empty is
// the unknown one: such points, and the notes longer than the note column, are counted and
// listed.
#include "platform/ImpostazioniIni.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QList>
#include <QString>
#include <QStringList>

class Tabella;

// A sheet as text: its column names (upper case) and its rows, one value per column.
struct FoglioDati {
    QStringList Colonne;
    QList<QStringList> Righe;
};

// Reads the sheet at `percorso`, a dBase table or an .xlsx workbook. False with the message
// to show in `errore`.
bool LeggiFoglioDati(const QString& percorso, FoglioDati& foglio, QString& errore);

struct RichiestaInputXls {
    QString Cartella; // ending with "/"
    QString File;
    bool CancellaDati = false;
    bool PuntoSenzaNum = false;
    bool AggDBInfo = true;
};

// The folder and the choice an import keeps for the next one, ZOV.ini [INPUTXLS].
extern const GruppoImpostazioni<RichiestaInputXls> ImpostazioniInputXls;

struct RisultatoInputXls {
    bool Modificato = false;
    ResocontoImportazione Resoconto; // the rows read, the points, the rows refused
};

// The import into the open points table, with its checks, question, wait window, the
// settings written to [INPUTXLS], the points check and its list, and the model-info rows.
RisultatoInputXls ImportaFileXls(Tabella& punti, const RichiestaInputXls& richiesta);
