#pragma once
// The passes that turn a list of drawing records into points of a job: the records of a DXF
// file read by the extracting reader, or copies of the records of the drawing in memory.
// Each variant reads some kinds of records (points, line ends, polyline vertices, texts as
// elevations, crossings of lines, block insertions with their texts, 3D faces) and may also
// write the job's boundary and break lines (<job>.vec) or triangles (<job>.vet). A point's
// name, elevation and note may come from the nearest text within a distance; lines and faces
// are joined to the points nearest their ends or corners.
//
// Every search of a pass (nearest text, nearest point, first crossing line, first point
// within a tolerance) gives the answer of a scan of the list or of the table in its order,
// through an index, so that a drawing of tens of thousands of items is read in about the
// time of the reading itself.
#include "foundation/CADEntita.h"
#include "survey/points/VELResocontoImportazione.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class Tabella;

enum class PassataEntita {
    Entita,            // points, both ends of lines, polyline vertices
    TestoQuota,        // a text is a point, its string the elevation
    Curve,             // polyline vertices joined by break lines
    Punto2DTesto,      // points, the nearest text the elevation
    PuntiNumDisc,      // points named by texts, lines between them break lines
    PuntiNumContDisc,  // the same, the line's layer telling boundary from break line
    Croce,             // the crossing of two lines is a point
    CroceNumero,       // the same, named by the nearest text
    BloccoNumQuota,    // a block insertion, its first text the name, its second the elevation
    BloccoNum,         // a block insertion named by its first text
    BloccoQuota,       // a block insertion whose first text is the elevation
    PuntoNumNotaQuota, // points, with name, elevation and note from texts on given layers
    Facce3D,           // each 3D face a triangle, its corners points
};

struct VarianteEntita {
    int Tag;
    const char* Nome;   // in the caption of the page
    const char* Filtro; // the kinds of records read
    PassataEntita Passata;
    const char* Origine;     // origin code of the model-info row
    const char* Descrizione; // model-info description (%s: the file, for the DXF)
};

// Tags 60 to 75 (DXF file) and 80 to 92 and 108 (the drawing).
std::span<const VarianteEntita> VariantiDxf();
std::span<const VarianteEntita> VariantiGrafica();
// Null for a Tag that is no variant.
const VarianteEntita* CercaVarianteEntita(int tag);

// Which distances a variant reads: the text distance, the line distance (the point tolerance
// of the faces).
bool UsaDistanzaTesto(PassataEntita passata);
bool UsaDistanzaLinee(PassataEntita passata);

// ---- Searches ---------------------------------------------------------------------------

// The nearest of a set of items (list positions with a plan position) strictly closer than
// a limit, the first in list order of equal distances: a scan's answer through a grid of
// cells twice as wide as the limit. Items may be taken out.
class RicercaVicino {
  public:
    explicit RicercaVicino(double limite);
    // Room for about this many items, each in a cell of its own.
    void Riserva(int voci);
    void Aggiungi(int indice, double x, double y);
    // The list position of the answer, -1 when none.
    int Cerca(double x, double y) const;
    void Togli(int indice);

  private:
    struct Voce {
        int Indice;
        double X, Y;
        int Precedente; // the item added before it to its cell, -1 for the first
    };
    using Cella = std::pair<qint64, qint64>;
    Cella CellaDi(double x, double y) const;

    double Limite, Lato;
    // The items in one array, each cell a chain through it: no allocation per cell.
    QHash<Cella, int> Celle; // of each cell, its last item + 1
    std::vector<Voce> Voci;
    std::vector<char> Tolto;
};

// ---- The passes -------------------------------------------------------------------------

// The model a layer's points go into: column and note column (empty when the table has none).
struct ModelloStrato {
    QString Layer; // upper case, trimmed
    QString Colonna;
    QString Nota;
};

struct ParametriEntita {
    const VarianteEntita* Variante = nullptr;
    double DistanzaTesto = 1;   // T: a text strictly closer names or values a point
    double DistanzaLinee = 0;   // D: a point strictly closer to a line's end; faces' tolerance
    bool Doppi = false;         // a point at a position the table holds is that point
    bool CercaVertici = false;  // a face's corner within the tolerance is an existing point
    bool ConfrontaNomi = false; // counter names skip the names the table holds
    bool PuntoSenzaNum = false; // "X" before names made by number
    bool LayerInDescrizione = false;
    bool PerLayer = false;             // one model per layer (Modelli); else Modelli[0]
    bool SvuotaSecondaTabella = false; // lines or triangles table emptied first
    QString NomeLavoro;
};

struct EsitoEntita {
    enum Stato {
        Fatto,
        ErroreContorni,  // the lines table did not open: the points stay
        ErroreTabella,   // the lines or triangles table did not open: nothing to keep
        ErroreModello,   // a record's layer has no model
        ErroreScrittura, // a table refused a value
    };
    Stato Esito = Fatto;
    QString Messaggio; // the message of a failure, as shown to the user
    // The points placed and the items that gave no value.
    ResocontoImportazione Resoconto{ResocontoImportazione::Unita::Elementi};
    int Linee = 0, Triangoli = 0;
};

// Runs the variant's pass over the list (whose records it marks as used) into the open points
// table and, for the variants that write them, the lines or triangles table of the job. The
// models must already be in the table. Texts that are no number are skipped and described.
EsitoEntita ImportaEntitaPunti(Tabella& punti, ListaInfoEntita& lista,
                               const ParametriEntita& parametri,
                               const QList<ModelloStrato>& modelli);

// Cuts every coordinate the passes read to three decimals toward zero (a value too large to
// cut stays).
void TagliaCoordinateEntita(ListaInfoEntita& lista);

// The layer name of a record for the passes: its own, upper case and trimmed.
QString LayerEntita(const InfoEntita& record);
