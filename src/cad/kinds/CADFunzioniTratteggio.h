#pragma once
// The hatch entity. A hatch is a head ('E','H': layer,
// colour of its lines or fill, pattern code -2 solid or a row of the pattern list, scale,
// angle, pattern-origin offset) followed by its sides ('C','H'), the chain of segments that
// bounds it. Its pattern lines or fill are generated at every drawing (CADTratteggio.h).
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"

// What a hatch head holds beyond the common fields. A scale below 1e-7 (the automatic scale
// is stored as -1) is worked out at every drawing.
struct DatiTratteggio {
    qint64 Codice = -2;
    double Scala = 1;
    double Angolo = 0; // radians, added to every pattern line's angle
    double ScostamentoX = 0, ScostamentoY = 0;
};
// Writes role, kind and the hatch fields into a head record: the one piece the adders and
// the drawing-file reader share.
void CompilaTestaTratteggio(InfoEntita& testa, const DatiTratteggio& dati);

// A hatch from the selected heads before the new one: a line gives one side, a polyline
// one side per segment (the chords of a bulged segment, and for a closed one a closing side
// back to its first vertex when it ends elsewhere); any other kind is not valid. Prints how many
// were valid; with none, or with sides that leave an end free ("Contorno non chiuso: distanza ...",
// the gap) or bound no area ("Contorno di area nulla"), the head is taken back ("Impossibile
// disegnare il tratteggio - Operazione non valida") and UltimaTestaCreata becomes -1. Sides take
// the head's layer, colour and flags. With an operation id the hatch is logged for undo under
// the command code. Every field of the attributes is read but the line type (a hatch head
// holds its pattern there).
void CreaTratteggioDaSelezione(const DatiTratteggio& dati, const AttributiEntita& attributi);
// A head alone (no sides, extents or undo record), made UltimaTestaCreata and counted
// unless its mark is negative: copies then append their sides. The line type and the command
// code of the attributes are not read.
void AggiungiTratteggio(const DatiTratteggio& dati, const AttributiEntita& attributi);
// One side after the head: layer 0, line type and colour by layer (the head's are drawn),
// its 1-based position in the list as its sequence; logged with an operation id. Of the
// attributes it reads the status, group, command code and operation id.
void AggiungiLatoTratteggio(double x1, double y1, double z1, double x2, double y2, double z2,
                            const AttributiEntita& attributi);
// Widens the extents with both ends of every side; with contatore 1 the first side opens
// them. Returns the row of the last side.
int AggiornaIngombroTratteggio(int indice, int contatore, const ListaInfoEntita& lista);

// The hatch as a kind of the regeneration (drawer, highlighter, extents, answers to the edit
// commands) and the replay of the solid fills the display list keeps.
void RegistraTipoTratteggio();
