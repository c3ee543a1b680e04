#pragma once
// The check of a job's points table and the repairs that follow it (conventions shared
// with the other checks: VELControlloDati.h).
//
// ControllaPunti writes a code into TMP of each row it finds at fault: "1" empty name,
// "2" a name that more than one point bears, "3" a position (East and North exactly) that
// another point shares with no known elevation in common with the first point there
// ("coordinate doppie"), "4" a shared position where, in some model, the elevation is known
// and equal to the first point's ("coordinate uguali"); " " for a row without fault. A row
// keeps the code of the last fault found, so a repeated name at a shared place shows "3"
// or "4". Its result is a bit set: 1 empty names, 2 repeated names, 4 equal coordinates,
// 8 double coordinates; 0 also for an empty table, which gets no line at all; 255 stopped
// by the user; -1 the table lacks NUM, EST or NORD; -2 a value the table refused.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class PuntiLetti;
class Tabella;

// How a line of the list names a row, as the user finds it: by default its record number
// (the row of the points editor's grid); an import names the rows it wrote by their line of
// the file. The points of one name or place are listed in the order of their rows.
using NomeRigaPunti = std::function<QString(int riga)>;

// The table must be open; the caller shows the list ("PTERRORS_" + job).
int ControllaPunti(Tabella& punti, QStringList& errori, const NomeRigaPunti& nomeRiga = {});
// The same on the points the caller read from the table (PuntiLetti, VELControlloDati.h).
int ControllaPunti(Tabella& punti, const PuntiLetti& letti, QStringList& errori,
                   const NomeRigaPunti& nomeRiga = {});
// The same on a table whose every row the caller knows to bear a name of its own, none empty,
// and to stand at a position of its own (an import that kept them so): the same result,
// codes and list, without reading and ordering the rows to look for faults there are not.
int ControllaPuntiDistinti(Tabella& punti, QStringList& errori);

// Deletes every point that shares East and North exactly with an earlier point (order of
// the position key): in mode 3 only the points that also match, in every model column,
// a point kept at that place; in any other mode all of them. The first point of a place is
// always kept. Rows marked deleted before the call and not duplicates are recalled; the
// table is packed. 0 done, 1 the table lacks EST or NORD or could not be packed (told).
int EliminaPuntiDoppi(Tabella& punti, int modo);

// Deletes every point closer in plan than `tolleranza` (strictly) to an earlier point that
// stays, in the order of the position key: of A-B-C with A-B and B-C closer than the
// tolerance but not A-C, A and C stay. Otherwise as EliminaPuntiDoppi.
int EliminaPuntiEntroTolleranza(Tabella& punti, double tolleranza);
// The points EliminaPuntiEntroTolleranza would delete, by row, without deleting them. False
// when the table lacks EST or NORD.
bool SegnaPuntiEntroTolleranza(const Tabella& punti, double tolleranza, std::vector<bool>& vicini);
// The same from the coordinates LeggiCoordinatePunti read, for a caller that needs them too.
void SegnaPuntiEntroTolleranza(const Tabella& punti, const std::vector<double>& est,
                               const std::vector<double>& nord, double tolleranza,
                               std::vector<bool>& vicini);

// True when a live point holds a known elevation in the model column: an import into it may
// overwrite data.
bool ModelloConQuote(const Tabella& punti, const QString& modello);

// True when a live point holds 999999.999 in the column, when the table has no live rows,
// and whenever it cannot be read (missing column included). `punti` may be null: the file
// at `percorso` is then opened for the purpose.
bool ControllaQuoteSconosciute(const Tabella* punti, const QString& percorso,
                               const QString& modello);

// The plan extent of the live points. `punti` may be null: the table `nome` of the jobs
// folder is then opened for the purpose. False done; true when the table cannot be read,
// lacks EST or NORD, or has no live point (the outputs are then 0).
bool CalcolaEstensionePunti(const Tabella* punti, const QString& nome, double& maxEst,
                            double& maxNord, double& minEst, double& minNord);
