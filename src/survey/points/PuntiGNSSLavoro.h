#pragma once
// The points of a GNSS processing written into the current job, and their renumbering.
#include "foundation/AvvisoCalcolo.h"
#include "gnss/NBImpElabNBPP.h"

#include <QString>
#include <QStringList>
#include <vector>

// Whether the current job's points table holds records; false also when it cannot be held.
bool LavoroConPunti();

// The model column a GNSS load goes into and its note column: the job's model named `nome`,
// or, with `nuovo`, a model made for the load (Nuovo then true). Modello is empty when there is
// none to load into: a points table that did not open has been told, a model that could not be
// made gives its message.
struct ModelloCaricamentoGPS {
    QString Modello, Nota;
    bool Nuovo = false;
    AvvisoCalcolo Avviso;
};
ModelloCaricamentoGPS PreparaModelloCaricamentoGPS(const QString& nome, bool nuovo);
// A model made for a load that received no point goes again, so that no model of unknown
// elevations stays behind a load that imported nothing; what the user is told of it.
AvvisoCalcolo EliminaModelloCaricamentoVuoto(const QString& modello);

// With `numerazione` not 0 (the import form's numbering choice), names the current job's
// points 1, 2, 3 ... by record number, their lines and triangles following; 0 leaves the job
// untouched without opening it. False when the points could not be opened or renamed (the
// user was told why; nothing changed).
bool RinumeraPuntiLavoro(int numerazione);

// Writes processed points into the current job's points table: East, North (UTM, the zone of
// the first point for all) and the ellipsoidal height into the column `modello`; with `locali`
// relative to the first point. A point the table holds at those East and North (to the
// millimetre) keeps its name and place and takes the height, the description and `nota`'s
// note; any other is appended under its name, or "X" + its record number when the name is
// empty or taken. DESCRIZION holds class;satellites;precision;GDOP. Undetermined points are
// left out and named in `scartati`. With `svuota` the points replace every point of the job
// and the triangles go, in one change of the job. The table is replaced whole or not at all;
// false, after telling the user, when it could not be opened or written.
bool ImportaPuntiGPSLavoro(const std::vector<RPtGPS>& punti, const QString& modello,
                           const QString& nota, bool locali, QStringList& scartati,
                           bool svuota = false);

// One base/rover pair of recordings as the import form gives it.
struct CoppiaRegistrazioniGPS {
    QString Base, Rover;    // recordings: raw (".LOG", ".OEM") or RINEX observations
    QString NomeBase;       // empty or "AUTO": the base recording's name
    QString PosizioneBase;  // "lat,lon,height" (angle texts), "X;Y;Z", or empty: its mean
    double AltezzaBase = 0; // antenna height of the base
};

// Where and how the points of a processing go.
struct DestinazionePuntiGPS {
    QString ColonnaModello, ColonnaNota, Titolo;
    int ModoCoordinate = 1; // 2, 3 and 5 ask the post-processor for geocentric positions
    bool SvuotaLavoro = false;
};

// Processes one base/rover pair: converts raw recordings to RINEX, shares their ephemerides,
// runs the post-processor once per elevation mask (one, or three by the precision asked),
// reads each run's stations, keeps the best, appends the report lines to `rapporto` and writes
// the points into the current job (emptied first when asked, once the results are in). False,
// after telling the user, when anything failed or was stopped: the job is then untouched.
bool ElaboraFileGPS(const CoppiaRegistrazioniGPS& coppia, const DestinazionePuntiGPS& destinazione,
                    const OpzioniElaborazioneGPS& opzioni, QStringList& rapporto);
