#include "survey/dtm/VELTriangolazione.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Messaggi.h"
#include "platform/Traduzione.h"
#include "survey/base/VELFunzioniGeometria.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace {

constexpr double Tol = TolleranzaGeometrica;
// Length of the rays of the parity tests: beyond any job's extent.
constexpr double Raggio = 1000000.0;
// A model fails once the search ring is wider than this without a vertex.
constexpr double RaggioMassimo = 1e8;
// Points named at most in the message of an incomplete model.
constexpr int FermiNelMessaggio = 20;

// CalcolaDistanza2D, the same operations in the same order, where the compiler can see
// them: the searches measure every point they look at.
inline double Distanza(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int ContaIncroci(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4) {
    double xp = 0, yp = 0, xq = 0, yq = 0;
    return CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq);
}

// Beyond the crossing tests' tolerance, a point or a segment clear of the triangle's
// extent can neither lie inside it nor meet its sides.
constexpr double MargineEstensione = 1e-6;

// A triangle with its extent and the lines of its sides AB, AC, BC as the crossing test
// takes them, kept for the many edges and rays tested against it (the lines worked out at
// the first test).
class RetteTriangolo {
  public:
    explicit RetteTriangolo(const double t[6])
        : T(t), X0(std::min({t[0], t[2], t[4]}) - MargineEstensione),
          X1(std::max({t[0], t[2], t[4]}) + MargineEstensione),
          Y0(std::min({t[1], t[3], t[5]}) - MargineEstensione),
          Y1(std::max({t[1], t[3], t[5]}) + MargineEstensione) {}
    const double* T;
    // The point or segment lies clear of the triangle's extent.
    bool Fuori(double x0, double y0, double x1, double y1) const {
        return std::max(x0, x1) < X0 || std::min(x0, x1) > X1 || std::max(y0, y1) < Y0 ||
               std::min(y0, y1) > Y1;
    }
    // Crossings of the segment 1-2 with side s (AB, AC, BC), its line given:
    // CalcolaIncrocioSegmentiDTM's count.
    int Incroci(double x1, double y1, double x2, double y2, const RettaSegmentoDTM& retta, int s) {
        static constexpr int Estremi[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        if (!Rette)
            Rette.emplace(std::array{RettaSegmentoDTM(T[0], T[1], T[2], T[3]),
                                     RettaSegmentoDTM(T[0], T[1], T[4], T[5]),
                                     RettaSegmentoDTM(T[2], T[3], T[4], T[5])});
        const int a = Estremi[s][0], b = Estremi[s][1];
        double xp = 0, yp = 0, xq = 0, yq = 0;
        return IncrocioSegmentiConRette(xp, yp, xq, x1, y1, x2, y2, T[2 * a], T[2 * a + 1],
                                        T[2 * b], T[2 * b + 1], yq, retta, (*Rette)[size_t(s)]);
    }

  private:
    double X0, X1, Y0, Y1;
    std::optional<std::array<RettaSegmentoDTM, 3>> Rette;
};

// Crossings of the ray from (x, y) to `xFine` with the three sides of the triangle.
int IncrociRaggio(double x, double y, double xFine, RetteTriangolo& t) {
    const RettaSegmentoDTM raggio(x, y, xFine, y);
    return t.Incroci(x, y, xFine, y, raggio, 0) + t.Incroci(x, y, xFine, y, raggio, 1) +
           t.Incroci(x, y, xFine, y, raggio, 2);
}

// The sides V-P and V-Q overlap beyond their common end (the crossing count of the two
// exceeds 1). Only sides collinear within the slope tolerance can: two sides of moderate
// slope at an angle well above it are answered without the crossing test.
bool SovrappostiDa(double xv, double yv, double xp, double yp, double xq, double yq) {
    const double ux = xp - xv, uy = yp - yv, wx = xq - xv, wy = yq - yv;
    const bool moderate = std::abs(ux) >= 1e-3 * std::abs(uy) && std::abs(ux) >= 1e-6 &&
                          std::abs(wx) >= 1e-3 * std::abs(wy) && std::abs(wx) >= 1e-6;
    // The slopes of two such sides differ by at least the sine of their angle.
    if (moderate &&
        std::abs(ux * wy - uy * wx) > 2e-7 * std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy)))
        return false;
    return ContaIncroci(xv, yv, xp, yp, xv, yv, xq, yq) > 1;
}

// A point not a vertex of the triangle lies inside it by ray parity, East then West.
bool EstremoDentro(double x, double y, RetteTriangolo& t) {
    if (t.Fuori(x, y, x, y))
        return false;
    const int est = IncrociRaggio(x, y, x + Raggio, t);
    if (est == 1)
        return true;
    return est >= 2 && IncrociRaggio(x, y, x - Raggio, t) == 1;
}

// Fronte::LatoRifiuta on a triangle whose side lines are kept.
bool RifiutaConRette(RetteTriangolo& rette, double lxa, double lya, double lxb, double lyb,
                     const bool condivide[3], bool provaInizio, bool provaFine) {
    const double* t = rette.T;
    // Sides AB, AC, BC.
    static constexpr int Lati[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    // An edge between two of the triangle's own vertices shares every side and has no end
    // to test: it refuses nothing, and the front meets one at every candidate.
    if (condivide[0] && condivide[1] && condivide[2] && !provaInizio && !provaFine)
        return false;
    if (rette.Fuori(lxa, lya, lxb, lyb))
        return false;
    std::optional<RettaSegmentoDTM> retta;
    int conta = 0;
    for (int s = 0; s < 3; ++s) {
        if (condivide[s])
            continue;
        const double x1 = t[2 * Lati[s][0]], y1 = t[2 * Lati[s][0] + 1];
        const double x2 = t[2 * Lati[s][1]], y2 = t[2 * Lati[s][1] + 1];
        const bool lontani = std::max(lxa, lxb) < std::min(x1, x2) - MargineEstensione ||
                             std::min(lxa, lxb) > std::max(x1, x2) + MargineEstensione ||
                             std::max(lya, lyb) < std::min(y1, y2) - MargineEstensione ||
                             std::min(lya, lyb) > std::max(y1, y2) + MargineEstensione;
        if (!lontani) {
            if (!retta)
                retta.emplace(lxa, lya, lxb, lyb);
            conta += rette.Incroci(lxa, lya, lxb, lyb, *retta, s);
        }
    }
    if (conta > 0)
        return true;
    return (provaInizio && EstremoDentro(lxa, lya, rette)) ||
           (provaFine && EstremoDentro(lxb, lyb, rette));
}

bool StessoLato(const QString& a1, const QString& b1, const QString& a2, const QString& b2) {
    return (a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2);
}

// Runs of values equal within the tolerance of their first element.
template <class T, class Valore, class Ordina>
void OrdinaTratti(std::vector<T>& v, Valore valore, Ordina ordina) {
    size_t inizio = 0;
    while (inizio < v.size()) {
        size_t fine = inizio + 1;
        while (fine < v.size() && std::abs(valore(v[fine]) - valore(v[inizio])) < Tol)
            ++fine;
        if (fine - inizio > 1)
            ordina(v, int(inizio), int(fine - 1));
        inizio = fine;
    }
}

quint64 CoppiaNomi(int a, int b) {
    const auto [p, q] = std::minmax(a, b);
    return (quint64(quint32(p)) << 32) | quint32(q);
}

// --- the order of the exchange sort ---------------------------------------------------------
//
// In the exchange sort the elements of one key x keep the relative order that the sort of
// only the elements not above x gives them; there they are the largest, and one of them
// moves only when it heads what is left to sort: it takes the place of the first smaller
// element after it. So their order follows from a queue: going through the elements in
// their first order, each of key x joins the back of the queue and each smaller one sends
// the front of the queue to the back.

// The order of a run of equal keys, appended to `ordine`: `elementi` in their first order,
// `minori[t]` the number of smaller elements between element t and the next (after the last,
// for it).
void OrdineGruppo(const std::vector<int>& elementi, const std::vector<qint64>& minori,
                  std::vector<int>& ordine);

// Counts of the positions marked so far, by prefix: a bit per position and a Fenwick tree
// over the words of 64 bits. At tens of millions of positions a tree over every position
// would fill a hundred megabytes that each count walks at random; the words' tree is 64
// times smaller and mostly stays in the cache.
class ContaPosizioni {
  public:
    explicit ContaPosizioni(size_t n) : Bit(n / 64 + 1, 0), Albero(n / 64 + 2, 0) {}
    void Segna(size_t posizione) {
        Bit[posizione / 64] |= quint64(1) << (posizione % 64);
        for (size_t i = posizione / 64 + 1; i < Albero.size(); i += i & (~i + 1))
            ++Albero[i];
    }
    // Marked positions below `fine`.
    qint64 Prima(size_t fine) const {
        qint64 conta = 0;
        for (size_t i = fine / 64; i > 0; i -= i & (~i + 1))
            conta += Albero[i];
        if (fine % 64 != 0)
            conta += std::popcount(Bit[fine / 64] & ((quint64(1) << (fine % 64)) - 1));
        return conta;
    }

  private:
    std::vector<quint64> Bit;
    std::vector<qint32> Albero;
};

// The edge list in its own order (a treap over positions), with the largest XA of each
// subtree so that the first edge whose XA exceeds a value is found without a walk. The
// list is sorted by XA but for runs of nearly equal XA that the load orders by XB, so
// positions, not values, decide.
class ListaOrdinata {
  public:
    int Dimensione() const { return Dim(Radice); }
    void Aggiungi(int id, double xa) {
        if (id >= int(Val.size())) {
            const size_t n = size_t(id) + 1;
            Sx.resize(n, -1), Dx.resize(n, -1), Su.resize(n, -1), Grandezza.resize(n, 1);
            Val.resize(n, 0), Max.resize(n, 0), Priorita.resize(n, 0);
        }
        Val[id] = Max[id] = xa;
        Sx[id] = Dx[id] = Su[id] = -1;
        Grandezza[id] = 1;
        Seme = Seme * 6364136223846793005ULL + 1442695040888963407ULL;
        Priorita[id] = quint32(Seme >> 33);
    }
    // Inserts the node `id` before the edge at position k (at the end for k = size).
    void Inserisci(int k, int id) {
        int a, b;
        Dividi(Radice, k, a, b);
        Radice = Unisci(Unisci(a, id), b);
        Su[Radice] = -1;
    }
    void Rimuovi(int id) {
        int a, b, m, c;
        Dividi(Radice, Posizione(id), a, b);
        Dividi(b, 1, m, c);
        Radice = Unisci(a, c);
        if (Radice >= 0)
            Su[Radice] = -1;
    }
    int Primo() const {
        int n = Radice;
        while (n >= 0 && Sx[n] >= 0)
            n = Sx[n];
        return n;
    }
    int Posizione(int n) const {
        int r = Dim(Sx[n]);
        for (int p = Su[n]; p >= 0; n = p, p = Su[p])
            if (Dx[p] == n)
                r += Dim(Sx[p]) + 1;
        return r;
    }
    // Position of the first edge whose XA exceeds x; the size when none does.
    int PrimoMaggiore(double x) const {
        int n = Radice, base = 0;
        while (n >= 0) {
            if (Sx[n] >= 0 && Max[Sx[n]] > x)
                n = Sx[n];
            else if (Val[n] > x)
                return base + Dim(Sx[n]);
            else
                base += Dim(Sx[n]) + 1, n = Dx[n];
        }
        return base;
    }
    template <class Visita> void InOrdine(Visita visita) const {
        std::vector<int> pila;
        for (int n = Radice; n >= 0 || !pila.empty();) {
            for (; n >= 0; n = Sx[n])
                pila.push_back(n);
            n = pila.back();
            pila.pop_back();
            visita(n);
            n = Dx[n];
        }
    }

  private:
    int Dim(int n) const { return n < 0 ? 0 : Grandezza[n]; }
    void Ricalcola(int n) {
        Grandezza[n] = 1 + Dim(Sx[n]) + Dim(Dx[n]);
        Max[n] = Val[n];
        for (int f : {Sx[n], Dx[n]})
            if (f >= 0)
                Max[n] = std::max(Max[n], Max[f]), Su[f] = n;
    }
    int Unisci(int a, int b) {
        if (a < 0 || b < 0)
            return a < 0 ? b : a;
        if (Priorita[a] > Priorita[b]) {
            Dx[a] = Unisci(Dx[a], b);
            Ricalcola(a);
            return a;
        }
        Sx[b] = Unisci(a, Sx[b]);
        Ricalcola(b);
        return b;
    }
    // The first k nodes of the subtree go to a, the others to b.
    void Dividi(int n, int k, int& a, int& b) {
        if (n < 0) {
            a = b = -1;
            return;
        }
        if (Dim(Sx[n]) < k) {
            int d;
            Dividi(Dx[n], k - Dim(Sx[n]) - 1, d, b);
            Dx[n] = d;
            Ricalcola(n);
            a = n;
        } else {
            int s;
            Dividi(Sx[n], k, a, s);
            Sx[n] = s;
            Ricalcola(n);
            b = n;
        }
        if (a >= 0)
            Su[a] = -1;
        if (b >= 0)
            Su[b] = -1;
    }

    std::vector<int> Sx, Dx, Su, Grandezza;
    std::vector<double> Val, Max;
    std::vector<quint32> Priorita;
    quint64 Seme = 88172645463325252ULL;
    int Radice = -1;
};

// The edge list in its order: taken from the front, new edges going before the first edge
// whose XA exceeds their own. Loaded sorted by XA, as it is unless two Easts differ by less
// than the tolerance (the load sorts such a run by XB), it stays sorted, a new edge going
// after those of equal XA: then a heap on (XA, arrival) keeps it. Otherwise the positions
// themselves decide, in the treap.
class ElencoLati {
  public:
    void Prepara(bool ordinata) { Ordinata = ordinata; }
    // At the end of the list, while loading.
    void Accoda(int id, double xa) {
        if (!Ordinata) {
            Albero.Aggiungi(id, xa);
            Albero.Inserisci(Albero.Dimensione(), id);
            return;
        }
        Metti(id, xa);
    }
    // Before the first edge whose XA exceeds xa.
    void Inserisci(int id, double xa) {
        if (!Ordinata) {
            Albero.Aggiungi(id, xa);
            Albero.Inserisci(Albero.PrimoMaggiore(xa), id);
            return;
        }
        Metti(id, xa);
    }
    void Rimuovi(int id) {
        if (!Ordinata) {
            Albero.Rimuovi(id);
            return;
        }
        Chiavi[size_t(id)].Vivo = false;
        --Vivi;
    }
    int Dimensione() const { return Ordinata ? Vivi : Albero.Dimensione(); }
    int Primo() {
        if (!Ordinata)
            return Albero.Primo();
        while (Superata(Mucchio.front())) {
            std::pop_heap(Mucchio.begin(), Mucchio.end());
            Mucchio.pop_back();
        }
        return Mucchio.front().Id;
    }
    // Edge a comes before edge b.
    bool Prima(int a, int b) const {
        if (!Ordinata)
            return Albero.Posizione(a) < Albero.Posizione(b);
        return Chiavi[size_t(a)] < Chiavi[size_t(b)];
    }
    // The edge comes before the first edge whose XA exceeds x.
    bool PrimaDelMaggiore(int id, double x) const {
        if (!Ordinata)
            return Albero.Posizione(id) < Albero.PrimoMaggiore(x);
        return Chiavi[size_t(id)].XA <= x;
    }
    template <class Visita> void InOrdine(Visita visita) const {
        if (!Ordinata) {
            Albero.InOrdine(visita);
            return;
        }
        std::vector<int> vivi;
        for (size_t id = 0; id < Chiavi.size(); ++id)
            if (Chiavi[id].Vivo)
                vivi.push_back(int(id));
        std::sort(vivi.begin(), vivi.end(),
                  [&](int a, int b) { return Chiavi[size_t(a)] < Chiavi[size_t(b)]; });
        for (int id : vivi)
            visita(id);
    }

  private:
    struct Chiave {
        double XA = 0;
        qint64 Arrivo = 0;
        bool Vivo = false;
        bool operator<(const Chiave& altra) const {
            return XA < altra.XA || (XA == altra.XA && Arrivo < altra.Arrivo);
        }
    };
    struct Voce {
        Chiave C;
        int Id;
        bool operator<(const Voce& altra) const { return altra.C < C; } // the least on top
    };
    void Metti(int id, double xa) {
        if (Chiavi.size() <= size_t(id))
            Chiavi.resize(size_t(id) + 1);
        Chiavi[size_t(id)] = {xa, ++Arrivi, true};
        ++Vivi;
        Mucchio.push_back({Chiavi[size_t(id)], id});
        std::push_heap(Mucchio.begin(), Mucchio.end());
    }
    bool Superata(const Voce& v) const {
        const Chiave& c = Chiavi[size_t(v.Id)];
        return !c.Vivo || c.Arrivo != v.C.Arrivo;
    }

    bool Ordinata = true;
    ListaOrdinata Albero;
    std::vector<Chiave> Chiavi;
    std::vector<Voce> Mucchio;
    qint64 Arrivi = 0;
    int Vivi = 0;
};

void OrdineGruppo(const std::vector<int>& elementi, const std::vector<qint64>& minori,
                  std::vector<int>& ordine) {
    const size_t m = elementi.size();
    // The queue as a list read from a moving front: joining the back is an insertion just
    // before the front, and sending the front to the back moves the front on. Where each
    // element is inserted depends on the counts alone.
    static thread_local std::vector<int> dove, lista, liberi;
    dove.resize(m);
    size_t fronte = 0;
    for (size_t t = 0; t < m; ++t) {
        dove[t] = int(fronte);
        fronte = (fronte + 1 + size_t(minori[t] % qint64(t + 1))) % (t + 1);
    }
    // Short runs, the usual ones, by inserting into a list; long ones (a column of a levelling
    // grid sorted by East) backwards, each element taking the free place its insertion gives
    // it among those the later ones left (a Fenwick tree of free places).
    if (m <= 64) {
        lista.clear();
        for (size_t t = 0; t < m; ++t)
            lista.insert(lista.begin() + dove[t], elementi[t]);
    } else {
        lista.assign(m, 0);
        liberi.assign(m + 1, 0);
        for (size_t i = 1; i <= m; ++i) {
            ++liberi[i];
            if (const size_t su = i + (i & (~i + 1)); su <= m)
                liberi[su] += liberi[i];
        }
        const size_t alto = std::bit_floor(m);
        for (size_t t = m; t-- > 0;) {
            // The (dove[t] + 1)-th free place.
            size_t posto = 0;
            int resto = dove[t] + 1;
            for (size_t passo = alto; passo > 0; passo /= 2)
                if (posto + passo <= m && liberi[posto + passo] < resto)
                    posto += passo, resto -= liberi[posto];
            lista[posto] = elementi[t];
            for (size_t i = posto + 1; i <= m; i += i & (~i + 1))
                --liberi[i];
        }
    }
    ordine.insert(ordine.end(), lista.begin() + long(fronte), lista.end());
    ordine.insert(ordine.end(), lista.begin(), lista.begin() + long(fronte));
}

// The slots of an open-addressing table for the entries expected: a power of two, at most
// half full.
size_t PostiTabella(size_t previsti) {
    size_t capacita = 16;
    while (capacita < 2 * previsti + 16)
        capacita *= 2;
    return capacita;
}

// Edges by the pair of their end names: an open-addressing table from the pair to the first
// edge, the others chained in order of addition through `prossimo`.
class IndiceCoppie {
  public:
    void Prepara(size_t previsti) {
        const size_t capacita = PostiTabella(previsti);
        Chiavi.assign(capacita, Vuota);
        Teste.assign(capacita, -1);
        Usati = 0;
    }
    int Primo(quint64 chiave) const {
        const size_t s = Trova(chiave);
        return s == Assente ? -1 : Teste[s];
    }
    void Aggiungi(quint64 chiave, int id, std::vector<int>& prossimo) {
        if (prossimo.size() <= size_t(id))
            prossimo.resize(size_t(id) + 1, -1);
        prossimo[id] = -1;
        int& testa = Teste[Posto(chiave)];
        if (testa < 0) {
            testa = id;
            return;
        }
        int ultimo = testa;
        while (prossimo[ultimo] >= 0)
            ultimo = prossimo[ultimo];
        prossimo[ultimo] = id;
    }
    void Togli(quint64 chiave, int id, std::vector<int>& prossimo) {
        const size_t s = Trova(chiave);
        if (s == Assente)
            return;
        int& testa = Teste[s];
        if (testa == id) {
            testa = prossimo[id];
            if (testa < 0)
                Elimina(s);
            return;
        }
        for (int n = testa; n >= 0; n = prossimo[n])
            if (prossimo[n] == id) {
                prossimo[n] = prossimo[id];
                return;
            }
    }

  private:
    static constexpr quint64 Vuota = ~quint64(0);
    static constexpr size_t Assente = ~size_t(0);
    size_t Trova(quint64 chiave) const {
        for (size_t s = Inizio(chiave);; s = (s + 1) & (Chiavi.size() - 1)) {
            if (Chiavi[s] == chiave)
                return s;
            if (Chiavi[s] == Vuota)
                return Assente;
        }
    }
    // Empties the slot, moving back the entries of the probe run that follows it, so that
    // the table holds only the pairs in use.
    void Elimina(size_t i) {
        const size_t maschera = Chiavi.size() - 1;
        --Usati;
        while (true) {
            Chiavi[i] = Vuota, Teste[i] = -1;
            size_t j = i;
            while (true) {
                j = (j + 1) & maschera;
                if (Chiavi[j] == Vuota)
                    return;
                const size_t k = Inizio(Chiavi[j]);
                const bool resta = i <= j ? (i < k && k <= j) : (i < k || k <= j);
                if (!resta)
                    break;
            }
            Chiavi[i] = Chiavi[j], Teste[i] = Teste[j];
            i = j;
        }
    }
    size_t Inizio(quint64 chiave) const {
        return size_t((chiave * 0x9E3779B97F4A7C15ULL) >> 20) & (Chiavi.size() - 1);
    }
    // The slot of the pair, taken when missing.
    size_t Posto(quint64 chiave) {
        if (2 * (Usati + 1) > Chiavi.size())
            Ingrandisci();
        size_t s = Inizio(chiave);
        while (Chiavi[s] != chiave && Chiavi[s] != Vuota)
            s = (s + 1) & (Chiavi.size() - 1);
        if (Chiavi[s] == Vuota)
            Chiavi[s] = chiave, ++Usati;
        return s;
    }
    // Twice the room.
    void Ingrandisci() {
        std::vector<quint64> chiavi;
        std::vector<int> teste;
        chiavi.swap(Chiavi), teste.swap(Teste);
        Chiavi.assign(chiavi.size() * 2, Vuota);
        Teste.assign(chiavi.size() * 2, -1);
        Usati = 0;
        for (size_t s = 0; s < chiavi.size(); ++s)
            if (chiavi[s] != Vuota && teste[s] >= 0)
                Teste[Posto(chiavi[s])] = teste[s];
    }

    std::vector<quint64> Chiavi;
    std::vector<int> Teste;
    size_t Usati = 0;
};

// Names to numbers: an open-addressing table of the numbers. Each new name becomes the
// next row of the vertex table, with the coordinates it first came with.
class IndiceNomi {
  public:
    void Prepara(size_t previsti) {
        Posti.reserve(PostiTabella(previsti));
        Posti.assign(PostiTabella(previsti), {0, -1});
    }
    static quint32 Chiave(const QString& nome) { return quint32(qHash(nome)); }
    // The slot a key starts from, asked for ahead of its use.
    void Anticipa(quint32 chiave) const {
        __builtin_prefetch(Posti.data() + (chiave & (Posti.size() - 1)));
    }
    int Numero(const QString& nome, std::vector<VerticeFronte>& vertici, double x, double y,
               double z) {
        return Numero(nome, Chiave(nome), vertici, x, y, z);
    }
    int Numero(const QString& nome, quint32 chiave, std::vector<VerticeFronte>& vertici, double x,
               double y, double z) {
        if (2 * (vertici.size() + 1) > Posti.size())
            Ingrandisci();
        const size_t maschera = Posti.size() - 1;
        for (size_t s = chiave & maschera;; s = (s + 1) & maschera) {
            if (Posti[s].Numero < 0) {
                Posti[s] = {chiave, int(vertici.size())};
                vertici.push_back({nome, x, y, z});
                return Posti[s].Numero;
            }
            if (Posti[s].Chiave == chiave && vertici[size_t(Posti[s].Numero)].Nome == nome)
                return Posti[s].Numero;
        }
    }

  private:
    struct Posto {
        quint32 Chiave;
        int Numero;
    };
    void Ingrandisci() {
        std::vector<Posto> vecchi;
        vecchi.swap(Posti);
        Posti.assign(std::max<size_t>(16, vecchi.size() * 2), {0, -1});
        const size_t maschera = Posti.size() - 1;
        for (const Posto& p : vecchi)
            if (p.Numero >= 0) {
                size_t s = p.Chiave & maschera;
                while (Posti[s].Numero >= 0)
                    s = (s + 1) & maschera;
                Posti[s] = p;
            }
    }
    std::vector<Posto> Posti;
};

struct Lato {
    int A = -1, B = -1;
    double XA = 0, YA = 0, ZA = 0, XB = 0, YB = 0, ZB = 0;
    char Tipo = ' ';
    // The side still open: 1 left of A-B, -1 right, 0 either (or not known).
    signed char Verso = 0;
    int RigaA = -1, RigaB = -1;     // the ends' rows in the vertex table
    int FasciaA = -1, FasciaB = -1; // the ends' rows of North (RigheNord)
    bool Vivo = true;
    quint32 Uso = 0; // how many edges the slot has held
    qint64 Seq = 0;  // open boundary: the order of addition
    double MinY() const { return std::min(YA, YB); }
    double MaxY() const { return std::max(YA, YB); }
};

// Rows of North: each edge is filed in every row its North range touches, so that the
// edges that may reach a North value or band are found without walking the list. The rows
// hold equal numbers of the model's points, so that a dense cluster gets rows of its own
// size and a wide open field wide ones.
class RigheNord {
  public:
    // An edge slot as filed: the slot and its use, so that a slot taken again by another
    // edge does not bring its old entries back to life.
    struct Voce {
        int Id;
        quint32 Uso;
    };
    // `nord`: the North of the model's points, sorted.
    void Prepara(const std::vector<double>& nord) {
        const size_t righe = size_t(std::sqrt(double(nord.size()) + 1)) + 1;
        Soglie.clear();
        for (size_t r = 1; r < righe && !nord.empty(); ++r)
            Soglie.push_back(nord[r * nord.size() / righe]);
        Righe.assign(Soglie.size() + 1, {});
        // A table of even steps of North gives the first row to look at.
        Accesso.clear();
        if (Soglie.empty() || !(Soglie.back() > Soglie.front()))
            return;
        Inizio = Soglie.front();
        Passo = (Soglie.back() - Soglie.front()) / double(4 * Soglie.size());
        for (size_t b = 0; b <= 4 * Soglie.size(); ++b)
            Accesso.push_back(
                int(std::upper_bound(Soglie.begin(), Soglie.end(), Inizio + double(b) * Passo) -
                    Soglie.begin()));
    }
    int Riga(double y) const {
        if (Accesso.empty() || !(y >= Inizio))
            return int(std::upper_bound(Soglie.begin(), Soglie.end(), y) - Soglie.begin());
        // Not below 0: the truncation is the step's number.
        const double b = (y - Inizio) / Passo;
        if (!(b < double(Accesso.size())))
            return int(std::upper_bound(Soglie.begin(), Soglie.end(), y) - Soglie.begin());
        // The rows from the step's start to the next step's (a step either side, against
        // rounding), where a cluster may pack many; from the last steps, up to the last row,
        // since the table's last North may round below the last threshold. So the row is
        // std::upper_bound's over all the thresholds, as RigaTra's.
        const size_t passo = size_t(b);
        const int da = Accesso[passo > 0 ? passo - 1 : 0];
        const int a = passo + 2 < Accesso.size() ? Accesso[passo + 2] : int(Soglie.size());
        return PrimaSogliaOltre(da, a, y);
    }
    // The row of y where it is known to lie in the rows from `prima` to `ultima`: the
    // thresholds are searched only between them.
    int RigaTra(double y, int prima, int ultima) const {
        return PrimaSogliaOltre(prima, ultima, y);
    }
    // The edge in the rows from the row of one end to the row of the other.
    void Inserisci(int id, quint32 uso, int rigaA, int rigaB) {
        for (int r = std::min(rigaA, rigaB), ultima = std::max(rigaA, rigaB); r <= ultima; ++r)
            Righe[size_t(r)].push_back({id, uso});
    }
    std::vector<std::vector<Voce>> Righe;

  private:
    // std::upper_bound over Soglie[da, a), the same halvings, each step choosing its half by
    // arithmetic instead of a jump: in a cluster the steps go either way at random.
    int PrimaSogliaOltre(int da, int a, double y) const {
        int primo = da, resto = a - da;
        while (resto > 0) {
            const int meta = resto / 2;
            const int oltre = !(y < Soglie[size_t(primo + meta)]);
            primo += oltre * (meta + 1);
            resto = meta + oltre * (resto - 2 * meta - 1);
        }
        return primo;
    }

    std::vector<double> Soglie;
    std::vector<int> Accesso;
    double Inizio = 0, Passo = 1;
};

// Drops the entries of removed edges from a row, and writes the edges of the row that
// `prova` accepts into `scelti` from place `presi` on: the places taken then. Every entry is
// tested and written, the counts moving on only for the entries kept and the edges chosen,
// so that neither answer costs a jump: a row's entries come and go with the front, and no
// branch could learn them.
template <class Prova>
size_t FiltraRiga(std::vector<RigheNord::Voce>& riga, const std::vector<Lato>& lati,
                  std::vector<int>& scelti, size_t presi, Prova prova) {
    if (scelti.size() < presi + riga.size())
        scelti.resize(2 * (presi + riga.size()));
    size_t vivi = 0;
    for (const RigheNord::Voce voce : riga) {
        const Lato& lato = lati[size_t(voce.Id)];
        const bool vivo = lato.Vivo & (lato.Uso == voce.Uso);
        riga[vivi] = voce;
        vivi += vivo;
        scelti[presi] = voce.Id;
        presi += vivo & prova(lato);
    }
    riga.erase(riga.begin() + long(vivi), riga.end());
    return presi;
}

// One point of the model as the searches see it: local plan coordinates, elevation, its
// row in the point list, its name's number, its row in the vertex table.
struct VocePunto {
    double X, Y, Z;
    int Indice, Nome, Riga;
    int Fascia;      // its row of North (RigheNord)
    bool SullaLinea; // on a boundary side or a break line, no end of any
};

// A box of the plan.
struct Scatola {
    double X0, Y0, X1, Y1;
};

// The model's points in a grid of about two points a cell; a cell holding many more (a
// dense cluster in an open field) holds a finer grid of its own, and so on, so that a
// search box finds its points in a few steps however unevenly they lie. The cells go column
// after column, West to East: the front, sweeping East, works in one stretch of memory.
class GrigliaPunti {
  public:
    // The points 0 to n - 1: `posizione`(k) gives one's plan position, `crea`(k) its entry,
    // called once for each, in the order of k. Each entry goes straight to its cell.
    template <class Posizione, class Crea> void Prepara(size_t n, Posizione posizione, Crea crea) {
        Livelli.clear(), Celle.clear(), Voci.clear();
        if (n == 0)
            return;
        const auto [x0, y0] = posizione(0);
        Scatola s{x0, y0, x0, y0};
        for (size_t k = 1; k < n; ++k) {
            const auto [x, y] = posizione(k);
            s.X0 = std::min(s.X0, x), s.X1 = std::max(s.X1, x);
            s.Y0 = std::min(s.Y0, y), s.Y1 = std::max(s.Y1, y);
        }
        auto cellaDi = [&](const Livello& l) {
            return [&](int k) {
                const auto [x, y] = posizione(size_t(k));
                return IndiceCella(l, x, y);
            };
        };
        // Where most points crowd in a few cells (a dense survey of a small area in an open
        // field), the first grid is sized for the points outside them: sized for all, the
        // open field's cells would be mostly empty and its searches would walk dozens of
        // them. The crowded cells get finer grids of their own all the same.
        const Livello prova = NuovoLivello(int(n), s);
        std::vector<int> posto = Conta(prova, 0, int(n), cellaDi(prova));
        int sparsi = 0;
        for (const Cella& c : Celle)
            sparsi += c.Fine - c.Primo <= PuntiPerCella ? c.Fine - c.Primo : 0;
        Livello l = prova;
        if (sparsi < int(n) / 2) {
            Livelli.clear(), Celle.clear();
            l = NuovoLivello(std::max(sparsi, 2 * PuntiPerCella), s);
            posto = Conta(l, 0, int(n), cellaDi(l));
        }
        Voci.reserve(n);
        Voci.resize(n);
        for (size_t k = 0; k < n; ++k) {
            const auto [x, y] = posizione(k);
            Voci[size_t(posto[IndiceCella(l, x, y)]++)] = crea(k);
        }
        std::vector<VocePunto> appoggio;
        Suddividi(l, 0, appoggio);
        // Each cell's points from West to East (a position that is not a number last), so
        // that a search stops in a cell at the first point East of its box.
        auto ordine = [](const VocePunto& p) {
            return std::tuple(std::isnan(p.X), std::isnan(p.X) ? 0.0 : p.X, p.Indice);
        };
        for (const Cella& cella : Celle)
            if (cella.Sotto < 0 && cella.Fine - cella.Primo > 1)
                std::sort(
                    Voci.begin() + cella.Primo, Voci.begin() + cella.Fine,
                    [&](const VocePunto& a, const VocePunto& b) { return ordine(a) < ordine(b); });
    }

    // True at the first point of the box, in the cells that `cella` admits (given the
    // cell's extent), for which `prova` is true.
    template <class Cella, class Prova>
    bool Qualcuno(const Scatola& riquadro, Cella cella, Prova prova) const {
        return !Livelli.empty() && Cerca<true>(0, riquadro, cella, prova);
    }
    // The same with every cell meeting the box.
    template <class Prova> bool Qualcuno(const Scatola& riquadro, Prova prova) const {
        auto tutte = [](const Scatola&) { return true; };
        return !Livelli.empty() && Cerca<false>(0, riquadro, tutte, prova);
    }

    // The places in the list of every point of the box, into `voci`, which has room for
    // `massimo` + 2: their number, or massimo + 1 once the box holds more. The cells of a
    // column that hold no finer grid hold one stretch of the list: each stretch is read
    // whole, every point tested and written, the count moving on only for those inside,
    // so that the varying counts and the test's answers cost no jumps.
    int Raccogli(const Scatola& riquadro, int* voci, int massimo) const {
        int n = 0;
        if (!Livelli.empty())
            RaccogliLivello(0, riquadro, voci, n, massimo);
        return n;
    }

    std::vector<VocePunto> Voci;

  private:
    static constexpr int PuntiPerCella = 32;
    static constexpr int Profondita = 8;
    struct Livello {
        double X0, Y0, Passo;
        int Colonne, Righe, PrimaCella, Numero;
        // 1 / Passo: a point's cell, where it is filed and where it is looked for, by one
        // product, which orders the points as the quotient does.
        double Inverso;
    };
    struct Cella {
        int Primo, Fine;
        int Sotto; // the finer grid of a crowded cell, -1 when none
    };

    static void Estendi(Scatola& s, const VocePunto& p) {
        s.X0 = std::min(s.X0, p.X), s.X1 = std::max(s.X1, p.X);
        s.Y0 = std::min(s.Y0, p.Y), s.Y1 = std::max(s.Y1, p.Y);
    }
    // The whole part of v within [0, n): a positive value's truncation is its floor, so
    // no rounding call is needed.
    static int Limita(double v, int n) {
        if (!(v > 0))
            return 0;
        return v >= n ? n - 1 : int(v);
    }
    static int Colonna(const Livello& l, double x) {
        return Limita((x - l.X0) * l.Inverso, l.Colonne);
    }
    static int Riga(const Livello& l, double y) { return Limita((y - l.Y0) * l.Inverso, l.Righe); }

    static size_t IndiceCella(const Livello& l, double x, double y) {
        return size_t(Colonna(l, x)) * size_t(l.Righe) + size_t(Riga(l, y));
    }

    // A grid for n points within s, its cells still empty.
    Livello NuovoLivello(int n, const Scatola& s) {
        const double w = std::max(s.X1 - s.X0, 1e-9), h = std::max(s.Y1 - s.Y0, 1e-9);
        const double celle = std::max(1.0, n / 2.0);
        Livello l{s.X0,
                  s.Y0,
                  std::max(std::sqrt(w * h / celle), std::max(w, h) / celle),
                  1,
                  1,
                  int(Celle.size()),
                  int(Livelli.size()),
                  0};
        l.Inverso = 1 / l.Passo;
        l.Colonne = std::min(int(w / l.Passo) + 1, 1 << 15);
        l.Righe = std::min(int(h / l.Passo) + 1, 1 << 15);
        Livelli.push_back(l);
        Celle.resize(Celle.size() + size_t(l.Colonne) * size_t(l.Righe), {0, 0, -1});
        return l;
    }

    // The cells' ranges for the points [primo, fine), `cella`(k) being the cell of point k;
    // the first place of each cell, to fill.
    template <class CellaDi>
    std::vector<int> Conta(const Livello& l, int primo, int fine, CellaDi cella) {
        const size_t quante = size_t(l.Colonne) * size_t(l.Righe);
        std::vector<int> conta(quante + 1, 0);
        for (int k = primo; k < fine; ++k)
            ++conta[cella(k) + 1];
        conta[0] = primo;
        for (size_t c = 0; c < quante; ++c)
            conta[c + 1] += conta[c];
        for (size_t c = 0; c < quante; ++c)
            Celle[size_t(l.PrimaCella) + c] = {conta[c], conta[c + 1], -1};
        conta.pop_back();
        return conta;
    }

    // A finer grid in each crowded cell of the level.
    void Suddividi(const Livello& l, int profondita, std::vector<VocePunto>& appoggio) {
        if (profondita + 1 >= Profondita)
            return;
        const size_t quante = size_t(l.Colonne) * size_t(l.Righe);
        for (size_t c = 0; c < quante; ++c) {
            const Cella dentro = Celle[size_t(l.PrimaCella) + c];
            if (dentro.Fine - dentro.Primo <= PuntiPerCella)
                continue;
            Scatola t{Voci[size_t(dentro.Primo)].X, Voci[size_t(dentro.Primo)].Y,
                      Voci[size_t(dentro.Primo)].X, Voci[size_t(dentro.Primo)].Y};
            for (int k = dentro.Primo; k < dentro.Fine; ++k)
                Estendi(t, Voci[size_t(k)]);
            // Points all in one place cannot be split further.
            if (t.X1 - t.X0 < 1e-9 && t.Y1 - t.Y0 < 1e-9)
                continue;
            const Livello sotto = NuovoLivello(dentro.Fine - dentro.Primo, t);
            Celle[size_t(l.PrimaCella) + c].Sotto = sotto.Numero;
            // The cell's points by finer cell, keeping their order within a cell.
            appoggio.assign(Voci.begin() + dentro.Primo, Voci.begin() + dentro.Fine);
            std::vector<int> posto = Conta(sotto, dentro.Primo, dentro.Fine, [&](int k) {
                return IndiceCella(sotto, Voci[size_t(k)].X, Voci[size_t(k)].Y);
            });
            for (const VocePunto& p : appoggio)
                Voci[size_t(posto[IndiceCella(sotto, p.X, p.Y)]++)] = p;
            Suddividi(sotto, profondita + 1, appoggio);
        }
    }

    template <bool ConFiltro, class FiltroCella, class Prova>
    bool Cerca(int numero, const Scatola& riquadro, FiltroCella& filtro, Prova& prova) const {
        const Livello& l = Livelli[size_t(numero)];
        const int c0 = Colonna(l, riquadro.X0), c1 = Colonna(l, riquadro.X1);
        const int r0 = Riga(l, riquadro.Y0), r1 = Riga(l, riquadro.Y1);
        // A margin round each cell: a point on a cell's edge may have been filed either side.
        const double margine = l.Passo * 1e-9 + 1e-9;
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r) {
                const Cella& cella =
                    Celle[size_t(l.PrimaCella) + size_t(c) * size_t(l.Righe) + size_t(r)];
                if (cella.Primo == cella.Fine)
                    continue;
                if constexpr (ConFiltro) {
                    // The outer cells also hold the points beyond the grid's last line.
                    const Scatola scatola{
                        c == 0 ? -HUGE_VAL : l.X0 + c * l.Passo - margine,
                        r == 0 ? -HUGE_VAL : l.Y0 + r * l.Passo - margine,
                        c == l.Colonne - 1 ? HUGE_VAL : l.X0 + (c + 1) * l.Passo + margine,
                        r == l.Righe - 1 ? HUGE_VAL : l.Y0 + (r + 1) * l.Passo + margine};
                    if (!filtro(scatola))
                        continue;
                }
                if (cella.Sotto >= 0) {
                    if (Cerca<ConFiltro>(cella.Sotto, riquadro, filtro, prova))
                        return true;
                    continue;
                }
                for (int k = cella.Primo; k < cella.Fine; ++k) {
                    const VocePunto& p = Voci[size_t(k)];
                    if (p.X > riquadro.X1)
                        break;
                    if (p.X >= riquadro.X0 && p.Y >= riquadro.Y0 && p.Y <= riquadro.Y1 && prova(p))
                        return true;
                }
            }
        return false;
    }

    // False once more than `massimo` are in.
    bool RaccogliLivello(int numero, const Scatola& riquadro, int* voci, int& n,
                         int massimo) const {
        const Livello& l = Livelli[size_t(numero)];
        const int c0 = Colonna(l, riquadro.X0), c1 = Colonna(l, riquadro.X1);
        const int r0 = Riga(l, riquadro.Y0), r1 = Riga(l, riquadro.Y1);
        for (int c = c0; c <= c1; ++c) {
            const Cella* colonna =
                Celle.data() + size_t(l.PrimaCella) + size_t(c) * size_t(l.Righe);
            for (int r = r0; r <= r1;) {
                int s = r;
                while (s <= r1 && colonna[s].Sotto < 0)
                    ++s;
                if (s > r) {
                    const int fine = colonna[s - 1].Fine;
                    for (int k = colonna[r].Primo; k < fine; ++k) {
                        const VocePunto& p = Voci[size_t(k)];
                        const bool dentro = (p.X >= riquadro.X0) & (p.X <= riquadro.X1) &
                                            (p.Y >= riquadro.Y0) & (p.Y <= riquadro.Y1);
                        voci[n] = k;
                        n += dentro;
                        n = std::min(n, massimo + 1);
                    }
                    if (n > massimo)
                        return false;
                }
                if (s <= r1) {
                    if (!RaccogliLivello(colonna[s].Sotto, riquadro, voci, n, massimo))
                        return false;
                    ++s;
                }
                r = s;
            }
        }
        return true;
    }

    std::vector<Livello> Livelli;
    std::vector<Cella> Celle;
};

// The same points in a tree of boxes (each split in two at the median of its longer side),
// for the search in order of score: built only for a model that needs it.
class AlberoPunti {
  public:
    // A box; a leaf holds the points Ordine[Primo, Fine), a branch its two halves at Figli
    // and Figli + 1.
    struct Ramo {
        Scatola S;
        int Primo, Fine, Figli;
    };

    void Prepara(const std::vector<VocePunto>& voci) {
        Rami.clear();
        Ordine.clear();
        if (voci.empty())
            return;
        // The positions beside their places, split in place: the splits read them in order
        // instead of fetching each point's entry from anywhere in the grid's list.
        struct Punto {
            double X, Y;
            int Voce;
        };
        std::vector<Punto> punti(voci.size());
        for (size_t k = 0; k < voci.size(); ++k)
            punti[k] = {voci[k].X, voci[k].Y, int(k)};
        Rami.reserve(2 * voci.size() / Foglia + 2);
        Rami.push_back({{0, 0, 0, 0}, 0, int(voci.size()), -1});
        std::vector<int> daFare{0};
        while (!daFare.empty()) {
            const int r = daFare.back();
            daFare.pop_back();
            Ramo ramo = Rami[size_t(r)];
            const auto primo = punti.begin() + ramo.Primo, fine = punti.begin() + ramo.Fine;
            ramo.S = {primo->X, primo->Y, primo->X, primo->Y};
            for (auto p = primo; p != fine; ++p) {
                ramo.S.X0 = std::min(ramo.S.X0, p->X), ramo.S.X1 = std::max(ramo.S.X1, p->X);
                ramo.S.Y0 = std::min(ramo.S.Y0, p->Y), ramo.S.Y1 = std::max(ramo.S.Y1, p->Y);
            }
            if (ramo.Fine - ramo.Primo > Foglia) {
                const int meta = (ramo.Primo + ramo.Fine) / 2;
                const bool lungoX = ramo.S.X1 - ramo.S.X0 >= ramo.S.Y1 - ramo.S.Y0;
                if (lungoX)
                    std::nth_element(primo, punti.begin() + meta, fine,
                                     [](const Punto& a, const Punto& b) { return a.X < b.X; });
                else
                    std::nth_element(primo, punti.begin() + meta, fine,
                                     [](const Punto& a, const Punto& b) { return a.Y < b.Y; });
                ramo.Figli = int(Rami.size());
                Rami.push_back({{0, 0, 0, 0}, ramo.Primo, meta, -1});
                Rami.push_back({{0, 0, 0, 0}, meta, ramo.Fine, -1});
                daFare.push_back(ramo.Figli);
                daFare.push_back(ramo.Figli + 1);
            }
            Rami[size_t(r)] = ramo;
        }
        Ordine.resize(punti.size());
        for (size_t k = 0; k < punti.size(); ++k)
            Ordine[k] = punti[k].Voce;
    }

    std::vector<int> Ordine; // the points, as places in the grid's list
    std::vector<Ramo> Rami;
    static constexpr int Foglia = 32;
};

// Plan distance of a point from a box (0 inside).
double DistanzaScatola(const Scatola& r, double x, double y) {
    const double dx = std::max({r.X0 - x, x - r.X1, 0.0});
    const double dy = std::max({r.Y0 - y, y - r.Y1, 0.0});
    return std::sqrt(dx * dx + dy * dy);
}

// The three side lines of a triangle, each as the signed distance of a point from it,
// positive on the triangle's side. A point beyond a side by more than twice the tolerance
// is neither inside nor within the tolerance of any side; a box of points likewise.
class SemipianiTriangolo {
  public:
    explicit SemipianiTriangolo(const double t[6]) {
        const double area = (t[2] - t[0]) * (t[5] - t[1]) - (t[3] - t[1]) * (t[4] - t[0]);
        const double verso = area > 0 ? 1 : -1;
        for (int s = 0; s < 3; ++s) {
            const double px = t[2 * s], py = t[2 * s + 1];
            const double qx = t[2 * ((s + 1) % 3)], qy = t[2 * ((s + 1) % 3) + 1];
            const double lunghezza = std::sqrt((qx - px) * (qx - px) + (qy - py) * (qy - py));
            Nx[s] = lunghezza > 0 ? -verso * (qy - py) / lunghezza : 0;
            Ny[s] = lunghezza > 0 ? verso * (qx - px) / lunghezza : 0;
            C[s] = -(Nx[s] * px + Ny[s] * py);
        }
    }
    bool PuntoFuori(double x, double y) const {
        for (int s = 0; s < 3; ++s)
            if (Nx[s] * x + Ny[s] * y + C[s] < -Margine)
                return true;
        return false;
    }
    bool ScatolaFuori(const Scatola& r) const {
        for (int s = 0; s < 3; ++s) {
            // The box's corner furthest towards the triangle's side.
            const double x = Nx[s] > 0 ? r.X1 : r.X0, y = Ny[s] > 0 ? r.Y1 : r.Y0;
            if (Nx[s] * x + Ny[s] * y + C[s] < -Margine)
                return true;
        }
        return false;
    }

  private:
    static constexpr double Margine = 2 * Tol + 1e-9;
    double Nx[3], Ny[3], C[3];
};

// Positive left of the edge's line (A to B), negative right of it, 0 on it.
double ProdottoParte(const Lato& l, double x, double y) {
    return (l.XB - l.XA) * (y - l.YA) - (l.YB - l.YA) * (x - l.XA);
}

// The side of the edge's line on which (x, y) lies: 1 left, -1 right, 0 on it.
int Parte(const Lato& l, double x, double y) {
    const double prodotto = ProdottoParte(l, x, y);
    return prodotto > 0 ? 1 : prodotto < 0 ? -1 : 0;
}

// Points in a search box up to which a ring's candidates are sorted whole.
constexpr int PuntiNelRiquadro = 128;

// The radius, in edge lengths, of the first ring's inner part, searched first.
constexpr double ParteInterna = 3;

// One candidate offered in the current ring: its place in the grid's list and its score.
struct Offerto {
    int Voce;
    double Punteggio;
};

// The model's boundary sides, which the check of a finished model tests points against.
class Contorno;

class Triangolatore {
  public:
    Triangolatore(const std::vector<IPunti>& punti, const std::vector<ICont>& aperto,
                  const std::vector<ICont>& lati, const QString& quota)
        : Punti(punti), Quota(quota) {
        // The loaded points of a model share its column's name: the text is compared only
        // where it is not the same.
        std::vector<int> delModello;
        for (size_t i = 0; i < punti.size(); ++i)
            if ((punti[i].Quota.constData() == quota.constData() &&
                 punti[i].Quota.size() == quota.size()) ||
                punti[i].Quota == quota)
                delModello.push_back(int(i));
        ScegliOrigine(delModello, aperto, lati);
        Numeri.Prepara(delModello.size() + 1024);
        Vertici.reserve(delModello.size() + 1024);
        // The names' numbers, in the order of the list; a new name's row is its number (the
        // first point with it), a name met again waits until every name has its row
        // (RigaVertice). A name's text lies wherever the list was read into memory: it is
        // asked for well ahead, and its slot in the table a little ahead, so that the waits
        // overlap.
        std::vector<int> nomi, righe;
        nomi.reserve(delModello.size()), righe.reserve(delModello.size());
        nomi.resize(delModello.size()), righe.resize(delModello.size());
        {
            constexpr size_t Testo = 16, Posto = 8;
            const size_t n = delModello.size();
            std::vector<quint32> chiavi;
            chiavi.reserve(n);
            chiavi.resize(n);
            auto nome = [&](size_t k) -> const QString& {
                return punti[size_t(delModello[k])].Nome;
            };
            for (size_t k = 0; k < std::min(Posto, n); ++k)
                chiavi[k] = IndiceNomi::Chiave(nome(k));
            for (size_t k = 0; k < n; ++k) {
                if (k + Testo < n)
                    __builtin_prefetch(nome(k + Testo).constData());
                if (k + Posto < n) {
                    chiavi[k + Posto] = IndiceNomi::Chiave(nome(k + Posto));
                    Numeri.Anticipa(chiavi[k + Posto]);
                }
                const IPunti& p = punti[size_t(delModello[k])];
                const size_t nuovo = Vertici.size();
                nomi[k] = Numeri.Numero(p.Nome, chiavi[k], Vertici, p.X, p.Y, p.Z);
                righe[k] = size_t(nomi[k]) == nuovo ? nomi[k] : -1;
            }
        }
        Griglia.Prepara(
            delModello.size(),
            [&](size_t k) {
                const IPunti& p = punti[size_t(delModello[k])];
                return std::pair{p.X - Ox, p.Y - Oy};
            },
            [&](size_t k) {
                const int i = delModello[k];
                const IPunti& p = punti[size_t(i)];
                return VocePunto{p.X - Ox, p.Y - Oy, p.Z, i, nomi[k], righe[k], -1, false};
            });
        // The rows of North hold equal shares of the points: a sample of every few points
        // (the list runs West to East) is enough to place them.
        std::vector<double> nord;
        const size_t passo = std::max<size_t>(1, delModello.size() / 65536);
        for (size_t k = 0; k < delModello.size(); k += passo)
            nord.push_back(punti[size_t(delModello[k])].Y - Oy);
        std::sort(nord.begin(), nord.end());
        const size_t previsti = lati.size() + aperto.size() + 1024;
        LatiPerNomi.Prepara(previsti), ApertiPerNomi.Prepara(previsti);
        RigheLati.Prepara(nord);
        RigheAperto.Prepara(nord);
        for (VocePunto& p : Griglia.Voci)
            p.Fascia = RigheLati.Riga(p.Y);
        bool ordinata = true;
        double ultimo = -HUGE_VAL;
        for (const ICont& l : lati)
            if (l.Quota == quota) {
                ordinata = ordinata && !(l.XA < ultimo);
                ultimo = l.XA;
            }
        Ordine.Prepara(ordinata);
        for (const ICont& l : lati)
            if (l.Quota == quota) {
                const Lato lato = Da(l);
                InserisciLato(lato, true);
                if (lato.Tipo != 'S')
                    Originali.push_back(lato);
            }
        for (const ICont& l : aperto)
            if (l.Quota == quota)
                AggiungiAperto(Da(l), false);
        Visti.assign(Lati.size(), 0);
        // Every name has its row; now the rows of points and line ends whose name came
        // first with other coordinates can follow.
        Nomi = Vertici.size();
        for (VocePunto& p : Griglia.Voci)
            if (p.Riga < 0)
                p.Riga = RigaVertice(p.Nome, p.X, p.Y, p.Z);
        for (Lato& l : Lati) {
            l.RigaA = RigaVertice(l.A, l.XA, l.YA, l.ZA);
            l.RigaB = RigaVertice(l.B, l.XB, l.YB, l.ZB);
        }
        SegnaPuntiSulleLinee();
        // Every name has its number: the table of names is no longer needed.
        Numeri = IndiceNomi();
    }

    // The triangles go to `modello` as they are made; its vertex table follows (Consegna).
    int Esegui(ModelloTriangolato& modello, const std::function<bool(int)>& avanzamento,
               QStringList& fermi) {
        modello.Quota = Quota;
        modello.Triangoli.clear();
        modello.Triangoli.reserve(2 * Nomi + 16);
        fermi.clear();
        int fatti = 0;
        long passi = 0;
        // A sound front makes at most about two triangles per point; far more steps mean
        // the data keep it going round in circles.
        const long passiMassimi = 4L * (long(Punti.size()) + long(Lati.size())) + 100;
        while (Ordine.Dimensione() > 0) {
            const int id = Ordine.Primo();
            const Lato lato = Lati[size_t(id)];
            const int voce = CercaTerzoVertice(lato);
            if (voce < 0 || ++passi > passiMassimi) {
                fermi = {Vertici[size_t(lato.A)].Nome, Vertici[size_t(lato.B)].Nome};
                return TriangolazioneFallita;
            }
            const VocePunto terzo = Griglia.Voci[size_t(voce)];
            RegistraTriangolo(lato, terzo, modello);
            ++fatti;
            AggiornaLato(id, terzo.X, terzo.Y);
            AggiornaLatoNuovo(lato, true, terzo);
            AggiornaLatoNuovo(lato, false, terzo);
            if (avanzamento && !avanzamento(fatti))
                return TriangolazioneInterrotta;
        }
        fermi = Verifica(modello, modello.SulContorno);
        return fermi.isEmpty() ? TriangolazioneRiuscita : TriangolazioneIncompleta;
    }

    void Consegna(ModelloTriangolato& modello) { modello.Vertici = std::move(Vertici); }

    // The lists as the front left them: the model's records after the others.
    void RestituisciListe(std::vector<ICont>& aperto, std::vector<ICont>& lati) const {
        std::erase_if(lati, [&](const ICont& l) { return l.Quota == Quota; });
        Ordine.InOrdine([&](int id) { lati.push_back(A(Lati[size_t(id)])); });
        std::erase_if(aperto, [&](const ICont& l) { return l.Quota == Quota; });
        std::vector<const Lato*> vivi;
        for (const Lato& l : Aperti)
            if (l.Vivo)
                vivi.push_back(&l);
        std::sort(vivi.begin(), vivi.end(),
                  [](const Lato* a, const Lato* b) { return a->Seq < b->Seq; });
        for (const Lato* l : vivi)
            aperto.push_back(A(*l));
    }

  private:
    // A point on a boundary side or on a break line (within the tolerance), but no end of
    // any: the side is one edge and the point lies on it, so no triangle can take it. It is
    // never offered, and a triangle with a side along the line does not cover it: on the
    // boundary it stays out of the model as the boundary drawn through it says; on a break
    // line the check of the finished model names it.
    void SegnaPuntiSulleLinee() {
        std::vector<int> sullaLinea; // places in the grid's list
        std::vector<char> estremo(Vertici.size(), 0);
        for (const Lato& l : Originali)
            estremo[size_t(l.A)] = estremo[size_t(l.B)] = 1;
        for (const Lato& l : Originali) {
            const Scatola riquadro{std::min(l.XA, l.XB) - Tol, std::min(l.YA, l.YB) - Tol,
                                   std::max(l.XA, l.XB) + Tol, std::max(l.YA, l.YB) + Tol};
            Griglia.Qualcuno(riquadro, [&](const VocePunto& p) {
                if (!estremo[size_t(p.Nome)] && p.X >= riquadro.X0 && p.X <= riquadro.X1 &&
                    p.Y >= riquadro.Y0 && p.Y <= riquadro.Y1 &&
                    CalcolaDistanzaPuntoSegmento(p.X, p.Y, l.XA, l.YA, l.XB, l.YB) < Tol)
                    sullaLinea.push_back(int(&p - Griglia.Voci.data()));
                return false;
            });
        }
        for (int voce : sullaLinea)
            Griglia.Voci[size_t(voce)].SullaLinea = true;
    }

    // The front works in metres from an origin of whole metres at or below the model's
    // South-West corner (on each axis that does not straddle 0): subtracting it is exact,
    // so the order of everything stays, and the crossing tests, which work from slopes and
    // intercepts, keep their precision at national-grid coordinates. Near the origin of the
    // coordinates it is 0 and changes nothing.
    void ScegliOrigine(const std::vector<int>& delModello, const std::vector<ICont>& aperto,
                       const std::vector<ICont>& lati) {
        double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        bool primo = true;
        auto estendi = [&](double x, double y) {
            x0 = primo ? x : std::min(x0, x), x1 = primo ? x : std::max(x1, x);
            y0 = primo ? y : std::min(y0, y), y1 = primo ? y : std::max(y1, y);
            primo = false;
        };
        for (const int i : delModello)
            estendi(Punti[size_t(i)].X, Punti[size_t(i)].Y);
        for (const std::vector<ICont>* lista : {&aperto, &lati})
            for (const ICont& l : *lista)
                if (l.Quota == Quota)
                    estendi(l.XA, l.YA), estendi(l.XB, l.YB);
        auto origine = [](double minimo, double massimo) {
            return minimo > 0 ? std::floor(minimo) : massimo < 0 ? std::ceil(massimo) : 0.0;
        };
        Ox = origine(x0, x1), Oy = origine(y0, y1);
    }

    Lato Da(const ICont& l) {
        const QChar tipo = l.Tipo.isEmpty() ? QLatin1Char(' ') : l.Tipo.at(0);
        return {Numeri.Numero(l.NomeA, Vertici, l.XA, l.YA, l.ZA),
                Numeri.Numero(l.NomeB, Vertici, l.XB, l.YB, l.ZB),
                l.XA - Ox,
                l.YA - Oy,
                l.ZA,
                l.XB - Ox,
                l.YB - Oy,
                l.ZB,
                char(tipo.toLatin1())};
    }

    ICont A(const Lato& l) const {
        return {Vertici[size_t(l.A)].Nome,
                l.XA + Ox,
                l.YA + Oy,
                l.ZA,
                Vertici[size_t(l.B)].Nome,
                l.XB + Ox,
                l.YB + Oy,
                l.ZB,
                Quota,
                QString(QLatin1Char(l.Tipo))};
    }

    double XLocale(int punto) const { return Punti[size_t(punto)].X - Ox; }

    // Removed edges leave their slot to the next one, so that memory follows the front,
    // not the number of edges ever made.
    static int NuovoPosto(std::vector<Lato>& lati, std::vector<int>& liberi) {
        if (liberi.empty()) {
            lati.emplace_back();
            return int(lati.size()) - 1;
        }
        const int id = liberi.back();
        liberi.pop_back();
        return id;
    }

    // --- edge list ---
    // At the end of the list while loading, else before the first edge whose XA exceeds its
    // own.
    void InserisciLato(const Lato& lato, bool inFondo) {
        const int id = NuovoPosto(Lati, LatiLiberi);
        Lato& posto = Lati[size_t(id)];
        const quint32 uso = posto.Uso + 1;
        posto = lato;
        posto.Uso = uso;
        if (inFondo)
            Ordine.Accoda(id, lato.XA);
        else
            Ordine.Inserisci(id, lato.XA);
        LatiPerNomi.Aggiungi(CoppiaNomi(lato.A, lato.B), id, LatiProssimo);
        if (posto.FasciaA < 0)
            posto.FasciaA = RigheLati.Riga(posto.YA), posto.FasciaB = RigheLati.Riga(posto.YB);
        RigheLati.Inserisci(id, uso, posto.FasciaA, posto.FasciaB);
    }

    void TogliLato(int id) {
        Lato& lato = Lati[size_t(id)];
        lato.Vivo = false;
        Ordine.Rimuovi(id);
        LatiLiberi.push_back(id);
        LatiPerNomi.Togli(CoppiaNomi(lato.A, lato.B), id, LatiProssimo);
    }

    // The first edge of the list joining the two points, -1 when none.
    int CercaLato(int a, int b) const {
        int primo = LatiPerNomi.Primo(CoppiaNomi(a, b));
        if (primo < 0 || LatiProssimo[size_t(primo)] < 0)
            return primo;
        for (int id = LatiProssimo[size_t(primo)]; id >= 0; id = LatiProssimo[size_t(id)])
            if (Ordine.Prima(id, primo))
                primo = id;
        return primo;
    }

    // --- open boundary ---
    void AggiungiAperto(Lato lato, bool controllo) {
        const quint64 coppia = CoppiaNomi(lato.A, lato.B);
        if (controllo && ApertiPerNomi.Primo(coppia) >= 0)
            return;
        const int id = NuovoPosto(Aperti, ApertiLiberi);
        lato.Tipo = 'S';
        lato.Seq = ProssimoAperto++;
        lato.Uso = Aperti[size_t(id)].Uso + 1;
        Aperti[size_t(id)] = lato;
        ApertiPerNomi.Aggiungi(coppia, id, ApertiProssimo);
        if (lato.FasciaA < 0)
            lato.FasciaA = RigheAperto.Riga(lato.YA), lato.FasciaB = RigheAperto.Riga(lato.YB);
        Aperti[size_t(id)].FasciaA = lato.FasciaA, Aperti[size_t(id)].FasciaB = lato.FasciaB;
        RigheAperto.Inserisci(id, lato.Uso, lato.FasciaA, lato.FasciaB);
    }

    void TogliAperto(int a, int b) {
        // The chain keeps the order of addition: its head is the first in the list.
        const quint64 coppia = CoppiaNomi(a, b);
        const int primo = ApertiPerNomi.Primo(coppia);
        if (primo < 0)
            return;
        Aperti[size_t(primo)].Vivo = false;
        ApertiPerNomi.Togli(coppia, primo, ApertiProssimo);
        ApertiLiberi.push_back(primo);
    }

    // `prima`, `ultima`: rows of North between which y lies.
    bool DentroAperto(double x, double y, int prima, int ultima) {
        Fronte::Incroci& incroci = IncrociProva;
        incroci.X = x, incroci.Y = y;
        incroci.Punti.clear();
        const size_t trovati =
            FiltraRiga(RigheAperto.Righe[size_t(RigheAperto.RigaTra(y, prima, ultima))], Aperti,
                       Trovati, 0, [&](const Lato& l) {
                           const bool daSotto = l.MinY() <= y, finoSopra = y <= l.MaxY();
                           const bool aSinistra = std::min(l.XA, l.XB) <= x + 1e-6;
                           return daSotto & finoSopra & aSinistra;
                       });
        // The crossings are merged in the order the edges joined the open boundary.
        const auto fine = Trovati.begin() + long(trovati);
        std::sort(Trovati.begin(), fine,
                  [&](int a, int b) { return Aperti[size_t(a)].Seq < Aperti[size_t(b)].Seq; });
        for (auto id = Trovati.begin(); id != fine; ++id) {
            const Lato& l = Aperti[size_t(*id)];
            incroci.Aggiungi(l.XA, l.YA, l.XB, l.YB);
        }
        return incroci.Conta() % 2 == 1;
    }

    // --- the candidate triangle against the edge list ---
    // `fasce`: the rows of North of A, B and C.
    bool Rifiuta(int a, int b, int c, const double t[6], const int fasce[3]) {
        if (Fronte::LatiSovrapposti(t))
            return true;
        const double minY = std::min({t[1], t[3], t[5]}), maxY = std::max({t[1], t[3], t[5]});
        const double maxX = std::max({t[0], t[2], t[4]});
        // An edge wholly West of the triangle, beyond the tolerance of the crossing tests,
        // neither crosses it nor has an end inside it.
        const double minX = std::min({t[0], t[2], t[4]}) - 1e-6;
        ++Timbro;
        RetteTriangolo rette(t);
        // The edges of the rows that reach the triangle's extent, an edge filed in several
        // rows tested once. The walk of the list stops at the first edge whose XA exceeds
        // maxX. Edges before it have XA <= maxX; an edge after it can only be out of XA order
        // by a hair, so the positions are compared only for edges that close to maxX.
        size_t vicini = 0;
        for (int r = std::min({fasce[0], fasce[1], fasce[2]}),
                 ultima = std::max({fasce[0], fasce[1], fasce[2]});
             r <= ultima; ++r)
            vicini =
                FiltraRiga(RigheLati.Righe[size_t(r)], Lati, Vicini, vicini, [&](const Lato& l) {
                    const bool sopra = !(l.MaxY() < minY), sotto = !(l.MinY() > maxY);
                    const bool inY = sopra & sotto;
                    const bool inX = !(std::max(l.XA, l.XB) < minX) & !(l.XA > maxX);
                    return inY & inX;
                });
        for (size_t k = 0; k < vicini; ++k) {
            const int id = Vicini[k];
            if (Visti[size_t(id)] == Timbro)
                continue;
            Visti[size_t(id)] = Timbro;
            const Lato& l = Lati[size_t(id)];
            if (!(l.XA <= maxX - 1e-6 || Ordine.PrimaDelMaggiore(id, maxX)))
                continue;
            const bool condivide[3] = {l.A == a || l.A == b || l.B == a || l.B == b,
                                       l.A == a || l.A == c || l.B == a || l.B == c,
                                       l.A == b || l.A == c || l.B == b || l.B == c};
            if (RifiutaConRette(rette, l.XA, l.YA, l.XB, l.YB, condivide,
                                l.A != a && l.A != b && l.A != c, l.B != a && l.B != b && l.B != c))
                return true;
        }
        return false;
    }

    // A point of the model that the triangle would leave out for good (PuntoCoperto).
    bool CopreUnPunto(const Lato& lato, int terzo, const double t[6]) const {
        const double xMin = std::min({t[0], t[2], t[4]}) - Tol;
        const double xMax = std::max({t[0], t[2], t[4]}) + Tol;
        const double yMin = std::min({t[1], t[3], t[5]}) - Tol;
        const double yMax = std::max({t[1], t[3], t[5]}) + Tol;
        const SemipianiTriangolo semipiani(t);
        auto copre = [&](const VocePunto& p) {
            return p.X >= xMin && p.X <= xMax && p.Y >= yMin && p.Y <= yMax &&
                   !semipiani.PuntoFuori(p.X, p.Y) && p.Nome != lato.A && p.Nome != lato.B &&
                   p.Nome != terzo && !p.SullaLinea && Fronte::PuntoCoperto(t, p.X, p.Y);
        };
        // The point that the last refused triangle covered: the next candidates of a long
        // edge by a cluster, close to the last, mostly cover it too.
        if (Coperto >= 0 && copre(Griglia.Voci[size_t(Coperto)]))
            return true;
        // A triangle within the candidates' box can only cover the points the box holds,
        // collected already.
        const Scatola& r = Raccolti.Riquadro;
        if (Raccolti.Interi && xMin >= r.X0 && xMax <= r.X1 && yMin >= r.Y0 && yMax <= r.Y1) {
            // Those within the triangle's extent first, every one tested and written, the
            // count moving on for those inside: most of the box lies outside it.
            std::array<int, PuntiNelRiquadro + 2> dentro;
            int quanti = 0;
            for (int k = 0; k < Raccolti.Quanti; ++k) {
                const int voce = Raccolti.Voci[size_t(k)];
                const VocePunto& p = Griglia.Voci[size_t(voce)];
                dentro[size_t(quanti)] = voce;
                quanti += (p.X >= xMin) & (p.X <= xMax) & (p.Y >= yMin) & (p.Y <= yMax);
            }
            for (int k = 0; k < quanti; ++k)
                if (const int voce = dentro[size_t(k)]; copre(Griglia.Voci[size_t(voce)])) {
                    Coperto = voce;
                    return true;
                }
            return false;
        }
        return Griglia.Qualcuno(
            {xMin, yMin, xMax, yMax}, [&](const Scatola& r) { return !semipiani.ScatolaFuori(r); },
            [&](const VocePunto& p) {
                if (!copre(p))
                    return false;
                Coperto = int(&p - Griglia.Voci.data());
                return true;
            });
    }

    // --- the third-vertex search ---
    //
    // A ring's candidates are tried in the order of the ring's exchange sort: by score, and
    // a run of equal scores in the order the exchange sort gives it from the candidates
    // before it (OrdineGruppo). A ring whose box holds a few dozen points, the usual case, is
    // collected whole and handed out from a heap. Where the box holds more (a long edge beside a
    // dense cluster), the points come out of the tree in increasing score instead: a queue holds
    // boxes by the least score any point inside could have (the sum of the box's distances
    // from the edge's midpoint and ends) and points by their score, so only the points that
    // score below the one taken are ever looked at, however many lie round the edge.

    struct Attesa {
        double Chiave;
        int Id; // >= 0 a box of the tree, else ~Id the point's place in the grid's list
        bool operator<(const Attesa& altra) const { return Chiave > altra.Chiave; }
    };

    void Accoda(double chiave, int id) {
        Coda.push_back({chiave, id});
        std::push_heap(Coda.begin(), Coda.end());
    }

    Attesa Estrai() {
        std::pop_heap(Coda.begin(), Coda.end());
        const Attesa a = Coda.back();
        Coda.pop_back();
        return a;
    }

    bool Offribile(const VocePunto& p, const Lato& lato) const {
        return (p.Indice >= Spazzata) & (p.Nome != lato.A) & (p.Nome != lato.B) & !p.SullaLinea;
    }

    // A box's points go in with their scores, its halves with their least scores (never
    // below the box's own, so that the queue's keys never go back).
    void Espandi(const Attesa& a, const Lato& lato, double xm, double ym) {
        const AlberoPunti::Ramo& ramo = Albero.Rami[size_t(a.Id)];
        if (ramo.Figli < 0) {
            for (int k = ramo.Primo; k < ramo.Fine; ++k) {
                const int voce = Albero.Ordine[size_t(k)];
                const VocePunto& p = Griglia.Voci[size_t(voce)];
                if (Offribile(p, lato))
                    Accoda(Fronte::Punteggio(p.X, p.Y, xm, ym, lato.XA, lato.YA, lato.XB, lato.YB),
                           ~voce);
            }
            return;
        }
        for (int f = ramo.Figli; f <= ramo.Figli + 1; ++f)
            Accoda(std::max(a.Chiave, MinimoRamo(Albero.Rami[size_t(f)], lato, xm, ym)), f);
    }

    // Below any score of the box's points, rounding included.
    static double MinimoRamo(const AlberoPunti::Ramo& r, const Lato& lato, double xm, double ym) {
        return (DistanzaScatola(r.S, xm, ym) + DistanzaScatola(r.S, lato.XA, lato.YA) +
                DistanzaScatola(r.S, lato.XB, lato.YB)) *
               (1 - 1e-12);
    }

    // Appends to Offerti the next run of points of equal score in [minimo, r); false when
    // none is left.
    bool ProssimoGruppo(double minimo, double r, const Lato& lato, double xm, double ym) {
        while (!Coda.empty() && Coda.front().Chiave < r) {
            const Attesa a = Estrai();
            if (a.Id >= 0) {
                Espandi(a, lato, xm, ym);
                continue;
            }
            if (a.Chiave < minimo) // offered in the last ring already
                continue;
            Offerti.push_back({~a.Id, a.Chiave});
            while (!Coda.empty() && Coda.front().Chiave <= a.Chiave) {
                const Attesa b = Estrai();
                if (b.Id >= 0)
                    Espandi(b, lato, xm, ym);
                else
                    Offerti.push_back({~b.Id, b.Chiave});
            }
            return true;
        }
        return false;
    }

    int IndicePunto(const Offerto& o) const { return Griglia.Voci[size_t(o.Voce)].Indice; }

    // Offerti[inizio, fine) hold one score, Offerti before them lower ones: the run in the
    // order of the exchange sort, which follows from where the lower ones fall between the
    // run's points in the point list's order.
    // `altri`, when given: more of the ring's candidates scoring less, not in Offerti.
    void OrdinaTratto(size_t inizio, size_t fine, const std::vector<int>& altri = {}) {
        auto indice = [&](const Offerto& o) { return IndicePunto(o); };
        std::sort(Offerti.begin() + long(inizio), Offerti.begin() + long(fine),
                  [&](const Offerto& p, const Offerto& q) { return indice(p) < indice(q); });
        std::vector<int> prima = altri;
        for (size_t k = 0; k < inizio; ++k)
            prima.push_back(indice(Offerti[k]));
        std::sort(prima.begin(), prima.end());
        std::vector<int> elementi;
        std::vector<qint64> minori;
        for (size_t t = inizio; t < fine; ++t) {
            elementi.push_back(int(t));
            const auto da = std::upper_bound(prima.begin(), prima.end(), indice(Offerti[t]));
            const auto a =
                t + 1 < fine ? std::lower_bound(prima.begin(), prima.end(), indice(Offerti[t + 1]))
                             : prima.end();
            minori.push_back(a - da);
        }
        std::vector<int> ordine;
        OrdineGruppo(elementi, minori, ordine);
        std::vector<Offerto> ordinati;
        for (int t : ordine)
            ordinati.push_back(Offerti[size_t(t)]);
        std::copy(ordinati.begin(), ordinati.end(), Offerti.begin() + long(inizio));
    }

    // |PA| + |PB| >= 2 |PM|, so a point scores at least 3 |PM|: beyond this distance from
    // the midpoint none scores below r.
    static double Entro(double r) { return r / 3 * (1 + 1e-9) + 1e-9; }

    // The box round the midpoint that holds the ring's candidates (`entro` from it), with a
    // margin for rounding and nothing west of the sweep. For an edge with its triangle on one
    // side (`meta`), only the half on the other: n, the unit normal towards it, has
    // n . (P - M) >= -m for any point that the side test puts there, m far above the
    // rounding of either, so each coordinate of P lies within m + h |the other component of
    // n| of the midpoint's on the side that n points away from.
    Scatola RiquadroCandidati(const Lato& lato, double xm, double ym, double entro,
                              bool meta) const {
        const double h = entro + 1e-6;
        Scatola b{xm - h, ym - h, xm + h, ym + h};
        if (meta) {
            const double dx = lato.XB - lato.XA, dy = lato.YB - lato.YA;
            const double l = std::sqrt(dx * dx + dy * dy);
            const double nx = -lato.Verso * dy / l, ny = lato.Verso * dx / l;
            const double m = 1e-6 + 1e-9 * (h + l + std::abs(xm) + std::abs(ym));
            const double ex = std::min(h, h * std::abs(ny) + m);
            const double ey = std::min(h, h * std::abs(nx) + m);
            if (nx < 0)
                b.X1 = xm + ex;
            else if (nx > 0)
                b.X0 = xm - ex;
            if (ny < 0)
                b.Y1 = ym + ey;
            else if (ny > 0)
                b.Y0 = ym - ey;
        }
        b.X0 = Spazzata < int(Punti.size()) ? std::max(b.X0, XLocale(Spazzata) - 1e-6) : xm + h;
        return b;
    }

    // A point of the box that is a candidate of the ring on either side of the edge.
    bool NelCerchio(const VocePunto& p, const Lato& lato, double xm, double ym, double entro,
                    double r) const {
        const bool vicino = !((p.X - xm) * (p.X - xm) + (p.Y - ym) * (p.Y - ym) > entro * entro);
        const bool nellaFascia = std::abs(p.Y - ym) < r;
        const bool offribile = Offribile(p, lato);
        return vicino & nellaFascia & offribile;
    }

    // The ring's candidates from the box round the midpoint, in Raccolti.Candidati. False,
    // with nothing collected, when the box holds too many points for a whole sort.
    bool CandidatiNelRiquadro(const Lato& lato, double xm, double ym, double minimo, double r) {
        const double entro = Entro(r);
        const Scatola b = RiquadroCandidati(lato, xm, ym, entro, lato.Verso != 0);
        Raccolti.Interi = false;
        // The grid asks only about the points of the box.
        const int nelRiquadro = Griglia.Raccogli(b, Raccolti.Voci.data(), PuntiNelRiquadro);
        if (nelRiquadro > PuntiNelRiquadro)
            return false;
        // Every point scored and written, the count moving on for the candidates: a point
        // behind an edge that has its triangle on that side is refused whatever it scores,
        // so it counts only if a run of equal scores needs it (DietroPrima).
        int offerti = 0;
        for (int k = 0; k < nelRiquadro; ++k) {
            const int voce = Raccolti.Voci[size_t(k)];
            const VocePunto& p = Griglia.Voci[size_t(voce)];
            const double punteggio =
                Fronte::Punteggio(p.X, p.Y, xm, ym, lato.XA, lato.YA, lato.XB, lato.YB);
            const bool nelCerchio = NelCerchio(p, lato, xm, ym, entro, r);
            const bool davanti = ProdottoParte(lato, p.X, p.Y) * lato.Verso > 0;
            const bool candidato = nelCerchio & ((lato.Verso == 0) | davanti) &
                                   (minimo <= punteggio) & (punteggio < r);
            Raccolti.Candidati[size_t(offerti)] = {voce, punteggio};
            offerti += candidato;
        }
        // In no order: usually the first candidate or two are taken, each run of equal
        // scores by one pass over the rest (EstraiTratto).
        Raccolti.Restanti = offerti;
        Raccolti.Riquadro = b;
        Raccolti.Quanti = nelRiquadro;
        Raccolti.Interi = true;
        return true;
    }

    // The points behind the edge that are candidates of the ring and score below x, as
    // rows of the point list, from the whole box round the midpoint.
    std::vector<int> DietroPrima(const Lato& lato, double xm, double ym, double minimo, double r,
                                 double x) const {
        std::vector<int> prima;
        if (lato.Verso == 0)
            return prima;
        const double entro = Entro(r);
        const Scatola b = RiquadroCandidati(lato, xm, ym, entro, false);
        Griglia.Qualcuno(b, [&](const VocePunto& p) {
            if (!NelCerchio(p, lato, xm, ym, entro, r) || Parte(lato, p.X, p.Y) == lato.Verso)
                return false;
            const double punteggio =
                Fronte::Punteggio(p.X, p.Y, xm, ym, lato.XA, lato.YA, lato.XB, lato.YB);
            if (minimo <= punteggio && punteggio < r && punteggio < x)
                prima.push_back(p.Indice);
            return false;
        });
        return prima;
    }

    // From the box's candidates not yet taken into the ring's order, after the candidates
    // already there: the next run of equal scores; false when none is left.
    bool EstraiTratto(const Lato& lato, double xm, double ym, double minimo, double r) {
        std::array<Offerto, PuntiNelRiquadro>& candidati = Raccolti.Candidati;
        const int restanti = Raccolti.Restanti;
        if (restanti == 0)
            return false;
        double punteggio = candidati[0].Punteggio;
        for (int k = 1; k < restanti; ++k)
            punteggio = std::min(punteggio, candidati[size_t(k)].Punteggio);
        // One pass: the run out, each other candidate written back with a count that moves
        // on only for them.
        const size_t inizio = Offerti.size();
        int resto = 0;
        for (int k = 0; k < restanti; ++k) {
            const Offerto o = candidati[size_t(k)];
            if (o.Punteggio == punteggio)
                Offerti.push_back(o);
            candidati[size_t(resto)] = o;
            resto += o.Punteggio != punteggio;
        }
        Raccolti.Restanti = resto;
        if (Offerti.size() - inizio > 1)
            OrdinaTratto(inizio, Offerti.size(), DietroPrima(lato, xm, ym, minimo, r, punteggio));
        return true;
    }

    // The candidate is off the edge's line and, where a triangle already lies on one side of
    // the edge, on the other (the probe point of a sliver lies too close to the edge for the
    // region test to tell the sides); its probe point lies in the part not yet triangulated;
    // its triangle crosses no edge and leaves no point out. `copertiPrima`: the search of
    // a long edge by a dense cluster, whose candidates mostly cover some of the cluster's
    // points; that test, which stops at the first point, goes before the edges' there.
    bool Accetta(const Lato& lato, const VocePunto& p, double xm, double ym,
                 bool copertiPrima = false) {
        const double t[6] = {lato.XA, lato.YA, lato.XB, lato.YB, p.X, p.Y};
        const int fasce[3] = {lato.FasciaA, lato.FasciaB, p.Fascia};
        // The probe point lies between the three vertices' Norths, so in the rows between
        // theirs: the open boundary's rows are the edges'.
        if (Fronte::SullaRettaDelLato(t) ||
            (lato.Verso != 0 && Parte(lato, p.X, p.Y) != lato.Verso) ||
            !DentroAperto((xm + p.X) / 2, (ym + p.Y) / 2, std::min({fasce[0], fasce[1], fasce[2]}),
                          std::max({fasce[0], fasce[1], fasce[2]})))
            return false;
        if (copertiPrima)
            return !CopreUnPunto(lato, p.Nome, t) && !Rifiuta(lato.A, lato.B, p.Nome, t, fasce);
        return !Rifiuta(lato.A, lato.B, p.Nome, t, fasce) && !CopreUnPunto(lato, p.Nome, t);
    }

    // The ring's candidates scoring in [minimo, r) from the box round the midpoint, tried in
    // the ring's order, those below `provati` skipped (tried already, and refused): the
    // place of the first that fits, Nessuno when none does, Troppi when the box holds too
    // many points for a whole sort.
    static constexpr int Nessuno = -1, Troppi = -2;
    int CercaNelRiquadro(const Lato& lato, double xm, double ym, double minimo, double r,
                         double provati) {
        Offerti.clear();
        if (!CandidatiNelRiquadro(lato, xm, ym, minimo, r))
            return Troppi;
        while (true) {
            const size_t inizio = Offerti.size();
            if (!EstraiTratto(lato, xm, ym, minimo, r))
                return Nessuno;
            for (size_t k = inizio; k < Offerti.size(); ++k)
                if (!(Offerti[k].Punteggio < provati) &&
                    Accetta(lato, Griglia.Voci[size_t(Offerti[k].Voce)], xm, ym))
                    return Offerti[k].Voce;
        }
    }

    // The point that closes the edge's triangle (its place in the grid's list), -1 when the
    // rings grew past the limit.
    int CercaTerzoVertice(const Lato& lato) {
        const double d = CalcolaDistanza2D(lato.XA, lato.YA, lato.XB, lato.YB);
        // A zero-length edge would search rings of radius 0 for ever.
        if (d == 0)
            return -1;
        const double fattore = d < 0.5 ? 6 : 4;
        const double xm = (lato.XA + lato.XB) / 2, ym = (lato.YA + lato.YB) / 2;
        while (Spazzata < int(Punti.size()) && XLocale(Spazzata) < lato.XA)
            ++Spazzata;
        double minimo = -0.001, potenza = 1;
        while (true) {
            potenza *= fattore;
            const double r = potenza * d;
            // Most edges take a vertex scoring well below the first ring's radius: the
            // ring's inner part, in a box a quarter the size, offers its candidates first, in
            // the ring's own order (the candidates of a score, and those below it, are the
            // same). Only when none of them fits is the whole ring searched, past them.
            const double interno = ParteInterna * d;
            int voce = Nessuno;
            double provati = minimo;
            if (minimo < 0 && interno < r) {
                voce = CercaNelRiquadro(lato, xm, ym, minimo, interno, minimo);
                provati = interno;
            }
            if (voce == Nessuno)
                voce = CercaNelRiquadro(lato, xm, ym, minimo, r, provati);
            if (voce >= 0)
                return voce;
            if (voce == Troppi) {
                if (Albero.Rami.empty())
                    Albero.Prepara(Griglia.Voci);
                Coda.clear();
                Offerti.clear();
                Accoda(MinimoRamo(Albero.Rami[0], lato, xm, ym), 0);
                while (true) {
                    const size_t inizio = Offerti.size();
                    if (!ProssimoGruppo(minimo, r, lato, xm, ym))
                        break;
                    if (Offerti.size() - inizio > 1)
                        OrdinaTratto(inizio, Offerti.size());
                    for (size_t k = inizio; k < Offerti.size(); ++k)
                        if (Accetta(lato, Griglia.Voci[size_t(Offerti[k].Voce)], xm, ym, true))
                            return Offerti[k].Voce;
                }
            }
            // The next ring offers again the candidates within 1e-6 of this radius.
            minimo = r - 1e-6;
            // A vertex found in the last ring still counts: a triangle beats a failure.
            if (r > RaggioMassimo)
                return -1;
        }
    }

    // --- the triangles made ---

    // The vertex table's row of the point (local coordinates): its name's row, or where an
    // edge gives the name other coordinates, a row of its own.
    int RigaVertice(int nome, double xLocale, double yLocale, double z) {
        const double x = xLocale + Ox, y = yLocale + Oy;
        auto stesso = [&](int riga) {
            const VerticeFronte& v = Vertici[size_t(riga)];
            return v.X == x && v.Y == y && v.Z == z;
        };
        if (stesso(nome))
            return nome;
        for (auto [da, a] = AltreRighe.equal_range(nome); da != a; ++da)
            if (stesso(da->second))
                return da->second;
        const int riga = int(Vertici.size());
        AltreRighe.emplace(nome, riga);
        Vertici.push_back({Vertici[size_t(nome)].Nome, x, y, z});
        NomiAltreRighe.push_back(nome);
        return riga;
    }

    int NomeRiga(int riga) const {
        return riga < int(Nomi) ? riga : NomiAltreRighe[size_t(riga) - Nomi];
    }

    void RegistraTriangolo(const Lato& lato, const VocePunto& terzo, ModelloTriangolato& modello) {
        const double x[3] = {lato.XA, lato.XB, terzo.X};
        const double y[3] = {lato.YA, lato.YB, terzo.Y};
        const int righe[3] = {lato.RigaA, lato.RigaB, terzo.Riga};
        int o[3];
        Fronte::Orienta(o, x, y);
        modello.Triangoli.push_back({righe[o[0]], righe[o[1]], righe[o[2]]});
        // Its area in the order stored, for the check of the finished model.
        const double doppia =
            (x[o[1]] - x[o[0]]) * (y[o[2]] - y[o[0]]) - (y[o[1]] - y[o[0]]) * (x[o[2]] - x[o[0]]);
        AreaFatta += doppia / 2;
        if (!(doppia > 0))
            NonAntiorari.insert(NonAntiorari.end(), {righe[0], righe[1], righe[2]});
    }

    // An edge that received a triangle whose third vertex is (x, y): boundary and one-sided
    // edges are done, two-sided ones wait for their second triangle, on the other side, as
    // one-sided edges of the front.
    void AggiornaLato(int id, double x, double y) {
        Lato& lato = Lati[size_t(id)];
        if (lato.Tipo == 'D' || lato.Tipo == 'V') {
            lato.Tipo = 'S';
            lato.Verso = static_cast<signed char>(-Parte(lato, x, y));
            AggiungiAperto(lato, true);
        } else {
            TogliLato(id);
            TogliAperto(lato.A, lato.B);
        }
    }

    // The side from one end of the edge just closed (A or B) to the triangle's third vertex.
    void AggiornaLatoNuovo(const Lato& lato, bool daA, const VocePunto& terzo) {
        const int nome = daA ? lato.A : lato.B;
        const double xAltro = daA ? lato.XB : lato.XA, yAltro = daA ? lato.YB : lato.YA;
        const int trovato = CercaLato(nome, terzo.Nome);
        if (trovato >= 0) {
            AggiornaLato(trovato, xAltro, yAltro);
            return;
        }
        const double x = daA ? lato.XA : lato.XB, y = daA ? lato.YA : lato.YB;
        const double z = daA ? lato.ZA : lato.ZB;
        const int riga = daA ? lato.RigaA : lato.RigaB, fascia = daA ? lato.FasciaA : lato.FasciaB;
        const bool terzoAOvest = terzo.X < x;
        Lato nuovo = terzoAOvest ? Lato{terzo.Nome, nome, terzo.X, terzo.Y, terzo.Z, x, y, z, 'S'}
                                 : Lato{nome, terzo.Nome, x, y, z, terzo.X, terzo.Y, terzo.Z, 'S'};
        nuovo.RigaA = terzoAOvest ? terzo.Riga : riga;
        nuovo.RigaB = terzoAOvest ? riga : terzo.Riga;
        nuovo.FasciaA = terzoAOvest ? terzo.Fascia : fascia;
        nuovo.FasciaB = terzoAOvest ? fascia : terzo.Fascia;
        nuovo.Verso = static_cast<signed char>(-Parte(nuovo, xAltro, yAltro));
        InserisciLato(nuovo, false);
        Visti.resize(Lati.size(), 0);
        AggiungiAperto(nuovo, true);
    }

    // --- the check of a finished model ---
    struct NomiFermi;
    struct GiriNomi;
    QStringList Verifica(const ModelloTriangolato& modello, QStringList& sulContorno) const;
    void NomiTriangolo(const ModelloTriangolato& modello, size_t k, int v[3]) const;
    GiriNomi GiriDelModello(const ModelloTriangolato& modello) const;
    void VerificaLati(const ModelloTriangolato& modello, const GiriNomi& giri,
                      NomiFermi& fermi) const;
    void VerificaPuntiFuori(const GiriNomi& giri, Contorno& contorno, NomiFermi& fermi,
                            QStringList& sulContorno) const;
    void VerificaNumeroEArea(const ModelloTriangolato& modello, const GiriNomi& giri,
                             Contorno& contorno, NomiFermi& fermi) const;

    const std::vector<IPunti>& Punti;
    QString Quota;
    double Ox = 0, Oy = 0;
    IndiceNomi Numeri;
    GrigliaPunti Griglia;
    AlberoPunti Albero;       // made at the first search in order of score
    mutable int Coperto = -1; // the last point found under a candidate's triangle
    int Spazzata = 0;

    std::vector<Lato> Lati;
    ElencoLati Ordine;
    IndiceCoppie LatiPerNomi;
    std::vector<int> LatiProssimo;
    std::vector<int> LatiLiberi;
    RigheNord RigheLati;
    std::vector<quint32> Visti;
    quint32 Timbro = 0;
    // The model's boundary sides and break lines as given, for the check.
    std::vector<Lato> Originali;

    std::vector<Lato> Aperti;
    IndiceCoppie ApertiPerNomi;
    std::vector<int> ApertiProssimo;
    std::vector<int> ApertiLiberi;
    qint64 ProssimoAperto = 0;
    RigheNord RigheAperto;

    std::vector<Attesa> Coda;
    std::vector<Offerto> Offerti;
    // The triangles' areas so far, and the rows of any not counter-clockwise.
    double AreaFatta = 0;
    std::vector<int> NonAntiorari;
    // Every point of the last candidates' box, as places in the grid's list, when it held
    // few enough to be collected whole.
    struct PuntiRaccolti {
        Scatola Riquadro{0, 0, 0, 0};
        std::array<int, PuntiNelRiquadro + 2> Voci;
        int Quanti = 0;
        // The ring's candidates among them not yet taken, the first Restanti.
        std::array<Offerto, PuntiNelRiquadro> Candidati;
        int Restanti = 0;
        bool Interi = false;
    } Raccolti;
    std::vector<int> Trovati, Vicini;
    Fronte::Incroci IncrociProva{0, 0, {}};

    // The vertex table: a row for each name (its number), then the rows of names that an
    // edge brought with other coordinates.
    std::vector<VerticeFronte> Vertici;
    size_t Nomi = 0;
    std::unordered_multimap<int, int> AltreRighe;
    std::vector<int> NomiAltreRighe;
};

// The model's boundary sides, for the tests of a point against the boundary.
class Contorno {
  public:
    explicit Contorno(const std::vector<Lato>& originali) {
        std::vector<double> nord;
        for (const Lato& l : originali)
            if (l.Tipo != 'D' && l.Tipo != 'V') {
                Lati.push_back(l);
                nord.push_back(l.YA), nord.push_back(l.YB);
            }
        std::sort(nord.begin(), nord.end());
        Righe.Prepara(nord);
        for (size_t i = 0; i < Lati.size(); ++i)
            Righe.Inserisci(int(i), Lati[i].Uso, Righe.Riga(Lati[i].YA), Righe.Riga(Lati[i].YB));
    }
    // The sides whose North range meets [y0, y1], in their order.
    std::vector<int> Vicini(double y0, double y1) {
        std::vector<int> trovati;
        size_t quanti = 0;
        for (int r = Righe.Riga(y0), ultima = Righe.Riga(y1); r <= ultima; ++r)
            quanti = FiltraRiga(Righe.Righe[size_t(r)], Lati, trovati, quanti, [&](const Lato& l) {
                const bool daSopra = l.MaxY() >= y0, finoSotto = l.MinY() <= y1;
                return daSopra & finoSotto;
            });
        trovati.resize(quanti);
        std::sort(trovati.begin(), trovati.end());
        trovati.erase(std::unique(trovati.begin(), trovati.end()), trovati.end());
        return trovati;
    }
    // Within `distanza` of a side (other than those `escluso` rejects).
    template <class Escluso> bool Vicino(double x, double y, double distanza, Escluso escluso) {
        for (int id : Vicini(y - distanza, y + distanza)) {
            const Lato& l = Lati[size_t(id)];
            if (!escluso(id) &&
                CalcolaDistanzaPuntoSegmento(x, y, l.XA, l.YA, l.XB, l.YB) < distanza)
                return true;
        }
        return false;
    }
    // Inside by the parity of the ray to the West, as ControllaPuntoInContorno counts it.
    template <class Escluso> bool Dentro(double x, double y, Escluso escluso) {
        Fronte::Incroci incroci{x, y, {}};
        for (int id : Vicini(y, y))
            if (!escluso(id))
                incroci.Aggiungi(Lati[size_t(id)].XA, Lati[size_t(id)].YA, Lati[size_t(id)].XB,
                                 Lati[size_t(id)].YB);
        return incroci.Conta() % 2 == 1;
    }
    std::vector<Lato> Lati;

  private:
    RigheNord Righe;
};

// The names where the check finds the model wrong, each once, in the order found.
struct Triangolatore::NomiFermi {
    explicit NomiFermi(size_t nomi) : Segnato(nomi, 0) {}
    void Segna(int nome) {
        if (!Segnato[size_t(nome)])
            Segnato[size_t(nome)] = 1, Fermi.push_back(nome);
    }

    std::vector<int> Fermi;
    std::vector<char> Segnato;
};

// Round each name u, the vertex that follows it in each of its triangles: (u, p, q) has the
// side u -> p.
struct Triangolatore::GiriNomi {
    bool Usato(int n) const { return Inizio[size_t(n) + 1] > Inizio[size_t(n)]; }
    // Triangles going round u -> v. A name of up to Corto triangles, nearly every one, has
    // its list read as Corto places, those past its end counted out: no loop whose end
    // varies from name to name.
    int Giri(int u, int v) const {
        const int primo = Inizio[size_t(u)], quanti = Inizio[size_t(u) + 1] - primo;
        int conta = 0;
        if (quanti <= Corto) {
            for (int i = 0; i < Corto; ++i)
                conta += (Seguente[size_t(primo + i)] == v) & (i < quanti);
            return conta;
        }
        for (int i = primo; i < primo + quanti; ++i)
            conta += Seguente[size_t(i)] == v;
        return conta;
    }
    // Places read past the list's end, there.
    static constexpr int Corto = 8;

    std::vector<int> Inizio;
    std::unique_ptr<int[]> Seguente;
};

// The boundary's rings: the ring of each side, each ring's first name and its area.
struct AnelliContorno {
    std::vector<int> Anello;
    std::vector<int> Primi;
    std::vector<double> Aree;
};

// None when a vertex where rings meet leaves the rings undecided.
std::optional<AnelliContorno> AnelliDelContorno(const Contorno& contorno) {
    std::unordered_map<int, std::vector<int>> lati;
    for (size_t i = 0; i < contorno.Lati.size(); ++i) {
        lati[contorno.Lati[i].A].push_back(int(i));
        lati[contorno.Lati[i].B].push_back(int(i));
    }
    if (!std::all_of(lati.begin(), lati.end(), [](const auto& v) { return v.second.size() == 2; }))
        return std::nullopt;
    AnelliContorno anelli;
    anelli.Anello.assign(contorno.Lati.size(), -1);
    for (size_t i = 0; i < contorno.Lati.size(); ++i) {
        if (anelli.Anello[i] >= 0)
            continue;
        const int numero = int(anelli.Primi.size());
        anelli.Primi.push_back(contorno.Lati[i].A);
        const double x0 = contorno.Lati[i].XA, y0 = contorno.Lati[i].YA;
        double area = 0;
        int lato = int(i), nome = contorno.Lati[i].A;
        while (lato >= 0 && anelli.Anello[size_t(lato)] < 0) {
            anelli.Anello[size_t(lato)] = numero;
            const Lato& l = contorno.Lati[size_t(lato)];
            const bool avanti = l.A == nome;
            const double xa = (avanti ? l.XA : l.XB) - x0, ya = (avanti ? l.YA : l.YB) - y0;
            const double xb = (avanti ? l.XB : l.XA) - x0, yb = (avanti ? l.YB : l.YA) - y0;
            area += (xa * yb - xb * ya) / 2;
            nome = avanti ? l.B : l.A;
            const std::vector<int>& due = lati[nome];
            lato = due[0] == lato ? due[1] : due[0];
        }
        anelli.Aree.push_back(std::abs(area));
    }
    return anelli;
}

QStringList Triangolatore::Verifica(const ModelloTriangolato& modello,
                                    QStringList& sulContorno) const {
    sulContorno.clear();
    NomiFermi fermi(Nomi);
    const GiriNomi giri = GiriDelModello(modello);
    VerificaLati(modello, giri, fermi);
    Contorno contorno(Originali);
    VerificaPuntiFuori(giri, contorno, fermi, sulContorno);
    if (fermi.Fermi.empty())
        VerificaNumeroEArea(modello, giri, contorno, fermi);
    QStringList nomiFermi;
    for (int n : fermi.Fermi)
        nomiFermi << Vertici[size_t(n)].Nome;
    return nomiFermi;
}

void Triangolatore::NomiTriangolo(const ModelloTriangolato& modello, size_t k, int v[3]) const {
    const TriangoloFronte& t = modello.Triangoli[k];
    v[0] = NomeRiga(t.A), v[1] = NomeRiga(t.B), v[2] = NomeRiga(t.C);
}

Triangolatore::GiriNomi Triangolatore::GiriDelModello(const ModelloTriangolato& modello) const {
    GiriNomi giri;
    std::vector<int>& inizio = giri.Inizio;
    inizio.assign(Nomi + 1, 0);
    for (size_t k = 0; k < modello.Triangoli.size(); ++k) {
        int v[3];
        NomiTriangolo(modello, k, v);
        for (int n : v)
            ++inizio[size_t(n) + 1];
    }
    for (size_t n = 0; n < Nomi; ++n)
        inizio[n + 1] += inizio[n];
    // Filled below, every place once: only the places past the end, which a short list's
    // count reads, need a value.
    const size_t posti = static_cast<size_t>(inizio[Nomi]);
    giri.Seguente.reset(new int[posti + GiriNomi::Corto]);
    std::fill_n(giri.Seguente.get() + posti, GiriNomi::Corto, -1);
    std::vector<int> posto(inizio.begin(), inizio.end() - 1);
    for (size_t k = 0; k < modello.Triangoli.size(); ++k) {
        int v[3];
        NomiTriangolo(modello, k, v);
        for (int s = 0; s < 3; ++s)
            giri.Seguente[size_t(posto[size_t(v[s])]++)] = v[(s + 1) % 3];
    }
    return giri;
}

// Every triangle counter-clockwise, and every side once each way round inside, once along
// the boundary: anything else is a gap (a side left open) or an overlap.
void Triangolatore::VerificaLati(const ModelloTriangolato& modello, const GiriNomi& giri,
                                 NomiFermi& fermi) const {
    // Sides with one triangle: the boundary's (and of any kind the front closes at once);
    // break lines take two.
    std::unordered_map<quint64, bool> unSoloLato;
    std::vector<char> diBordo(Nomi, 0);
    for (const Lato& l : Originali) {
        const bool uno = l.Tipo != 'D' && l.Tipo != 'V';
        unSoloLato[CoppiaNomi(l.A, l.B)] = uno;
        if (uno)
            diBordo[size_t(l.A)] = diBordo[size_t(l.B)] = 1;
    }
    for (const int riga : NonAntiorari)
        fermi.Segna(NomeRiga(riga));
    for (size_t k = 0; k < modello.Triangoli.size(); ++k) {
        int v[3];
        NomiTriangolo(modello, k, v);
        for (int s = 0; s < 3; ++s) {
            const int u = v[s], w = v[(s + 1) % 3];
            const int avanti = giri.Giri(u, w), indietro = giri.Giri(w, u);
            bool bordo = false;
            if (diBordo[size_t(u)] && diBordo[size_t(w)]) {
                const auto tipo = unSoloLato.find(CoppiaNomi(u, w));
                bordo = tipo != unSoloLato.end() && tipo->second;
            }
            if (avanti != 1 || indietro != (bordo ? 0 : 1))
                fermi.Segna(u), fermi.Segna(w);
        }
    }
    for (const Lato& l : Originali) {
        const int avanti = giri.Giri(l.A, l.B), indietro = giri.Giri(l.B, l.A);
        const bool bordo = unSoloLato[CoppiaNomi(l.A, l.B)];
        if (avanti + indietro != (bordo ? 1 : 2))
            fermi.Segna(l.A), fermi.Segna(l.B);
    }
}

// Every point of the model inside the boundary is a vertex or lies on one.
void Triangolatore::VerificaPuntiFuori(const GiriNomi& giri, Contorno& contorno, NomiFermi& fermi,
                                       QStringList& sulContorno) const {
    auto nessuno = [](int) { return false; };
    std::vector<int> righeSenzaPunto; // vertices that came from a line end alone
    bool cercateRighe = false;
    std::vector<const VocePunto*> esclusi, suiLati;
    for (const VocePunto& p : Griglia.Voci) {
        if (giri.Usato(p.Nome))
            continue;
        auto coincide = [&](double x, double y) {
            return std::abs(x - p.X) < Tol && std::abs(y - p.Y) < Tol;
        };
        if (Griglia.Qualcuno({p.X - Tol, p.Y - Tol, p.X + Tol, p.Y + Tol}, [&](const VocePunto& v) {
                return giri.Usato(v.Nome) && coincide(v.X, v.Y);
            }))
            continue;
        if (!cercateRighe) {
            cercateRighe = true;
            std::vector<char> diUnPunto(Nomi, 0);
            for (const VocePunto& v : Griglia.Voci)
                diUnPunto[size_t(v.Nome)] = 1;
            for (size_t r = 0; r < Vertici.size(); ++r)
                if (!diUnPunto[size_t(NomeRiga(int(r)))])
                    righeSenzaPunto.push_back(int(r));
        }
        if (std::any_of(righeSenzaPunto.begin(), righeSenzaPunto.end(), [&](int r) {
                return coincide(Vertici[size_t(r)].X - Ox, Vertici[size_t(r)].Y - Oy);
            }))
            continue;
        // Outside the boundary it is no point of the model's area. On a boundary side, within
        // the tolerance, no triangle can take it (the side is one edge, and the point lies on
        // it): the boundary drawn through it decides, and the run names the point to the user,
        // whose elevation the model does not hold.
        if (contorno.Vicino(p.X, p.Y, Tol, nessuno)) {
            suiLati.push_back(&p);
            continue;
        }
        if (!contorno.Dentro(p.X, p.Y, nessuno))
            continue;
        esclusi.push_back(&p);
    }
    // Named in the order of the point list.
    std::sort(esclusi.begin(), esclusi.end(),
              [](const VocePunto* a, const VocePunto* b) { return a->Indice < b->Indice; });
    for (const VocePunto* p : esclusi)
        fermi.Segna(p->Nome);
    std::sort(suiLati.begin(), suiLati.end(),
              [](const VocePunto* a, const VocePunto* b) { return a->Indice < b->Indice; });
    for (const VocePunto* p : suiLati)
        sulContorno << Vertici[size_t(p->Nome)].Nome;
}

// The count and the area, from the boundary's rings: each ring adds its area and 1 to the
// number of separate areas when it lies inside an even number of other rings, takes them away
// when it is a hole. Rings left undecided by a vertex where they meet check nothing here: the
// sides' use has checked the model all the same.
void Triangolatore::VerificaNumeroEArea(const ModelloTriangolato& modello, const GiriNomi& giri,
                                        Contorno& contorno, NomiFermi& fermi) const {
    const std::optional<AnelliContorno> anelli = AnelliDelContorno(contorno);
    if (!anelli)
        return;
    double attesa = 0;
    int separate = 0;
    bool incerto = false;
    for (size_t k = 0; k < anelli->Primi.size(); ++k) {
        const int primo = anelli->Primi[k];
        const Lato& l = *std::find_if(contorno.Lati.begin(), contorno.Lati.end(),
                                      [&](const Lato& c) { return c.A == primo || c.B == primo; });
        const double x = l.A == primo ? l.XA : l.XB, y = l.A == primo ? l.YA : l.YB;
        auto suo = [&](int id) { return anelli->Anello[size_t(id)] == int(k); };
        incerto |= contorno.Vicino(x, y, 1e-6, suo);
        const int verso = contorno.Dentro(x, y, suo) ? -1 : 1;
        separate += verso;
        attesa += verso * anelli->Aree[k];
    }
    int vertici = 0;
    for (size_t n = 0; n < Nomi; ++n)
        vertici += giri.Usato(int(n));
    const qint64 attesi = 2 * qint64(vertici) - qint64(contorno.Lati.size()) - 2 * qint64(separate);
    // The triangles' areas summed as they were stored.
    if (!incerto && (qint64(modello.Triangoli.size()) != attesi ||
                     std::abs(AreaFatta - attesa) > 1e-9 * std::abs(attesa) + 1e-12))
        for (int nome : anelli->Primi)
            fermi.Segna(nome);
}

} // namespace

// --- shared steps -------------------------------------------------------------------------

namespace Fronte {

void Incroci::Aggiungi(double xa, double ya, double xb, double yb) {
    double p[2][2] = {};
    const int n = CalcolaIncrocioSegmentiDTM(p[0][0], p[0][1], p[1][0], X, Y, X - Raggio, Y, xa, ya,
                                             xb, yb, p[1][1]);
    const bool estremo = std::abs(ya - Y) < Tol || std::abs(yb - Y) < Tol;
    const bool sotto = ya - Y < Tol && yb - Y < Tol;
    for (int k = 0; k < n && k < 2; ++k) {
        auto trovato = std::find_if(Punti.begin(), Punti.end(), [&](const Punto& q) {
            return std::abs(q.X - p[k][0]) < Tol && std::abs(q.Y - p[k][1]) < Tol;
        });
        if (trovato == Punti.end()) {
            Punti.push_back({p[k][0], p[k][1]});
            trovato = Punti.end() - 1;
        }
        if (estremo)
            ++(sotto ? trovato->Sotto : trovato->Sopra);
    }
}

int Incroci::Conta() const {
    int conta = int(Punti.size());
    for (const Punto& q : Punti)
        if ((q.Sotto > 1 || q.Sopra > 1) &&
            (q.Sotto % 2 == 0 || (q.Sotto % 2 == 1 && q.Sopra % 2 == 0)))
            ++conta;
    return conta;
}

bool LatoRifiuta(const double t[6], double lxa, double lya, double lxb, double lyb,
                 const bool condivide[3], bool provaInizio, bool provaFine) {
    RetteTriangolo rette(t);
    return RifiutaConRette(rette, lxa, lya, lxb, lyb, condivide, provaInizio, provaFine);
}

bool LatiSovrapposti(const double t[6]) {
    const double xa = t[0], ya = t[1], xb = t[2], yb = t[3], xc = t[4], yc = t[5];
    return SovrappostiDa(xc, yc, xb, yb, xa, ya) || SovrappostiDa(xb, yb, xc, yc, xa, ya) ||
           SovrappostiDa(xa, ya, xb, yb, xc, yc);
}

bool PuntoCoperto(const double t[6], double x, double y) {
    for (int v = 0; v < 3; ++v)
        if (std::abs(x - t[2 * v]) < Tol && std::abs(y - t[2 * v + 1]) < Tol)
            return false;
    const double xa = t[0], ya = t[1], xb = t[2], yb = t[3], xc = t[4], yc = t[5];
    if (CalcolaDistanzaPuntoSegmento(x, y, xa, ya, xb, yb) < Tol)
        return false;
    if (CalcolaDistanzaPuntoSegmento(x, y, xa, ya, xc, yc) < Tol ||
        CalcolaDistanzaPuntoSegmento(x, y, xb, yb, xc, yc) < Tol)
        return true;
    // Strictly inside: on the same side of all three sides as the opposite vertex.
    const double area = (xb - xa) * (yc - ya) - (yb - ya) * (xc - xa);
    const double s1 = (xb - xa) * (y - ya) - (yb - ya) * (x - xa);
    const double s2 = (xc - xb) * (y - yb) - (yc - yb) * (x - xb);
    const double s3 = (xa - xc) * (y - yc) - (ya - yc) * (x - xc);
    if (area > 0)
        return s1 > 0 && s2 > 0 && s3 > 0;
    return area < 0 && s1 < 0 && s2 < 0 && s3 < 0;
}

double Punteggio(double x, double y, double xm, double ym, double xa, double ya, double xb,
                 double yb) {
    return Distanza(x, y, xm, ym) + Distanza(x, y, xa, ya) + Distanza(x, y, xb, yb);
}

void Orienta(int ordine[3], const double x[3], const double y[3]) {
    // The sign of the plan cross product: the same order as the line test through the
    // eastern vertex, and right also where that line runs almost through the third.
    const bool antiorario = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]) > 0;
    ordine[0] = 0;
    ordine[1] = antiorario ? 1 : 2;
    ordine[2] = antiorario ? 2 : 1;
}

bool SullaRettaDelLato(const double t[6]) {
    const double lunghezza = CalcolaDistanza2D(t[0], t[1], t[2], t[3]);
    const double doppiaArea = (t[2] - t[0]) * (t[5] - t[1]) - (t[3] - t[1]) * (t[4] - t[0]);
    return !(std::abs(doppiaArea) >= Tol * lunghezza);
}

namespace {

// The positions in the order of their keys, equal keys in their first order.
template <class Chiave> std::vector<int> PosizioniPerChiave(const std::vector<Chiave>& chiavi) {
    std::vector<int> perChiave(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i)
        perChiave[i] = int(i);
    std::stable_sort(perChiave.begin(), perChiave.end(),
                     [&](int a, int b) { return chiavi[size_t(a)] < chiavi[size_t(b)]; });
    return perChiave;
}

// Whole numbers of a range not much wider than their count (the pieces' triangle numbers)
// by counting: two passes in order, where the comparisons of a sort would each fetch two
// keys from anywhere in tens of millions.
std::vector<int> PosizioniPerChiave(const std::vector<qint32>& chiavi) {
    if (chiavi.empty())
        return {};
    const auto [minima, massima] = std::minmax_element(chiavi.begin(), chiavi.end());
    const qint64 valori = qint64(*massima) - *minima + 1;
    if (valori > 2 * qint64(chiavi.size()) + 1024)
        return PosizioniPerChiave<qint32>(chiavi);
    std::vector<int> inizi(size_t(valori) + 1, 0);
    for (const qint32 c : chiavi)
        ++inizi[size_t(qint64(c) - *minima) + 1];
    for (size_t v = 1; v < inizi.size(); ++v)
        inizi[v] += inizi[v - 1];
    std::vector<int> perChiave(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i)
        perChiave[size_t(inizi[size_t(qint64(chiavi[i]) - *minima)]++)] = int(i);
    return perChiave;
}

template <class Chiave> std::vector<int> OrdineScambioDi(const std::vector<Chiave>& chiavi) {
    const size_t n = chiavi.size();
    const std::vector<int> perChiave = PosizioniPerChiave(chiavi);
    std::vector<int> ordine;
    ordine.reserve(n);
    ContaPosizioni minori(n);
    std::vector<int> elementi;
    std::vector<qint64> tra;
    for (size_t inizio = 0; inizio < n;) {
        size_t fine = inizio + 1;
        while (fine < n && chiavi[size_t(perChiave[fine])] == chiavi[size_t(perChiave[inizio])])
            ++fine;
        if (fine - inizio == 1) {
            ordine.push_back(perChiave[inizio]);
        } else {
            // The run's positions are in their first order.
            elementi.assign(perChiave.begin() + long(inizio), perChiave.begin() + long(fine));
            tra.clear();
            for (size_t t = 0; t < elementi.size(); ++t) {
                const size_t fino = t + 1 < elementi.size() ? size_t(elementi[t + 1]) : n;
                tra.push_back(minori.Prima(fino) - minori.Prima(size_t(elementi[t]) + 1));
            }
            OrdineGruppo(elementi, tra, ordine);
        }
        for (size_t k = inizio; k < fine; ++k)
            minori.Segna(size_t(perChiave[k]));
        inizio = fine;
    }
    return ordine;
}

} // namespace

std::vector<int> OrdineScambio(const std::vector<double>& chiavi) {
    return OrdineScambioDi(chiavi);
}

std::vector<int> OrdineScambio(const std::vector<qint32>& chiavi) {
    return OrdineScambioDi(chiavi);
}

} // namespace Fronte

// --- plain list routines ---------------------------------------------------------------------

bool ControllaPuntoInContorno(double x, double y, const QString& quota,
                              const std::vector<ICont>& lati) {
    Fronte::Incroci incroci{x, y, {}};
    for (const ICont& l : lati)
        if (l.Quota == quota && std::min(l.YA, l.YB) <= y && y <= std::max(l.YA, l.YB))
            incroci.Aggiungi(l.XA, l.YA, l.XB, l.YB);
    return incroci.Conta() % 2 == 1;
}

bool ControllaIntersezioniTriangolo(const QString& nomeA, double xa, double ya,
                                    const QString& nomeB, double xb, double yb,
                                    const QString& nomeC, double xc, double yc,
                                    const QString& quota, const std::vector<ICont>& lati) {
    const double t[6] = {xa, ya, xb, yb, xc, yc};
    const double minY = std::min({ya, yb, yc}), maxY = std::max({ya, yb, yc});
    const double maxX = std::max({xa, xb, xc});
    for (const ICont& l : lati) {
        if (l.XA > maxX)
            break;
        if (l.Quota != quota || std::max(l.YA, l.YB) < minY || std::min(l.YA, l.YB) > maxY)
            continue;
        auto ha = [&](const QString& n) { return l.NomeA == n || l.NomeB == n; };
        const bool condivide[3] = {ha(nomeA) || ha(nomeB), ha(nomeA) || ha(nomeC),
                                   ha(nomeB) || ha(nomeC)};
        auto esterno = [&](const QString& n) { return n != nomeA && n != nomeB && n != nomeC; };
        if (Fronte::LatoRifiuta(t, l.XA, l.YA, l.XB, l.YB, condivide, esterno(l.NomeA),
                                esterno(l.NomeB)))
            return true;
    }
    return Fronte::LatiSovrapposti(t);
}

void AggiungiLatoFronte(const QString& nome1, const QString& nome2, const QString& quota, double x1,
                        double y1, double z1, double x2, double y2, double z2, bool controllo,
                        std::vector<ICont>& lista) {
    if (controllo && std::any_of(lista.begin(), lista.end(), [&](const ICont& l) {
            return l.Quota == quota && StessoLato(l.NomeA, l.NomeB, nome1, nome2);
        }))
        return;
    lista.push_back({nome1, x1, y1, z1, nome2, x2, y2, z2, quota, QStringLiteral("S")});
}

void RimuoviLatoFronte(const QString& nome1, const QString& nome2, const QString& quota,
                       std::vector<ICont>& lista) {
    const auto trovato = std::find_if(lista.begin(), lista.end(), [&](const ICont& l) {
        return l.Quota == quota && StessoLato(l.NomeA, l.NomeB, nome1, nome2);
    });
    if (trovato != lista.end())
        lista.erase(trovato);
}

void OrdinaPuntiPerNord(std::vector<IPunti>& punti, int primo, int ultimo) {
    Quicksort(punti, primo, ultimo, [](const IPunti& a, const IPunti& b) { return a.Y < b.Y; });
}

void OrdinaLineePerEstB(std::vector<ICont>& lati, int primo, int ultimo) {
    Quicksort(lati, primo, ultimo, [](const ICont& a, const ICont& b) { return a.XB < b.XB; });
}

void OrdinaPuntiTriangolazione(std::vector<IPunti>& punti) {
    // The stable sort by East on the keys alone, then each record moved once, in place along
    // the cycles of the order: sorting the records themselves moves every one of them some
    // twenty times.
    std::vector<std::pair<double, size_t>> chiavi(punti.size());
    for (size_t i = 0; i < punti.size(); ++i)
        chiavi[i] = {punti[i].X, i};
    std::stable_sort(chiavi.begin(), chiavi.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t inizio = 0; inizio < chiavi.size(); ++inizio) {
        if (chiavi[inizio].second == inizio)
            continue;
        IPunti primo = std::move(punti[inizio]);
        size_t posto = inizio;
        // Each place takes the record its key names and is then marked as done.
        while (chiavi[posto].second != inizio) {
            const size_t da = chiavi[posto].second;
            punti[posto] = std::move(punti[da]);
            chiavi[posto].second = posto;
            posto = da;
        }
        punti[posto] = std::move(primo);
        chiavi[posto].second = posto;
    }
    OrdinaTratti(
        punti, [](const IPunti& p) { return p.X; }, OrdinaPuntiPerNord);
}

void OrdinaLineeTriangolazione(std::vector<ICont>& lati) {
    std::stable_sort(lati.begin(), lati.end(),
                     [](const ICont& a, const ICont& b) { return a.XA < b.XA; });
    OrdinaTratti(
        lati, [](const ICont& l) { return l.XA; }, OrdinaLineePerEstB);
}

// --- triangulation -------------------------------------------------------------------------

int TriangolaModello(const std::vector<IPunti>& punti, std::vector<ICont>& aperto,
                     std::vector<ICont>& lati, const QString& quota, ModelloTriangolato& modello,
                     const std::function<bool(int)>& avanzamento, QStringList& fermi) {
    Triangolatore triangolatore(punti, aperto, lati, quota);
    const int esito = triangolatore.Esegui(modello, avanzamento, fermi);
    triangolatore.RestituisciListe(aperto, lati);
    triangolatore.Consegna(modello);
    return esito;
}

namespace {

template <class T, class Chiave> void OrdinaComeScambio(std::vector<T>& v, Chiave chiave) {
    std::vector<double> chiavi;
    chiavi.reserve(v.size());
    for (const T& elemento : v)
        chiavi.push_back(chiave(elemento));
    std::vector<T> ordinati;
    ordinati.reserve(v.size());
    for (int i : Fronte::OrdineScambio(chiavi))
        ordinati.push_back(std::move(v[size_t(i)]));
    v = std::move(ordinati);
}

} // namespace

int TriangolaPuntiStrato(std::vector<IPunti>& punti, std::vector<ICont>& aperto,
                         std::vector<ICont>& lati, const QString& quota,
                         std::vector<ITri>& triangoli) {
    for (ICont& l : lati)
        if (l.XB < l.XA) {
            std::swap(l.NomeA, l.NomeB);
            std::swap(l.XA, l.XB), std::swap(l.YA, l.YB), std::swap(l.ZA, l.ZB);
        }
    OrdinaComeScambio(punti, [](const IPunti& p) { return p.X; });
    OrdinaComeScambio(lati, [](const ICont& l) { return l.XA; });
    QStringList fermi;
    ModelloTriangolato modello;
    const int esito = TriangolaModello(punti, aperto, lati, quota, modello, {}, fermi);
    for (const TriangoloFronte& f : modello.Triangoli) {
        const VerticeFronte &a = modello.A(f), &b = modello.B(f), &c = modello.C(f);
        ITri t;
        t.VERTICE_A = a.Nome, t.XA = a.X, t.YA = a.Y, t.ZA = a.Z;
        t.VERTICE_B = b.Nome, t.XB = b.X, t.YB = b.Y, t.ZB = b.Z;
        t.VERTICE_C = c.Nome, t.XC = c.X, t.YC = c.Y, t.ZC = c.Z;
        t.QUOTA = modello.Quota;
        triangoli.push_back(std::move(t));
    }
    return esito == TriangolazioneRiuscita ? 0 : 1;
}

QString MessaggioTriangolazioneFallita(const QString& nomeA, const QString& nomeB) {
    return Traduci(QStringLiteral("Attenzione: Non è possibile continuare la triangolazione!!")) +
           QStringLiteral("\n") +
           TraduciFormato(QStringLiteral("Soluzione non trovata tra i punti %s e %s"),
                          {nomeA, nomeB}) +
           QStringLiteral("\n") +
           Traduci(QStringLiteral("- Verificare che i contorni siano chiusi")) +
           QStringLiteral("\n") +
           Traduci(
               QStringLiteral("- Verificare che non ci siano intersezioni tra le varie linee")) +
           QStringLiteral("\n") +
           Traduci(QStringLiteral("- Verificare che non ci siano contorni/discont. uguali a 0")) +
           QStringLiteral("\n") +
           Traduci(QStringLiteral("Consultare il manuale per ulteriori informazioni"));
}

QString MessaggioTriangolazioneIncompleta(const QStringList& fermi) {
    QString elenco = fermi.mid(0, FermiNelMessaggio).join(QStringLiteral(", "));
    if (fermi.size() > FermiNelMessaggio)
        elenco += QStringLiteral(", ...");
    return Traduci(QStringLiteral("Attenzione: La triangolazione non copre tutto il modello!!")) +
           QStringLiteral("\n") +
           TraduciFormato(QStringLiteral("Triangoli mancanti vicino ai punti %s"), {elenco}) +
           QStringLiteral("\n") +
           Traduci(QStringLiteral("- Verificare che non ci siano punti sulle linee di "
                                  "contorno/discontinuità")) +
           QStringLiteral("\n") +
           Traduci(
               QStringLiteral("- Verificare che non ci siano intersezioni tra le varie linee")) +
           QStringLiteral("\n") +
           Traduci(QStringLiteral("Consultare il manuale per ulteriori informazioni"));
}

void MostraTriangolazioneFallita(int esito, const QStringList& fermi) {
    MostraMessaggio(esito == TriangolazioneIncompleta
                        ? MessaggioTriangolazioneIncompleta(fermi)
                        : MessaggioTriangolazioneFallita(fermi.value(0), fermi.value(1)),
                    MB_OK | MB_ICONWARNING);
}

void SeparaPuntiInterni(const std::vector<IPunti>& punti, const std::vector<ICont>& contorni,
                        std::vector<const IPunti*>& interni, const QString& quota,
                        std::vector<const IPunti*>& esterni) {
    for (const IPunti& p : punti) {
        if (p.Quota != quota)
            continue;
        (ControllaPuntoInContorno(p.X, p.Y, quota, contorni) ? interni : esterni).push_back(&p);
    }
}
