#include "survey/dtm/VELTriangolazione.h"

#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "survey/dtm/VELFunzioni.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

namespace {

constexpr double Tol = TolleranzaGeometrica;
// Length of the rays of the parity tests: beyond any job's extent.
constexpr double Raggio = 1000000.0;
// A model fails once the search ring is wider than this without a vertex.
constexpr double RaggioMassimo = 1e8;

int ContaIncroci(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                 double y4) {
    double xp = 0, yp = 0, xq = 0, yq = 0;
    return CalcolaIncrocioSegmentiDTM(xp, yp, xq, x1, y1, x2, y2, x3, y3, x4, y4, yq);
}

// Crossings of the ray from (x, y) to `xFine` with the three sides of the triangle.
int IncrociRaggio(double x, double y, double xFine, const double t[6]) {
    return ContaIncroci(x, y, xFine, y, t[0], t[1], t[2], t[3]) +
           ContaIncroci(x, y, xFine, y, t[0], t[1], t[4], t[5]) +
           ContaIncroci(x, y, xFine, y, t[2], t[3], t[4], t[5]);
}

// A point not a vertex of the triangle lies inside it by ray parity, East then West.
bool EstremoDentro(double x, double y, const double t[6]) {
    const int est = IncrociRaggio(x, y, x + Raggio, t);
    if (est == 1)
        return true;
    return est >= 2 && IncrociRaggio(x, y, x - Raggio, t) == 1;
}

bool StessoLato(const QString& a1, const QString& b1, const QString& a2, const QString& b2) {
    return (a1 == a2 && b1 == b2) || (a1 == b2 && b1 == a2);
}

// The exchange sort of the search: each position takes, in turn, every later element
// strictly smaller than the one it holds.
template <class T, class Chiave> void OrdinaPerScambio(std::vector<T>& v, Chiave chiave) {
    for (size_t j = 0; j < v.size(); ++j)
        for (size_t i = j + 1; i < v.size(); ++i)
            if (chiave(v[i]) < chiave(v[j]))
                std::swap(v[i], v[j]);
}

// The exchange sort's result, found by a stable sort when no two keys are equal (the
// order is then unique) and by the exchange sort itself otherwise.
template <class T, class Chiave> void OrdinaComeScambio(std::vector<T>& v, Chiave chiave) {
    std::vector<T> ordinati = v;
    std::stable_sort(ordinati.begin(), ordinati.end(),
                     [&](const T& a, const T& b) { return chiave(a) < chiave(b); });
    for (size_t i = 1; i < ordinati.size(); ++i)
        if (chiave(ordinati[i]) == chiave(ordinati[i - 1])) {
            OrdinaPerScambio(v, chiave);
            return;
        }
    v = std::move(ordinati);
}

template <class T, class Minore>
void Quicksort(std::vector<T>& v, int primo, int ultimo, Minore minore) {
    while (primo < ultimo) {
        std::swap(v[primo], v[(primo + ultimo) / 2]);
        int ultimoMinore = primo;
        for (int i = primo + 1; i <= ultimo; ++i)
            if (minore(v[i], v[primo]))
                std::swap(v[++ultimoMinore], v[i]);
        std::swap(v[primo], v[ultimoMinore]);
        // Recursion on the shorter part keeps the stack shallow.
        if (ultimoMinore - primo < ultimo - ultimoMinore) {
            Quicksort(v, primo, ultimoMinore - 1, minore);
            primo = ultimoMinore + 1;
        } else {
            Quicksort(v, ultimoMinore + 1, ultimo, minore);
            ultimo = ultimoMinore - 1;
        }
    }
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

// --- The indexed state of one model's triangulation -------------------------------------

struct Nodo {
    double X, Y, Z;
    int Nome;
    bool DelModello;
};

struct Lato {
    int A = -1, B = -1;
    double XA = 0, YA = 0, ZA = 0, XB = 0, YB = 0, ZB = 0;
    char Tipo = ' ';
    bool Vivo = true;
    quint32 Uso = 0; // how many edges the slot has held
    qint64 Seq = 0;  // open boundary: the order of addition
    double MinY() const { return std::min(YA, YB); }
    double MaxY() const { return std::max(YA, YB); }
};

// Rows of North: each edge is filed in every row its North range touches, so that the
// edges that may reach a North value or band are found without walking the list.
class RigheNord {
  public:
    // An edge slot as filed: the slot and its use, so that a slot taken again by another
    // edge does not bring its old entries back to life.
    struct Voce {
        int Id;
        quint32 Uso;
    };
    void Prepara(double y0, double y1, int righe) {
        Y0 = y0;
        Passo = righe > 0 && y1 > y0 ? (y1 - y0) / righe : 1.0;
        Righe.assign(std::max(righe, 1), {});
    }
    int Riga(double y) const {
        const double r = std::floor((y - Y0) / Passo);
        if (!(r > 0))
            return 0;
        return r >= double(Righe.size()) ? int(Righe.size()) - 1 : int(r);
    }
    void Inserisci(int id, quint32 uso, double ya, double yb) {
        for (int r = Riga(std::min(ya, yb)), ultima = Riga(std::max(ya, yb)); r <= ultima; ++r)
            Righe[r].push_back({id, uso});
    }
    std::vector<std::vector<Voce>> Righe;

  private:
    double Y0 = 0, Passo = 1;
};

// Drops the entries of removed edges from a row while walking it.
template <class Visita>
void PercorriRiga(std::vector<RigheNord::Voce>& riga, const std::vector<Lato>& lati,
                  Visita visita) {
    for (size_t i = 0; i < riga.size();) {
        const Lato& lato = lati[riga[i].Id];
        if (!lato.Vivo || lato.Uso != riga[i].Uso) {
            riga[i] = riga.back();
            riga.pop_back();
            continue;
        }
        visita(riga[i].Id);
        ++i;
    }
}

// A fixed grid of the model's points, each cell listing its points in list order with
// their coordinates at hand.
class GrigliaPunti {
  public:
    struct Voce {
        int Indice, Nome;
        double X, Y;
    };
    void Prepara(const std::vector<Nodo>& nodi) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int n = 0;
        for (const Nodo& p : nodi) {
            if (!p.DelModello)
                continue;
            if (n++ == 0) {
                x0 = x1 = p.X, y0 = y1 = p.Y;
                continue;
            }
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X);
            y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
        }
        X0 = x0, Y0 = y0;
        const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9);
        const double celle = std::max(1.0, n / 2.0);
        Passo = std::max(std::sqrt(w * h / celle), std::max(w, h) / celle);
        Colonne = std::min(int(w / Passo) + 1, 1 << 15);
        Righe = std::min(int(h / Passo) + 1, 1 << 15);
        Inizio.assign(size_t(Colonne) * Righe + 1, 0);
        for (const Nodo& p : nodi)
            if (p.DelModello)
                ++Inizio[Cella(p.X, p.Y) + 1];
        for (size_t c = 1; c < Inizio.size(); ++c)
            Inizio[c] += Inizio[c - 1];
        Voci.assign(n, {});
        std::vector<int> posto(Inizio.begin(), Inizio.end() - 1);
        for (int i = 0; i < int(nodi.size()); ++i)
            if (const Nodo& p = nodi[i]; p.DelModello)
                Voci[posto[Cella(p.X, p.Y)]++] = {i, p.Nome, p.X, p.Y};
    }
    template <class Visita>
    void Percorri(double xMin, double xMax, double yMin, double yMax, Visita visita) const {
        Qualcuno(xMin, xMax, yMin, yMax, [&](const Voce& p) {
            visita(p);
            return false;
        });
    }

    // True at the first point of the box for which `prova` is true.
    template <class Prova>
    bool Qualcuno(double xMin, double xMax, double yMin, double yMax, Prova prova) const {
        const int c0 = Colonna(xMin), c1 = Colonna(xMax), r0 = Riga(yMin), r1 = Riga(yMax);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t cella = size_t(r) * Colonne + c;
                for (int k = Inizio[cella]; k < Inizio[cella + 1]; ++k)
                    if (prova(Voci[k]))
                        return true;
            }
        return false;
    }

  private:
    static int Limita(double v, int n) {
        if (!(v > 0))
            return 0;
        return v >= n ? n - 1 : int(v);
    }
    int Colonna(double x) const { return Limita(std::floor((x - X0) / Passo), Colonne); }
    int Riga(double y) const { return Limita(std::floor((y - Y0) / Passo), Righe); }
    size_t Cella(double x, double y) const { return size_t(Riga(y)) * Colonne + Colonna(x); }

    double X0 = 0, Y0 = 0, Passo = 1;
    int Colonne = 1, Righe = 1;
    std::vector<int> Inizio;
    std::vector<Voce> Voci;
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

// Edges by the pair of their end names: an open-addressing table from the pair to the first
// edge, the others chained in order of addition through `prossimo`.
class IndiceCoppie {
  public:
    void Prepara(size_t previsti) {
        size_t capacita = 16;
        while (capacita < 2 * previsti + 16)
            capacita *= 2;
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

struct Candidato {
    int Indice;
    double Punteggio;
};

class Triangolatore {
  public:
    Triangolatore(const std::vector<IPunti>& punti, const std::vector<ICont>& aperto,
                  const std::vector<ICont>& lati, const QString& quota)
        : Quota(quota) {
        Nodi.reserve(punti.size());
        Numeri.reserve(qsizetype(punti.size()) + 16);
        double y0 = 0, y1 = 0;
        bool primo = true;
        auto estendi = [&](double y) {
            y0 = primo ? y : std::min(y0, y), y1 = primo ? y : std::max(y1, y);
            primo = false;
        };
        int nelModello = 0;
        for (const IPunti& p : punti) {
            const bool delModello = p.Quota == quota;
            Nodi.push_back({p.X, p.Y, p.Z, NumeroNome(p.Nome), delModello});
            if (delModello)
                estendi(p.Y), ++nelModello;
        }
        for (const ICont& l : lati)
            if (l.Quota == quota)
                estendi(l.YA), estendi(l.YB);
        for (const ICont& l : aperto)
            if (l.Quota == quota)
                estendi(l.YA), estendi(l.YB);
        Griglia.Prepara(Nodi);
        const size_t previsti = lati.size() + aperto.size() + 1024;
        LatiPerNomi.Prepara(previsti), ApertiPerNomi.Prepara(previsti);
        const int righe = int(std::sqrt(double(nelModello + 1)) * 2) + 1;
        RigheLati.Prepara(y0, y1, righe);
        RigheAperto.Prepara(y0, y1, righe);
        for (const ICont& l : lati)
            if (l.Quota == quota)
                InserisciLato(Da(l), Ordine.Dimensione());
        for (const ICont& l : aperto)
            if (l.Quota == quota)
                AggiungiAperto(Da(l), false);
    }

    int Esegui(std::vector<TriangoloFronte>& triangoli, const std::function<bool(int)>& avanzamento,
               QString& nomeA, QString& nomeB) {
        int fatti = 0;
        long passi = 0;
        // A sound front makes at most about two triangles per point; far more steps mean
        // the data keep it going round in circles.
        const long passiMassimi = 4L * (long(Nodi.size()) + long(Lati.size())) + 100;
        while (Ordine.Dimensione() > 0) {
            const int id = Ordine.Primo();
            const Lato lato = Lati[id];
            const int terzo = CercaTerzoVertice(lato);
            if (terzo < 0 || ++passi > passiMassimi) {
                nomeA = Nomi[lato.A], nomeB = Nomi[lato.B];
                return TriangolazioneFallita;
            }
            if (RegistraTriangolo(lato, terzo, triangoli))
                ++fatti;
            AggiornaLato(id);
            AggiornaLatoNuovo(lato.A, lato.XA, lato.YA, lato.ZA, terzo);
            AggiornaLatoNuovo(lato.B, lato.XB, lato.YB, lato.ZB, terzo);
            if (avanzamento && !avanzamento(fatti))
                return TriangolazioneInterrotta;
        }
        return TriangolazioneRiuscita;
    }

    // The lists as the front left them: the model's records after the others.
    void RestituisciListe(std::vector<ICont>& aperto, std::vector<ICont>& lati) const {
        std::erase_if(lati, [&](const ICont& l) { return l.Quota == Quota; });
        Ordine.InOrdine([&](int id) { lati.push_back(A(Lati[id])); });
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
    int NumeroNome(const QString& nome) {
        const auto trovato = Numeri.constFind(nome);
        if (trovato != Numeri.constEnd())
            return *trovato;
        Nomi.push_back(nome);
        return Numeri[nome] = int(Nomi.size()) - 1;
    }

    Lato Da(const ICont& l) {
        const QChar tipo = l.Tipo.isEmpty() ? QLatin1Char(' ') : l.Tipo.at(0);
        return {NumeroNome(l.NomeA),  NumeroNome(l.NomeB), l.XA, l.YA, l.ZA, l.XB, l.YB, l.ZB,
                char(tipo.toLatin1())};
    }

    ICont A(const Lato& l) const {
        return {Nomi[l.A], l.XA, l.YA, l.ZA,  Nomi[l.B],
                l.XB,      l.YB, l.ZB, Quota, QString(QLatin1Char(l.Tipo))};
    }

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
    void InserisciLato(const Lato& lato, int posizione) {
        const int id = NuovoPosto(Lati, LatiLiberi);
        const quint32 uso = Lati[id].Uso + 1;
        Lati[id] = lato;
        Lati[id].Uso = uso;
        Ordine.Aggiungi(id, lato.XA);
        Ordine.Inserisci(posizione, id);
        LatiPerNomi.Aggiungi(CoppiaNomi(lato.A, lato.B), id, LatiProssimo);
        RigheLati.Inserisci(id, Lati[id].Uso, lato.YA, lato.YB);
    }

    void TogliLato(int id) {
        Lato& lato = Lati[id];
        lato.Vivo = false;
        Ordine.Rimuovi(id);
        LatiLiberi.push_back(id);
        LatiPerNomi.Togli(CoppiaNomi(lato.A, lato.B), id, LatiProssimo);
    }

    // The first edge of the list joining the two points, -1 when none.
    int CercaLato(int a, int b) const {
        int primo = LatiPerNomi.Primo(CoppiaNomi(a, b));
        if (primo < 0 || LatiProssimo[primo] < 0)
            return primo;
        int posizione = Ordine.Posizione(primo);
        for (int id = LatiProssimo[primo]; id >= 0; id = LatiProssimo[id])
            if (const int qui = Ordine.Posizione(id); qui < posizione)
                primo = id, posizione = qui;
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
        const quint32 uso = Aperti[id].Uso + 1;
        Aperti[id] = lato;
        Aperti[id].Uso = uso;
        ApertiPerNomi.Aggiungi(coppia, id, ApertiProssimo);
        RigheAperto.Inserisci(id, Aperti[id].Uso, lato.YA, lato.YB);
    }

    void TogliAperto(int a, int b) {
        // The chain keeps the order of addition: its head is the first in the list.
        const quint64 coppia = CoppiaNomi(a, b);
        const int primo = ApertiPerNomi.Primo(coppia);
        if (primo < 0)
            return;
        Aperti[primo].Vivo = false;
        ApertiPerNomi.Togli(coppia, primo, ApertiProssimo);
        ApertiLiberi.push_back(primo);
    }

    bool DentroAperto(double x, double y) {
        Fronte::Incroci& incroci = IncrociProva;
        incroci.X = x, incroci.Y = y;
        incroci.Punti.clear();
        Trovati.clear();
        PercorriRiga(RigheAperto.Righe[RigheAperto.Riga(y)], Aperti, [&](int id) {
            const Lato& l = Aperti[id];
            if (l.MinY() <= y && y <= l.MaxY() && std::min(l.XA, l.XB) <= x + 1e-6)
                Trovati.push_back(id);
        });
        // The crossings are merged in the order the edges joined the open boundary.
        std::sort(Trovati.begin(), Trovati.end(),
                  [&](int a, int b) { return Aperti[a].Seq < Aperti[b].Seq; });
        for (int id : Trovati) {
            const Lato& l = Aperti[id];
            incroci.Aggiungi(l.XA, l.YA, l.XB, l.YB);
        }
        return incroci.Conta() % 2 == 1;
    }

    // --- the candidate triangle against the edge list ---
    bool Rifiuta(int a, int b, int c, const double t[6]) {
        if (Fronte::LatiSovrapposti(t))
            return true;
        const double minY = std::min({t[1], t[3], t[5]}), maxY = std::max({t[1], t[3], t[5]});
        const double maxX = std::max({t[0], t[2], t[4]});
        ++Timbro;
        bool rifiutato = false;
        // The walk of the list stops at the first edge whose XA exceeds maxX. Edges before
        // it have XA <= maxX; an edge after it can only be out of XA order by a hair, so the
        // positions are compared only for edges that close to maxX.
        int fine = -1;
        auto primaDellaFine = [&](int id) {
            const double xa = Lati[id].XA;
            if (xa > maxX)
                return false;
            if (xa <= maxX - 1e-6)
                return true;
            if (fine < 0)
                fine = Ordine.PrimoMaggiore(maxX);
            return Ordine.Posizione(id) < fine;
        };
        for (int r = RigheLati.Riga(minY), ultima = RigheLati.Riga(maxY); r <= ultima && !rifiutato;
             ++r)
            PercorriRiga(RigheLati.Righe[r], Lati, [&](int id) {
                if (rifiutato || Visti[id] == Timbro)
                    return;
                Visti[id] = Timbro;
                const Lato& l = Lati[id];
                if (l.MaxY() < minY || l.MinY() > maxY || !primaDellaFine(id))
                    return;
                const bool condivide[3] = {l.A == a || l.A == b || l.B == a || l.B == b,
                                           l.A == a || l.A == c || l.B == a || l.B == c,
                                           l.A == b || l.A == c || l.B == b || l.B == c};
                rifiutato = Fronte::LatoRifiuta(t, l.XA, l.YA, l.XB, l.YB, condivide,
                                                l.A != a && l.A != b && l.A != c,
                                                l.B != a && l.B != b && l.B != c);
            });
        return rifiutato;
    }

    // A point of the model that the triangle would leave out for good (PuntoCoperto).
    bool CopreUnPunto(const Lato& lato, int terzo, const double t[6]) const {
        const double xMin = std::min({t[0], t[2], t[4]}) - Tol;
        const double xMax = std::max({t[0], t[2], t[4]}) + Tol;
        const double yMin = std::min({t[1], t[3], t[5]}) - Tol;
        const double yMax = std::max({t[1], t[3], t[5]}) + Tol;
        return Griglia.Qualcuno(xMin, xMax, yMin, yMax, [&](const GrigliaPunti::Voce& p) {
            return p.X >= xMin && p.X <= xMax && p.Y >= yMin && p.Y <= yMax && p.Nome != lato.A &&
                   p.Nome != lato.B && p.Nome != terzo && Fronte::PuntoCoperto(t, p.X, p.Y);
        });
    }

    void CercaCandidati(const Lato& lato, double xm, double ym, double r, double minimo) {
        Candidati.clear();
        // A candidate scores below r, so |PM| < (r + d) / 3 (triangle inequality); the
        // box keeps a margin for rounding, and nothing west of the sweep is offered.
        const double d = CalcolaDistanza2D(lato.XA, lato.YA, lato.XB, lato.YB);
        const double h = (r + d) / 3 * (1 + 1e-9) + 1e-6;
        const double ovest = Spazzata < int(Nodi.size()) ? Nodi[Spazzata].X - 1e-6 : xm + h;
        Griglia.Percorri(
            std::max(xm - h, ovest), xm + h, ym - h, ym + h, [&](const GrigliaPunti::Voce& p) {
                if (p.Indice < Spazzata || !(std::abs(p.Y - ym) < r) || p.Nome == lato.A ||
                    p.Nome == lato.B)
                    return;
                const double s =
                    Fronte::Punteggio(p.X, p.Y, xm, ym, lato.XA, lato.YA, lato.XB, lato.YB);
                if (minimo <= s && s < r)
                    Candidati.push_back({p.Indice, s});
            });
        std::sort(Candidati.begin(), Candidati.end(),
                  [](const Candidato& p, const Candidato& q) { return p.Indice < q.Indice; });
        OrdinaPerScambio(Candidati, [](const Candidato& c) { return c.Punteggio; });
    }

    // The point that closes the edge's triangle, -1 when the rings grew past the limit.
    int CercaTerzoVertice(const Lato& lato) {
        const double d = CalcolaDistanza2D(lato.XA, lato.YA, lato.XB, lato.YB);
        // A zero-length edge would search rings of radius 0 for ever.
        if (d == 0)
            return -1;
        const double fattore = d < 0.5 ? 6 : 4;
        const double xm = (lato.XA + lato.XB) / 2, ym = (lato.YA + lato.YB) / 2;
        double minimo = -0.001, potenza = 1;
        while (true) {
            potenza *= fattore;
            const double r = potenza * d;
            while (Spazzata < int(Nodi.size()) && Nodi[Spazzata].X < lato.XA)
                ++Spazzata;
            CercaCandidati(lato, xm, ym, r, minimo);
            minimo = r - 1e-6;
            for (const Candidato& c : Candidati) {
                const Nodo& p = Nodi[c.Indice];
                if (!DentroAperto((xm + p.X) / 2, (ym + p.Y) / 2))
                    continue;
                const double t[6] = {lato.XA, lato.YA, lato.XB, lato.YB, p.X, p.Y};
                if (!Rifiuta(lato.A, lato.B, p.Nome, t) && !CopreUnPunto(lato, p.Nome, t))
                    return c.Indice;
            }
            // A vertex found in the last ring still counts: a triangle beats a failure.
            if (r > RaggioMassimo)
                return -1;
        }
    }

    bool RegistraTriangolo(const Lato& lato, int terzo,
                           std::vector<TriangoloFronte>& triangoli) const {
        const Nodo& c = Nodi[terzo];
        const double x[3] = {lato.XA, lato.XB, c.X}, y[3] = {lato.YA, lato.YB, c.Y};
        const double z[3] = {lato.ZA, lato.ZB, c.Z};
        const int nomi[3] = {lato.A, lato.B, c.Nome};
        if (!(CalcolaAreaTriangolo3D(x[0], y[0], 0, x[1], y[1], 0, x[2], y[2], 0) > 0 &&
              CalcolaAreaTriangolo3D(x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]) > 0))
            return false;
        int o[3];
        Fronte::Orienta(o, x, y);
        triangoli.push_back({Nomi[nomi[o[0]]], Nomi[nomi[o[1]]], Nomi[nomi[o[2]]], x[o[0]], y[o[0]],
                             z[o[0]], x[o[1]], y[o[1]], z[o[1]], x[o[2]], y[o[2]], z[o[2]], Quota});
        return true;
    }

    // An edge that received a triangle: boundary and one-sided edges are done, two-sided
    // ones wait for their second triangle as one-sided edges of the front.
    void AggiornaLato(int id) {
        Lato& lato = Lati[id];
        if (lato.Tipo == 'D' || lato.Tipo == 'V') {
            lato.Tipo = 'S';
            AggiungiAperto(lato, true);
        } else {
            TogliLato(id);
            TogliAperto(lato.A, lato.B);
        }
    }

    void AggiornaLatoNuovo(int nome, double x, double y, double z, int terzo) {
        const int trovato = CercaLato(nome, Nodi[terzo].Nome);
        if (trovato >= 0) {
            AggiornaLato(trovato);
            return;
        }
        const Nodo& c = Nodi[terzo];
        Lato nuovo = c.X < x ? Lato{c.Nome, nome, c.X, c.Y, c.Z, x, y, z, 'S'}
                             : Lato{nome, c.Nome, x, y, z, c.X, c.Y, c.Z, 'S'};
        InserisciLato(nuovo, Ordine.PrimoMaggiore(nuovo.XA));
        Visti.resize(Lati.size(), 0);
        AggiungiAperto(nuovo, true);
    }

    QString Quota;
    QHash<QString, int> Numeri;
    std::vector<QString> Nomi;
    std::vector<Nodo> Nodi;
    GrigliaPunti Griglia;
    int Spazzata = 0;

    std::vector<Lato> Lati;
    ListaOrdinata Ordine;
    IndiceCoppie LatiPerNomi;
    std::vector<int> LatiProssimo;
    std::vector<int> LatiLiberi;
    RigheNord RigheLati;
    std::vector<quint32> Visti;
    quint32 Timbro = 0;

    std::vector<Lato> Aperti;
    IndiceCoppie ApertiPerNomi;
    std::vector<int> ApertiProssimo;
    std::vector<int> ApertiLiberi;
    qint64 ProssimoAperto = 0;
    RigheNord RigheAperto;

    std::vector<Candidato> Candidati;
    std::vector<int> Trovati;
    Fronte::Incroci IncrociProva{0, 0, {}};

  public:
    void PreparaVisti() { Visti.assign(Lati.size(), 0); }
};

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
    // Sides AB, AC, BC.
    static constexpr int Lati[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    int conta = 0;
    for (int s = 0; s < 3; ++s)
        if (!condivide[s])
            conta += ContaIncroci(lxa, lya, lxb, lyb, t[2 * Lati[s][0]], t[2 * Lati[s][0] + 1],
                                  t[2 * Lati[s][1]], t[2 * Lati[s][1] + 1]);
    if (conta > 0)
        return true;
    return (provaInizio && EstremoDentro(lxa, lya, t)) || (provaFine && EstremoDentro(lxb, lyb, t));
}

bool LatiSovrapposti(const double t[6]) {
    const double xa = t[0], ya = t[1], xb = t[2], yb = t[3], xc = t[4], yc = t[5];
    return ContaIncroci(xc, yc, xb, yb, xc, yc, xa, ya) > 1 ||
           ContaIncroci(xb, yb, xc, yc, xb, yb, xa, ya) > 1 ||
           ContaIncroci(xa, ya, xb, yb, xa, ya, xc, yc) > 1;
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
    return CalcolaDistanza2D(x, y, xm, ym) + CalcolaDistanza2D(x, y, xa, ya) +
           CalcolaDistanza2D(x, y, xb, yb);
}

void Orienta(int ordine[3], const double x[3], const double y[3]) {
    const int f = x[2] >= x[1] ? 2 : 1, n = 3 - f;
    const double dx = x[f] - x[0];
    bool sopra;
    if (dx > 0)
        sopra = y[0] + (y[f] - y[0]) * (x[n] - x[0]) / dx <= y[n];
    else // F straight above or below A: the sign of the plan cross product decides
        sopra = (x[f] - x[0]) * (y[n] - y[0]) - (y[f] - y[0]) * (x[n] - x[0]) >= 0;
    ordine[0] = 0;
    ordine[1] = sopra ? f : n;
    ordine[2] = sopra ? n : f;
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
    std::stable_sort(punti.begin(), punti.end(),
                     [](const IPunti& a, const IPunti& b) { return a.X < b.X; });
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
                     std::vector<ICont>& lati, const QString& quota,
                     std::vector<TriangoloFronte>& triangoli,
                     const std::function<bool(int)>& avanzamento, QString& nomeA, QString& nomeB) {
    Triangolatore triangolatore(punti, aperto, lati, quota);
    triangolatore.PreparaVisti();
    const int esito = triangolatore.Esegui(triangoli, avanzamento, nomeA, nomeB);
    triangolatore.RestituisciListe(aperto, lati);
    return esito;
}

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
    QString nomeA, nomeB;
    std::vector<TriangoloFronte> fatti;
    const int esito = TriangolaModello(punti, aperto, lati, quota, fatti, {}, nomeA, nomeB);
    for (const TriangoloFronte& f : fatti) {
        ITri t;
        t.VERTICE_A = f.NomeA, t.XA = f.XA, t.YA = f.YA, t.ZA = f.ZA;
        t.VERTICE_B = f.NomeB, t.XB = f.XB, t.YB = f.YB, t.ZB = f.ZB;
        t.VERTICE_C = f.NomeC, t.XC = f.XC, t.YC = f.YC, t.ZC = f.ZC;
        t.QUOTA = f.Quota;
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

void MostraTriangolazioneFallita(const QString& nomeA, const QString& nomeB) {
    MostraMessaggio(MessaggioTriangolazioneFallita(nomeA, nomeB), MB_OK | MB_ICONWARNING);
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
