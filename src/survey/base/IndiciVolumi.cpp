#include "survey/base/IndiciVolumi.h"

#include <algorithm>
#include <cmath>
#include <limits>

// --- IndicePuntiVicini ---------------------------------------------------------------------

namespace {
constexpr quint64 ChiaveVuota = ~quint64(0);

// Square cells, about n of them over an extent w by h; a long thin extent gets cells as long
// as it is thin.
void MisuraCelle(int n, double w, double h, double& passo, int& colonne, int& righe) {
    w = std::max(w, 1e-9), h = std::max(h, 1e-9);
    const double celle = std::max(1.0, double(n));
    passo = std::max(std::sqrt(w * h / celle), std::max(w, h) / celle);
    colonne = std::clamp(int(w / passo) + 1, 1, 1 << 14);
    righe = std::clamp(int(h / passo) + 1, 1, 1 << 14);
    passo = std::max(passo, std::max(w / colonne, h / righe));
}
} // namespace

void IndicePuntiVicini::Svuota() {
    Punti.clear();
    if (InGriglia) {
        Posti.clear();
        InGriglia = false;
    }
    if (Usati > 0) {
        std::fill(Posti.begin(), Posti.end(), Posto{ChiaveVuota, -1, -1});
        Usati = 0;
    }
}

void IndicePuntiVicini::Dimensiona(size_t n, double x0, double y0, double x1, double y1) {
    Svuota();
    Punti.reserve(n);
    double passo = 1;
    MisuraCelle(int(std::min<size_t>(n, 1 << 28)), x1 - x0, y1 - y0, passo, Colonne.Conta,
                Righe.Conta);
    Colonne.Origine = x0, Righe.Origine = y0;
    Colonne.Inverso = Righe.Inverso = 1 / passo;
    Posti.assign(size_t(Colonne.Conta) * size_t(Righe.Conta), {ChiaveVuota, -1, -1});
    InGriglia = true;
}

// Cells 32 times the tolerance wide: a position's neighbourhood (the tolerance either way)
// spans two of them on an axis once in 16, so a look-up mostly reads one cell, where cells
// as narrow as a few tolerances would have it read two or four, each a miss in a table of
// a million points. Points of a model lie far apart at that scale, so a cell's chain stays
// short.
qint64 IndicePuntiVicini::Cella(double v) const {
    return qint64(std::floor(v / (32 * Tolleranza)));
}

quint64 IndicePuntiVicini::Chiave(qint64 cx, qint64 cy) const {
    const quint64 k = quint64(cx) * 0x9E3779B97F4A7C15ULL ^ (quint64(cy) + 0x632BE59BD9B4E019ULL);
    return k == ChiaveVuota ? 0 : k;
}

// Any table size: the mixed key scaled to the size, so that a table sized to its points
// needs no rounding up to a power of two.
size_t IndicePuntiVicini::Slot(quint64 chiave) const {
    const quint64 misto = (chiave ^ (chiave >> 29)) * 0xBF58476D1CE4E5B9ULL;
    size_t s = size_t((unsigned __int128)(misto ^ (misto >> 32)) * Posti.size() >> 64);
    while (Posti[s].Chiave != chiave && Posti[s].Chiave != ChiaveVuota)
        if (++s == Posti.size())
            s = 0;
    return s;
}

void IndicePuntiVicini::Riserva(size_t n) {
    Punti.reserve(n);
    if (!InGriglia && 2 * n > Posti.size())
        Ridimensiona(2 * n);
}

void IndicePuntiVicini::Ridimensiona(size_t capacita) {
    Posti.assign(capacita, {ChiaveVuota, -1, -1});
    Usati = 0;
    // The points are filed again in their order, so each cell's chain stays ascending.
    for (int i = 0; i < int(Punti.size()); ++i) {
        Voce& v = Punti[size_t(i)];
        const quint64 chiave = Chiave(Cella(v.X), Cella(v.Y));
        v.Prossimo = -1;
        Accoda(Slot(chiave), chiave, i);
    }
}

int IndicePuntiVicini::Aggiungi(double x, double y) {
    const int i = int(Punti.size());
    Punti.push_back({x, y, -1});
    if (InGriglia) {
        const size_t cella = CellaGriglia(Colonne.Cella(x), Righe.Cella(y));
        Accoda(cella, cella, i);
        return i;
    }
    if (2 * (Usati + 1) > Posti.size()) {
        Ridimensiona(std::max<size_t>(64, Posti.size() * 2));
        return i;
    }
    const quint64 chiave = Chiave(Cella(x), Cella(y));
    Accoda(Slot(chiave), chiave, i);
    return i;
}

// The point i at the end of the chain of the cell in Posti[posto].
void IndicePuntiVicini::Accoda(size_t posto, quint64 chiave, int i) {
    Posto& p = Posti[posto];
    if (p.Chiave == ChiaveVuota)
        p.Chiave = chiave, p.Primo = i, ++Usati;
    else
        Punti[size_t(p.Ultimo)].Prossimo = i;
    p.Ultimo = i;
}

int IndicePuntiVicini::Cerca(double x, double y) const {
    int primo = -1;
    PercorriCelle(x, y, [&](int i) {
        // Chains are ascending: the first match of a cell is its smallest.
        if (primo >= 0 && i > primo)
            return false;
        const Voce& v = Punti[size_t(i)];
        if (std::abs(v.X - x) < Tolleranza && std::abs(v.Y - y) < Tolleranza) {
            primo = i;
            return false;
        }
        return true;
    });
    return primo;
}

// --- ReticoloCelle, GrigliaForme, GrigliaMobile ----------------------------------------------

void ReticoloCelle::Dimensiona(int n, double x0, double y0, double x1, double y1) {
    X0 = x0, Y0 = y0;
    MisuraCelle(n, x1 - x0, y1 - y0, Passo, Colonne, Righe);
}

// The items of the cells of one row from column c0 to c1 not met before in this query.
void GrigliaForme::Raccogli(int riga, int c0, int c1, std::vector<int>& trovati) const {
    for (int c = c0; c <= c1; ++c) {
        const size_t cella = Reticolo.Cella(riga, c);
        for (int k = Inizio[cella]; k < Inizio[cella + 1]; ++k) {
            const int voce = Voci[size_t(k)];
            if (Visto[size_t(voce)] != Timbro) {
                Visto[size_t(voce)] = Timbro;
                trovati.push_back(voce);
            }
        }
    }
}

void GrigliaForme::Cerca(const double x[3], const double y[3], double margine,
                         std::vector<int>& trovati) const {
    trovati.clear();
    if (Voci.empty())
        return;
    if (++Timbro == 0) {
        std::fill(Visto.begin(), Visto.end(), 0);
        Timbro = 1;
    }
    Reticolo.Percorri(x, y, margine, [&](int r, int c0, int c1) { Raccogli(r, c0, c1, trovati); });
    std::sort(trovati.begin(), trovati.end());
}

void GrigliaMobile::Prepara(int celle, double x0, double y0, double x1, double y1) {
    UnaCella = celle <= 1;
    // A single cell has no shape to follow: the grid's measures are not read.
    if (!UnaCella)
        Reticolo.Dimensiona(celle, x0, y0, x1, y1);
    const size_t usate = UnaCella ? 1 : Reticolo.Celle();
    if (Voci.size() < usate)
        Voci.resize(usate);
    for (size_t c = 0; c < usate; ++c)
        Voci[c].clear();
    Visto.clear();
    Timbro = 0;
}

void GrigliaMobile::Aggiungi(int id, const double x[3], const double y[3], double margine) {
    if (UnaCella) {
        Voci[0].push_back(id);
        return;
    }
    if (Visto.size() <= size_t(id))
        Visto.resize(size_t(id) + 1, 0);
    Reticolo.Percorri(x, y, margine, [&](int r, int c0, int c1) {
        for (int c = c0; c <= c1; ++c)
            Voci[Reticolo.Cella(r, c)].push_back(id);
    });
}

// --- MassimiPosizioni ----------------------------------------------------------------------

void MassimiPosizioni::Prepara(const std::vector<double>& valori) {
    N = int(valori.size());
    Foglie = 1;
    while (Foglie < N)
        Foglie *= 2;
    Albero.assign(size_t(2 * Foglie), -std::numeric_limits<double>::infinity());
    std::copy(valori.begin(), valori.end(), Albero.begin() + Foglie);
    for (int i = Foglie - 1; i >= 1; --i)
        Albero[size_t(i)] = std::max(Albero[size_t(2 * i)], Albero[size_t(2 * i + 1)]);
    // A maximum passes x exactly when one of the values does, save for a NaN, which passes
    // nothing and leaves std::max's answer to the order of its arguments.
    Prefissi.resize(valori.size());
    for (size_t p = 0; p < valori.size(); ++p) {
        if (std::isnan(valori[p])) {
            Prefissi.clear();
            break;
        }
        Prefissi[p] = p == 0 ? valori[p] : std::max(Prefissi[p - 1], valori[p]);
    }
}

// From the leaf of s up to the first right sibling whose maximum passes, then down to its
// leftmost leaf that does: two walks of the tree's height, with no call on the way.
int MassimiPosizioni::Primo(int s, double x, bool oUguale) const {
    if (s < 0)
        s = 0;
    if (s >= N)
        return -1;
    if (!Prefissi.empty() &&
        (s == 0 || !(oUguale ? Prefissi[size_t(s) - 1] >= x : Prefissi[size_t(s) - 1] > x)))
        return PrimoNeiPrefissi(s, x, oUguale);
    auto supera = [&](size_t nodo) { return oUguale ? Albero[nodo] >= x : Albero[nodo] > x; };
    size_t nodo = size_t(Foglie) + size_t(s);
    if (!supera(nodo)) {
        while (nodo % 2 == 1 || !supera(nodo + 1)) {
            if (nodo == 1)
                return -1;
            nodo /= 2;
        }
        ++nodo;
        while (nodo < size_t(Foglie))
            nodo = supera(2 * nodo) ? 2 * nodo : 2 * nodo + 1;
    }
    const int p = int(nodo) - Foglie;
    return p < N ? p : -1;
}

// No value before s passes: the prefix of p >= s passes exactly when a value from s to p
// does, and the prefixes that pass follow all those that do not.
int MassimiPosizioni::PrimoNeiPrefissi(int s, double x, bool oUguale) const {
    auto supera = [&](double v) { return oUguale ? v >= x : v > x; };
    if (supera(Prefissi[size_t(s)]))
        return s;
    // The last position known not to pass, and one known to pass (or the end).
    size_t no = size_t(s), si = size_t(N);
    for (size_t passo = 1; no + passo < size_t(N); passo *= 2) {
        if (supera(Prefissi[no + passo])) {
            si = no + passo;
            break;
        }
        no += passo;
    }
    // The first that passes in (no, si]: halvings with no jump to mispredict, the range
    // keeping the answer between its start and its end.
    size_t inizio = no + 1, quanti = si - no;
    while (quanti > 1) {
        const size_t meta = quanti / 2;
        inizio = supera(Prefissi[inizio + meta - 1]) ? inizio : inizio + meta;
        quanti -= meta;
    }
    return inizio < size_t(N) ? int(inizio) : -1;
}

// --- OrdineScambio -----------------------------------------------------------------------------

namespace {
bool MaggioreChiave(const auto& a, const auto& b) {
    return a.Chiave > b.Chiave;
}
} // namespace

void OrdineScambio::Prepara(const std::vector<double>& chiavi) {
    Fatti = 0;
    ConScambi = false;
    Originali = chiavi;
    Mucchio.resize(chiavi.size());
    for (size_t i = 0; i < chiavi.size(); ++i)
        Mucchio[i] = {chiavi[i], int(i)};
    std::make_heap(Mucchio.begin(), Mucchio.end(), MaggioreChiave<Voce, Voce>);
}

int OrdineScambio::Passo() {
    const size_t i = size_t(Fatti++);
    for (size_t j = i + 1; j < Lista.size(); ++j)
        if (Lista[j].Chiave < Lista[i].Chiave)
            std::swap(Lista[i], Lista[j]);
    return Lista[i].Origine;
}

int OrdineScambio::Prossimo() {
    if (Fatti >= int(Originali.size()))
        return -1;
    if (ConScambi)
        return Passo();
    std::pop_heap(Mucchio.begin(), Mucchio.end(), MaggioreChiave<Voce, Voce>);
    const Voce minima = Mucchio.back();
    Mucchio.pop_back();
    if (Mucchio.empty() || Mucchio.front().Chiave != minima.Chiave) {
        ++Fatti;
        return minima.Origine;
    }
    // Equal keys: the sort from the start, up to this position.
    ConScambi = true;
    const int fatti = Fatti;
    Lista.resize(Originali.size());
    for (size_t k = 0; k < Originali.size(); ++k)
        Lista[k] = {Originali[k], int(k)};
    Fatti = 0;
    while (Fatti < fatti)
        Passo();
    return Passo();
}
