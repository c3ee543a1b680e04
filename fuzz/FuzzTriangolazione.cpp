// Arbitrary bytes as the points of one terrain model, inside a rectangular boundary and with
// break lines between them. The run must either fail naming where the front stopped, or
// succeed with a model that keeps every promise: every point a vertex (or lying on one, a
// named duplicate), T = 2n - b - 2 triangles, each counter-clockwise, their areas adding up to
// the boundary's, no side crossing a break line. The timeout of the run bounds its time.
//
// Byte 0: 1 national-grid offsets, 2 millimetre steps instead of centimetres, 4 extra
// boundary vertices along the sides. Then records of six bytes (operation, a, b, c):
//   op % 4 = 0  a point at (a, b) steps, elevation c
//            1  a duplicate of point a % n under a new name
//            2  a collinear row of c % 16 + 2 points from the last one, step a, direction b
//            3  a cluster of c % 8 + 2 points within a millimetre of (a, b)
//   op & 0x80   then a break line from the last point to point b % n
#include "Supporto.h"
#include "survey/dtm/VELTriangolazione.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

const QString Quota = QStringLiteral("Q");
constexpr size_t MassimoPunti = 400;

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

ICont Lato(const IPunti& a, const IPunti& b, const char* tipo) {
    return {a.Nome, a.X, a.Y, a.Z, b.Nome, b.X, b.Y, b.Z, Quota, QString::fromLatin1(tipo)};
}

// Twice the signed area of a, b, c in coordinates taken from (ox, oy).
double Orienta(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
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
    const double ox = modo & 1 ? 1512345.678 : 0, oy = modo & 1 ? 5023456.789 : 0;
    const double passo = modo & 2 ? 0.001 : 0.01;

    std::vector<IPunti> punti;
    std::vector<std::pair<int, int>> linee;
    auto aggiungi = [&](double x, double y, double z) {
        punti.push_back({QStringLiteral("P%1").arg(punti.size() + 1), x, y, z, Quota});
    };
    while (!in.Fine() && punti.size() < MassimoPunti) {
        const uint8_t op = in.Byte();
        const int a = in.Parola(), b = in.Parola();
        const uint8_t c = in.Byte();
        switch (op % 4) {
        case 0:
            aggiungi(a * passo, b * passo, c * 0.1);
            break;
        case 1:
            if (!punti.empty()) {
                const IPunti p = punti[size_t(a) % punti.size()];
                aggiungi(p.X, p.Y, p.Z);
            }
            break;
        case 2:
            if (!punti.empty()) {
                const double angolo = b * 2 * std::numbers::pi / 65536;
                const IPunti p = punti.back();
                for (int i = 1; i < c % 16 + 2 && punti.size() < MassimoPunti; ++i)
                    aggiungi(std::round((p.X + i * a * passo * std::cos(angolo)) / passo) * passo,
                             std::round((p.Y + i * a * passo * std::sin(angolo)) / passo) * passo,
                             p.Z + i);
            }
            break;
        case 3:
            for (int i = 0; i < c % 8 + 2 && punti.size() < MassimoPunti; ++i)
                aggiungi(a * passo + (i % 3) * 0.0004, b * passo + (i / 3) * 0.0003, c + i);
            break;
        }
        if (op & 0x80 && punti.size() >= 2) {
            const int da = int(punti.size()) - 1, a2 = int(b % punti.size());
            if (da != a2)
                linee.push_back({da, a2});
        }
    }
    // The boundary: the points' box, a metre wider all round.
    double minX = 0, minY = 0, maxX = 10, maxY = 10;
    if (!punti.empty()) {
        minX = maxX = punti[0].X;
        minY = maxY = punti[0].Y;
        for (const IPunti& p : punti) {
            minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
            minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
        }
    }
    minX -= 1, minY -= 1, maxX += 1, maxY += 1;
    std::vector<std::pair<double, double>> giro = {
        {minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    if (modo & 4) {
        std::vector<std::pair<double, double>> fitto;
        for (size_t i = 0; i < giro.size(); ++i) {
            const auto [xa, ya] = giro[i];
            const auto [xb, yb] = giro[(i + 1) % giro.size()];
            fitto.push_back({xa, ya});
            fitto.push_back({xa + (xb - xa) / 3, ya + (yb - ya) / 3});
            fitto.push_back({(xa + xb) / 2, (ya + yb) / 2});
        }
        giro = fitto;
    }
    const size_t primoBordo = punti.size();
    for (const auto& [x, y] : giro)
        punti.push_back({QStringLiteral("C%1").arg(punti.size() - primoBordo + 1), x, y, 0, Quota});
    // Everything moved to the national grid at the end, as a survey would hand it over.
    for (IPunti& p : punti)
        p.X += ox, p.Y += oy;

    std::vector<ICont> aperto, lati;
    for (size_t i = 0; i < giro.size(); ++i) {
        const ICont l = Lato(punti[primoBordo + i], punti[primoBordo + (i + 1) % giro.size()], "C");
        aperto.push_back(l);
        lati.push_back(l);
    }
    for (const auto& [a, b] : linee)
        lati.push_back(Lato(punti[size_t(a)], punti[size_t(b)], "D"));
    std::vector<ICont> rotture(lati.begin() + long(giro.size()), lati.end());
    for (ICont& l : lati)
        if (l.XB < l.XA)
            std::swap(l.NomeA, l.NomeB), std::swap(l.XA, l.XB), std::swap(l.YA, l.YB),
                std::swap(l.ZA, l.ZB);
    for (ICont& l : aperto)
        if (l.XB < l.XA)
            std::swap(l.NomeA, l.NomeB), std::swap(l.XA, l.XB), std::swap(l.YA, l.YB),
                std::swap(l.ZA, l.ZB);
    std::vector<IPunti> ordinati = punti;
    OrdinaPuntiTriangolazione(ordinati);
    OrdinaLineeTriangolazione(lati);
    OrdinaLineeTriangolazione(aperto);

    ModelloTriangolato modello;
    QStringList fermi;
    const int esito = TriangolaModello(ordinati, aperto, lati, Quota, modello, {}, fermi);
    if (esito != TriangolazioneRiuscita) {
        Verifica(esito == TriangolazioneFallita || esito == TriangolazioneIncompleta,
                 "a run ends done, failed or incomplete");
        Verifica(!fermi.isEmpty(), "a failed run names where it stopped");
        return 0;
    }

    // Local coordinates from the south-west corner keep the checks' precision.
    const double x0 = minX + ox, y0 = minY + oy;
    auto X = [&](const VerticeFronte& v) { return v.X - x0; };
    auto Y = [&](const VerticeFronte& v) { return v.Y - y0; };
    QSet<QString> usati;
    std::vector<const VerticeFronte*> verticiUsati;
    double area = 0;
    for (const TriangoloFronte& t : modello.Triangoli) {
        const VerticeFronte &a = modello.A(t), &b = modello.B(t), &c = modello.C(t);
        const double doppia = Orienta(X(a), Y(a), X(b), Y(b), X(c), Y(c));
        Verifica(doppia > 0, "every triangle is counter-clockwise");
        area += doppia / 2;
        for (const VerticeFronte* v : {&a, &b, &c})
            if (!usati.contains(v->Nome)) {
                usati.insert(v->Nome);
                verticiUsati.push_back(v);
            }
    }
    for (const IPunti& p : punti) {
        if (usati.contains(p.Nome))
            continue;
        const bool sopra = std::any_of(verticiUsati.begin(), verticiUsati.end(), [&](auto v) {
            return std::abs(v->X - p.X) < 2e-7 && std::abs(v->Y - p.Y) < 2e-7;
        });
        Verifica(sopra, "every point is a vertex or lies on one");
    }
    const long n = long(usati.size()), b = long(giro.size());
    Verifica(long(modello.Triangoli.size()) == 2 * n - b - 2, "T = 2n - b - 2");
    const double areaContorno = (maxX - minX) * (maxY - minY);
    Verifica(std::abs(area - areaContorno) <= 1e-9 * areaContorno,
             "the triangles' areas add up to the boundary's");
    for (const TriangoloFronte& t : modello.Triangoli) {
        const VerticeFronte* v[3] = {&modello.A(t), &modello.B(t), &modello.C(t)};
        for (int s = 0; s < 3; ++s) {
            const VerticeFronte &p = *v[s], &q = *v[(s + 1) % 3];
            for (const ICont& l : rotture) {
                const double lxa = l.XA - x0, lya = l.YA - y0, lxb = l.XB - x0, lyb = l.YB - y0;
                const double o1 = Orienta(X(p), Y(p), X(q), Y(q), lxa, lya);
                const double o2 = Orienta(X(p), Y(p), X(q), Y(q), lxb, lyb);
                const double o3 = Orienta(lxa, lya, lxb, lyb, X(p), Y(p));
                const double o4 = Orienta(lxa, lya, lxb, lyb, X(q), Y(q));
                const double e = 1e-9;
                const bool incrocia = ((o1 > e && o2 < -e) || (o1 < -e && o2 > e)) &&
                                      ((o3 > e && o4 < -e) || (o3 < -e && o4 > e));
                Verifica(!incrocia, "no side crosses a break line");
            }
        }
    }
    return 0;
}
