#pragma once
// What every entity kind answers to the edit commands: one entry per kind letter, beside the
// drawers and extents of the regeneration (CADRigenera.h), filled by the kind's own
// registration at start-up (RegistraTipiLinea, RegistraTipoCerchio, ...). A command asks the
// entry of the picked or selected head and never branches on the kind letter itself.
//
// Every answer is a plain function pointer; one left null means the kind cannot do it (a
// point has no curves, a text cannot be split), and the command treats the entity as one it
// cannot edit. A later command that needs a new answer adds its member here, documented like
// those below, and fills it in the registration of each kind that can give it; kinds that
// stay silent keep null.
//
// Rows: `testa` is the head's row in the drawing list, `fine` the row of its last
// continuation record (FineEntita). Points are world coordinates, E and N in plan.
#include "foundation/CADEntita.h"
#include "foundation/CADGlobali.h"

#include <array>
#include <vector>

class ControlloDisegno;
class Tela;
struct ValoriInfo;

// ---- Move, copy, rotate ----------------------------------------------------------------

struct Spostamento {
    double X = 0, Y = 0, Z = 0;

    void Trasla1(InfoEntita& r) const;  // point 1
    void Trasla12(InfoEntita& r) const; // point 1 and point 2
};

// A plan turn about (CX, CY) by `Angolo` radians counter-clockwise; elevations stay.
struct Rotazione {
    double CX = 0, CY = 0, Angolo = 0;

    void Ruota(double& x, double& y) const;
    void Ruota1(InfoEntita& r) const;
    void Ruota12(InfoEntita& r) const;
};

// A plane similarity: E' = TE + Alfa * E - Beta * N and N' = TN + Alfa * N + Beta * E, both
// from the old E and N; it turns by atan2(Beta, Alfa) counter-clockwise and scales lengths by
// sqrt(Alfa^2 + Beta^2). Elevations stay.
struct Rototraslazione {
    double Alfa = 1, Beta = 0, TE = 0, TN = 0;

    void Trasforma(double& e, double& n) const;
    void Trasforma1(InfoEntita& r) const;  // point 1
    void Trasforma12(InfoEntita& r) const; // point 1 and point 2
    // The turn in radians, in [0, 2*pi).
    double Angolo() const;
    double Scala() const;
    // A text's points turned and moved, its height scaled, its angle turned.
    void TrasformaTesto(InfoEntita& t) const;
    // The fill pattern of a hatch, area or face head: its scale grown, its angle turned, its
    // offset (point 1, a vector) turned and grown.
    void TrasformaModello(InfoEntita& testa) const;
};

// A copy under command `Codice` and undo operation `Id`, moved by `D`.
struct Copia {
    int Codice = 0;
    int Id = 0;
    Spostamento D;
};

// An angle brought into [0, 2*pi): one turn added below 0, then one taken from 2*pi on.
double NormalizzatoUnGiro(double angolo);

// True for an area head whose inner-border sub-list holds holes (more than one record: a
// sub-list of one record is no hole).
bool AreaConFori(const InfoEntita& testa);
// Entities made of sides (hatches, areas, 3D faces): point 1 and point 2 of every
// continuation record of the head's letter and, for an area with holes, of every inner-border
// side; the heads themselves stay.
void TraslaLati(int testa, int fine, const Spostamento& d);
void RuotaLati(int testa, int fine, const Rotazione& r);
// The sides as above, and the head's fill pattern.
void RototraslaLati(int testa, int fine, const Rototraslazione& r);

// ---- Curves, crossings and pieces --------------------------------------------------------

// A plane curve an entity offers to the crossings of the edit commands.
// - Segmento: from (X1, Y1) to (X2, Y2).
// - Semiretta: from (X1, Y1) through (X2, Y2) and on without end; its origin is no part of it.
// - Cerchio: centre (CX, CY), Raggio.
// - Arco: centre, Raggio, counter-clockwise from angle Inizio to Fine (Fine above Inizio by at
//   most one turn).
// - Ellisse: centre, first semi-axis (AsseX, AsseY) from it, Rapporto of the second to the
//   first, counter-clockwise from parameter Inizio to Fine (Fine above Inizio by at most one
//   turn; 0 to 2*pi is the whole ellipse).
struct Curva {
    enum Figura { Segmento, Semiretta, Cerchio, Arco, Ellisse };
    Figura Forma = Segmento;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double CX = 0, CY = 0, Raggio = 0;
    double AsseX = 0, AsseY = 0, Rapporto = 1;
    double Inizio = 0, Fine = 0;

    static Curva DaSegmento(double x1, double y1, double x2, double y2);
    static Curva DaSemiretta(double x1, double y1, double x2, double y2);
    static Curva DaCerchio(double cx, double cy, double raggio);
    // The start brought into the first turn, the end moved with it and then by whole turns
    // until it lies above the start by at most one turn.
    static Curva DaArco(double cx, double cy, double raggio, double inizio, double fine);
    static Curva DaEllisse(double cx, double cy, double assex, double assey, double rapporto,
                           double inizio, double fine);
};

// A point on an entity: plan position, elevation there, ordering key along the entity from
// its start (a plan length for lines and polylines, an angle or ellipse parameter turned
// from the start for curves), and the piece of the entity's curves it lies on (the polyline
// segment, 0 for single-curve kinds).
struct InfoIntersezione {
    double X = 0, Y = 0, Quota = 0;
    double Chiave = 0;
    int Pezzo = 0;
};

// One piece of an entity to keep, along it from `Da` to `A`; a null end is the entity's own
// start or end. A piece of a ring (a circle) from Da round to A.
struct Tratto {
    const InfoIntersezione* Da = nullptr;
    const InfoIntersezione* A = nullptr;
};

// The entity being edited: its rows, the command code and the undo operation id that new
// and changed records carry.
struct ModificaEntita {
    int Testa = 0, Fine = 0;
    int Codice = 0, Id = 0;
};

// The end an extension lengthens (its start unless `AllaFine`), that end's plan point, and
// the curve the entity would follow beyond it.
struct Prolungamento {
    bool AllaFine = false;
    double X = 0, Y = 0;
    Curva Oltre;
};

// ---- Layers and freezing by kind -------------------------------------------------------

// The twelve kinds the freeze and thaw by kind tell apart, in this order.
enum SelettoreTipo {
    SelettorePunti,
    SelettoreLinee,
    SelettorePolilineeAperte,
    SelettoreEllissi,
    SelettoreBlocchi,
    SelettoreFacce3D,
    SelettoreAree,
    SelettoreTratteggi,
    SelettoreTesti,
    SelettoreArchi,
    SelettoreCerchi,
    SelettorePolilineeChiuse,
    NumeroSelettoriTipo
};
// One byte per selector: OR-ed into the hidden flags to freeze, AND-ed to thaw.
using SelettoriTipo = std::array<qint16, NumeroSelettoriTipo>;
// ---- Join, divide, offset, stretch and round ------------------------------------------------

// A straight or curved piece of an entity as UNISCI chains it: from (X1, Y1, Z1) to
// (X2, Y2, Z2), the bulge of the way between (0 straight, positive counter-clockwise), and the
// layer, colour and line type of the record it came from.
struct PezzoUnione {
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    double Bulge = 0;
    int Layer = 0, Colore = 0, TipoLinea = 0;
};

// The side an OFFSET copy goes to: a point the user gave (world, in plan) or, with `PerPunto`
// false, a signed number typed.
struct LatoOffset {
    bool PerPunto = true;
    double X = 0, Y = 0;
    double Valore = 0;

    // Left of the way from (x1, y1) to (x2, y2): a point left of its line or on it (ahead,
    // behind or on an end), a number not below 0.
    bool ASinistra(double x1, double y1, double x2, double y2) const;
    // Outside the circle: a point at least `raggio` from its centre in plan, a number not
    // below 0.
    bool Fuori(double cx, double cy, double raggio) const;
};

// ---- The table ---------------------------------------------------------------------------

// The numbers of a record a listing of records writes after its kind and layer, in order up
// to the first null.
using CampiElencoRecord = std::array<double InfoEntita::*, 7>;
// A record placed by one point.
inline constexpr CampiElencoRecord CampiUnPunto{&InfoEntita::X1, &InfoEntita::Y1};
// A record placed by two points.
inline constexpr CampiElencoRecord CampiDuePunti{&InfoEntita::X1, &InfoEntita::Y1, &InfoEntita::X2,
                                                 &InfoEntita::Y2};

// How a kind's drawer and highlighter may run beside other threads (CADRigenera.cpp): while
// the display list is recorded by several threads in blocks of rows, or replayed onto bands of
// the drawing image side by side, each on a thread of its own.
enum class DisegnoInParallelo : char {
    No,      // on the calling thread only (it talks to the user or adds rows to the drawing
             // list): a list holding it is painted in one band, its heads recorded in order by
             // the calling thread
    Insieme, // beside any other thread's drawing: it only reads the drawing and its settings and
             // writes through its target and the list it records into; nothing kept between
             // calls but per thread
    RigheProprie, // beside any other band's drawing, as Insieme: the records it lends the
                  // drawing list while it draws (RecordInPrestito, CADRigenera.h) go into rows
                  // the replay set aside for its band, as many as RigheInPrestito says; recorded
                  // by the calling thread
};

struct RisposteTipo {
    // SPOSTA and RUOTA: the entity's records changed in place; the caller has logged and
    // stamped every record of it.
    void (*Sposta)(int testa, int fine, const Spostamento& d) = nullptr;
    void (*Ruota)(int testa, int fine, const Rotazione& r) = nullptr;
    // The whole entity under a plane similarity: its points moved, its angles turned, its
    // sizes (radii, heights, axes, insert and pattern scales) scaled; elevations stay. The
    // caller has logged and stamped every record of it.
    void (*Rototrasla)(int testa, int fine, const Rototraslazione& r) = nullptr;
    // DUPLICA: a moved copy added at the end of the drawing list through the adders, with
    // the copy's operation id and code.
    void (*Duplica)(int testa, int fine, const Copia& c) = nullptr;

    // The entity as plane curves, appended in order along it: the pieces the crossings of
    // TAGLIA are found on, and what the entity offers as a cutting edge or boundary.
    void (*Curve)(int testa, int fine, std::vector<Curva>& curve) = nullptr;
    // Its start and end points; false for an entity without ends (a circle).
    bool (*Estremi)(int testa, int fine, double& xi, double& yi, double& xf, double& yf) = nullptr;
    // True when the entity runs round (a circle, a whole ellipse): its keys are angles over
    // one turn, and a cut keeps the piece between the crossings either side of the pick.
    bool (*Anello)(int testa, int fine) = nullptr;
    // The key and elevation of a point that lies on curve `pezzo` of the entity.
    InfoIntersezione (*Posizione)(int testa, int fine, int pezzo, double x, double y) = nullptr;
    // The point of the entity that stands for (x, y): the nearest, or for curves the one in
    // its direction from the centre. A polyline takes it only within `apertura` (a point on
    // a segment always counts). False when there is none (a point on a curve's centre).
    bool (*Proietta)(int testa, int fine, double x, double y, double apertura,
                     InfoIntersezione& punto) = nullptr;
    // TAGLIA: the entity becomes the first of the pieces, each further piece a new entity
    // like it (for a polyline, right after it in the list).
    void (*TieniPezzi)(const ModificaEntita& m, const std::vector<Tratto>& pezzi) = nullptr;
    // SPEZZA: split at a point given by Proietta, not at an end.
    void (*Spezza)(const ModificaEntita& m, const InfoIntersezione& punto) = nullptr;
    // ESTENDI: the end nearer the pick (x, y) and the curve beyond it; false when the entity
    // cannot be lengthened (no ends, closed, too few vertices). `apertura`: the pick aperture.
    bool (*Prolunga)(int testa, int fine, double x, double y, double apertura,
                     Prolungamento& p) = nullptr;
    // ESTENDI: the chosen end moved to the crossing found beyond it.
    void (*SpostaEstremo)(const ModificaEntita& m, const Prolungamento& p,
                          const InfoIntersezione& punto) = nullptr;
    // TAGLIA of an area: the selected entities of its kind become its holes; returns how
    // many did.
    int (*ForaConSelezionate)(const ModificaEntita& m) = nullptr;

    // CAMBIA LAYER: the entity goes onto layer row `layer`: its head and the records that
    // share the head's layer (a polyline's vertices); attributes, sides and borders keep theirs.
    void (*AssegnaLayer)(int testa, int fine, qint64 layer) = nullptr;
    // COLORE LAYER: the layers the entity is drawn on take `colore`: the head's, and those of
    // the records that carry a layer of their own (a polyline's vertices, an insert's
    // attributes).
    void (*ColoraLayer)(int testa, int fine, int colore) = nullptr;
    // Freezing (`congela`: OR) and thawing (AND) by kind: the byte of the entity's selector
    // goes into the hidden flag of the records that hide with it (an insert's attributes
    // keep theirs).
    void (*NascondiPerTipo)(int testa, int fine, const SelettoriTipo& byte, bool congela) = nullptr;
    // ---- UNISCI, DIVIDI, OFFSET, STIRA, ARROTONDA (RACCORDA asks Curve, Estremi and
    // SpostaEstremo above) ----
    // UNISCI: the entity as the pieces a join chains, appended in its own direction.
    void (*PezziUnione)(int testa, int fine, std::vector<PezzoUnione>& pezzi) = nullptr;
    // DIVIDI: the points that cut the entity into `parti` (2 or more) equal lengths, appended
    // in order along it with their elevations (the key unused); an entity that runs round or
    // is closed has its start among them. False, with nothing appended, when it has no
    // length to divide.
    bool (*Dividi)(int testa, int fine, int parti, std::vector<InfoIntersezione>& punti) = nullptr;
    // OFFSET: a parallel copy `distanza` away on the side given, added through the adders with
    // the entity's layer, colour and line type under m.Codice and m.Id. False, with nothing
    // added, when the copy would degenerate (a radius or an axis down to nothing, no length).
    bool (*Offset)(const ModificaEntita& m, const LatoOffset& lato, double distanza) = nullptr;
    // OFFSET: two points that show the user which way the entity runs before the side is
    // asked for (a polyline's first two vertices); null where the side needs no hint.
    bool (*Verso)(int testa, int fine, double& x1, double& y1, double& x2, double& y2) = nullptr;
    // STIRA: what the stretch windows took, moved in plan by `d` (its Z is 0): the entity
    // taken whole, the ends whose inside flags are set, the vertices and sides that carry
    // `marca`. The caller has logged and stamped the entity.
    void (*Stira)(int testa, int fine, int marca, const Spostamento& d) = nullptr;
    // ARROTONDA: the entity is drawn as a rounded curve from now on. The caller has logged
    // and stamped it.
    void (*Arrotonda)(int testa, int fine) = nullptr;

    // ---- The highlight of a selected entity ----
    // The entity whose head is at `riga` drawn over itself dotted in the background colour,
    // with its grips in the highlight colour; the kinds that keep marks on their vertices or
    // sides write the head's mark into them (the regeneration and the selection draw it).
    void (*Evidenzia)(Tela& tela, int riga) = nullptr;
    // How the drawer, the highlighter and RiquadroRegistrato may run beside other threads;
    // they reach only the drawing, the view and the target they are given (their own buffers
    // per thread), and the target's pen and font colours (TelaColori) are the thread's. A
    // drawer that paints while recording (the target notes it) has its block recorded again by
    // the calling thread.
    DisegnoInParallelo Parallelo = DisegnoInParallelo::No;
    // For a kind drawn with RigheProprie: the most records its drawer and highlighter lend the
    // drawing list at once while they draw any head of the kind, the drawing as it stands.
    int (*RigheInPrestito)() = nullptr;

    // ---- The display list (foundation/CADRigenera.h) ----
    // A world box holding every primitive the kind's drawer records for the unselected head at
    // `testa`, when those are sure to be more than four plain segments: the list then keeps
    // the head as one record to draw again, as it would after recording them, and the drawer
    // is spared. The box may be wider than the segments', never narrower. False when the
    // kind cannot tell without drawing.
    bool (*RiquadroRegistrato)(int testa, double& minX, double& minY, double& maxX,
                               double& maxY) = nullptr;
    // The same box when those primitives are sure to be plain segments, however few: a block's
    // insert kept whole adds up its parts' boxes. False when the kind cannot tell.
    bool (*RiquadroSegmenti)(int testa, double& minX, double& minY, double& maxX,
                             double& maxY) = nullptr;

    // ---- The extents (foundation/CADRigenera.h) ----
    // True when the entity whose head is at `testa` draws nothing at all (an insert of a block
    // with no part to draw): the drawing's extents pass it by, as other programs measure them.
    bool (*SenzaIngombro)(int testa) = nullptr;

    // ---- LISTA (cad/edit/CADLista.h) ----
    // What the entity's information dialog shows of it beyond layer, colour, frozen state and
    // handle, which the walk fills for every kind.
    void (*RiempiInfo)(int testa, int fine, ValoriInfo& valori) = nullptr;
    // What the user changed in the dialog (`valori` against `prima`, as filled) written back
    // into the entity's records; untouched fields leave the record as it was.
    void (*LeggiInfo)(int testa, int fine, const ValoriInfo& valori,
                      const ValoriInfo& prima) = nullptr;

    // ---- The block manager's listing of records (cad/blocks/CADGestioneBlocchi.h) ----
    // The record's numbers it writes, and whether the record's text follows them.
    CampiElencoRecord Elenco{};
    bool ElencoConTesto = false;

    // ---- The drawing check (foundation/CADControlloDisegno.h) ----
    // The entity's own findings, reported and repaired through `c`; returns the row after the
    // last record examined (the list's size ends the walk). A kind without it is unknown to
    // the check, which removes it.
    int (*Controlla)(ControlloDisegno& c, int testa) = nullptr;
};

// Replaces the entry of the kind letter.
void RegistraRisposteTipo(char tipo, const RisposteTipo& risposte);
// The entry of the kind letter; an empty one (every answer null) for a kind not registered.
const RisposteTipo& RisposteDelTipo(char tipo);

// The record at `riga` of the drawing list. Inline: walks over every record call it per row.
inline InfoEntita& RecordEntita(int riga) {
    return *StatoCAD.ListaEntita[static_cast<size_t>(riga)];
}
// A record's layer, colour or line type as the adders take them.
inline int ValoreIntero(qint64 valore) {
    return static_cast<int>(valore);
}

// The answers of the layer commands that the kinds share: the head alone, or every record of
// the entity.
void AssegnaLayerTesta(int testa, int fine, qint64 layer);
void AssegnaLayerTutti(int testa, int fine, qint64 layer);
void ColoraLayerTesta(int testa, int fine, int colore);
void ColoraLayerTutti(int testa, int fine, int colore);
// The byte OR-ed (`congela`) or AND-ed into the hidden flag of rows `da` to `a`.
void CombinaNascosto(int da, int a, qint16 byte, bool congela);
template <SelettoreTipo S>
void NascondiTesta(int testa, int, const SelettoriTipo& byte, bool congela) {
    CombinaNascosto(testa, testa, byte[S], congela);
}
template <SelettoreTipo S>
void NascondiTutti(int testa, int fine, const SelettoriTipo& byte, bool congela) {
    CombinaNascosto(testa, fine, byte[S], congela);
}

// The row of the last record of the entity whose head is at `testa`: every continuation
// record ('C') that follows belongs to it (vertices, sides, attributes of an insert).
int FineEntita(int testa);

// Every record of the entity is copied to the undo log under `id` and `codice`, then takes
// `id` as its creating operation: undo removes the stamped records and puts the copies back,
// so an entity is always logged whole, never in part.
void RegistraEntitaModificata(int codice, int id, int testa, int fine);
