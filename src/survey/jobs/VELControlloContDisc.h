#pragma once
// The check of a job's boundary and break lines (conventions shared with the other checks:
// VELControlloDati.h), the repairs that delete lines, and the menu command that runs one.
//
// ControllaContDisc brings each line's ends (XA, YA, ZA, XB, YB, ZB) back in step with the
// job's points table, the elevation from the line's model column. Codes in TMP: "2" the
// model is not a column of the points table, "4" TPL neither "C" nor "D", "3" both ends
// name one point, "1" an end names no point (it becomes 0, 0, 999999.999), "7" an end
// without a known elevation (also after "1" and "2"); with the lines pass, which runs only
// when the points pass found nothing, "5" two lines of one model joining the same points
// (by name or by coordinates), "6" two lines of one model crossing away from the ends of
// the first. Names are compared trimmed and upper case. Result 0 nothing found, 1 found,
// 255 stopped, -1 the points table missing or held by another (two lines in the list) or
// the table lacks PA or PB, -2 a value the table refused (three lines).
#include <QString>
#include <QStringList>

class PuntiLetti;
class Tabella;

// The line table must be open; the job's points table must not be, unless the caller holds
// it open and gives the points it read from it (`punti`). The caller shows the list
// ("OUTLNERRORS_" + job).
int ControllaContDisc(const QString& nomeLavoro, Tabella& linee, bool tutte, QStringList& errori,
                      const PuntiLetti* punti = nullptr);

// Deletes the lines of the table at the path whose PA and PB are one name (trimmed, upper
// case) and packs it. 0 done; 1 the table could not be opened or rewritten (told).
int EliminaContDiscPuntiUguali(const QString& percorso);

// Deletes the current job's lines that end on a name no live point bears (trimmed, upper
// case: the rule of the check) and packs the table. A table that does not open ends it
// silently.
void EliminaContDiscOrfani();

// The menu command "CANCELLA CONT/DISC CON PUNTI UGUALI": after the user agrees,
// EliminaContDiscPuntiUguali on the current job's line table.
void CancellaContDiscPuntiUguali();
