// The store of volume pieces: a piece read back is the record its values make, bit for bit
// (a vertex a hair off its point, -0 against 0, an elevation of its own in a part of one
// model), names come from the points' numbers, blocks read what pieces one at a time read,
// the totals are those of the records, and the reports' numbering orders the reading.
#include "survey/volumes/PezziVolume.h"

#include "survey/jobs/VELModelli.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <iomanip>
#include <vector>

namespace {

bool Stessi(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// The record the overlay would make of three vertices (x, y, elevation on the first and
// second surface, name) in triangle `falda`, its prisms worked out.
ITri Atteso(const double v[3][4], const QString nomi[3], qint32 falda) {
    ITri t;
    t.Falda = falda;
    QString* n[3] = {&t.VERTICE_A, &t.VERTICE_B, &t.VERTICE_C};
    double* c[3][4] = {{&t.XA, &t.YA, &t.ZA, &t.ZR1},
                       {&t.XB, &t.YB, &t.ZB, &t.ZR2},
                       {&t.XC, &t.YC, &t.ZC, &t.ZR3}};
    for (int k = 0; k < 3; ++k) {
        *n[k] = nomi[k];
        for (int j = 0; j < 4; ++j)
            *c[k][j] = v[k][j];
    }
    CalcolaPrisma(t);
    return t;
}

// Every number of the record, in field order.
std::vector<double> Numeri(const ITri& t) {
    return {t.XA,      t.YA,      t.ZA,      t.XB,      t.YB,       t.ZB,       t.XC,
            t.YC,      t.ZC,      t.ZR1,     t.ZR2,     t.ZR3,      t.NZA,      t.NZB,
            t.NZC,     t.AREA,    t.AREA1,   t.AREA2,   t.AREA3,    t.A3DQ1,    t.A3DQ1_1,
            t.A3DQ1_2, t.A3DQ1_3, t.A3DQ2,   t.A3DQ2_1, t.A3DQ2_2,  t.A3DQ2_3,  t.STERRO,
            t.STERRO1, t.STERRO2, t.STERRO3, t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3};
}

void ConfrontaBit(const ITri& a, const ITri& b) {
    EXPECT_EQ(a.VERTICE_A, b.VERTICE_A);
    EXPECT_EQ(a.VERTICE_B, b.VERTICE_B);
    EXPECT_EQ(a.VERTICE_C, b.VERTICE_C);
    EXPECT_EQ(a.Falda, b.Falda);
    const std::vector<double> x = Numeri(a), y = Numeri(b);
    for (size_t k = 0; k < x.size(); ++k)
        EXPECT_TRUE(Stessi(x[k], y[k])) << k << ": " << x[k] << " " << y[k];
}

constexpr double Ignota = QuotaSconosciuta;

} // namespace

// The search is laid over the extent it is given: points beyond it, as a mistyped one far off
// makes them, go to the border cells and are found as the others, the lowest number first.
TEST(PezziVolume, IPuntiOltreLEstensioneSiTrovanoComeGliAltri) {
    PezziVolume pezzi;
    pezzi.Inizia(16, 1512000, 5034000, 1512010, 5034010);
    const int dentro = pezzi.NuovoPunto(1512004, 5034004, 1, 1);
    const int lontano = pezzi.NuovoPunto(1562000, 5084000, 1, 1);
    const int sotto = pezzi.NuovoPunto(1482000, 5034004, 1, 1);
    const int accanto = pezzi.NuovoPunto(1562000 + 5e-8, 5084000, 1, 1);
    EXPECT_EQ(pezzi.CercaPunto(1512004, 5034004 + 5e-8), dentro);
    EXPECT_EQ(pezzi.CercaPunto(1562000 + 5e-8, 5084000 - 5e-8), lontano);
    EXPECT_EQ(pezzi.CercaPunto(1562000 + 1.2e-7, 5084000), accanto);
    EXPECT_EQ(pezzi.CercaPunto(1482000 - 5e-8, 5034004), sotto);
    EXPECT_EQ(pezzi.CercaPunto(1562000, 5034004), -1);
    EXPECT_EQ(pezzi.CercaPunto(1482000, 5084000), -1);
}

// The search gives the lowest number among the points within the tolerance, whether the
// tolerance around the position lies within one cell of the search or reaches over the border
// between two (the grid over this extent has cells 5 m wide, a border at E 1512005), with none,
// one or several points within it, at national grid, the points made in either order.
TEST(PezziVolume, IlPuntoTrovatoEIlPrimoNellaTolleranza) {
    constexpr double E = 1512005, N = 5034005;
    // Two points a hair either side of the border; three a hair apart in the middle of a
    // cell; one 1.2e-7 north of where it is asked for.
    const double punti[6][2] = {{E + 3e-8, N + 1},       {E - 3e-8, N + 1},
                                {E - 2, N - 2},          {E - 2 + 5e-8, N - 2},
                                {E + 2, N + 2 + 1.2e-7}, {E - 2 - 5e-8, N - 2}};
    struct Caso {
        double X, Y;
        int Vicini; // points within the tolerance
    };
    const std::vector<Caso> casi{
        {E, N + 1, 2},              // over the border, both sides
        {E - 8e-8, N + 1, 1},       // over the border, the western point only
        {E + 1.2e-7, N + 1, 1},     // within one cell
        {E - 2 + 2e-8, N - 2, 3},   // one cell
        {E - 2 - 1.2e-7, N - 2, 1}, // one cell
        {E + 2, N + 2, 0},
        {E + 2, N + 2 + 2.5e-8, 1},
    };
    for (const bool alContrario : {false, true}) {
        PezziVolume pezzi;
        pezzi.Inizia(8, E - 5, N - 5, E + 5, N + 5);
        int numeri[6];
        for (int k = 0; k < 6; ++k) {
            const int i = alContrario ? 5 - k : k;
            numeri[i] = pezzi.NuovoPunto(punti[i][0], punti[i][1], 1, 1);
        }
        for (const Caso& c : casi) {
            SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.X << " " << c.Y
                                            << (alContrario ? " al contrario" : ""));
            int vicini = 0, primo = -1;
            for (int k = 0; k < 6; ++k)
                if (std::abs(punti[k][0] - c.X) < 1e-7 && std::abs(punti[k][1] - c.Y) < 1e-7) {
                    ++vicini;
                    primo = primo < 0 ? numeri[k] : std::min(primo, numeri[k]);
                }
            ASSERT_EQ(vicini, c.Vicini);
            EXPECT_EQ(pezzi.CercaPunto(c.X, c.Y), primo);
        }
    }
}

// Common pieces take both elevations of their points, keep a position a hair off the point
// (and -0 where the point has 0); a piece of one model keeps its own elevation beside the
// point's, the other surface unknown. Each piece reads back as its record (the triangle it
// lies in too), bit for bit, whether alone or in a block, and the totals are those of the
// records in their order.
TEST(PezziVolume, OgniPezzoSiRileggeComeFuFatto) {
    PezziVolume pezzi;
    pezzi.Inizia(16, 0, 0, 10, 10);
    const int p0 = pezzi.NuovoPunto(0, 0, 10, 12);
    const int p1 = pezzi.NuovoPunto(4, 0, 11, 9);
    const int p2 = pezzi.NuovoPunto(0, 4, 10.5, 10.5);
    const int p3 = pezzi.NuovoPunto(4, 4, 12, Ignota);
    EXPECT_EQ(pezzi.CercaPunto(4 + 5e-8, 4 - 5e-8), p3);
    EXPECT_EQ(pezzi.CercaPunto(4 + 2e-7, 4), -1);
    // A vertex 5e-8 off point 1; point 0 met at -0.
    const double scostato = 4 + 5e-8;
    pezzi.IniziaPasso(PezziVolume::Passo::Comune);
    pezzi.AggiungiPezzo(pezzi.Vertice(p0, -0.0, 0, 0), pezzi.Vertice(p1, scostato, 0, 0),
                        pezzi.Vertice(p2, 0, 4, 0), 1);
    pezzi.AggiungiPezzo(pezzi.Vertice(p1, 4, 0, 0), pezzi.Vertice(p0, 0, 0, 0),
                        pezzi.Vertice(p2, 0, 4, 0), 7);
    // Model A outside B: its own elevation 11.25 at point 1, B unknown.
    pezzi.IniziaPasso(PezziVolume::Passo::SoloA);
    pezzi.AggiungiPezzo(pezzi.Vertice(p1, 4, 0, 11.25), pezzi.Vertice(p3, 4, 4, 12),
                        pezzi.Vertice(p2, 0, 4, 10.5), 7);
    pezzi.IniziaPasso(PezziVolume::Passo::SoloB);
    pezzi.AggiungiPezzo(pezzi.Vertice(p1, 4, 0, 9), pezzi.Vertice(p3, 4, 4, 7),
                        pezzi.Vertice(p2, 0, 4, 10.5), 2);
    pezzi.Concludi();

    const QString nomi[4] = {"1", "2", "3", "4"};
    const double comune1[3][4] = {{-0.0, 0, 10, 12}, {scostato, 0, 11, 9}, {0, 4, 10.5, 10.5}};
    const double comune2[3][4] = {{4, 0, 11, 9}, {0, 0, 10, 12}, {0, 4, 10.5, 10.5}};
    const double soloA[3][4] = {{4, 0, 11.25, Ignota}, {4, 4, 12, Ignota}, {0, 4, 10.5, Ignota}};
    const double soloB[3][4] = {{4, 0, Ignota, 9}, {4, 4, Ignota, 7}, {0, 4, Ignota, 10.5}};
    const QString n012[3] = {nomi[0], nomi[1], nomi[2]}, n102[3] = {nomi[1], nomi[0], nomi[2]};
    const QString n132[3] = {nomi[1], nomi[3], nomi[2]};
    const std::vector<ITri> attesi{Atteso(comune1, n012, 1), Atteso(comune2, n102, 7),
                                   Atteso(soloA, n132, 7), Atteso(soloB, n132, 2)};
    ASSERT_EQ(pezzi.ContaPezzi(), 4);
    std::vector<ITri> blocco{ITri{}, ITri{}};
    blocco[0].QUOTA = "QUOTA9";
    pezzi.Leggi(0, 4, blocco);
    ASSERT_EQ(blocco.size(), 4u);
    TotaliVolumi totali;
    for (size_t k = 0; k < attesi.size(); ++k) {
        ConfrontaBit(blocco[k], attesi[k]);
        ConfrontaBit(pezzi.Pezzo(qsizetype(k)), attesi[k]);
        EXPECT_TRUE(blocco[k].QUOTA.isEmpty());
        totali.Aggiungi(attesi[k]);
    }
    EXPECT_TRUE(std::signbit(blocco[0].XA));
    const TotaliVolumi& fatti = pezzi.Totali();
    for (const auto& [a, b] :
         {std::pair(fatti.Sterro, totali.Sterro), std::pair(fatti.Riporto, totali.Riporto),
          std::pair(fatti.Area2DSterro, totali.Area2DSterro),
          std::pair(fatti.Area2DRiporto, totali.Area2DRiporto),
          std::pair(fatti.Area1Riporto, totali.Area1Riporto),
          std::pair(fatti.Area2Sterro, totali.Area2Sterro)})
        EXPECT_TRUE(Stessi(a, b)) << a << " " << b;
    EXPECT_LT(fatti.Sterro, 0);
    EXPECT_GT(fatti.Riporto, 0);
    // The points, named from their number.
    ASSERT_EQ(pezzi.ContaPunti(), 4);
    const Volumi::IPunti quarto = pezzi.Punto(3);
    EXPECT_EQ(quarto.Nome, "4");
    EXPECT_EQ(quarto.X, 4);
    EXPECT_EQ(quarto.Z2, Ignota);
    // Part of the list, from the middle.
    pezzi.Leggi(2, 3, blocco);
    ASSERT_EQ(blocco.size(), 1u);
    ConfrontaBit(blocco[0], attesi[2]);
    pezzi.Svuota();
    EXPECT_TRUE(pezzi.Vuoto());
    EXPECT_EQ(pezzi.Totali().Riporto, 0);
}

// A vertex of the common pieces a hair off its point reads back bit for bit, in a block, alone
// and as a plan position, whether its steps from the point's bits (the next number up or down
// is one step) fit the short form, up to 32,767 either way, or not: at national grid, where a
// hair is some hundred steps, near the origin, where it is millions, and -0 against 0. Each
// vertex is the first of one piece and the last of the next, which finds it made already.
TEST(PezziVolume, UnVerticeAUnSoffioDalSuoPuntoSiRileggeComeFuFatto) {
    const auto passi = [](double v, qint64 n) {
        return std::bit_cast<double>(std::bit_cast<quint64>(v) + quint64(n));
    };
    constexpr double E = 1512000.25, N = 5034000.5;
    // The point, and the vertex beside it.
    const std::vector<std::array<double, 4>> casi{
        {E, N, passi(E, 1), passi(N, -1)},
        {E, N, passi(E, 32767), passi(N, -32767)},
        {E, N, passi(E, 32768), N},
        {E, N, E, passi(N, -32768)},
        {E, N, passi(E, -32769), passi(N, 32769)},
        {E, N, E + 5e-8, N - 5e-8},
        {0.37, 0.12, passi(0.37, -32767), passi(0.12, 32767)},
        {0.37, 0.12, 0.37 + 5e-8, 0.12},
        {0, 3, -0.0, 3},
        {3, 0, 3, passi(-0.0, 1)},
    };
    for (const auto& [x, y, vx, vy] : casi) {
        SCOPED_TRACE(testing::Message()
                     << std::hexfloat << x << " " << y << " " << vx << " " << vy);
        PezziVolume pezzi;
        pezzi.Inizia(8, x - 10, y - 10, x + 10, y + 10);
        const int p = pezzi.NuovoPunto(x, y, 10, 12.5);
        const int q = pezzi.NuovoPunto(x + 3, y, 11, 9);
        const int r = pezzi.NuovoPunto(x, y + 3, 10.5, 10.75);
        pezzi.IniziaPasso(PezziVolume::Passo::Comune);
        pezzi.AggiungiPezzo(pezzi.Vertice(p, vx, vy, 0), pezzi.Vertice(q, x + 3, y, 0),
                            pezzi.Vertice(r, x, y + 3, 0), 1);
        pezzi.AggiungiPezzo(pezzi.Vertice(q, x + 3, y, 0), pezzi.Vertice(r, x, y + 3, 0),
                            pezzi.Vertice(p, vx, vy, 0), 2);
        pezzi.Concludi();
        const QString nomi[2][3] = {{"1", "2", "3"}, {"2", "3", "1"}};
        const double primo[3][4] = {{vx, vy, 10, 12.5}, {x + 3, y, 11, 9}, {x, y + 3, 10.5, 10.75}};
        const double secondo[3][4] = {
            {x + 3, y, 11, 9}, {x, y + 3, 10.5, 10.75}, {vx, vy, 10, 12.5}};
        const ITri attesi[2] = {Atteso(primo, nomi[0], 1), Atteso(secondo, nomi[1], 2)};
        std::vector<ITri> blocco;
        pezzi.Leggi(0, 2, blocco);
        std::vector<std::array<double, 6>> piante;
        pezzi.LeggiPiante(0, 2, piante);
        ASSERT_EQ(blocco.size(), 2u);
        for (size_t k = 0; k < 2; ++k) {
            ConfrontaBit(blocco[k], attesi[k]);
            ConfrontaBit(pezzi.Pezzo(qsizetype(k)), attesi[k]);
            const double pianta[6] = {attesi[k].XA, attesi[k].YA, attesi[k].XB,
                                      attesi[k].YB, attesi[k].XC, attesi[k].YC};
            for (size_t i = 0; i < 6; ++i)
                EXPECT_TRUE(Stessi(piante[k][i], pianta[i])) << k << " " << i;
        }
        EXPECT_EQ(pezzi.ContaPunti(), 3);
        EXPECT_TRUE(Stessi(pezzi.Punto(0).X, x));
    }
}

// The totals summed while the pieces are made equal, bit for bit, those of the pieces read
// back and summed in their order: for every count on both sides of the batches the summing
// is told of (PezziPerSomma pieces), with pieces whose surfaces cross (three parts) or not, of
// no volume (both surfaces at one elevation), common pieces alone or followed by pieces of
// each model alone (whose prisms are 0).
TEST(PezziVolume, ITotaliSonoQuelliDeiPezziRiletti) {
    const int n = int(PezziPerSomma);
    for (const bool propri : {false, true})
        for (const int conta : {0, 1, 2, 3, n - 1, n, n + 1, 2 * n + 1, 3 * n + 1}) {
            SCOPED_TRACE(testing::Message() << conta << (propri ? " con pezzi propri" : ""));
            PezziVolume pezzi;
            pezzi.Inizia(size_t(conta) + 2, 0, 0, 600, 10);
            std::vector<int> punti;
            for (int k = 0; k < conta + 2; ++k) {
                const double z1 = 10 + (k % 5) * 0.7;
                punti.push_back(pezzi.NuovoPunto(1512000 + k * 0.37, 5034000 + (k % 7) * 1.3, z1,
                                                 k % 13 < 3 ? z1 : 11.5 - (k % 4) * 0.9));
            }
            const int soloA = propri ? conta / 2 : conta,
                      soloB = propri ? conta - conta / 4 : conta;
            for (int k = 0; k < conta; ++k) {
                if (k == soloA)
                    pezzi.IniziaPasso(PezziVolume::Passo::SoloA);
                if (k == soloB)
                    pezzi.IniziaPasso(PezziVolume::Passo::SoloB);
                const auto vertice = [&](int i) {
                    const Volumi::IPunti p = pezzi.Punto(punti[size_t(i)]);
                    // Every third piece of one model has an elevation of its own at its first
                    // vertex.
                    const double quota = (k >= soloB ? p.Z2 : p.Z1) + (i == k && k % 3 == 0);
                    return pezzi.Vertice(punti[size_t(i)], p.X, p.Y, quota);
                };
                pezzi.AggiungiPezzo(vertice(k), vertice(k + 1), vertice(k + 2), k);
            }
            pezzi.Concludi();
            ASSERT_EQ(pezzi.ContaPezzi(), conta);
            std::vector<ITri> blocco;
            pezzi.Leggi(0, conta, blocco);
            TotaliVolumi attesi;
            for (const ITri& t : blocco)
                attesi.Aggiungi(t);
            const TotaliVolumi& fatti = pezzi.Totali();
            const double a[8] = {fatti.Sterro,        fatti.Riporto,     fatti.Area2DSterro,
                                 fatti.Area2DRiporto, fatti.Area1Sterro, fatti.Area1Riporto,
                                 fatti.Area2Sterro,   fatti.Area2Riporto};
            const double b[8] = {attesi.Sterro,        attesi.Riporto,     attesi.Area2DSterro,
                                 attesi.Area2DRiporto, attesi.Area1Sterro, attesi.Area1Riporto,
                                 attesi.Area2Sterro,   attesi.Area2Riporto};
            for (int i = 0; i < 8; ++i)
                EXPECT_TRUE(Stessi(a[i], b[i])) << i << ": " << a[i] << " " << b[i];
            if (conta > 3) {
                EXPECT_LT(fatti.Sterro, 0);
                EXPECT_GT(fatti.Riporto, 0);
            }
        }
}

// Records made elsewhere read back as they are, Falda included; the numbering gives each
// piece its Falda and the order of reading, and is taken away again by an empty one.
TEST(PezziVolume, IRecordEIlLoroOrdine) {
    std::vector<ITri> record(5);
    for (int k = 0; k < 5; ++k) {
        record[size_t(k)].XA = k;
        record[size_t(k)].AREA = 10 + k;
        record[size_t(k)].Falda = 100 + k;
        record[size_t(k)].VERTICE_A = QString::number(k);
    }
    PezziVolume pezzi(record, {{"P", 1, 2, 3, 4, 0}});
    EXPECT_EQ(pezzi.ContaPezzi(), 5);
    EXPECT_EQ(pezzi.Punto(0).Nome, "P");
    EXPECT_EQ(pezzi.Pezzo(3).Falda, 103);
    EXPECT_EQ(pezzi.Pezzo(3).AREA, 13);
    EXPECT_EQ(pezzi.Totali().Riporto, 0);
    pezzi.Numera({7, 6, 5, 4, 3}, {4, 0, 3, 1, 2});
    std::vector<ITri> blocco;
    pezzi.Leggi(0, 5, blocco);
    QList<int> x, falde;
    for (const ITri& t : blocco)
        x.append(int(t.XA)), falde.append(t.Falda);
    EXPECT_EQ(x, (QList<int>{4, 0, 3, 1, 2}));
    EXPECT_EQ(falde, (QList<int>{3, 7, 4, 6, 5}));
    EXPECT_EQ(blocco[1].VERTICE_A, "0");
    pezzi.Numera({}, {});
    EXPECT_EQ(pezzi.Pezzo(0).Falda, 100);
    // Taking another store's content by exchange.
    PezziVolume altro;
    altro = std::move(pezzi);
    EXPECT_EQ(altro.ContaPezzi(), 5);
    EXPECT_TRUE(pezzi.Vuoto());
}

// Each piece reads back the triangle it was made in, whether read in blocks or alone, for runs
// of pieces in one triangle shorter and longer than the store's groups (16 pieces), a
// triangle that comes back after another, runs across a pass and past 65,536 pieces, and
// again after the store was filled once. Every first vertex lies a hair off its point at
// national-grid coordinates and reads back bit for bit.
TEST(PezziVolume, LaFaldaDiOgniPezzoNeiLunghiTratti) {
    // The runs' lengths and their triangles.
    const std::vector<int> conte[2] = {{1, 15, 16, 17, 1, 1, 33, 2, 70000, 3, 16, 1},
                                       {16, 16, 1, 31, 65537, 5}};
    const std::vector<qint32> falde[2] = {{5, 6, 5, 9, 0, 1, 2, 3, 4, 3, 8, 7}, {1, 2, 3, 4, 5, 5}};
    PezziVolume pezzi;
    for (int l = 0; l < 2; ++l) {
        pezzi.Inizia(8, 1512000, 5034000, 1512010, 5034010);
        const int p0 = pezzi.NuovoPunto(1512000, 5034000, 10, 12);
        const int p1 = pezzi.NuovoPunto(1512004, 5034000, 11, 9);
        const int p2 = pezzi.NuovoPunto(1512000, 5034004, 10.5, 10.5);
        const double scostato = 1512000 + 2.3e-8;
        std::vector<qint32> attese;
        for (size_t r = 0; r < conte[l].size(); ++r)
            attese.insert(attese.end(), size_t(conte[l][r]), falde[l][r]);
        pezzi.IniziaPasso(PezziVolume::Passo::Comune);
        for (size_t k = 0; k < attese.size(); ++k) {
            if (k == attese.size() - 20)
                pezzi.IniziaPasso(PezziVolume::Passo::SoloA);
            pezzi.AggiungiPezzo(pezzi.Vertice(p0, scostato, 5034000, 10),
                                pezzi.Vertice(p1, 1512004, 5034000, 11),
                                pezzi.Vertice(p2, 1512000, 5034004, 10.5), attese[k]);
        }
        pezzi.Concludi();
        ASSERT_EQ(pezzi.ContaPezzi(), qsizetype(attese.size()));
        std::vector<ITri> blocco;
        for (size_t da = 0; da < attese.size(); da += BloccoPezzi) {
            const size_t a = std::min(da + size_t(BloccoPezzi), attese.size());
            pezzi.Leggi(qsizetype(da), qsizetype(a), blocco);
            for (size_t k = da; k < a; ++k) {
                ASSERT_EQ(blocco[k - da].Falda, attese[k]) << k;
                ASSERT_TRUE(Stessi(blocco[k - da].XA, scostato)) << k;
            }
        }
        // Alone, from the end backwards: the first and last piece of every run and of every
        // group.
        for (size_t k = attese.size(); k-- > 0;)
            if (k % 16 == 0 || k % 16 == 15 || k + 1 == attese.size() ||
                attese[k] != attese[k + 1] || (k > 0 && attese[k] != attese[k - 1])) {
                ASSERT_EQ(pezzi.Pezzo(qsizetype(k)).Falda, attese[k]) << k;
            }
    }
}
