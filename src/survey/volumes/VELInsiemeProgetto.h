#pragma once
// The work set of the design surfaces drawn from lines (pitched planes, multiple area
// division): one elevation model of the current job copied into memory (its points, its
// boundary and break lines, its triangles), the small plan geometry these commands share,
// and the balancing that raises or lowers a new model whole until its mean elevation over
// its triangles equals a base model's, so that where the two cover the same plan their cut
// and fill are equal.
//
// Lists grow as points are added: no command has a fixed capacity. A point outside every
// triangle of a model has the unknown elevation 999999.999 there, never 0.
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class GrigliaPiana;
class Tabella;

namespace Progetto {

// One point: its name in the points table (new points are named by their number), plan
// coordinates, elevation in the model worked on and a tag the commands use as a group
// label. Riga is its row in the points table, -1 for a point not yet written.
struct TPunto {
    int Numero = 0;
    QString Nome;
    double Est = 0, Nord = 0, Quota = 0;
    QString Tag;
    int Riga = -1;
};

// A boundary line or, Discontinuita set, a break line.
struct TLinea {
    TPunto A, B;
    bool Discontinuita = false;
    QString Tag;
};

struct TTriangolo {
    TPunto A, B, C;
    QString Tag;
};

using TArrayPunto = std::vector<TPunto>;
using TArrayLinea = std::vector<TLinea>;
using TArrayTriangolo = std::vector<TTriangolo>;

// The live points of the current job with their elevation in `campo`, in table order, and
// the highest numeric point name. False without a message when the table does not open or
// is empty; false after "Eliminare i punti con quota sconosciuta dal libretto prima di
// proseguire" when a point has no elevation in the model.
bool LeggiPuntiModello(TArrayPunto& punti, int& numeroMassimo, const QString& campo);
// The model's lines (QUOTA exactly `campo`), in table order; false when there is none.
bool LeggiLineeModello(TArrayLinea& linee, const QString& campo);
// The model's triangles, in table order; false when there is none.
bool LeggiTriangoliModello(TArrayTriangolo& triangoli, const QString& campo);

// P lies strictly right of the directed line A to B (plan); a point on the line does not.
bool PuntoADestraLinea(const TPunto& p, const TLinea& linea);
// Removes element `indice`: the later ones move down one place with their coordinates,
// elevation and tag, the numbers staying by position.
void EliminaPuntoDaElenco(int indice, TArrayPunto& elenco);
// Appends (++ultimoNumero, est, nord, quota) tagged with the group number.
void AggiungiPuntoElenco(int gruppo, int& ultimoNumero, TArrayPunto& elenco, double est,
                         double nord, double quota);

// A grid over the plan of a list of triangles that answers, for a point, the first triangle
// of the list holding it (a side or a vertex counts), as the walk of the list would.
class IndicePiano {
  public:
    explicit IndicePiano(const TArrayTriangolo& triangoli);
    ~IndicePiano();
    IndicePiano(const IndicePiano&) = delete;
    IndicePiano& operator=(const IndicePiano&) = delete;
    // Position of the first triangle holding the point, -1 when none does.
    int PrimoTriangolo(double est, double nord) const;
    const TArrayTriangolo& Triangoli() const { return Elenco; }
    // The positions, ascending, of the triangles whose plan box the segment may cross: every
    // triangle the segment meets is among them.
    void TriangoliLungo(double e1, double n1, double e2, double n2,
                        std::vector<int>& trovati) const;

  private:
    const TArrayTriangolo& Elenco;
    std::unique_ptr<GrigliaPiana> Griglia;
    double Passo = 1; // the mean side of the triangles' boxes
};

// The point lies in or on one of the triangles.
bool PuntoInTriangoli(const TPunto& p, const IndicePiano& indice);
// The elevation on the first triangle holding the point; 999999.999 where none does.
double QuotaPuntoSuTIN(const TPunto& p, const IndicePiano& indice);

// The boundary line (break lines left out) nearest to the point in plan, the first of equally
// near ones; none when the model has no boundary line.
const TLinea* ContornoVicino(const TPunto& p, const TArrayLinea& linee);
// New points that fall on a job point (within a millimetre) become that point, with its name,
// row and elevation: a second point in the same place would stop the triangulation. The
// others are numbered again after `ultimoNumero`, in list order.
void UsaPuntiDelLavoro(const TArrayPunto& punti, TArrayPunto& nuovi, int ultimoNumero);

// Whether the model's measured points are not all at one elevation (compared as stored).
bool ModelloInclinato(const QString& campo);
// The model column list with " (description)" appended from the model-info table.
void AggiungiDescrizioniModelli(QStringList& modelli);
// The text up to its first blank.
QString PrimaParola(const QString& testo);

// One triangle as the balancing weighs it: its plan area and its three elevations.
struct PesoTriangolo {
    double Area = 0;
    double Quote[3] = {0, 0, 0};
};
// The triangles' plan areas and elevations.
std::vector<PesoTriangolo> PesiTriangoli(const TArrayTriangolo& triangoli);
// The mean elevation over the plan of the triangles: the lowest vertex plus the volume above
// it over the area. Nothing when the area is below 1e-10.
std::optional<double> QuotaMediaTriangoli(const std::vector<PesoTriangolo>& triangoli);

// The shift to add to model `nuovo` so that its mean elevation over its triangles equals
// the base model's, from one read of the triangle table; nothing, after a message naming
// the model, when either has no triangle, and after "Errore durante l'apertura del lavoro"
// when the table does not open.
std::optional<double> CalcolaQuotaCompensoModello(const QString& base, const QString& nuovo);
// Adds the shift to the model's known elevations in the points table and to its lines and
// triangles, in the tables as they are open: the caller commits them together.
void SpostaQuoteInTabelle(Tabella& punti, Tabella& linee, Tabella& triangoli, const QString& campo,
                          double spostamento);

// Writes a new design model whole, in one commit of the job's tables: a new column (with its
// note) holding each job point's elevation by its row, the points of `nuovi` not in the
// table (Riga -1) appended with their elevation in every existing model from its triangles
// (999999.999 outside them) and the description `descrizione` + " " + the column, the lines
// `scriviLinee` adds (given the lines table, the new column and the new elevations by point
// name), and `descrizione` as the model's. The job's points keep their descriptions. The
// model number; 0 when nothing was written, the user told why. With `triangolazione` the new
// model alone is triangulated inside the same commit (a stop of the run writes nothing) and,
// with CompensaSu, balanced on that model before it is written; Compensato says whether it
// could be (neither without triangles, the user told).
using ScrittoreLinee =
    std::function<void(Tabella& linee, const QString& campo, const QHash<QString, double>& quote)>;
struct TriangoliNuovoModello {
    QString CompensaSu;
    bool Compensato = false;
};
int ScriviModelloProgetto(const TArrayPunto& punti, const TArrayPunto& nuovi,
                          const QString& descrizione, const QString& operazione,
                          const ScrittoreLinee& scriviLinee,
                          TriangoliNuovoModello* triangolazione = nullptr);

// One row of the lines table: A to B of type `tipo` ("C" boundary, "D" break line) in the
// model. A line from a point to itself (or within a millimetre) is none and is not written.
void ScriviLineaProgetto(Tabella& t, const TPunto& a, const TPunto& b, const char* tipo,
                         const QString& campo);
// The reference boundary of a new model (break lines not copied), each line split at the new
// points tagged "<group>_C_<PA>_<PB>" with its end names, nearest its A end first. `quote`
// gives the new elevation of a job point by name.
void ScriviContornoDiviso(Tabella& t, const TArrayLinea& linee, const TArrayPunto& nuovi,
                          const QHash<QString, double>& quote, const QString& campo);

// The models a design command made: those named in the descriptions of the points it added
// (`marca` and "QUOTA" in DESCRIZION, the column its word `parola`, counted from 0) and those
// whose model-info description is one of `descrizioni`. With `elimina` they go with those
// points, their lines and triangles, and every other model is triangulated again, all in one
// change of the job: a stop of the triangulation leaves the job as it was, while a run that
// finds no model left with a boundary says so and the models go, the others' triangles kept.
// Whether any was found. A point whose description begins with one of `daSvuotare` is one of
// the job's own that the command re-elevated: it stays, its description emptied.
bool CercaEliminaModelliProgetto(const QString& marca, int parola, const QStringList& descrizioni,
                                 bool elimina, const QStringList& daSvuotare = {});

} // namespace Progetto
