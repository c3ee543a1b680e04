#include "survey/volumes/VELSovrapposizione.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/FinestraAttesa.h"
#include "platform/CantiereBlocchi.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"
#include "survey/base/IndiciVolumi.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

using Volumi::IPunti;

void AvanzamentoAttesa::Massimo(int massimo) {
    AggiornaFinestraAttesa(AttesaMassimo, massimo, QString());
    Passo = std::max(1, massimo / 200);
    Prossimo = Passo;
}

void AvanzamentoAttesa::Posizione(int posizione) {
    if (posizione < Prossimo)
        return;
    AggiornaFinestraAttesa(AttesaProgresso, posizione, QString());
    Prossimo = posizione + Passo;
    ControllaEsc();
}

// Every few thousand items: a poll costs little (the interface delivers pending events at
// most every few milliseconds), a walk of a million items a fraction of a second.
void AvanzamentoAttesa::Controlla() {
    if (++Conta % 4096 == 0)
        ControllaEsc();
}

void AvanzamentoAttesa::ControllaEsc() {
    if (UI().EscPremuto() &&
        UI().MessageBox(StatoCAD.IntestazioneProgramma, Traduci("Terminare l'operazione?"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
        throw InterruzioneVolumi{};
}

double TriangoloModello::Quota(double x, double y) const {
    return CalcolaQuotaPianoTrePunti(x, y, X[0], Y[0], Z[0], X[1], Y[1], Z[1], X[2], Y[2], Z[2]);
}

namespace {

constexpr double Tol = TolleranzaGeometrica;
// Two points of a polygon are one only where they coincide within the tolerance (the
// default of RegoleSovrapposizione): merging points a millimetre apart, as the refinement
// does, would cut the sharp corner of a sliver and lose its area.
// The parts outside the other model look for crossings among the other model's triangles
// whose X range comes within this of their own.
constexpr double MargineRicerca = 5;

// The overlay of two triangulations of a terrain gives a little over two points for every
// triangle of the two models.
constexpr double PuntiPerTriangolo = 2.5;

// Two triangles that come no nearer than this share no point the overlay could find.
constexpr double MargineForme = 10 * Tol;
// The cells of the grid of a model's triangles, per triangle. A refined model's triangles
// each meet some 6 cells of a grid of one cell a triangle and 3 of a grid of one for every
// four: the grid's lists are halved, and so are the rows cut in the walks of the triangles
// filed and of those asked about, while an ask reads about as many entries.
constexpr double CelleTriangolo = 0.25;

// The cache line at p asked for ahead of its use, so that the look-ups of a few items wait
// for their memory together rather than one after another. GCC 12 drops a
// __builtin_prefetch whose address comes through several loads, as the registration's do.
void Preleva(const void* p) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
    __builtin_prefetch(p);
#endif
}

// How many polygons ahead of its registration a polygon's lookups are fetched: enough for
// a fetch from memory to arrive, few enough that the fetched lines are still there.
constexpr size_t AnticipoPoligoni = 8;
// How many pairs ahead of its cut the sides of a triangle of B are fetched.
constexpr size_t AnticipoCoppie = 4;
// Up to how many triangles of B a triangle of A meets are put in order one by one as they
// are found; more are sorted at once.
constexpr size_t PochiCandidati = 32;

// The other model's triangles in list order, found through the cells their shapes meet: a
// triangle that meets (or nearly touches) the one asked about is always among them, and only
// such a triangle can give a crossing or a vertex inside.
class IndiceTriangoli {
  public:
    explicit IndiceTriangoli(const std::vector<TriangoloModello>& t) : T(t) {
        XA.Prepara(Vertici(0));
        Griglia.Prepara(
            int(t.size()), MargineForme,
            [&](int i, double* x, double* y) {
                const TriangoloModello& f = t[size_t(i)];
                x[0] = f.X[0], x[1] = f.X[1], x[2] = f.X[2];
                y[0] = f.Y[0], y[1] = f.Y[1], y[2] = f.Y[2];
            },
            CelleTriangolo);
    }
    // The first position from s on whose XC is not below x; -1 when none.
    int PrimoXCNonMinore(int s, double x) {
        // Only the parts outside the other model ask, where there are any.
        if (!ConXC)
            XC.Prepara(Vertici(2)), ConXC = true;
        return XC.Primo(s, x, true);
    }
    // The same by walking from s, for a sweep whose s never goes back and whose x hardly
    // ever does: every triangle is passed over once, and a walk that found nothing is not
    // made again from the same s for a larger x.
    int PrimoXCNonMinoreAvanzando(int s, double x) {
        if (s == NessunoDa && x >= NessunoPer)
            return -1;
        for (int p = s; p < int(T.size()); ++p)
            if (T[size_t(p)].X[2] >= x)
                return p;
        NessunoDa = s, NessunoPer = x;
        return -1;
    }
    // The first position from s on whose XA exceeds x; the count when none.
    int PrimoXAMaggiore(int s, double x) const {
        const int p = XA.Primo(s, x, false);
        return p < 0 ? int(T.size()) : p;
    }
    // The positions in [da, a) of the triangles that may meet the given one, ascending.
    const std::vector<int>& Cerca(const TriangoloModello& t, int da, int a) {
        Griglia.Cerca(t.X, t.Y, MargineForme, Trovati);
        std::erase_if(Trovati, [&](int i) { return i < da || i >= a; });
        return Trovati;
    }
    // visita(position) for every triangle filed where the given one may meet it, in no
    // order and as often as it is filed there: for several threads at once.
    template <class Visita> void PercorriVicini(const TriangoloModello& t, Visita visita) const {
        Griglia.PercorriForma(t.X, t.Y, MargineForme, visita);
    }

  private:
    // The X of vertex k of every triangle.
    std::vector<double> Vertici(int k) const {
        std::vector<double> x(T.size());
        for (size_t i = 0; i < T.size(); ++i)
            x[i] = T[i].X[k];
        return x;
    }

    const std::vector<TriangoloModello>& T;
    MassimiPosizioni XA, XC;
    bool ConXC = false;
    GrigliaForme Griglia;
    std::vector<int> Trovati;
    int NessunoDa = -1;
    double NessunoPer = 0;
};

// The point index's answers for the positions asked last, by their exact coordinates: the
// pieces of a triangle and of its neighbours ask for the same vertices over and over. An
// answer holds for good, as points are only added, each with a higher number than any
// before, and the index gives the lowest number within the tolerance. The sweep by X comes
// back to a point with the triangles of the next strip, some ten thousand lookups later:
// the table holds several times that many. Each answer keeps whether the point lies at
// exactly the position asked, which never changes either: the point's own record, far off
// in memory, is not read for it again.
class RicordoPunti {
  public:
    // The point remembered for (x, y), -1 when none; `esatto` whether it lies there exactly.
    int Cerca(double x, double y, bool& esatto) const {
        const Voce& v = Voci[Posto(x, y)];
        if (!(v.X == x && v.Y == y))
            return -1;
        esatto = v.Esatto;
        return v.Indice;
    }
    void Ricorda(double x, double y, int indice, bool esatto) {
        Voci[Posto(x, y)] = {x, y, indice, esatto};
    }
    // The entry of a position asked for soon is fetched while other work goes on: a table
    // this large lies mostly outside the processor's caches.
    void Anticipa(double x, double y) const { Preleva(&Voci[Posto(x, y)]); }

  private:
    struct Voce {
        double X = std::numeric_limits<double>::quiet_NaN(), Y = X;
        int Indice = -1;
        bool Esatto = false;
    };
    static size_t Posto(double x, double y) {
        const quint64 k = std::bit_cast<quint64>(x) * 0x9E3779B97F4A7C15ULL ^
                          std::bit_cast<quint64>(y) * 0xC2B2AE3D27D4EB4FULL;
        return size_t(k >> (64 - Bit));
    }
    static constexpr int Bit = 16;
    std::vector<Voce> Voci = std::vector<Voce>(size_t(1) << Bit);
};

double MinimoY(const TriangoloModello& t) {
    return std::min({t.Y[0], t.Y[1], t.Y[2]});
}

double MassimoY(const TriangoloModello& t) {
    return std::max({t.Y[0], t.Y[1], t.Y[2]});
}

struct Vertice {
    double X, Y, Z;
};

// A plan position: all the registration of a common polygon reads of its points.
struct PuntoPianta {
    double X, Y;
};

// What the overlay asks of a triangle's sides, side k from vertex k to the next, worked
// out once for a triangle met by many of the other model.
struct SagomaTriangolo {
    LatiTriangolo Lati;
    std::array<RettaSegmentoDTM, 3> Rette;
    std::array<IntervalliSegmentoDTM, 3> Intervalli;
    explicit SagomaTriangolo(const TriangoloModello& t)
        : Lati(t.X, t.Y), Rette{RettaSegmentoDTM(t.X[0], t.Y[0], t.X[1], t.Y[1]),
                                RettaSegmentoDTM(t.X[1], t.Y[1], t.X[2], t.Y[2]),
                                RettaSegmentoDTM(t.X[2], t.Y[2], t.X[0], t.Y[0])},
          Intervalli{IntervalliSegmentoDTM(t.X[0], t.Y[0], t.X[1], t.Y[1]),
                     IntervalliSegmentoDTM(t.X[1], t.Y[1], t.X[2], t.Y[2]),
                     IntervalliSegmentoDTM(t.X[2], t.Y[2], t.X[0], t.Y[0])} {}
    // The distances of the other triangle's vertices from this one's sides, (side, vertex).
    void Distanze(const TriangoloModello& t, const TriangoloModello& altro,
                  double distanze[3][3]) const {
#pragma GCC unroll 3
        for (int k = 0; k < 3; ++k)
#pragma GCC unroll 3
            for (int v = 0; v < 3; ++v)
                distanze[k][v] = Lati.Distanza(t.X, t.Y, k, altro.X[v], altro.Y[v]);
    }
};

// The nearest crossing to a vertex along one of the triangle's own edges.
struct Posto {
    bool Pieno = false;
    double X = 0, Y = 0, Z = 0, Distanza = 0;
    void Prova(double x, double y, const Vertice& v, const Vertice& inizio, const Vertice& fine) {
        const double d = CalcolaDistanza2D(x, y, v.X, v.Y);
        if (Pieno && !(d < Distanza))
            return;
        Pieno = true;
        X = x, Y = y, Distanza = d;
        Z = CalcolaQuotaSuSegmento(inizio.X, inizio.Y, inizio.Z, fine.X, fine.Y, fine.Z, x, y);
    }
};

// The sides of the triangles of B met lately. The sweep meets each one with a dozen
// triangles of A close by in the list, so that a small table by position holds the sides
// of all those still to be met; one the table has lost is simply worked out again. Kept for
// every triangle of B they would take some 130 bytes a triangle for the whole pass.
class SagomeRecenti {
  public:
    explicit SagomeRecenti(const std::vector<TriangoloModello>& t)
        : T(t), Voci(Misura), Di(Misura, -1) {}
    const SagomaTriangolo& operator()(int j) {
        const size_t posto = size_t(j) & (Misura - 1);
        if (Di[posto] != j) {
            Voci[posto].emplace(T[size_t(j)]);
            Di[posto] = j;
        }
        return *Voci[posto];
    }
    // The entry of triangle j fetched ahead of its use: the table is larger than the
    // processor's nearer caches.
    void Anticipa(int j) const {
        const size_t posto = size_t(j) & (Misura - 1);
        Preleva(&Di[posto]);
        const char* voce = reinterpret_cast<const char*>(&Voci[posto]);
        for (size_t b = 0; b < sizeof(Voci[posto]); b += 64)
            Preleva(voce + b);
        Preleva(voce + sizeof(Voci[posto]) - 1);
    }

  private:
    static constexpr size_t Misura = size_t(1) << 14;
    const std::vector<TriangoloModello>& T;
    std::vector<std::optional<SagomaTriangolo>> Voci;
    std::vector<int> Di; // the triangle whose sides each entry holds
};

// A point joins a polygon's work list unless one already there lies within the merge
// distance of it in X and in Y.
void AggiungiDistinto(std::vector<IPunti>& w, double fusione, double x, double y, double z) {
    for (const IPunti& p : w)
        if (std::abs(p.X - x) < fusione && std::abs(p.Y - y) < fusione)
            return;
    w.push_back({QString(), x, y, z, 0, 0});
}

// The plan positions of the polygon common to two triangles as its cut finds them, each
// kept unless one already kept lies within the merge distance of it in X and in Y, as
// AggiungiDistinto keeps them; in arrays of their own, which the cut of a pair fills and
// reads without a call or a check of room. Nine pairs of sides with two points each and
// six vertices inside bound their count.
class PuntiCoppia {
  public:
    static constexpr int Massimo = 9 * 2 + 6;
    void Svuota() { N = 0; }
    int Conta() const { return N; }
    void Aggiungi(double fusione, double x, double y) {
        for (int k = 0; k < N; ++k)
            if (std::abs(X[k] - x) < fusione && std::abs(Y[k] - y) < fusione)
                return;
        X[N] = x, Y[N] = y;
        ++N;
    }
    // The points in order around their centre, as OrdinaAttornoAlCentro leaves them.
    template <class Dai> void InOrdine(Dai dai) {
        double cx = 0, cy = 0;
        for (int k = 0; k < N; ++k)
            cx += X[k], cy += Y[k];
        cx /= double(N), cy /= double(N);
        std::array<unsigned char, PuntiOrdinePerChiave> ordine;
        if (OrdineChiaviDirezione(
                size_t(N), cx, cy, [&](size_t i) { return std::pair(X[i], Y[i]); }, ordine)) {
            for (int k = 0; k < N; ++k)
                dai(X[ordine[size_t(k)]], Y[ordine[size_t(k)]]);
            return;
        }
        // The order of the angles depends on the plan positions alone.
        std::vector<VerticePoligono> punti;
        for (int k = 0; k < N; ++k)
            punti.push_back({X[k], Y[k], 0});
        OrdinaAttornoAlCentro(punti);
        for (const VerticePoligono& p : punti)
            dai(p.X, p.Y);
    }

  private:
    int N = 0;
    double X[Massimo], Y[Massimo];
};

// The polygons common to triangles of A and of B, each with the plan positions of its
// points in the order around its centre, as the cut of a run of triangles of A leaves them
// for registration.
struct PoligoniComuni {
    struct Poligono {
        int A, B;          // the two triangles' positions in their lists
        int Inizio, Conta; // its points in Punti
    };
    std::vector<Poligono> Poligoni; // by triangle of A, then as its cut met them
    std::vector<PuntoPianta> Punti;
};

// The cut of triangles of A against the triangles of B that may meet them: everything of
// the common pieces but their registration. What it reads is left as it is, save the
// Maschera bits of A, which it only sets. Those of B it sets in a list of its own,
// `maschereB` (as many as B, all 0 at first), for the caller to join once every thread is
// done: a bit set in the triangle itself would take its line of memory away from the
// other threads reading it. One per thread: it keeps its work lists.
class TaglioCoppie {
  public:
    TaglioCoppie(std::vector<TriangoloModello>& a, const std::vector<TriangoloModello>& b,
                 const IndiceTriangoli& indice, double fusione,
                 std::vector<unsigned char>& maschereB)
        : A(a), B(b), Indice(indice), Fusione(fusione), SagomeB(b), MaschereB(maschereB) {}

    // The polygons of triangle i of A with the triangles of B at positions [da, a) that
    // meet it, added to `uscita`.
    void Triangolo(int i, int da, int a, PoligoniComuni& uscita) {
        TriangoloModello& ta = A[size_t(i)];
        const double yMin = MinimoY(ta), yMax = MassimoY(ta);
        const SagomaTriangolo sa(ta);
        // The triangles of B in [da, a) whose box meets that of the triangle, in their order:
        // one filed in several of the cells met is taken once, its repeats told apart by a
        // mark, so that they are neither copied nor sorted. The boxes are read once all the
        // triangles are found, their memory asked for meanwhile: the fetches overlap rather
        // than wait one after another.
        Candidati.clear();
        if (Visto.empty())
            Visto.assign(B.size(), -1);
        Indice.PercorriVicini(ta, [&](int j) {
            if (j < da || j >= a || Visto[size_t(j)] == i)
                return;
            Visto[size_t(j)] = i;
            PrelevaTriangolo(j);
            Candidati.push_back(j);
        });
        // Those whose box meets the triangle's are kept in ascending order: the dozen or so
        // of a triangle of common size each put in its place as it is read, the many of a
        // long one sorted once.
        size_t n = 0;
        for (const int j : Candidati) {
            const TriangoloModello& tb = B[size_t(j)];
            if (tb.X[2] < ta.X[0] || MinimoY(tb) > yMax || MassimoY(tb) < yMin)
                continue;
            size_t k = n++;
            if (n <= PochiCandidati)
                for (; k > 0 && Candidati[k - 1] > j; --k)
                    Candidati[k] = Candidati[k - 1];
            Candidati[k] = j;
        }
        Candidati.resize(n);
        if (n > PochiCandidati)
            std::sort(Candidati.begin(), Candidati.end());
        for (size_t k = 0; k < std::min(Candidati.size(), AnticipoCoppie); ++k)
            SagomeB.Anticipa(Candidati[k]);
        for (size_t k = 0; k < Candidati.size(); ++k) {
            if (k + AnticipoCoppie < Candidati.size())
                SagomeB.Anticipa(Candidati[k + AnticipoCoppie]);
            const int j = Candidati[k];
            if (Coppia(ta, sa, j)) {
                uscita.Poligoni.push_back({i, j, int(uscita.Punti.size()), W.Conta()});
                W.InOrdine([&](double x, double y) { uscita.Punti.push_back({x, y}); });
            }
        }
    }

  private:
    // The plan coordinates of triangle j of B, asked for ahead of their use.
    void PrelevaTriangolo(int j) const {
        const TriangoloModello& tb = B[size_t(j)];
        Preleva(&tb.X[0]);
        Preleva(&tb.Y[2]);
    }

    // The points of the polygon common to the two triangles into W: false when they make
    // none.
    bool Coppia(TriangoloModello& ta, const SagomaTriangolo& sa, int j) {
        const TriangoloModello& tb = B[size_t(j)];
        const LatiTriangolo& la = sa.Lati;
        // The distances of each one's vertices from the other's sides, (side, vertex); most
        // pairs that lie apart are told by the sides of A alone, before those of B are
        // looked up.
        double daA[3][3], daB[3][3];
        sa.Distanze(ta, tb, daA);
        if (LatoSeparante(daA))
            return false;
        const SagomaTriangolo& sb = SagomeB(j);
        const LatiTriangolo& lb = sb.Lati;
        sb.Distanze(tb, ta, daB);
        if (LatoSeparante(daB))
            return false;
        W.Svuota();
        static constexpr int Fine[3] = {1, 2, 0};
        // Unrolled: the loop's own counting and lookups cost about as much as a range test.
#pragma GCC unroll 3
        for (int i = 0; i < 3; ++i)
#pragma GCC unroll 3
            for (int j = 0; j < 3; ++j) {
                const int i2 = Fine[i], j2 = Fine[j];
                const RettaSegmentoDTM &ri = sa.Rette[size_t(i)], &rj = sb.Rette[size_t(j)];
                // IncrocioSegmenti, its two cases apart: the crossing of lines that are not
                // parallel, nearly every pair's, then needs no place in memory. Its boxes
                // only spare the kernel sides whose crossing it would not find on both: so
                // do the sides' ranges, which lie apart wherever the boxes, 1e-6 wider
                // at the greater ends, do.
                if (!RetteParalleleDTM(ri, rj)) {
                    const IntervalliSegmentoDTM &ii = sa.Intervalli[size_t(i)],
                                                &ij = sb.Intervalli[size_t(j)];
                    double xp, yp;
                    if (!IntervalliSeparati(ii, ij) &&
                        IncrocioRetteDTM(xp, yp, ta.X[i], ta.Y[i], tb.X[j], tb.Y[j], ri, rj, ii,
                                         ij))
                        W.Aggiungi(Fusione, xp, yp);
                    continue;
                }
                if (RiquadriSeparati(RiquadroSegmento(ta.X[i], ta.Y[i], ta.X[i2], ta.Y[i2]),
                                     RiquadroSegmento(tb.X[j], tb.Y[j], tb.X[j2], tb.Y[j2])))
                    continue;
                double xp = 0, yp = 0, xq = 0, yq = 0;
                const int n =
                    IncrocioSegmentiParalleli(xp, yp, xq, ta.X[i], ta.Y[i], ta.X[i2], ta.Y[i2],
                                              tb.X[j], tb.Y[j], tb.X[j2], tb.Y[j2], yq, ri, rj);
                if (n >= 1)
                    W.Aggiungi(Fusione, xp, yp);
                if (n == 2)
                    W.Aggiungi(Fusione, xq, yq);
            }
        for (int v = 0; v < 3; ++v) {
            const double distanze[3] = {daB[0][v], daB[1][v], daB[2][v]};
            if (PuntoInTriangolo(ta.X[v], ta.Y[v], tb.X, tb.Y, lb, distanze)) {
                W.Aggiungi(Fusione, ta.X[v], ta.Y[v]);
                ta.Maschera |= 1 << v;
            }
        }
        for (int v = 0; v < 3; ++v) {
            const double distanze[3] = {daA[0][v], daA[1][v], daA[2][v]};
            if (PuntoInTriangolo(tb.X[v], tb.Y[v], ta.X, ta.Y, la, distanze)) {
                W.Aggiungi(Fusione, tb.X[v], tb.Y[v]);
                MaschereB[size_t(j)] |= (unsigned char)(1 << v);
            }
        }
        return W.Conta() >= 3;
    }

    std::vector<TriangoloModello>& A;
    const std::vector<TriangoloModello>& B;
    const IndiceTriangoli& Indice;
    const double Fusione;
    SagomeRecenti SagomeB;
    std::vector<unsigned char>& MaschereB;
    std::vector<int> Candidati;
    std::vector<int> Visto; // the last triangle of A that took each triangle of B
    PuntiCoppia W;
};

// A block of triangles of A: each one's run of B, [da, a), then the polygons of its cut.
struct BloccoComune {
    std::vector<std::array<int, 2>> Finestre;
    PoligoniComuni Poligoni;
};

// The cut of the blocks of A against B, one for each thread.
class OperaioComune : public CantiereBlocchi<BloccoComune>::Operaio {
  public:
    OperaioComune(std::vector<TriangoloModello>& a, const std::vector<TriangoloModello>& b,
                  const IndiceTriangoli& indice, double fusione,
                  std::vector<unsigned char>& maschereB)
        : Taglio(a, b, indice, fusione, maschereB) {}
    void Lavora(int primo, int fine, BloccoComune& blocco) override {
        for (int i = primo; i < fine; ++i) {
            const std::array<int, 2>& f = blocco.Finestre[size_t(i - primo)];
            if (f[0] < f[1])
                Taglio.Triangolo(i, f[0], f[1], blocco.Poligoni);
        }
    }

  private:
    TaglioCoppie Taglio;
};

class Sovrapposizione {
  public:
    Sovrapposizione(ModelloSovrapposto a, ModelloSovrapposto b, PezziVolume& pezzi,
                    AvanzamentoAttesa& avanzamento, const RegoleSovrapposizione& regole)
        : Fusione(regole.FusionePoligono), AngoloAlLatoOpposto(regole.AngoloAlLatoOpposto),
          A(a.Triangoli), B(b.Triangoli), PianiA(a.Piani), PianiB(b.Piani), FaldeA(a.Falde),
          FaldeB(b.Falde), Pezzi(pezzi), Avanzamento(avanzamento) {
        // Nearly every piece lies within the bulk of both models: the points of one strip of
        // it, which the passes meet together as they go by X, share a few pages of the
        // search, and a point far off does not make every cell of it coarse.
        const auto [x0, y0, x1, y1] =
            EstensioneDellaMassa(int(A.size() + B.size()), [&](int i, double* x, double* y) {
                const TriangoloModello& t =
                    i < int(A.size()) ? A[size_t(i)] : B[size_t(i) - A.size()];
                std::copy(t.X, t.X + 3, x);
                std::copy(t.Y, t.Y + 3, y);
            });
        pezzi.Inizia(size_t(PuntiPerTriangolo * double(A.size() + B.size())), x0, y0, x1, y1);
    }

    int Esegui() {
        Pezzi.IniziaPasso(PezziVolume::Passo::Comune);
        PassoComune();
        Pezzi.IniziaPasso(PezziVolume::Passo::SoloA);
        PassoProprio(A, B, true, IndiceB);
        // Its memory goes back before the index of A is made.
        IndiceB.reset();
        std::optional<IndiceTriangoli> indiceA;
        Pezzi.IniziaPasso(PezziVolume::Passo::SoloB);
        PassoProprio(B, A, false, indiceA);
        Pezzi.Concludi();
        return Tralasciati;
    }

  private:
    // --- work list ---
    void Aggiungi(double x, double y, double z) { AggiungiDistinto(W, Fusione, x, y, z); }

    // A point of the pieces common to both models takes the name and both elevations of
    // the point already listed there, or enters the list with the elevations of the two
    // triangles' planes.
    void RegistraComune(const TriangoloModello& pianoA, const TriangoloModello& pianoB) {
        // Every work point is given both below.
        Indici.resize(W.size());
        Vertici.resize(W.size());
        for (size_t k = 0; k < W.size(); ++k) {
            IPunti& p = W[k];
            bool esatto = false;
            const int trovato = CercaRegistrato(p.X, p.Y, esatto);
            if (trovato >= 0) {
                // A point found at exactly this position is the vertex too; one a hair away
                // is made a vertex of its own only once a piece asks for it.
                Vertici[k] = esatto ? trovato : Scostato;
                Indici[k] = trovato;
                continue;
            }
            p.Z1 = pianoA.Quota(p.X, p.Y);
            p.Z2 = pianoB.Quota(p.X, p.Y);
            NuovoVertice(k, p.Z1, p.Z2);
        }
    }

    // A point of a part outside the other model keeps its own elevation and takes only the
    // name of a point already listed there. Empty slots are no points.
    void RegistraProprio(bool modelloA, const bool* pieni = nullptr) {
        Indici.assign(W.size(), -1);
        Vertici.assign(W.size(), Irrisolto);
        for (size_t k = 0; k < W.size(); ++k) {
            const IPunti& p = W[k];
            if (pieni && k < 2 && !pieni[k])
                continue;
            bool esatto = false;
            const int trovato = CercaRegistrato(p.X, p.Y, esatto);
            if (trovato >= 0)
                Indici[k] = trovato;
            else if (modelloA)
                NuovoVertice(k, p.Z1, QuotaSconosciuta);
            else
                NuovoVertice(k, QuotaSconosciuta, p.Z1);
        }
    }

    // The point registered at (x, y), -1 when none; `esatto` whether it lies there exactly.
    int CercaRegistrato(double x, double y, bool& esatto) {
        if (const int ricordato = Ricordo.Cerca(x, y, esatto); ricordato >= 0)
            return ricordato;
        const int trovato = Pezzi.CercaPunto(x, y);
        if (trovato >= 0) {
            esatto = Pezzi.PuntoEsatto(trovato, x, y);
            Ricordo.Ricorda(x, y, trovato, esatto);
        }
        return trovato;
    }

    int Nuovo(const IPunti& p, double z1, double z2) {
        const int i = Pezzi.NuovoPunto(p.X, p.Y, z1, z2);
        Ricordo.Ricorda(p.X, p.Y, i, true);
        return i;
    }
    // Work point k made a new point of its own position and elevation: it is that point as
    // a piece vertex too, with no values to keep beside it.
    void NuovoVertice(size_t k, double z1, double z2) {
        Indici[k] = Nuovo(W[k], z1, z2);
        Vertici[k] = Indici[k];
    }

    // The work point k as a piece vertex: its point, and its own position (and, in a part
    // of one model, its own elevation) where they differ from the point's. Made once for
    // all the pieces of a polygon that share it.
    qint32 VerticePezzo(size_t k) {
        if (Vertici[k] == Irrisolto)
            Vertici[k] = Pezzi.Vertice(Indici[k], W[k].X, W[k].Y, W[k].Z1);
        else if (Vertici[k] == Scostato)
            Vertici[k] = Pezzi.VerticeScostato(Indici[k], W[k].X, W[k].Y, W[k].Z1);
        return Vertici[k];
    }

    // A piece of the work points at positions p, q, r.
    void Crea(size_t p, size_t q, size_t r) {
        Pezzi.AggiungiPezzo(VerticePezzo(p), VerticePezzo(q), VerticePezzo(r), Falda);
    }

    // (P0, P1, P2), (P0, P2, P3), ... of the work list.
    void Ventaglio() {
        for (size_t k = 0; k + 2 < W.size(); ++k)
            Crea(0, k + 1, k + 2);
    }

    // --- common pieces ---

    // The triangles of A are cut against B in blocks by a few threads, while this one
    // registers the blocks' polygons in the order of A: their pieces, points and names are
    // those one thread alone would make, only sooner. A block is taken only while few are
    // waiting to be registered, so that the polygons held at once stay a few megabytes.
    void PassoComune() {
        const int nA = int(A.size());
        double minimoB = std::numeric_limits<double>::infinity();
        double massimoB = -std::numeric_limits<double>::infinity();
        for (const TriangoloModello& t : B) {
            minimoB = std::min(minimoB, t.X[0]);
            massimoB = std::max({massimoB, t.X[1], t.X[2]});
        }
        // The window of A over the X range of B.
        int k = nA - 1;
        while (k >= 0 && A[size_t(k)].X[0] > massimoB && A[size_t(k)].X[1] > massimoB &&
               A[size_t(k)].X[2] > massimoB)
            --k;
        const int fine = std::min(k + 1, nA - 1);
        int inizio = 0;
        while (inizio < nA &&
               !(A[size_t(inizio)].X[0] >= minimoB || A[size_t(inizio)].X[1] >= minimoB ||
                 A[size_t(inizio)].X[2] >= minimoB))
            ++inizio;
        Avanzamento.Massimo(std::max(fine - 1, 1));
        IndiceTriangoli& indice = IndiceB.emplace(B);
        // The sweep that gives each triangle of A its run of B runs block after block in the
        // order they are taken, which is their order.
        int spazzata = 0;
        const auto finestre = [&](int primo, int ultimo, BloccoComune& blocco) {
            blocco.Poligoni.Poligoni.clear();
            blocco.Poligoni.Punti.clear();
            blocco.Finestre.clear();
            for (int i = primo; i < ultimo; ++i) {
                const TriangoloModello& ta = A[size_t(i)];
                // The sweep moves to the first triangle of B that reaches the triangle's West
                // end; the walk would stop at the first one beginning East of it.
                const int s = indice.PrimoXCNonMinoreAvanzando(spazzata, ta.X[0]);
                if (s < 0) {
                    blocco.Finestre.push_back({0, 0});
                    continue;
                }
                spazzata = s;
                blocco.Finestre.push_back({spazzata, indice.PrimoXAMaggiore(spazzata, ta.X[2])});
            }
        };
        // The bits of B's vertices each thread found inside triangles of A; a list whose
        // items stay where they are as others are added.
        std::deque<std::vector<unsigned char>> maschereB;
        std::mutex guardia; // the threads make their cuts at once
        CantiereBlocchi<BloccoComune> cantiere(
            inizio, std::max(fine + 1 - inizio, 0),
            [&] {
                const std::lock_guard<std::mutex> chiave(guardia);
                std::vector<unsigned char>& maschere = maschereB.emplace_back(B.size(), 0);
                return std::make_unique<OperaioComune>(A, B, indice, Fusione, maschere);
            },
            finestre);
        for (int b = 0; b < cantiere.Blocchi(); ++b) {
            const PoligoniComuni& blocco = cantiere.Attendi(b).Poligoni;
            size_t p = 0;
            for (int i = cantiere.Primo(b); i < cantiere.Primo(b + 1); ++i) {
                for (; p < blocco.Poligoni.size() && blocco.Poligoni[p].A == i; ++p) {
                    Anticipa(blocco, p);
                    Registra(blocco, blocco.Poligoni[p]);
                }
                Avanzamento.Posizione(i + 1);
            }
            cantiere.Registrato(b);
        }
        // Every block has been awaited: no thread sets a bit any more, and what each one
        // set is seen here. The threads' lists are joined first, so that the triangles of
        // B, many times larger, are gone through once.
        if (maschereB.empty())
            return;
        std::vector<unsigned char>& tutte = maschereB.front();
        for (size_t m = 1; m < maschereB.size(); ++m) {
            const unsigned char* altra = maschereB[m].data();
            for (size_t j = 0; j < B.size(); ++j)
                tutte[j] |= altra[j];
        }
        for (size_t j = 0; j < B.size(); ++j)
            B[j].Maschera |= tutte[j];
    }

    // What the polygons a few places after p will read, fetched ahead: the entries of their
    // points in the table of positions asked lately, their triangles of B, and those
    // triangles' planes.
    void Anticipa(const PoligoniComuni& blocco, size_t p) const {
        if (const size_t q = p + AnticipoPoligoni; q < blocco.Poligoni.size()) {
            const PoligoniComuni::Poligono& poligono = blocco.Poligoni[q];
            for (int k = 0; k < poligono.Conta; ++k) {
                const PuntoPianta& v = blocco.Punti[size_t(poligono.Inizio + k)];
                Ricordo.Anticipa(v.X, v.Y);
            }
            Preleva(&B[size_t(poligono.B)]);
        }
        if (const size_t q = p + AnticipoPoligoni / 2; q < blocco.Poligoni.size())
            Preleva(&PianiB[size_t(B[size_t(blocco.Poligoni[q].B)].Origine)]);
    }

    // The pieces of a polygon common to a triangle of each model.
    void Registra(const PoligoniComuni& blocco, const PoligoniComuni::Poligono& poligono) {
        // Only the plan positions: the elevations of a new point are those of the two
        // triangles' planes (RegistraComune), and a point found already keeps its own.
        W.resize(size_t(poligono.Conta));
        for (int k = 0; k < poligono.Conta; ++k) {
            const PuntoPianta& v = blocco.Punti[size_t(poligono.Inizio + k)];
            W[size_t(k)].X = v.X, W[size_t(k)].Y = v.Y;
        }
        const TriangoloModello& ta = A[size_t(poligono.A)];
        RegistraComune(PianiA[size_t(ta.Origine)], PianiB[size_t(B[size_t(poligono.B)].Origine)]);
        Falda = FaldeA[size_t(ta.Origine)];
        Ventaglio();
    }

    // --- parts outside the other model ---
    // `indiceAltri` the index of `altri`, made here when there is none yet.
    void PassoProprio(std::vector<TriangoloModello>& propri,
                      const std::vector<TriangoloModello>& altri, bool modelloA,
                      std::optional<IndiceTriangoli>& indiceAltri) {
        if (std::all_of(propri.begin(), propri.end(),
                        [](const TriangoloModello& t) { return t.Maschera == 7; }))
            return;
        IndiceTriangoli& indice = indiceAltri ? *indiceAltri : indiceAltri.emplace(altri);
        for (const TriangoloModello& t : propri) {
            Avanzamento.Controlla();
            if (t.Maschera == 7)
                continue;
            Falda = (modelloA ? FaldeA : FaldeB)[size_t(t.Origine)];
            // V1, V2, V3: with two vertices inside V1 is the one outside, with one inside V3
            // is the one inside.
            static constexpr int Ordini[8][3] = {{0, 1, 2}, {1, 2, 0}, {0, 2, 1}, {2, 0, 1},
                                                 {0, 1, 2}, {1, 0, 2}, {0, 1, 2}, {0, 1, 2}};
            const int* o = Ordini[t.Maschera];
            const Vertice v[3] = {{t.X[o[0]], t.Y[o[0]], t.Z[o[0]]},
                                  {t.X[o[1]], t.Y[o[1]], t.Z[o[1]]},
                                  {t.X[o[2]], t.Y[o[2]], t.Z[o[2]]}};
            // The search set: a contiguous run of the other list by X; only its triangles
            // that meet this one can give a crossing.
            Insieme.clear();
            const int da = indice.PrimoXCNonMinore(0, t.X[0] - MargineRicerca);
            if (da >= 0)
                for (int j :
                     indice.Cerca(t, da, indice.PrimoXAMaggiore(da, t.X[2] + MargineRicerca)))
                    Insieme.push_back(&altri[size_t(j)]);
            if (VerticeAltruiDentro(t)) {
                ParteEsatta(t, modelloA);
                continue;
            }
            switch (t.Maschera) {
            case 3:
            case 5:
            case 6:
                DueDentro(v, modelloA);
                break;
            case 1:
            case 2:
            case 4:
                UnoDentro(v, modelloA);
                break;
            default:
                NessunoDentro(v, modelloA);
                break;
            }
        }
    }

    // A vertex of the other model lies inside the triangle, or on its border, away from its
    // corners: one the refinement did not insert, as it came within the merge distance of
    // a point already there. The other model's border may then turn inside the triangle,
    // where the parts below, which follow it from side to side as a straight chord, would
    // lose the slivers beside the turn or take in the whole triangle over again.
    bool VerticeAltruiDentro(const TriangoloModello& t) const {
        const LatiTriangolo lati(t.X, t.Y);
        for (const TriangoloModello* o : Insieme)
            for (int v = 0; v < 3; ++v) {
                const double x = o->X[v], y = o->Y[v];
                bool angolo = false;
                for (int k = 0; k < 3 && !angolo; ++k)
                    angolo = std::abs(x - t.X[k]) < Tol && std::abs(y - t.Y[k]) < Tol;
                if (!angolo && PuntoInTriangolo(x, y, t.X, t.Y, lati))
                    return true;
            }
        return false;
    }

    // The part outside the other model as the exact difference of the triangle and the
    // search set, each of its convex polygons fanned from its first point.
    void ParteEsatta(const TriangoloModello& t, bool modelloA) {
        Altri.clear();
        for (const TriangoloModello* o : Insieme)
            Altri.push_back({o->X[0], o->Y[0], o->X[1], o->Y[1], o->X[2], o->Y[2]});
        for (const std::vector<VerticePoligono>& p : ParteFuoriDaiTriangoli(t.X, t.Y, t.Z, Altri)) {
            W.clear();
            for (const VerticePoligono& v : p)
                W.push_back({QString(), v.X, v.Y, v.Z, 0, 0});
            RegistraProprio(modelloA);
            Ventaglio();
        }
    }

    // The crossings of the own edge p->q with the edges of a triangle of the search set.
    template <class Visita>
    static void Incroci(const Vertice& p, const Vertice& q, const TriangoloModello& t,
                        Visita visita) {
        for (int j = 0; j < 3; ++j) {
            const int j2 = (j + 1) % 3;
            double xp = 0, yp = 0, xq = 0, yq = 0;
            const int n = IncrocioSegmenti(xp, yp, xq, yq, p.X, p.Y, q.X, q.Y, t.X[j], t.Y[j],
                                           t.X[j2], t.Y[j2]);
            if (n >= 1)
                visita(xp, yp);
            if (n == 2)
                visita(xq, yq);
        }
    }

    static IPunti Punto(const Vertice& v) { return {QString(), v.X, v.Y, v.Z, 0, 0}; }

    // V1 outside: the corner between V1 and the nearest crossings on its two edges.
    void DueDentro(const Vertice* v, bool modelloA) {
        Posto posti[2];
        for (const TriangoloModello* t : Insieme) {
            Incroci(v[0], v[1], *t,
                    [&](double x, double y) { posti[0].Prova(x, y, v[0], v[0], v[1]); });
            Incroci(v[0], v[2], *t,
                    [&](double x, double y) { posti[1].Prova(x, y, v[0], v[0], v[2]); });
        }
        if (!posti[0].Pieno || !posti[1].Pieno) {
            ++Tralasciati;
            return;
        }
        W = {{QString(), posti[0].X, posti[0].Y, posti[0].Z, 0, 0},
             {QString(), posti[1].X, posti[1].Y, posti[1].Z, 0, 0},
             Punto(v[0])};
        RegistraProprio(modelloA);
        Ventaglio();
    }

    // V3 inside: V1 and V2 with the crossings on their edges towards V3 and on V1-V2.
    void UnoDentro(const Vertice* v, bool modelloA) {
        Posto posti[2];
        W = {{}, {}};
        bool pieni[2] = {false, false};
        // The crossings of V1-V2 are compared with the slots found so far.
        auto aggiungi = [&](double x, double y) {
            for (size_t k = 0; k < W.size(); ++k)
                if ((k >= 2 || pieni[k]) && std::abs(W[k].X - x) < Fusione &&
                    std::abs(W[k].Y - y) < Fusione)
                    return;
            W.push_back(
                {QString(), x, y,
                 CalcolaQuotaSuSegmento(v[0].X, v[0].Y, v[0].Z, v[1].X, v[1].Y, v[1].Z, x, y), 0,
                 0});
        };
        auto copia = [&](int k) {
            pieni[k] = posti[k].Pieno;
            W[size_t(k)] = {QString(), posti[k].X, posti[k].Y, posti[k].Z, 0, 0};
        };
        for (const TriangoloModello* t : Insieme) {
            Incroci(v[0], v[2], *t,
                    [&](double x, double y) { posti[0].Prova(x, y, v[0], v[0], v[2]); });
            copia(0);
            Incroci(v[1], v[2], *t,
                    [&](double x, double y) { posti[1].Prova(x, y, v[1], v[1], v[2]); });
            copia(1);
            Incroci(v[0], v[1], *t, aggiungi);
        }
        if (W.size() == 2) {
            if (!pieni[0] || !pieni[1]) {
                ++Tralasciati;
                return;
            }
            if (std::abs(W[0].X - W[1].X) < Tol && std::abs(W[0].Y - W[1].Y) < Tol)
                W.erase(W.begin());
            W.push_back(Punto(v[0]));
            W.push_back(Punto(v[1]));
            OrdinaAttornoAlCentro(W);
            RegistraProprio(modelloA);
            Ventaglio();
            return;
        }
        // The crossings of V1-V2 nearest to V1 and to V2 (the earlier on equal distance).
        size_t k1 = 2, k2 = 2;
        for (size_t k = 3; k < W.size(); ++k) {
            if (CalcolaDistanza2D(W[k].X, W[k].Y, v[0].X, v[0].Y) <
                CalcolaDistanza2D(W[k1].X, W[k1].Y, v[0].X, v[0].Y))
                k1 = k;
            if (CalcolaDistanza2D(W[k].X, W[k].Y, v[1].X, v[1].Y) <
                CalcolaDistanza2D(W[k2].X, W[k2].Y, v[1].X, v[1].Y))
                k2 = k;
        }
        W.push_back(Punto(v[0]));
        W.push_back(Punto(v[1]));
        RegistraProprio(modelloA, pieni);
        const size_t n = W.size();
        if (pieni[1])
            Crea(n - 1, 1, k2);
        else
            ++Tralasciati;
        if (pieni[0])
            Crea(n - 2, 0, k1);
        else
            ++Tralasciati;
    }

    // No vertex inside: the other model may still cross the triangle along chords.
    void NessunoDentro(const Vertice* v, bool modelloA) {
        W.clear();
        for (const TriangoloModello* t : Insieme)
            for (int e = 0; e < 3; ++e) {
                const Vertice& p = v[e];
                const Vertice& q = v[(e + 1) % 3];
                Incroci(p, q, *t, [&](double x, double y) {
                    Aggiungi(x, y, CalcolaQuotaSuSegmento(p.X, p.Y, p.Z, q.X, q.Y, q.Z, x, y));
                });
            }
        std::erase_if(W, [&](const IPunti& p) {
            return std::any_of(v, v + 3, [&](const Vertice& q) {
                return std::abs(p.X - q.X) < Tol && std::abs(p.Y - q.Y) < Tol;
            });
        });
        if (W.empty()) {
            W = {Punto(v[0]), Punto(v[1]), Punto(v[2])};
            RegistraProprio(modelloA);
            Crea(0, 1, 2);
            return;
        }
        auto sulLato = [&](const IPunti& p, int e) {
            const Vertice& s = v[e];
            const Vertice& f = v[(e + 1) % 3];
            return PuntoSulSegmento(p.X, p.Y, s.X, s.Y, f.X, f.Y);
        };
        int unico = -1;
        for (int e = 0; e < 3; ++e)
            if (std::all_of(W.begin(), W.end(), [&](const IPunti& p) { return sulLato(p, e); }))
                unico = e;
        bool toccato[3];
        for (int e = 0; e < 3; ++e)
            toccato[e] =
                std::any_of(W.begin(), W.end(), [&](const IPunti& p) { return sulLato(p, e); });
        const size_t incroci = W.size();
        for (int k = 0; k < 3; ++k)
            W.push_back(Punto(v[k]));
        RegistraProprio(modelloA);
        // C(V, E): the crossing on edge E nearest to vertex V, -1 when there is none.
        auto c = [&](int vertice, int lato) {
            int migliore = -1;
            double distanza = 0;
            for (size_t k = 0; k < incroci; ++k) {
                if (!sulLato(W[k], lato))
                    continue;
                const double d = CalcolaDistanza2D(W[k].X, W[k].Y, v[vertice].X, v[vertice].Y);
                if (migliore < 0 || d < distanza)
                    migliore = int(k), distanza = d;
            }
            return migliore;
        };
        ComponiPezzi(unico, toccato, c, incroci);
    }

    // The pieces of a triangle crossed along chords, by the edges the crossings lie on.
    template <class Incrocio>
    void ComponiPezzi(int unico, const bool* toccato, Incrocio c, size_t incroci) {
        const size_t V[3] = {incroci, incroci + 1, incroci + 2};
        // A piece of a vertex and two crossings (when both were found and, where asked,
        // are two different points).
        auto crea = [&](size_t p, int q, int r, bool distinti) {
            if (q < 0 || r < 0 || (distinti && q == r))
                return;
            Crea(p, size_t(q), size_t(r));
        };
        // The corner at vertex k between its crossings on edges e1 and e2; under the corner
        // rule a search that found none takes its edge's far end.
        auto angolo = [&](int k, int e1, int e2) {
            int q = c(k, e1), r = c(k, e2);
            if (AngoloAlLatoOpposto && (q >= 0) != (r >= 0)) {
                auto lontano = [&](int e) { return int(V[e == k ? (e + 1) % 3 : e]); };
                q = q >= 0 ? q : lontano(e1);
                r = r >= 0 ? r : lontano(e2);
            }
            crea(V[k], q, r, true);
        };
        auto creaConVertice = [&](size_t p, int q, size_t r) {
            if (q >= 0)
                Crea(p, size_t(q), r);
        };
        auto creaDueVertici = [&](size_t p, size_t q, int r) {
            if (r >= 0)
                Crea(p, q, size_t(r));
        };
        const int riga = unico >= 0 ? unico
                                    : (!toccato[0]   ? 3
                                       : !toccato[1] ? 4
                                       : !toccato[2] ? 5
                                                     : 6);
        switch (riga) {
        case 0: // edge 1 only
            creaDueVertici(V[0], V[2], c(0, 0));
            creaDueVertici(V[1], V[2], c(1, 0));
            break;
        case 1: // edge 2 only
            creaDueVertici(V[0], V[1], c(1, 1));
            creaDueVertici(V[2], V[0], c(2, 1));
            break;
        case 2: // edge 3 only
            creaDueVertici(V[0], V[1], c(0, 2));
            creaDueVertici(V[1], V[2], c(2, 2));
            break;
        case 3: // edges 2 and 3
            angolo(2, 2, 1);
            creaConVertice(V[0], c(0, 2), V[1]);
            crea(V[1], c(1, 1), c(0, 2), false);
            break;
        case 4: // edges 1 and 3
            angolo(0, 0, 2);
            creaConVertice(V[1], c(1, 0), V[2]);
            crea(V[2], c(2, 2), c(1, 0), false);
            break;
        case 5: // edges 1 and 2
            angolo(1, 0, 1);
            creaConVertice(V[0], c(0, 0), V[2]);
            crea(V[2], c(2, 1), c(0, 0), false);
            break;
        default: // all three
            angolo(0, 0, 2);
            angolo(1, 1, 0);
            angolo(2, 2, 1);
            break;
        }
    }

    const double Fusione;
    const bool AngoloAlLatoOpposto;
    std::vector<TriangoloModello>& A;
    std::vector<TriangoloModello>& B;
    const std::vector<TriangoloModello>& PianiA;
    const std::vector<TriangoloModello>& PianiB;
    const std::vector<qint32>& FaldeA;
    const std::vector<qint32>& FaldeB;
    PezziVolume& Pezzi;
    AvanzamentoAttesa& Avanzamento;
    // The index of B that the cut of the common pieces walks: the parts of A outside B
    // search the same one.
    std::optional<IndiceTriangoli> IndiceB;
    RicordoPunti Ricordo;
    std::vector<IPunti> W;
    std::vector<int> Indici; // the number of each work point's point once registered
    // Each work point as a piece vertex, once a piece asks for it.
    // Irrisolto not yet made; Scostato not yet made, known to lie a hair off its point.
    static constexpr qint32 Irrisolto = std::numeric_limits<qint32>::min(),
                            Scostato = Irrisolto + 1;
    std::vector<qint32> Vertici;
    std::vector<const TriangoloModello*> Insieme;
    std::vector<std::array<double, 6>> Altri; // the search set's corners, for ParteEsatta
    qint32 Falda = 0;                         // of the triangle whose pieces are being made
    int Tralasciati = 0;
};

} // namespace

int SovrapponiModelli(ModelloSovrapposto a, ModelloSovrapposto b, PezziVolume& pezzi,
                      AvanzamentoAttesa& avanzamento, const RegoleSovrapposizione& regole) {
    Sovrapposizione sovrapposizione(a, b, pezzi, avanzamento, regole);
    return sovrapposizione.Esegui();
}
