// Slope hatching between two curves of 200 and of 2,000 vertices with 2,000 and 20,000 ticks,
// and one clean-up pass over those ticks; the offset of a zig-zag edge of 1,000 and of 10,000
// vertices whose teeth make a loop each. Each must grow less than 13 times for 10 times the
// input. The hatching takes the segments of the second curve (and of the first, in the
// clean-up) from a grid, the offset the crossed segment from a grid of the edge; the plain
// scans they replace run beside them on the smaller input, and give the same ticks and the
// same edge.
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"
#include "survey/contours/VELProgettaScarpata.h"
#include "survey/contours/VELScarpate.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace {

// Two gently winding curves 4 m apart, one vertex a metre, `vertici` vertices each.
struct CoppiaCurve {
    std::vector<PuntoScarpata> a, b;
};

// Builds each pair once and keeps it. An empty a marks an entry that operator[] has just made.
// Inserting into a std::map leaves references to other entries valid, so callers may hold the
// result while another size is added.
const CoppiaCurve& Curve(int vertici) {
    static std::map<int, CoppiaCurve> curve;
    CoppiaCurve& c = curve[vertici];
    if (!c.a.empty())
        return c;
    for (int i = 0; i < vertici; ++i) {
        // The slope of the sine is at most 3 / 40, so a segment is barely longer than 1 m. b is a
        // moved straight down, which makes segments of equal index parallel.
        const double x = i, y = 3 * std::sin(i / 40.0);
        c.a.push_back({x, y, 100});
        c.b.push_back({x, y - 4, 96});
    }
    return c;
}

// Ten ticks a metre, leaning in turn 80 and 100 degrees: neighbours cross near their ends.
ImpostazioniScarpata Formato() {
    // A step is distanza times fattoreDistanza, 1 * 0.1 = 0.1 m, so 200 vertices give about 2,000
    // ticks.
    ImpostazioniScarpata imp;
    imp.tipo = 1;
    imp.fattoreDistanza = 0.1;
    imp.tratti = {{1, 1, 80 * Pi / 180}, {1, 1, 100 * Pi / 180}};
    return imp;
}

// The plain scans of the hatching: every segment of B for the nearly parallel pair and for
// every tick, every segment of A for every tick of the clean-up.
int LatoScansione(double theta, double px, double py, double ix, double iy) {
    // Returns 1 when the point lies within the half turn counterclockwise from theta, otherwise 0.
    // Adding a full turn handles the wrap: with theta at 350 degrees and the point at 10, delta
    // becomes 370, which lies between 350 and 530, so the side is 1.
    double delta = CalcolaAngoloDirezione(px, py, ix, iy);
    if (delta < theta)
        delta += 2 * Pi;
    return theta <= delta && delta < theta + Pi ? 1 : 0;
}

// Brings a direction into the range from 0 up to Pi, so that a segment and its reverse compare as
// equal: 190 degrees becomes 10.
double RiduciScansione(double a) {
    if (a < 0)
        a += 2 * Pi;
    if (a >= 2 * Pi)
        a -= 2 * Pi;
    return a >= Pi ? a - Pi : a;
}

// Works in two stages. It first finds the closest pair of nearly parallel segments to learn on
// which side of a the curve b lies, then walks along a and places a tick at each step, sized by
// the nearest hit on that side.
void TicksScansione(const std::vector<PuntoScarpata>& a, const std::vector<PuntoScarpata>& b,
                    const ImpostazioniScarpata& imp, std::vector<LineaScarpata>& ticks) {
    double migliore = 1e12, scartoMigliore = 1e12;
    size_t iA = 0, iB = 0;
    for (size_t i = 1; i < a.size(); ++i)
        for (size_t j = 1; j < b.size(); ++j) {
            const double d = CalcolaDistanzaSegmenti(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y,
                                                     b[j - 1].x, b[j - 1].y, b[j].x, b[j].y);
            // Segments that touch or cross have distance 0 and are passed over, as they tell
            // nothing about the side. A pair slightly farther than the best stays in play so that
            // the angle can settle a tie.
            if (!(d - migliore < TolleranzaGeometrica && d > 0))
                continue;
            double s = std::abs(
                RiduciScansione(CalcolaAngoloDirezione(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y)) -
                RiduciScansione(CalcolaAngoloDirezione(b[j - 1].x, b[j - 1].y, b[j].x, b[j].y)));
            // Directions wrap at Pi: 179 and 1 degrees differ by 178 in numbers but by 2 in fact.
            // Pairs 45 degrees or more apart are dropped.
            s = std::min(s, Pi - s);
            if (s >= Pi / 4)
                continue;
            if (d < migliore ||
                (std::abs(d - migliore) < TolleranzaGeometrica && s < scartoMigliore))
                migliore = d, scartoMigliore = s, iA = i, iB = j;
        }
    // At least one pair must have been accepted, since iA and iB start at 0 and the index iA - 1
    // needs iA to be 1 or more. The parallel curves from Curve meet this.
    const double beta = CalcolaAngoloDirezione(a[iA - 1].x, a[iA - 1].y, a[iA].x, a[iA].y);
    double gamma = CalcolaAngoloDirezione(a[iA - 1].x, a[iA - 1].y, b[iB].x, b[iB].y);
    if (gamma < beta)
        gamma += 2 * Pi;
    // The same half-turn test as in LatoScansione. Here a runs towards growing x with b below it,
    // so the result is 0.
    const int latoB = beta <= gamma && gamma < beta + Pi ? 1 : 0;
    // o is the distance from the start of the current segment to the next tick and k the current
    // entry of the pattern. Both carry over from segment to segment, so vertices do not restart
    // the spacing.
    double o = 0;
    size_t k = 0;
    for (size_t i = 1; i < a.size(); ++i) {
        const double theta = CalcolaAngoloDirezione(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y);
        const double l = CalcolaDistanza2D(a[i - 1].x, a[i - 1].y, a[i].x, a[i].y);
        double px = a[i - 1].x + o * std::cos(theta), py = a[i - 1].y + o * std::sin(theta);
        // A tick that would fall within the tolerance of the segment's end is left to the next
        // segment, so it is not placed twice.
        while (o < l - TolleranzaGeometrica) {
            const TrattoScarpata& r = imp.tratti[k];
            double vicino = 1e12, ix = 0, iy = 0, zB = 0;
            for (size_t j = 1; j < b.size(); ++j) {
                double x = 0, y = 0;
                if (!CalcolaIntersezioneRettaSegmento(px, py, theta + r.angolo, b[j - 1].x,
                                                      b[j - 1].y, b[j].x, b[j].y, x, y))
                    continue;
                const double d = CalcolaDistanza2D(px, py, x, y);
                // The line through the tick's foot can meet b in several places and on either side
                // of a; the nearest hit on the side of b wins. The height is that of the hit
                // segment's first vertex, with no interpolation.
                if (LatoScansione(theta, px, py, x, y) == latoB && d < vicino)
                    vicino = d, ix = x, iy = y, zB = b[j - 1].z;
            }
            if (vicino < 1e12) {
                // The hit sets only the length and the height of the tick. The direction turns by
                // angolo to the side of the hit, so on side 0 an 80 degree tick runs at theta -
                // 80.
                const double v =
                    LatoScansione(theta, px, py, ix, iy) == 1 ? theta + r.angolo : theta - r.angolo;
                const double ex = px + r.lunghezza * vicino * std::cos(v),
                             ey = py + r.lunghezza * vicino * std::sin(v);
                // The end with the smaller x is stored first, which the sweep in PassoScansione
                // relies on. The last value records which end stands on a: 1 for the first, 2 for
                // the second.
                ticks.push_back(px <= ex ? LineaScarpata{px, py, a[i - 1].z, ex, ey, zB, 1}
                                         : LineaScarpata{ex, ey, zB, px, py, a[i - 1].z, 2});
            }
            const double passo = r.distanza * imp.fattoreDistanza;
            px += passo * std::cos(theta);
            py += passo * std::sin(theta);
            o += passo;
            k = (k + 1) % imp.tratti.size();
        }
        // Carries the remainder on. The first segment is about 1.0028 long and its last tick
        // stands at 1.0, so o leaves the loop at 1.1 and the next segment starts at about 0.0972.
        o -= l;
    }
}

// True when the point matches either end of the tick in both x and y within the tolerance. Ticks
// stand on a, so without this test each foot could count as a crossing.
bool Estremo(const LineaScarpata& t, double x, double y) {
    return (std::abs(t.x1 - x) <= TolleranzaGeometrica &&
            std::abs(t.y1 - y) <= TolleranzaGeometrica) ||
           (std::abs(t.x2 - x) <= TolleranzaGeometrica &&
            std::abs(t.y2 - y) <= TolleranzaGeometrica);
}

// Counts the crossing and remembers the one farthest from the end on a, which is where the tick
// will be cut.
void Incrocio(LineaScarpata& t, double x, double y) {
    ++t.incroci;
    const double d =
        t.base == 1 ? CalcolaDistanza2D(t.x1, t.y1, x, y) : CalcolaDistanza2D(t.x2, t.y2, x, y);
    if (d > t.distanzaTaglio)
        t.distanzaTaglio = d, t.xTaglio = x, t.yTaglio = y;
}

// One pass: count the crossings of every tick with a and with the other ticks, then shorten those
// with the highest count. Returns true when it has cut something, so another pass may be needed.
bool PassoScansione(const std::vector<PuntoScarpata>& a, std::vector<LineaScarpata>& ticks) {
    std::stable_sort(ticks.begin(), ticks.end(),
                     [](const LineaScarpata& p, const LineaScarpata& q) { return p.x1 < q.x1; });
    for (size_t n = 0; n < ticks.size(); ++n) {
        LineaScarpata& t = ticks[n];
        for (size_t i = 1; i < a.size(); ++i) {
            double x = 0, y = 0;
            if (CalcolaIntersezioneSegmenti(t.x1, t.y1, t.x2, t.y2, a[i - 1].x, a[i - 1].y, a[i].x,
                                            a[i].y, x, y) &&
                !Estremo(t, x, y))
                Incrocio(t, x, y);
        }
        // The ticks are sorted by x1, so once one starts to the right of t.x2, neither it nor any
        // later one can meet t. Starting at n + 1 visits each pair once, and the crossing is then
        // counted for both.
        for (size_t m = n + 1; m < ticks.size() && ticks[m].x1 <= t.x2; ++m) {
            double x = 0, y = 0;
            LineaScarpata& u = ticks[m];
            if (CalcolaIntersezioneSegmenti(t.x1, t.y1, t.x2, t.y2, u.x1, u.y1, u.x2, u.y2, x, y) &&
                !Estremo(t, x, y) && !Estremo(u, x, y))
                Incrocio(t, x, y), Incrocio(u, x, y);
        }
    }
    // The highest count comes to the front. The stable sort keeps ties in their order, which
    // matters because StessiTicks compares position by position.
    std::stable_sort(
        ticks.begin(), ticks.end(),
        [](const LineaScarpata& p, const LineaScarpata& q) { return p.incroci > q.incroci; });
    const bool ultimo = ticks.size() < 2 || ticks.front().incroci == 0;
    const int massimo = ticks.empty() ? 0 : ticks.front().incroci;
    for (LineaScarpata& t : ticks) {
        // Only ticks with the highest count are cut: with counts 5, 5 and 3 the first two are
        // shortened and the third waits. The end on a stays and the other moves to the cut point,
        // while the heights are left alone.
        if (!ultimo && t.incroci == massimo)
            (t.base == 1 ? t.x2 : t.x1) = t.xTaglio, (t.base == 1 ? t.y2 : t.y1) = t.yTaglio;
        // Counts and cut distances must return to zero for every tick, cut or not, or the next
        // pass would add to old values.
        t.incroci = 0;
        t.distanzaTaglio = 0;
    }
    return !ultimo;
}

// Compares coordinates exactly and in order, with no tolerance, so both methods must do the same
// arithmetic in the same sequence.
bool StessiTicks(const std::vector<LineaScarpata>& p, const std::vector<LineaScarpata>& q) {
    if (p.size() != q.size())
        return false;
    for (size_t i = 0; i < p.size(); ++i)
        if (p[i].x1 != q[i].x1 || p[i].y1 != q[i].y1 || p[i].x2 != q[i].x2 || p[i].y2 != q[i].y2 ||
            p[i].z1 != q[i].z1 || p[i].z2 != q[i].z2)
            return false;
    return true;
}

// The ticks of the pair of curves as the generator makes them.
const std::vector<LineaScarpata>& TicksGenerati(int vertici) {
    static std::map<int, std::vector<LineaScarpata>> generati;
    std::vector<LineaScarpata>& ticks = generati[vertici];
    if (ticks.empty())
        GeneraTicksScarpata(Curve(vertici).a, Curve(vertici).b, Formato(), ticks);
    return ticks;
}

// The indexed generator and pass against the scans, once per size: same ticks.
bool ControllaScansioni(int vertici) {
    std::vector<LineaScarpata> scansione;
    TicksScansione(Curve(vertici).a, Curve(vertici).b, Formato(), scansione);
    if (!StessiTicks(scansione, TicksGenerati(vertici)))
        return false;
    // The pass sorts and cuts in place, so it works on a copy and the cached ticks stay as
    // generated.
    std::vector<LineaScarpata> conIndice = TicksGenerati(vertici);
    const bool altro = PassoPuliziaScarpata(Curve(vertici).a, conIndice);
    // The order of the two operands matters: PassoScansione changes scansione, and && runs it
    // before the comparison.
    return PassoScansione(Curve(vertici).a, scansione) == altro &&
           StessiTicks(scansione, conIndice);
}

using Generatore = void (*)(const std::vector<PuntoScarpata>&, const std::vector<PuntoScarpata>&,
                            const ImpostazioniScarpata&, std::vector<LineaScarpata>&);
using PassoPulizia = bool (*)(const std::vector<PuntoScarpata>&, std::vector<LineaScarpata>&);

void Genera(benchmark::State& stato, Generatore genera) {
    const CoppiaCurve& c = Curve(int(stato.range(0)));
    const ImpostazioniScarpata imp = Formato();
    std::vector<LineaScarpata> ticks;
    for (auto _ : stato) {
        // clear keeps the vector's capacity, so later iterations mostly measure the hatching and
        // not the growth of the vector.
        ticks.clear();
        genera(c.a, c.b, imp, ticks);
        benchmark::DoNotOptimize(ticks.data());
    }
    stato.counters["ticks"] = double(ticks.size());
}

void Pulisci(benchmark::State& stato, PassoPulizia passo) {
    const std::vector<LineaScarpata>& generati = TicksGenerati(int(stato.range(0)));
    std::vector<LineaScarpata> ticks;
    for (auto _ : stato) {
        stato.PauseTiming();
        // Each pass needs uncut ticks, so they are copied afresh with the clock stopped. Otherwise
        // later iterations would time an input that is already partly cleaned.
        ticks = generati;
        stato.ResumeTiming();
        benchmark::DoNotOptimize(passo(Curve(int(stato.range(0))).a, ticks));
    }
    stato.counters["ticks"] = double(ticks.size());
}

void BM_ScarpataGenera(benchmark::State& stato) {
    // The check runs only on the small size, because the scans cost vertices times ticks, a
    // hundredfold more at 2,000 vertices. An error raised before the loop keeps it from running.
    if (stato.range(0) <= 200 && !ControllaScansioni(int(stato.range(0))))
        stato.SkipWithError("the grid and the scans differ");
    Genera(stato, [](const std::vector<PuntoScarpata>& a, const std::vector<PuntoScarpata>& b,
                     const ImpostazioniScarpata& imp,
                     std::vector<LineaScarpata>& ticks) { GeneraTicksScarpata(a, b, imp, ticks); });
}

void BM_ScarpataGeneraScansione(benchmark::State& stato) {
    Genera(stato, TicksScansione);
}

void BM_ScarpataPassoPulizia(benchmark::State& stato) {
    Pulisci(stato, [](const std::vector<PuntoScarpata>& a, std::vector<LineaScarpata>& ticks) {
        return PassoPuliziaScarpata(a, ticks);
    });
}

void BM_ScarpataPassoPuliziaScansione(benchmark::State& stato) {
    Pulisci(stato, PassoScansione);
}

// A flat edge notched every 3 m, 3 m deep and 1 m wide, turned off the axes: the offset of
// each notch's two sides cross, so every notch leaves a loop on the offset side.
std::vector<PuntoBordo> DentiSega(int vertici) {
    std::vector<PuntoBordo> punti;
    const double c = std::cos(0.3), s = std::sin(0.3);
    for (int i = 0; i < vertici; ++i) {
        // Three vertices make one tooth: i = 3, 4, 5 give (3, 0), (5, 0) and (5.5, -3) before the
        // turn by 0.3 radians, and i = 6 climbs back to (6, 0).
        const int k = i / 3, fase = i % 3;
        const double x = 3 * k + (fase == 0 ? 0 : fase == 1 ? 2 : 2.5), y = fase == 2 ? -3 : 0;
        punti.push_back({x * c - y * s, x * s + y * c});
    }
    return punti;
}

// The loop removal as first described: after every cut the scan starts again from the first
// segment, every segment against every later one.
std::vector<VerticeParallelo> CappiScansione(std::vector<VerticeParallelo> q) {
    for (bool tagliato = true; tagliato;) {
        tagliato = false;
        // b starts at a + 2 because neighbouring segments share a vertex. Every cut removes at
        // least one vertex, so the outer loop comes to an end.
        for (size_t a = 0; a + 1 < q.size() && !tagliato; ++a)
            for (size_t b = a + 2; b + 1 < q.size() && !tagliato; ++b) {
                double x = 0, y = 0;
                if (!CalcolaIntersezioneSegmenti(q[a].x, q[a].y, q[a + 1].x, q[a + 1].y, q[b].x,
                                                 q[b].y, q[b + 1].x, q[b + 1].y, x, y))
                    continue;
                bool fuori = true;
                // The crossing must differ from both ends of segment a in x and in y. On a segment
                // parallel to an axis every crossing shares one coordinate with the ends and would
                // be refused; the turn in DentiSega avoids such segments.
                for (const VerticeParallelo* e : {&q[a], &q[a + 1]})
                    fuori = fuori && std::abs(x - e->x) > TolleranzaGeometrica &&
                            std::abs(y - e->y) > TolleranzaGeometrica;
                if (!fuori)
                    continue;
                // With a = 4 and b = 7, vertex 5 moves to the crossing and vertices 6 and 7 go.
                // The ultimo of vertex 7 must be copied before the erase, as it then describes the
                // segment leaving the crossing.
                q[a + 1].x = x, q[a + 1].y = y, q[a + 1].ultimo = q[b].ultimo;
                q.erase(q.begin() + std::ptrdiff_t(a) + 2, q.begin() + std::ptrdiff_t(b) + 1);
                tagliato = true;
            }
    }
    return q;
}

// The grid's cut edge against the scan's, once per size.
bool ControllaCappi(int vertici) {
    std::vector<VerticeParallelo> conGriglia = UnisciSegmentiParalleli(DentiSega(vertici), 2, 0, 5);
    // CappiScansione takes its argument by value, so conGriglia is still uncut when TagliaCappi
    // changes it in place on the next line.
    const std::vector<VerticeParallelo> scansione = CappiScansione(conGriglia);
    TagliaCappi(conGriglia);
    if (conGriglia.size() != scansione.size())
        return false;
    for (size_t k = 0; k < scansione.size(); ++k)
        if (conGriglia[k].x != scansione[k].x || conGriglia[k].y != scansione[k].y ||
            conGriglia[k].primo != scansione[k].primo ||
            conGriglia[k].ultimo != scansione[k].ultimo)
            return false;
    return true;
}

void BM_OffsetCappi(benchmark::State& stato) {
    const std::vector<PuntoBordo> s = DentiSega(int(stato.range(0)));
    if (stato.range(0) <= 1000 && !ControllaCappi(int(stato.range(0))))
        stato.SkipWithError("the grid and the scan cut different loops");
    std::vector<VerticeParallelo> q;
    for (auto _ : stato) {
        // Times the offset from the edge's points onwards, whereas BM_OffsetCappiScansione starts
        // from segments already joined and times only the copy and the loop removal.
        q = CalcolaVerticiParalleli(s, 2, 0, 5);
        benchmark::DoNotOptimize(q.data());
    }
    stato.counters["vertici"] = double(q.size());
}

void BM_OffsetCappiScansione(benchmark::State& stato) {
    const std::vector<VerticeParallelo> uniti =
        UnisciSegmentiParalleli(DentiSega(int(stato.range(0))), 2, 0, 5);
    std::vector<VerticeParallelo> q;
    for (auto _ : stato) {
        q = CappiScansione(uniti);
        benchmark::DoNotOptimize(q.data());
    }
    stato.counters["vertici"] = double(q.size());
}

} // namespace

// The two sizes are a factor of ten apart, so their times give the growth directly. The scans are
// registered for the smaller size only.
BENCHMARK(BM_ScarpataGenera)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScarpataGeneraScansione)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScarpataPassoPulizia)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScarpataPassoPuliziaScansione)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetCappi)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetCappiScansione)->Arg(1000)->Unit(benchmark::kMillisecond);
