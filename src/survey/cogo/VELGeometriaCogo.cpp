/*
 * Computes the plane geometry of the survey problems, from midpoints and intersections to curve
 * stakes and trilateration. The functions keep no state between calls and work only on their
 * arguments. Two angle conventions meet here: Direzione runs counter-clockwise from East in
 * radians and pairs the cosine with E, while AzimutGon runs clockwise from North in gon and pairs
 * the sine with E; mixing them mirrors a result. Interpolated elevations, along a line or on the
 * plane of three points, become QuotaSconosciuta as soon as one of those they rest on is unknown.
 */
#include "survey/cogo/VELGeometriaCogo.h"

#include "cad/kinds/CADFunzioniCerchio.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "foundation/DivisioneProtetta.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double Giro = 2 * Pi;
constexpr double GiroGon = 400;

bool TutteConosciute(std::initializer_list<double> quote) {
    return std::all_of(quote.begin(), quote.end(), QuotaConosciuta);
}

double Direzione(const PuntoCogo& da, const PuntoCogo& a) {
    return CalcolaAngoloDirezione(da.E, da.N, a.E, a.N);
}

// The bearing of `a` seen from `da` in gon, clockwise from North, in [0, 400).
double AzimutGon(const PuntoCogo& da, const PuntoCogo& a) {
    // Swapping E and N in the call turns an angle from East into a bearing from North: a point due
    // East gives Pi/2, that is 100 gon.
    const double gon = CalcolaAngoloDirezione(da.N, da.E, a.N, a.E) * 200 / Pi;
    return gon >= GiroGon ? gon - GiroGon : gon;
}

double GonInRadianti(double gon) {
    return gon * Pi / 200;
}

// An angle in gon from its cosine; a cosine a rounding beyond 1 is taken as 1.
double ArcocosenoGon(double coseno) {
    // Outside [-1, 1] std::acos returns NaN, which would spread to the centre and to the stakes.
    return std::acos(std::clamp(coseno, -1.0, 1.0)) * 200 / Pi;
}

PuntoCogo PuntoSuCerchio(const CerchioCogo& c, double angolo) {
    // The elevation 0 is only a placeholder, which SulPiano replaces.
    return {c.E + c.Raggio * std::cos(angolo), c.N + c.Raggio * std::sin(angolo), 0};
}

// The stakes' elevations on the plane of the three given points.
std::vector<PuntoCogo> SulPiano(std::vector<PuntoCogo> punti, const PuntoCogo& a,
                                const PuntoCogo& b, const PuntoCogo& p) {
    for (PuntoCogo& s : punti)
        s.Z = QuotaPianoTrePunti(a, b, p, s.E, s.N);
    return punti;
}

} // namespace

bool PuntiCoincidenti(const PuntoCogo& a, const PuntoCogo& b) {
    // Only the plan distance counts: two points one above the other coincide, whatever their
    // elevations.
    return CalcolaDistanza2D(a.E, a.N, b.E, b.N) < TolleranzaGeometrica;
}

double QuotaLungoAllineamento(const PuntoCogo& a, const PuntoCogo& b, double d) {
    if (!TutteConosciute({a.Z, b.Z}))
        return QuotaSconosciuta;
    // With elevations 100 and 110 and AB 50 long, d = 20 gives 104. Outside the segment the slope
    // is continued: d = -10 gives 98.
    return a.Z + (b.Z - a.Z) * DividiValori(d, CalcolaDistanza2D(a.E, a.N, b.E, b.N), 0.0);
}

double QuotaSuAllineamento(const PuntoCogo& a, const PuntoCogo& b, double e, double n) {
    const double ab = CalcolaDistanza2D(a.E, a.N, b.E, b.N);
    // The signed distance of the foot from A: the projection of AX on the unit vector of AB.
    const double d = DividiValori((e - a.E) * (b.E - a.E) + (n - a.N) * (b.N - a.N), ab, 0.0);
    // A point off the line thus takes the elevation of its foot on AB.
    return QuotaLungoAllineamento(a, b, d);
}

double QuotaPianoTrePunti(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p, double e,
                          double n) {
    if (!TutteConosciute({a.Z, b.Z, p.Z}))
        return QuotaSconosciuta;
    return CalcolaQuotaPianoTrePunti(e, n, a.E, a.N, a.Z, b.E, b.N, b.Z, p.E, p.N, p.Z);
}

double QuotaMedia(double za, double zb) {
    return TutteConosciute({za, zb}) ? (za + zb) / 2 : QuotaSconosciuta;
}

PuntoCogo PuntoMedio(const PuntoCogo& a, const PuntoCogo& b) {
    return {(a.E + b.E) / 2, (a.N + b.N) / 2, QuotaMedia(a.Z, b.Z)};
}

double DistanzaAllungamento(const PuntoCogo& a, const PuntoCogo& b, int modo, double lunghezza) {
    // Mode 1 measures from B, the other from A: with AB = 30 and a length of 5 the distance from A
    // is 35 or 5.
    return modo == 1 ? CalcolaDistanza2D(a.E, a.N, b.E, b.N) + lunghezza : lunghezza;
}

PuntoCogo PuntoAllungamento(const PuntoCogo& a, const PuntoCogo& b, double t) {
    const double d = CalcolaDistanza2D(a.E, a.N, b.E, b.N);
    // Here t is a signed distance from A, not a fraction: with A (0,0) and B (10,0), t = 15 gives
    // (15,0). A and B must be distinct, since d divides.
    return {a.E + t * (b.E - a.E) / d, a.N + t * (b.N - a.N) / d, QuotaLungoAllineamento(a, b, t)};
}

std::optional<PuntoCogo> IntersezioneAllineamenti(const PuntoCogo& a, const PuntoCogo& b,
                                                  const PuntoCogo& p, const PuntoCogo& q) {
    PuntoCogo i;
    // Coincident points give no direction, so both pairs are tested before the intersection is
    // computed.
    if (PuntiCoincidenti(a, b) || PuntiCoincidenti(p, q) ||
        !CalcolaIntersezioneRettaPunti(a.E, a.N, b.E, b.N, p.E, p.N, q.E, q.N, i.E, i.N))
        return std::nullopt;
    // The elevation is taken along AB alone, so exchanging the two lines can change it.
    i.Z = QuotaSuAllineamento(a, b, i.E, i.N);
    return i;
}

PuntoCogo QuartoVerticeParallelogrammo(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p) {
    // The side from B to A is laid off from P, giving the vertex opposite B: A (0,0), B (10,0) and
    // P (10,5) give (0,5).
    const double angolo = Direzione(b, a);
    const double d = CalcolaDistanza2D(a.E, a.N, b.E, b.N);
    PuntoCogo v{p.E + d * std::cos(angolo), p.N + d * std::sin(angolo), 0};
    v.Z = QuotaPianoTrePunti(a, b, p, v.E, v.N);
    return v;
}

PuntoCogo PiedePerpendicolare(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p) {
    PuntoCogo f;
    CalcolaProiezionePuntoRetta(p.E, p.N, a.E, a.N, b.E, b.N, f.E, f.N);
    f.Z = QuotaSuAllineamento(a, b, f.E, f.N);
    return f;
}

std::vector<PuntoCogo> SegmentoParallelo(const PuntoCogo& a, const PuntoCogo& b, double s) {
    // A positive s lies to the left of the direction from A to B: with AB running East, s = 2
    // shifts it 2 to the North. The sign is already in the angle, hence the absolute value below.
    const double angolo = Direzione(a, b) + (s > 0 ? Pi / 2 : -Pi / 2);
    const double de = std::abs(s) * std::cos(angolo), dn = std::abs(s) * std::sin(angolo);
    return {{a.E + de, a.N + dn, a.Z}, {b.E + de, b.N + dn, b.Z}};
}

CurvaCogo PicchettiCurva(const PuntoCogo& a, const PuntoCogo& b, double raggio, int n) {
    const double corda = CalcolaDistanza2D(a.E, a.N, b.E, b.N);
    // The angle at A between the chord and the radius, and the chord's central angle.
    const double alfa = ArcocosenoGon(corda / (2 * raggio));
    const double teta =
        ArcocosenoGon((2 * raggio * raggio - corda * corda) / (2 * raggio * raggio));
    // Adding alfa puts the centre on the right of AB. With radius 10 and a chord of 14.142 running
    // East from (0,0), alfa is 50 and teta 100 gon, so the centre lies at bearing 150, near (7.07,
    // -7.07).
    double centro = AzimutGon(a, b) + alfa;
    if (centro >= GiroGon)
        centro -= GiroGon;
    else if (centro < 0)
        centro += GiroGon;
    CurvaCogo curva;
    curva.CentroE = a.E + raggio * std::sin(GonInRadianti(centro));
    curva.CentroN = a.N + raggio * std::cos(GonInRadianti(centro));
    // From the centre A lies at the opposite bearing; the stakes follow it clockwise.
    double versoA = centro + 200;
    if (versoA >= GiroGon)
        versoA -= GiroGon;
    for (int i = 1; i <= n; ++i) {
        // The arc is cut into n + 1 parts, so A and B get no stake. In the same example A lies at
        // bearing 350 from the centre and a single stake at 400, near (7.07, 2.93).
        double angolo = teta / (n + 1) * i + versoA;
        if (angolo > GiroGon)
            angolo -= GiroGon;
        PuntoCogo s{curva.CentroE + raggio * std::sin(GonInRadianti(angolo)),
                    curva.CentroN + raggio * std::cos(GonInRadianti(angolo)), 0};
        // The stake is projected on the chord, so its elevation follows AB and not the length of
        // the arc.
        s.Z = QuotaSuAllineamento(a, b, s.E, s.N);
        curva.Picchetti.push_back(s);
    }
    return curva;
}

std::vector<PuntoCogo> PuntiDivisione(const PuntoCogo& a, const PuntoCogo& b, int parti) {
    const double se = (b.E - a.E) / parti, sn = (b.N - a.N) / parti;
    const double sz = (b.Z - a.Z) / parti;
    const bool quote = TutteConosciute({a.Z, b.Z});
    std::vector<PuntoCogo> punti;
    // Only inner points are produced: 100 m in 4 parts gives 25, 50 and 75. With 1 part or fewer
    // the list is empty.
    for (int i = 1; i < parti; ++i)
        punti.push_back({a.E + i * se, a.N + i * sn, quote ? a.Z + i * sz : QuotaSconosciuta});
    return punti;
}

std::optional<CerchioCogo> CerchioTrePunti(const PuntoCogo& a, const PuntoCogo& b,
                                           const PuntoCogo& p) {
    CerchioCogo c;
    if (!CalcolaCentroCerchio3Punti(a.E, a.N, b.E, b.N, p.E, p.N, c.E, c.N))
        return std::nullopt;
    c.Raggio = CalcolaDistanza2D(c.E, c.N, a.E, a.N);
    return c;
}

std::vector<PuntoCogo> PicchettiCerchio(const CerchioCogo& c, const PuntoCogo& a,
                                        const PuntoCogo& b, const PuntoCogo& p, int n,
                                        bool dalPrimo) {
    const double passo = Giro / n;
    // Pi / 2 is North in this convention. The decreasing angle below goes clockwise: 4 stakes from
    // North fall at North, East, South and West.
    const double inizio = dalPrimo ? CalcolaAngoloDirezione(c.E, c.N, a.E, a.N) : Pi / 2;
    std::vector<PuntoCogo> picchetti;
    for (int i = 0; i < n; ++i)
        picchetti.push_back(PuntoSuCerchio(c, inizio - i * passo));
    return SulPiano(std::move(picchetti), a, b, p);
}

bool ArcoOrario(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p) {
    const double versoP = Direzione(a, p);
    // Raised by a turn when needed, so that B's direction always follows P's and the half-turn
    // test works across the zero direction.
    double versoB = Direzione(a, b);
    if (versoB <= versoP)
        versoB += Giro;
    // B on the left of the ray from A through P: the arc bulges that way, clockwise.
    return versoP < versoB && versoB < versoP + Pi;
}

std::vector<PuntoCogo> PicchettiArco(const CerchioCogo& c, const PuntoCogo& a, const PuntoCogo& b,
                                     const PuntoCogo& p, int n) {
    const bool orario = ArcoOrario(a, b, p);
    const double versoA = CalcolaAngoloDirezione(c.E, c.N, a.E, a.N);
    const double versoP = CalcolaAngoloDirezione(c.E, c.N, p.E, p.N);
    // The arc runs from A through B to P. With A (0,0), B (5,5) and P (10,0) it is clockwise
    // around (5,0) and half a turn wide; one stake falls at (5,5). The loops bring the width into
    // one positive turn, whichever angle is larger.
    double ampiezza = orario ? versoA - versoP : versoP - versoA;
    while (ampiezza <= 0)
        ampiezza += Giro;
    while (ampiezza > Giro)
        ampiezza -= Giro;
    const double passo = (orario ? -ampiezza : ampiezza) / (n + 1);
    std::vector<PuntoCogo> picchetti;
    for (int i = 1; i <= n; ++i)
        picchetti.push_back(PuntoSuCerchio(c, versoA + i * passo));
    return SulPiano(std::move(picchetti), a, b, p);
}

// The point x is written only when the outcome is Risolta; on the other outcomes the caller's
// value stays as it was.
EsitoTrilaterazione PuntoTrilaterazione(const PuntoCogo& a, const PuntoCogo& b, double da,
                                        double db, bool destra, PuntoCogo& x) {
    const double c = CalcolaDistanza2D(a.E, a.N, b.E, b.N);
    if (c < TolleranzaGeometrica || std::abs(da) < TolleranzaGeometrica ||
        std::abs(db) < TolleranzaGeometrica)
        return EsitoTrilaterazione::Inesistente;
    // The half-angle formulas of the triangle A, B, X from its three sides.
    const double s = (c + da + db) / 2;
    // Each value is the squared tangent of half an angle. With c = 5, da = 3 and db = 4, s is 6
    // and ta 0.25, so the angle at A is 0.9273 rad.
    const double ta = (s - da) * (s - c) / (s * (s - db));
    const double tb = (s - db) * (s - c) / (s * (s - da));
    const double tx = (s - db) * (s - da) / (s * (s - c));
    // Written as a negation so that NaN is refused too. Distances 2 and 3 on a base of 5 make s
    // equal to c, and the flat triangle is refused.
    if (!(ta > 0) || !(tb > 0) || !(tx > 0))
        return EsitoTrilaterazione::SenzaSoluzioni;
    const double alfaA = 2 * std::atan(std::sqrt(ta));
    const double alfaB = 2 * std::atan(std::sqrt(tb));
    const double alfaX = 2 * std::atan(std::sqrt(tx));
    if (std::abs(Pi - alfaA - alfaB - alfaX) > TolleranzaGeometrica)
        return EsitoTrilaterazione::Imprecisa;
    // This is a bearing from North, so adding the angle turns right of AB. With B due North and
    // the triangle above, the right-hand solution is (2.4, 1.8) from A.
    const double azimut = CalcolaAngoloDirezione(a.N, a.E, b.N, b.E) + (destra ? alfaA : -alfaA);
    x = {a.E + da * std::sin(azimut), a.N + da * std::cos(azimut), a.Z};
    return EsitoTrilaterazione::Risolta;
}

PuntoSquadro PuntoAllineamentoSquadro(const PuntoCogo& a, const PuntoCogo& b, double progressiva,
                                      double squadro) {
    const double angolo = Direzione(a, b);
    PuntoSquadro r;
    r.Piede = {a.E + progressiva * std::cos(angolo), a.N + progressiva * std::sin(angolo),
               QuotaLungoAllineamento(a, b, progressiva)};
    // A positive offset goes to the right of AB, unlike SegmentoParallelo: on an AB running East
    // from (0,0), 10 along and 2 across give (10, -2). The point keeps the elevation of its foot.
    r.Punto = {r.Piede.E + squadro * std::cos(angolo - Pi / 2),
               r.Piede.N + squadro * std::sin(angolo - Pi / 2), r.Piede.Z};
    return r;
}
