#pragma once
// The pieces of a volume computation and their vertices, held compactly: what the volume
// engine between two models (CalcolaVolumiTraModelli) leaves, and what its callers read
// (the register row, the reports, the new job of the two surfaces, the volume above and
// below, and the routines that overlay models to cut, project or decompose them).
//
// X is East, Y North, elevations in metres, areas in square metres, volumes in cubic
// metres; 999999.999 (QuotaSconosciuta) is the elevation of a surface that does not cover
// a vertex. The difference is the second surface less the first: fill ("RIPORTO")
// positive, cut ("STERRO") negative.
//
// A piece of the engine is three numbers into one shared point array and the number of the
// triangle it lies in, held once for the run of pieces that share it (some 13 bytes a
// piece, 32 a point): each point holds its plan position and
// both elevations once, and gets its name ("1", "2", ... in the order the overlay made them)
// only when a caller asks for it. A piece vertex
// whose position the overlay computed a hair (below the 1e-7 of the tolerance) from the point it
// was merged with, or whose elevation on its own model differs from the point's, keeps its own
// values beside the point's number, so that a piece read back is the record the overlay made, bit
// for bit. A piece's prisms (areas, 3D areas, cut and fill, and the three sub-pieces where
// the surfaces cross) are worked out again when it is read, by the routine that made the
// totals (CalcolaPrisma), from the same values: the same bits, at a few dozen nanoseconds
// a piece, instead of some 160 bytes a piece held for the whole session.
//
// Records made elsewhere (the volume above and below, whose prisms follow a rule of their
// own; a list a test or a caller builds) are held as they are, and read the same way.
//
// Callers read whole `ITri` records one at a time or in blocks (`Leggi`), never all at
// once: at a million triangles a model the pieces are counted in the tens of millions,
// and as records they would fill some 7 GB. The store owns everything it holds; a reader
// owns the records it is given.
#include "survey/jobs/VELFunzioni.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

struct PrismaPezzo;

// The sums of a volume register row over pieces whose prisms are computed, in the order
// the pieces come: cut and fill, and the plan area, first-surface 3D area and
// second-surface 3D area of the cut parts (subtracted, so zero or negative) and of every
// other part (fill, no volume, unused piece slots).
struct TotaliVolumi {
    double Sterro = 0, Riporto = 0;
    double Area2DSterro = 0, Area2DRiporto = 0;
    double Area1Sterro = 0, Area1Riporto = 0;
    double Area2Sterro = 0, Area2Riporto = 0;
    void Aggiungi(const PrismaPezzo& t);
    // The same from a record's results.
    void Aggiungi(const ITri& t);
};

// How many pieces the walks over all of them read at a time: a few hundred kilobytes of
// records, reused from block to block.
constexpr qsizetype BloccoPezzi = 1024;
// The engine's pieces go to the thread that sums them this many at a time. Each batch may
// wake it, with system calls on both threads and a turn on a processor the overlay uses:
// batches of a few hundred cost some nine thousand calls for 100,000 triangles.
constexpr size_t PezziPerSomma = 8192;

class PezziVolume {
  public:
    // Explicit, so that `{}` given for a list of records never stands for a store.
    explicit PezziVolume();
    // Records made elsewhere, held as they are: the pieces (their Falda too) and their
    // points.
    PezziVolume(std::vector<ITri> pezzi, std::vector<Volumi::IPunti> punti);
    ~PezziVolume();
    // Exchanges what the two hold.
    PezziVolume& operator=(PezziVolume&&) noexcept;

    // Empty, its memory given back.
    void Svuota();
    // Empty, its memory kept for the next computation.
    void Ricomincia();
    bool Vuoto() const { return ContaPezzi() == 0 && ContaPunti() == 0; }

    // --- reading ---

    qsizetype ContaPezzi() const;
    qsizetype ContaPunti() const;
    // The pieces at positions [da, a) of the reading order (the order they were made in,
    // unless numbered), as whole records: names, plan positions, both elevations (ZA..ZC
    // and ZR1..ZR3), differences, prisms, Falda (an engine's piece: the triangle of the first
    // model it lies in, counted from 1 among that model's triangles as the engine was given
    // them; a part of the second model outside the first, the second model's triangle
    // counted the same way). They replace what `blocco` held; its
    // records are reused, so a walk in blocks of a few thousand allocates little.
    void Leggi(qsizetype da, qsizetype a, std::vector<ITri>& blocco) const;
    // One piece, the same way.
    ITri Pezzo(qsizetype posizione) const;
    // The plan positions alone (XA, YA, XB, YB, XC, YC, as Leggi gives them) of the pieces at
    // [da, a) of the order they were made in, whatever the reading order: for a walk over
    // every piece that needs neither names nor prisms.
    void LeggiPiante(qsizetype da, qsizetype a, std::vector<std::array<double, 6>>& piante) const;
    // Point i: name, plan position, both elevations.
    Volumi::IPunti Punto(qsizetype i) const;
    // The sums of the engine's pieces, made as they came (zero for records made elsewhere).
    const TotaliVolumi& Totali() const;
    // Bytes held, as a rough measure.
    size_t Byte() const;

    // The reports' numbering: the Falda of each piece (by its place in the order made) and
    // the order in which the pieces are then read. Either may be empty: each piece keeps its
    // own Falda, the order made.
    void Numera(std::vector<qint32> falde, std::vector<qint32> ordine);

    // --- filling, by the engine's overlay ---

    // The kind of the pieces that follow: common to both models, or of one model outside
    // the other (surface 2, or surface 1, unknown). The engine makes them in this order.
    enum class Passo { Comune, SoloA, SoloB };
    // Empty (its memory kept), ready for about `punti` points over the extent, found by
    // position.
    void Inizia(size_t punti, double x0, double y0, double x1, double y1);
    // The first point (smallest number) whose X and Y each lie within 1e-7; -1 when none.
    int CercaPunto(double x, double y) const;
    int NuovoPunto(double x, double y, double z1, double z2);
    // True when point i lies at exactly (x, y), bit for bit: a vertex of the common pieces
    // there is the point itself (what Vertice would give it).
    bool PuntoEsatto(int i, double x, double y) const;
    // A piece vertex at (x, y) merged with point `punto`; `quota` its elevation on its own
    // model, for the pieces of one model (ignored for the common ones, which take both of
    // the point's). The number a piece gives it.
    qint32 Vertice(int punto, double x, double y, double quota);
    // The same for a vertex known not to be the point itself (not at exactly its position, or
    // in a piece of one model, not at its elevation there): it keeps values of its own.
    qint32 VerticeScostato(int punto, double x, double y, double quota);
    void IniziaPasso(Passo passo);
    // The piece of three vertices lying in triangle `falda` (see Leggi), its prisms added to
    // the totals.
    void AggiungiPezzo(qint32 a, qint32 b, qint32 c, qint32 falda);
    // The search by position is no longer needed: its memory goes back.
    void Concludi();

  private:
    struct Dati;
    std::unique_ptr<Dati> D;
};
