/*
 * Measures, walks and intersects elliptical arcs. The arc routines turn the axis vector and ratio
 * into semi-axes and a rotation; intersections are then solved in the ellipse's own frame, where
 * its equation is simplest. Point tests and distances compare along the ray from the centre with
 * the polar radius, and the line intersection filters its candidates through that same point test.
 * Lengths and chord points share one walk, whose step comes from the precision held in StatoCAD.
 */
#include "foundation/CADGeometriaEllisse.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <numbers>

namespace {

constexpr double MezzoPi = std::numbers::pi / 2;

// The distance from the centre to the curve in the direction w from the first axis.
double RaggioPolare(const AssiEllisse& e, double w) {
    // Polar form of the ellipse: with A = 4 and B = 2 it gives 8/2 = 4 at w = 0 and 8/4 = 2 at w =
    // pi/2. Both semi-axes must be non-zero or the quotient can become 0/0, so the callers test
    // Degenere first.
    const double sw = std::sin(w), cw = std::cos(w);
    return e.A * e.B / std::sqrt(e.A * e.A * sw * sw + e.B * e.B * cw * cw);
}

// Whether a direction from the first axis lies between those of the arc's two parameters.
bool NellIntervallo(const AssiEllisse& e, double inizio, double fine, double w) {
    const double s = NormalizzaAngolo(inizio), t = NormalizzaAngolo(fine);
    // A parameter is in general not a direction unless A equals B, so both ends are converted
    // before w is compared with them.
    const double f = NormalizzaAngolo(std::atan2(e.B * std::sin(s), e.A * std::cos(s)));
    const double h = NormalizzaAngolo(std::atan2(e.B * std::sin(t), e.A * std::cos(t)));
    // When the start direction is not below the end one, the arc passes over the first axis and
    // the test splits in two. With ends at 5.2 and 1.0, w = 0.2 is in because it is below 1.0,
    // while w = 3 is out.
    return f < h ? (w >= f && w <= h) : (w > f || w < h);
}

// The line through two points of the ellipse's own frame (centre at the origin, first axis
// along x) met with the ellipse; returns the number of meeting points.
int IntersecaRettaEllisseLocale(const AssiEllisse& e, double x1, double y1, double x2, double y2,
                                double xs[2], double ys[2]) {
    const double a = e.A, b = e.B;
    // The slope form divides by the difference of the abscissas, so near-vertical lines and
    // coincident points take the branch further down, which uses x1 alone.
    if (std::abs(x2 - x1) >= TolleranzaGeometrica) {
        const double m = (y2 - y1) / (x2 - x1);
        const double q = y1 - m * x1;
        // Putting y = m*x + q into the ellipse equation gives ca*x^2 + cb*x + cc = 0. For a = 2, b
        // = 1 and the line y = 0 this is x^2 - 4 = 0, with d = 16 and roots 2 and -2.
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
        // ca is positive, so the meeting point with the larger abscissa comes first.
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

bool AssiEllisse::Degenere() const {
    // The negated >= makes a NaN semi-axis degenerate too, since comparisons with NaN are false; a
    // negative B from a negative ratio is caught as well.
    return !(A >= TolleranzaGeometrica && B >= TolleranzaGeometrica) || !std::isfinite(A) ||
           !std::isfinite(B);
}

AssiEllisse AssiDaVettore(double assex, double assey, double rapporto) {
    const double a = std::hypot(assex, assey);
    return {a, a * rapporto, CalcolaAngoloDirezione(0, 0, assex, assey)};
}

double FineArcoEllisse(double inizio, double fine) {
    // Equal parameters give a full turn: 0 and 0 become 0 and 2*pi.
    return fine > inizio ? fine : fine + DuePi;
}

double PassoCorde(bool punteggiato) {
    double precisione = StatoCAD.PrecisioneCerchio;
    // A value from the settings file beyond the range would stop the walks or never end them.
    if (!(precisione >= 1))
        precisione = 1;
    precisione = std::min(precisione, punteggiato ? 90.0 : 100.0);
    // The extra 0.01 keeps the step above zero at the top of the range: 100 gives 0.01*pi/2, or
    // 400 chords a turn, while 1 gives pi/2, or 4 chords.
    return 1.01 * MezzoPi - MezzoPi * precisione / 100;
}

void CalcolaPuntoEllisse(double& x, double& y, double a, double b, double rotazione, double cx,
                         double cy, double t) {
    PuntoEllisseRuotata(x, y, a, b, std::cos(rotazione), std::sin(rotazione), cx, cy, t);
}

bool ControllaPuntoSuEllisse(double cx, double cy, double assex, double assey, double rapporto,
                             double inizio, double fine, double px, double py, double tolleranza) {
    const AssiEllisse e = AssiDaVettore(assex, assey, rapporto);
    if (e.Degenere())
        return false;
    const double w = NormalizzaAngolo(CalcolaAngoloDirezione(cx, cy, px, py) - e.Rotazione);
    // The tolerance applies only to the gap along the ray; the ends of the arc are tested without
    // any.
    return std::abs(CalcolaDistanza2D(cx, cy, px, py) - RaggioPolare(e, w)) < tolleranza &&
           NellIntervallo(e, inizio, fine, w);
}

// Y2 comes after the line's end points and not beside X2, an order each call must respect. A
// degenerate ellipse returns 0 with the outputs untouched.
int CalcolaIntersezioneLineaEllisse(double& X1, double& Y1, double& X2, double cx, double cy,
                                    double assex, double assey, double rapporto, double inizio,
                                    double fine, double x1, double y1, double x2, double y2,
                                    double& Y2, bool soloSegmento) {
    const AssiEllisse e = AssiDaVettore(assex, assey, rapporto);
    if (e.Degenere())
        return 0;
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    const auto inLocale = [&](double x, double y, double& lx, double& ly) {
        // Shift to the centre, then a turn by -Rotazione; the loop after the intersection applies
        // the inverse.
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
    // Candidates already lie on the line, so being within half the length of the midpoint means
    // lying on the segment, with no special case for vertical lines. From (0, 0) to (4, 0), a
    // point at x = 5 is 3 away from the midpoint, more than 2, and is dropped.
    const double mezzo = CalcolaDistanza2D(x1, y1, x2, y2) / 2 + TolleranzaGeometrica;
    const auto tenuto = [&](int i) {
        if (soloSegmento && CalcolaDistanza2D(mx, my, wx[i], wy[i]) > mezzo)
            return false;
        return ControllaPuntoSuEllisse(cx, cy, assex, assey, rapporto, inizio, fine, wx[i], wy[i],
                                       TolleranzaGeometrica);
    };
    // Kept points are packed towards slot 0. n never exceeds i, so a candidate is read before its
    // slot can be overwritten; slots from n onwards hold no result.
    int n = 0;
    for (int i = 0; i < trovati; ++i)
        if (tenuto(i)) {
            wx[n] = wx[i], wy[n] = wy[i];
            ++n;
        }
    X1 = wx[0], Y1 = wy[0], X2 = wx[1], Y2 = wy[1];
    return n;
}

double AngoloDaParametroEllisse(double parametro, double rapporto) {
    // Only the proportion of the two atan2 arguments matters, so a positive ratio is enough and
    // the semi-axis is not needed. With ratio 0.5, pi/4 gives atan2(0.707, 1.414) = 0.464, which
    // ParametroDaAngoloEllisse turns back into pi/4.
    return NormalizzaAngolo(std::atan2(std::sin(parametro), std::cos(parametro) / rapporto));
}

double ParametroDaAngoloEllisse(double angolo, double rapporto) {
    return NormalizzaAngolo(std::atan2(std::sin(angolo), rapporto * std::cos(angolo)));
}

double CalcolaDistanzaPuntoEllisse(double cx, double cy, double assex, double assey,
                                   double rapporto, double inizio, double fine, double px,
                                   double py) {
    const AssiEllisse e = AssiDaVettore(assex, assey, rapporto);
    if (e.Degenere())
        return CalcolaDistanza2D(cx, cy, px, py);
    const double w = NormalizzaAngolo(CalcolaAngoloDirezione(cx, cy, px, py) - e.Rotazione);
    if (NellIntervallo(e, inizio, fine, w))
        return std::abs(CalcolaDistanza2D(cx, cy, px, py) - RaggioPolare(e, w));
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    double xi = 0, yi = 0, xf = 0, yf = 0;
    // inizio and fine are parameters, so they enter the point formula as they are, unlike the
    // directions compared above.
    PuntoEllisseRuotata(xi, yi, e.A, e.B, c, s, cx, cy, inizio);
    PuntoEllisseRuotata(xf, yf, e.A, e.B, c, s, cx, cy, fine);
    return std::min(CalcolaDistanza2D(px, py, xi, yi), CalcolaDistanza2D(px, py, xf, yf));
}

namespace {

// The chord points of the arc, from the start to the end parameter, one per chord step.
template <class Visita>
void PercorriEllisse(double cx, double cy, double assex, double assey, double rapporto,
                     double inizio, double fine, Visita visita) {
    const AssiEllisse e = AssiDaVettore(assex, assey, rapporto);
    fine = FineArcoEllisse(inizio, fine);
    // Ends that are not finite are refused here because the chord count below is converted to int,
    // which is undefined for such values.
    if (!std::isfinite(inizio) || !std::isfinite(fine))
        return;
    // More than one turn adds nothing.
    fine = std::min(fine, inizio + DuePi);
    const double passo = PassoCorde(false);
    // Taking off 1e-9 stops rounding from adding a chord when the step divides the span exactly: a
    // whole turn with a step of pi/2 gives 4 chords, hence 5 points.
    const int corde = std::max(1, static_cast<int>(std::ceil((fine - inizio) / passo - 1e-9)));
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    for (int k = 0; k <= corde; ++k) {
        double x = 0, y = 0;
        // The last point uses fine itself, so the walk ends exactly there; the last chord may be
        // shorter than the others.
        PuntoEllisseRuotata(x, y, e.A, e.B, c, s, cx, cy, k == corde ? fine : inizio + k * passo);
        visita(x, y);
    }
}

} // namespace

double CalcolaLunghezzaEllisse(double cx, double cy, double, double assex, double assey, double,
                               double rapporto, double inizio, double fine) {
    std::vector<PuntoXYZ> punti;
    return CalcolaPuntiEllisse(punti, cx, cy, 0, assex, assey, 0, rapporto, inizio, fine);
}

double CalcolaPuntiEllisse(std::vector<PuntoXYZ>& punti, double cx, double cy, double, double assex,
                           double assey, double, double rapporto, double inizio, double fine) {
    double lunghezza = 0;
    // The list may already hold points; this flag keeps the jump from them to the first new point
    // out of the length.
    bool primo = true;
    PuntoXYZ precedente;
    PercorriEllisse(cx, cy, assex, assey, rapporto, inizio, fine, [&](double x, double y) {
        if (!primo)
            lunghezza += CalcolaDistanza2D(precedente.X, precedente.Y, x, y);
        primo = false;
        precedente = {x, y, 0};
        punti.push_back(precedente);
    });
    return lunghezza;
}

bool CercaPuntoAProgressiva(const std::vector<PuntoXYZ>& punti, double& x, double& y,
                            double distanza) {
    if (punti.size() < 2) {
        x = y = 0;
        return false;
    }
    if (distanza < 0) {
        x = punti.front().X, y = punti.front().Y;
        return false;
    }
    double percorsa = 0;
    for (size_t i = 1; i < punti.size(); ++i) {
        const PuntoXYZ& a = punti[i - 1];
        const PuntoXYZ& b = punti[i];
        const double lato = CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
        // percorsa never exceeds distanza here, so a side of zero length cannot pass the strict
        // test and the division is well defined. Along (0, 0), (3, 0), (3, 4) a distance of 5
        // skips the first side, then t = (5 - 3) / 4 = 0.5 gives (3, 2). A distance equal to the
        // whole length leaves the loop and gets the last point with false.
        if (distanza < percorsa + lato) {
            const double t = (distanza - percorsa) / lato;
            x = a.X + (b.X - a.X) * t;
            y = a.Y + (b.Y - a.Y) * t;
            return true;
        }
        percorsa += lato;
    }
    x = punti.back().X, y = punti.back().Y;
    return false;
}
