#include "cad/create/CADFunzioniEllisse.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"

#include <cmath>

namespace {

// Semi-axes and rotation of an ellipse given by its axis vector and ratio.
struct AssiEllisse {
    double A, B, Rotazione;
};

AssiEllisse Assi(double assex, double assey, double rapporto) {
    const double a = std::hypot(assex, assey);
    return {a, a * rapporto, CalcolaAngoloDirezione(0, 0, assex, assey)};
}

bool Degenere(const AssiEllisse& e) {
    return e.A < TolleranzaGeometrica || e.B < TolleranzaGeometrica;
}

// Whether a direction from the first axis lies between those of the arc's two parameters.
bool NellIntervallo(const AssiEllisse& e, double inizio, double fine, double w) {
    const double s = NormalizzaAngolo(inizio), t = NormalizzaAngolo(fine);
    const double f = NormalizzaAngolo(std::atan2(e.B * std::sin(s), e.A * std::cos(s)));
    const double h = NormalizzaAngolo(std::atan2(e.B * std::sin(t), e.A * std::cos(t)));
    return f < h ? (w >= f && w <= h) : (w > f || w < h);
}

// The line through two points of the ellipse's own frame (centre at the origin, first axis
// along x) met with the ellipse; returns the number of meeting points.
int IntersecaRettaEllisseLocale(const AssiEllisse& e, double x1, double y1, double x2, double y2,
                                double xs[2], double ys[2]) {
    const double a = e.A, b = e.B;
    if (std::abs(x2 - x1) >= TolleranzaGeometrica) {
        const double m = (y2 - y1) / (x2 - x1);
        const double q = y1 - m * x1;
        const double ca = b * b + a * a * m * m;
        const double cb = 2 * a * a * m * q;
        const double cc = a * a * q * q - a * a * b * b;
        const double d = cb * cb - 4 * ca * cc;
        if (d < 0)
            return 0;
        if (d == 0) {
            xs[0] = -cb / (2 * ca);
            ys[0] = q + m * xs[0];
            return 1;
        }
        xs[0] = (std::sqrt(d) - cb) / (2 * ca);
        xs[1] = (-cb - std::sqrt(d)) / (2 * ca);
        ys[0] = q + m * xs[0];
        ys[1] = q + m * xs[1];
        return 2;
    }
    if (x1 == a || x1 == -a) {
        xs[0] = x1, ys[0] = 0;
        return 1;
    }
    if (x1 <= -a || x1 >= a)
        return 0;
    const double y = (b / a) * std::sqrt(a * a - x1 * x1);
    xs[0] = x1, ys[0] = y;
    xs[1] = x1, ys[1] = -y;
    return 2;
}

} // namespace

void CalcolaPuntoEllisse(double& x, double& y, double a, double b, double rotazione, double cx,
                         double cy, double t) {
    const double qx = a * std::cos(t), qy = b * std::sin(t);
    const double d = CalcolaAngoloDirezione(0, 0, qx, qy);
    const double l = std::hypot(qx, qy);
    x = cx + l * std::cos(d + rotazione);
    y = cy + l * std::sin(d + rotazione);
}

bool ControllaPuntoSuEllisse(double cx, double cy, double assex, double assey, double rapporto,
                             double inizio, double fine, double px, double py, double tolleranza) {
    const AssiEllisse e = Assi(assex, assey, rapporto);
    if (Degenere(e))
        return false;
    const double w = NormalizzaAngolo(CalcolaAngoloDirezione(cx, cy, px, py) - e.Rotazione);
    const double sw = std::sin(w), cw = std::cos(w);
    const double rho = e.A * e.B / std::sqrt(e.A * e.A * sw * sw + e.B * e.B * cw * cw);
    return std::abs(CalcolaDistanza2D(cx, cy, px, py) - rho) < tolleranza &&
           NellIntervallo(e, inizio, fine, w);
}

int CalcolaIntersezioneLineaEllisse(double& X1, double& Y1, double& X2, double cx, double cy,
                                    double assex, double assey, double rapporto, double inizio,
                                    double fine, double x1, double y1, double x2, double y2,
                                    double& Y2, bool soloSegmento) {
    const AssiEllisse e = Assi(assex, assey, rapporto);
    if (Degenere(e))
        return 0;
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    const auto inLocale = [&](double x, double y, double& lx, double& ly) {
        lx = c * (x - cx) + s * (y - cy);
        ly = -s * (x - cx) + c * (y - cy);
    };
    double lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    inLocale(x1, y1, lx1, ly1);
    inLocale(x2, y2, lx2, ly2);
    double xs[2] = {0, 0}, ys[2] = {0, 0};
    const int trovati = IntersecaRettaEllisseLocale(e, lx1, ly1, lx2, ly2, xs, ys);
    double wx[2] = {0, 0}, wy[2] = {0, 0};
    for (int i = 0; i < trovati; ++i) {
        wx[i] = cx + xs[i] * c - ys[i] * s;
        wy[i] = cy + xs[i] * s + ys[i] * c;
    }
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const double mezzo = CalcolaDistanza2D(x1, y1, x2, y2) / 2 + TolleranzaGeometrica;
    const auto tenuto = [&](int i) {
        if (soloSegmento && CalcolaDistanza2D(mx, my, wx[i], wy[i]) > mezzo)
            return false;
        return ControllaPuntoSuEllisse(cx, cy, assex, assey, rapporto, inizio, fine, wx[i], wy[i],
                                       TolleranzaGeometrica);
    };
    int n = 0;
    for (int i = 0; i < trovati; ++i)
        if (tenuto(i)) {
            wx[n] = wx[i], wy[n] = wy[i];
            ++n;
        }
    X1 = wx[0], Y1 = wy[0], X2 = wx[1], Y2 = wy[1];
    return n;
}
