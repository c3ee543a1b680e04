#pragma once
// The triangulation of one overlay cell on plain points: the work behind
// CreaContornoDaPunti, which the volume engine also runs directly on its refinement cells.
// One object keeps its work memory from one cell to the next.
//
// The front's searches run on indexes that offer the same candidates and edges, in the
// same order, as the walks of the lists: the points by a grid and a tree of their X, the
// front's edges by the cells they pass through, the boundary's by rows of North, both by
// the pair of their end names, the front ordered by (XA, XB, age).
// The front list, sorted before every triangle, is thereby the order (XA, XB, age) with
// runs of XA closer than the tolerance ordered by XB: the same order as sorting the list
// itself wherever no two distinct X differ by less than the tolerance.
#include "foundation/CADGlobali.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <memory_resource>
#include <set>
#include <vector>

class TriangolazioneCella {
  public:
    struct Punto {
        double X = 0, Y = 0, Z = 0;
    };

    // Names the points, sorts them and triangulates the cell whose corners are the first
    // three. 0 done, 2 an edge found no third vertex or the front went round in circles
    // (the triangles made so far stay). A cell of one point well inside its corners, the
    // most common in the volume engine's refinement, gets the front's triangles without the
    // front; without `scorciatoia` it goes through the front like any other.
    int Esegui(const std::vector<Punto>& punti, bool scorciatoia = true);
    // Called every thousand triangles of a cell, where a caller polls Esc: it may throw,
    // and the cell is then left unfinished.
    std::function<void()> Controllo;
    // The name (1, 2, ...) of each point given.
    const std::vector<int>& Nomi() const { return Nome; }
    // The points left after sorting and removing the adjacent repeats, as positions in the
    // list given, in their sorted order.
    const std::vector<int>& Ordine() const { return Ordinati; }
    // The triangles made, each as the positions of its vertices in the list given, in the
    // order they are stored (clockwise).
    const std::vector<std::array<int, 3>>& Triangoli() const { return Fatti; }

  private:
    struct Lato {
        Volumi::ICont C;
        int IA = 0, IB = 0; // positions of the ends in the list given
        bool Vivo = true;
    };
    struct Chiave {
        double XA, XB;
        int Id;
        bool operator<(const Chiave& k) const {
            if (XA != k.XA)
                return XA < k.XA;
            if (XB != k.XB)
                return XB < k.XB;
            return Id < k.Id;
        }
    };
    // Edges by the pair of their end names, in order of addition.
    // The pairs of a block of names that follow one another fill a stretch of the table of
    // their own, in mixed order: a cell's names follow its points from West to East, as the
    // front goes, so the pairs the front asks for lie in a few stretches.
    class Coppie {
      public:
        // Empty, with room for the edges of a cell of `punti` points, named 1 to `punti` at
        // the most; with `inLista`, a small cell's.
        void Svuota(int punti, bool inLista);
        void Aggiungi(int a, int b, int id);
        template <class Visita> void Percorri(int a, int b, Visita visita) const;

      private:
        // A small cell's edges (a few dozen at the most) are walked in a list, in order of
        // addition, instead of being placed in the table.
        struct Voce {
            quint64 Chiave;
            int Id;
        };
        bool InLista = false;
        std::vector<Voce> Lista;
        static quint64 ChiaveCoppia(int a, int b);
        size_t Posto(quint64 chiave) const;
        void Dimensiona(size_t posti);
        std::vector<quint64> Chiavi;
        std::vector<int> Primi, Ultimi, Prossimo;
        size_t Usati = 0;
        size_t Blocchi = 1; // blocks of names, a power of two
        size_t Tratto = 1;  // slots of a block's stretch, the table's size over Blocchi
    };
    // Edges filed in every row of North their range touches.
    class Righe {
      public:
        void Prepara(double y0, double y1, int righe);
        void Aggiungi(int id, double ya, double yb);
        // Each living edge of the rows met once; removed edges leave the rows on the way.
        template <class Vivo, class Visita>
        void Percorri(double yMin, double yMax, Vivo vivo, Visita visita);

      private:
        int Riga(double y) const;
        double Y0 = 0, Passo = 1;
        int Quante = 1;
        std::vector<std::vector<int>> Voci;
        std::vector<quint32> Visto;
        quint32 Timbro = 0;
    };

    bool UnPuntoBenDentro(const std::vector<Punto>& punti);
    void Nomina(const std::vector<Punto>& punti);
    void CreaContorno(const std::vector<Punto>& punti);
    void Prepara(const std::vector<Punto>& punti);
    int PrimoLato() const;
    // One ring of the search for a third vertex: its centre (the edge's midpoint), radius
    // and lowest score, and the positions it may take.
    struct Anello {
        double XM = 0, YM = 0, R = 0, Minimo = 0, Lunghezza = 0;
        bool Camminato = false; // walked from the sweep rather than through the indexes
        int Ultimo = 0;
        double H = 0; // half side of the square about the midpoint that holds the ring
    };
    // What the searches of a ring tell besides a position: the ring must be searched whole
    // (Indeciso), or it holds no vertex (Nessuno).
    static constexpr int Indeciso = -2;
    static constexpr int Nessuno = -3;
    int CercaTerzoVertice(const Lato& lato);
    Anello MisuraAnello(double lunghezza, double xm, double ym, double r, double minimo) const;
    bool Valuta(const Lato& lato, const Anello& a, int k, double& d) const;
    void CercaCandidati(const Lato& lato, const Anello& a);
    int CercaPressoIlCentro(const Lato& lato, const Anello& a);
    int CercaNellAnello(const Lato& lato, const Anello& a);
    bool Accetta(const Lato& lato, const Anello& a, int k);
    bool DentroContorno(double x, double y);
    bool Rifiuta(const Lato& lato, int terzo);
    void RegistraTriangolo(const Lato& lato, int terzo);
    void ChiudiLato(int id);
    void NuovoLato(int ia, int terzo);
    void AggiungiFronte(const Lato& lato);
    void AggiungiContorno(const Lato& lato);
    void TogliContorno(int a, int b);
    int CercaFronte(int a, int b) const;
    Lato LatoTra(int a, int b) const; // from the point a to the point b

    const std::vector<Punto>* Dati = nullptr;
    std::vector<int> Nome;
    std::vector<int> Ordinati;
    std::vector<std::array<int, 3>> Fatti;
    IndicePuntiVicini Vicini{TolleranzaGeometrica};

    // The sorted points, as the search sees them.
    struct Nodo {
        double X, Y;
        int Nome, Indice;
    };
    std::vector<Nodo> Nodi;
    std::vector<double> XNodi;
    MassimiPosizioni AlberoX;
    GrigliaForme Griglia;
    bool ConIndici = false;
    int Spazzata = 0;

    std::vector<Lato> LatiFronte;
    // What the refusal of a candidate reads of every front edge near it, beside the edges
    // themselves so that most are passed over on one line of memory: the West end, the
    // North range, and whether the edge is still on the front.
    struct CorniceLato {
        double XA, YMin, YMax;
        bool Vivo;
    };
    std::vector<CorniceLato> CorniciFronte;
    // The front's nodes come and go by the dozen for every triangle: those freed are kept on
    // a list and given again, all of one size.
    class MemoriaNodi final : public std::pmr::memory_resource {
      private:
        struct alignas(std::max_align_t) Nodo {
            union {
                Nodo* Prossimo;
                std::byte Spazio[64];
            };
        };
        void* do_allocate(size_t byte, size_t allineamento) override;
        void do_deallocate(void* p, size_t byte, size_t allineamento) override;
        bool do_is_equal(const std::pmr::memory_resource& m) const noexcept override {
            return this == &m;
        }
        std::vector<std::unique_ptr<Nodo[]>> Blocchi;
        size_t Misura = 0; // of the last block
        Nodo* Liberi = nullptr;
    };
    MemoriaNodi MemoriaFronte;
    std::pmr::set<Chiave> OrdineFronte{&MemoriaFronte};
    // A small cell's front (a few dozen edges at the most) in a list instead of the tree: an
    // edge comes and goes at its end, and the order's answers are found by walking it.
    std::vector<Chiave> ListaFronte;
    void InserisciInOrdine(const Chiave& k);
    void TogliDallOrdine(const Chiave& k);
    bool OrdineVuoto() const { return ConIndici ? OrdineFronte.empty() : ListaFronte.empty(); }
    // The id of the first edge in the order after the key, -1 when none.
    int PrimoDopo(const Chiave& k) const;
    Coppie CoppieFronte;
    GrigliaMobile GrigliaFronte; // the front's edges where they lie
    std::vector<Lato> Contorno;
    Coppie CoppieContorno;
    Righe RigheContorno;

    // A point on a side of the cell and its distance from the side's start.
    struct Tappa {
        int Indice;
        double Distanza;
    };
    std::vector<Tappa> Tappe;
    std::vector<int> OrdinePunti;

    std::vector<Volumi::IDist> Candidati;
    std::vector<Volumi::IDist> PressoIlCentro; // the candidates near a long edge's middle
    double AreaNodi = 0;                       // of the box of the cell's points
    std::vector<double> Distanze;
    OrdineScambio Scambio;
    std::vector<int> Trovati;
    Fronte::Incroci Parita{0, 0, {}};
};
