#include "LavoroBench.h"

#include "foundation/CADGeometria.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr double LatoLavoro = 1000;
// The cluster: a square of 10 m well away from the break lines.
constexpr double XAddensato = 495, YAddensato = 570, LatoAddensato = 10;

double Quota(double x, double y) {
    return 200 + 20 * std::sin(x / 150) + 15 * std::cos(y / 90);
}

} // namespace

LavoroBench CreaLavoroBench(int n, int addensati, double est, double nord) {
    LavoroBench lavoro;
    std::mt19937 caso(12345);
    std::uniform_real_distribution<double> u(0, LatoLavoro);
    std::uniform_real_distribution<double> v(0, LatoAddensato);
    int numero = 0;
    // Coordinates in millimetres, as the job's tables keep them.
    auto millimetri = [](double v) { return std::round(v * 1000) / 1000; };
    auto aggiungi = [&](double x, double y) -> const IPunti& {
        lavoro.Punti.push_back({QString::number(++numero), millimetri(est + x),
                                millimetri(nord + y), millimetri(Quota(x, y)), "QUOTA1"});
        return lavoro.Punti.back();
    };
    auto linea = [](std::vector<ICont>& lista, const IPunti& a, const IPunti& b, const char* tipo) {
        const bool dritta = a.X <= b.X;
        const IPunti& o = dritta ? a : b;
        const IPunti& e = dritta ? b : a;
        lista.push_back({o.Nome, o.X, o.Y, o.Z, e.Nome, e.X, e.Y, e.Z, "QUOTA1", tipo});
    };
    // The points of the open ground: those outside the cluster.
    const int sparsi = n - addensati;
    // Boundary points along the sides, about as far apart as the points inside.
    const int perLato = std::max(4, int(LatoLavoro / std::sqrt(LatoLavoro * LatoLavoro / sparsi)));
    const double angoli[5][2] = {
        {0, 0}, {LatoLavoro, 0}, {LatoLavoro, LatoLavoro}, {0, LatoLavoro}, {0, 0}};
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
    // Five break lines across most of the square, their vertices as far apart as the
    // points, as a surveyed edge of a road or a ditch would be.
    const double passo = LatoLavoro / std::sqrt(double(sparsi));
    const int segmenti = int(760 / (1.5 * passo));
    for (int d = 0; d < 5; ++d) {
        const double y0 = 150 + d * 170;
        IPunti prima = aggiungi(100, y0);
        for (int s = 1; s <= segmenti; ++s) {
            const double x = 100 + 760.0 * s / segmenti;
            const IPunti& dopo = aggiungi(x, y0 + 30 * std::sin(x / 60));
            linea(lavoro.Discontinuita, prima, dopo, "D");
            prima = dopo;
        }
    }
    linee.insert(linee.end(), lavoro.Discontinuita.begin(), lavoro.Discontinuita.end());
    while (int(lavoro.Punti.size()) < sparsi) {
        const double x = u(caso), y = u(caso);
        if (x <= 0 || y <= 0)
            continue;
        // Points keep a quarter of the spacing off the break lines.
        bool vicino = false;
        for (int d = 0; d < 5 && !vicino; ++d) {
            const double y0 = 150 + d * 170;
            if (x < 100 - passo || x > 860 + passo || std::abs(y - y0) > 31 + passo)
                continue;
            const int k = std::clamp(int((x - 100) / (760.0 / segmenti)), 0, segmenti - 1);
            for (int j = std::max(0, k - 1); j <= std::min(segmenti - 1, k + 1); ++j) {
                const ICont& l = lavoro.Discontinuita[size_t(d * segmenti + j)];
                vicino |= CalcolaDistanzaPuntoSegmento(x, y, l.XA - est, l.YA - nord, l.XB - est,
                                                       l.YB - nord) < passo / 4;
            }
        }
        if (!vicino)
            aggiungi(x, y);
    }
    while (int(lavoro.Punti.size()) < n)
        aggiungi(XAddensato + v(caso), YAddensato + v(caso));
    OrdinaPuntiTriangolazione(lavoro.Punti);
    // As the run loads them, along the index on East: each name made in the list's order,
    // every record sharing the model's column name.
    const QString quota = QStringLiteral("QUOTA1");
    for (IPunti& p : lavoro.Punti) {
        p.Nome = QString(p.Nome.constData(), p.Nome.size());
        p.Quota = quota;
    }
    std::stable_sort(linee.begin(), linee.end(),
                     [](const ICont& a, const ICont& b) { return a.XA < b.XA; });
    for (const ICont& l : linee)
        if (l.Tipo == "C")
            lavoro.Aperto.push_back(l);
    lavoro.Lati = linee;
    OrdinaLineeTriangolazione(lavoro.Lati);
    return lavoro;
}
