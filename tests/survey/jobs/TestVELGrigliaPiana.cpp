// The plan grid answers as a walk testing every box would.
#include "survey/jobs/VELGrigliaPiana.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <limits>

namespace {

std::vector<int> Scansione(const std::vector<RettangoloPiano>& scatole, const RettangoloPiano& r) {
    std::vector<int> trovati;
    for (int i = 0; i < int(scatole.size()); ++i)
        if (scatole[i].Incontra(r))
            trovati.push_back(i);
    return trovati;
}

RettangoloPiano Casuale(QRandomGenerator& g, double estensione, double lato) {
    const double x = g.bounded(estensione) - estensione / 2, y = g.bounded(estensione);
    return RettangoloPiano::DaPunti(x, y, x + g.bounded(lato), y + g.bounded(lato));
}

} // namespace

TEST(GrigliaPiana, TrovaCioCheTrovaLaScansione) {
    QRandomGenerator g(5);
    const double infinito = std::numeric_limits<double>::infinity();
    const struct {
        double Estensione, Lato, LatoCelle;
    } casi[] = {{1000, 20, 0}, {1000, 20, 1e-9}, {10, 0, 0.5}, {1e6, 1e5, 0}, {0.001, 0.0001, 0}};
    for (const auto& caso : casi) {
        std::vector<RettangoloPiano> scatole;
        for (int i = 0; i < 600; ++i)
            scatole.push_back(Casuale(g, caso.Estensione, caso.Lato));
        // A box over everything, one that is not a number, a point repeated.
        scatole.push_back({-infinito, -infinito, infinito, infinito});
        scatole.push_back({std::nan(""), 0, 1, 1});
        scatole.push_back(scatole[3]);
        const GrigliaPiana griglia(scatole, caso.LatoCelle);
        std::vector<int> trovati;
        for (int q = 0; q < 300; ++q) {
            const RettangoloPiano r =
                q == 0 ? RettangoloPiano{-infinito, -infinito, infinito, infinito}
                       : Casuale(g, caso.Estensione * 1.5, caso.Lato * 3);
            griglia.Cerca(r, trovati);
            ASSERT_EQ(trovati, Scansione(scatole, r)) << caso.Estensione << " " << q;
            // Without the grid's marks, as several threads search at once.
            griglia.CercaInParallelo(r, trovati);
            ASSERT_EQ(trovati, Scansione(scatole, r)) << caso.Estensione << " " << q;
        }
    }
}

// Small boxes along a long diagonal: the grid's sides far exceed the cells it fills, and the
// searches along it, some over everything, meet many boxes.
TEST(GrigliaPiana, LungoUnaDiagonaleTrovaCioCheTrovaLaScansione) {
    QRandomGenerator g(7);
    std::vector<RettangoloPiano> scatole;
    for (int i = 0; i < 2000; ++i) {
        const double t = g.bounded(1e5);
        scatole.push_back(RettangoloPiano::DaPunti(t, t, t + g.bounded(3.0), t + g.bounded(3.0)));
    }
    const GrigliaPiana griglia(scatole, 1);
    std::vector<int> trovati;
    int conRisultati = 0;
    for (int q = 0; q < 2000; ++q) {
        const double t = g.bounded(1e5), lato = q % 100 == 0 ? 1e5 : 200;
        const RettangoloPiano r =
            RettangoloPiano::DaPunti(t, t, t + g.bounded(lato), t + g.bounded(lato));
        griglia.Cerca(r, trovati);
        ASSERT_EQ(trovati, Scansione(scatole, r)) << q;
        conRisultati += trovati.empty() ? 0 : 1;
    }
    EXPECT_GT(conRisultati, 1000);
}

TEST(GrigliaPiana, SenzaRettangoliNonTrovaNulla) {
    const GrigliaPiana griglia({});
    std::vector<int> trovati{1};
    griglia.Cerca({0, 0, 1, 1}, trovati);
    EXPECT_TRUE(trovati.empty());
    trovati = {1};
    griglia.CercaInParallelo({0, 0, 1, 1}, trovati);
    EXPECT_TRUE(trovati.empty());
}
