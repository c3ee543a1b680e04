/*
 * Finds the points where two plane curves cross and handles polyline segments whose bulge makes
 * them arcs. A pair of curves first passes a cheap bounding-box test, then goes by shape to a
 * line, line-curve or curve-curve routine, and all of these deliver through one collector that
 * drops points repeated within the pair. The polyline functions share a convention: the segment is
 * turned into a curve once, its arc stored counterclockwise, and the same curve and bulge then go
 * to the length, point and partial-bulge functions, because the bulge's sign alone tells which end
 * is the first vertex. The rest builds arcs from a bulge or a tangent, interpolates heights and
 * sorts crossings.
 */
#include "foundation/CADIncroci.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIntersezioneEllissi.h"
#include "foundation/CADSospensione.h"
#include "foundation/Costanti.h"
#include "foundation/DivisioneProtetta.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// One threshold serves coordinates, radii and bulges alike, so changing it moves the coincidence
// test, the box margin and the point where an arc becomes a straight segment together.
constexpr double Tolleranza = TolleranzaGeometrica;

// Bounds used only to discard pairs early. They may be larger than the curve, which costs a
// needless exact calculation, but never smaller, which would lose crossings.
struct Riquadro {
    double MinX, MinY, MaxX, MaxY;
};

// A box that holds the curve: the whole circle for arcs, the circle of the first semi-axis
// for ellipses (never shorter than the second: the ratio is at most 1), the plane for a
// half-line.
Riquadro RiquadroDi(const Curva& c) {
    switch (c.Forma) {
    case Curva::Segmento:
        return {std::min(c.X1, c.X2), std::min(c.Y1, c.Y2), std::max(c.X1, c.X2),
                std::max(c.Y1, c.Y2)};
    case Curva::Semiretta:
        // With infinite bounds no comparison in Separati can succeed, so a half-line always
        // reaches the exact calculation.
        return {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
    default: {
        // The factor is at least 1, so a ratio within 1 leaves the radius as it is, and a larger
        // one widens the box to the longer semi-axis.
        const double r = c.Raggio * std::max(1.0, std::abs(c.Rapporto));
        return {c.CX - r, c.CY - r, c.CX + r, c.CY + r};
    }
    }
}

bool Separati(const Riquadro& a, const Riquadro& b) {
    // The tolerance widens the gap required, so curves that only touch, or miss by a rounding,
    // still go on to the exact routines.
    return a.MaxX + Tolleranza < b.MinX || b.MaxX + Tolleranza < a.MinX ||
           a.MaxY + Tolleranza < b.MinY || b.MaxY + Tolleranza < a.MinY;
}

// Beyond the half-line's origin, along it.
bool OltreOrigine(const Curva& r, double x, double y) {
    // The origin itself does not count as beyond, so a crossing exactly where the half-line starts
    // is not reported.
    if (StessoPunto(r.X1, r.Y1, x, y))
        return false;
    // The dot product with the direction (X1, Y1) to (X2, Y2) is positive ahead of the origin. The
    // second point gives only the direction and does not limit the half-line.
    return (x - r.X1) * (r.X2 - r.X1) + (y - r.Y1) * (r.Y2 - r.Y1) > 0;
}

// Appends the crossings of one pair to the caller's list. It keeps a reference to that list, which
// must outlive it.
class Raccolta {
  public:
    explicit Raccolta(std::vector<PuntoPiano>& punti) : Punti(punti), Primo(punti.size()) {}

    // A point the pair gave already (a tangent met twice) is not given again.
    void Aggiungi(double x, double y) {
        // The search starts at Primo, the list's size when the pair began, so a point found
        // earlier with another pair is kept even if it coincides with this one.
        for (size_t i = Primo; i < Punti.size(); ++i)
            if (StessoPunto(Punti[i].X, Punti[i].Y, x, y))
                return;
        Punti.push_back({x, y});
    }

    // Takes the count and the two points as the intersection routines return them; a point beyond
    // the count holds no result and is ignored.
    void AggiungiDue(int n, double x1, double y1, double x2, double y2) {
        if (n >= 1)
            Aggiungi(x1, y1);
        if (n >= 2)
            Aggiungi(x2, y2);
    }

  private:
    std::vector<PuntoPiano>& Punti;
    size_t Primo;
};

// An arc or circle as the ellipse routines take it: axis (radius, 0), ratio 1.
Curva ComeEllisse(const Curva& c) {
    return Curva::DaEllisse(c.CX, c.CY, c.Raggio, 0, 1, c.Inizio, c.Fine);
}

// Crosses a straight piece with a circle, arc or ellipse. For a half-line soloSegmento is false:
// the whole infinite line is crossed first, and the points behind the origin are dropped at the
// end.
void RettaConCurva(const Curva& retta, bool soloSegmento, const Curva& c, Raccolta& r) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int n = 0;
    switch (c.Forma) {
    case Curva::Cerchio:
        n = soloSegmento
                ? CalcolaIntersezioniSegmentoCerchio(c.CX, c.CY, c.Raggio, retta.X1, retta.Y1,
                                                     retta.X2, retta.Y2, x1, y1, x2, y2)
                : CalcolaIntersezioniRettaCerchio(c.CX, c.CY, c.Raggio, retta.X1, retta.Y1,
                                                  retta.X2, retta.Y2, x1, y1, x2, y2);
        break;
    case Curva::Arco:
        n = soloSegmento
                ? CalcolaIntersezioniSegmentoArco(c.CX, c.CY, c.Raggio, c.Inizio, c.Fine, retta.X1,
                                                  retta.Y1, retta.X2, retta.Y2, x1, y1, x2, y2)
                : CalcolaIntersezioniRettaArco(c.CX, c.CY, c.Raggio, c.Inizio, c.Fine, retta.X1,
                                               retta.Y1, retta.X2, retta.Y2, x1, y1, x2, y2);
        break;
    case Curva::Ellisse:
        // The output arguments are not together here: x1, y1 and x2 open the list, while y2 comes
        // after the line's coordinates.
        n = CalcolaIntersezioneLineaEllisse(x1, y1, x2, c.CX, c.CY, c.AsseX, c.AsseY, c.Rapporto,
                                            c.Inizio, c.Fine, retta.X1, retta.Y1, retta.X2,
                                            retta.Y2, y2, soloSegmento);
        break;
    default:
        return;
    }
    const bool semiretta = retta.Forma == Curva::Semiretta;
    if (n >= 1 && (!semiretta || OltreOrigine(retta, x1, y1)))
        r.Aggiungi(x1, y1);
    if (n >= 2 && (!semiretta || OltreOrigine(retta, x2, y2)))
        r.Aggiungi(x2, y2);
}

// Expects a half-line, if there is one, in a; with a segment in a and a half-line in b the last
// two cases would treat the segment as unbounded. IncrociCurve orders the pair accordingly.
void DueRette(const Curva& a, const Curva& b, Raccolta& r) {
    double x = 0, y = 0;
    if (a.Forma == Curva::Segmento && b.Forma == Curva::Segmento) {
        if (CalcolaIntersezioneSegmenti(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2, x, y))
            r.Aggiungi(x, y);
        return;
    }
    if (b.Forma == Curva::Segmento) {
        // The half-line a against the segment b.
        if (CalcolaIntersezioneRettaSegmento(a.X1, a.Y1,
                                             CalcolaAngoloDirezione(a.X1, a.Y1, a.X2, a.Y2), b.X1,
                                             b.Y1, b.X2, b.Y2, x, y) &&
            OltreOrigine(a, x, y))
            r.Aggiungi(x, y);
        return;
    }
    // Two half-lines are crossed as infinite lines, so the point must lie ahead of both origins.
    if (CalcolaIntersezioneRettaPunti(a.X1, a.Y1, a.X2, a.Y2, b.X1, b.Y1, b.X2, b.Y2, x, y) &&
        OltreOrigine(a, x, y) && OltreOrigine(b, x, y))
        r.Aggiungi(x, y);
}

// Expects a circle paired with an arc to be in a; otherwise the pair would fall to the arc-arc
// case, which reads Inizio and Fine of both.
void DueCurve(const Curva& a, const Curva& b, Raccolta& r) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (a.Forma == Curva::Ellisse || b.Forma == Curva::Ellisse) {
        // One ellipse is enough to send the pair to the ellipse routine, so the other curve is
        // rewritten as an ellipse with equal axes that keeps its own start and end angles.
        const Curva ea = a.Forma == Curva::Ellisse ? a : ComeEllisse(a);
        const Curva eb = b.Forma == Curva::Ellisse ? b : ComeEllisse(b);
        PuntoXYZ trovati[MassimoIntersezioniEllissi];
        const int n = CalcolaIntersezioneEllissi(
            trovati, ea.CX, ea.CY, ea.AsseX, ea.AsseY, ea.Rapporto, ea.Inizio, ea.Fine, eb.CX,
            eb.CY, eb.AsseX, eb.AsseY, eb.Rapporto, eb.Inizio, eb.Fine);
        for (int i = 0; i < n; ++i)
            r.Aggiungi(trovati[i].X, trovati[i].Y);
        return;
    }
    int n = 0;
    if (a.Forma == Curva::Cerchio && b.Forma == Curva::Cerchio)
        n = CalcolaIntersezioniCerchi(a.CX, a.CY, a.Raggio, b.CX, b.CY, b.Raggio, x1, y1, x2, y2);
    else if (a.Forma == Curva::Cerchio)
        n = CalcolaIntersezioniCerchioArco(a.CX, a.CY, a.Raggio, b.CX, b.CY, b.Raggio, b.Inizio,
                                           b.Fine, x1, y1, x2, y2);
    else
        n = CalcolaIntersezioniArchi(a.CX, a.CY, a.Raggio, a.Inizio, a.Fine, b.CX, b.CY, b.Raggio,
                                     b.Inizio, b.Fine, x1, y1, x2, y2);
    r.AggiungiDue(n, x1, y1, x2, y2);
}

bool Retta(const Curva& c) {
    return c.Forma == Curva::Segmento || c.Forma == Curva::Semiretta;
}

// A circle or arc with no radius, an ellipse with no axis: no points to cross.
bool SenzaPunti(const Curva& c) {
    // The comparison is written in the negative so that a radius that is not a number is rejected
    // too. Straight pieces are not measured here, even when their length is zero.
    return !Retta(c) && !(c.Raggio >= Tolleranza && std::isfinite(c.Raggio));
}

// The swept angle from the segment's first vertex to (x, y) in the segment's own sense,
// within [0, sweep]: a point a rounding outside the arc counts at its nearer end.
double AngoloDalPrimoVertice(const Curva& arco, double bulge, double x, double y) {
    const double ampiezza = arco.Fine - arco.Inizio;
    const double direzione = CalcolaAngoloDirezione(arco.CX, arco.CY, x, y);
    // A negative bulge runs clockwise, so its first vertex is at Fine and the angle is counted
    // backwards from there.
    double angolo = bulge > 0 ? direzione - arco.Inizio : arco.Fine - direzione;
    angolo = std::fmod(angolo, DuePi);
    if (angolo < 0)
        angolo += DuePi;
    // On an arc from 0° to 90° with a positive bulge, a point at 100° is 10° past the end and
    // gives 90°, while one at 359° is 1° before the start and gives 0 instead of nearly a full
    // turn.
    if (angolo > ampiezza)
        angolo = angolo - ampiezza < DuePi - angolo ? ampiezza : 0;
    return angolo;
}

} // namespace

bool StessoPunto(double x1, double y1, double x2, double y2) {
    // Each axis is compared separately, so the zone is a square and not a circle. The relation
    // does not chain: two points may both match a third without matching each other.
    return std::abs(x1 - x2) <= Tolleranza && std::abs(y1 - y2) <= Tolleranza;
}

// Appends to punti without emptying it, so a caller can gather the crossings of many pairs in one
// list. Nothing is added when the curves are apart or one has no usable radius.
void IncrociCurve(const Curva& a, const Curva& b, std::vector<PuntoPiano>& punti) {
    if (SenzaPunti(a) || SenzaPunti(b) || Separati(RiquadroDi(a), RiquadroDi(b)))
        return;
    Raccolta r(punti);
    if (Retta(a) && Retta(b)) {
        // A half-line is always the first of the two.
        if (a.Forma == Curva::Semiretta)
            DueRette(a, b, r);
        else
            DueRette(b, a, r);
        return;
    }
    if (Retta(a) || Retta(b)) {
        const Curva& retta = Retta(a) ? a : b;
        RettaConCurva(retta, retta.Forma == Curva::Segmento, Retta(a) ? b : a, r);
        return;
    }
    // A circle, when there is one, goes first; then arcs and ellipses.
    if (b.Forma == Curva::Cerchio)
        DueCurve(b, a, r);
    else
        DueCurve(a, b, r);
}

// At equal distances the first point, a, wins.
PuntoPiano PiuVicino(double x, double y, const PuntoPiano& a, const PuntoPiano& b) {
    return CalcolaDistanza2D(x, y, a.X, a.Y) <= CalcolaDistanza2D(x, y, b.X, b.Y) ? a : b;
}

PuntoPiano PuntoSulRaggio(double x, double y, int n, double x1, double y1, double x2, double y2,
                          const PuntoPiano& inizio, const PuntoPiano& fine) {
    const PuntoPiano primo{x1, y1}, secondo{x2, y2};
    // With two crossings the one nearer (x, y) is taken, a single one is taken as it is, and with
    // none the nearer of the curve's two ends stands in, so a point is always returned.
    if (n >= 2)
        return PiuVicino(x, y, primo, secondo);
    return n == 1 ? primo : PiuVicino(x, y, inizio, fine);
}

double QuotaLungoRetta(double xa, double ya, double za, double xb, double yb, double zb, double x,
                       double y) {
    const double base = CalcolaDistanza2D(xa, ya, xb, yb);
    // When A and B coincide in plan there is no slope to follow, and dividing by the base would
    // fail.
    if (base <= 0)
        return za;
    // Signed along A to B: a point behind A lies as far below za as one beyond it lies above.
    const double lungo = ((x - xa) * (xb - xa) + (y - ya) * (yb - ya)) / base;
    // From (0, 0) at height 10 to (10, 0) at height 20, the point (5, 3) projects to 5 along the
    // line and gives 15; its sideways offset has no effect.
    return za + (zb - za) * lungo / base;
}

Curva CurvaSegmentoPolilinea(double x1, double y1, double x2, double y2, double bulge) {
    // A negligible bulge or coincident vertices define no usable arc. The functions that take this
    // curve look at its Forma first, so for a straight result they ignore the bulge.
    if (std::abs(bulge) < Tolleranza || StessoPunto(x1, y1, x2, y2))
        return Curva::DaSegmento(x1, y1, x2, y2);
    double cx = 0, cy = 0, raggio = 0, inizio = 0, fine = 0;
    CalcolaArcoDaBulge(x1, y1, x2, y2, bulge, cx, cy, raggio, inizio, fine);
    return Curva::DaArco(cx, cy, raggio, inizio, fine);
}

// Distance from the first vertex to the point, measured along the segment. A point off the segment
// counts at its projection, or on an arc at its direction from the centre, and the result stays
// between 0 and the segment's length.
double LunghezzaSuSegmentoPolilinea(const Curva& segmento, double bulge, double x, double y) {
    if (segmento.Forma == Curva::Arco)
        return segmento.Raggio * AngoloDalPrimoVertice(segmento, bulge, x, y);
    const double lunghezza = CalcolaDistanza2D(segmento.X1, segmento.Y1, segmento.X2, segmento.Y2);
    if (lunghezza <= 0)
        return 0;
    // Along the segment: the projection of the point, kept within the segment.
    const double t = ((x - segmento.X1) * (segmento.X2 - segmento.X1) +
                      (y - segmento.Y1) * (segmento.Y2 - segmento.Y1)) /
                     lunghezza;
    return std::clamp(t, 0.0, lunghezza);
}

double LunghezzaSegmentoPolilinea(const Curva& segmento, double) {
    if (segmento.Forma == Curva::Arco)
        return segmento.Raggio * (segmento.Fine - segmento.Inizio);
    return CalcolaDistanza2D(segmento.X1, segmento.Y1, segmento.X2, segmento.Y2);
}

PuntoPiano PuntoSuSegmentoPolilinea(const Curva& segmento, double bulge, double frazione) {
    if (segmento.Forma == Curva::Arco) {
        const double spazzato = frazione * (segmento.Fine - segmento.Inizio);
        // Fraction 0 is the first vertex for either sense. With angles 0° to 90° and a negative
        // bulge, a fraction of 0.25 gives 67.5°, a quarter of the way back from Fine. The fraction
        // is not clamped.
        const double angolo = bulge > 0 ? segmento.Inizio + spazzato : segmento.Fine - spazzato;
        return {segmento.CX + segmento.Raggio * std::cos(angolo),
                segmento.CY + segmento.Raggio * std::sin(angolo)};
    }
    return {segmento.X1 + frazione * (segmento.X2 - segmento.X1),
            segmento.Y1 + frazione * (segmento.Y2 - segmento.Y1)};
}

double BulgeTraPunti(const Curva& segmento, double bulge, double x1, double y1, double x2,
                     double y2) {
    if (segmento.Forma != Curva::Arco)
        return 0;
    const double ampiezza = AngoloDalPrimoVertice(segmento, bulge, x2, y2) -
                            AngoloDalPrimoVertice(segmento, bulge, x1, y1);
    // A bulge is the tangent of a quarter of the swept angle: a 90° piece of a half circle gets
    // tan(22.5°), about 0.414, where the whole had 1. The sign comes from the original bulge, so
    // the order of the two points does not matter.
    return std::copysign(std::tan(std::abs(ampiezza) / 4), bulge);
}

void CalcolaArcoDaBulge(double x1, double y1, double x2, double y2, double bulge, double& cx,
                        double& cy, double& raggio, double& inizio, double& fine) {
    const double corda = std::hypot(x2 - x1, y2 - y1);
    const double normale = CalcolaAngoloDirezione(x1, y1, x2, y2) - std::numbers::pi / 2;
    // The bulge is the ratio of the arc's height to half its chord: a chord of 2 with bulge 0.5
    // rises 0.5.
    const double freccia = corda / 2 * bulge;
    // The middle of the arc, right of the chord for a positive bulge.
    const double mx = (x1 + x2) / 2 + freccia * std::cos(normale);
    const double my = (y1 + y2) / 2 + freccia * std::sin(normale);
    const double q1 = x1 * x1 + y1 * y1;
    const double q2 = x2 * x2 + y2 * y2;
    const double qm = mx * mx + my * my;
    // The circle through both ends and the middle is written x² + y² + f·x + e·y + g = 0;
    // subtracting the equations in pairs removes g and leaves e and f. From (0, 0) to (2, 0) with
    // bulge 0.5 the middle is (1, -0.5), e is -1.5 and f is -2, so the centre is (1, 0.75) and the
    // radius 1.25.
    double e = 0, f = 0;
    if (std::abs(x2 - x1) > TolleranzaGeometrica) {
        // This branch divides by x2 - x1, hence the separate case for a vertical chord, where the
        // arc's middle is the point that differs in x.
        e = DividiValori((x2 - x1) * (qm - q1) + (mx - x1) * (q1 - q2),
                         (y2 - y1) * (mx - x1) - (x2 - x1) * (my - y1), 0);
        f = DividiValori(q1 - q2 - (y2 - y1) * e, x2 - x1, 0);
    } else {
        // A vertical chord: the middle point is the pivot.
        e = DividiValori((x2 - mx) * (q1 - qm) + (x1 - mx) * (qm - q2),
                         (y2 - my) * (x1 - mx) - (y1 - my) * (x2 - mx), 0);
        f = DividiValori(qm - q2 - (y2 - my) * e, x2 - mx, 0);
    }
    cx = -f / 2;
    cy = -e / 2;
    raggio = std::hypot(x1 - cx, y1 - cy);
    inizio = CalcolaAngoloDirezione(cx, cy, x1, y1);
    fine = CalcolaAngoloDirezione(cx, cy, x2, y2);
    // Angles are handed back counterclockwise, so for a clockwise arc inizio belongs to the second
    // vertex.
    if (bulge <= 0)
        std::swap(inizio, fine);
    const double b = std::abs(bulge);
    const double scarto = std::abs(inizio - fine);
    // A bulge below 1 means less than half a turn, above 1 more. Angles of 350° and 10° with a
    // small bulge differ by 340°, so fine becomes 370° and the sweep is 20°; fine can therefore
    // exceed a full turn.
    if ((b > 1 && scarto < std::numbers::pi) || (b < 1 && scarto > std::numbers::pi))
        fine += DuePi;
}

// Builds the arc that leaves the first point along direzione and ends at the second. Theta, the
// angle from the tangent to the chord, is half the swept angle, and everything else follows from
// it. Leaving (0, 0) at 0° for (1, 1), theta is 45°, the bulge 0.414, the radius 1, the centre (0,
// 1) and the final direction 90°.
void CalcolaArcoTangente(double& bulge, double& cx, double& cy, double direzione, double x1,
                         double y1, double x2, double y2, double& raggio, double& direzioneFine) {
    const double corda = CalcolaDistanza2D(x1, y1, x2, y2);
    double theta = std::atan2(y2 - y1, x2 - x1) - direzione;
    // Brings theta within half a turn either way, so its sign tells the side: positive turns left,
    // negative right.
    theta = std::remainder(theta, DuePi);
    direzioneFine = std::fmod(direzione + 2 * theta + 2 * DuePi, DuePi);
    // With the chord along the tangent, or directly against it, or with coincident points, no
    // finite arc exists. The result is a straight piece: bulge and radius 0, the centre set to the
    // first point and the direction unchanged.
    if (std::abs(std::sin(theta)) < TolleranzaGeometrica || corda < TolleranzaGeometrica) {
        bulge = 0;
        raggio = 0;
        cx = x1, cy = y1;
        direzioneFine = std::fmod(direzione + DuePi, DuePi);
        return;
    }
    bulge = std::tan(theta / 2);
    // Close to a half circle the sense would be ambiguous: nudge it off.
    if (std::abs(std::abs(bulge) - 1) < 0.1)
        bulge += bulge > 0 ? 1e-7 : -1e-7;
    raggio = corda / (2 * std::abs(std::sin(theta)));
    const double lato = theta > 0 ? 1 : -1;
    // The centre lies at right angles to the starting direction, on the left for a left turn and
    // on the right for a right turn.
    cx = x1 - lato * raggio * std::sin(direzione);
    cy = y1 + lato * raggio * std::cos(direzione);
}

double CalcolaBulgeArco(double xq, double yq, double x0, double y0, double x1, double y1) {
    double bulge = 0, cx = 0, cy = 0, raggio = 0, direzioneFine = 0;
    // The tangent is the direction from (xq, yq) to the first point turned 90° counterclockwise.
    // With (0, 0), (1, 0) and (0, 1) it is 90° and the bulge about 0.414; with (0, -1) as the end
    // the arc goes the long way round and the bulge is about 2.414.
    const double tangente =
        NormalizzaAngolo(CalcolaAngoloDirezione(xq, yq, x0, y0) + std::numbers::pi / 2);
    CalcolaArcoTangente(bulge, cx, cy, tangente, x0, y0, x1, y1, raggio, direzioneFine);
    return bulge;
}

double CalcolaAmpiezzaArco(double bulge, double inizio, double fine) {
    double ampiezza = bulge > 0 ? (fine > inizio ? inizio + DuePi : inizio) - fine
                                : (fine < inizio ? fine + DuePi : fine) - inizio;
    const double b = std::abs(bulge);
    // The bulge's size settles which of the two complementary arcs is meant. With bulge 0.414,
    // inizio 0° and fine 90°, the first step gives 270°, and since a bulge below 1 cannot exceed
    // half a turn the result is 90°.
    if ((ampiezza > std::numbers::pi && b < 1) || (ampiezza < std::numbers::pi && b > 1))
        ampiezza = DuePi - ampiezza;
    return ampiezza;
}

void OrdinaIntersezioni(std::vector<InfoIntersezione>& incroci) {
    // The stable sort leaves crossings with equal Chiave in the order in which they were found.
    std::stable_sort(
        incroci.begin(), incroci.end(),
        [](const InfoIntersezione& a, const InfoIntersezione& b) { return a.Chiave < b.Chiave; });
}
