#include "foundation/CADBSpline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int CordeMinimePerIntervallo = 4;
// Halving a chord more often than this stops (at most 4096 chords a knot span): a damaged
// file's curve cannot make millions of points.
constexpr int ProfonditaMassima = 10;
// Nor can a tolerance below what doubles resolve at the curve's size.
constexpr double TolleranzaRelativaMinima = 1e-12;

bool Finito(const PuntoXYZ& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

bool Valida(const CurvaBSpline& c) {
    const size_t n = c.Controllo.size();
    const size_t p = static_cast<size_t>(std::max(c.Grado, 0));
    if (c.Grado < 1 || n < p + 1 || c.Nodi.size() != n + p + 1)
        return false;
    if (!c.Pesi.empty() && c.Pesi.size() != n)
        return false;
    if (!std::all_of(c.Nodi.begin(), c.Nodi.end(), [](double u) { return std::isfinite(u); }) ||
        !std::is_sorted(c.Nodi.begin(), c.Nodi.end()))
        return false;
    if (!(c.Nodi[n] > c.Nodi[p]))
        return false;
    if (!std::all_of(c.Controllo.begin(), c.Controllo.end(), Finito))
        return false;
    return std::all_of(c.Pesi.begin(), c.Pesi.end(),
                       [](double w) { return std::isfinite(w) && w > 0; });
}

// The curve at `u` of the span [Nodi[k], Nodi[k+1]) by de Boor's scheme, in homogeneous
// coordinates when the curve is rational.
class ValutatoreBSpline {
  public:
    explicit ValutatoreBSpline(const CurvaBSpline& curva) : C(curva), Lavoro(curva.Grado + 1) {}

    PuntoXYZ Punto(size_t k, double u) {
        const int p = C.Grado;
        for (int j = 0; j <= p; ++j) {
            const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
            const double w = C.Pesi.empty() ? 1.0 : C.Pesi[i];
            const PuntoXYZ& q = C.Controllo[i];
            Lavoro[static_cast<size_t>(j)] = {q.X * w, q.Y * w, q.Z * w, w};
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const size_t i = k - static_cast<size_t>(p) + static_cast<size_t>(j);
                const double denominatore = C.Nodi[i + static_cast<size_t>(p - r) + 1] - C.Nodi[i];
                const double a = denominatore > 0 ? (u - C.Nodi[i]) / denominatore : 0;
                Omogeneo& d = Lavoro[static_cast<size_t>(j)];
                const Omogeneo& prima = Lavoro[static_cast<size_t>(j - 1)];
                d.X = (1 - a) * prima.X + a * d.X;
                d.Y = (1 - a) * prima.Y + a * d.Y;
                d.Z = (1 - a) * prima.Z + a * d.Z;
                d.W = (1 - a) * prima.W + a * d.W;
            }
        const Omogeneo& d = Lavoro[static_cast<size_t>(p)];
        return {d.X / d.W, d.Y / d.W, d.Z / d.W};
    }

  private:
    struct Omogeneo {
        double X, Y, Z, W;
    };
    const CurvaBSpline& C;
    std::vector<Omogeneo> Lavoro;
};

double DistanzaDaCorda(const PuntoXYZ& p, const PuntoXYZ& a, const PuntoXYZ& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, dz = b.Z - a.Z;
    const double l2 = dx * dx + dy * dy + dz * dz;
    double t = l2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy + (p.Z - a.Z) * dz) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy, p.Z - a.Z - t * dz);
}

class Appiattitore {
  public:
    Appiattitore(const CurvaBSpline& curva, double tolleranza, std::vector<PuntoXYZ>& punti)
        : V(curva), Tolleranza(tolleranza), Punti(punti) {}

    // The chords from `a` (already in the chain) to `b` over [ua, ub] of span k. The curve
    // strays farthest from a chord near, not always at, the middle of its parameters: a
    // quarter either side of it is looked at too.
    void Dividi(size_t k, double ua, const PuntoXYZ& a, double ub, const PuntoXYZ& b,
                int profondita) {
        const double um = (ua + ub) / 2;
        const PuntoXYZ m = V.Punto(k, um);
        const auto lontano = [&](double u) {
            return DistanzaDaCorda(V.Punto(k, u), a, b) > Tolleranza;
        };
        if (profondita < ProfonditaMassima && (DistanzaDaCorda(m, a, b) > Tolleranza ||
                                               lontano((ua + um) / 2) || lontano((um + ub) / 2))) {
            Dividi(k, ua, a, um, m, profondita + 1);
            Dividi(k, um, m, ub, b, profondita + 1);
            return;
        }
        Punti.push_back(b);
    }

    ValutatoreBSpline V;

  private:
    const double Tolleranza;
    std::vector<PuntoXYZ>& Punti;
};

} // namespace

std::vector<PuntoXYZ> AppiattisciBSpline(const CurvaBSpline& curva, double tolleranza) {
    std::vector<PuntoXYZ> punti;
    if (!Valida(curva))
        return punti;
    const size_t p = static_cast<size_t>(curva.Grado);
    const size_t n = curva.Controllo.size();
    double misura = 0;
    for (const PuntoXYZ& q : curva.Controllo)
        misura = std::max({misura, std::abs(q.X), std::abs(q.Y), std::abs(q.Z)});
    Appiattitore appiattitore(curva, std::max(tolleranza, misura * TolleranzaRelativaMinima),
                              punti);
    bool primo = true;
    for (size_t k = p; k < n; ++k) {
        const double u0 = curva.Nodi[k], u1 = curva.Nodi[k + 1];
        if (!(u1 > u0))
            continue;
        PuntoXYZ a = appiattitore.V.Punto(k, u0);
        if (primo)
            punti.push_back(a);
        primo = false;
        for (int s = 1; s <= CordeMinimePerIntervallo; ++s) {
            const double ua = u0 + (u1 - u0) * (s - 1) / CordeMinimePerIntervallo;
            // The span's end is the curve's value from the left: the next span's first point.
            const double ub =
                s == CordeMinimePerIntervallo ? u1 : u0 + (u1 - u0) * s / CordeMinimePerIntervallo;
            const PuntoXYZ b = appiattitore.V.Punto(k, ub);
            appiattitore.Dividi(k, ua, a, ub, b, 0);
            a = b;
        }
    }
    return punti;
}

namespace {

PuntoXYZ Differenza(const PuntoXYZ& a, const PuntoXYZ& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

PuntoXYZ Combinazione(double a, const PuntoXYZ& p, double b, const PuntoXYZ& q) {
    return {a * p.X + b * q.X, a * p.Y + b * q.Y, a * p.Z + b * q.Z};
}

PuntoXYZ Per(const PuntoXYZ& v, double k) {
    return {v.X * k, v.Y * k, v.Z * k};
}

double Lunghezza(const PuntoXYZ& v) {
    return std::hypot(v.X, v.Y, v.Z);
}

double AreaParallelogramma(const PuntoXYZ& a, const PuntoXYZ& b) {
    return Lunghezza({a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X});
}

// The direction of the curve at an end, from the five points nearest it: the chords there,
// extended past the end as straight continuations, weighed by how much they turn.
PuntoXYZ TangenteStimata(const std::vector<PuntoXYZ>& p, bool allaFine) {
    const size_t m = p.size();
    if (m < 3)
        return Differenza(p[m - 1], p[0]);
    // q[k] is the chord into point k (k = 1 .. m - 1), two extended on each side.
    std::vector<PuntoXYZ> q(m + 3);
    const auto corda = [&](long k) -> PuntoXYZ& { return q[static_cast<size_t>(k + 1)]; };
    for (size_t k = 1; k < m; ++k)
        corda(static_cast<long>(k)) = Differenza(p[k], p[k - 1]);
    corda(0) = Combinazione(2, corda(1), -1, corda(2));
    corda(-1) = Combinazione(2, corda(0), -1, corda(1));
    const long n = static_cast<long>(m);
    corda(n) = Combinazione(2, corda(n - 1), -1, corda(n - 2));
    corda(n + 1) = Combinazione(2, corda(n), -1, corda(n - 1));
    const long k = allaFine ? n - 1 : 0;
    const double prima = AreaParallelogramma(corda(k - 1), corda(k));
    const double dopo = AreaParallelogramma(corda(k + 1), corda(k + 2));
    // Straight chords on both sides turn nowhere: halfway between them.
    const double alfa = prima + dopo > 0 ? prima / (prima + dopo) : 0.5;
    return Combinazione(1 - alfa, corda(k), alfa, corda(k + 1));
}

// The tangent as long as the chain of chords: the one given, else the estimated one.
PuntoXYZ TangenteEstremo(const std::vector<PuntoXYZ>& p, const PuntoXYZ* data, bool allaFine,
                         double lunghezza) {
    PuntoXYZ t = data ? *data : PuntoXYZ{};
    if (!(Lunghezza(t) > 0) || !std::isfinite(Lunghezza(t)))
        t = TangenteStimata(p, allaFine);
    if (!(Lunghezza(t) > 0))
        t = allaFine ? Differenza(p.back(), p[p.size() - 2]) : Differenza(p[1], p[0]);
    return Per(t, lunghezza / Lunghezza(t));
}

// The three cubic basis functions not zero at `u`, the start of knot span `k` (Cox-de Boor).
std::array<double, 3> BasiAlNodo(const std::vector<double>& nodi, size_t k, double u) {
    double n[4] = {1, 0, 0, 0}, sinistra[4], destra[4];
    for (int j = 1; j <= 3; ++j) {
        sinistra[j] = u - nodi[k + 1 - static_cast<size_t>(j)];
        destra[j] = nodi[k + static_cast<size_t>(j)] - u;
        double resto = 0;
        for (int r = 0; r < j; ++r) {
            const double denominatore = destra[r + 1] + sinistra[j - r];
            const double t = denominatore != 0 ? n[r] / denominatore : 0;
            n[r] = resto + destra[r + 1] * t;
            resto = sinistra[j - r] * t;
        }
        n[j] = resto;
    }
    return {n[0], n[1], n[2]};
}

} // namespace

CurvaBSpline InterpolaPuntiPassaggio(const std::vector<PuntoXYZ>& punti,
                                     const PuntoXYZ* tangenteInizio, const PuntoXYZ* tangenteFine) {
    std::vector<PuntoXYZ> p;
    for (const PuntoXYZ& q : punti)
        if (Finito(q) && (p.empty() || Lunghezza(Differenza(q, p.back())) > 0))
            p.push_back(q);
    CurvaBSpline curva;
    if (p.size() < 2)
        return curva;
    const size_t m = p.size(), n = m - 1;
    std::vector<double> parametri(m, 0);
    for (size_t k = 1; k < m; ++k)
        parametri[k] = parametri[k - 1] + Lunghezza(Differenza(p[k], p[k - 1]));
    const double lunghezza = parametri.back();
    for (double& u : parametri)
        u /= lunghezza;
    parametri.back() = 1;
    curva.Nodi.assign(4, 0.0);
    curva.Nodi.insert(curva.Nodi.end(), parametri.begin() + 1, parametri.end() - 1);
    curva.Nodi.insert(curva.Nodi.end(), 4, 1.0);
    const std::vector<double>& nodi = curva.Nodi;

    // One equation per control point: the ends, the first derivative at each end, the inner
    // points. Each row holds at most the diagonal and its two neighbours.
    const size_t righe = m + 2;
    std::vector<std::array<double, 3>> a(righe, {0, 0, 0}); // below, on, above the diagonal
    std::vector<PuntoXYZ> b(righe);
    a[0][1] = 1;
    b[0] = p.front();
    a[1][0] = -1, a[1][1] = 1;
    b[1] = Per(TangenteEstremo(p, tangenteInizio, false, lunghezza), nodi[4] / 3);
    for (size_t k = 1; k < n; ++k) {
        a[k + 1] = BasiAlNodo(nodi, k + 3, parametri[k]);
        b[k + 1] = p[k];
    }
    a[righe - 2][1] = -1, a[righe - 2][2] = 1;
    b[righe - 2] = Per(TangenteEstremo(p, tangenteFine, true, lunghezza), (1 - nodi[n + 2]) / 3);
    a[righe - 1][1] = 1;
    b[righe - 1] = p.back();
    // Tridiagonal elimination without pivoting: the rows of a B-spline's basis are totally
    // positive, and the derivative rows add a one to the diagonal.
    for (size_t i = 1; i < righe; ++i) {
        const double f = a[i][0] / a[i - 1][1];
        a[i][1] -= f * a[i - 1][2];
        b[i] = Combinazione(1, b[i], -f, b[i - 1]);
    }
    curva.Controllo.assign(righe, {});
    for (size_t i = righe; i-- > 0;) {
        const PuntoXYZ dopo = i + 1 < righe ? curva.Controllo[i + 1] : PuntoXYZ{};
        curva.Controllo[i] = Per(Combinazione(1, b[i], -a[i][2], dopo), 1 / a[i][1]);
    }
    if (!std::all_of(curva.Controllo.begin(), curva.Controllo.end(), Finito))
        curva.Controllo.clear();
    return curva;
}
