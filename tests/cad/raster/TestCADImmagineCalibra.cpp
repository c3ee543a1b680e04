// The weighted plane similarity fitted on control points: numpy's least squares as truth,
// hand-computed fits, and the cases it must refuse.
#include "cad/raster/CADImmagineCalibra.h"
#include "support/Ezdxf.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using Righe = std::vector<RigaCalibrazione>;

RigaCalibrazione Riga(double no, double eo, double nd, double ed, double peso = 1) {
    return {no, eo, nd, ed, peso, true};
}

QString PerNumpy(const Righe& righe) {
    QStringList voci;
    for (const RigaCalibrazione& r : righe)
        if (r.ConDestinazione)
            voci << QStringLiteral("%1,%2,%3,%4,%5")
                        .arg(r.NordOrigine, 0, 'g', 17)
                        .arg(r.EstOrigine, 0, 'g', 17)
                        .arg(r.NordDestinazione, 0, 'g', 17)
                        .arg(r.EstDestinazione, 0, 'g', 17)
                        .arg(r.Peso, 0, 'g', 17);
    return voci.join(';');
}

} // namespace

// Six points carried by a turn, a scale and a shift, then disturbed by a few centimetres,
// weighted 1 to 6: the fit is numpy's weighted least squares; a seventh row without a
// destination changes nothing.
TEST(CalibrazioneNPunti, PonderataConformeComeNumpy) {
    if (!NumpyPresente())
        GTEST_SKIP() << "python3-numpy non installato: ./zov lo installa";
    const double origini[6][2] = {{10, 20},   {250, 35}, {180, 300},
                                  {-40, 160}, {90, 90},  {300, 280}};
    const double rumore[6][2] = {{0.03, -0.02},  {-0.05, 0.01}, {0.02, 0.04},
                                 {-0.01, -0.03}, {0.04, 0.02},  {-0.02, 0.05}};
    Righe righe;
    for (int i = 0; i < 6; ++i) {
        const double n = origini[i][0], e = origini[i][1];
        righe.push_back(Riga(n, e, 5000 + 0.8 * n + 0.3 * e + rumore[i][0],
                             1200 + 0.8 * e - 0.3 * n + rumore[i][1], i + 1));
    }
    const QStringList numpy =
        QString::fromUtf8(EseguiScriptDati("rototraslazione_numpy.py", {PerNumpy(righe)}))
            .split(' ');
    ASSERT_EQ(numpy.size(), 4) << numpy.join(' ').toStdString();
    const OpzioniCalibrazione opzioni{true, true};
    const RisultatoCalibrazione r = CalcolaRototraslazione(righe, opzioni);
    ASSERT_EQ(r.Esito, EsitoCalibrazione::Calcolata);
    EXPECT_NEAR(r.Alfa, numpy[0].toDouble(), 1e-9);
    EXPECT_NEAR(r.Beta, numpy[1].toDouble(), 1e-9);
    EXPECT_NEAR(r.TN, numpy[2].toDouble(), 1e-9);
    EXPECT_NEAR(r.TE, numpy[3].toDouble(), 1e-9);

    righe.push_back({400, 400, 0, 0, 1, false});
    const RisultatoCalibrazione conSettima = CalcolaRototraslazione(righe, opzioni);
    EXPECT_EQ(conSettima.Alfa, r.Alfa);
    EXPECT_EQ(conSettima.Beta, r.Beta);
    EXPECT_EQ(conSettima.TN, r.TN);
    EXPECT_EQ(conSettima.TE, r.TE);
}

// Fits worked by hand: two points at E 0 and E 10 on N 0 carried onto N 2000 E 1000 and
// N 2016 E 1012 (a = 1.2, b = 1.6: scale 2, turn atan2(0.8, 0.6) = 59.0334 gon); a shift; the
// identity; quarter turns, whose a or b is exactly 0.
TEST(CalibrazioneNPunti, RisultatiCalcolatiAMano) {
    const struct {
        const char* caso;
        Righe righe;
        bool conforme;
        double alfa, beta, tn, te, scalaPotenziale, scalaApplicata, gon;
    } casi[] = {
        {"conforme",
         {Riga(0, 0, 2000, 1000), Riga(0, 10, 2016, 1012)},
         true,
         1.2,
         1.6,
         2000,
         1000,
         2,
         2,
         59.033447},
        {"rigida",
         {Riga(0, 0, 2000, 1000), Riga(0, 10, 2016, 1012)},
         false,
         0.6,
         0.8,
         2004,
         1003,
         2,
         1,
         59.033447},
        {"traslazione", {Riga(0, 0, 5, 7), Riga(3, 4, 8, 11)}, true, 1, 0, 5, 7, 1, 1, 0},
        {"identita",
         {Riga(1, 2, 1, 2), Riga(5, 9, 5, 9), Riga(-3, 4, -3, 4)},
         true,
         1,
         0,
         0,
         0,
         1,
         1,
         0},
        // E' = -N, N' = E: a quarter turn counter-clockwise.
        {"100 gon", {Riga(0, 0, 0, 0), Riga(0, 10, 10, 0)}, true, 0, 1, 0, 0, 1, 1, 100},
        {"200 gon", {Riga(0, 0, 0, 0), Riga(0, 10, 0, -10)}, true, -1, 0, 0, 0, 1, 1, 200},
        {"300 gon", {Riga(0, 0, 0, 0), Riga(0, 10, -10, 0)}, true, 0, -1, 0, 0, 1, 1, 300},
    };
    for (const auto& c : casi) {
        const RisultatoCalibrazione r = CalcolaRototraslazione(c.righe, {false, c.conforme});
        ASSERT_EQ(r.Esito, EsitoCalibrazione::Calcolata) << c.caso;
        EXPECT_NEAR(r.Alfa, c.alfa, 1e-12) << c.caso;
        EXPECT_NEAR(r.Beta, c.beta, 1e-12) << c.caso;
        EXPECT_NEAR(r.TN, c.tn, 1e-9) << c.caso;
        EXPECT_NEAR(r.TE, c.te, 1e-9) << c.caso;
        EXPECT_NEAR(r.ScalaPotenziale, c.scalaPotenziale, 1e-12) << c.caso;
        EXPECT_NEAR(r.ScalaApplicata, c.scalaApplicata, 1e-12) << c.caso;
        EXPECT_NEAR(r.RotazioneGon, c.gon, 1e-6) << c.caso;
    }
    // The rigid fit leaves a residual of 5 on both points: (2004, 1003) against (2000, 1000).
    double e = 0, n = 0;
    const RisultatoCalibrazione r = CalcolaRototraslazione(casi[1].righe, {false, false});
    RototraslaPunto(e, n, r.Alfa, r.Beta, r.TE, r.TN);
    EXPECT_NEAR(std::hypot(n - 2000, e - 1000), 5, 1e-9);
}

// A weight of 0 in the weighted fit takes the row out, as if it had no destination; rows
// left without destinations or weights do not count towards the two the fit needs.
TEST(CalibrazioneNPunti, RigheEscluseERifiuti) {
    const Righe base = {Riga(0, 0, 2000, 1000, 2), Riga(0, 10, 2016, 1012, 3)};
    Righe conPesoZero = base;
    conPesoZero.push_back(Riga(50, 50, 9999, -9999, 0));
    const RisultatoCalibrazione senza = CalcolaRototraslazione(base, {true, true});
    const RisultatoCalibrazione con = CalcolaRototraslazione(conPesoZero, {true, true});
    EXPECT_EQ(con.Esito, EsitoCalibrazione::Calcolata);
    EXPECT_EQ(con.Alfa, senza.Alfa);
    EXPECT_EQ(con.TE, senza.TE);
    // Simple mode counts the same row with weight 1.
    EXPECT_NE(CalcolaRototraslazione(conPesoZero, {false, true}).Alfa, senza.Alfa);

    const struct {
        const char* caso;
        Righe righe;
        bool ponderata;
        EsitoCalibrazione esito;
    } rifiuti[] = {
        {"nessuna riga", {}, false, EsitoCalibrazione::PuntiInsufficienti},
        {"una sola destinazione",
         {Riga(0, 0, 1, 1), {5, 5, 0, 0, 1, false}},
         false,
         EsitoCalibrazione::PuntiInsufficienti},
        {"un peso nullo",
         {Riga(0, 0, 1, 1, 1), Riga(5, 5, 6, 6, 0)},
         true,
         EsitoCalibrazione::PuntiInsufficienti},
        {"origini su un punto",
         {Riga(3, 3, 0, 0), Riga(3, 3, 10, 10), Riga(3, 3, 5, 0)},
         false,
         EsitoCalibrazione::Indeterminata},
        {"destinazioni su un punto",
         {Riga(0, 0, 7, 7), Riga(10, 0, 7, 7)},
         false,
         EsitoCalibrazione::Indeterminata},
    };
    for (const auto& c : rifiuti) {
        const RisultatoCalibrazione r = CalcolaRototraslazione(c.righe, {c.ponderata, true});
        EXPECT_EQ(r.Esito, c.esito) << c.caso;
        EXPECT_EQ(r.Alfa, 1) << c.caso;
        EXPECT_EQ(r.Beta, 0) << c.caso;
    }
}
