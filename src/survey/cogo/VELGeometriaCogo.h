#pragma once
// The constructions of the coordinate-geometry problems as plain plan geometry with the
// elevations that go with it: no table, drawing or message here. E is East, N North, Z the
// elevation, in metres; directions are radians counter-clockwise from East unless a
// routine says it works in bearings.
//
// An elevation of 999999.999 (QuotaSconosciuta) is unknown, and every elevation computed
// from an unknown one is unknown too: an average of an unknown and a known elevation is no
// elevation at all. The preconditions each construction states (points apart, counts at
// least 1, a radius no shorter than half the chord) are checked by the callers, which tell
// the user; the routines do not check them again.
#include <optional>
#include <vector>

struct PuntoCogo {
    double E = 0, N = 0, Z = 0;
};

// Closer in plan than the engine tolerance: no direction, no grade between them.
bool PuntiCoincidenti(const PuntoCogo& a, const PuntoCogo& b);

// The elevation that the grade of AB gives at the signed plan distance `d` from A along
// A->B (negative behind A); zA when A and B coincide.
double QuotaLungoAllineamento(const PuntoCogo& a, const PuntoCogo& b, double d);
// The same at the foot of the perpendicular from (e, n) onto the line AB: a point behind A
// goes down the grade as one beyond B goes up it.
double QuotaSuAllineamento(const PuntoCogo& a, const PuntoCogo& b, double e, double n);
// The elevation at (e, n) of the plane through A, B and P.
double QuotaPianoTrePunti(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p, double e,
                          double n);
// (zA + zB) / 2.
double QuotaMedia(double za, double zb);

// 301: the middle of AB.
PuntoCogo PuntoMedio(const PuntoCogo& a, const PuntoCogo& b);
// 302 and 303: the signed distance from A of the new point, |AB| + L from B (modo 1), L
// from A (any other modo); and the point at signed distance t along A->B. A and B apart.
double DistanzaAllungamento(const PuntoCogo& a, const PuntoCogo& b, int modo, double lunghezza);
PuntoCogo PuntoAllungamento(const PuntoCogo& a, const PuntoCogo& b, double t);
// 304: where the lines AB and PQ meet, with AB's grade; nothing when they are parallel or
// one of them has no direction.
std::optional<PuntoCogo> IntersezioneAllineamenti(const PuntoCogo& a, const PuntoCogo& b,
                                                  const PuntoCogo& p, const PuntoCogo& q);
// 305: D = P + (A - B), so that A, B, P, D in this order make the parallelogram; its
// elevation on the plane ABP.
PuntoCogo QuartoVerticeParallelogrammo(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p);
// 306: the foot of the perpendicular from P onto the line AB, with AB's grade. A and B
// apart.
PuntoCogo PiedePerpendicolare(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p);
// 307: A' and B', AB moved |s| to its left for s > 0, to its right otherwise; each keeps
// the elevation of the point it comes from.
std::vector<PuntoCogo> SegmentoParallelo(const PuntoCogo& a, const PuntoCogo& b, double s);

// 308: n stakes of the circular curve of radius R from A to B, its centre on the right of
// A->B, splitting the shorter arc into n + 1 equal angles (A and B are no stakes), each with
// AB's grade at its foot on AB. Worked in bearings and gon as surveyors stake a curve.
// A and B apart, R >= |AB| / 2, n >= 1.
struct CurvaCogo {
    double CentroE = 0, CentroN = 0;
    std::vector<PuntoCogo> Picchetti;
};
CurvaCogo PicchettiCurva(const PuntoCogo& a, const PuntoCogo& b, double raggio, int n);

// 309: the N - 1 points that divide AB into N equal parts, elevations likewise. N >= 1.
std::vector<PuntoCogo> PuntiDivisione(const PuntoCogo& a, const PuntoCogo& b, int parti);

// 310 and 311: the circle through A, B and P; nothing only when the three lie on one line
// (points sharing an East or a North still give their circle).
struct CerchioCogo {
    double E = 0, N = 0, Raggio = 0;
};
std::optional<CerchioCogo> CerchioTrePunti(const PuntoCogo& a, const PuntoCogo& b,
                                           const PuntoCogo& p);
// 310: n stakes at equal angles clockwise round the whole circle, from A (`dalPrimo`) or from
// North of the centre, elevations on the plane ABP. n >= 1.
std::vector<PuntoCogo> PicchettiCerchio(const CerchioCogo& c, const PuntoCogo& a,
                                        const PuntoCogo& b, const PuntoCogo& p, int n,
                                        bool dalPrimo);
// 311: the arc from A through B to P: whether it runs clockwise about the centre, and n
// stakes splitting it into n + 1 equal angles (A and P are no stakes), elevations on the
// plane ABP. n >= 1.
bool ArcoOrario(const PuntoCogo& a, const PuntoCogo& b, const PuntoCogo& p);
std::vector<PuntoCogo> PicchettiArco(const CerchioCogo& c, const PuntoCogo& a, const PuntoCogo& b,
                                     const PuntoCogo& p, int n);

// 312: the point at distance dA from A and dB from B, on the right of A->B (`destra`) or on
// its left, with A's elevation; or why there is none.
enum class EsitoTrilaterazione { Risolta, Inesistente, SenzaSoluzioni, Imprecisa };
EsitoTrilaterazione PuntoTrilaterazione(const PuntoCogo& a, const PuntoCogo& b, double da,
                                        double db, bool destra, PuntoCogo& x);

// 313: the foot at station s along A->B (negative behind A) with AB's grade, and the point
// `squadro` metres square to the right of A->B from it (to the left when negative). A and B
// apart.
struct PuntoSquadro {
    PuntoCogo Piede, Punto;
};
PuntoSquadro PuntoAllineamentoSquadro(const PuntoCogo& a, const PuntoCogo& b, double progressiva,
                                      double squadro);
