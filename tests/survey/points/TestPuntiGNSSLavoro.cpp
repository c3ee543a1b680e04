// The renumbering after a GNSS import, on a job whose tables python3-dbfread reads back.
#include "survey/points/PuntiGNSSLavoro.h"

#include "support/TabelleLavoro.h"

#include <QFile>

namespace {

class PuntiGNSSLavoroTest : public TestConTabelleLavoro {};

} // namespace

TEST_F(PuntiGNSSLavoroTest, RinumeraSoloSeRichiesto) {
    Punti({{"B", 1, 1, {5}}, {"a", 2, 2, {6}}, {"C", 3, 3, {7}}});
    Triangoli({{"C", "A", "B"}});
    ScriviLineeProva(File(".vec"), {{"A", "C"}});
    const auto prima = ContenutoTabellePunti(File(""));

    EXPECT_TRUE(RinumeraPuntiLavoro(0));
    EXPECT_EQ(ContenutoTabellePunti(File("")), prima);

    EXPECT_TRUE(RinumeraPuntiLavoro(2));
    EXPECT_EQ(ColonnaDaFuori(File(".vew"), "NUM"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(TriangoliDaFuori(File(".vet")), (QStringList{"3,2,1"}));
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"2-3"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // Without a points table: 0 does not even look for it, another choice says it is missing.
    ASSERT_TRUE(QFile::remove(File(".vew")));
    EXPECT_TRUE(RinumeraPuntiLavoro(0));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_FALSE(RinumeraPuntiLavoro(1));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.startsWith("Errore durante l'apertura del lavoro"))
        << Ui.Messaggi[0].Testo.toStdString();
    EXPECT_EQ(LineeDaFuori(File(".vec")), (QStringList{"2-3"}));
}
