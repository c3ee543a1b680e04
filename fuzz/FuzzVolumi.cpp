// Arbitrary bytes as two terrain models whose points lie a hair off one another's edges and
// corners, in line with a corner, on an edge or on a vertex, at national-grid coordinates.
// Each model is triangulated by the terrain triangulation (an input whose model it cannot make
// is passed over); the volume engine must then give the volumes of the pair, a cut and a fill
// of their signs, and they must be those of an independent clip of the two models' triangles
// within 1e-6 m3, one part in 1e8 (1e7 where the borders lie a hair apart) and what the
// tolerance of 1e-7 m in plan gives on the models' slopes over the common area. The timeout
// of the run bounds its time.
//
// Byte 0: 1 national-grid offsets, 2 millimetre steps instead of centimetres, 4 the second
// model's boundary a hair off the first's. Then records of six bytes (operation, a, b, c),
// p and q the first model's points a % n and b % n:
//   op % 4 = 0  a point of the first model at (a, b) steps, elevation c
//            1  a point of the second model at (a, b) steps, elevation c
//            2  a point of the second model on the segment p-q, (c % 16) / 16 of the way
//            3  a point of the second model in line with p and q, beyond q by (c % 16) / 16
//               of the way
//   in 2 and 3 the point lies off the line by 10^-(2 + c / 16) m (on it from c = 128 on),
//   to the left or, with op & 0x40, to the right.
#include "Supporto.h"
#include "survey/dtm/VELTriangolazione.h"
#include "survey/volumes/PezziVolume.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

const QString ModelloA = QStringLiteral("QUOTA1"), ModelloB = QStringLiteral("QUOTA2");
constexpr size_t MassimoPunti = 48;

struct Lettore {
    const uint8_t* Dati;
    size_t Dimensione, Posizione = 0;
    bool Fine() const { return Posizione + 6 > Dimensione; }
    uint8_t Byte() { return Dati[Posizione++]; }
    int Parola() {
        const int v = Dati[Posizione] | Dati[Posizione + 1] << 8;
        Posizione += 2;
        return v;
    }
};

struct Vertice {
    double X, Y, Z;
};

// The model of the points inside the rectangle of the corners, by the terrain
// triangulation; empty where it cannot make it.
std::vector<ITri> Triangola(const std::vector<Vertice>& interni, const std::array<Vertice, 4>& giro,
                            const QString& quota) {
    std::vector<IPunti> punti;
    for (const Vertice& v : interni)
        punti.push_back({QStringLiteral("P%1").arg(punti.size() + 1), v.X, v.Y, v.Z, quota});
    for (const Vertice& v : giro)
        punti.push_back({QStringLiteral("C%1").arg(punti.size() + 1), v.X, v.Y, v.Z, quota});
    std::vector<ICont> aperto;
    for (size_t i = 0; i < giro.size(); ++i) {
        const IPunti& a = punti[interni.size() + i];
        const IPunti& b = punti[interni.size() + (i + 1) % giro.size()];
        aperto.push_back(
            {a.Nome, a.X, a.Y, a.Z, b.Nome, b.X, b.Y, b.Z, quota, QStringLiteral("C")});
    }
    std::vector<ICont> lati = aperto;
    std::vector<ITri> triangoli;
    if (TriangolaPuntiStrato(punti, aperto, lati, quota, triangoli) != 0)
        return {};
    for (ITri& t : triangoli)
        t.QUOTA = quota;
    return triangoli;
}

// A triangle of a model in coordinates from the origin given, counter-clockwise, with the
// plane of its elevations as z = GX x + GY y + Z0.
struct Faccia {
    double X[3], Y[3];
    double GX, GY, Z0;
};

Faccia FacciaDi(const ITri& t, double ox, double oy) {
    Faccia f{{t.XA - ox, t.XB - ox, t.XC - ox}, {t.YA - oy, t.YB - oy, t.YC - oy}, 0, 0, 0};
    double z[3] = {t.ZA, t.ZB, t.ZC};
    const double d = (f.X[1] - f.X[0]) * (f.Y[2] - f.Y[0]) - (f.X[2] - f.X[0]) * (f.Y[1] - f.Y[0]);
    if (d < 0)
        std::swap(f.X[1], f.X[2]), std::swap(f.Y[1], f.Y[2]), std::swap(z[1], z[2]);
    const double dx1 = f.X[1] - f.X[0], dy1 = f.Y[1] - f.Y[0], dz1 = z[1] - z[0];
    const double dx2 = f.X[2] - f.X[0], dy2 = f.Y[2] - f.Y[0], dz2 = z[2] - z[0];
    // Cramer on the two edges from the first corner.
    const double det = dx1 * dy2 - dx2 * dy1;
    f.GX = (dz1 * dy2 - dz2 * dy1) / det;
    f.GY = (dx1 * dz2 - dx2 * dz1) / det;
    f.Z0 = z[0] - f.GX * f.X[0] - f.GY * f.Y[0];
    return f;
}

// The polygon's part where u x + v y + w >= 0 (the polygon convex).
void Semipiano(std::vector<std::array<double, 2>>& poligono, double u, double v, double w) {
    std::vector<std::array<double, 2>> tenuto;
    const size_t n = poligono.size();
    for (size_t i = 0; i < n; ++i) {
        const std::array<double, 2>& p = poligono[i];
        const std::array<double, 2>& q = poligono[(i + 1) % n];
        const double fp = u * p[0] + v * p[1] + w, fq = u * q[0] + v * q[1] + w;
        if (fp >= 0)
            tenuto.push_back(p);
        if ((fp < 0) != (fq < 0)) {
            const double s = fp / (fp - fq);
            tenuto.push_back({p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1])});
        }
    }
    poligono.swap(tenuto);
}

// The steepest slope of a model's faces.
double PendenzaMassima(const std::vector<Faccia>& modello) {
    double massima = 0;
    for (const Faccia& f : modello)
        massima = std::max(massima, std::hypot(f.GX, f.GY));
    return massima;
}

// Cut (negative) and fill of the second model over the first, and their common plan area:
// every pair of faces clipped, the common part split where the planes meet, the difference's
// integral over each part its area times the difference at its centroid.
std::array<double, 3> Ritaglio(const std::vector<Faccia>& primo,
                               const std::vector<Faccia>& secondo) {
    std::array<double, 3> volumi{0, 0, 0};
    std::vector<std::array<double, 2>> comune, parte;
    for (const Faccia& a : primo)
        for (const Faccia& b : secondo) {
            comune = {{b.X[0], b.Y[0]}, {b.X[1], b.Y[1]}, {b.X[2], b.Y[2]}};
            for (int k = 0; k < 3 && !comune.empty(); ++k) {
                const int j = (k + 1) % 3;
                Semipiano(comune, a.Y[k] - a.Y[j], a.X[j] - a.X[k],
                          a.X[k] * a.Y[j] - a.X[j] * a.Y[k]);
            }
            if (comune.size() < 3)
                continue;
            const double gx = b.GX - a.GX, gy = b.GY - a.GY, g0 = b.Z0 - a.Z0;
            for (int lato = 0; lato < 2; ++lato) {
                const double s = lato == 0 ? -1 : 1;
                parte = comune;
                Semipiano(parte, s * gx, s * gy, s * g0);
                for (size_t i = 1; i + 1 < parte.size(); ++i) {
                    const auto &p = parte[0], &q = parte[i], &r = parte[i + 1];
                    const double area =
                        ((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1])) / 2;
                    volumi[size_t(lato)] +=
                        area * (gx * (p[0] + q[0] + r[0]) / 3 + gy * (p[1] + q[1] + r[1]) / 3 + g0);
                    volumi[2] += area;
                }
            }
        }
    return volumi;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione < 1)
        return 0;
    Prepara();
    Lettore in{dati, dimensione, 0};
    const uint8_t modo = in.Byte();
    const double ox = modo & 1 ? 1521000 : 0, oy = modo & 1 ? 5041000 : 0;
    const double passo = modo & 2 ? 0.001 : 0.01;

    std::vector<Vertice> a, b;
    while (!in.Fine() && a.size() < MassimoPunti && b.size() < MassimoPunti) {
        const uint8_t op = in.Byte();
        const int u = in.Parola(), v = in.Parola();
        const uint8_t c = in.Byte();
        if (op % 4 < 2) {
            (op % 4 == 0 ? a : b).push_back({u * passo, v * passo, c * 0.01});
            continue;
        }
        if (a.size() < 2)
            continue;
        const Vertice& p = a[size_t(u) % a.size()];
        const Vertice& q = a[size_t(v) % a.size()];
        const double lx = q.X - p.X, ly = q.Y - p.Y, l = std::hypot(lx, ly);
        if (l == 0)
            continue;
        const double t = (op % 4 == 2 ? 0 : 1) + (c % 16) / 16.0;
        const double fuori = c >= 128 ? 0 : std::pow(10.0, -2 - c / 16) * (op & 0x40 ? -1 : 1);
        b.push_back({p.X + t * lx - fuori * ly / l, p.Y + t * ly + fuori * lx / l, 1 + c * 0.01});
    }
    if (a.empty() || b.empty())
        return 0;
    // The boundaries: the box of all the points, a metre wider all round; the second model's
    // a hair off it where asked, else half a metre round its own points.
    double x0 = a[0].X, x1 = x0, y0 = a[0].Y, y1 = y0;
    for (const std::vector<Vertice>* m : {&a, &b})
        for (const Vertice& p : *m)
            x0 = std::min(x0, p.X), x1 = std::max(x1, p.X), y0 = std::min(y0, p.Y),
            y1 = std::max(y1, p.Y);
    std::array<Vertice, 4> giroA{
        {{x0 - 1, y0 - 1, 0}, {x1 + 1, y0 - 1, 0.5}, {x1 + 1, y1 + 1, 1}, {x0 - 1, y1 + 1, 0.2}}};
    std::array<Vertice, 4> giroB = giroA;
    if (modo & 4) {
        for (size_t k = 0; k < 4; ++k)
            giroB[k] = {giroA[k].X + (k % 2 ? 3e-8 : -2e-9), giroA[k].Y + (k < 2 ? 5e-9 : -4e-8),
                        1.5 - 0.1 * double(k)};
    } else {
        double bx0 = b[0].X, bx1 = bx0, by0 = b[0].Y, by1 = by0;
        for (const Vertice& p : b)
            bx0 = std::min(bx0, p.X), bx1 = std::max(bx1, p.X), by0 = std::min(by0, p.Y),
            by1 = std::max(by1, p.Y);
        giroB = {{{bx0 - 0.5, by0 - 0.5, 1},
                  {bx1 + 0.5, by0 - 0.5, 1.2},
                  {bx1 + 0.5, by1 + 0.5, 0.8},
                  {bx0 - 0.5, by1 + 0.5, 1.1}}};
    }
    // Everything moved to the national grid at the end, as a survey would hand it over.
    for (std::vector<Vertice>* m : {&a, &b})
        for (Vertice& p : *m)
            p.X += ox, p.Y += oy;
    for (std::array<Vertice, 4>* g : {&giroA, &giroB})
        for (Vertice& p : *g)
            p.X += ox, p.Y += oy;
    std::vector<ITri> triangoli = Triangola(a, giroA, ModelloA);
    const std::vector<ITri> secondo = Triangola(b, giroB, ModelloB);
    if (triangoli.empty() || secondo.empty())
        return 0;
    triangoli.insert(triangoli.end(), secondo.begin(), secondo.end());

    PezziVolume pezzi;
    const int esito =
        CalcolaVolumiTraModelli(ModelloA, ModelloB, QString(), &triangoli, {}, {}, pezzi);
    Verifica(esito == 0, "every pair of models gives its volumes");
    if (esito != 0)
        return 0;
    std::vector<Faccia> primo, altro;
    for (const ITri& t : triangoli)
        (t.QUOTA == ModelloA ? primo : altro).push_back(FacciaDi(t, ox, oy));
    const std::array<double, 3> atteso = Ritaglio(primo, altro);
    const TotaliVolumi& s = pezzi.Totali();
    Verifica(std::isfinite(s.Sterro) && std::isfinite(s.Riporto) && s.Sterro <= 0 && s.Riporto >= 0,
             "the cut and fill are numbers, of their signs");
    // The overlay's merges within 1e-7 m move a few millionths of a cubic metre on volumes of
    // thousands, up to some 3 parts in 1e8 where the two borders lie a hair apart all along.
    const double parte = modo & 4 ? 1e-7 : 1e-8;
    // The engine takes plan positions within the tolerance (1e-7 m in X and in Y) as one: a
    // piece's vertex may stand that far off its place with the elevations of the point it
    // was merged with, which moves the difference there by up to the tolerance times the
    // slopes, and the totals by as much over the common area (some 6e-3 m3 over a triangle of
    // 95,000 m2; up to tenths where a model's points a hair apart at elevations centimetres
    // apart make a cliff).
    const double pendenze = PendenzaMassima(primo) + PendenzaMassima(altro);
    const double margine = 1e-6 + parte * (std::abs(atteso[0]) + std::abs(atteso[1])) +
                           std::sqrt(2.0) * 1e-7 * pendenze * atteso[2];
    if (std::abs(s.Sterro - atteso[0]) > margine || std::abs(s.Riporto - atteso[1]) > margine)
        std::fprintf(stderr, "sterro %.9f ritaglio %.9f, riporto %.9f ritaglio %.9f\n", s.Sterro,
                     atteso[0], s.Riporto, atteso[1]);
    Verifica(std::abs(s.Sterro - atteso[0]) <= margine, "the cut is the clip's");
    Verifica(std::abs(s.Riporto - atteso[1]) <= margine, "the fill is the clip's");
    return 0;
}
