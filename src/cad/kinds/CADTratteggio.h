#pragma once
// Hatch generation: the pattern lines of a hatch ('H'), area ('R') or 3D face ('F') clipped
// to its boundary, or its solid fill. The lines are computed anew at every call and go to
// a drawing target, to a file as plain lines, or into the drawing list as line entities.
#include "foundation/CADEntita.h"

#include <functional>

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

// The regeneration's share: the hatch at `riga` of the drawing list (returns its last side),
// and the fill of the area or face at `riga`, drawn in its fill colour. While the display
// list records, a solid fill goes into it as one record that is replayed by index.
int DisegnaEntitaTratteggio(Tela& tela, int riga);
void DisegnaRiempimentoArea(Tela& tela, int riga);
void RiproduciRiempimento(Tela& tela, const RFRigen& elemento);
// The fill of the area or face at `riga` that its command has just closed, on the drawing
// image; while the display list is in use it goes into the list as well.
void RiempiEntitaCompletata(int riga);
