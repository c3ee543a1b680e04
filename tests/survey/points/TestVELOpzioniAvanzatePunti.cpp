// The computing side of the advanced point tools on tables the test writes: the multiply and
// add rule, the plan move with its refusals, the calibration's corrections against the line
// drawn by hand, the selection of the points to delete and the points written to a new job,
// read back by python3-dbfread.
#include "survey/points/VELOpzioniAvanzatePunti.h"

#include "support/TabelleLavoro.h"

#include <cmath>

namespace {

class OpzioniAvanzate : public TestConTabelleLavoro {};

} // namespace

TEST(AmplificaModificaQuote, IntervalliProvatiSulValoreLetto) {
    AmplificaModificaQuote a;
    a.Fattore = true;
    a.F = 1.5;
    a.FattoreNelIntervallo = true;
    a.IntervalloFattore = {100, 200};
    a.Addendo = true;
    a.Q = 10;
    a.AddendoNelIntervallo = true;
    a.IntervalloAddendo = {150, 160};
    const std::pair<double, double> casi[] = {{150, 235}, {170, 255}, {210, 210},
                                              {100, 150}, {200, 300}, {99.999, 99.999}};
    for (auto [v, atteso] : casi)
        EXPECT_DOUBLE_EQ(a.Applica(v), atteso) << v;
}

TEST(SpostaStiraPiano, StiraAttornoAlCentroESpecchiaERifiutaUnAsseSchiacciato) {
    const EstensionePiano attuale{100, 200, 50, 50}; // every point on North 50
    SpostaStiraPiano m;
    m.Stira = true;
    m.Nuova = {0, 1000, 10, 20};
    EXPECT_EQ(m.ControllaStiramento(attuale), QString());
    double e = 150, n = 50;
    m.Applica(attuale, e, n);
    EXPECT_DOUBLE_EQ(e, 500);
    EXPECT_DOUBLE_EQ(n, 15); // scale 1 on a flat axis: to the new centre
    // A maximum below the minimum mirrors the axis.
    m.Nuova = {1000, 0, 50, 50};
    e = 100;
    n = 50;
    m.Applica(attuale, e, n);
    EXPECT_DOUBLE_EQ(e, 1000);
    m.Nuova = {7, 7, 0, 10};
    EXPECT_FALSE(m.ControllaStiramento(attuale).isEmpty());
    // Shift first, then the stretch about the centre before the shift.
    m.Sposta = true;
    m.SpostaEst = 10;
    m.Nuova = {0, 1000, 50, 50};
    e = 100;
    m.Applica(attuale, e, n);
    EXPECT_DOUBLE_EQ(e, (100 + 10 - 150) * 10 + 500);
}

TEST_F(OpzioniAvanzate, CorrezioniDellaCalibrazioneSullaRettaDelleMisure) {
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    // Control points on rows 2, 5 and 9 measured 10.3, 10.0 and 9.8; mean 10.033...
    const std::map<int, double> misure{{2, 10.3}, {5, 10.0}, {9, 9.8}};
    for (int r = 0; r < 12; ++r) {
        const int riga = punti.Aggiungi();
        punti.ScriviTesto(riga, "NUM", QString::number(r + 1));
        punti.ScriviTesto(riga, "DESCRIZION", misure.count(r) ? (r == 5 ? "  cp " : "CP") : "");
        punti.ScriviReale(riga, "QUOTA1", misure.count(r) ? misure.at(r) : 50.0);
    }
    const std::vector<double> c = CorrezioniCalibrazione(punti, "QUOTA1");
    ASSERT_EQ(c.size(), 12u);
    const double media = (10.3 + 10.0 + 9.8) / 3;
    const auto retta = [](double ra, double ca, double rb, double cb, double r) {
        return ca + (r - ra) * (cb - ca) / (rb - ra);
    };
    for (int r = 0; r < 12; ++r) {
        const double atteso = r < 5 ? retta(2, media - 10.3, 5, media - 10.0, r)
                                    : retta(5, media - 10.0, 9, media - 9.8, r);
        EXPECT_NEAR(c[size_t(r)], atteso, 1e-12) << r;
    }
    // One measurement only: no correction.
    punti.ScriviTesto(5, "DESCRIZION", "");
    punti.ScriviTesto(9, "DESCRIZION", "");
    EXPECT_TRUE(CorrezioniCalibrazione(punti, "QUOTA1").empty());
    punti.Abbandona(); // changed for the test's reading alone
}

TEST_F(OpzioniAvanzate, PuntiAlternatiContatiDopoIVicini) {
    Punti({{"1", 0, 0, {1}},
           {"2", 0.2, 0, {1}},
           {"3", 10, 0, {1}},
           {"4", 20, 0, {1}},
           {"5", 30, 0, {1}}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    CriteriCancellazionePunti c;
    c.Vicini = true;
    c.Distanza = 0.5;
    c.Alternati = true;
    std::vector<bool> elimina;
    ASSERT_TRUE(SelezionaPuntiDaCancellare(punti, c, elimina));
    // 2 is near 1; among 1, 3, 4, 5 every second goes: 3 and 5.
    EXPECT_EQ(elimina, (std::vector<bool>{false, true, true, false, true}));
    EXPECT_EQ(ElencoPuntiDaCancellare(punti, elimina), "Punto: 2\nPunto: 3\nPunto: 5\n");

    std::vector<bool> tieni{true, false, true, false, false};
    QString errore;
    ASSERT_TRUE(ScriviPuntiScelti(punti, tieni, File("_copia.vew"), errore))
        << errore.toStdString();
    EXPECT_EQ(ColonnaDaFuori(File("_copia.vew"), "NUM"), (QStringList{"1", "3"}));
    EXPECT_EQ(CampiDaFuori(File("_copia.vew")), CampiDaFuori(File(".vew")));
}

// Five points on a line, two models; point 5 knows neither (the unknown elevation is stored as
// 999999.999 and compared as it is).
TEST_F(OpzioniAvanzate, PuntiSceltiPerIntervalliDiCoordinateEQuote) {
    Modelli(2);
    Punti({{"1", 0, 100, {10, 20}},
           {"2", 10, 110, {15, 30}},
           {"3", 20, 120, {25, 12}},
           {"4", 30, 130, {12}},
           {"5", 40, 140, {}}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    const auto intervalli = [](bool nord, IntervalloPunti n, bool est, IntervalloPunti e,
                               bool quota, IntervalloPunti q, QStringList confronto) {
        return IntervalliPunti{.Nord = nord,
                               .Est = est,
                               .Quota = quota,
                               .IntervalloNord = n,
                               .IntervalloEst = e,
                               .IntervalloQuota = q,
                               .Confronto = confronto};
    };
    const QStringList uno{"QUOTA1"}, entrambi{"QUOTA1", "QUOTA2"};
    struct Caso {
        const char* Nome;
        IntervalliPunti Intervalli;
        std::vector<bool> Dentro;
    };
    const Caso casi[] = {
        {"nessun intervallo", {}, {true, true, true, true, true}},
        {"Est, estremi compresi",
         intervalli(false, {}, true, {10, 30}, false, {}, {}),
         {false, true, true, true, false}},
        {"Nord ed Est insieme",
         intervalli(true, {105, 200}, true, {0, 20}, false, {}, {}),
         {false, true, true, false, false}},
        {"quota di un modello",
         intervalli(false, {}, false, {}, true, {12, 15}, uno),
         {false, true, false, true, false}},
        {"quota di ogni modello",
         intervalli(false, {}, false, {}, true, {10, 25}, entrambi),
         {true, false, true, false, false}},
        {"la quota sconosciuta come valore",
         intervalli(false, {}, false, {}, true, {20, 1e6}, uno),
         {false, false, true, false, true}},
        {"intervallo rovesciato",
         intervalli(false, {}, true, {30, 10}, false, {}, {}),
         {false, false, false, false, false}},
    };
    for (const Caso& caso : casi)
        EXPECT_EQ(PuntiNegliIntervalli(punti, caso.Intervalli), caso.Dentro) << caso.Nome;

    // The split: a point goes with the selected ones when any model compared is in the range;
    // the two jobs together hold every point once.
    const DivisionePunti divisione = DividiPuntiPerQuota(punti, entrambi, {11, 16});
    EXPECT_EQ(divisione.Selezionati, (std::vector<bool>{false, true, true, true, false}));
    EXPECT_EQ(divisione.Rimanenti, (std::vector<bool>{true, false, false, false, true}));
    EXPECT_EQ(DividiPuntiPerQuota(punti, uno, {11, 16}).Selezionati,
              (std::vector<bool>{false, true, false, true, false}));
}
