// The volume engine between two models of 100,000 and 1,000,000 triangles over one 1 km
// square, each triangulated by the terrain triangulation from points of its own. Beside it,
// on the same triangles, the plain way to the same totals written here: a grid over the
// triangles of B, each triangle of A clipped against the triangles of B its box meets, the
// difference of the two planes integrated exactly over each clipped polygon, on either side
// of its zero line. The engine's totals must agree with it to 1e-9 (relative), or the
// benchmark fails.
//
// Then a design plane of two triangles against the terrain (each of its triangles takes a
// quarter of a million terrain vertices in one cell), the whole road of a volume row (the
// job's triangle table read from its file, the row of the volume register saved), and a
// report of every piece to a text file beside the same lines written by plain formatted
// output.
//
// The models are held as their points and the vertex numbers of their triangles, as a
// triangulation is, and handed to the engine one triangle at a time: as a list of records
// the two models of a million triangles would take 800 MB of the process by themselves.
#include "CartellaLavoriBench.h"
#include "ImprontaDisegno.h"
#include "IngressoBench.h"
#include "MemoriaBench.h"
#include "TabellaTriangoliBench.h"
#include "foundation/CADGlobali.h"
#include "platform/Tabella.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELConsegnaFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELModelli.h"
#include "survey/jobs/VELRicerche.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"
#include "survey/volumes/VELRelazioniVolumi.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>

namespace {

constexpr double Lato = 1000;

double Terreno(double x, double y) {
    return 100 + 8 * std::sin(x / 70) + 6 * std::cos(y / 55);
}

double Progetto(double x, double y) {
    return 101 + 0.004 * x - 0.003 * y + 5 * std::sin((x + y) / 90);
}

// A triangulated model: its points (x, y, z) and, for each triangle, its vertices' numbers in
// the order the triangulation gave them.
struct ModelloBench {
    std::vector<std::array<double, 3>> Punti;
    std::vector<std::array<int, 3>> Triangoli;
    QString Quota;
    std::array<double, 3> Vertice(size_t t, int k) const {
        return Punti[size_t(Triangoli[t][size_t(k)])];
    }
};

// About `triangoli` triangles over the square from random points of the seed, the boundary
// points also at random along the sides.
ModelloBench Modello(int triangoli, unsigned seme, const QString& quota,
                     double (*z)(double, double)) {
    std::mt19937 caso(seme);
    std::uniform_real_distribution<double> u(0, 1);
    const int punti = triangoli / 2;
    const double passo = Lato / std::sqrt(double(punti));
    std::vector<IPunti> lista;
    auto aggiungi = [&](double x, double y) {
        lista.push_back({QString::number(lista.size() + 1), x, y, z(x, y), "Q"});
        return lista.size() - 1;
    };
    const double angoli[5][2] = {{0, 0}, {Lato, 0}, {Lato, Lato}, {0, Lato}, {0, 0}};
    std::vector<size_t> bordo;
    for (int s = 0; s < 4; ++s)
        for (double t = 0; t < Lato - 0.5 * passo; t += passo * (0.5 + u(caso)))
            bordo.push_back(aggiungi(angoli[s][0] + (angoli[s + 1][0] - angoli[s][0]) * t / Lato,
                                     angoli[s][1] + (angoli[s + 1][1] - angoli[s][1]) * t / Lato));
    std::vector<ICont> lati;
    for (size_t k = 0; k < bordo.size(); ++k) {
        const IPunti* a = &lista[bordo[k]];
        const IPunti* b = &lista[bordo[(k + 1) % bordo.size()]];
        if (b->X < a->X)
            std::swap(a, b);
        lati.push_back({a->Nome, a->X, a->Y, a->Z, b->Nome, b->X, b->Y, b->Z, "Q", "C"});
    }
    const double margine = 0.2 * passo;
    while (int(lista.size()) < punti)
        aggiungi(margine + (Lato - 2 * margine) * u(caso),
                 margine + (Lato - 2 * margine) * u(caso));
    std::vector<ICont> aperto = lati;
    std::vector<ITri> risultato;
    // The points and sides carry the model "Q", the one the triangulation is asked for; the
    // triangles then take the model's own name.
    TriangolaPuntiStrato(lista, aperto, lati, "Q", risultato);
    // The points are named by their number from 1; the triangles copy their coordinates.
    ModelloBench m;
    m.Quota = quota;
    m.Punti.resize(lista.size());
    for (const IPunti& p : lista)
        m.Punti[size_t(p.Nome.toInt() - 1)] = {p.X, p.Y, p.Z};
    m.Triangoli.reserve(risultato.size());
    for (const ITri& t : risultato) {
        const std::array<int, 3> v{t.VERTICE_A.toInt() - 1, t.VERTICE_B.toInt() - 1,
                                   t.VERTICE_C.toInt() - 1};
        const double xyz[3][3] = {{t.XA, t.YA, t.ZA}, {t.XB, t.YB, t.ZB}, {t.XC, t.YC, t.ZC}};
        for (int k = 0; k < 3; ++k)
            if (m.Punti[size_t(v[size_t(k)])] != std::array{xyz[k][0], xyz[k][1], xyz[k][2]})
                qFatal("il triangolo non ha le coordinate dei suoi punti");
        m.Triangoli.push_back(v);
    }
    return m;
}

// Two models, handed to the engine one triangle at a time: those of the first, then those
// of the second.
struct CoppiaBench : TriangoliDaCaricare {
    ModelloBench Primo, Secondo;
    int Conta() const override { return int(Primo.Triangoli.size() + Secondo.Triangoli.size()); }
    const ModelloBench& Di(int& i) const {
        if (i < int(Primo.Triangoli.size()))
            return Primo;
        i -= int(Primo.Triangoli.size());
        return Secondo;
    }
    bool Leggi(int i, TriangoloDaCaricare& t) const override {
        const ModelloBench& m = Di(i);
        for (int k = 0; k < 3; ++k) {
            const std::array<double, 3> p = m.Vertice(size_t(i), k);
            t.X[k] = p[0], t.Y[k] = p[1], t.Z[k] = p[2];
        }
        t.Modello = m.Quota;
        return true;
    }
    std::array<QString, 3> Nomi(int i) const override {
        const ModelloBench& m = Di(i);
        const std::array<int, 3>& v = m.Triangoli[size_t(i)];
        return {QString::number(v[0] + 1), QString::number(v[1] + 1), QString::number(v[2] + 1)};
    }
    // Triangle i as a record of the triangle table, names and model too.
    ITri Triangolo(int i) const {
        const ModelloBench& m = Di(i);
        ITri t;
        const std::array<QString, 3> nomi =
            Nomi(i + (&m == &Secondo ? int(Primo.Triangoli.size()) : 0));
        QString* n[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
        double* v[3][3] = {{&t.XA, &t.YA, &t.ZA}, {&t.XB, &t.YB, &t.ZB}, {&t.XC, &t.YC, &t.ZC}};
        for (int k = 0; k < 3; ++k) {
            const std::array<double, 3> p = m.Vertice(size_t(i), k);
            *n[k] = nomi[size_t(k)];
            *v[k][0] = p[0], *v[k][1] = p[1], *v[k][2] = p[2];
        }
        t.QUOTA = m.Quota;
        return t;
    }
};

// The pair of models of the size, made once; the pair of another size is let go first, so
// that the process holds one size at a time.
const CoppiaBench& Coppia(int triangoli) {
    static std::map<int, std::unique_ptr<CoppiaBench>> coppie;
    auto trovata = coppie.find(triangoli);
    if (trovata == coppie.end()) {
        coppie.clear();
        auto coppia = std::make_unique<CoppiaBench>();
        coppia->Primo = Modello(triangoli, 7, "QUOTA1", Terreno);
        coppia->Secondo = Modello(triangoli, 99, "QUOTA2", Progetto);
        trovata = coppie.emplace(triangoli, std::move(coppia)).first;
    }
    return *trovata->second;
}

// The pair of the size with one small triangle of the second model `lontano` metres beyond
// the square's corner, as a mistyped point puts one (none for 0, the yardstick).
const CoppiaBench& CoppiaConUnLontano(int triangoli, double lontano) {
    static std::map<std::pair<int, double>, std::unique_ptr<CoppiaBench>> coppie;
    auto trovata = coppie.find({triangoli, lontano});
    if (trovata == coppie.end()) {
        coppie.clear();
        auto coppia = std::make_unique<CoppiaBench>(Coppia(triangoli));
        if (lontano > 0) {
            std::vector<std::array<double, 3>>& punti = coppia->Secondo.Punti;
            const int k = int(punti.size());
            for (const auto& [x, y] :
                 {std::pair(0.0, 0.0), std::pair(10.0, 0.0), std::pair(0.0, 10.0)})
                punti.push_back({Lato + lontano + x, Lato + lontano + y, 100});
            coppia->Secondo.Triangoli.push_back({k, k + 1, k + 2});
        }
        trovata = coppie.emplace(std::pair(triangoli, lontano), std::move(coppia)).first;
    }
    return *trovata->second;
}

// The terrain of the size (the first model of the pair) against the plane of two triangles
// over the whole square.
const CoppiaBench& PianoSuTerreno(int triangoli) {
    static std::map<int, std::unique_ptr<CoppiaBench>> coppie;
    auto trovata = coppie.find(triangoli);
    if (trovata == coppie.end()) {
        coppie.clear();
        auto coppia = std::make_unique<CoppiaBench>();
        coppia->Primo = Coppia(triangoli).Primo;
        ModelloBench& piano = coppia->Secondo;
        piano.Quota = "QUOTA2";
        for (const auto& [x, y] : {std::pair(0.0, 0.0), std::pair(Lato, 0.0), std::pair(Lato, Lato),
                                   std::pair(0.0, Lato)})
            piano.Punti.push_back({x, y, 99 + 0.002 * x + 0.001 * y});
        piano.Triangoli = {{0, 1, 2}, {0, 2, 3}};
        trovata = coppie.emplace(triangoli, std::move(coppia)).first;
    }
    return *trovata->second;
}

// --- the plain prism sum ----------------------------------------------------------------------

struct Faccia {
    std::array<double, 3> X, Y;
    double A, B, C; // z = A + B x + C y
    double X0, X1, Y0, Y1;
};

Faccia FacciaDi(const ModelloBench& m, size_t t) {
    Faccia f;
    std::array<double, 3> z;
    for (int k = 0; k < 3; ++k) {
        const std::array<double, 3> p = m.Vertice(t, k);
        f.X[size_t(k)] = p[0], f.Y[size_t(k)] = p[1], z[size_t(k)] = p[2];
    }
    // Counter-clockwise.
    if ((f.X[1] - f.X[0]) * (f.Y[2] - f.Y[0]) - (f.X[2] - f.X[0]) * (f.Y[1] - f.Y[0]) < 0) {
        std::swap(f.X[1], f.X[2]), std::swap(f.Y[1], f.Y[2]), std::swap(z[1], z[2]);
    }
    const double ux = f.X[1] - f.X[0], uy = f.Y[1] - f.Y[0], uz = z[1] - z[0];
    const double vx = f.X[2] - f.X[0], vy = f.Y[2] - f.Y[0], vz = z[2] - z[0];
    const double d = ux * vy - uy * vx;
    f.B = (uz * vy - uy * vz) / d;
    f.C = (ux * vz - uz * vx) / d;
    f.A = z[0] - f.B * f.X[0] - f.C * f.Y[0];
    f.X0 = std::min({f.X[0], f.X[1], f.X[2]}), f.X1 = std::max({f.X[0], f.X[1], f.X[2]});
    f.Y0 = std::min({f.Y[0], f.Y[1], f.Y[2]}), f.Y1 = std::max({f.Y[0], f.Y[1], f.Y[2]});
    return f;
}

struct Somma {
    double Sterro = 0, Riporto = 0;
};

// A triangle of plan area `area` over which the difference runs linearly through d1, d2, d3.
void Integra(double area, double d1, double d2, double d3, Somma& s) {
    const double totale = area * (d1 + d2 + d3) / 3;
    const int positivi = (d1 > 0) + (d2 > 0) + (d3 > 0), negativi = (d1 < 0) + (d2 < 0) + (d3 < 0);
    if (negativi == 0 || positivi == 0) {
        (totale > 0 ? s.Riporto : s.Sterro) += totale;
        return;
    }
    // The corner alone on its side of the zero line.
    const bool solo = positivi == 1;
    double d[3] = {d1, d2, d3};
    int i = 0;
    while ((solo && !(d[i] > 0)) || (!solo && !(d[i] < 0)))
        ++i;
    const double di = d[i], dj = d[(i + 1) % 3], dk = d[(i + 2) % 3];
    const double angolo = area * di / (di - dj) * di / (di - dk) * di / 3;
    (solo ? s.Riporto : s.Sterro) += angolo;
    (solo ? s.Sterro : s.Riporto) += totale - angolo;
}

Somma SommaPrismi(const CoppiaBench& coppia) {
    std::vector<Faccia> a, b;
    for (size_t t = 0; t < coppia.Primo.Triangoli.size(); ++t)
        a.push_back(FacciaDi(coppia.Primo, t));
    for (size_t t = 0; t < coppia.Secondo.Triangoli.size(); ++t)
        b.push_back(FacciaDi(coppia.Secondo, t));
    // A grid of about one triangle of B per cell.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Faccia& f : b)
        x0 = std::min(x0, f.X0), y0 = std::min(y0, f.Y0), x1 = std::max(x1, f.X1),
        y1 = std::max(y1, f.Y1);
    const int n = int(std::sqrt(double(b.size()))) + 1;
    const double px = (x1 - x0) / n + 1e-9, py = (y1 - y0) / n + 1e-9;
    auto cella = [&](double v, double v0, double p) {
        return std::clamp(int((v - v0) / p), 0, n - 1);
    };
    std::vector<std::vector<int>> celle(size_t(n) * n);
    for (int i = 0; i < int(b.size()); ++i)
        for (int r = cella(b[i].Y0, y0, py); r <= cella(b[i].Y1, y0, py); ++r)
            for (int c = cella(b[i].X0, x0, px); c <= cella(b[i].X1, x0, px); ++c)
                celle[size_t(r) * n + c].push_back(i);
    std::vector<int> visto(b.size(), -1);
    Somma s;
    std::vector<std::pair<double, double>> poligono, fuori;
    for (int ia = 0; ia < int(a.size()); ++ia) {
        const Faccia& fa = a[ia];
        for (int r = cella(fa.Y0, y0, py); r <= cella(fa.Y1, y0, py); ++r)
            for (int c = cella(fa.X0, x0, px); c <= cella(fa.X1, x0, px); ++c)
                for (int ib : celle[size_t(r) * n + c]) {
                    if (visto[ib] == ia)
                        continue;
                    visto[ib] = ia;
                    const Faccia& fb = b[ib];
                    if (fb.X0 > fa.X1 || fb.X1 < fa.X0 || fb.Y0 > fa.Y1 || fb.Y1 < fa.Y0)
                        continue;
                    poligono = {{fa.X[0], fa.Y[0]}, {fa.X[1], fa.Y[1]}, {fa.X[2], fa.Y[2]}};
                    for (int e = 0; e < 3 && poligono.size() >= 3; ++e) {
                        const double ex = fb.X[(e + 1) % 3] - fb.X[e],
                                     ey = fb.Y[(e + 1) % 3] - fb.Y[e];
                        auto lato = [&](const std::pair<double, double>& p) {
                            return ex * (p.second - fb.Y[e]) - ey * (p.first - fb.X[e]);
                        };
                        fuori.clear();
                        for (size_t k = 0; k < poligono.size(); ++k) {
                            const auto& p = poligono[k];
                            const auto& q = poligono[(k + 1) % poligono.size()];
                            const double sp = lato(p), sq = lato(q);
                            if (sp >= 0)
                                fuori.push_back(p);
                            if ((sp >= 0) != (sq >= 0)) {
                                const double t = sp / (sp - sq);
                                fuori.push_back({p.first + t * (q.first - p.first),
                                                 p.second + t * (q.second - p.second)});
                            }
                        }
                        poligono.swap(fuori);
                    }
                    if (poligono.size() < 3)
                        continue;
                    auto d = [&](const std::pair<double, double>& p) {
                        return (fb.A + fb.B * p.first + fb.C * p.second) -
                               (fa.A + fa.B * p.first + fa.C * p.second);
                    };
                    const auto& o = poligono[0];
                    for (size_t k = 1; k + 1 < poligono.size(); ++k) {
                        const auto& p = poligono[k];
                        const auto& q = poligono[k + 1];
                        const double area = ((p.first - o.first) * (q.second - o.second) -
                                             (q.first - o.first) * (p.second - o.second)) /
                                            2;
                        Integra(area, d(o), d(p), d(q), s);
                    }
                }
    }
    return s;
}

// A digest of every field the engine fills, of every piece and point in order, the pieces
// read back as records: two builds that give the same digest gave the same answers, bit
// for bit. The sums of the pieces' cut and fill as they are read.
QString Impronta(const PezziVolume& pezzi, Somma& somma) {
    quint64 h = 1469598103934665603ULL;
    auto aggiungi = [&](const void* dati, size_t n) {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(dati)[i]) * 1099511628211ULL;
    };
    auto testo = [&](const QString& s) { aggiungi(s.utf16(), size_t(s.size()) * 2 + 2); };
    auto reali = [&](std::initializer_list<double> v) { aggiungi(v.begin(), v.size() * 8); };
    std::vector<ITri> blocco;
    somma = {};
    for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
        pezzi.Leggi(da, std::min(da + BloccoPezzi, pezzi.ContaPezzi()), blocco);
        for (const ITri& t : blocco) {
            testo(t.VERTICE_A), testo(t.VERTICE_B), testo(t.VERTICE_C);
            reali({t.XA,      t.YA,      t.ZA,      t.XB,      t.YB,       t.ZB,       t.XC,
                   t.YC,      t.ZC,      t.ZR1,     t.ZR2,     t.ZR3,      t.NZA,      t.NZB,
                   t.NZC,     t.AREA,    t.AREA1,   t.AREA2,   t.AREA3,    t.A3DQ1,    t.A3DQ1_1,
                   t.A3DQ1_2, t.A3DQ1_3, t.A3DQ2,   t.A3DQ2_1, t.A3DQ2_2,  t.A3DQ2_3,  t.STERRO,
                   t.STERRO1, t.STERRO2, t.STERRO3, t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3});
            somma.Sterro += t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3;
            somma.Riporto += t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 + t.RIPORTO3;
        }
    }
    for (qsizetype i = 0; i < pezzi.ContaPunti(); ++i) {
        const Volumi::IPunti p = pezzi.Punto(i);
        testo(p.Nome);
        reali({p.X, p.Y, p.Z1, p.Z2});
    }
    return QString::number(h, 16);
}

// The processor time of the whole process, every thread's (user and system), in ms: the
// engine works on several threads, the plain sum on one.
double TempoProcessore() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) * 1000 +
           double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
}

double MemoriaMassima() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024; // MB
}

double MemoriaLibera() {
    return double(sysconf(_SC_AVPHYS_PAGES)) * double(sysconf(_SC_PAGESIZE));
}

// What the machine takes to hand over as many bytes of memory the process never had as
// the pieces fill, written once a page: the part of a first computation that no code of
// ours decides (where fresh memory is backed lazily, as in a virtual machine that gives
// freed memory back to its host, it can be a large part of it). Without room for the block
// twice over the measure is left out rather than pushing the benchmark into swap or the
// OOM killer.
std::optional<double> PrimoTocco(size_t byte) {
    if (double(byte) * 2 > MemoriaLibera())
        return std::nullopt;
    const auto inizio = std::chrono::steady_clock::now();
    const std::unique_ptr<char[]> blocco(new char[byte]);
    for (size_t i = 0; i < byte; i += 4096)
        blocco[i] = 1;
    benchmark::DoNotOptimize(blocco.get());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
        .count();
}

const Somma& Riferimento(int triangoli) {
    static std::map<int, Somma> somme;
    auto trovata = somme.find(triangoli);
    if (trovata == somme.end())
        trovata = somme.emplace(triangoli, SommaPrismi(Coppia(triangoli))).first;
    return trovata->second;
}

void DueDimensioni(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The plain prism sum, the yardstick; timed once more, as the engine is, when its memory
// has been had once already.
void SommaPrismiSovrapposizione(benchmark::State& stato) {
    const CoppiaBench& triangoli = Coppia(int(stato.range(0)));
    Somma s;
    double processore = 0;
    for (auto _ : stato) {
        const double inizio = TempoProcessore();
        s = SommaPrismi(triangoli);
        processore = TempoProcessore() - inizio;
    }
    stato.counters["processore_ms"] = processore;
    stato.counters["sterro"] = s.Sterro;
    stato.counters["riporto"] = s.Riporto;
    const auto inizio = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SommaPrismi(triangoli));
    stato.counters["ripetuto_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
            .count();
}
BENCHMARK(SommaPrismiSovrapposizione)->Apply(DueDimensioni);

// The engine on the pair, timed once; its totals against the plain sum. Then once more,
// the first computation's store emptied at its start: what a second computation in the
// same session costs.
void MisuraVolumi(benchmark::State& stato, const CoppiaBench& triangoli, const Somma& atteso) {
    PezziVolume pezzi;
    int esito = 0;
    for (auto _ : stato)
        stato.counters["memoria_motore_MB"] = MemoriaDi([&] {
            const double inizio = TempoProcessore();
            esito = CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", triangoli, {}, pezzi);
            stato.counters["processore_ms"] = TempoProcessore() - inizio;
        });
    if (esito != 0) {
        stato.SkipWithError(("calcolo fallito, esito " + std::to_string(esito)).c_str());
        return;
    }
    stato.counters["memoria_MB"] = MemoriaMassima();
    stato.counters["pezzi_MB"] = double(pezzi.Byte()) / (1 << 20);
    Somma s;
    stato.SetLabel(("impronta " + Impronta(pezzi, s)).toStdString());
    const double scarto = std::max(std::abs(s.Sterro - atteso.Sterro) / std::abs(atteso.Sterro),
                                   std::abs(s.Riporto - atteso.Riporto) / atteso.Riporto);
    const TotaliVolumi& totali = pezzi.Totali();
    stato.counters["scarto_relativo"] = scarto;
    stato.counters["totali_come_pezzi"] = totali.Sterro == s.Sterro && totali.Riporto == s.Riporto;
    stato.counters["pezzi"] = double(pezzi.ContaPezzi());
    stato.counters["punti"] = double(pezzi.ContaPunti());
    const size_t byte = pezzi.Byte();
    const auto inizio = std::chrono::steady_clock::now();
    CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", triangoli, {}, pezzi);
    stato.counters["ripetuto_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
            .count();
    // Measured once the pieces are given back, so that the block does not come on top of them.
    pezzi.Svuota();
    if (const auto tocco = PrimoTocco(byte))
        stato.counters["primo_tocco_ms"] = *tocco;
    // An errored run shows no counters: the figures go with the error.
    if (!(scarto < 1e-9)) {
        const std::string errore =
            QString("i totali non coincidono con la somma dei prismi: sterro %1 "
                    "(prismi %2), riporto %3 (prismi %4), scarto relativo %5")
                .arg(s.Sterro, 0, 'f', 6)
                .arg(atteso.Sterro, 0, 'f', 6)
                .arg(s.Riporto, 0, 'f', 6)
                .arg(atteso.Riporto, 0, 'f', 6)
                .arg(scarto, 0, 'g', 3)
                .toStdString();
        stato.SkipWithError(errore.c_str());
    }
}

// The engine with one triangle far off, beside the same pair without it: the far one must
// not make the grids' cells coarse.
void VolumiConUnTriangoloLontano(benchmark::State& stato) {
    const CoppiaBench& coppia = CoppiaConUnLontano(int(stato.range(0)), double(stato.range(1)));
    PezziVolume pezzi;
    int esito = 0;
    for (auto _ : stato) {
        const double inizio = TempoProcessore();
        esito = CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", coppia, {}, pezzi);
        stato.counters["processore_ms"] = TempoProcessore() - inizio;
    }
    if (esito != 0) {
        stato.SkipWithError(("calcolo fallito, esito " + std::to_string(esito)).c_str());
        return;
    }
    stato.counters["pezzi"] = double(pezzi.ContaPezzi());
    Somma s;
    stato.SetLabel(("impronta " + Impronta(pezzi, s)).toStdString());
}
BENCHMARK(VolumiConUnTriangoloLontano)
    ->Args({100000, 0})
    ->Args({100000, 50000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void VolumiTraModelli(benchmark::State& stato) {
    MisuraVolumi(stato, Coppia(int(stato.range(0))), Riferimento(int(stato.range(0))));
}
BENCHMARK(VolumiTraModelli)->Apply(DueDimensioni);

void PianoDiProgettoSuTerreno(benchmark::State& stato) {
    const CoppiaBench& triangoli = PianoSuTerreno(int(stato.range(0)));
    MisuraVolumi(stato, triangoli, SommaPrismi(triangoli));
}
BENCHMARK(PianoDiProgettoSuTerreno)->Apply(DueDimensioni);

// From the job's triangle table on disk to the row of the volume register.
void DallaTabellaAlRegistro(benchmark::State& stato) {
    const CartellaLavoriBench cartella;
    const QString vet = GlobaliLavoro.CartellaLavori + "BENCH.vet";
    const QString vep = GlobaliLavoro.CartellaLavori + "BENCH.vep";
    const CoppiaBench& coppia = Coppia(int(stato.range(0)));
    ScriviTabellaTriangoli(vet, coppia.Conta(), [&](int i) { return coppia.Triangolo(i); });
    if (!IngressoBench(stato, {{vet, coppia.Conta()}}))
        return;
    CreaTabellaDaStruct("PIANI", vep);
    Tabella registro;
    registro.Apri(vep);
    const int riga = registro.Aggiungi();
    PezziVolume pezzi;
    for (auto _ : stato) {
        if (CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", "BENCH", nullptr, {}, {&registro, riga},
                                    pezzi) != 0)
            stato.SkipWithError("calcolo fallito");
    }
    stato.counters["sterro"] = registro.LeggiReale(riga, "STERRO");
    stato.counters["riporto"] = registro.LeggiReale(riga, "RIPORTO");
    // The register's row was only the engine's place to write: nothing of it is kept.
    registro.Abbandona();
}
BENCHMARK(DallaTabellaAlRegistro)->Apply(DueDimensioni);

// --- the report of every piece -----------------------------------------------------------------

double Millisecondi(const std::chrono::steady_clock::time_point& inizio) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio)
        .count();
}

// The same lines as the report at the normal level to a text file, numbered by position,
// written by plain formatted output (snprintf into a buffer, fwrite): the pieces read from
// the store in blocks all the same.
void RelazioneSemplice(const PezziVolume& pezzi, const QStringList& testata, const char* file) {
    FILE* uscita = std::fopen(file, "wb");
    std::vector<char> buffer;
    buffer.reserve(1 << 21);
    char riga[512];
    auto scrivi = [&](int n) {
        buffer.insert(buffer.end(), riga, riga + n);
        if (buffer.size() >= (1 << 20)) {
            std::fwrite(buffer.data(), 1, buffer.size(), uscita);
            buffer.clear();
        }
    };
    for (const QString& t : testata)
        scrivi(std::snprintf(riga, sizeof riga, "%s\r\n", t.toLatin1().constData()));
    const int d = StatoCAD.PrecisioneCoordinate;
    double area = 0, riporto = 0, sterro = 0;
    std::vector<ITri> blocco;
    for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
        pezzi.Leggi(da, std::min(da + BloccoPezzi, pezzi.ContaPezzi()), blocco);
        for (size_t k = 0; k < blocco.size(); ++k) {
            const ITri& t = blocco[k];
            const double a = t.AREA != 0 ? t.AREA : t.AREA1 + t.AREA2 + t.AREA3;
            const double r = t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 + t.RIPORTO3;
            const double s = t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3;
            area += a, riporto += r, sterro += s;
            if (!QuotaConosciuta(t.ZA) || !QuotaConosciuta(t.ZB) || !QuotaConosciuta(t.ZC) ||
                !QuotaConosciuta(t.ZR1) || !QuotaConosciuta(t.ZR2) || !QuotaConosciuta(t.ZR3))
                continue;
            scrivi(
                std::snprintf(riga, sizeof riga,
                              "%10lld%20.*f%13.*f%13.*f%13.*f%13.*f%13.*f%13.*f%13.*f%13.*f%13.*f"
                              "%15.*f%15.*f\r\n",
                              static_cast<long long>(da + qsizetype(k) + 1), d, a, d, t.ZA, d,
                              t.ZR1, d, t.ZR1 - t.ZA, d, t.ZB, d, t.ZR2, d, t.ZR2 - t.ZB, d, t.ZC,
                              d, t.ZR3, d, t.ZR3 - t.ZC, d, r, d, s));
        }
    }
    scrivi(std::snprintf(riga, sizeof riga, " \r\n    Totale%20.*f%117s%15.*f%15.*f\r\n", d, area,
                         "", d, riporto, d, sterro));
    std::fwrite(buffer.data(), 1, buffer.size(), uscita);
    std::fclose(uscita);
}

// The prism report of every piece of the pair to a text file ("Relazione normale", pieces
// numbered by position), as "Calcola" writes it, beside the same lines written by plain
// formatted output; the two files must be the same bytes. The digest of the report is the
// label, to hold against another build's.
void RelazioneVolumiSuFile(benchmark::State& stato) {
    const CoppiaBench& coppia = Coppia(int(stato.range(0)));
    PezziVolume pezzi;
    if (CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", coppia, {}, pezzi) != 0) {
        stato.SkipWithError("calcolo fallito");
        return;
    }
    QTemporaryDir cartella;
    const QString relazione = cartella.path() + "/relazione.txt";
    const QString semplice = cartella.path() + "/semplice.txt";
    QStringList testata = RigheRelazioneVolumi(PezziVolume({}, {}), "BENCH", "Terreno", "Progetto",
                                               RelazioneNormale, SuFileTesto, NumeroProgressivo);
    testata = testata.mid(0, testata.size() - 2);
    double memoria = 0, ms = 0;
    for (auto _ : stato)
        memoria = MemoriaDi([&] {
            const auto inizio = std::chrono::steady_clock::now();
            ScritturaFileStampa file(relazione);
            ScriviRigheRelazioneVolumi(pezzi, "BENCH", "Terreno", "Progetto", RelazioneNormale,
                                       SuFileTesto, NumeroProgressivo,
                                       [&](const QString& riga) { file.Riga(riga); });
            if (!file.Chiudi())
                stato.SkipWithError("relazione non scritta");
            ms = Millisecondi(inizio);
        });
    const auto inizio = std::chrono::steady_clock::now();
    RelazioneSemplice(pezzi, testata, semplice.toLocal8Bit().constData());
    stato.counters["semplice_ms"] = Millisecondi(inizio);
    stato.counters["relazione_ms"] = ms;
    stato.counters["memoria_relazione_MB"] = memoria;
    stato.counters["memoria_MB"] = MemoriaMassima();
    stato.counters["righe_MB"] = double(QFileInfo(relazione).size()) / (1 << 20);
    const QString impronta = ImprontaFile(relazione);
    stato.SetLabel(("impronta " + impronta).toStdString());
    if (impronta != ImprontaFile(semplice))
        stato.SkipWithError("le righe scritte semplicemente differiscono dalla relazione");
}
BENCHMARK(RelazioneVolumiSuFile)->Apply(DueDimensioni);

// The same report with the pieces numbered by the triangle of the job they lie in ("17A",
// "17B", ...): the pair written as the job's triangle table, each piece's triangle found
// there, the pieces read in that order. Its digest is the label.
// The pair of the row's size written as the job's triangle table <folder>BENCH.vet, and the
// pieces of its volumes: false, the row stopped, when either failed.
bool PezziDellaTabella(benchmark::State& stato, const CartellaLavoriBench& cartella,
                       PezziVolume& pezzi) {
    const CoppiaBench& coppia = Coppia(int(stato.range(0)));
    const QString vet = cartella.Lavori + "BENCH.vet";
    ScriviTabellaTriangoli(vet, coppia.Conta(), [&](int i) { return coppia.Triangolo(i); });
    if (!IngressoBench(stato, {{vet, coppia.Conta()}}))
        return false;
    if (CalcolaVolumiTraModelli("QUOTA1", "QUOTA2", coppia, {}, pezzi) != 0) {
        stato.SkipWithError("calcolo fallito");
        return false;
    }
    return true;
}

void RelazioneVolumiFaldaLettera(benchmark::State& stato) {
    // A program folder of its own: the table is made from its STRUCT.INF.
    const CartellaLavoriBench cartella;
    const QString vet = cartella.Lavori + "BENCH.vet";
    PezziVolume pezzi;
    if (!PezziDellaTabella(stato, cartella, pezzi))
        return;
    const QString relazione = cartella.Programma + "relazione.txt";
    double memoria = 0;
    for (auto _ : stato)
        memoria = MemoriaDi([&] {
            Tabella tabella;
            tabella.Apri(vet);
            NumeraFalde(tabella, "QUOTA1", "QUOTA2", pezzi);
            ScritturaFileStampa file(relazione);
            ScriviRigheRelazioneVolumi(pezzi, "BENCH", "Terreno", "Progetto", RelazioneNormale,
                                       SuFileTesto, FaldaLettera,
                                       [&](const QString& riga) { file.Riga(riga); });
            file.Chiudi();
        });
    stato.counters["memoria_relazione_MB"] = memoria;
    stato.counters["memoria_MB"] = MemoriaMassima();
    stato.SetLabel(("impronta " + ImprontaFile(relazione)).toStdString());
}
BENCHMARK(RelazioneVolumiFaldaLettera)->Apply(DueDimensioni);

// The numbering alone at three sizes: each piece's triangle found in the job's table (the
// index over it built at the first search, as in the report) and the exchange sort's order.
// Its time per piece must not grow faster than log n. The label digests every piece's
// Falda and position in the order read, to hold against another build's.
void NumerazioneFalde(benchmark::State& stato) {
    const CartellaLavoriBench cartella;
    PezziVolume pezzi;
    if (!PezziDellaTabella(stato, cartella, pezzi))
        return;
    Tabella tabella;
    tabella.Apri(cartella.Lavori + "BENCH.vet");
    double ms = 0;
    for (auto _ : stato) {
        const auto inizio = std::chrono::steady_clock::now();
        NumeraFalde(tabella, "QUOTA1", "QUOTA2", pezzi);
        ms = Millisecondi(inizio);
    }
    quint64 h = 1469598103934665603ULL;
    std::vector<ITri> blocco;
    for (qsizetype da = 0; da < pezzi.ContaPezzi(); da += BloccoPezzi) {
        pezzi.Leggi(da, std::min(da + BloccoPezzi, pezzi.ContaPezzi()), blocco);
        for (const ITri& t : blocco)
            for (const double v : {double(t.Falda), t.XA, t.YA, t.XB, t.YB, t.XC, t.YC})
                for (int b = 0; b < 64; b += 8)
                    h = (h ^ ((std::bit_cast<quint64>(v) >> b) & 0xFF)) * 1099511628211ULL;
    }
    stato.counters["pezzi"] = double(pezzi.ContaPezzi());
    stato.counters["ns_per_pezzo"] = ms * 1e6 / double(pezzi.ContaPezzi());
    stato.counters["memoria_MB"] = MemoriaMassima();
    stato.SetLabel(("impronta " + QString::number(h, 16)).toStdString());
}
BENCHMARK(NumerazioneFalde)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
