#pragma once
// Lookups over a job's tables that many survey features share: a point by name or by
// position, one model's elevation of a point (read and written), a model's triangle by its
// vertices or by a point inside it, the elevation of a model's terrain at a plan position,
// the distances along a single section, the name of a new single section, the coordinate
// sets a points table carries, and a quadrilateral drawn as 3D faces.
//
// Names are compared trimmed and upper-cased, so " p12 " finds P12. Coordinates given to
// an exact search are first taken to 15 significant digits, the form the job store's
// searches write numbers in, and then compared exactly with the stored values. Rows marked
// deleted are never found. An elevation that cannot be found is 999999.999
// (QuotaSconosciuta). Operations given a job name open the job's points table <job>.vew of
// the jobs folder themselves (a missing file is reported by ApriTabella) and close it.
#include "foundation/CADGeometria.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

class Tabella;

// A value differing from QuotaSconosciuta by more than the geometric tolerance.
bool QuotaConosciuta(double quota);

// The name as the job store compares it: trimmed, upper case.
QString NomeNormalizzato(QString nome);

// The first live row of the open points table whose NUM is the name (trimmed, upper case
// on both sides); -1 when there is none.
int CercaRigaPuntoNormalizzato(const Tabella& punti, const QString& nome);
// The same for several names in one walk of the table: each name's row, -1 where none.
std::vector<int> CercaRighePuntiNormalizzati(const Tabella& punti, const QStringList& nomi);

// The point of the job with that name: its East and North, and one item per model column
// (in table order) appended to the variant list `quote` (made a list when it is not one).
// False when the point or the table is missing.
bool CercaPuntoPerNome(const QString& nomeLavoro, const QString& nome, double& est, QVariant& quote,
                       double& nord);
// The name of the job's first point at exactly these coordinates; false when none.
bool CercaPuntoPerCoordinate(const QString& nomeLavoro, QString& nome, double est, double nord);

// The model column's value of the named point, or, for a blank name, of the first point
// at exactly (est, nord); 999999.999 when there is none or the table lacks the column.
double LeggiQuotaPunto(const Tabella& punti, const QString& nome, const QString& modello,
                       double est, double nord);
// The same for several points, the named ones found in one walk of the table.
struct QuotaCercata {
    QString Nome;
    double Est = 0, Nord = 0;
    QString Modello;
};
std::vector<double> LeggiQuotePunti(const Tabella& punti, const std::vector<QuotaCercata>& cercate);

// Writes the elevation into the model column of the point found by position (with
// `perPosizione`: the first within 10^-precision of the coordinates in both East and North,
// the precision of the drawing's coordinates) or appends a new point: its name, or, for a
// blank one, "X" and the first record number from the new row's on that no point bears;
// every model 999999.999 but this one; the note into the model's note column when the
// table has it. With `chiedi`, a known value is overwritten only after the user agrees.
// A model column that the table lacks is reported and nothing is written; so is a value the
// table refuses (too wide for its field), and a new point is then left marked deleted.
// True when the elevation was written.
bool ScriviQuotaPunto(Tabella& punti, const QString& nomeLavoro, const QString& nome, double est,
                      double nord, double quota, const QString& modello, const QString& nota,
                      bool perPosizione, bool chiedi);

// Many points written as ScriviQuotaPunto writes them one after the other, in order (a
// point may find one appended before it), with the same questions and the same result,
// but with one walk of the table for all the positions and one for the free names. Whether
// each was written.
struct QuotaDaScrivere {
    QString Nome;
    double Est = 0, Nord = 0, Quota = 0;
    QString Nota;
};
std::vector<bool> ScriviQuotePunti(Tabella& punti, const QString& nomeLavoro,
                                   const std::vector<QuotaDaScrivere>& nuovi,
                                   const QString& modello, bool perPosizione, bool chiedi);
// The same, giving the row each elevation was written on (the point found or appended), -1
// where it was not written; with `modelliPunti`, each point's elevation goes into its own model
// column there (one per point) instead of `modello`.
std::vector<int> ScriviQuotePuntiRighe(Tabella& punti, const QString& nomeLavoro,
                                       const std::vector<QuotaDaScrivere>& nuovi,
                                       const QString& modello, bool perPosizione, bool chiedi,
                                       const QStringList* modelliPunti = nullptr);

// The first triangle of the model, in table order, containing in plan the centroid of the
// given triangle: true with its ordinal (from 1, counted among the model's triangles);
// false with -1. Repeated calls on a table that has not changed use an index built at the
// first call, one for each of the last two models asked for.
bool CercaTriangoloContenente(const Tabella& triangoli, const QString& modello, int& ordinale,
                              double xa, double ya, double za, double xb, double yb, double zb,
                              double xc, double yc, double zc);
// The row of the first triangle of the model, in table order, containing the point in plan
// (on its border too); -1 when none does. The index of CercaTriangoloContenente.
int CercaRigaTriangoloContenente(const Tabella& triangoli, const QString& modello, double est,
                                 double nord);
// The elevations of the model's triangle whose plan vertices are exactly these, in the
// stored order A, B, C; false with all three 999999.999 when there is none.
bool LeggiQuoteTriangolo(const Tabella& triangoli, const QString& modello, double xa, double ya,
                         double xb, double yb, double xc, double yc, double& za, double& zb,
                         double& zc);
// The elevation at (est, nord) on the plane of the first triangle of the model, in table
// order, that contains the point in plan; 999999.999 when none does. Repeated calls on a
// table that has not changed use an index built at the first call.
double CalcolaQuotaSuTriangoli(const Tabella& triangoli, const QString& modello, double est,
                               double nord);

// Renumbers the rows of the open single-section table in record order (PUNTO 1, 2, ...) and
// measures them: DPROG the running plan distance from the first row, DPARZ the distance to
// the next row (0 on the last). An empty table stays empty. False when a value could not be
// written (the table's Errore() says why).
bool CalcolaDistanzeSezione(Tabella& sezione);

// The name of a section as the register's SEZIONE holds it (the file name with its
// extension): trimmed, upper case, without the extension.
QString NomeSezioneRegistro(const QString& sezione);

// The first name <job>_001 ... <job>_999 that neither names a file <name>.vez of the folder
// (whatever its case) nor a row of the job's section register <job>.veg (whose file may be
// gone). When all are taken the user is told and the name is left empty. A creator that holds
// the register open gives it as `registro`: its live rows, written or not, are those read.
void CercaNomeSezioneLibero(const QString& cartella, const QString& nomeLavoro, QString& nome,
                            const Tabella* registro = nullptr);
// The same for a creator of many sections: the folder and the register are read once, and
// each name given is taken from then on, so that every name costs a look-up, not a read of
// the folder. Valid while only its owner adds sections to the job.
class NomiSezioniLibere {
  public:
    NomiSezioniLibere(const QString& cartella, const QString& nomeLavoro,
                      const Tabella* registro = nullptr);
    // The next free name; empty, the user told, when all 999 are taken.
    QString Prossimo();
    // The section `nome` (without extension) is to go: its name may be given again.
    void Libera(const QString& nome);

  private:
    QString Lavoro;
    QSet<QString> Prese; // upper case, without extension
    int Ultimo = 0;
};

// Which coordinate sets the points table holds: 0 neither, -1 local (some EST_LOC not 0),
// -2 absolute (some EST_ASS not 0), -3 both; 1 when the table cannot be read or lacks
// either column. `punti` may be null: the file at `percorso` is then opened for the count.
int ControllaCoordinateLocAss(const Tabella* punti, const QString& percorso);

// Adds the quadrilateral P1 P2 P3 P4 to the drawing as 3D faces on the layer, colour, fill
// and pattern by layer, the current hatch scale, owner code of the survey drawings: mode 1
// one face of four sides, any other mode two triangles split along the diagonal P1-P3.
void AggiungiFacce3DQuadrilatero(int modo, int layer, const std::array<PuntoXYZ, 4>& vertici);
