#include "survey/volumes/VELFunzioniVolumi.h"

#include "foundation/CADFunzioni.h"
#include "survey/volumes/VELGeometriaVolumi.h"

#include "support/Ambiente.h"

#include <QSet>

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

namespace {

// The triangle A(0,0) B(4,0) C(0,4), surface 1 at 10, surface 2 at 10 plus the differences.
ITri Prisma(double da, double db, double dc) {
    ITri t;
    t.XA = 0, t.YA = 0, t.XB = 4, t.YB = 0, t.XC = 0, t.YC = 4;
    t.ZA = t.ZB = t.ZC = 10;
    t.ZR1 = 10 + da, t.ZR2 = 10 + db, t.ZR3 = 10 + dc;
    return t;
}

double VolumePezzo(const ITri& t) {
    return t.STERRO + t.STERRO1 + t.STERRO2 + t.STERRO3 + t.RIPORTO + t.RIPORTO1 + t.RIPORTO2 +
           t.RIPORTO3;
}

ITri Pezzo(const char* a, double xa, double ya, double za, double ra, const char* b, double xb,
           double yb, double zb, double rb, const char* c, double xc, double yc, double zc,
           double rc) {
    ITri t;
    t.VERTICE_A = a, t.XA = xa, t.YA = ya, t.ZA = za, t.ZR1 = ra;
    t.VERTICE_B = b, t.XB = xb, t.YB = yb, t.ZB = zb, t.ZR2 = rb;
    t.VERTICE_C = c, t.XC = xc, t.YC = yc, t.ZC = zc, t.ZR3 = rc;
    return t;
}

} // namespace

TEST(PrismiVolume, PezziDelleDifferenzeDiSegnoOpposto) {
    struct Caso {
        double Da, Db, Dc;
        double Area[4], Sterro[4], Riporto[4];
    };
    const Caso casi[] = {
        // C isolated: PBC (4/3, 8/3), PCA (0, 8/3).
        {2, 2, -1, {0, 8. / 9, 16. / 9, 16. / 3}, {0, -8. / 27, 0, 0}, {0, 0, 32. / 27, 64. / 9}},
        // A on the zero line: PCA coincides with A, piece 2 has no area.
        {0, 3, -3, {0, 4, 0, 4}, {0, -4, 0, 0}, {0, 0, 0, 4}},
        // Differences within 1e-5 of zero never split.
        {0.000005, -3, -2, {8, 0, 0, 0}, {(0.000005 - 5) / 3 * 8, 0, 0, 0}, {0, 0, 0, 0}},
        {1, 1, 1, {8, 0, 0, 0}, {0, 0, 0, 0}, {8, 0, 0, 0}},
    };
    for (const Caso& c : casi) {
        std::vector<ITri> lista{Prisma(c.Da, c.Db, c.Dc)};
        // Results on entry are whatever the caller left.
        lista[0].AREA = lista[0].STERRO3 = 77;
        CalcolaVolumiPrismi(lista);
        const ITri& t = lista[0];
        const double aree[4] = {t.AREA, t.AREA1, t.AREA2, t.AREA3};
        const double sterri[4] = {t.STERRO, t.STERRO1, t.STERRO2, t.STERRO3};
        const double riporti[4] = {t.RIPORTO, t.RIPORTO1, t.RIPORTO2, t.RIPORTO3};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(aree[k], c.Area[k], 1e-12) << c.Da << " pezzo " << k;
            EXPECT_NEAR(sterri[k], c.Sterro[k], 1e-12) << c.Da << " pezzo " << k;
            EXPECT_NEAR(riporti[k], c.Riporto[k], 1e-12) << c.Da << " pezzo " << k;
        }
        EXPECT_NEAR(t.NZA, c.Da, 1e-12);
        EXPECT_NEAR(t.NZC, c.Dc, 1e-12);
    }
}

TEST(PrismiVolume, QuotaSconosciutaEDifferenzeMinime) {
    for (int k = 0; k < 6; ++k) {
        std::vector<ITri> lista{Prisma(2, -1, 3)};
        double* quote[6] = {&lista[0].ZA,  &lista[0].ZB,  &lista[0].ZC,
                            &lista[0].ZR1, &lista[0].ZR2, &lista[0].ZR3};
        *quote[k] = 999999.999;
        lista[0].RIPORTO2 = 5;
        CalcolaVolumiPrismi(lista);
        EXPECT_EQ(VolumePezzo(lista[0]), 0);
        EXPECT_EQ(lista[0].AREA + lista[0].AREA1 + lista[0].AREA2 + lista[0].AREA3, 0);
        EXPECT_EQ(lista[0].NZA, 0);
    }
    std::vector<ITri> lista{Prisma(0.00000005, 1, 1)};
    CalcolaVolumiPrismi(lista);
    EXPECT_EQ(lista[0].NZA, 0);
    EXPECT_NEAR(lista[0].RIPORTO, 2. / 3 * 8, 1e-12);
}

TEST(PrismiVolume, UnaFettaSottilissimaConservaIlSuoVolume) {
    // A sliver of 1e-4 m2, far below the 3.2e-4 m2 at which a Heron area gives up, at
    // national-grid coordinates.
    ITri t;
    t.XA = 1512000, t.YA = 5034000, t.XB = 1512002, t.YB = 5034000, t.XC = 1512001,
    t.YC = 5034000.0001;
    t.ZA = t.ZB = t.ZC = 200;
    t.ZR1 = t.ZR2 = t.ZR3 = 203;
    std::vector<ITri> lista{t};
    CalcolaVolumiPrismi(lista);
    EXPECT_NEAR(lista[0].AREA, 1e-4, 1e-9);
    EXPECT_NEAR(lista[0].RIPORTO, 3e-4, 3e-9);
    EXPECT_GE(lista[0].A3DQ1, lista[0].AREA);
}

TEST(PrismiVolume, PezziCasualiSommanoIlPrismaIntero) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-50, 50);
    for (int caso = 0; caso < 500; ++caso) {
        ITri t;
        t.XA = u(g), t.YA = u(g), t.XB = u(g), t.YB = u(g), t.XC = u(g), t.YC = u(g);
        t.ZA = u(g), t.ZB = u(g), t.ZC = u(g);
        t.ZR1 = t.ZA + u(g) / 10, t.ZR2 = t.ZB + u(g) / 10, t.ZR3 = t.ZC + u(g) / 10;
        const double area =
            std::abs((t.XB - t.XA) * (t.YC - t.YA) - (t.XC - t.XA) * (t.YB - t.YA)) / 2;
        const double atteso = (t.ZR1 - t.ZA + t.ZR2 - t.ZB + t.ZR3 - t.ZC) / 3 * area;
        std::vector<ITri> lista{t};
        CalcolaVolumiPrismi(lista);
        const ITri& r = lista[0];
        EXPECT_NEAR(VolumePezzo(r), atteso, 1e-9 * (std::abs(atteso) + area)) << caso;
        EXPECT_NEAR(r.AREA + r.AREA1 + r.AREA2 + r.AREA3, area, 1e-9 * area) << caso;
        // Never cut and fill netted inside one part.
        const double sterri[4] = {r.STERRO, r.STERRO1, r.STERRO2, r.STERRO3};
        const double riporti[4] = {r.RIPORTO, r.RIPORTO1, r.RIPORTO2, r.RIPORTO3};
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(sterri[k] == 0 || riporti[k] == 0) << caso;
    }
}

TEST(TriangoliVolume, PezziDivisiSullaLineaDiZero) {
    struct Caso {
        double Da, Db, Dc;
        size_t Triangoli, Punti;
    };
    // (+1, +1, -1): two zero points, five points, three triangles; (0, +1, -1): the zero
    // point on CA is A itself, four points, two triangles; one-signed: one triangle.
    const Caso casi[] = {{1, 1, -1, 3, 5}, {0, 1, -1, 2, 4}, {1, 2, 0.00000001, 1, 3}};
    for (const Caso& c : casi) {
        const std::vector<ITri> pezzi{
            Pezzo("A", 0, 0, 10, 10 + c.Da, "B", 4, 0, 11, 11 + c.Db, "C", 0, 4, 12, 12 + c.Dc)};
        std::vector<Volumi::IPunti> punti;
        std::vector<ITri> triangoli;
        CreaTriangoliVolume(pezzi, punti, triangoli);
        ASSERT_EQ(triangoli.size(), c.Triangoli) << c.Da;
        EXPECT_EQ(punti.size(), c.Punti);
        double area = 0;
        for (const ITri& t : triangoli) {
            const double d[3] = {t.NZA, t.NZB, t.NZC};
            const bool sopra = std::all_of(d, d + 3, [](double v) { return v >= -1e-9; });
            const bool sotto = std::all_of(d, d + 3, [](double v) { return v <= 1e-9; });
            EXPECT_TRUE(sopra || sotto) << c.Da;
            EXPECT_DOUBLE_EQ(t.NZA, t.ZR1 - t.ZA);
            area += ((t.XB - t.XA) * (t.YC - t.YA) - (t.XC - t.XA) * (t.YB - t.YA)) / 2;
        }
        // Counter-clockwise fans that cover the piece.
        EXPECT_NEAR(area, 8, 1e-12);
        EXPECT_EQ(punti[0].Nome, "1");
    }
}

TEST(TriangoliVolume, PezziConUnLatoInComuneCondividonoINomi) {
    const std::vector<ITri> pezzi{
        Pezzo("P", 0, 0, 1, 2, "Q", 4, 0, 1, 2, "R", 0, 4, 1, 2),
        Pezzo("S", 4, 0, 1, 2, "T", 4, 4, 1, 2, "U", 0, 4, 1, 2),
    };
    std::vector<Volumi::IPunti> punti{{"99", 100, 100, 0, 0, 0}};
    std::vector<ITri> triangoli;
    CreaTriangoliVolume(pezzi, punti, triangoli);
    ASSERT_EQ(triangoli.size(), 2u);
    EXPECT_EQ(punti.size(), 5u);
    auto nome = [&](double x, double y) {
        for (const ITri& t : triangoli) {
            if (t.XA == x && t.YA == y)
                return t.VERTICE_A;
            if (t.XB == x && t.YB == y)
                return t.VERTICE_B;
            if (t.XC == x && t.YC == y)
                return t.VERTICE_C;
        }
        return QString();
    };
    // The names restart from 1 in every call, beside the points already listed, and the
    // corners of the common side carry one name in both triangles.
    const QString q = nome(4, 0), r = nome(0, 4);
    EXPECT_EQ(QSet<QString>({nome(0, 0), q, r, nome(4, 4)}), QSet<QString>({"1", "2", "3", "4"}));
    for (const ITri& t : triangoli) {
        const QSet<QString> vertici{t.VERTICE_A, t.VERTICE_B, t.VERTICE_C};
        EXPECT_TRUE(vertici.contains(q) && vertici.contains(r));
    }
}

TEST(TriangoliVolume, IPuntiNuoviNonRipetonoINomiDellElenco) {
    // Two pieces of four corners, none of them among the points listed: four new points, each
    // under the first number no point of the list bears. Only a name that the numbering could
    // give takes a number away (" 1 " as stored in a table does, "01" and "5A" do not).
    const struct {
        QStringList Presenti;
        QSet<QString> Nuovi;
    } casi[] = {
        {{"99"}, {"1", "2", "3", "4"}},
        {{"1", "3"}, {"2", "4", "5", "6"}},
        {{"2", " 1 ", "01", "5A"}, {"3", "4", "5", "6"}},
        {{"4", "3", "2", "1", "6"}, {"5", "7", "8", "9"}},
    };
    for (const auto& c : casi) {
        const std::vector<ITri> pezzi{
            Pezzo("P", 0, 0, 1, 2, "Q", 4, 0, 1, 2, "R", 0, 4, 1, 2),
            Pezzo("S", 4, 0, 1, 2, "T", 4, 4, 1, 2, "U", 0, 4, 1, 2),
        };
        std::vector<Volumi::IPunti> punti;
        for (int k = 0; k < c.Presenti.size(); ++k)
            punti.push_back({c.Presenti[k], 100.0 + k, 100, 0, 0, 0});
        std::vector<ITri> triangoli;
        CreaTriangoliVolume(pezzi, punti, triangoli);
        ASSERT_EQ(punti.size(), size_t(c.Presenti.size()) + 4)
            << c.Presenti.join(',').toStdString();
        QSet<QString> nuovi;
        for (size_t k = size_t(c.Presenti.size()); k < punti.size(); ++k)
            nuovi.insert(punti[k].Nome);
        EXPECT_EQ(nuovi, c.Nuovi) << c.Presenti.join(',').toStdString();
        QSet<QString> tutti;
        for (const Volumi::IPunti& p : punti)
            tutti.insert(p.Nome.trimmed());
        EXPECT_EQ(tutti.size(), qsizetype(punti.size())) << c.Presenti.join(',').toStdString();
    }
}

TEST(TriangoliVolume, QuotaSconosciutaUnTriangoloNelSuoOrdine) {
    const std::vector<ITri> pezzi{
        Pezzo("A", 0, 0, 10, 999999.999, "B", 4, 0, 11, 999999.999, "C", 0, 4, 12, 999999.999)};
    std::vector<Volumi::IPunti> punti;
    std::vector<ITri> triangoli;
    CreaTriangoliVolume(pezzi, punti, triangoli);
    ASSERT_EQ(triangoli.size(), 1u);
    EXPECT_EQ(triangoli[0].XB, 4);
    EXPECT_EQ(triangoli[0].ZR2, 999999.999);
    EXPECT_EQ(punti[2].Z1, 12);
    CreaTriangoliVolume(std::vector<ITri>{}, punti, triangoli);
    EXPECT_EQ(triangoli.size(), 1u);
    EXPECT_EQ(punti.size(), 3u);
}

namespace {

// The points of one random piece round a centre: pieces of every shape, points straight above
// or below the centre (within the tolerance of the vertical), and points in one line with the
// centre, whose angles tie.
std::vector<Volumi::IPunti> PuntiDelCaso(int caso, std::mt19937& g) {
    std::uniform_real_distribution<double> u(-1, 1);
    const int n = 1 + int(g() % 9);
    const double x0 = caso % 2 ? 1512345.678 : 0, y0 = caso % 3 ? 5034567.891 : 0;
    std::vector<Volumi::IPunti> punti;
    for (int k = 0; k < n; ++k) {
        double x = x0 + 10 * u(g), y = y0 + 10 * u(g);
        if (caso % 5 == 1 && k > 0)
            // In line with the first point: through the centre, or beside it.
            x = punti[0].X + (punti[0].X - x0) * (k % 2 ? 2 : -1),
            y = punti[0].Y + (punti[0].Y - y0) * (k % 2 ? 2 : -1);
        punti.push_back({QString::number(k), x, y, 0, 0, 0});
    }
    if (caso % 7 == 2 && n > 1) {
        // The first point straight North or South of the centre of all, but for a few
        // hundredths of the tolerance, or just the tolerance, East or West.
        double altri = 0;
        for (int k = 1; k < n; ++k)
            altri += punti[size_t(k)].X;
        const double scarto = (caso % 4 == 2 ? 3e-9 : 1.2e-7) * (caso % 3 ? 1 : -1);
        punti[0].X = (n * scarto + altri) / (n - 1);
        punti[0].Y += caso % 2 ? 20 : -20;
    }
    return punti;
}

void CentroDi(const std::vector<Volumi::IPunti>& punti, double& cx, double& cy) {
    cx = 0, cy = 0;
    for (const Volumi::IPunti& p : punti)
        cx += p.X, cy += p.Y;
    cx /= double(punti.size()), cy /= double(punti.size());
}

} // namespace

// The order round the centre against the angles themselves, sorted as the steps sort them.
TEST(TriangoliVolume, OrdineAttornoAlCentroComeGliAngoli) {
    std::mt19937 g(11);
    for (int caso = 0; caso < 20000; ++caso) {
        std::vector<Volumi::IPunti> punti = PuntiDelCaso(caso, g);
        const int n = int(punti.size());
        std::vector<Volumi::IPunti> attesi = punti;
        double cx = 0, cy = 0;
        CentroDi(attesi, cx, cy);
        for (Volumi::IPunti& p : attesi)
            p.Angolo = CalcolaAngoloDirezione(cx, cy, p.X, p.Y) * 200 / std::numbers::pi;
        OrdinaPuntiPerAngolo(attesi, 0, n - 1);
        OrdinaAttornoAlCentro(punti);
        for (int k = 0; k < n; ++k)
            ASSERT_EQ(punti[size_t(k)].Nome, attesi[size_t(k)].Nome) << caso << " " << k;
    }
}

// The keys alone against an exchange sort of the angles in radians, whose order among equal
// angles is its own: where the keys decide they give that sort's order; where they do not, the
// points are left as they came.
TEST(TriangoliVolume, OrdinePerChiaviComeLoScambioDegliAngoli) {
    std::mt19937 g(23);
    int decisi = 0;
    for (int caso = 0; caso < 20000; ++caso) {
        std::vector<Volumi::IPunti> punti = PuntiDelCaso(caso, g);
        const size_t n = punti.size();
        const std::vector<Volumi::IPunti> dati = punti;
        double cx = 0, cy = 0;
        CentroDi(punti, cx, cy);
        std::vector<Volumi::IPunti> attesi = punti;
        for (Volumi::IPunti& p : attesi)
            p.Angolo = CalcolaAngoloDirezione(cx, cy, p.X, p.Y);
        for (size_t i = 0; i + 1 < n; ++i)
            for (size_t j = i + 1; j < n; ++j)
                if (attesi[i].Angolo > attesi[j].Angolo)
                    std::swap(attesi[i], attesi[j]);
        const bool deciso = OrdinaPerChiaviDirezione(punti, cx, cy);
        decisi += deciso;
        for (size_t k = 0; k < n; ++k)
            ASSERT_EQ(punti[k].Nome, (deciso ? attesi : dati)[k].Nome) << caso << " " << k;
    }
    // Both ways are taken.
    EXPECT_GT(decisi, 10000);
    EXPECT_LT(decisi, 20000);
}
