#include "survey/volumes/VELCellaInserimento.h"

#include "foundation/CADGeometria.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Punto = TriangolazioneCella::Punto;

// a + b as the rounded sum and its exact error.
void SommaEsatta(double a, double b, double& somma, double& errore) {
    somma = a + b;
    const double bv = somma - a, av = somma - bv;
    errore = (a - av) + (b - bv);
}

// The exact sign of the sum of up to twelve numbers: they are added into an expansion (a sum
// of numbers whose bits do not overlap, smallest first) one at a time, without rounding;
// the sign is that of its largest part.
int SegnoDellaSomma(const double* termini, int n) {
    double parti[12];
    int m = 0;
    for (int i = 0; i < n; ++i) {
        double q = termini[i];
        for (int j = 0; j < m; ++j)
            SommaEsatta(q, parti[j], q, parti[j]);
        parti[m++] = q;
    }
    for (int j = m - 1; j >= 0; --j)
        if (parti[j] != 0)
            return parti[j] > 0 ? 1 : -1;
    return 0;
}

// Which way c lies from the line a -> b: 1 on the left, -1 on the right, 0 on it, exactly.
// The rounded determinant answers when it exceeds its error bound; otherwise its six
// products are summed exactly, each as its rounded value and its error.
int Orientamento(const Punto& a, const Punto& b, const Punto& c) {
    constexpr double LimiteErrore = 3.3306690738754716e-16; // (3 + 16 eps) eps
    const double sinistra = (b.X - a.X) * (c.Y - a.Y), destra = (b.Y - a.Y) * (c.X - a.X);
    const double d = sinistra - destra;
    const double limite = LimiteErrore * (std::abs(sinistra) + std::abs(destra));
    if (d > limite || -d > limite)
        return d > 0 ? 1 : -1;
    double termini[12];
    int n = 0;
    const auto prodotto = [&](double u, double v) {
        const double p = u * v;
        termini[n++] = p;
        termini[n++] = std::fma(u, v, -p);
    };
    prodotto(a.X, b.Y), prodotto(-a.Y, b.X);
    prodotto(b.X, c.Y), prodotto(-b.Y, c.X);
    prodotto(c.X, a.Y), prodotto(-c.Y, a.X);
    return SegnoDellaSomma(termini, n);
}

// Whether d lies inside the circle through a, b, c (counter-clockwise) beyond doubt: the
// rounded determinant exceeds its error bound. A flip made only on such an answer is a true
// Delaunay flip, and a run of them always ends.
bool SicuramenteNelCerchio(const Punto& a, const Punto& b, const Punto& c, const Punto& d) {
    constexpr double LimiteErrore = 1.1102230246251577e-15; // (10 + 96 eps) eps
    const double adx = a.X - d.X, ady = a.Y - d.Y, bdx = b.X - d.X, bdy = b.Y - d.Y;
    const double cdx = c.X - d.X, cdy = c.Y - d.Y;
    const double bc = bdx * cdy - cdx * bdy, ca = cdx * ady - adx * cdy, ab = adx * bdy - bdx * ady;
    const double la = adx * adx + ady * ady, lb = bdx * bdx + bdy * bdy, lc = cdx * cdx + cdy * cdy;
    const double det = la * bc + lb * ca + lc * ab;
    const double permanente = (std::abs(bdx * cdy) + std::abs(cdx * bdy)) * la +
                              (std::abs(cdx * ady) + std::abs(adx * cdy)) * lb +
                              (std::abs(adx * bdy) + std::abs(bdx * ady)) * lc;
    return det > LimiteErrore * permanente;
}

class Inserimento {
  public:
    explicit Inserimento(const std::vector<Punto>& punti) : P(punti) {}
    std::vector<std::array<int, 3>> Esegui();

  private:
    // V counter-clockwise; N[k] the triangle across the side opposite V[k], -1 on the border.
    struct Triangolo {
        std::array<int, 3> V, N;
    };
    int Orienta(int a, int b, int c) const {
        return Orientamento(P[size_t(a)], P[size_t(b)], P[size_t(c)]);
    }
    int Opposto(int t, int a, int b) const;
    void Collega(int t, int k, int u);
    int Nuovo(int a, int b, int c);
    void Ruota(int t, int k);
    std::optional<int> LatoDellaCella(int i) const;
    bool SpezzaBordo(int i, int inizio, int fine);
    bool DividiBordo(int t, int k, int i);
    void InserisciDentro(int i);
    std::pair<int, int> Cerca(int i);
    void Dividi(int t, int i);
    void DividiLato(int t, int k, int i);
    void Legalizza(int t, int k);
    void LegalizzaTutti();

    const std::vector<Punto>& P;
    std::vector<Triangolo> T;
    std::vector<std::pair<int, int>> DaControllare; // (triangle, side opposite the new point)
    int Ultimo = 0;
    unsigned Giro = 0; // varies the side a walk tries first, so that it cannot cycle
};

int Inserimento::Opposto(int t, int a, int b) const {
    const std::array<int, 3>& v = T[size_t(t)].V;
    for (int k = 0; k < 3; ++k)
        if (v[size_t(k)] != a && v[size_t(k)] != b)
            return k;
    return 0;
}

// The side of t opposite V[k] faces u, and u's side with the same ends faces t.
void Inserimento::Collega(int t, int k, int u) {
    T[size_t(t)].N[size_t(k)] = u;
    if (u < 0)
        return;
    const std::array<int, 3>& v = T[size_t(t)].V;
    T[size_t(u)].N[size_t(Opposto(u, v[size_t((k + 1) % 3)], v[size_t((k + 2) % 3)]))] = t;
}

int Inserimento::Nuovo(int a, int b, int c) {
    T.push_back({{a, b, c}, {-1, -1, -1}});
    return int(T.size()) - 1;
}

// The vertices of t turned so that the one at k comes first.
void Inserimento::Ruota(int t, int k) {
    Triangolo& r = T[size_t(t)];
    std::rotate(r.V.begin(), r.V.begin() + k, r.V.end());
    std::rotate(r.N.begin(), r.N.begin() + k, r.N.end());
}

std::vector<std::array<int, 3>> Inserimento::Esegui() {
    if (P.size() < 3)
        return {};
    const int verso = Orienta(0, 1, 2);
    if (verso == 0)
        return {};
    Nuovo(0, verso > 0 ? 1 : 2, verso > 0 ? 2 : 1);
    // The points on the sides first, each side from its start: the border edge each splits
    // is then the one from the last of them to the side's end, found among few triangles.
    std::vector<std::vector<std::pair<double, int>>> sulLato(3);
    std::vector<int> dentro;
    for (int i = 3; i < int(P.size()); ++i) {
        const std::optional<int> lato = LatoDellaCella(i);
        if (!lato) {
            dentro.push_back(i);
            continue;
        }
        const Punto& a = P[size_t(*lato)];
        const Punto& b = P[size_t((*lato + 1) % 3)];
        sulLato[size_t(*lato)].push_back(
            {(P[size_t(i)].X - a.X) * (b.X - a.X) + (P[size_t(i)].Y - a.Y) * (b.Y - a.Y), i});
    }
    for (int lato = 0; lato < 3; ++lato) {
        std::sort(sulLato[size_t(lato)].begin(), sulLato[size_t(lato)].end());
        int precedente = lato;
        for (const auto& [distanza, i] : sulLato[size_t(lato)]) {
            if (SpezzaBordo(i, precedente, (lato + 1) % 3))
                precedente = i;
            else
                InserisciDentro(i);
        }
    }
    // The inner points in rows, each row walked the other way from the last: each is looked
    // for from the triangle of the one before, a few steps away.
    double x0 = P[0].X, x1 = P[0].X, y0 = P[0].Y, y1 = P[0].Y;
    for (int k = 1; k < 3; ++k) {
        x0 = std::min(x0, P[size_t(k)].X), x1 = std::max(x1, P[size_t(k)].X);
        y0 = std::min(y0, P[size_t(k)].Y), y1 = std::max(y1, P[size_t(k)].Y);
    }
    const int righe = std::max(1, int(std::sqrt(double(dentro.size()) / 2)));
    const auto riga = [&](int i) {
        return std::clamp(int((P[size_t(i)].Y - y0) / (y1 - y0) * righe), 0, righe - 1);
    };
    std::sort(dentro.begin(), dentro.end(), [&](int i, int j) {
        const int ri = riga(i), rj = riga(j);
        if (ri != rj)
            return ri < rj;
        const double xi = P[size_t(i)].X, xj = P[size_t(j)].X;
        return ri % 2 == 0 ? std::pair(xi, i) < std::pair(xj, j)
                           : std::pair(xj, i) < std::pair(xi, j);
    });
    for (int i : dentro)
        InserisciDentro(i);
    std::vector<std::array<int, 3>> fatti;
    fatti.reserve(T.size());
    for (const Triangolo& t : T)
        fatti.push_back(t.V);
    return fatti;
}

// The side of the cell (k from corner k to the next) the point lies on by the tolerance, as
// the front's border takes it; the nearest where it lies on two.
std::optional<int> Inserimento::LatoDellaCella(int i) const {
    const Punto& p = P[size_t(i)];
    std::optional<int> trovato;
    double minima = 0;
    for (int k = 0; k < 3; ++k) {
        const Punto& a = P[size_t(k)];
        const Punto& b = P[size_t((k + 1) % 3)];
        if (!PuntoSulSegmento(p.X, p.Y, a.X, a.Y, b.X, b.Y))
            continue;
        const double d = CalcolaDistanzaPuntoSegmento(p.X, p.Y, a.X, a.Y, b.X, b.Y);
        if (!trovato || d < minima)
            trovato = k, minima = d;
    }
    return trovato;
}

// The border edge between the two points split at the point, if the edge is there and both
// halves turn the right way.
bool Inserimento::SpezzaBordo(int i, int inizio, int fine) {
    for (int t = 0; t < int(T.size()); ++t)
        for (int k = 0; k < 3; ++k) {
            const Triangolo& r = T[size_t(t)];
            const int a = r.V[size_t((k + 1) % 3)], b = r.V[size_t((k + 2) % 3)];
            if (r.N[size_t(k)] < 0 && std::minmax(a, b) == std::minmax(inizio, fine))
                return DividiBordo(t, k, i);
        }
    return false;
}

// The border side of t opposite V[k] split at the point, where both halves turn the right
// way: the point lies a hair off the side, inside or outside the cell.
bool Inserimento::DividiBordo(int t, int k, int i) {
    Ruota(t, k);
    const std::array<int, 3> v = T[size_t(t)].V;
    if (Orienta(v[0], v[1], i) <= 0 || Orienta(v[0], i, v[2]) <= 0)
        return false;
    DividiLato(t, 0, i);
    return true;
}

void Inserimento::InserisciDentro(int i) {
    const auto [t, k] = Cerca(i);
    if (t < 0)
        return;
    if (k < 0) {
        Dividi(t, i);
        return;
    }
    // On a side, or outside a border side by a hair: where the halves would not turn the
    // right way, the point stays out.
    if (T[size_t(t)].N[size_t(k)] < 0) {
        DividiBordo(t, k, i);
        return;
    }
    DividiLato(t, k, i);
}

// The triangle the point lies in and -1, or the triangle and the side (opposite V[k]) it
// lies on, or beyond on the border; (-1, -1) where it lies on a vertex or nowhere.
std::pair<int, int> Inserimento::Cerca(int i) {
    constexpr int Oltre = -2;
    const auto esito = [&](int t) -> std::pair<int, int> {
        const std::array<int, 3>& v = T[size_t(t)].V;
        int zeri = 0, lato = -1;
        for (int k = 0; k < 3; ++k) {
            const int o = Orienta(v[size_t((k + 1) % 3)], v[size_t((k + 2) % 3)], i);
            if (o < 0)
                return {Oltre, k};
            if (o == 0)
                ++zeri, lato = k;
        }
        if (zeri >= 2)
            return {-1, -1};
        return {t, lato};
    };
    // The walk: to the neighbour across the first side the point lies beyond. It stops at
    // the border, where the point may still lie in a triangle beyond a notch of the border
    // (a point of a side a hair inside it), and after more steps than triangles.
    int t = std::min(Ultimo, int(T.size()) - 1);
    const int passiMassimi = 3 * int(T.size()) + 16;
    for (int passo = 0; passo < passiMassimi && t >= 0; ++passo) {
        const std::array<int, 3>& v = T[size_t(t)].V;
        int oltre = -1;
        ++Giro;
        for (int j = 0; j < 3 && oltre < 0; ++j) {
            const int k = int((Giro + unsigned(j)) % 3);
            if (Orienta(v[size_t((k + 1) % 3)], v[size_t((k + 2) % 3)], i) < 0)
                oltre = k;
        }
        if (oltre < 0)
            return esito(t);
        t = T[size_t(t)].N[size_t(oltre)];
    }
    // Every triangle in turn; where none holds the point, the first border side it lies
    // beyond.
    std::pair<int, int> fuori{-1, -1};
    for (int u = 0; u < int(T.size()); ++u) {
        const std::pair<int, int> e = esito(u);
        if (e.first != Oltre)
            return e;
        for (int k = 0; k < 3 && fuori.first < 0; ++k) {
            const std::array<int, 3>& v = T[size_t(u)].V;
            if (T[size_t(u)].N[size_t(k)] < 0 &&
                Orienta(v[size_t((k + 1) % 3)], v[size_t((k + 2) % 3)], i) < 0)
                fuori = {u, k};
        }
    }
    return fuori;
}

// The point strictly inside t: three triangles about it.
void Inserimento::Dividi(int t, int i) {
    const auto [a, b, c] = T[size_t(t)].V;
    const auto [na, nb, nc] = T[size_t(t)].N;
    const int t1 = Nuovo(b, c, i), t2 = Nuovo(c, a, i);
    T[size_t(t)].V = {a, b, i};
    Collega(t, 2, nc), Collega(t, 0, t1), Collega(t, 1, t2);
    Collega(t1, 2, na), Collega(t1, 0, t2);
    Collega(t2, 2, nb);
    Ultimo = t;
    DaControllare = {{t, 2}, {t1, 2}, {t2, 2}};
    LegalizzaTutti();
}

// The point on the side of t opposite V[k]: t and the triangle across, if any, in two each.
void Inserimento::DividiLato(int t, int k, int i) {
    Ruota(t, k);
    const auto [o, a, b] = T[size_t(t)].V;
    const auto [u, na, nb] = T[size_t(t)].N; // across (a, b), (b, o), (o, a)
    const int t1 = Nuovo(o, i, b);
    T[size_t(t)].V = {o, a, i};
    Collega(t, 2, nb), Collega(t, 1, t1);
    Collega(t1, 1, na);
    Collega(t, 0, -1), Collega(t1, 0, -1);
    DaControllare = {{t, 2}, {t1, 1}};
    if (u >= 0) {
        Ruota(u, Opposto(u, a, b));
        const int d = T[size_t(u)].V[0];                            // u is (d, b, a)
        const int nua = T[size_t(u)].N[1], nub = T[size_t(u)].N[2]; // across (a, d), (d, b)
        const int u1 = Nuovo(d, i, a);
        T[size_t(u)].V = {d, b, i};
        Collega(u, 2, nub), Collega(u, 1, u1);
        Collega(u1, 1, nua);
        Collega(u, 0, t1), Collega(u1, 0, t);
        DaControllare.push_back({u, 2});
        DaControllare.push_back({u1, 1});
    }
    Ultimo = t;
    LegalizzaTutti();
}

// The sides waiting to be checked, each in turn, and those a flip puts after them.
void Inserimento::LegalizzaTutti() {
    while (!DaControllare.empty()) {
        const auto [t, k] = DaControllare.back();
        DaControllare.pop_back();
        Legalizza(t, k);
    }
}

// The side of t opposite its new point V[k] flipped where the point across lies surely in
// t's circle and the two triangles make a convex quadrilateral; the two sides beyond then
// in turn.
void Inserimento::Legalizza(int t, int k) {
    const int u = T[size_t(t)].N[size_t(k)];
    if (u < 0)
        return;
    Ruota(t, k);
    const auto [p, a, b] = T[size_t(t)].V;
    const int ku = Opposto(u, a, b);
    Ruota(u, ku);
    const int d = T[size_t(u)].V[0]; // u is (d, b, a)
    if (!SicuramenteNelCerchio(P[size_t(p)], P[size_t(a)], P[size_t(b)], P[size_t(d)]) ||
        Orienta(p, a, d) <= 0 || Orienta(p, d, b) <= 0)
        return;
    const int ta = T[size_t(t)].N[1], tb = T[size_t(t)].N[2]; // across (b, p), (p, a)
    const int ub = T[size_t(u)].N[1], ua = T[size_t(u)].N[2]; // across (a, d), (d, b)
    T[size_t(t)].V = {p, a, d};
    T[size_t(u)].V = {p, d, b};
    Collega(t, 0, ub), Collega(t, 2, tb), Collega(t, 1, u);
    Collega(u, 0, ua), Collega(u, 1, ta);
    DaControllare.push_back({t, 0});
    DaControllare.push_back({u, 0});
}

} // namespace

std::vector<std::array<int, 3>>
TriangolaCellaPerInserimento(const std::vector<TriangolazioneCella::Punto>& punti) {
    return Inserimento(punti).Esegui();
}
