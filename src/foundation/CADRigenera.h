#pragma once
// Regeneration of the drawing image from the drawing list, the display list that makes
// repaints cheap, the drawing extents and the rubber rectangle.
#include "foundation/CADGlobali.h"

class Tela;

// Drawers of the entity kinds. A drawer draws the head at `riga` of the drawing list (with
// the pen already coloured for it) and returns the row of the last record it consumed; the
// extents routine widens the drawing extents with the head (counter 1 starts them afresh) and
// returns the row of its last record. Each kind registers its own routines; a kind without a
// drawer is passed over. A selected entity is drawn again by its highlighter, which is its
// answer in the kind's other entry, beside this one (RisposteTipo::Evidenzia,
// CADRisposteTipo.h).
using DisegnatoreTipo = int (*)(Tela& tela, int riga);
using EstensioneTipo = int (*)(int riga, int contatore);
void RegistraTipoEntita(char tipo, DisegnatoreTipo disegna, EstensioneTipo estensione);

// The routines of the kind of the record at `riga` of the drawing list (its drawer, its
// highlighter, its extents), for drawers of composite entities (block inserts) that draw
// their parts as entities. Each returns the row of the last record consumed, or -1 when the
// kind has no such routine.
int DisegnaTipoRegistrato(Tela& tela, int riga);
int EvidenziaTipoRegistrato(Tela& tela, int riga);
int EstensioneTipoRegistrato(int riga, int contatore);

// Records lent to the drawing list for as long as this lives, so that their kinds' routines can
// take them by row (a block insert's placed parts, the first one a head), past the drawing's
// own rows: StatoCAD.PrimaRigaCopieBlocco tells them apart. They are appended at the list's
// end; on a band of a replay painted side by side (DisegnoInParallelo::RigheProprie) they go
// into the rows set aside for the band, so that the list the other bands read never changes
// size. Either way the row after the last one holds no continuation record, and lenders
// nested in one another give their rows back in the reverse order.
class RecordInPrestito {
  public:
    explicit RecordInPrestito(ListaInfoEntita record);
    ~RecordInPrestito();
    RecordInPrestito(const RecordInPrestito&) = delete;
    RecordInPrestito& operator=(const RecordInPrestito&) = delete;

    const int Riga; // the row of the first record
  private:
    const int Quanti;
    const int PrimaRigaCopie;
};

// Replay of the recorded primitives that other drawers own (texts 2, point symbols 3,
// filled areas 4); segments (1) and marker squares (10) are replayed here. `inFasce`: the
// replayer may run on several bands of the image at once, as DisegnoInParallelo::Insieme says of
// an entity kind (CADRisposteTipo.h); a list holding a primitive whose replayer may not is
// replayed in one band.
using RiproduttoreElemento = void (*)(Tela& tela, const RFRigen& elemento);
void RegistraRiproduttore(int tipoElemento, RiproduttoreElemento riproduci, bool inFasce);

// Appends one primitive to ListaRigenera. Segments (kinds 0 and 1) are stored with
// X1 <= X2: the two points are swapped when the second lies further west, because the
// replay culls segments on X1..X2 without sorting them. The elevations are always 0 and are
// not kept. While the list is rebuilt, an entity that would leave many primitives (a circle's
// chords, a block's parts) is kept as one record of kind 5 that the replay draws again with
// the entity's own drawer. Returns the record appended: while several threads record, each
// into a list of its own, it is not the display list's last record.
RFRigen& AggiungiElementoRigenera(int tipo, int stilePenna, qint32 handle, qint32 colore,
                                  qint32 valore, const QString& testo, double x1, double y1,
                                  double z1, double x2, double y2, double z2);

// The row of the last continuation record of the entity whose head is at `riga`.
int UltimaContinuazione(int riga);

// Repaints the drawing image; with `ricostruisci` the display list, when in use, is
// rebuilt first.
void RigeneraDisegno(bool ricostruisci);
// While one of these lives, regenerations and rebuilds of the display list are held back
// and made once when the last one ends, with the rebuild when any held call asked for it:
// a feature that adds thousands of entities, then fits, frames and recolours the drawing
// repaints it once.
class RigenerazioneUnica {
  public:
    RigenerazioneUnica();
    ~RigenerazioneUnica();
    RigenerazioneUnica(const RigenerazioneUnica&) = delete;
    RigenerazioneUnica& operator=(const RigenerazioneUnica&) = delete;
};
// Rebuilds the display list (nothing when it is not in use). A large drawing is recorded by
// several threads, in blocks of rows; the list left is the one the calling thread alone would
// record, primitive for primitive.
void RigeneraListaVisualizzazione();
// The rows of a block of that recording (4096 unless set); 0 records on the calling thread
// alone. A drawing of one block is always recorded so. Returns the rows it replaces.
// A hook for the tests and benchmarks, which record on both sides of the block size through it.
int BlocchiRegistrazione(int righePerBlocco);

// Whether the display list is in use and still what recording the drawing now would leave,
// its primitives known entity by entity: a command that then changes or removes a few
// records can have only their entities recorded again (AggiornaListaVisualizzazione).
bool ListaVisualizzazioneAggiornabile();
// What a command did to one row of the drawing list.
enum class Cambiamento : char { Nessuno, Modificato, Rimosso };
// Records again only the entities that hold a changed or removed record, for a command that
// found ListaVisualizzazioneAggiornabile() before its first change: `cambiamenti` has one
// entry per row the drawing list had then, and the removed rows have left it. Every other
// entity's primitives are kept, moved with their rows; the list ends as a rebuild would leave
// it. The image is not repainted.
void AggiornaListaVisualizzazione(const std::vector<Cambiamento>& cambiamenti);
// Repaints the drawing image after AggiornaListaVisualizzazione, as RigeneraDisegno(false)
// would leave it: when the image was untouched since it last replayed the list as it stood
// before the update, and everything the update dropped or recorded is segments and marker
// squares, only the primitives reaching the tiles these cover are drawn again and every other
// tile keeps its pixels; otherwise the whole image is repainted. Returns whether it was
// painted in part.
bool RidisegnaAggiornamento();
// Replays the display list onto the drawing image.
// A hook for the benchmarks, which time the replay alone through it.
void RidisegnaListaVisualizzazione();
// How many bands of the drawing image a whole replay of the display list paints side by side,
// each on a thread of its own (the pixels are those of one replay, whatever the number): 0 one
// per core, at most 8, each at least 32 rows high (the default); 1 one band on the main thread.
// A hook for the tests, which replay on one band and on several through it.
void ImpostaFasceRiproduzione(int fasce);
// How many bands the last whole replay painted: 1 when the list holds a primitive that may
// not be replayed on bands, or the image is too low for more.
// A hook for the tests, which check the bands a replay used through it.
int FasceUltimaRiproduzione();
// "Ridisegna": regeneration with a rebuilt display list.
void ComandoRidisegna();
// "Rigenera": extents of the visible entities, then regeneration with a rebuild.
void ComandoRigenera();

// Recomputes the drawing extents from every head (`tutto`) or from the visible ones only.
void CalcolaEstensioneDisegno(bool tutto);
void CalcolaEstensioneVisibile();
void CalcolaEstensioneTotale();

// The rubber rectangle between two pixels: drawn a second time it disappears. Type 1 solid;
// type 2 the selection window (solid left to right, dotted right to left, nothing while
// the transparent selection is on).
void DisegnaRettangoloSelezione(int x1, int y1, int x2, int y2, int tipo);
