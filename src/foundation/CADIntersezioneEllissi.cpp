#include "foundation/CADIntersezioneEllissi.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "foundation/DivisioneProtetta.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The two full ellipses are conics; the pencil of the two holds degenerate members (pairs of
// lines) through every common point. Each of their lines is cut with the first ellipse, and a
// point that also lies on the second is a candidate. All of it in a frame where the first
// ellipse is centred at the origin with a unit first semi-axis.

namespace {

// Every candidate pass gives at most 3 roots x 2 lines x 2 points.
constexpr int MassimoCandidati = 12;
constexpr double ScartoCentri = 0.001;
constexpr double ToleranzaCerchio = 0.001;
constexpr double ToleranzaArco = 0.002;
constexpr double ScartoDoppio = 0.001;

struct Punto {
    double X = 0, Y = 0;
};

bool ValoreQuasiNullo(double x) {
    return std::abs(x) < TolleranzaGeometrica / 100;
}

struct EllisseNormalizzata {
    double X, Y, A, B, Rotazione;
};

using Matrice3 = std::array<std::array<double, 3>, 3>;

// A plane affine map: (M0, M1) the image of the unit X vector, (M2, M3) that of the unit Y
// vector, (M4, M5) the translation. Each operation acts after the map as it stands.
struct TrasformazioneAffine {
    std::array<double, 6> M{1, 0, 0, 1, 0, 0};

    TrasformazioneAffine& Trasla(double dx, double dy) {
        M[4] += dx;
        M[5] += dy;
        return *this;
    }
    TrasformazioneAffine& Ruota(double angolo) {
        const double c = std::cos(angolo), s = std::sin(angolo);
        for (int i = 0; i < 6; i += 2) {
            const double x = M[i], y = M[i + 1];
            M[i] = c * x - s * y;
            M[i + 1] = s * x + c * y;
        }
        return *this;
    }
    TrasformazioneAffine& Scala(double sx, double sy) {
        for (int i = 0; i < 6; i += 2) {
            M[i] *= sx;
            M[i + 1] *= sy;
        }
        return *this;
    }
    Punto Applica(const Punto& p) const {
        return {p.X * M[0] + p.Y * M[2] + M[4], p.X * M[1] + p.Y * M[3] + M[5]};
    }
};

TrasformazioneAffine EllisseACerchio(const EllisseNormalizzata& e) {
    return TrasformazioneAffine{}.Trasla(-e.X, -e.Y).Ruota(-e.Rotazione).Scala(1 / e.A, 1 / e.B);
}

TrasformazioneAffine CerchioAEllisse(const EllisseNormalizzata& e) {
    return TrasformazioneAffine{}.Scala(e.A, e.B).Ruota(e.Rotazione).Trasla(e.X, e.Y);
}

// A x^2 + 2B xy + C y^2 + 2D x + 2E y + F = 0 as the symmetric matrix ((A B D) (B C E) (D E F)).
Matrice3 CoefficientiConicaEllisse(const EllisseNormalizzata& e) {
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    const double a2 = e.A * e.A, b2 = e.B * e.B;
    const double A = c * c / a2 + s * s / b2;
    const double B = s * c * (1 / a2 - 1 / b2);
    const double C = s * s / a2 + c * c / b2;
    const double D = -(A * e.X + B * e.Y);
    const double E = -(B * e.X + C * e.Y);
    const double F = A * e.X * e.X + 2 * B * e.X * e.Y + C * e.Y * e.Y - 1;
    return {{{A, B, D}, {B, C, E}, {D, E, F}}};
}

Matrice3 MoltiplicaMatrici3(const Matrice3& a, const Matrice3& b) {
    Matrice3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Matrice3 Trasposta(const Matrice3& a) {
    Matrice3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = a[j][i];
    return r;
}

// The conic in the coordinates of the image of the map.
Matrice3 TrasformaConica(const Matrice3& conica, const TrasformazioneAffine& t) {
    const auto& m = t.M;
    const double d = m[3] * m[0] - m[1] * m[2];
    const Matrice3 inversa{{{m[3] / d, -m[2] / d, (m[2] * m[5] - m[3] * m[4]) / d},
                            {-m[1] / d, m[0] / d, (m[1] * m[4] - m[0] * m[5]) / d},
                            {0, 0, 1}}};
    return MoltiplicaMatrici3(Trasposta(inversa), MoltiplicaMatrici3(conica, inversa));
}

// Determinant of the matrix of the three columns.
double Determinante(const std::array<double, 3>& c0, const std::array<double, 3>& c1,
                    const std::array<double, 3>& c2) {
    return c0[0] * (c1[1] * c2[2] - c1[2] * c2[1]) - c1[0] * (c0[1] * c2[2] - c0[2] * c2[1]) +
           c2[0] * (c0[1] * c1[2] - c0[2] * c1[1]);
}

double RadiceCubica(double x) {
    return std::abs(x) < TolleranzaGeometrica ? 0 : std::cbrt(x);
}

// Real roots of k0 + k1 x + k2 x^2.
std::vector<double> RisolviQuadratica(double k0, double k1, double k2) {
    const double disc = k1 * k1 - 4 * k2 * k0;
    if (ValoreQuasiNullo(disc))
        return {-k1 / (2 * k2)};
    if (disc < 0)
        return {};
    const double r = std::sqrt(disc);
    return {(r - k1) / (2 * k2), (-k1 - r) / (2 * k2)};
}

// Real roots of k0 + k1 x + k2 x^2 + k3 x^3.
std::vector<double> RisolviCubica(double k0, double k1, double k2, double k3) {
    const double b = k2 / k3, d = k1 / k3, e = k0 / k3;
    const double q = (2 * b * b * b / 27 - b * d / 3 + e) / 2;
    const double p = (d - b * b / 3) / 3;
    const double disc = q * q + p * p * p;
    std::vector<double> radici;
    if (ValoreQuasiNullo(disc)) {
        if (ValoreQuasiNullo(q)) {
            radici = {0};
        } else {
            const double u = RadiceCubica(-q);
            radici = {2 * u, -u};
        }
    } else if (disc > 0) {
        const double r = std::sqrt(disc);
        radici = {RadiceCubica(r - q) - RadiceCubica(r + q)};
    } else {
        const double phi = std::acos(std::clamp(-q / std::sqrt(-p * p * p), -1.0, 1.0)) / 3;
        const double m = 2 * std::sqrt(-p);
        radici = {m * std::cos(phi), -m * std::cos(phi + Pi / 3), -m * std::cos(phi - Pi / 3)};
    }
    for (double& r : radici)
        r -= b / 3;
    return radici;
}

struct Retta {
    Punto P1, P2;
};

// The lines a degenerate conic is made of, each through two of its points.
std::vector<Retta> RetteDegenere(const Matrice3& g) {
    const double A = g[0][0], B = g[0][1], C = g[1][1], D = g[0][2], E = g[1][2], F = g[2][2];
    if (ValoreQuasiNullo(A) && ValoreQuasiNullo(B) && ValoreQuasiNullo(C)) {
        if (D == 0 && E == 0)
            return {};
        if (std::abs(D) > std::abs(E))
            return {{{-F / (2 * D), 0}, {-(F + 2 * E) / (2 * D), 1}}};
        return {{{0, -F / (2 * E)}, {1, -(F + 2 * D) / (2 * E)}}};
    }
    const double p = std::abs(2 * B) >= std::abs(A - C)
                         ? (Pi / 2 - std::atan(DividiValori(A - C, 2 * B, 0))) / 2
                         : std::atan(DividiValori(2 * B, A - C, 0)) / 2;
    std::vector<Retta> rette;
    if (ValoreQuasiNullo(B * B - A * C)) {
        // Two parallel lines (or one): along an axis of the turned frame.
        const Matrice3 h = TrasformaConica(g, TrasformazioneAffine{}.Ruota(-p));
        if (ValoreQuasiNullo(h[1][1])) {
            for (double x : RisolviQuadratica(h[2][2], 2 * h[0][2], h[0][0]))
                rette.push_back({{x, -1}, {x, 1}});
        } else {
            for (double y : RisolviQuadratica(h[2][2], 2 * h[1][2], h[1][1]))
                rette.push_back({{-1, y}, {1, y}});
        }
        const TrasformazioneAffine indietro = TrasformazioneAffine{}.Ruota(p);
        for (Retta& r : rette)
            r = {indietro.Applica(r.P1), indietro.Applica(r.P2)};
        return rette;
    }
    // Two lines crossing at the conic's centre, symmetric about its axes.
    const double x0 = (C * D - B * E) / (B * B - A * C);
    const double y0 = (A * E - B * D) / (B * B - A * C);
    const Matrice3 h = TrasformaConica(g, TrasformazioneAffine{}.Trasla(-x0, -y0).Ruota(-p));
    // Directions (u, v) with v / u = the square root of |A' / C'|, the larger of the two 1.
    const double su = std::sqrt(std::abs(h[1][1])), sv = std::sqrt(std::abs(h[0][0]));
    const double massimo = std::max(su, sv);
    if (!(massimo > 0))
        return {};
    const double u = su / massimo, v = sv / massimo;
    const TrasformazioneAffine indietro = TrasformazioneAffine{}.Ruota(p).Trasla(x0, y0);
    rette.push_back({indietro.Applica({u, v}), indietro.Applica({-u, -v})});
    rette.push_back({indietro.Applica({u, -v}), indietro.Applica({-u, v})});
    return rette;
}

// The line through two points met with the unit circle: two points, or none (a tangent gives
// none).
int IntersecaRettaCerchioUnitario(const Retta& r, Punto punti[2]) {
    const double dx = r.P2.X - r.P1.X, dy = r.P2.Y - r.P1.Y;
    const double a = dx * dx + dy * dy;
    const double b = 2 * (r.P1.X * dx + r.P1.Y * dy);
    const double k = r.P1.X * r.P1.X + r.P1.Y * r.P1.Y - 1;
    const double disc = b * b - 4 * a * k;
    if (!std::isfinite(disc) || !(disc > 0))
        return 0;
    const double radice = std::sqrt(disc);
    for (const double t : {DividiValori(radice - b, 2 * a, 0), DividiValori(-b - radice, 2 * a, 0)})
        *punti++ = {r.P1.X + t * dx, r.P1.Y + t * dy};
    return 2;
}

// Candidates of one pass: the points of the lines of the pencil on e1 that also lie on e2.
int IntersecaEllissiNormalizzate(const EllisseNormalizzata& e1, const EllisseNormalizzata& e2,
                                 Punto candidati[MassimoCandidati]) {
    const TrasformazioneAffine t1 = EllisseACerchio(e1), t2 = EllisseACerchio(e2);
    const TrasformazioneAffine t1inv = CerchioAEllisse(e1);
    const Matrice3 q1 = CoefficientiConicaEllisse(e1), q2 = CoefficientiConicaEllisse(e2);
    const auto colonna = [](const Matrice3& m, int j) {
        return std::array<double, 3>{m[0][j], m[1][j], m[2][j]};
    };
    const auto a0 = colonna(q1, 0), a1 = colonna(q1, 1), a2 = colonna(q1, 2);
    const auto b0 = colonna(q2, 0), b1 = colonna(q2, 1), b2 = colonna(q2, 2);
    const double k0 = Determinante(a0, a1, a2);
    const double k1 =
        Determinante(b0, a1, a2) + Determinante(a0, b1, a2) + Determinante(a0, a1, b2);
    const double k2 =
        Determinante(a0, b1, b2) + Determinante(b0, a1, b2) + Determinante(b0, b1, a2);
    const double k3 = Determinante(b0, b1, b2);
    int numero = 0;
    for (const double l : RisolviCubica(k0, k1, k2, k3)) {
        if (!std::isfinite(l))
            continue;
        Matrice3 g;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                g[i][j] = q1[i][j] + l * q2[i][j];
        for (const Retta& r : RetteDegenere(g)) {
            Punto sulCerchio[2];
            const int n =
                IntersecaRettaCerchioUnitario({t1.Applica(r.P1), t1.Applica(r.P2)}, sulCerchio);
            for (int i = 0; i < n && numero < MassimoCandidati; ++i)
                candidati[numero++] = t1inv.Applica(sulCerchio[i]);
        }
    }
    int tenuti = 0;
    for (int i = 0; i < numero; ++i) {
        const Punto q = t2.Applica(candidati[i]);
        if (std::abs(1 - std::hypot(q.X, q.Y)) < ToleranzaCerchio)
            candidati[tenuti++] = candidati[i];
    }
    return tenuti;
}

// u^2 + v^2 - 1 of the ellipse at a point, (u, v) the point in the ellipse's own axes scaled
// by its semi-axes, and its gradient.
struct Implicita {
    EllisseNormalizzata E;
    double Coseno, Seno;

    explicit Implicita(const EllisseNormalizzata& e)
        : E(e), Coseno(std::cos(e.Rotazione)), Seno(std::sin(e.Rotazione)) {}

    double Valore(const Punto& p, double& gx, double& gy) const {
        const double dx = p.X - E.X, dy = p.Y - E.Y;
        const double u = (Coseno * dx + Seno * dy) / E.A;
        const double v = (-Seno * dx + Coseno * dy) / E.B;
        gx = 2 * u * Coseno / E.A - 2 * v * Seno / E.B;
        gy = 2 * u * Seno / E.A + 2 * v * Coseno / E.B;
        return u * u + v * v - 1;
    }
};

// Newton's method on the two curves from a candidate found on the shifted second ellipse:
// false when it does not settle on both near where it started (curves touching or
// coinciding there).
bool Raffina(Punto& p, const Implicita& e1, const Implicita& e2) {
    constexpr int MassimoPassi = 50;
    constexpr double MassimoSpostamento = 0.1;
    constexpr double Residuo = 1e-9;
    Punto q = p;
    for (int passo = 0; passo < MassimoPassi; ++passo) {
        double g1x = 0, g1y = 0, g2x = 0, g2y = 0;
        const double f1 = e1.Valore(q, g1x, g1y), f2 = e2.Valore(q, g2x, g2y);
        const double det = g1x * g2y - g1y * g2x;
        if (!(std::abs(det) > 1e-12 * std::hypot(g1x, g1y) * std::hypot(g2x, g2y)))
            return false;
        const double dx = (f1 * g2y - f2 * g1y) / det, dy = (g1x * f2 - g2x * f1) / det;
        q.X -= dx;
        q.Y -= dy;
        if (std::abs(dx) + std::abs(dy) < 1e-15 * (1 + std::abs(q.X) + std::abs(q.Y)))
            break;
    }
    double gx = 0, gy = 0;
    if (!std::isfinite(q.X) || !std::isfinite(q.Y) || std::abs(e1.Valore(q, gx, gy)) > Residuo ||
        std::abs(e2.Valore(q, gx, gy)) > Residuo ||
        std::hypot(q.X - p.X, q.Y - p.Y) > MassimoSpostamento)
        return false;
    p = q;
    return true;
}

// One of the two arcs as the final test takes it, in the normalised frame.
struct ArcoNormalizzato {
    double Cx, Cy, AsseX, AsseY, Rapporto, Inizio, Fine;

    bool Contiene(const Punto& p) const {
        return ControllaPuntoSuEllisse(Cx, Cy, AsseX, AsseY, Rapporto, Inizio, Fine, p.X, p.Y,
                                       ToleranzaArco);
    }
};

} // namespace

int CalcolaIntersezioneEllissi(PuntoXYZ risultato[MassimoIntersezioniEllissi], double cx1,
                               double cy1, double assex1, double assey1, double rapporto1,
                               double inizio1, double fine1, double cx2, double cy2, double assex2,
                               double assey2, double rapporto2, double inizio2, double fine2) {
    const double s = std::hypot(assex1, assey1);
    const double a2 = std::hypot(assex2, assey2) / s;
    const EllisseNormalizzata e1{0, 0, 1, rapporto1, CalcolaAngoloDirezione(0, 0, assex1, assey1)};
    const EllisseNormalizzata e2{(cx2 - cx1) / s, (cy2 - cy1) / s, a2, a2 * rapporto2,
                                 CalcolaAngoloDirezione(0, 0, assex2, assey2)};
    for (const double v : {e1.B, e2.X, e2.Y, e2.A, e2.B})
        if (!std::isfinite(v))
            return 0;
    if (!(s >= TolleranzaGeometrica) || !(e1.B >= TolleranzaGeometrica / s) ||
        !(e2.A >= TolleranzaGeometrica / s) || !(e2.B >= TolleranzaGeometrica / s))
        return 0;
    // Centres one above the other make the pencil's lines vertical: the search runs with the
    // second ellipse a little aside, and every point is then refined on the ellipses as given.
    EllisseNormalizzata spostata = e2;
    if (std::abs(spostata.X - e1.X) < TolleranzaGeometrica)
        spostata.X += ScartoCentri;
    Punto candidati[2][MassimoCandidati];
    const int numeri[2] = {IntersecaEllissiNormalizzate(e1, spostata, candidati[0]),
                           IntersecaEllissiNormalizzate(spostata, e1, candidati[1])};
    const Implicita curva1(e1), curva2(e2);
    const ArcoNormalizzato arco1{0, 0, assex1 / s, assey1 / s, rapporto1, inizio1, fine1};
    const ArcoNormalizzato arco2{e2.X, e2.Y, assex2 / s, assey2 / s, rapporto2, inizio2, fine2};
    Punto accettati[MassimoIntersezioniEllissi];
    int numero = 0;
    for (int passata = 0; passata < 2; ++passata)
        for (int i = 0; i < numeri[passata]; ++i) {
            Punto p = candidati[passata][i];
            if (!Raffina(p, curva1, curva2))
                continue;
            const bool doppio = std::any_of(accettati, accettati + numero, [&](const Punto& a) {
                return std::abs(a.X - p.X) < ScartoDoppio && std::abs(a.Y - p.Y) < ScartoDoppio;
            });
            if (doppio || !arco1.Contiene(p) || !arco2.Contiene(p))
                continue;
            accettati[numero++] = p;
        }
    for (int i = 0; i < numero; ++i)
        risultato[i] = {accettati[i].X * s + cx1, accettati[i].Y * s + cy1, 0};
    return numero;
}
