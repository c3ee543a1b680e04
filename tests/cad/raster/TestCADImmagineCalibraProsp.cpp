// The projective and bilinear fits of the four-point raster calibration, their linear solver
// and the bilinear sampling, against maps built by hand, Qt's own quad-to-quad transform and
// numpy.
#include "cad/raster/CADImmagineCalibraProsp.h"
#include "support/Ezdxf.h"

#include <QImage>
#include <QPolygonF>
#include <QStringList>
#include <QTransform>
#include <gtest/gtest.h>
#include <random>

namespace {

QuattroPunti PuntiCalibrazione(const double p[4][2]) {
    QuattroPunti q;
    for (int i = 0; i < 4; ++i)
        q[i] = {p[i][0], p[i][1], {}};
    return q;
}

// A known map of each model, applied to four points and to a fifth: the fit gives back its
// eight coefficients and carries the fifth point where the map does, on a small frame and on
// the national grid.
TEST(CalibrazioneProiettivaModelli, CoefficientiNotiRitrovati) {
    const struct {
        const char* caso;
        int tipo;
        double c[8];
        double sorgente[4][2];
        double quinto[2];
    } casi[] = {
        {"prospettiva",
         CalibrazioneProiettiva,
         {0.5, 0.1, 20, -0.05, 0.7, 10, 2e-4, -1e-4},
         {{10, 20}, {390, 35}, {370, 280}, {25, 260}},
         {200, 150}},
        {"prospettiva sul reticolato",
         CalibrazioneProiettiva,
         {0.9, -0.2, 1500000, 0.15, 1.1, -5000000, 1e-5, 3e-5},
         {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}},
         {1234, 2345}},
        {"bilineare",
         CalibrazioneBilineare,
         {0.25, 0.02, 1e-4, 100, -0.03, 0.24, -2e-4, 200},
         {{0, 0}, {400, 10}, {390, 300}, {5, 290}},
         {123, 77}},
        {"bilineare sul reticolato",
         CalibrazioneBilineare,
         {0.1, 0.01, 2e-6, 1500000, 0.005, -0.1, 1e-6, -5000000},
         {{12, 7}, {4000, 30}, {3900, 2900}, {40, 3010}},
         {2000, 1500}},
    };
    for (const auto& c : casi) {
        const QuattroPunti sorgente = PuntiCalibrazione(c.sorgente);
        QuattroPunti destinazione;
        for (int i = 0; i < 4; ++i)
            TrasformaPuntoCalibrazione(c.tipo, c.c, sorgente[i].X, sorgente[i].Y, destinazione[i].X,
                                       destinazione[i].Y);
        double trovati[8] = {};
        const bool adattato = c.tipo == CalibrazioneBilineare
                                  ? CoefficientiBilineari(sorgente, destinazione, trovati)
                                  : CoefficientiProiettivi(sorgente, destinazione, trovati);
        ASSERT_TRUE(adattato) << c.caso;
        for (int k = 0; k < 8; ++k)
            EXPECT_NEAR(trovati[k], c.c[k], 1e-9 * std::max(1.0, std::abs(c.c[k])))
                << c.caso << " c" << k;
        double X = 0, Y = 0, Xa = 0, Ya = 0;
        TrasformaPuntoCalibrazione(c.tipo, trovati, c.quinto[0], c.quinto[1], X, Y);
        TrasformaPuntoCalibrazione(c.tipo, c.c, c.quinto[0], c.quinto[1], Xa, Ya);
        EXPECT_NEAR(X, Xa, 1e-6) << c.caso;
        EXPECT_NEAR(Y, Ya, 1e-6) << c.caso;
    }
}

// The homography Qt builds from one quadrilateral to another is found again, and with it any
// point's image; the bounding box of the transformed corners is the box of the four images.
TEST(CalibrazioneProiettivaModelli, ComeIlQuadToQuadDiQt) {
    const QPolygonF da({{0, 0}, {400, 0}, {400, 300}, {0, 300}});
    const QPolygonF a({{50, 260}, {360, 280}, {330, 30}, {70, 50}});
    QTransform t;
    ASSERT_TRUE(QTransform::quadToQuad(da, a, t));
    QuattroPunti s, d;
    for (int i = 0; i < 4; ++i) {
        s[i] = {da[i].x(), da[i].y(), {}};
        d[i] = {a[i].x(), a[i].y(), {}};
    }
    double c[8];
    ASSERT_TRUE(CoefficientiProiettivi(s, d, c));
    for (const QPointF p : {QPointF(17, 33), QPointF(250.5, 120.25), QPointF(399, 1)}) {
        const QPointF atteso = t.map(p);
        double X = 0, Y = 0;
        TrasformaProiettiva(c, p.x(), p.y(), X, Y);
        EXPECT_NEAR(X, atteso.x(), 1e-9);
        EXPECT_NEAR(Y, atteso.y(), 1e-9);
    }
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    IngombroTrasformato(CalibrazioneProiettiva, c, minX, minY, maxX, maxY, 0, 0, 400, 300);
    EXPECT_NEAR(minX, 50, 1e-9);
    EXPECT_NEAR(maxX, 360, 1e-9);
    EXPECT_NEAR(minY, 30, 1e-9);
    EXPECT_NEAR(maxY, 280, 1e-9);
}

// Points that admit no map are refused by both models: three on one line, two alike, all
// alike.
TEST(CalibrazioneProiettivaModelli, PuntiDegeneriRifiutati) {
    const double buoni[4][2] = {{0, 0}, {40, 0}, {40, 30}, {0, 30}};
    const struct {
        const char* caso;
        double sorgente[4][2];
    } casi[] = {
        {"tre allineati", {{100, 100}, {200, 100}, {300, 100}, {150, 250}}},
        {"tre allineati obliqui", {{10, 10}, {110, 60}, {210, 110}, {30, 200}}},
        {"due coincidenti", {{100, 100}, {100, 100}, {300, 250}, {80, 240}}},
        {"tutti uguali", {{5, 5}, {5, 5}, {5, 5}, {5, 5}}},
    };
    for (const auto& c : casi) {
        double k[8];
        EXPECT_FALSE(
            CoefficientiProiettivi(PuntiCalibrazione(c.sorgente), PuntiCalibrazione(buoni), k))
            << c.caso;
        EXPECT_FALSE(
            CoefficientiBilineari(PuntiCalibrazione(c.sorgente), PuntiCalibrazione(buoni), k))
            << c.caso;
        EXPECT_FALSE(
            CoefficientiProiettivi(PuntiCalibrazione(buoni), PuntiCalibrazione(c.sorgente), k))
            << c.caso;
    }
}

// Random well-conditioned systems of 2 to 8 unknowns: the same solution as numpy's; a matrix
// with two equal rows is singular.
TEST(CalibrazioneProiettivaModelli, SistemaLineareComeNumpy) {
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato: ./zov lo installa";
    std::mt19937 generatore(91);
    std::uniform_real_distribution<double> valori(-10, 10);
    for (int n : {2, 5, 8}) {
        double a[8][8] = {}, b[8] = {};
        QStringList righe;
        for (int r = 0; r < n; ++r) {
            QStringList riga;
            for (int c = 0; c < n; ++c) {
                // A heavy diagonal keeps the system well conditioned.
                a[r][c] = valori(generatore) + (r == c ? 40 : 0);
                riga << QString::number(a[r][c], 'g', 17);
            }
            b[r] = valori(generatore);
            riga << QString::number(b[r], 'g', 17);
            righe << riga.join(',');
        }
        const QStringList numpy =
            QString::fromUtf8(EseguiScriptDati("risolvi_numpy.py", {righe.join(';')}))
                .trimmed()
                .split(' ');
        ASSERT_EQ(numpy.size(), n) << numpy.join(' ').toStdString();
        ASSERT_EQ(RisolviSistemaLineare(a, b, n), 0);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(b[i], numpy[i].toDouble(), 1e-12) << n << " x" << i;
    }
    double a[8][8] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 5}}, b[8] = {1, 2, 3};
    EXPECT_EQ(RisolviSistemaLineare(a, b, 3), -1);
}

// The blend of a 2 × 2 picture by hand: weights in sixteenths, rounded; past the last row or
// column the last one is taken, not black.
TEST(CalibrazioneProiettivaModelli, CampionamentoBilineare) {
    QImage figura(2, 2, QImage::Format_RGB32);
    figura.setPixel(0, 0, qRgb(0, 0, 0));
    figura.setPixel(1, 0, qRgb(160, 16, 255));
    figura.setPixel(0, 1, qRgb(32, 64, 0));
    figura.setPixel(1, 1, qRgb(255, 255, 255));
    const auto campiona = [&](double x, double y) {
        return CampionaBilineare(figura.constBits(), figura.bytesPerLine(), 2, 2, x, y);
    };
    const struct {
        double x, y;
        QRgb atteso;
    } casi[] = {
        {0, 0, qRgb(0, 0, 0)},
        // fx = 8, fy = 0: weights 128 and 128 of 256, (128 * 160 + 128) >> 8 = 80.
        {0.5, 0, qRgb(80, 8, 128)},
        // fx = fy = 8: each weight 64.
        {0.5, 0.5,
         qRgb((64 * (160 + 32 + 255) + 128) >> 8, (64 * (16 + 64 + 255) + 128) >> 8,
              (64 * (255 + 255) + 128) >> 8)},
        // 0.25 is 4/16: fx = 4, fy = 0, weights 192 and 64.
        {0.25, 0, qRgb(40, 4, 64)},
        {1, 1, qRgb(255, 255, 255)},
        {1.4, 0, qRgb(160, 16, 255)},
        {-0.3, 1.2, qRgb(32, 64, 0)},
    };
    for (const auto& c : casi)
        EXPECT_EQ(campiona(c.x, c.y), c.atteso) << c.x << "," << c.y;
}

} // namespace
