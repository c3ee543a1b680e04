// The points as the checks and the triangulation read them once, and the index of their
// names: the same answers as reading each field of the table and a hash of the names.
#include "survey/jobs/VELControlloDati.h"

#include "support/TabelleLavoro.h"

#include <QHash>
#include <QRandomGenerator>

namespace {

using PuntiLettiTest = TestConTabelleLavoro;

} // namespace

TEST_F(PuntiLettiTest, OgniRigaComeLaLeggeLaTabella) {
    Modelli(2);
    Punti({{" p1 ", 1.5, -2.25, {10, 20}},
           {"P2", 1e6, 5e6, {QuotaSconosciuta, 21}},
           {"", 0, 0, {}},
           {"P1", -3.125, 4, {12.5}}});
    Tabella punti;
    ASSERT_TRUE(punti.Apri(File(".vew")));
    ASSERT_TRUE(punti.Cancella(1)); // deleted rows are read as well
    int chiamate = 0;
    const PuntiLetti letti(punti, [&](int riga) { EXPECT_EQ(riga, chiamate++); });
    EXPECT_EQ(chiamate, 4);
    EXPECT_EQ(letti.Nomi, (std::vector<QString>{"P1", "P2", "", "P1"}));
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        EXPECT_EQ(letti.Est[size_t(r)], punti.LeggiReale(r, "EST"));
        EXPECT_EQ(letti.Nord[size_t(r)], punti.LeggiReale(r, "NORD"));
    }
    const int quota2 = punti.PosizioneCampo("QUOTA2");
    EXPECT_EQ(letti.Quote(quota2),
              (std::vector<double>{20, 21, QuotaSconosciuta, QuotaSconosciuta}));
    EXPECT_EQ(&letti.Quote(quota2), &letti.Quote(quota2)); // read once
    EXPECT_EQ(letti.Quote(-1), std::vector<double>(4, 0.0));
    punti.Abbandona(); // deleted for the reading alone
}

TEST_F(PuntiLettiTest, TabellaSenzaNomiNeCoordinate) {
    Tabella strana;
    ASSERT_TRUE(strana.Crea(GlobaliLavoro.CartellaLavori + "STRANA.vew", {{"X", 'N', 10, 3}}));
    strana.Aggiungi();
    const PuntiLetti letti(strana);
    EXPECT_EQ(letti.Nomi, std::vector<QString>{QString()});
    EXPECT_EQ(letti.Est, std::vector<double>{0.0});
    EXPECT_EQ(letti.Nord, std::vector<double>{0.0});
    strana.Abbandona(); // changed for the test's reading alone
}

// The index answers as a hash of the names filled in row order, keeping each name's first
// row: names repeated many times, unknown names, the empty name, and enough names to fill the
// array past its first sizes.
TEST(ElencoPunti, PrimaRigaDiOgniNomeComeUnaTabellaHash) {
    QRandomGenerator caso(31);
    for (const int quanti : {0, 1, 7, 100, 5000}) {
        std::vector<QString> nomi;
        QHash<QString, int> attese;
        for (int r = 0; r < quanti; ++r) {
            nomi.push_back(r % 13 == 12 ? QString() : "P" + QString::number(caso.bounded(quanti)));
            if (!attese.contains(nomi.back()))
                attese.insert(nomi.back(), r);
        }
        const ElencoPunti elenco(nomi);
        for (const QString& nome : nomi)
            EXPECT_EQ(elenco.Cerca(nome), attese.value(nome)) << nome.toStdString();
        for (const QString& assente : {QStringLiteral("Q1"), QStringLiteral("p1"),
                                       QStringLiteral("P") + QString::number(quanti + 1)})
            EXPECT_EQ(elenco.Cerca(assente), -1) << assente.toStdString();
    }
}
