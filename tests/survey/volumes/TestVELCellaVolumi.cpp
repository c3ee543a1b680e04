#include "survey/volumes/VELCellaVolumi.h"
#include "survey/volumes/VELFunzioniVolumi.h"

#include "RiferimentoVolumi.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

using Punti = std::vector<Volumi::IPunti>;

Volumi::IPunti P(double x, double y, double z = 0) {
    return {QString(), x, y, z, 0, 0};
}

QStringList NomiTriangoli(const std::vector<ITri>& triangoli) {
    QStringList nomi;
    for (const ITri& t : triangoli)
        nomi << t.VERTICE_A + " " + t.VERTICE_B + " " + t.VERTICE_C;
    return nomi;
}

double AreaConSegno(const ITri& t) {
    return ((t.XB - t.XA) * (t.YC - t.YA) - (t.XC - t.XA) * (t.YB - t.YA)) / 2;
}

// A random cell: its corners, points inside, some on the sides, and, when asked, points of
// a coarse grid so that many share their X or Y.
Punti CellaCasuale(unsigned seme, int interni, bool griglia) {
    std::mt19937 g(seme);
    std::uniform_real_distribution<double> u(0, 1);
    auto passo = [&](double v) { return griglia ? std::round(v * 8) / 8 : v; };
    const double ax = 0, ay = 0, bx = 40, by = 7, cx = 13, cy = 35;
    Punti p{P(ax, ay, 1), P(bx, by, 2), P(cx, cy, 3)};
    for (int k = 0; k < interni; ++k) {
        double s = u(g), t = u(g);
        if (s + t > 1)
            s = 1 - s, t = 1 - t;
        const double x = passo(ax + s * (bx - ax) + t * (cx - ax));
        const double y = passo(ay + s * (by - ay) + t * (cy - ay));
        if (x * by - y * bx >= 0.5 && (x - bx) * (cy - by) - (y - by) * (cx - bx) <= -0.5 &&
            x * cy - y * cx <= -0.5)
            p.push_back(P(x, y, u(g) * 10));
    }
    for (int k = 0; k < interni / 10; ++k) {
        const double t = 0.05 + 0.9 * u(g);
        p.push_back(P(ax + t * (bx - ax), ay + t * (by - ay), 5));
    }
    return p;
}

} // namespace

TEST(CellaVolume, TreSoliVerticiUnTriangoloInSensoOrario) {
    Punti punti{P(0, 0), P(4, 0), P(0, 4)};
    std::vector<ITri> triangoli;
    EXPECT_EQ(CreaContornoDaPunti(punti, triangoli), 0);
    EXPECT_EQ(NomiTriangoli(triangoli), QStringList{"1 3 2"});
    EXPECT_LT(AreaConSegno(triangoli[0]), 0);
    EXPECT_EQ(triangoli[0].XB, 0);
    EXPECT_EQ(triangoli[0].YB, 4);
    // The list comes back sorted by X, runs of equal X by Y.
    ASSERT_EQ(punti.size(), 3u);
    EXPECT_EQ(punti[0].Nome, "1");
    EXPECT_EQ(punti[1].Nome, "3");
    EXPECT_EQ(punti[2].Nome, "2");
}

TEST(CellaVolume, PuntoSulLatoLoDivide) {
    Punti punti{P(0, 0), P(4, 0), P(0, 4), P(2, 0, 7)};
    std::vector<ITri> triangoli;
    EXPECT_EQ(CreaContornoDaPunti(punti, triangoli), 0);
    ASSERT_EQ(triangoli.size(), 2u);
    for (const ITri& t : triangoli) {
        EXPECT_TRUE(QSet<QString>({t.VERTICE_A, t.VERTICE_B, t.VERTICE_C}).contains("4"));
        EXPECT_NEAR(std::abs(AreaConSegno(t)), 4, 1e-12);
    }
}

TEST(CellaVolume, RipetizioniEStessaPosizioneConAltraQuota) {
    // The fifth repeats the fourth exactly: it takes its name and goes once the sorting puts
    // it next to it. The sixth has the same position with another elevation: it keeps a
    // name of its own.
    Punti punti{P(0, 0), P(4, 0), P(0, 4), P(1, 1, 3), P(1, 1, 3), P(1, 1, 5)};
    std::vector<ITri> triangoli;
    CreaContornoDaPunti(punti, triangoli);
    QStringList nomi;
    for (const Volumi::IPunti& p : punti)
        nomi << p.Nome;
    EXPECT_EQ(nomi, QStringList({"1", "3", "4", "5", "2"}));
    // The corner repeated as the third: no closing side, the front has the other two, both
    // from 1 to 2, and they bound nothing: no candidate lies inside, the cell fails.
    Punti ripetuto{P(0, 0), P(4, 0), P(0, 0), P(1, 0.5)};
    std::vector<ITri> altri;
    EXPECT_EQ(CreaContornoDaPunti(ripetuto, altri), 2);
    EXPECT_EQ(ripetuto[0].Nome, "1");
    EXPECT_TRUE(altri.empty());
    std::vector<ITri> riferimento;
    Punti copia{P(0, 0), P(4, 0), P(0, 0), P(1, 0.5)};
    EXPECT_EQ(ContornoRiferimento(copia, riferimento), 2);
    EXPECT_EQ(NomiTriangoli(altri), NomiTriangoli(riferimento));
}

TEST(CellaVolume, DuePuntiNelloStessoPostoSulLatoFannoFallireLaCella) {
    // Two points at one position on a side, with different elevations, make a side of zero
    // length: its search would never end, the cell fails instead.
    Punti punti{P(0, 0), P(4, 0), P(0, 4), P(2, 0, 1), P(2, 0, 5)};
    std::vector<ITri> triangoli;
    EXPECT_EQ(CreaContornoDaPunti(punti, triangoli), 2);
}

// A sliver 5.6 m long and 3e-7 m thick with eleven points along it: its front kept closing
// and reopening the same three edges, each round slower, until Esc. The cell fails as one
// that finds no third vertex.
TEST(CellaVolume, SchegginaConPuntiSulSuoLatoFallisceSenzaGirareAVuoto) {
    Punti punti{P(32.376510482829431, 103.99428247182441, 108.85793752428255),
                P(34.051851412912626, 106.21680478071036, 100.27454784326497),
                P(35.727191283821355, 108.43932679319272, 101.86689236319565),
                P(33.633016074474376, 105.66117417384851, 100.97731792500596),
                P(33.046646801903982, 104.8832913805586, 100.26995319268424),
                P(33.130413795449421, 104.99441748118272, 100.70508199525641),
                P(34.889521136532096, 107.32806572767083, 100.60557306856106),
                P(33.214180683077416, 105.10554355216648, 100.19436581389937),
                P(33.381714723127011, 105.32779576823491, 100.91995924474156),
                P(34.303152287631491, 106.55018305294236, 100.53943724294029),
                P(34.638220208854513, 106.99468744061863, 100.70898692529724),
                P(33.465481875548612, 105.43892191331956, 100.86315523031135),
                P(34.135618353499339, 106.32793086651429, 100.69215360155877),
                P(33.716783173937266, 105.77230030411299, 100.00789570122159)};
    std::vector<ITri> triangoli;
    EXPECT_EQ(CreaContornoDaPunti(punti, triangoli), 2);
    EXPECT_LE(triangoli.size(), 2 * punti.size());
}

TEST(CellaVolume, CelleCasualiComeIlRiferimento) {
    for (unsigned seme = 1; seme <= 44; ++seme) {
        const bool griglia = seme % 3 == 0;
        // Small cells as the refinement makes them, and some of thousands of points where
        // every index is at work.
        const int interni = seme > 40 ? 3000 : seme % 4 == 0 ? 400 : int(seme % 9) * 3;
        const Punti cella = CellaCasuale(seme, interni, griglia);
        Punti punti = cella, riferimento = cella;
        std::vector<ITri> triangoli, attesi;
        const int esito = CreaContornoDaPunti(punti, triangoli);
        ASSERT_EQ(esito, ContornoRiferimento(riferimento, attesi)) << seme;
        ASSERT_EQ(esito, 0) << seme;
        ASSERT_EQ(NomiTriangoli(triangoli), NomiTriangoli(attesi)) << seme;
        double area = 0;
        for (size_t k = 0; k < triangoli.size(); ++k) {
            EXPECT_EQ(triangoli[k].XC, attesi[k].XC);
            EXPECT_EQ(triangoli[k].ZB, attesi[k].ZB);
            area += std::abs(AreaConSegno(triangoli[k]));
        }
        ASSERT_EQ(punti.size(), riferimento.size());
        for (size_t k = 0; k < punti.size(); ++k) {
            EXPECT_EQ(punti[k].Nome, riferimento[k].Nome);
            EXPECT_EQ(punti[k].X, riferimento[k].X);
        }
        // The triangles cover the cell: (40, 7) x (13, 35) / 2.
        EXPECT_NEAR(area, (40.0 * 35 - 13.0 * 7) / 2, 1e-9) << seme;
    }
}

// Two points score exactly the same for the long base, both can close its triangle, and no
// other point comes near: the one the exchange sort puts first, the western, must be taken,
// even where the ring is searched near the edge's middle first. The base (0, 0) - (56, 0)
// goes first (its XB is the smallest at XA 0); (20, 15) and (36, 15) lie 17 from its middle
// and 25 and 39 from its ends, sums without rounding.
TEST(CellaVolume, PunteggiUgualiSulLatoLungo) {
    Punti cella{P(0, 0, 1), P(56, 0, 2), P(70, 60, 3), P(20, 15, 4), P(36, 15, 5)};
    for (int riga = 0; riga < 12; ++riga)
        for (int colonna = 0; colonna < 20; ++colonna) {
            const double x = 40 + 1.5 * colonna + 0.25 * riga, y = 36 + 2 * riga;
            if (y < 60.0 / 70 * x - 1 && x < 56 + 14.0 / 60 * y - 1)
                cella.push_back(P(x, y, colonna % 3));
        }
    ASSERT_GT(cella.size(), 40u);
    Punti punti = cella, riferimento = cella;
    std::vector<ITri> triangoli, attesi;
    ASSERT_EQ(CreaContornoDaPunti(punti, triangoli), 0);
    ASSERT_EQ(ContornoRiferimento(riferimento, attesi), 0);
    ASSERT_EQ(NomiTriangoli(triangoli), NomiTriangoli(attesi));
    // The base's triangle has the western of the two as its third vertex.
    ASSERT_FALSE(triangoli.empty());
    EXPECT_EQ(triangoli[0].XA, 0);
    EXPECT_TRUE(triangoli[0].XB == 20 || triangoli[0].XC == 20);
}

namespace {

using PuntoCella = TriangolazioneCella::Punto;

// Three corners in X order, as the refinement gives them, and the point.
std::vector<PuntoCella> CellaDiUnPunto(std::array<PuntoCella, 3> angoli, PuntoCella punto) {
    std::sort(angoli.begin(), angoli.end(),
              [](const PuntoCella& a, const PuntoCella& b) { return a.X < b.X; });
    return {angoli[0], angoli[1], angoli[2], punto};
}

// A corner-heavy mix of the cells a point can make: triangles from a tenth of a millimetre to
// a hundred metres, half with an angle below a degree; points anywhere inside, near a side,
// or in line with a corner in X or in Y by less than a millimetre.
std::vector<PuntoCella> CellaDiUnPuntoCasuale(std::mt19937_64& caso, double e, double n) {
    std::uniform_real_distribution<double> u(0, 1);
    const double misura = std::pow(10.0, -4 + 6 * u(caso));
    const double angolo = u(caso) < 0.5 ? std::pow(10.0, -2.5 + 1.5 * u(caso)) : 0.3 + 2 * u(caso);
    const double verso = 6.283185307179586 * u(caso);
    const double l1 = misura * (0.3 + u(caso)), l2 = misura * (0.3 + u(caso));
    const std::array<PuntoCella, 3> angoli{
        PuntoCella{e, n, 100 + u(caso)},
        PuntoCella{e + l1 * std::cos(verso), n + l1 * std::sin(verso), 100 + u(caso)},
        PuntoCella{e + l2 * std::cos(verso + angolo), n + l2 * std::sin(verso + angolo),
                   100 + u(caso)}};
    double s = u(caso), t = u(caso);
    if (s + t > 1)
        s = 1 - s, t = 1 - t;
    if (u(caso) < 0.3)
        s *= std::pow(10.0, -3 * u(caso));
    PuntoCella p{angoli[0].X + s * (angoli[1].X - angoli[0].X) + t * (angoli[2].X - angoli[0].X),
                 angoli[0].Y + s * (angoli[1].Y - angoli[0].Y) + t * (angoli[2].Y - angoli[0].Y),
                 100};
    if (u(caso) < 0.3)
        p.Y = angoli[caso() % 3].Y + (u(caso) - 0.5) * std::pow(10.0, -6 + 4 * u(caso));
    if (u(caso) < 0.2)
        p.X = angoli[caso() % 3].X + (u(caso) - 0.5) * std::pow(10.0, -6 + 2 * u(caso));
    return CellaDiUnPunto(angoli, p);
}

} // namespace

// A cell of one point well inside its corners is triangulated without the front: the same
// triangles in the same order, the same names and order of the points, and a failure where
// the front fails. The cases lie on both sides of each margin of the shortcut, mostly at
// national grid.
TEST(CellaVolume, UnPuntoBenDentroDaITriangoliDelFronte) {
    constexpr double E = 1.5e6, N = 5e6;
    TriangolazioneCella breve, fronte;
    const auto confronta = [&](const std::vector<PuntoCella>& cella) {
        const int esito = breve.Esegui(cella);
        EXPECT_EQ(esito, fronte.Esegui(cella, false));
        EXPECT_EQ(breve.Triangoli(), fronte.Triangoli());
        EXPECT_EQ(breve.Nomi(), fronte.Nomi());
        EXPECT_EQ(breve.Ordine(), fronte.Ordine());
        return esito == 0 ? int(breve.Triangoli().size()) : -1;
    };
    const std::array<PuntoCella, 3> largo{PuntoCella{E, N, 1}, PuntoCella{E + 4, N + 1, 2},
                                          PuntoCella{E + 6, N + 5, 3}};
    EXPECT_EQ(confronta(CellaDiUnPunto(largo, {E + 3.3, N + 2.1, 4})), 3);
    // The eastern corner scores lower for the first side than the point near the western:
    // the cell is closed in one triangle, the point left out.
    const std::array<PuntoCella, 3> ottuso{PuntoCella{E, N, 1}, PuntoCella{E + 1, N + 10, 2},
                                           PuntoCella{E + 2, N + 5, 3}};
    EXPECT_EQ(confronta(CellaDiUnPunto(ottuso, {E + 0.3, N + 0.8, 4})), 1);
    EXPECT_EQ(confronta(CellaDiUnPunto(ottuso, {E + 1, N + 5, 4})), 3);
    for (const double scarto : {0.99e-5, 1.01e-5, 0.99e-4, 1.01e-4}) {
        // In X and in Y with the middle corner.
        EXPECT_EQ(confronta(CellaDiUnPunto(largo, {E + 4 + scarto, N + 2, 4})), 3) << scarto;
        EXPECT_EQ(confronta(CellaDiUnPunto(largo, {E + 3, N + 1 + scarto, 4})), 3) << scarto;
        EXPECT_EQ(confronta(CellaDiUnPunto(largo, {E + 3, N + 1 - scarto, 4})), 3) << scarto;
        // That far off the side from the first corner to the last, y = 5 x / 6.
        const double y = 2.5 - scarto * std::sqrt(61.0) / 6;
        EXPECT_EQ(confronta(CellaDiUnPunto(largo, {E + 3, N + y, 4})), 3) << scarto;
    }
    // The point's triangle on the first side with an angle at the first corner whose sine
    // lies either side of a hundredth.
    for (const double seno : {0.0099, 0.0101}) {
        const double coseno = std::sqrt(1 - seno * seno), lato = std::sqrt(17.0);
        const double x = 3 * (4 * coseno - seno) / lato, y = 3 * (4 * seno + coseno) / lato;
        EXPECT_EQ(confronta(CellaDiUnPunto(largo, {E + x, N + y, 4})), 3) << seno;
    }
    // Cells whose front fails, which the shortcut would close without its margins: one with
    // a narrow angle, one whose parity ray passes a vertex closer than the margin in Y, and
    // one with both (its ray 8.7e-7 below the point).
    EXPECT_EQ(confronta({{-0.19582944617125006, -0.25683027060165886, 1},
                         {-0.17473373628400232, -0.21378824933519386, 2},
                         {0, 0, 3},
                         {-0.13909617695846122, -0.17021134145825995, 4}}),
              -1);
    EXPECT_EQ(confronta({{1500000, 5000000, 1},
                         {1500000.0002141334, 5000000.0002575666, 2},
                         {1500000.0009685641, 4999999.9992609154, 3},
                         {1500000.000755748, 4999999.9994836766, 4}}),
              -1);
    EXPECT_EQ(confronta(CellaDiUnPunto({PuntoCella{0.035777571971739391, 0.12431079732754464, 1},
                                        PuntoCella{0.061327828428983058, 0.13540075518369957, 2},
                                        PuntoCella{0.15101914289004068, 0.17253315134155464, 3}},
                                       {0.1124013095221192, 0.15646019253081131, 4})),
              -1);
    std::mt19937_64 caso(140);
    for (int k = 0; k < 40000 && !HasFailure(); ++k)
        confronta(k % 2 ? CellaDiUnPuntoCasuale(caso, E, N) : CellaDiUnPuntoCasuale(caso, 0, 0));
}
