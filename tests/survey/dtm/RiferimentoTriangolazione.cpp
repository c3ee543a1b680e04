/*
 * Triangulates a terrain model by advancing a front of edges, using plain scans of lists, and
 * supplies what is needed to test such a result. CreaLavoroCasuale builds a repeatable random job
 * of points, boundary and break lines, already ordered as TriangolaRiferimento needs it. That
 * function consumes copies of the edge lists and appends triangles, which DifettoModello then
 * checks against the points and lines. The conversions bring triangles held by index, or in the
 * optimizer's form, to the same flat records, so that results can be compared.
 */
#include "RiferimentoTriangolazione.h"

#include "foundation/CADGeometria.h"
#include "survey/base/VELFunzioniGeometria.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

// An edge has no direction here: A-B and B-A in the same model are the same edge.
bool Unisce(const ICont& l, const QString& quota, const QString& a, const QString& b) {
    return l.Quota == quota && ((l.NomeA == a && l.NomeB == b) || (l.NomeA == b && l.NomeB == a));
}

// Step 6 and 7 update of an edge of the list by its type.
void Aggiorna(std::vector<ICont>& lati, size_t i, std::vector<ICont>& aperto) {
    // A break line ("D" or "V") borders a triangle on each side. Its first use turns it into "S"
    // and puts it in the open front, to be used once more. Any other edge has only one side left
    // to fill, so its use removes it from both lists.
    ICont& l = lati[i];
    if (l.Tipo == "D" || l.Tipo == "V") {
        l.Tipo = "S";
        AggiungiLatoFronte(l.NomeA, l.NomeB, l.Quota, l.XA, l.YA, l.ZA, l.XB, l.YB, l.ZB, true,
                           aperto);
        return;
    }
    // The copy is needed because erasing the element leaves the reference l pointing at another
    // edge or past the end.
    const ICont tolto = l;
    lati.erase(lati.begin() + long(i));
    RimuoviLatoFronte(tolto.NomeA, tolto.NomeB, tolto.Quota, aperto);
}

// Some other point of the model lies inside the triangle or on its side A-C or B-C.
bool CopreUnPunto(const std::vector<IPunti>& punti, const QString& quota, const ICont& ab,
                  const IDist& c) {
    const double t[6] = {ab.XA, ab.YA, ab.XB, ab.YB, c.X, c.Y};
    // The list is sorted by East (runs equal within the tolerance by North): only the
    // points within the triangle's East range, with a margin, need a look.
    const double xMin = std::min({ab.XA, ab.XB, c.X}) - 1e-6;
    const double xMax = std::max({ab.XA, ab.XB, c.X}) + 1e-6;
    auto p = std::lower_bound(punti.begin(), punti.end(), xMin,
                              [](const IPunti& q, double x) { return q.X < x; });
    // The triangle's own corners are left out by name, not by position.
    for (; p != punti.end() && p->X <= xMax; ++p)
        if (p->Quota == quota && p->Nome != ab.NomeA && p->Nome != ab.NomeB && p->Nome != c.Nome &&
            Fronte::PuntoCoperto(t, p->X, p->Y))
            return true;
    return false;
}

} // namespace

std::vector<TriangoloPiano> Piani(const ModelloTriangolato& modello) {
    std::vector<TriangoloPiano> piani;
    for (const TriangoloFronte& t : modello.Triangoli) {
        const VerticeFronte &a = modello.A(t), &b = modello.B(t), &c = modello.C(t);
        piani.push_back(
            {a.Nome, b.Nome, c.Nome, a.X, a.Y, a.Z, b.X, b.Y, b.Z, c.X, c.Y, c.Z, modello.Quota});
    }
    return piani;
}

// Triangles keep the model's order, so index i means the same triangle in both.
std::vector<RTrian> DaOttimizzare(const ModelloTriangolato& modello) {
    std::vector<RTrian> lista;
    for (const TriangoloFronte& t : modello.Triangoli)
        lista.push_back({modello.A(t), modello.B(t), modello.C(t), modello.Quota});
    return lista;
}

// Runs a single pass on a working copy, then writes each triangle back to its own index. Returns
// the number of swaps the pass reports.
int PassaggioLista(std::vector<RTrian>& triangoli, const std::vector<ContDisc>& discontinuita,
                   double fattore) {
    TriangoliDaOttimizzare lista;
    for (const RTrian& t : triangoli)
        lista.Aggiungi(t);
    const int scambi = PassaggiOttimizzazione(lista, discontinuita).Passaggio(fattore, nullptr);
    for (size_t i = 0; i < triangoli.size(); ++i)
        triangoli[i] = lista.Triangolo(i);
    return scambi;
}

std::vector<TriangoloPiano> Piani(const std::vector<RTrian>& triangoli) {
    std::vector<TriangoloPiano> piani;
    for (const RTrian& t : triangoli)
        piani.push_back({t.A.Nome, t.B.Nome, t.C.Nome, t.A.X, t.A.Y, t.A.Z, t.B.X, t.B.Y, t.B.Z,
                         t.C.X, t.C.Y, t.C.Z, t.Quota});
    return piani;
}

// Requires points sorted by East, and edges with A as the west end sorted by XA. Returns 0 when
// the model has no edge left. Returns 1 with the ends of the edge it stopped at, when that edge
// has no length or no point can be joined to it; triangles made until then stay in the output.
// With senzaPunti a triangle may cover other points.
int TriangolaRiferimento(const std::vector<IPunti>& punti, std::vector<ICont> aperto,
                         std::vector<ICont> lati, const QString& quota,
                         std::vector<TriangoloPiano>& triangoli, QString& nomeA, QString& nomeB,
                         bool senzaPunti) {
    // Only moves forward. The first edge has the smallest XA and is joined only to points not west
    // of it, so later edges never start further west and the points passed over are not needed
    // again.
    size_t spazzata = 0;
    while (true) {
        // 1. the first edge of the model
        size_t i = 0;
        while (i < lati.size() && lati[i].Quota != quota)
            ++i;
        if (i == lati.size())
            return 0;
        // A copy, since the steps below erase and insert in lati.
        const ICont ab = lati[i];
        // 2.
        const double d =
            std::sqrt((ab.XB - ab.XA) * (ab.XB - ab.XA) + (ab.YB - ab.YA) * (ab.YB - ab.YA));
        // With no length every ring radius would stay 0 and the ring loop would never reach its
        // limit.
        if (d == 0) {
            nomeA = ab.NomeA, nomeB = ab.NomeB;
            return 1;
        }
        // Each ring is e times wider than the last. An edge 10 long searches up to 40, then 160;
        // the apex of an equilateral triangle scores about 8.7 + 10 + 10 = 28.7 and is found in
        // the first.
        const double e = d < 0.5 ? 6 : 4;
        const double xm = (ab.XA + ab.XB) / 2, ym = (ab.YA + ab.YB) / 2;
        double minimo = -0.001, potenza = 1;
        int trovato = -1;
        // 3. rings
        while (trovato < 0) {
            potenza *= e;
            const double r = potenza * d;
            while (spazzata < punti.size() && punti[spazzata].X < ab.XA)
                ++spazzata;
            std::vector<IDist> candidati;
            for (size_t k = spazzata; k < punti.size(); ++k) {
                const IPunti& p = punti[k];
                // Points start at ab.XA, at most d / 2 west of the midpoint, while r is at least
                // 4d. The limit can therefore be passed only on the east side, and sorting by East
                // makes it right to stop there.
                const bool fine = std::abs(p.X - xm) > r + 0.001;
                if (p.Quota == quota && std::abs(p.Y - ym) < r && p.Nome != ab.NomeA &&
                    p.Nome != ab.NomeB) {
                    // The score adds the distances to the midpoint and to both ends, so a low
                    // value favours near, well-shaped triangles.
                    const double s = CalcolaDistanza2D(p.X, p.Y, xm, ym) +
                                     CalcolaDistanza2D(p.X, p.Y, ab.XA, ab.YA) +
                                     CalcolaDistanza2D(p.X, p.Y, ab.XB, ab.YB);
                    if (minimo <= s && s < r)
                        candidati.push_back({int(k), s, p.X, p.Y, p.Nome});
                }
                if (fine)
                    break;
            }
            // The next ring starts where this one ended, with a slight overlap so that a score on
            // the limit is not lost.
            minimo = r - 1e-6;
            // Exchanges until the lowest score comes first. Equal scores stay in the order these
            // swaps leave, so another sorting method could change which triangle is chosen.
            for (size_t j = 0; j < candidati.size(); ++j)
                for (size_t k = j + 1; k < candidati.size(); ++k)
                    if (candidati[k].Punteggio < candidati[j].Punteggio)
                        std::swap(candidati[k], candidati[j]);
            for (const IDist& c : candidati) {
                // The point tested is halfway along the median from the edge to the candidate, so
                // it lies within the new triangle. If it is outside the open front, the candidate
                // is on the wrong or already filled side.
                if (!ControllaPuntoInContorno((xm + c.X) / 2, (ym + c.Y) / 2, quota, aperto))
                    continue;
                if (ControllaIntersezioniTriangolo(ab.NomeA, ab.XA, ab.YA, ab.NomeB, ab.XB, ab.YB,
                                                   c.Nome, c.X, c.Y, quota, lati))
                    continue;
                if (!senzaPunti && CopreUnPunto(punti, quota, ab, c))
                    continue;
                trovato = c.Indice;
                break;
            }
            // Gives up once the whole search radius exceeds 1e8: for an edge 10 long that is the
            // twelfth ring, 10 * 4^12, about 1.7e8.
            if (trovato < 0 && r > 1e8) {
                nomeA = ab.NomeA, nomeB = ab.NomeB;
                return 1;
            }
        }
        const IPunti& c = punti[size_t(trovato)];
        // 4. counter-clockwise, A first
        struct V {
            QString N;
            double X, Y, Z;
        };
        const V a{ab.NomeA, ab.XA, ab.YA, ab.ZA}, b{ab.NomeB, ab.XB, ab.YB, ab.ZB},
            cc{c.Nome, c.X, c.Y, c.Z};
        // f is the more easterly of B and C, n the other. If n lies on or above the line from A to
        // f, the order A, f, n is counter-clockwise, otherwise A, n, f. With A (0,0), B (10,0), C
        // (4,5), f is B and the result is A, B, C; with C at (4,-5) it is A, C, B.
        const V& f = cc.X >= b.X ? cc : b;
        const V& n = cc.X >= b.X ? b : cc;
        bool sopra;
        if (f.X - a.X > 0)
            sopra = a.Y + (f.Y - a.Y) * (n.X - a.X) / (f.X - a.X) <= n.Y;
        else
            sopra = (f.X - a.X) * (n.Y - a.Y) - (f.Y - a.Y) * (n.X - a.X) >= 0;
        const V& v2 = sopra ? f : n;
        const V& v3 = sopra ? n : f;
        // 5.
        if (CalcolaAreaTriangolo3D(a.X, a.Y, 0, b.X, b.Y, 0, cc.X, cc.Y, 0) > 0 &&
            CalcolaAreaTriangolo3D(a.X, a.Y, a.Z, b.X, b.Y, b.Z, cc.X, cc.Y, cc.Z) > 0) {
            // A triangle without area is not stored, but the edges are still updated below, so the
            // front moves on past aligned points.
            triangoli.push_back(
                {a.N, v2.N, v3.N, a.X, a.Y, a.Z, v2.X, v2.Y, v2.Z, v3.X, v3.Y, v3.Z, quota});
        }
        // 6.
        Aggiorna(lati, i, aperto);
        // 7.
        for (const V* estremo : {&a, &b}) {
            // A side already in the list is where the new triangle meets another edge, so it is
            // used up like the base. Otherwise it becomes a new edge with one side still to fill.
            size_t j = 0;
            while (j < lati.size() && !Unisce(lati[j], quota, estremo->N, cc.N))
                ++j;
            if (j < lati.size()) {
                Aggiorna(lati, j, aperto);
                continue;
            }
            // Storing the west end as A keeps the order on which the forward sweep depends.
            const bool primoAdOvest = !(cc.X < estremo->X);
            const V& o = primoAdOvest ? *estremo : cc;
            const V& est = primoAdOvest ? cc : *estremo;
            const ICont nuovo{o.N, o.X, o.Y, o.Z, est.N, est.X, est.Y, est.Z, quota, "S"};
            // The new edge goes after all those with the same XA, so older edges are worked first.
            size_t posto = 0;
            while (posto < lati.size() && !(lati[posto].XA > nuovo.XA))
                ++posto;
            lati.insert(lati.begin() + long(posto), nuovo);
            AggiungiLatoFronte(nuovo.NomeA, nuovo.NomeB, quota, nuovo.XA, nuovo.YA, nuovo.ZA,
                               nuovo.XB, nuovo.YB, nuovo.ZB, true, aperto);
        }
    }
}

// Returns an empty string if no defect is found, otherwise a message for the first one met. Later
// checks rely on earlier ones: the areas can be summed only because each triangle has proved
// counter-clockwise.
QString DifettoModello(const std::vector<IPunti>& punti, const std::vector<ICont>& linee,
                       const QString& quota, const std::vector<TriangoloPiano>& triangoli) {
    std::vector<ICont> contorno, rotture;
    // Every type other than "C" counts as a break line.
    for (const ICont& l : linee)
        if (l.Quota == quota)
            (l.Tipo == "C" ? contorno : rotture).push_back(l);
    // Triangles counter-clockwise; their sides by pair of names.
    QHash<QString, int> usi;
    // The smaller name goes first so that both directions give one key. The separator keeps the
    // pair 1, 12 apart from 11, 2.
    auto chiave = [](const QString& a, const QString& b) {
        return a < b ? a + '|' + b : b + '|' + a;
    };
    double area = 0;
    QSet<QString> vertici;
    for (const TriangoloPiano& t : triangoli) {
        const double doppia = (t.XB - t.XA) * (t.YC - t.YA) - (t.YB - t.YA) * (t.XC - t.XA);
        // Written as a negation so that an area that is not a number is refused too.
        if (!(doppia > 0))
            return "triangolo non antiorario " + t.NomeA + " " + t.NomeB + " " + t.NomeC;
        area += doppia / 2;
        vertici << t.NomeA << t.NomeB << t.NomeC;
        ++usi[chiave(t.NomeA, t.NomeB)], ++usi[chiave(t.NomeB, t.NomeC)],
            ++usi[chiave(t.NomeC, t.NomeA)];
    }
    // A boundary side has the model on one side only, so it belongs to exactly one triangle; a
    // break line inside the model belongs to two.
    for (const ICont& l : contorno)
        if (usi.value(chiave(l.NomeA, l.NomeB)) != 1)
            return "lato di contorno " + l.NomeA + "-" + l.NomeB + " in " +
                   QString::number(usi.value(chiave(l.NomeA, l.NomeB))) + " triangoli";
    for (const ICont& l : rotture)
        if (usi.value(chiave(l.NomeA, l.NomeB)) != 2)
            return "discontinuita " + l.NomeA + "-" + l.NomeB + " in " +
                   QString::number(usi.value(chiave(l.NomeA, l.NomeB))) + " triangoli";
    // Every point inside the boundary is a vertex, or lies on one.
    std::map<std::pair<double, double>, QString> posti;
    for (const TriangoloPiano& t : triangoli)
        for (const auto& [x, y, n] :
             {std::tuple{t.XA, t.YA, t.NomeA}, {t.XB, t.YB, t.NomeB}, {t.XC, t.YC, t.NomeC}})
            posti[{x, y}] = n;
    for (const IPunti& p : punti) {
        if (p.Quota != quota || vertici.contains(p.Nome))
            continue;
        bool sulContorno = false;
        for (const ICont& l : contorno)
            sulContorno |= CalcolaDistanzaPuntoSegmento(p.X, p.Y, l.XA, l.YA, l.XB, l.YB) < 1e-7;
        // A point on a boundary side belongs to the boundary drawn through it.
        if (sulContorno || !ControllaPuntoInContorno(p.X, p.Y, quota, contorno))
            continue;
        bool doppio = false;
        // The lowest possible y makes the search start at the first vertex in the narrow East
        // band, whatever its North. A point is excused if a vertex with another name occupies its
        // place.
        for (auto v = posti.lower_bound({p.X - 1e-7, -HUGE_VAL});
             v != posti.end() && v->first.first < p.X + 1e-7; ++v)
            doppio |= std::abs(v->first.second - p.Y) < 1e-7;
        if (!doppio)
            return "punto escluso " + p.Nome;
    }
    // The count and the area of one ring.
    const qint64 attesi = 2 * qint64(vertici.size()) - qint64(contorno.size()) - 2;
    // V vertices of which B are on a single ring give 2V - B - 2 triangles: a square with one
    // inner point has 10 - 4 - 2 = 4. With no triangles the expected count is negative, so an
    // empty result is reported.
    if (qint64(triangoli.size()) != attesi)
        return QString("%1 triangoli invece di %2").arg(triangoli.size()).arg(attesi);
    double areaContorno = 0;
    if (!contorno.empty()) {
        // The ring walked from its first side, coordinates from its first point.
        std::vector<const ICont*> resto;
        for (const ICont& l : contorno)
            resto.push_back(&l);
        // Subtracting the first point keeps the products small; with large map coordinates their
        // rounding would swamp the area.
        const double x0 = contorno[0].XA, y0 = contorno[0].YA;
        QString nome = contorno[0].NomeA;
        while (!resto.empty()) {
            // Sides may be stored in either direction and in any order, so the next one is
            // whichever remaining side has the current name at either end.
            auto l = std::find_if(resto.begin(), resto.end(), [&](const ICont* c) {
                return c->NomeA == nome || c->NomeB == nome;
            });
            if (l == resto.end())
                return "contorno non chiuso a " + nome;
            const bool avanti = (*l)->NomeA == nome;
            const double xa = (avanti ? (*l)->XA : (*l)->XB) - x0;
            const double ya = (avanti ? (*l)->YA : (*l)->YB) - y0;
            const double xb = (avanti ? (*l)->XB : (*l)->XA) - x0;
            const double yb = (avanti ? (*l)->YB : (*l)->YA) - y0;
            areaContorno += (xa * yb - xb * ya) / 2;
            nome = avanti ? (*l)->NomeB : (*l)->NomeA;
            resto.erase(l);
        }
        // The walk may go round clockwise, which gives a negative area.
        areaContorno = std::abs(areaContorno);
    }
    if (std::abs(area - areaContorno) > 1e-9 * areaContorno)
        return QString("area %1 invece di %2").arg(area, 0, 'g', 17).arg(areaContorno, 0, 'g', 17);
    // No side crosses a break line but at a common end.
    for (const TriangoloPiano& t : triangoli) {
        // The first corner is repeated at the end so that side s always runs from s to s + 1.
        const double x[4] = {t.XA, t.XB, t.XC, t.XA}, y[4] = {t.YA, t.YB, t.YC, t.YA};
        for (int s = 0; s < 3; ++s)
            for (const ICont& l : rotture)
                if (!SegmentiConEstremoComune(x[s], y[s], x[s + 1], y[s + 1], l.XA, l.YA, l.XB,
                                              l.YB) &&
                    ControllaIntersezioneSegmenti(x[s], y[s], x[s + 1], y[s + 1], l.XA, l.YA, l.XB,
                                                  l.YB))
                    return "lato attraverso la discontinuita " + l.NomeA + "-" + l.NomeB;
    }
    return {};
}

namespace {

// All random values come from the one engine Caso, so adding, removing or reordering draws changes
// everything generated after them for the same seed.
struct Generatore {
    std::mt19937 Caso;
    LavoroCasuale Lavoro;
    int Numero = 0;
    std::vector<ICont> Contorno, Discontinuita;

    double Uniforme(double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(Caso);
    }

    // Names are consecutive numbers from 1. The elevation is a sloping plane plus up to 2 of
    // noise: at (10, 20) it falls between 101.1 and 103.1.
    QString Aggiungi(double x, double y) {
        const QString nome = QString::number(++Numero);
        Lavoro.Punti.push_back({nome, x, y, 100 + 0.05 * x + 0.03 * y + Uniforme(0, 2), "QUOTA1"});
        return nome;
    }

    void Linea(std::vector<ICont>& lista, const IPunti& p, const IPunti& q, const char* tipo) {
        lista.push_back({p.Nome, p.X, p.Y, p.Z, q.Nome, q.X, q.Y, q.Z, "QUOTA1", tipo});
    }

    bool Lontano(double x, double y, const std::vector<ICont>& linee, double distanza) const {
        for (const ICont& l : linee) {
            // A line whose extent is that far already is far.
            if (x < std::min(l.XA, l.XB) - distanza || x > std::max(l.XA, l.XB) + distanza ||
                y < std::min(l.YA, l.YB) - distanza || y > std::max(l.YA, l.YB) + distanza)
                continue;
            if (CalcolaDistanzaPuntoSegmento(x, y, l.XA, l.YA, l.XB, l.YB) < distanza)
                return false;
        }
        return true;
    }
};

} // namespace

// Works near the origin and moves the job to its place only at the end. Points are referred to by
// index until then, because the vector may reallocate as it grows and its order is final only
// after sorting.
LavoroCasuale CreaLavoroCasuale(unsigned seme, const OpzioniLavoro& o) {
    Generatore g{std::mt19937(seme), {}, 0, {}, {}};
    const double L = o.Lato;
    // Boundary polygon, counter-clockwise; the U leaves a notch in the north side.
    std::vector<std::pair<double, double>> poligono = {{0, 0}, {L, 0}, {L, L}};
    // Inserted between the two north corners, so the ring stays counter-clockwise. With L = 100
    // the notch runs through (65,100), (60,35), (40,40), (35,100).
    if (o.Concavo)
        poligono.insert(poligono.end(),
                        {{0.65 * L, L}, {0.6 * L, 0.35 * L}, {0.4 * L, 0.4 * L}, {0.35 * L, L}});
    poligono.push_back({0, L});
    // About the spacing of a regular grid with that many points: 400 points on a side of 100 give
    // 5. It is never more than a quarter of the side.
    const double passo = L / std::max(4.0, std::sqrt(double(o.Punti)));
    std::vector<size_t> vertici;
    for (size_t k = 0; k < poligono.size(); ++k) {
        const auto [x0, y0] = poligono[k];
        const auto [x1, y1] = poligono[(k + 1) % poligono.size()];
        const int parti = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / passo));
        // s stops before parti because the end corner is added as the start of the next side;
        // otherwise corners would be doubled.
        for (int s = 0; s < parti; ++s) {
            // Points along a side, a little off the straight line on the concave sides so
            // that the boundary stays simple either way.
            const double t = double(s) / parti;
            vertici.push_back(g.Lavoro.Punti.size());
            g.Aggiungi(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        }
    }
    for (size_t k = 0; k < vertici.size(); ++k)
        g.Linea(g.Contorno, g.Lavoro.Punti[vertici[k]],
                g.Lavoro.Punti[vertici[(k + 1) % vertici.size()]], "C");
    g.Lavoro.PuntiContorno = int(vertici.size());
    for (size_t k = 0; k < poligono.size(); ++k) {
        const auto [x0, y0] = poligono[k];
        const auto [x1, y1] = poligono[(k + 1) % poligono.size()];
        g.Lavoro.AreaContorno += (x0 * y1 - x1 * y0) / 2;
    }
    // Break lines: short chains in separate bands so that they never cross.
    for (int d = 0; d < o.Discontinuita; ++d) {
        // Two break lines on L = 100 start at y = 30 and y = 70.
        const double banda = L * (0.1 + 0.8 * (d + 0.5) / o.Discontinuita);
        double x = g.Uniforme(0.1 * L, 0.3 * L), y = banda;
        std::vector<size_t> catena;
        for (int s = 0; s < 4; ++s) {
            if (!ControllaPuntoInContorno(x, y, "QUOTA1", g.Contorno) ||
                !g.Lontano(x, y, g.Contorno, passo / 2))
                break;
            if (!catena.empty()) {
                const IPunti& prima = g.Lavoro.Punti[catena.back()];
                // Both ends can be inside while the segment between them crosses the notch, so the
                // chain stops before such a step.
                bool taglia = false;
                for (const ICont& l : g.Contorno)
                    taglia |= ControllaIntersezioneSegmenti(prima.X, prima.Y, x, y, l.XA, l.YA,
                                                            l.XB, l.YB);
                if (taglia)
                    break;
            }
            catena.push_back(g.Lavoro.Punti.size());
            g.Aggiungi(x, y);
            x += g.Uniforme(0.05 * L, 0.15 * L);
            // For two lines on L = 100 a step moves y by at most 5, so the three steps of a chain
            // stay within 15 of its start, less than the 20 that is half the gap between chains.
            y += g.Uniforme(-0.2, 0.2) * L / std::max(1, o.Discontinuita) / 2;
        }
        for (size_t k = 1; k < catena.size(); ++k)
            g.Linea(g.Discontinuita, g.Lavoro.Punti[catena[k - 1]], g.Lavoro.Punti[catena[k]], "D");
    }
    std::vector<ICont> tutte = g.Contorno;
    tutte.insert(tutte.end(), g.Discontinuita.begin(), g.Discontinuita.end());
    int tentativi = 0;
    // The limit on attempts ends the loop when the spacing rules leave no room, so the job may
    // have fewer points than asked for.
    while (int(g.Lavoro.Punti.size()) < o.Punti && ++tentativi < o.Punti * 50) {
        double x = g.Uniforme(0, L), y = g.Uniforme(0, L);
        // Rounding to the nearest half gives many points exactly the same East, for instance 7.3
        // becomes 7.5.
        if (o.EstUguali)
            x = std::round(x * 2) / 2;
        // Every third attempt falls on one of the rows L / 10 apart, moved up by 0.5: with L =
        // 100, 37 becomes 40.5.
        if (o.Allineati && tentativi % 3 == 0)
            y = std::round(y / (L / 10)) * (L / 10) + 0.5;
        if (!ControllaPuntoInContorno(x, y, "QUOTA1", g.Contorno) ||
            !g.Lontano(x, y, tutte, passo / 4))
            continue;
        bool doppio = false;
        for (const IPunti& p : g.Lavoro.Punti)
            doppio |= std::abs(p.X - x) < 1e-3 && std::abs(p.Y - y) < 1e-3;
        if (!doppio)
            g.Aggiungi(x, y);
    }
    // The cluster, a square metre in the south of the model, clear of the lines.
    for (int k = 0; k < o.Addensati * 50 && int(g.Lavoro.Punti.size()) < o.Punti + o.Addensati;
         ++k) {
        // With L = 100 the square spans 49.5 to 50.5 East and 19.5 to 20.5 North.
        const double x = 0.5 * L - 0.5 + g.Uniforme(0, 1), y = 0.2 * L - 0.5 + g.Uniforme(0, 1);
        if (g.Lontano(x, y, tutte, passo / 4))
            g.Aggiungi(x, y);
    }
    // Where the job lies, and how its tables keep the coordinates.
    auto sposta = [&](double& x, double& y) {
        // Points and line ends go through the same shift and rounding, so an end keeps exactly the
        // coordinates of its point.
        x += o.Est, y += o.Nord;
        if (o.Millimetri)
            x = std::round(x * 1000) / 1000, y = std::round(y * 1000) / 1000;
    };
    for (IPunti& p : g.Lavoro.Punti)
        sposta(p.X, p.Y);
    for (ICont& l : tutte)
        sposta(l.XA, l.YA), sposta(l.XB, l.YB);
    OrdinaPuntiTriangolazione(g.Lavoro.Punti);
    for (ICont& l : tutte)
        if (l.XB < l.XA) {
            // Name, coordinates and elevation must change places together, or an end would no
            // longer match its point.
            std::swap(l.NomeA, l.NomeB);
            std::swap(l.XA, l.XB), std::swap(l.YA, l.YB), std::swap(l.ZA, l.ZB);
        }
    // Stable, so lines with equal XA keep their order, boundary before break lines.
    std::stable_sort(tutte.begin(), tutte.end(),
                     [](const ICont& a, const ICont& b) { return a.XA < b.XA; });
    // The open front starts with the boundary alone; break lines join it when their first triangle
    // is made.
    for (const ICont& l : tutte)
        if (l.Tipo == "C")
            g.Lavoro.Aperto.push_back(l);
    g.Lavoro.Lati = tutte;
    OrdinaLineeTriangolazione(g.Lavoro.Lati);
    return g.Lavoro;
}
