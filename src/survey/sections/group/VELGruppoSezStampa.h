#pragma once
// The printouts of the current job's section group (the register <job>.veg): the list of
// its sections (number, name, points, origin, file date) and the points of every section
// with the chosen fields, to the printer through the text-report markup or to the text file
// <text output folder><job>_GruppoSezioni.txt that opens in the editor. A field a section
// lacks prints an empty cell; a value wider than its text-file cell is never cut into a
// wrong number: the cell is filled with "*".
#include "survey/sections/store/VELSezioniStampa.h"

#include <QString>
#include <QStringList>

class Tabella;

// The model columns of the group's sections and their display names, each display name once
// in the order first met (register order, then column order); false when the register does
// not open.
bool ModelliGruppoSez(const QString& nomeLavoro, QStringList& colonne, QStringList& nomi);

// "&LISTA SEZIONI DEL GRUPPO...": true when the register could not be opened.
bool StampaListaGruppoSez();
QStringList RigheListaGruppoSez(const Tabella& registro, const QString& lavoro);

// The data of every section: `campi` the fields in column order, empty for the fields the
// user ticks. 0 printed or written, 1 / 2 the dialog cancelled (ticked / fixed), 3 the
// register does not open.
int StampaDatiGruppoSez(QStringList campi);
// The fields of the fixed formats: PUNTO, then EST and NORD (formato 1) or DPROG and DPARZ
// (formato 2), then the group's model columns.
QStringList CampiFormatoGruppoSez(int formato);

// The lines of each output over the register's sections.
QStringList RigheStampaDatiGruppoSez(const Tabella& registro, const QString& lavoro,
                                     const QStringList& campi, int decCoord, int decDist);
QStringList RigheFileDatiGruppoSez(const Tabella& registro, const QString& lavoro,
                                   const QStringList& campi, int decCoord);
// <text output folder><job>_GruppoSezioni.txt.
QString FileStampaGruppoSez();
