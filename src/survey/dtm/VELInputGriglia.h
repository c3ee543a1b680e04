#pragma once
// Grid levelling: staff readings taken on a regular grid, one record per grid row (row 1 the
// northmost) and one numeric field A1 .. An per column (running east) in the job's table
// <job>.ver; 999999.999 marks a node without reading. The node of row i and column j lies at
// E = ESTG + (j - 1) * SG_ASSEXE, N = NORDG - (i - 1) * SG_ASSEYN (fields of the job's record
// in the jobs archive), and its elevation is the benchmark CAPOSALDO minus the reading.
// From the grid: the prints, the export of the nodes as points of a model of any job, the
// grid rebuilt from another job's terrain model, and the conversion into the current job's
// points of model QUOTA1 with boundary and break lines. The window is TFinInputGriglia.
#include <QString>
#include <QStringList>

class Tabella;

// The grid definition held in the job's record of the jobs archive.
struct DefinizioneGriglia {
    double PassoEst = 0, PassoNord = 0, Caposaldo = 0, EstG = 0, NordG = 0;
};

// Columns above this are refused: dBase readers take no more than 255 fields.
constexpr int MassimoColonneGriglia = 255;
constexpr int MassimoRigheGriglia = 999;

// The job's grid table.
QString FileGriglia(const QString& lavoro);

// Reads, or writes, the definition of the job's record. False after "Attenzione: impossibile
// accedere all'archivio dei lavori" or "Attenzione: impossibile trovare il lavoro corrente
// nell'archivio dei lavori".
bool LeggiDefinizioneGriglia(const QString& lavoro, DefinizioneGriglia& definizione);
bool ScriviDefinizioneGriglia(const QString& lavoro, const DefinizioneGriglia& definizione);

// The reading of a node, or nothing for a node without one.
bool LetturaNota(double lettura);

// Rebuilds the job's grid table (`griglia` is closed first and, when done, left open on the
// new one) to `righe` rows and `colonne` columns keeping the readings by field name: new
// columns and rows hold 999999.999. The new table is made complete in the temporary folder
// (<job>.grd) and only then replaces <job>.ver. 0 done; 1 to 5 the failing step after
// "Attenzione: errore durante la definizione della griglia (n)": the old table stays as it
// was (and `griglia` closed).
int RidefinisciTabellaGriglia(Tabella& griglia, const QString& lavoro, int righe, int colonne);

// The lines of the four prints (for StampaRapportoTesto).
QStringList RigheStampaLetture(const Tabella& griglia, const QString& lavoro,
                               const DefinizioneGriglia& d);
QStringList RigheStampaGrigliaQuote(const Tabella& griglia, const QString& lavoro,
                                    const DefinizioneGriglia& d);
QStringList RigheStampaQuoteMedie(const Tabella& griglia, const QString& lavoro,
                                  const DefinizioneGriglia& d);
QStringList RigheStampaPendenzeMedie(const Tabella& griglia, const QString& lavoro,
                                     const DefinizioneGriglia& d);

// What the export and the import are asked.
struct RichiestaGriglia {
    QString Lavoro;  // the other (or the current) job's name
    QString Modello; // display name, or VoceNuovoModello() for the export
    bool Sovrascrivi = false;
    bool SenzaNumero = false; // export: new points named "X" + record number
    bool InfoModelli = true;  // export: update the chosen job's model-info table
    bool Descrizione = true;  // export: DESCR and ORIGINE too (tag 0)
};

// Writes every node with a reading as a point of the chosen job's model (C - r), updating the
// point found at the node's coordinates (compared as the table writes them) or appending one.
// False after its message; the chosen job's points table is then as it was.
bool EsportaGriglia(const Tabella& griglia, const DefinizioneGriglia& d,
                    const RichiestaGriglia& richiesta);

// The first point for an import: the smallest East and the largest North of the chosen job's
// points whose model value is not blank. False when there is none.
bool PrimoPuntoImportazione(const QString& lavoro, const QString& modello, double& est,
                            double& nord);

// Rebuilds the grid over the extent of the chosen job's points from its model's triangles: a
// reading C - z at each node a triangle covers, 999999.999 elsewhere, after the rows kept
// (none with Sovrascrivi). False after its message; the grid is then as it was.
bool ImportaGriglia(Tabella& griglia, const QString& lavoroCorrente, const DefinizioneGriglia& d,
                    const RichiestaGriglia& richiesta);

// Boundary methods of the conversion.
enum MetodoContorno { SenzaContorno = -1, MetodoA = 0, MetodoB = 1 };

// The conversion of the OK of tag 10: the grid's points of the current job (GR "G_", the
// outline points of method B "GC<n>") replaced by the nodes with a reading, named "GR" +
// record number, QUOTA1 = C - r; with `linee`, the lines of QUOTA1 replaced by the boundary
// of the method and the break lines between neighbouring nodes. Points and lines are written
// together. False after its message, the job as it was.
bool ConvertiGriglia(const Tabella& griglia, const QString& lavoro, const DefinizioneGriglia& d,
                     bool linee, MetodoContorno metodo, bool infoModelli);
