#include "foundation/CADBSpline.h"

#include <algorithm>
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

    // The chords from `a` (already in the chain) to `b` over [ua, ub] of span k.
    void Dividi(size_t k, double ua, const PuntoXYZ& a, double ub, const PuntoXYZ& b,
                int profondita) {
        const double um = (ua + ub) / 2;
        const PuntoXYZ m = V.Punto(k, um);
        if (profondita < ProfonditaMassima && DistanzaDaCorda(m, a, b) > Tolleranza) {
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
