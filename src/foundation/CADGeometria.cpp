/*
 * Works out distances, projections and intersections of points, lines, segments, circles and arcs
 * in plain doubles, with angles in radians. Two-line problems go through DueRette, which shifts
 * them to a local origin, solves them in slope form and shifts the answer back. Line and circle
 * problems go through IntersecaCerchio: it finds up to two candidates relative to the centre, then
 * a predicate decides which ones count. Two circles are reduced to a line and a circle, and arcs
 * then filter the points of their full circles. No state is kept between calls; results leave
 * through reference parameters, with a bool or a count as the return value.
 */
#include "foundation/CADGeometria.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Used for lengths, for slope differences and for the radical line's coefficients alike, so a
// change to it shifts all three kinds of test.
constexpr double Tolleranza = TolleranzaGeometrica;

// Two points that serve as a bounded segment or as an endless line: only a later call to Contiene
// makes the ends matter.
struct Tratto {
    double X1, Y1, X2, Y2;
};

// A pure shift, so slopes and lengths stay as they were and a result needs only (ox, oy) added
// back.
Tratto Relativo(const Tratto& t, double ox, double oy) {
    return {t.X1 - ox, t.Y1 - oy, t.X2 - ox, t.Y2 - oy};
}

// The line from (x, y) towards the direction, its second point `lunghezza` away.
Tratto DaAngolo(double x, double y, double angolo, double lunghezza) {
    // The length matters even for an endless line: FormaEsplicita compares the abscissas of the
    // two points, so a longer stretch narrows the band of directions that count as vertical.
    return {x, y, x + lunghezza * std::cos(angolo), y + lunghezza * std::sin(angolo)};
}

// The range test of a point already on the segment's line.
bool Contiene(const Tratto& t, double x, double y) {
    // This is a box test widened by the tolerance, not a test of being on the line: for
    // (0,0)-(10,10) it also accepts (2,9). Callers must pass a point already computed on the line.
    return x + Tolleranza >= std::min(t.X1, t.X2) && x - Tolleranza <= std::max(t.X1, t.X2) &&
           y + Tolleranza >= std::min(t.Y1, t.Y2) && y - Tolleranza <= std::max(t.Y1, t.Y2);
}

// Slope form y = M * x + Q; a vertical line keeps only the abscissa of its first point.
struct Retta {
    // When true, M and Q are just zeros and must not be used.
    bool Verticale;
    double X, M, Q;
};

Retta FormaEsplicita(const Tratto& t) {
    // The test is on the width, not on the angle, so a very short segment or two coincident points
    // also come out vertical. It keeps the division below away from zero.
    if (std::abs(t.X2 - t.X1) < Tolleranza)
        return {true, t.X1, 0, 0};
    const double m = (t.Y2 - t.Y1) / (t.X2 - t.X1);
    // For (1,2)-(3,6) the slope is 4 / 2 = 2 and the intercept 2 - 2 * 1 = 0.
    return {false, t.X1, m, t.Y1 - m * t.X1};
}

// On false x and y are left untouched. Parallel lines give false, and so do two lines that
// coincide, since neither has a single meeting point.
bool IncontraRette(const Retta& a, const Retta& b, double& x, double& y) {
    if (a.Verticale && b.Verticale)
        return false;
    if (a.Verticale || b.Verticale) {
        // The vertical line fixes x and the other one gives y: x = 3 against y = 2x + 1 meets at
        // (3, 7).
        const Retta& obliqua = a.Verticale ? b : a;
        x = a.Verticale ? a.X : b.X;
        y = obliqua.M * x + obliqua.Q;
        return true;
    }
    if (std::abs(a.M - b.M) < Tolleranza)
        return false;
    // Both lines have the same y here, so a.M * x + a.Q = b.M * x + b.Q. For y = x and y = -x + 4
    // this gives x = 4 / 2 = 2, then y = 2.
    x = (b.Q - a.Q) / (a.M - b.M);
    y = a.M * x + a.Q;
    return true;
}

// Two lines worked relative to the first point of A: the intercepts of the slope form
// would cancel catastrophically at national-grid coordinates.
struct DueRette {
    DueRette(const Tratto& a, const Tratto& b)
        : Ox(a.X1), Oy(a.Y1), A(Relativo(a, Ox, Oy)), B(Relativo(b, Ox, Oy)),
          Trovato(IncontraRette(FormaEsplicita(A), FormaEsplicita(B), X, Y)) {}

    // Ask this and SuB only after checking Trovato: without a meeting point X and Y stay 0, which
    // is the first point of A, and the answer would be true.
    bool SuA() const { return Contiene(A, X, Y); }
    bool SuB() const { return Contiene(B, X, Y); }
    // Turns the local result back into the caller's coordinates; X and Y alone are relative to A's
    // first point.
    void Scrivi(double& x, double& y) const {
        x = X + Ox;
        y = Y + Oy;
    }

    // Members are initialised in this order, whatever the constructor's list says: the origin must
    // come before A and B, which are shifted by it.
    double Ox, Oy;
    Tratto A, B;
    double X = 0, Y = 0;
    // Must stay after X and Y: its initialiser writes the meeting point into them, and declared
    // earlier it would have that point reset by their own = 0.
    bool Trovato;
};

// Up to two candidate points of a line on a circle, relative to the circle's centre: at
// national-grid coordinates the squared terms of the quadratic would swamp its roots.
struct Candidati {
    // The slots are independent: an oblique line fills both or neither, a nearly vertical one may
    // fill just one.
    std::array<bool, 2> Esiste{};
    std::array<double, 2> X{}, Y{};
};

// Puts y = m * x + q into x² + y² = r², giving (1 + m²)x² + 2mqx + q² - r² = 0. For y = 3 and
// radius 5 the discriminant is 64, the root 8, and the points are (4,3) and (-4,3).
Candidati CandidatiRettaObliqua(const Retta& retta, double raggio) {
    Candidati c;
    const double m = retta.M;
    const double q = retta.Q;
    const double a = 1 + m * m;
    const double b = 2 * m * q;
    const double termine = q * q - raggio * raggio;
    const double discriminante = b * b - 4 * a * termine;
    // No tolerance here: a value just below zero gives no point, while exactly zero, a tangent,
    // fills both slots with the same point.
    if (discriminante < 0)
        return c;
    const double radice = std::sqrt(discriminante);
    // The divisor is at least 2, because a is 1 plus a square.
    c.X = {(-b + radice) / (2 * a), (-b - radice) / (2 * a)};
    c.Y = {m * c.X[0] + q, m * c.X[1] + q};
    c.Esiste = {true, true};
    return c;
}

// A nearly vertical line meets the circle on the verticals through each of its points.
Candidati CandidatiRettaVerticale(const Tratto& t, double raggio) {
    Candidati c;
    const std::array<double, 2> ascisse{t.X1, t.X2};
    for (int i = 0; i < 2; ++i) {
        // From y² = r² - x², scaled by 4 and halved again below: x = 3 with radius 5 gives 64,
        // root 8, so y = 4 for the first point and -4 for the second.
        const double discriminante = -4 * (ascisse[i] * ascisse[i] - raggio * raggio);
        if (discriminante < 0)
            continue;
        const double radice = std::sqrt(discriminante);
        c.Esiste[i] = true;
        c.X[i] = ascisse[i];
        c.Y[i] = (i == 0 ? radice : -radice) / 2;
    }
    return c;
}

// The line must already be relative to the centre, since both solvers take the circle as centred
// on the origin.
Candidati CandidatiRettaCerchio(const Tratto& relativo, double raggio) {
    const Retta retta = FormaEsplicita(relativo);
    return retta.Verticale ? CandidatiRettaVerticale(relativo, raggio)
                           : CandidatiRettaObliqua(retta, raggio);
}

// Count and slots from two validity flags: a lone second point moves to slot 1.
int Ordina(bool primo, bool secondo, double& X1, double& Y1, double X2, double Y2) {
    if (primo)
        return secondo ? 2 : 1;
    if (!secondo)
        return 0;
    // Callers read the first `count` slots, so the only valid point has to be in the first one.
    // The second slot keeps its copy.
    X1 = X2;
    Y1 = Y2;
    return 1;
}

// Every candidate reaches its slot, counted or not; `valido` sees it relative to the centre.
template <class Valido>
int Raccogli(const Candidati& c, double cx, double cy, Valido valido, double& X1, double& Y1,
             double& X2, double& Y2) {
    // A slot without a candidate keeps the caller's value, so only the returned count tells which
    // outputs to read.
    if (c.Esiste[0]) {
        X1 = c.X[0] + cx;
        Y1 = c.Y[0] + cy;
    }
    if (c.Esiste[1]) {
        X2 = c.X[1] + cx;
        Y2 = c.Y[1] + cy;
    }
    const bool primo = c.Esiste[0] && valido(c.X[0], c.Y[0]);
    const bool secondo = c.Esiste[1] && valido(c.X[1], c.Y[1]);
    return Ordina(primo, secondo, X1, Y1, X2, Y2);
}

template <class Valido>
int IntersecaCerchio(double cx, double cy, double raggio, const Tratto& retta, Valido valido,
                     double& X1, double& Y1, double& X2, double& Y2) {
    // The line comes in absolute coordinates and is shifted here, but `valido` receives shifted
    // points: whatever it compares them with must be shifted by the same centre.
    const Candidati c = CandidatiRettaCerchio(Relativo(retta, cx, cy), raggio);
    return Raccogli(c, cx, cy, valido, X1, Y1, X2, Y2);
}

// A point relative to the centre lies on the sweep; no tolerance on angles.
bool NellaSpazzata(double inizio, double fine, double x, double y) {
    // Expects `fine` not below `inizio`, with a sweep across east running past a full turn. For 6
    // to 7 radians a point at 0.5 becomes about 6.78 and is inside.
    double angolo = CalcolaAngoloDirezione(0, 0, x, y);
    if (angolo < inizio)
        angolo += DuePi;
    return inizio <= angolo && angolo <= fine;
}

// The predicate for an endless line or a full circle, where each existing candidate counts.
bool Sempre(double, double) {
    return true;
}

int IntersecaSegmentoCerchio(double cx, double cy, double raggio, double x1, double y1, double x2,
                             double y2, double& X1, double& Y1, double& X2, double& Y2) {
    const Tratto segmento{x1, y1, x2, y2};
    // Kept for the predicate alone, which sees points relative to the centre; IntersecaCerchio
    // makes its own shift from the absolute segment.
    const Tratto relativo = Relativo(segmento, cx, cy);
    const auto sulSegmento = [&](double x, double y) { return Contiene(relativo, x, y); };
    return IntersecaCerchio(cx, cy, raggio, segmento, sulSegmento, X1, Y1, X2, Y2);
}

int IntersecaSegmentoArco(double cx, double cy, double raggio, double inizio, double fine,
                          double x1, double y1, double x2, double y2, double& X1, double& Y1,
                          double& X2, double& Y2) {
    const Tratto segmento{x1, y1, x2, y2};
    const Tratto relativo = Relativo(segmento, cx, cy);
    const auto sulSegmentoEArco = [&](double x, double y) {
        return Contiene(relativo, x, y) && NellaSpazzata(inizio, fine, x, y);
    };
    return IntersecaCerchio(cx, cy, raggio, segmento, sulSegmentoEArco, X1, Y1, X2, Y2);
}

// Keeps those of the `n` circle points that `tieni` accepts.
template <class Tieni>
int Filtra(int n, Tieni tieni, double& X1, double& Y1, double& X2, double& Y2) {
    // Takes the count and slots as CalcolaIntersezioniCerchi left them: with one point it is in
    // the first slot, and the second is not looked at.
    if (n == 0)
        return 0;
    const bool primo = tieni(X1, Y1);
    if (n == 1)
        return primo ? 1 : 0;
    return Ordina(primo, tieni(X2, Y2), X1, Y1, X2, Y2);
}

// Tests by distance rather than by angle, so a point just past an end still counts within the
// tolerance. The radius comes before the angles here but last in CalcolaDistanzaPuntoArco.
bool SullArco(double x, double y, double cx, double cy, double raggio, double inizio, double fine) {
    return CalcolaDistanzaPuntoArco(x, y, cx, cy, inizio, fine, raggio) <= Tolleranza;
}

} // namespace

double CalcolaDistanza2D(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

double CalcolaDistanza3D(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CalcolaDistanzaPuntoRetta(double px, double py, double x1, double y1, double x2, double y2) {
    // Coefficients of the line a * x + b * y + c = 0. For (0,0)-(10,0) and the point (3,4) they
    // are 0, -10 and 0, and the distance is 40 / 10 = 4.
    const double a = y2 - y1;
    const double b = x1 - x2;
    const double c = -(y2 - y1) * x1 + (x2 - x1) * y1;
    // Coincident points define no line and would make the divisor vanish, so the distance to the
    // first point is returned.
    if (std::abs(a) < Tolleranza && std::abs(b) < Tolleranza)
        return CalcolaDistanza2D(x1, y1, px, py);
    return std::abs(a * px + b * py + c) / std::sqrt(a * a + b * b);
}

double CalcolaDistanzaPuntoSegmento(double px, double py, double x1, double y1, double x2,
                                    double y2) {
    // Drops a perpendicular from the point: if its foot lies on the segment that is the nearest
    // place, otherwise the nearer end is. For (0,0)-(10,0) and (13,4) the foot (13,0) is outside,
    // so the end (10,0) gives 5.
    const double normale = CalcolaAngoloDirezione(x1, y1, x2, y2) + std::numbers::pi / 2;
    double x = 0, y = 0;
    if (CalcolaIntersezioneRettaSegmento(px, py, normale, x1, y1, x2, y2, x, y))
        return CalcolaDistanza2D(px, py, x, y);
    return std::min(CalcolaDistanza2D(px, py, x1, y1), CalcolaDistanza2D(px, py, x2, y2));
}

double CalcolaDistanzaPuntoCerchio(double px, double py, double cx, double cy, double raggio) {
    // The nearest place on the circle lies in the direction of the point. From the centre itself
    // the direction is 0, and the distance comes out as the radius.
    const double angolo = CalcolaAngoloDirezione(cx, cy, px, py);
    return CalcolaDistanza2D(px, py, cx + raggio * std::cos(angolo),
                             cy + raggio * std::sin(angolo));
}

double CalcolaDistanzaPuntoArco(double px, double py, double cx, double cy, double inizio,
                                double fine, double raggio) {
    // An arc across east may come with its start above its end: 6 to 1 becomes 6 to about 7.28,
    // and a point at 0.5 is then raised to about 6.78 and falls inside.
    if (inizio > fine)
        fine += DuePi;
    double angolo = CalcolaAngoloDirezione(cx, cy, px, py);
    if (angolo < inizio)
        angolo += DuePi;
    if (inizio <= angolo && angolo <= fine)
        return CalcolaDistanza2D(px, py, cx + raggio * std::cos(angolo),
                                 cy + raggio * std::sin(angolo));
    // Outside the sweep the nearest place on the arc is one of its ends. A turn added to `fine`
    // does not move that end.
    const double daInizio =
        CalcolaDistanza2D(px, py, cx + raggio * std::cos(inizio), cy + raggio * std::sin(inizio));
    const double daFine =
        CalcolaDistanza2D(px, py, cx + raggio * std::cos(fine), cy + raggio * std::sin(fine));
    return std::min(daInizio, daFine);
}

double CalcolaDistanzaSegmenti(double x1, double y1, double x2, double y2, double x3, double y3,
                               double x4, double y4) {
    // For segments that do not cross, the shortest distance is reached at an end of one of them,
    // so each of the four ends is measured against the other segment.
    return std::min({CalcolaDistanza2D(x1, y1, x3, y3), CalcolaDistanza2D(x1, y1, x4, y4),
                     CalcolaDistanza2D(x2, y2, x3, y3), CalcolaDistanza2D(x2, y2, x4, y4),
                     CalcolaDistanzaPuntoSegmento(x1, y1, x3, y3, x4, y4),
                     CalcolaDistanzaPuntoSegmento(x2, y2, x3, y3, x4, y4),
                     CalcolaDistanzaPuntoSegmento(x3, y3, x1, y1, x2, y2),
                     CalcolaDistanzaPuntoSegmento(x4, y4, x1, y1, x2, y2)});
}

bool CalcolaProiezionePuntoSegmento(double px, double py, double x1, double y1, double x2,
                                    double y2, double& X, double& Y) {
    const double normale = CalcolaAngoloDirezione(x1, y1, x2, y2) + std::numbers::pi / 2;
    // On false X and Y may still be written: they hold the foot on the segment's extension, unless
    // no meeting point was found.
    return CalcolaIntersezioneRettaSegmento(px, py, normale, x1, y1, x2, y2, X, Y);
}

bool CalcolaProiezionePuntoRetta(double px, double py, double x1, double y1, double x2, double y2,
                                 double& X, double& Y) {
    // The foot may fall anywhere on the endless line. Coincident points give direction 0, so the
    // line is then the horizontal through the first point.
    const double direzione = CalcolaAngoloDirezione(x1, y1, x2, y2);
    return CalcolaIntersezioneRette(x1, y1, direzione, px, py, direzione + std::numbers::pi / 2, X,
                                    Y);
}

bool ControllaIntersezioneSegmenti(double x1, double y1, double x2, double y2, double x3, double y3,
                                   double x4, double y4) {
    const DueRette rette({x1, y1, x2, y2}, {x3, y3, x4, y4});
    // Touching at an end counts as meeting; parallel segments give false even where they overlap.
    // Trovato has to be tested first.
    return rette.Trovato && rette.SuB() && rette.SuA();
}

bool CalcolaIntersezioneSegmenti(double x1, double y1, double x2, double y2, double x3, double y3,
                                 double x4, double y4, double& X, double& Y) {
    const DueRette rette({x1, y1, x2, y2}, {x3, y3, x4, y4});
    if (!rette.Trovato)
        return false;
    // Written before the range tests, so on false the caller may hold the point where the extended
    // lines meet; only parallel lines leave X and Y untouched.
    rette.Scrivi(X, Y);
    return rette.SuB() && rette.SuA();
}

bool CalcolaIntersezioneRette(double x1, double y1, double angolo1, double x2, double y2,
                              double angolo2, double& X, double& Y) {
    const DueRette rette(DaAngolo(x1, y1, angolo1, 10), DaAngolo(x2, y2, angolo2, 10));
    if (!rette.Trovato)
        return false;
    rette.Scrivi(X, Y);
    return true;
}

// Unlike CalcolaIntersezioneSegmenti, true means just that the endless lines meet; the point may
// lie outside both pairs.
bool CalcolaIntersezioneRettaPunti(double x1, double y1, double x2, double y2, double x3, double y3,
                                   double x4, double y4, double& X, double& Y) {
    const DueRette rette({x1, y1, x2, y2}, {x3, y3, x4, y4});
    if (!rette.Trovato)
        return false;
    rette.Scrivi(X, Y);
    return true;
}

bool CalcolaIntersezioneRettaSegmento(double px, double py, double angolo, double x1, double y1,
                                      double x2, double y2, double& X, double& Y) {
    // The line goes first, so (px, py) becomes the local origin. It is endless both ways: only SuB
    // is tested, and the 100 does not limit its reach.
    const DueRette rette(DaAngolo(px, py, angolo, 100), {x1, y1, x2, y2});
    if (!rette.Trovato)
        return false;
    rette.Scrivi(X, Y);
    return rette.SuB();
}

int ControllaIntersezioneSegmentoCerchio(double cx, double cy, double raggio, double x1, double y1,
                                         double x2, double y2) {
    // Scratch outputs: the shared routine needs somewhere to write the points, and only the count
    // is returned.
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    return IntersecaSegmentoCerchio(cx, cy, raggio, x1, y1, x2, y2, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniSegmentoCerchio(double cx, double cy, double raggio, double x1, double y1,
                                       double x2, double y2, double& X1, double& Y1, double& X2,
                                       double& Y2) {
    return IntersecaSegmentoCerchio(cx, cy, raggio, x1, y1, x2, y2, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniRettaCerchio(double cx, double cy, double raggio, double x1, double y1,
                                    double x2, double y2, double& X1, double& Y1, double& X2,
                                    double& Y2) {
    return IntersecaCerchio(cx, cy, raggio, {x1, y1, x2, y2}, Sempre, X1, Y1, X2, Y2);
}

int ControllaIntersezioneSegmentoArco(double cx, double cy, double raggio, double inizio,
                                      double fine, double x1, double y1, double x2, double y2) {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    return IntersecaSegmentoArco(cx, cy, raggio, inizio, fine, x1, y1, x2, y2, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniSegmentoArco(double cx, double cy, double raggio, double inizio, double fine,
                                    double x1, double y1, double x2, double y2, double& X1,
                                    double& Y1, double& X2, double& Y2) {
    return IntersecaSegmentoArco(cx, cy, raggio, inizio, fine, x1, y1, x2, y2, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniRettaArco(double cx, double cy, double raggio, double inizio, double fine,
                                 double x1, double y1, double x2, double y2, double& X1, double& Y1,
                                 double& X2, double& Y2) {
    // Only the sweep is tested, so the points may lie beyond (x1, y1) and (x2, y2). The angles
    // follow the rule of NellaSpazzata.
    const auto sullArco = [&](double x, double y) { return NellaSpazzata(inizio, fine, x, y); };
    return IntersecaCerchio(cx, cy, raggio, {x1, y1, x2, y2}, sullArco, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniCerchi(double cx1, double cy1, double raggio1, double cx2, double cy2,
                              double raggio2, double& X1, double& Y1, double& X2, double& Y2) {
    // The radical line a * x + b * y + c = 0, relative to the first centre.
    const double dx = cx2 - cx1;
    // Subtracting the two circle equations cancels the squares and leaves a line through their
    // common points. With centres (0,0) and (6,0) and both radii 5, a = 12, b = 0 and c = -36, so
    // x = 3 and the points are (3,4) and (3,-4).
    const double dy = cy2 - cy1;
    const double a = 2 * dx;
    const double b = 2 * dy;
    const double c = -raggio1 * raggio1 - (dx * dx + dy * dy - raggio2 * raggio2);
    // Concentric circles have no such line; two equal circles also give 0.
    if (std::abs(a) <= Tolleranza && std::abs(b) <= Tolleranza)
        return 0;
    // Two points of the line, taken at x = 100 and -100, or at y = 100 and -100 when b is too
    // small to divide by.
    const Tratto radicale = std::abs(b) > Tolleranza
                                ? Tratto{100, (-100 * a - c) / b, -100, (100 * a - c) / b}
                                : Tratto{(-100 * b - c) / a, 100, (100 * b - c) / a, -100};
    const Candidati candidati = CandidatiRettaCerchio(radicale, raggio1);
    // A point on the radical line and on the first circle is on the second too, so no further test
    // is needed.
    return Raccogli(candidati, cx1, cy1, Sempre, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniCerchioArco(double cx, double cy, double raggio, double acx, double acy,
                                   double araggio, double inizio, double fine, double& X1,
                                   double& Y1, double& X2, double& Y2) {
    // The full circles are solved first, then the points off the arc are dropped; a rejected point
    // may still be in the slots, so only the count is to be trusted.
    const int n = CalcolaIntersezioniCerchi(cx, cy, raggio, acx, acy, araggio, X1, Y1, X2, Y2);
    const auto sullArco = [&](double x, double y) {
        return SullArco(x, y, acx, acy, araggio, inizio, fine);
    };
    return Filtra(n, sullArco, X1, Y1, X2, Y2);
}

int CalcolaIntersezioniArchi(double cx1, double cy1, double raggio1, double inizio1, double fine1,
                             double cx2, double cy2, double raggio2, double inizio2, double fine2,
                             double& X1, double& Y1, double& X2, double& Y2) {
    const int n = CalcolaIntersezioniCerchi(cx1, cy1, raggio1, cx2, cy2, raggio2, X1, Y1, X2, Y2);
    // A point must be on both sweeps. As SullArco measures distance, arcs whose start is above
    // their end are accepted here.
    const auto suEntrambi = [&](double x, double y) {
        return SullArco(x, y, cx1, cy1, raggio1, inizio1, fine1) &&
               SullArco(x, y, cx2, cy2, raggio2, inizio2, fine2);
    };
    return Filtra(n, suEntrambi, X1, Y1, X2, Y2);
}
