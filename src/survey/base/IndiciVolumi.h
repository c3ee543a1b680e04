#pragma once
// Indexes of the volume computations. Each one answers a question that the computation
// would otherwise answer by walking a list from its start, and gives exactly the answer of
// that walk: the first item in list order that satisfies the same test. They hold indexes
// into the caller's lists, never copies of the records, and can be emptied and filled
// again without giving their memory back, since the cell triangulation uses them once per
// triangle of a model.
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>
#include <vector>

// The cells of a uniform grid over an extent, and the cells that a triangle (a segment or a
// point when vertices repeat), grown by a margin, meets: a long thin triangle meets the
// cells along it, not those of its whole box. Positions outside the extent fall in its
// border cells.
class ReticoloCelle {
  public:
    // About `n` cells over the extent.
    void Dimensiona(int n, double x0, double y0, double x1, double y1);
    int Colonna(double x) const { return Indice((x - X0) / Passo, Colonne); }
    int Riga(double y) const { return Indice((y - Y0) / Passo, Righe); }
    size_t Celle() const { return size_t(Colonne) * size_t(Righe); }
    int ContaColonne() const { return Colonne; }
    int ContaRighe() const { return Righe; }
    double OrigineX() const { return X0; }
    double OrigineY() const { return Y0; }
    double Lato() const { return Passo; }
    // Cells are numbered column by column: the callers go through their items by X, and a
    // strip of the plane then lies in a few pages.
    size_t Cella(int riga, int colonna) const {
        return size_t(colonna) * size_t(Righe) + size_t(riga);
    }
    // visita(row, first column, last column) for each row the grown triangle meets, South
    // to North; a visita that answers false stops the walk.
    template <class Visita>
    void Percorri(const double x[3], const double y[3], double margine, Visita visita) const;

  private:
    // The whole part of q within [0, conta - 1]: 0 below 1 (and for no number at all),
    // conta - 1 from conta on.
    static int Indice(double q, int conta) {
        if (!(q >= 1))
            return 0;
        return q >= conta ? conta - 1 : int(q);
    }

    double X0 = 0, Y0 = 0, Passo = 1;
    int Colonne = 1, Righe = 1;
};

// One axis of a grid: cells of one width from the origin, the first and the last taking
// what lies beyond. A multiplication, no division, finds a cell.
struct AsseGriglia {
    double Origine = 0, Inverso = 1;
    int Conta = 1;
    int Cella(double v) const {
        const double c = (v - Origine) * Inverso;
        if (!(c > 0))
            return 0;
        return c >= Conta ? Conta - 1 : int(c);
    }
};

// Points by plan position: the first point (smallest index) whose X and Y each differ by
// less than the tolerance from a given position. Points are numbered 0, 1, ... in the
// order they are added.
//
// Points are filed by cells of the plane: by default in a hash of cells 32 tolerances
// wide, which takes points anywhere; or, once given the extent where points will come, in
// a grid over it whose columns lie one after the other in memory, so that the points of
// a strip of the plane share a few pages (points outside the extent go to its border
// cells).
class IndicePuntiVicini {
  public:
    explicit IndicePuntiVicini(double tolleranza) : Tolleranza(tolleranza) {}
    // Back to the hash, empty.
    void Svuota();
    // Room for `n` points, so that the table is laid out once rather than again at every
    // doubling: a model's points are counted in the hundred thousands.
    void Riserva(size_t n);
    // Empty, with room for about `n` points over the extent, filed in a grid of about `n`
    // cells there.
    void Dimensiona(size_t n, double x0, double y0, double x1, double y1);
    // The point's number.
    int Aggiungi(double x, double y);
    // The first point within the tolerance, -1 when none.
    int Cerca(double x, double y) const;
    int Conta() const { return int(Punti.size()); }
    // Every point within the tolerance, in no particular order.
    template <class Visita> void PercorriVicini(double x, double y, Visita visita) const;

  private:
    // Each point of the cells that the neighbourhood of (x, y) meets, cell by cell in
    // ascending order while `visita` returns true.
    template <class Visita> void PercorriCelle(double x, double y, Visita visita) const;
    quint64 Chiave(qint64 cx, qint64 cy) const;
    size_t Slot(quint64 chiave) const;
    void Ridimensiona(size_t capacita);
    qint64 Cella(double v) const;
    // The grid's cell of the column and row.
    size_t CellaGriglia(int colonna, int riga) const {
        return size_t(colonna) * size_t(Righe.Conta) + size_t(riga);
    }
    void Accoda(size_t posto, quint64 chiave, int i);

    double Tolleranza;
    // A point and the next point of its cell (-1 at the end), side by side: a look-up reads
    // one line of memory for each point it passes.
    struct Voce {
        double X, Y;
        int Prossimo;
    };
    std::vector<Voce> Punti;
    // Open addressing: the cell of each slot and the first and last point of that cell,
    // side by side so that a probe reads one line of memory.
    struct Posto {
        quint64 Chiave;
        int Primo, Ultimo;
    };
    std::vector<Posto> Posti;
    size_t Usati = 0;
    bool InGriglia = false;
    AsseGriglia Colonne, Righe; // in the grid, Posti holds its cells column by column
};

// The extent of the bulk of `n` items' vertices, vertici(i, x[3], y[3]), as {x0, y0, x1, y1}:
// on each axis the range that holds all but a thousandth of the vertices of a sample of a
// few thousand items spread over the list (of every item, for fewer). A grid laid over it
// keeps cells the size of the items where one point lies kilometres off, a mistyped one:
// over the whole extent the items would crowd into a few cells. What lies beyond goes to the
// border cells, which take everything past them, so a grid's answers stay the same.
template <class Vertici> std::array<double, 4> EstensioneDellaMassa(int n, Vertici vertici);

// Items with a plan shape (triangles; a point is a triangle of three equal vertices), filed
// once in the cells their shape, grown by a margin, meets. A query gives every item that
// shares a cell with the query's shape, each once and in ascending order, the order of the
// caller's list; any item that comes within the margins of the query's shape is among
// them.
class GrigliaForme {
  public:
    // `n` items, vertices given by the function: vertici(i, x[3], y[3]), in about
    // `celleVoce` cells an item.
    template <class Vertici>
    void Prepara(int n, double margine, Vertici vertici, double celleVoce = 1);
    // The items found replace what `trovati` held.
    void Cerca(const double x[3], const double y[3], double margine,
               std::vector<int>& trovati) const;
    // visita(item) for every item filed in the cells that the grown shape meets, in no
    // order: an item filed in several of them comes as often. It marks nothing, so several
    // threads may walk the grid at once.
    template <class Visita>
    void PercorriForma(const double x[3], const double y[3], double margine, Visita visita) const {
        if (Voci.empty())
            return;
        Reticolo.Percorri(x, y, margine, [&](int r, int c0, int c1) {
            for (int c = c0; c <= c1; ++c) {
                const size_t cella = Reticolo.Cella(r, c);
                for (int k = Inizio[cella]; k < Inizio[cella + 1]; ++k)
                    visita(Voci[size_t(k)]);
            }
        });
    }
    // visita(item) for every item filed in the cells that the box meets, cell after cell,
    // in no order: an item filed in several of them comes as often.
    template <class Visita>
    void PercorriRiquadro(double xMin, double yMin, double xMax, double yMax, Visita visita) const {
        if (Voci.empty())
            return;
        for (int r = Reticolo.Riga(yMin), ultima = Reticolo.Riga(yMax); r <= ultima; ++r)
            for (int c = Reticolo.Colonna(xMin), fine = Reticolo.Colonna(xMax); c <= fine; ++c) {
                const size_t cella = Reticolo.Cella(r, c);
                for (int k = Inizio[cella]; k < Inizio[cella + 1]; ++k)
                    visita(Voci[size_t(k)]);
            }
    }

  private:
    void Raccogli(int riga, int c0, int c1, std::vector<int>& trovati) const;

    ReticoloCelle Reticolo;
    std::vector<int> Inizio; // items of cell c: Voci[Inizio[c] .. Inizio[c + 1])
    std::vector<int> Voci;
    // The query in which each item was last met: an item filed in several of the cells met
    // is taken once, so that only the items found, not every entry, need sorting.
    mutable std::vector<quint32> Visto;
    mutable quint32 Timbro = 0;
};

// visita(id) for each item of the list that `vivo` calls living, in list order, while it
// answers true; the others leave the list on the way (the last item taking the place of
// each). False when a visita stopped the walk.
template <class Vivo, class Visita>
bool PercorriVivi(std::vector<int>& voci, Vivo vivo, Visita visita);

// The same for items that come and go: each is filed when added; a removed item (the
// caller's `vivo` says so) leaves the cells the next time a query passes them.
class GrigliaMobile {
  public:
    // About `celle` cells over the extent; asked for one, a single cell that every query
    // visits whole, with no shape to follow.
    void Prepara(int celle, double x0, double y0, double x1, double y1);
    void Aggiungi(int id, const double x[3], const double y[3], double margine);
    // visita(id) once for each living item sharing a cell with the grown shape, while it
    // answers true.
    template <class Vivo, class Visita>
    void Percorri(const double x[3], const double y[3], double margine, Vivo vivo, Visita visita);

  private:
    ReticoloCelle Reticolo;
    bool UnaCella = false;
    std::vector<std::vector<int>> Voci;
    std::vector<quint32> Visto;
    quint32 Timbro = 0;
};

// The order in which the exchange sort (each position takes, in turn, every later element
// strictly smaller than the one it holds) leaves a list of keys, produced one position at a
// time as far as it is wanted. Where the keys met so far are all different the sort can
// only give them in ascending order, which a heap yields at once; at the first equal keys
// the sort itself is run, from the start, since only it decides their order.
class OrdineScambio {
  public:
    void Prepara(const std::vector<double>& chiavi);
    // The original position of the element the sort puts at the next position; -1 at the end.
    int Prossimo();

  private:
    struct Voce {
        double Chiave;
        int Origine;
    };
    // One step of the sort itself on `Lista`.
    int Passo();

    int Fatti = 0;
    bool ConScambi = false;
    std::vector<double> Originali;
    std::vector<Voce> Mucchio; // min-heap on the key
    std::vector<Voce> Lista;   // the list as the sort leaves it, once the sort runs
};

// A list of values that answers "the first position from s on whose value exceeds x"
// (or is not below x) without walking it: a tree of maxima over the positions. Beside it,
// the maxima of every prefix: where no value before s passes, the first position from s
// whose prefix passes is the answer, and as the prefixes ascend it is found by steps
// doubling from s and a halving search among a few neighbours of s, where the tree would
// read two paths of its height, a page of memory each. The callers' lists are sorted, or
// nearly (runs within the tolerance are sorted by another key), so this is the usual way.
class MassimiPosizioni {
  public:
    void Prepara(const std::vector<double>& valori);
    // The first position p >= s with valore[p] > x (with `oUguale`, >= x); -1 when none.
    int Primo(int s, double x, bool oUguale) const;

  private:
    int PrimoNeiPrefissi(int s, double x, bool oUguale) const;

    int N = 0, Foglie = 1;
    std::vector<double> Albero;   // node i covers its leaves; leaves from Foglie on
    std::vector<double> Prefissi; // the maximum of positions 0 to p; empty if a value is NaN
};

template <class Visita>
void ReticoloCelle::Percorri(const double x[3], const double y[3], double margine,
                             Visita visita) const {
    const double yMin = std::min({y[0], y[1], y[2]}), yMax = std::max({y[0], y[1], y[2]});
    for (int r = Riga(yMin - margine), ultima = Riga(yMax + margine); r <= ultima; ++r) {
        // The part of the triangle within the row's band grown by the margin.
        const double inizio = r == 0 ? -1e300 : Y0 + r * Passo;
        const double fine = r == Righe - 1 ? 1e300 : Y0 + (r + 1) * Passo;
        const double basso = std::max(inizio - margine, yMin),
                     alto = std::min(fine + margine, yMax);
        if (basso > alto)
            continue;
        double xa = 1e300, xb = -1e300;
        for (int k = 0; k < 3; ++k) {
            if (y[k] >= basso && y[k] <= alto)
                xa = std::min(xa, x[k]), xb = std::max(xb, x[k]);
            const int j = (k + 1) % 3;
            if (y[j] == y[k])
                continue;
            for (const double yy : {basso, alto})
                if ((yy - y[k]) * (yy - y[j]) <= 0) {
                    const double xx = x[k] + (yy - y[k]) / (y[j] - y[k]) * (x[j] - x[k]);
                    xa = std::min(xa, xx), xb = std::max(xb, xx);
                }
        }
        if (xa > xb)
            continue;
        if constexpr (std::is_same_v<std::invoke_result_t<Visita, int, int, int>, bool>) {
            if (!visita(r, Colonna(xa - margine), Colonna(xb + margine)))
                return;
        } else {
            visita(r, Colonna(xa - margine), Colonna(xb + margine));
        }
    }
}

template <class Vivo, class Visita>
bool PercorriVivi(std::vector<int>& voci, Vivo vivo, Visita visita) {
    for (size_t i = 0; i < voci.size();) {
        const int id = voci[i];
        if (!vivo(id)) {
            voci[i] = voci.back();
            voci.pop_back();
            continue;
        }
        if (!visita(id))
            return false;
        ++i;
    }
    return true;
}

template <class Vertici> std::array<double, 4> EstensioneDellaMassa(int n, Vertici vertici) {
    constexpr int Campione = 4096;
    std::vector<double> xs, ys;
    const int passo = std::max(1, n / Campione);
    for (int i = 0; i < n; i += passo) {
        double x[3], y[3];
        vertici(i, x, y);
        xs.insert(xs.end(), x, x + 3);
        ys.insert(ys.end(), y, y + 3);
    }
    if (xs.empty())
        return {0, 0, 0, 0};
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const size_t fuori = xs.size() / 1000;
    return {xs[fuori], ys[fuori], xs[xs.size() - 1 - fuori], ys[ys.size() - 1 - fuori]};
}

template <class Vivo, class Visita>
void GrigliaMobile::Percorri(const double x[3], const double y[3], double margine, Vivo vivo,
                             Visita visita) {
    if (UnaCella) {
        PercorriVivi(Voci[0], vivo, visita);
        return;
    }
    if (++Timbro == 0) {
        std::fill(Visto.begin(), Visto.end(), 0);
        Timbro = 1;
    }
    Reticolo.Percorri(x, y, margine, [&](int r, int c0, int c1) {
        for (int c = c0; c <= c1; ++c)
            if (!PercorriVivi(Voci[Reticolo.Cella(r, c)], vivo, [&](int id) {
                    if (Visto[size_t(id)] == Timbro)
                        return true;
                    Visto[size_t(id)] = Timbro;
                    return visita(id);
                }))
                return false;
        return true;
    });
}

template <class Vertici>
void GrigliaForme::Prepara(int n, double margine, Vertici vertici, double celleVoce) {
    const auto [x0, y0, x1, y1] = EstensioneDellaMassa(n, vertici);
    Reticolo.Dimensiona(int(std::ceil(double(n) * celleVoce)), x0, y0, x1, y1);
    // The cells of every item in item order, then counted and placed: each shape is cut
    // into rows once.
    std::vector<int> celle, fine(size_t(std::max(n, 0)));
    celle.reserve(size_t(std::max(n, 0)) * 4);
    Inizio.assign(Reticolo.Celle() + 1, 0);
    for (int i = 0; i < n; ++i) {
        double x[3], y[3];
        vertici(i, x, y);
        Reticolo.Percorri(x, y, margine, [&](int r, int c0, int c1) {
            for (int c = c0; c <= c1; ++c) {
                const size_t cella = Reticolo.Cella(r, c);
                celle.push_back(int(cella));
                ++Inizio[cella + 1];
            }
        });
        fine[size_t(i)] = int(celle.size());
    }
    for (size_t c = 1; c < Inizio.size(); ++c)
        Inizio[c] += Inizio[c - 1];
    Voci.assign(size_t(Inizio.back()), 0);
    for (int i = 0, k = 0; i < n; ++i)
        for (; k < fine[size_t(i)]; ++k)
            Voci[size_t(Inizio[size_t(celle[size_t(k)])]++)] = i;
    // Placing moved each start to the next cell's: put them back.
    for (size_t c = Inizio.size() - 1; c > 0; --c)
        Inizio[c] = Inizio[c - 1];
    Inizio[0] = 0;
    Visto.assign(size_t(std::max(n, 0)), 0);
    Timbro = 0;
}

template <class Visita>
void IndicePuntiVicini::PercorriCelle(double x, double y, Visita visita) const {
    if (Usati == 0)
        return;
    auto percorri = [&](const Posto& p) {
        if (p.Chiave == ~quint64(0))
            return;
        for (int i = p.Primo; i >= 0; i = Punti[size_t(i)].Prossimo)
            if (!visita(i))
                break;
    };
    if (InGriglia) {
        const int r0 = Righe.Cella(y - Tolleranza), r1 = Righe.Cella(y + Tolleranza);
        for (int c = Colonne.Cella(x - Tolleranza), c1 = Colonne.Cella(x + Tolleranza); c <= c1;
             ++c)
            for (int r = r0; r <= r1; ++r)
                percorri(Posti[CellaGriglia(c, r)]);
        return;
    }
    const qint64 x0 = Cella(x - Tolleranza), x1 = Cella(x + Tolleranza);
    const qint64 y0 = Cella(y - Tolleranza), y1 = Cella(y + Tolleranza);
    for (qint64 cy = y0; cy <= y1; ++cy)
        for (qint64 cx = x0; cx <= x1; ++cx)
            percorri(Posti[Slot(Chiave(cx, cy))]);
}

template <class Visita>
void IndicePuntiVicini::PercorriVicini(double x, double y, Visita visita) const {
    PercorriCelle(x, y, [&](int i) {
        const Voce& v = Punti[size_t(i)];
        if (std::abs(v.X - x) < Tolleranza && std::abs(v.Y - y) < Tolleranza)
            visita(i);
        return true;
    });
}
