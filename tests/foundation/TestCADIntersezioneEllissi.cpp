#include "foundation/CADGeometria.h"
#include "foundation/CADIntersezioneEllissi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using std::numbers::pi;
constexpr double Giro = 2 * pi;

struct ArcoEllisse {
    double Cx, Cy, Ax, Ay, Rapporto, Inizio = 0, Fine = Giro;
};

std::vector<PuntoXYZ> Interseca(const ArcoEllisse& a, const ArcoEllisse& b) {
    PuntoXYZ punti[MassimoIntersezioniEllissi];
    const int n =
        CalcolaIntersezioneEllissi(punti, a.Cx, a.Cy, a.Ax, a.Ay, a.Rapporto, a.Inizio, a.Fine,
                                   b.Cx, b.Cy, b.Ax, b.Ay, b.Rapporto, b.Inizio, b.Fine);
    std::vector<PuntoXYZ> v(punti, punti + n);
    std::sort(v.begin(), v.end(), [](const PuntoXYZ& p, const PuntoXYZ& q) {
        return p.X != q.X ? p.X < q.X : p.Y < q.Y;
    });
    return v;
}

void ExpectPunti(const std::vector<PuntoXYZ>& trovati, std::vector<PuntoXYZ> attesi,
                 double tolleranza) {
    std::sort(attesi.begin(), attesi.end(), [](const PuntoXYZ& p, const PuntoXYZ& q) {
        return p.X != q.X ? p.X < q.X : p.Y < q.Y;
    });
    ASSERT_EQ(trovati.size(), attesi.size());
    for (size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_NEAR(trovati[i].X, attesi[i].X, tolleranza) << i;
        EXPECT_NEAR(trovati[i].Y, attesi[i].Y, tolleranza) << i;
        EXPECT_EQ(trovati[i].Z, 0);
    }
}

} // namespace

TEST(IntersezioneEllissi, CerchiUnitari) {
    const double h = std::sqrt(3.0) / 2;
    ExpectPunti(Interseca({0, 0, 1, 0, 1}, {1, 0, 1, 0, 1}), {{0.5, h, 0}, {0.5, -h, 0}}, 1e-9);
    // The same far out on a national grid, and with the circles the other way round.
    ExpectPunti(Interseca({1500001, 5000000, 1, 0, 1}, {1500000, 5000000, 1, 0, 1}),
                {{1500000.5, 5000000 + h, 0}, {1500000.5, 5000000 - h, 0}}, 1e-8);
}

// Equal centres: the search runs with one ellipse set aside, then every point is refined on
// the ellipses as given, so the shift leaves no trace in the result.
TEST(IntersezioneEllissi, CentriUgualiPuntiEsatti) {
    const double r = 2 / std::sqrt(5.0);
    const ArcoEllisse larga{0, 0, 2, 0, 0.5}, alta{0, 0, 0, 2, 0.5};
    ExpectPunti(Interseca(larga, alta), {{r, r, 0}, {r, -r, 0}, {-r, r, 0}, {-r, -r, 0}}, 1e-9);
    // The first cut to the quarter of parameters 0 to pi/2.
    ArcoEllisse quarto = larga;
    quarto.Fine = pi / 2;
    ExpectPunti(Interseca(quarto, alta), {{r, r, 0}}, 1e-9);
    // Scaled up to 100 m axes on a national grid: still exact to the millimetre and below.
    const double R = 100 / std::sqrt(5.0);
    ExpectPunti(Interseca({1500000, 5000000, 100, 0, 0.5}, {1500000, 5000000, 0, 100, 0.5}),
                {{1500000 + R, 5000000 + R, 0},
                 {1500000 + R, 5000000 - R, 0},
                 {1500000 - R, 5000000 + R, 0},
                 {1500000 - R, 5000000 - R, 0}},
                1e-7);
}

TEST(IntersezioneEllissi, NessunPunto) {
    const ArcoEllisse larga{0, 0, 2, 0, 0.5};
    EXPECT_TRUE(Interseca(larga, {10, 0, 2, 0, 0.5}).empty());
    // One inside the other.
    EXPECT_TRUE(Interseca(larga, {0, 0, 1, 0, 0.2}).empty());
    // The same ellipse twice has no crossing points.
    EXPECT_TRUE(Interseca(larga, larga).empty());
    // No axis or no ratio.
    EXPECT_TRUE(Interseca({0, 0, 0, 0, 0.5}, {1, 0, 1, 0, 1}).empty());
    EXPECT_TRUE(Interseca({1, 0, 1, 0, 1}, {0, 0, 2, 0, 0}).empty());
}

TEST(IntersezioneEllissi, PuntiSulleDueCurve) {
    // Turned ellipses and an arc: every point found lies on both curves.
    const ArcoEllisse a{3, -1, 4, 3, 0.4}, b{4, 0, -1, 2, 0.7};
    const auto punti = Interseca(a, b);
    ASSERT_FALSE(punti.empty());
    const auto sullaCurva = [](const ArcoEllisse& e, const PuntoXYZ& p) {
        const double a = std::hypot(e.Ax, e.Ay), r = std::atan2(e.Ay, e.Ax);
        const double dx = p.X - e.Cx, dy = p.Y - e.Cy;
        const double u = (std::cos(r) * dx + std::sin(r) * dy) / a;
        const double v = (-std::sin(r) * dx + std::cos(r) * dy) / (a * e.Rapporto);
        return u * u + v * v - 1;
    };
    for (const PuntoXYZ& p : punti) {
        EXPECT_NEAR(sullaCurva(a, p), 0, 1e-9);
        EXPECT_NEAR(sullaCurva(b, p), 0, 1e-9);
    }
    // A circle as an arc of parameters equal to its angles: the upper half keeps only the
    // upper point of the two unit circles.
    const auto mezzo = Interseca({0, 0, 1, 0, 1, 0, pi}, {1, 0, 1, 0, 1});
    ASSERT_EQ(mezzo.size(), 1u);
    EXPECT_NEAR(mezzo[0].Y, std::sqrt(3.0) / 2, 1e-9);
}
