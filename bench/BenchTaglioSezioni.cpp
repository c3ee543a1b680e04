// The section creators' cuts and the plan of sections.
// - The TIN cutter on 100,000 triangles of two models (a 250 x 100 m field of 1 m squares,
//   each model its own plane) against 50 and 500 random section lines of two or three
//   vertices, beside the plain loop (every triangle against every segment, every found point
//   against the whole list) on 50 lines, after a check that both give the same points in the
//   same order. The indexed cut should grow less than 13 times from 50 to 500 lines.
// - The cut of 100,000 contour segments against 100 and 1,000 lines, beside the plain loop on
//   100 lines, checked the same way.
// - The plan of 50 and 500 registered sections of 200 rows each, drawn into an empty drawing
//   with one regeneration.
#include "CartellaLavoriBench.h"
#include "DisegnoBench.h"
#include "IngressoBench.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/FileIni.h"
#include "platform/Tabella.h"
#include "survey/base/VELFunzioniGeometria.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/sections/creators/VELSezioniCreaDaLineePoly.h"
#include "survey/sections/creators/VELSezioniCreaDaTriangoliConLinee.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"
#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"
#include "survey/sections/store/VELSezioni.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

// Two points of the same line are one point when they differ by less than this in both
// coordinates. The plain loops and the indexed cutters must get the same value, or the checks
// between them would compare different rules.
constexpr double Tolleranza = 0.01;

// Built once and shared, so that the indexed cut and the plain loop walk the same triangles in the
// same order: 2 models x 250 x 100 squares x 2 halves = 100,000, all of model 0 first.
const std::vector<TriangoloTaglio>& Tin() {
    static const std::vector<TriangoloTaglio> tin = [] {
        std::vector<TriangoloTaglio> t;
        for (int m = 0; m < 2; ++m)
            for (int i = 0; i < 250; ++i)
                for (int j = 0; j < 100; ++j)
                    for (int meta = 0; meta < 2; ++meta) {
                        // Both halves start at (i, j) and share the diagonal to (i+1, j+1): meta =
                        // 0 takes the corner (i+1, j), meta = 1 the corner (i, j+1). Both run
                        // counterclockwise.
                        const int v[3][2] = {{i, j},
                                             {meta ? i + 1 : i + 1, meta ? j + 1 : j},
                                             {meta ? i : i + 1, meta ? j + 1 : j + 1}};
                        TriangoloTaglio tri;
                        tri.Modello = m;
                        for (int k = 0; k < 3; ++k) {
                            tri.X[k] = v[k][0];
                            tri.Y[k] = v[k][1];
                            // The two planes are parallel and 1 m apart: at (10, 20) model 0 gives
                            // 100.5 and model 1 gives 101.5. Neighbouring triangles of a model
                            // therefore agree on the height along a shared edge.
                            tri.Z[k] = 100 + m + 0.01 * v[k][0] + 0.02 * v[k][1];
                        }
                        t.push_back(tri);
                    }
        return t;
    }();
    return tin;
}

std::vector<LineaSezione> Linee(int quante) {
    // The fixed seed gives the same lines on each call, so the indexed and the plain cuts are
    // timed on equal input; the 50 lines are also the first 50 of the 500.
    std::mt19937 caso(7);
    // First vertices may fall up to 10 m outside the field and each next one steps up to 40 m per
    // axis, so some vertices lie on no triangle and keep an unknown height.
    std::uniform_real_distribution<double> x(-10, 260), y(-10, 110), d(-40, 40);
    std::vector<LineaSezione> linee;
    for (int k = 0; k < quante; ++k) {
        LineaSezione l{"A1", 0, {}};
        const int vertici = 2 + k % 2;
        double px = x(caso), py = y(caso);
        for (int v = 0; v < vertici; ++v) {
            l.Vertici.push_back({px, py});
            px += d(caso);
            py += d(caso);
        }
        linee.push_back(std::move(l));
    }
    return linee;
}

// AggiungiPuntoSezione as the plain loop does it: the whole list scanned.
void AggiungiPiano(std::vector<ISez>& punti, int modelli, int linea, int modello, quint8 tipo,
                   double x, double y, double z, const TriangoloTaglio* triangolo = nullptr) {
    // The first point found keeps its place in the list and its coordinates; later finds within
    // the tolerance only add their height. An edge shared by two triangles so gives one point, and
    // the second model fills its own height in the same point.
    for (ISez& p : punti)
        if (p.Linea == linea && std::abs(p.Est - x) < Tolleranza &&
            std::abs(p.Nord - y) < Tolleranza) {
            // An unknown height adds nothing, but the point still counts as found and is not added
            // twice.
            if (std::abs(z - QuotaSconosciuta) > 1e-7)
                UnisciQuotaSezione(p, modello, z, triangolo);
            return;
        }
    // One height for each model, all unknown except the one set below, which may be unknown too
    // when a vertex lies outside the triangle.
    ISez nuovo{x, y, std::vector<double>(size_t(modelli), QuotaSconosciuta), linea, tipo};
    nuovo.Quote[size_t(modello)] = z;
    punti.push_back(std::move(nuovo));
}

std::vector<ISez> TaglioPiano(const std::vector<LineaSezione>& linee) {
    std::vector<ISez> punti;
    // The nesting (triangle, line, segment, then edges before vertices) fixes the order in which
    // points enter the list. Verifica compares the lists element by element, so changing this
    // order breaks the match with TagliaTriangoliConLinee.
    for (const TriangoloTaglio& t : Tin())
        for (size_t k = 0; k < linee.size(); ++k)
            for (size_t s = 0; s + 1 < linee[k].Vertici.size(); ++s) {
                const VerticeLinea& p = linee[k].Vertici[s];
                const VerticeLinea& q = linee[k].Vertici[s + 1];
                for (int i = 0; i < 3; ++i) {
                    const int j = (i + 1) % 3;
                    double xp = 0, yp = 0, xq = 0, yq = 0;
                    // The function writes its results through the first three arguments and the
                    // last one, yq. A result of 1 or more counts as a crossing, and only xp, yp is
                    // used. Lines are numbered from 1, hence k + 1.
                    if (CalcolaIncrocioSegmentiDTM(xp, yp, xq, t.X[i], t.Y[i], t.X[j], t.Y[j], p.X,
                                                   p.Y, q.X, q.Y, yq) >= 1)
                        AggiungiPiano(punti, 2, int(k) + 1, t.Modello, PuntoIncrocio, xp, yp,
                                      CalcolaQuotaSuSegmento(t.X[i], t.Y[i], t.Z[i], t.X[j], t.Y[j],
                                                             t.Z[j], xp, yp),
                                      &t);
                }
                // Both ends are offered for every triangle, even one that does not contain them:
                // the first triangle puts the vertex in the list with an unknown height, and a
                // later one that contains it fills the height in. The middle vertex of a
                // three-vertex line comes from two segments and merges into one point.
                for (const VerticeLinea* v : {&p, &q}) {
                    const bool dentro =
                        ControllaPuntoInTriangolo(v->X, v->Y, 0, t.X[0], t.Y[0], t.Z[0], t.X[1],
                                                  t.Y[1], t.Z[1], t.X[2], t.Y[2], t.Z[2]);
                    AggiungiPiano(punti, 2, int(k) + 1, t.Modello, PuntoVertice, v->X, v->Y,
                                  dentro ? CalcolaQuotaPianoTrePunti(v->X, v->Y, t.X[0], t.Y[0],
                                                                     t.Z[0], t.X[1], t.Y[1], t.Z[1],
                                                                     t.X[2], t.Y[2], t.Z[2])
                                         : QuotaSconosciuta,
                                  &t);
                }
            }
    return punti;
}

std::vector<ISez> TaglioIndicizzato(const std::vector<LineaSezione>& linee) {
    std::vector<ISez> punti;
    TagliaTriangoliConLinee(linee, Tin(), 2, Tolleranza, punti);
    return punti;
}

// Called before the timed loop; on a mismatch the program aborts, so no times are reported for a
// cut that gives other points.
void Verifica(bool uguali, const char* cosa) {
    if (!uguali) {
        std::fprintf(stderr, "%s: i punti trovati non coincidono con il ciclo semplice\n", cosa);
        std::abort();
    }
}

void TaglioTinIndicizzato(benchmark::State& stato) {
    const std::vector<LineaSezione> linee = Linee(int(stato.range(0)));
    // Only the small size is checked, because the plain loop tries every pair: 50 lines are 75
    // segments, or 7.5 million triangle and segment pairs, and 500 lines ten times that, with a
    // longer list to scan as well.
    if (stato.range(0) == 50)
        Verifica(TaglioIndicizzato(linee) == TaglioPiano(linee), "TIN");
    size_t punti = 0;
    for (auto _ : stato)
        punti = TaglioIndicizzato(linee).size();
    stato.counters["punti"] = double(punti);
}
// With a fixed iteration count the library need not call the function again to estimate one, so
// the costly check is not repeated.
BENCHMARK(TaglioTinIndicizzato)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

void TaglioTinPiano(benchmark::State& stato) {
    const std::vector<LineaSezione> linee = Linee(int(stato.range(0)));
    for (auto _ : stato)
        benchmark::DoNotOptimize(TaglioPiano(linee));
}
BENCHMARK(TaglioTinPiano)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 contour segments: 100 contours of 1,000 vertices across the field.
const std::vector<EntitaDaTagliare>& Curve() {
    // Each contour has 1001 vertices 0.25 m apart, hence 1,000 segments over the 250 m of the
    // field, at one constant height.
    static const std::vector<EntitaDaTagliare> curve = [] {
        std::vector<EntitaDaTagliare> c;
        for (int n = 0; n < 100; ++n) {
            EntitaDaTagliare e;
            for (int v = 0; v <= 1000; ++v) {
                e.X.push_back(v * 0.25);
                // The wave stays within 0.3 m of n + 0.5, so contour 0 lies between 0.2 and 0.8
                // and neighbouring contours do not touch.
                e.Y.push_back(n + 0.5 + 0.3 * std::sin(v * 0.1 + n));
                e.Z.push_back(100 + n * 0.5);
            }
            c.push_back(std::move(e));
        }
        return c;
    }();
    return curve;
}

std::vector<ISez> CurvePiano(const std::vector<LineaSezione>& linee) {
    std::vector<ISez> punti;
    // Contours come before lines here as triangles do in TaglioPiano, and the order again has to
    // match the indexed cut. There is a single model, number 0, and no triangle to pass on.
    for (const EntitaDaTagliare& e : Curve())
        for (size_t v = 0; v + 1 < e.X.size(); ++v)
            for (size_t k = 0; k < linee.size(); ++k)
                for (size_t s = 0; s + 1 < linee[k].Vertici.size(); ++s) {
                    const VerticeLinea& p = linee[k].Vertici[s];
                    const VerticeLinea& q = linee[k].Vertici[s + 1];
                    double xp = 0, yp = 0, xq = 0, yq = 0;
                    if (CalcolaIncrocioSegmentiDTM(xp, yp, xq, e.X[v], e.Y[v], e.X[v + 1],
                                                   e.Y[v + 1], p.X, p.Y, q.X, q.Y, yq) >= 1)
                        AggiungiPiano(punti, 1, int(k) + 1, 0, PuntoIncrocio, xp, yp,
                                      CalcolaQuotaSuSegmento(e.X[v], e.Y[v], e.Z[v], e.X[v + 1],
                                                             e.Y[v + 1], e.Z[v + 1], xp, yp));
                    // The line's own vertices enter with no height, since a contour gives one only
                    // where it is crossed; if a crossing falls within the tolerance of a vertex,
                    // its height goes into that point.
                    AggiungiPiano(punti, 1, int(k) + 1, 0, PuntoVertice, p.X, p.Y,
                                  QuotaSconosciuta);
                    AggiungiPiano(punti, 1, int(k) + 1, 0, PuntoVertice, q.X, q.Y,
                                  QuotaSconosciuta);
                }
    return punti;
}

void TaglioCurveIndicizzato(benchmark::State& stato) {
    const std::vector<LineaSezione> linee = Linee(int(stato.range(0)));
    if (stato.range(0) == 100)
        Verifica(TagliaEntitaConLinee(linee, Curve(), 1, Tolleranza) == CurvePiano(linee), "curve");
    size_t punti = 0;
    for (auto _ : stato)
        punti = TagliaEntitaConLinee(linee, Curve(), 1, Tolleranza).size();
    stato.counters["punti"] = double(punti);
}
BENCHMARK(TaglioCurveIndicizzato)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void TaglioCurvePiano(benchmark::State& stato) {
    const std::vector<LineaSezione> linee = Linee(int(stato.range(0)));
    for (auto _ : stato)
        benchmark::DoNotOptimize(CurvePiano(linee));
}
BENCHMARK(TaglioCurvePiano)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

// A job "PS" with `sezioni` registered sections of 200 rows each.
CartellaLavoriBench& LavoroSezioni(int sezioni) {
    // Keeps one job folder for each number of sections until the program ends, so that later calls
    // do not write the section tables again.
    static std::map<int, std::unique_ptr<CartellaLavoriBench>> lavori;
    auto& lavoro = lavori[sezioni];
    if (lavoro) {
        // Another size or benchmark may have been active in between, so the folders and the global
        // job name are set back before the job is reused.
        lavoro->Attiva();
        GlobaliLavoro.NomeLavoro = "PS";
        return *lavoro;
    }
    lavoro = std::make_unique<CartellaLavoriBench>();
    GlobaliLavoro.NomeLavoro = "PS";
    QString punti = lavoro->Lavori + "PS";
    CreaLavoro(nullptr, punti);
    CreaTabellaDaStruct("GRUPPO_SEZ", lavoro->Lavori + "PS.veg");
    Tabella registro;
    registro.Apri(lavoro->Lavori + "PS.veg");
    for (int s = 0; s < sezioni; ++s) {
        // Padded to three digits, PS_001 to PS_500, which is enough for the largest size.
        const QString nome = QString("PS_%1").arg(s + 1, 3, 10, QChar('0'));
        CreaTabellaDaStruct("SINGOLA_SEZ", FileSezione(nome));
        Tabella sezione;
        sezione.Apri(FileSezione(nome));
        // Each section is a straight line along NORD, from 0 to 99.5 m in steps of 0.5, rising 1
        // cm a row from 100 to 101.99. Sections stand 2 m apart in EST, so 500 of them span 998 m.
        for (int r = 0; r < 200; ++r) {
            const int i = sezione.Aggiungi();
            sezione.ScriviReale(i, "EST", X0Bench + s * 2.0);
            sezione.ScriviReale(i, "NORD", Y0Bench + r * 0.5);
            sezione.ScriviReale(i, "DPROG", r * 0.5);
            sezione.ScriviReale(i, "QUOTA1", 100 + r * 0.01);
        }
        sezione.Chiudi();
        const int r = registro.Aggiungi();
        registro.ScriviTesto(r, "SEZIONE", nome + ".vez");
        registro.ScriviTesto(r, "ORIGINE", "A1");
    }
    registro.Chiudi();
    FileIni ini(FileImpostazioniRilievo());
    // Written while the job is made, before PianoSezioni reads its settings.
    ini.ScriviTesto(SezionePlanimetriaSezioni, "DisPunti", "1");
    return *lavoro;
}

void PianoSezioni(benchmark::State& stato) {
    const CartellaLavoriBench& lavoro = LavoroSezioni(int(stato.range(0)));
    if (!SezioniBench(stato, lavoro.Lavori + "PS.veg", int(stato.range(0)), 200))
        return;
    ImpostazioniPlanimetriaSezioni imp;
    LeggiImpostazioniPlanimetriaSezioni(imp);
    for (auto _ : stato) {
        stato.PauseTiming();
        // An empty drawing for each pass, made with the clock stopped; otherwise the plans would
        // pile up, and the entity count taken after the loop would cover more than the last pass.
        DisegnoVuotoBench(size_t(stato.range(0)) * 2000);
        stato.ResumeTiming();
        DisegnaSezioniInPianta(imp, QString(), false, true);
        RigeneraDisegno(true);
    }
    stato.counters["entita"] = double(StatoCAD.ListaEntita.size());
}
BENCHMARK(PianoSezioni)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
