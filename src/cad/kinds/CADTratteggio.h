#pragma once
// Hatch generation: the pattern lines of a hatch ('H'), area ('R') or 3D face ('F') clipped
// to its boundary, or its solid fill. The lines are computed anew at every call and go to
// a drawing target, to a file as plain lines, or into the drawing list as line entities.
#include "foundation/CADEntita.h"

#include <functional>
#include <vector>

class Tela;
struct RFRigen;

// Where the generated output goes.
constexpr int TratteggioSuTela = 1;   // drawing image or print page
constexpr int TratteggioInFile = 3;   // one file line per pattern segment
constexpr int TratteggioInEntita = 4; // one line entity per pattern segment
// Drawing modes.
constexpr int TratteggioNormale = 0;
constexpr int TratteggioEvidenziato = 255;

// Writes one pattern segment to a file: the hatch's layer and colour, the two plan points
// (elevation 0). The file writer keeps its own options and handles.
using ScrittoreLineaTratteggio =
    std::function<void(qint64 layer, qint64 colore, double x1, double y1, double x2, double y2)>;

struct UscitaTratteggio {
    int Destinazione = TratteggioSuTela;
    Tela* Superficie = nullptr;      // TratteggioSuTela
    ScrittoreLineaTratteggio Scrivi; // TratteggioInFile
    int IdOperazione = 0;            // TratteggioInEntita: undo operation of the new lines
};

// The fill of the entity whose head is at `indice` of `lista`: pattern code -2 a solid
// fill (on a target only), 0 or more the pattern lines of that pattern, anything else
// nothing. `tipo` is the kind letter of its side records; an area's inner borders are
// left unfilled. On a target the pattern lines use the target's current pen colour.
void DisegnaTratteggio(int indice, int modo, char tipo, const UscitaTratteggio& uscita,
                       const ListaInfoEntita& lista);
// The same on a drawing target.
void DisegnaTratteggio(int indice, int modo, char tipo, Tela& tela, const ListaInfoEntita& lista);

// One line of a hatch's pattern as a drawing file's HATCH holds it, in drawing units where
// the hatch is drawn: its angle (radians, counter-clockwise), a point it passes through, the
// step from that point to the next line of its family, its dashes (dash above 0, gap below,
// dot 0).
struct LineaModelloNelDisegno {
    double Angolo = 0, BaseX = 0, BaseY = 0, PassoX = 0, PassoY = 0;
    std::vector<double> Trattini;
};
// The pattern lines of the hatch at `indice` of `lista` as it is drawn: its scale (the
// automatic one worked out) and angle applied, its origin at the offset from its first side.
// Empty for a solid fill, a pattern the list lacks or a hatch without sides.
std::vector<LineaModelloNelDisegno> LineeModelloNelDisegno(int indice,
                                                           const ListaInfoEntita& lista);
// The scale the pattern of the hatch at `indice` is drawn at (the automatic one worked out).
double ScalaModelloNelDisegno(int indice, const ListaInfoEntita& lista);
// The row of the pattern named `nome` that draws `linee` for a hatch of scale `scala` and
// angle `angolo` (radians) whose first side starts at (x0, y0), with the origin offset that
// puts its lines where they are: the pattern of that name in the list when its lines are
// these, else a new one added to the list under that name, marked as taken from a drawing.
// -1 when there are no lines.
qint64 ModelloDaLineeNelDisegno(const QString& nome,
                                const std::vector<LineaModelloNelDisegno>& linee, double scala,
                                double angolo, double x0, double y0, double& scostamentoX,
                                double& scostamentoY);

// The regeneration's share: the hatch at `riga` of the drawing list (returns its last side),
// and the fill of the area or face at `riga`, drawn in its fill colour. While the display
// list records, a solid fill goes into it as one record that is replayed by index.
int DisegnaEntitaTratteggio(Tela& tela, int riga);
void DisegnaRiempimentoArea(Tela& tela, int riga);
void RiproduciRiempimento(Tela& tela, const RFRigen& elemento);
// The fill of the area or face at `riga` that its command has just closed, on the drawing
// image; while the display list is in use it goes into the list as well.
void RiempiEntitaCompletata(int riga);
