#include "LavoroBench.h"

#include "foundation/CADGeometria.h"

#include <cmath>
#include <random>

namespace {

constexpr double Lato = 1000;

double Quota(double x, double y) { return 200 + 20 * std::sin(x / 150) + 15 * std::cos(y / 90); }

} // namespace

LavoroBench CreaLavoroBench(int n) {
    LavoroBench lavoro;
    std::mt19937 caso(12345);
    std::uniform_real_distribution<double> u(0, Lato);
    int numero = 0;
    auto aggiungi = [&](double x, double y) -> const IPunti& {
        lavoro.Punti.push_back({QString::number(++numero), x, y, Quota(x, y), "QUOTA1"});
        return lavoro.Punti.back();
    };
    auto linea = [](std::vector<ICont>& lista, const IPunti& a, const IPunti& b, const char* tipo) {
        const bool dritta = a.X <= b.X;
        const IPunti& o = dritta ? a : b;
        const IPunti& e = dritta ? b : a;
        lista.push_back({o.Nome, o.X, o.Y, o.Z, e.Nome, e.X, e.Y, e.Z, "QUOTA1", tipo});
    };
    // Boundary points along the sides, about as far apart as the points inside.
    const int perLato = std::max(4, int(Lato / std::sqrt(Lato * Lato / n)));
    const double angoli[5][2] = {{0, 0}, {Lato, 0}, {Lato, Lato}, {0, Lato}, {0, 0}};
    std::vector<IPunti> contorno;
    for (int s = 0; s < 4; ++s)
        for (int k = 0; k < perLato; ++k) {
            const double t = double(k) / perLato;
            contorno.push_back(aggiungi(angoli[s][0] + (angoli[s + 1][0] - angoli[s][0]) * t,
                                        angoli[s][1] + (angoli[s + 1][1] - angoli[s][1]) * t));
        }
    std::vector<ICont> linee;
    for (size_t k = 0; k < contorno.size(); ++k)
        linea(linee, contorno[k], contorno[(k + 1) % contorno.size()], "C");
    // Five break lines of 20 segments each, in bands of their own.
    const double passo = Lato / std::sqrt(double(n));
    for (int d = 0; d < 5; ++d) {
        IPunti prima = aggiungi(100, 150 + d * 170);
        for (int s = 1; s <= 20; ++s) {
            const IPunti& dopo = aggiungi(100 + s * 38, 150 + d * 170 + 30 * std::sin(s / 3.0));
            linea(lavoro.Discontinuita, prima, dopo, "D");
            prima = dopo;
        }
    }
    linee.insert(linee.end(), lavoro.Discontinuita.begin(), lavoro.Discontinuita.end());
    while (int(lavoro.Punti.size()) < n) {
        const double x = u(caso), y = u(caso);
        if (x <= 0 || y <= 0)
            continue;
        bool vicino = false;
        for (const ICont& l : lavoro.Discontinuita)
            if (std::abs(x - (l.XA + l.XB) / 2) < 25 && std::abs(y - (l.YA + l.YB) / 2) < 25 &&
                CalcolaDistanzaPuntoSegmento(x, y, l.XA, l.YA, l.XB, l.YB) < passo / 4)
                vicino = true;
        if (!vicino)
            aggiungi(x, y);
    }
    OrdinaPuntiTriangolazione(lavoro.Punti);
    std::stable_sort(linee.begin(), linee.end(),
                     [](const ICont& a, const ICont& b) { return a.XA < b.XA; });
    for (const ICont& l : linee)
        if (l.Tipo == "C")
            lavoro.Aperto.push_back(l);
    lavoro.Lati = linee;
    OrdinaLineeTriangolazione(lavoro.Lati);
    return lavoro;
}
