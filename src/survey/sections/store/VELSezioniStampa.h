#pragma once
// The two printouts of the current job's sections: the list of the section tables of the
// jobs folder (name, points, size, date and time) and the points of one section in one of
// three layouts, to the printer through the text-report markup or to a text file of the
// text output folder that opens in the editor.
#include <QList>
#include <QString>
#include <QStringList>

class Tabella;

// The list of the section tables: after the question "Si desidera la stampa solo del
// lavoro impostato?", the current job's (<job>_*.vez) or every one of the jobs folder
// (*.vez), sorted by name (ordine 1 and any value but 2 and 3), size (2) or date (3), handed
// to the print dialog.
void StampaListaSezioni(int ordine);
// The lines of that list: the files are sorted ascending by the exchange sort, which may
// swap files of equal key; a table that does not open counts -1 points. Date and time in
// the locale's short date and long time (without the time zone).
QStringList RigheListaSezioni(bool soloLavoro, int ordine);

// One field the data of a section can print.
struct CampoStampaSezione {
    QString Campo;        // the table's field
    QString Voce;         // the item of the dialog's field list
    QString Chiave;       // its key in ZOV.ini [TESTI-DATISEZIONE]
    QString Titolo;       // the report's caption (";" breaks it)
    QString TitoloFile;   // the text file's caption
    int Larghezza = 0;    // the report's relative width
    QString Allineamento; // "D", "S", or "R" with the decimals of the field's kind
    bool Modello = false;
};
// Every field in the order of the dialog's list and of the printout: PUNTO, PUNTOBC, EST,
// NORD, the model columns (with their display names), DPARZ, DPROG, EXP_EST, EXP_NORD,
// EXP_D_PROG, NOTA. `decCoord` and `decDist` are the decimals of the R columns.
QList<CampoStampaSezione> CampiStampaSezione(const QStringList& modelli, const QStringList& nomi,
                                             int decCoord, int decDist);

// What the dialog "Stampa dati sezione" chose.
struct SceltaStampaSezione {
    QString NomeSez; // the section's table base name
    int DecCoord = 3, DecDist = 3;
    int TipoStampa = 0;   // 0 printer, 1 text file
    QList<bool> Spuntati; // layout 1: the items of the field list ticked
};

// The data of one section: 0 printed or written, 1 cancelled, 2 a layout outside 1 to 3
// ("Operazione sconosciuta" and "Impossibile continuare"), 3 the section does not open
// ("Attenzione: impossibile aprire la sezione"). Layout 1 the fields ticked, 2 PUNTO, EST,
// NORD and every model, 3 PUNTO, DPROG, DPARZ and every model. The text file is
// <text output folder><job>_<section>.txt, opened in the editor.
int StampaDatiSezione(int formato);
// The fields of a layout among all of them (CampiStampaSezione).
QList<CampoStampaSezione> CampiFormatoSezione(int formato, const QList<CampoStampaSezione>& tutti,
                                              const QList<bool>& spuntati);
// The lines for the printer: each model's cell with `decCoord` decimals, empty when unknown;
// every other cell the field's text.
QStringList RigheStampaDatiSezione(const Tabella& sezione, const QString& nome,
                                   const QList<CampoStampaSezione>& campi, int decCoord);
// The lines of the text file: columns (81 - n) div n characters wide, or as wide as their
// longest value, so that no value is ever cut; values right-aligned, an unknown elevation
// blank.
QStringList RigheFileDatiSezione(const Tabella& sezione, const QString& nome,
                                 const QList<CampoStampaSezione>& campi, int decCoord);
