// "GOOGLE MAP...": the job's points in the list at the latitudes and longitudes PROJ's cs2cs
// gives (to 1e-7 degrees) for their UTM coordinates, the map opened in the browser (a stand-in that
// records the address) on a point, the centres kept in GMAP.INI and the list written when it
// closes.
#include "gnss/TFGooMapSearch.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "platform/Tabella.h"
#include "support/ApritoreFinto.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/ProgrammiEsterni.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

class MappaTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        GlobaliLavoro.NomeLavoro = "ESEMPIO";
    }
    void Apri() { Finestra->findChild<QAction*>("GoogleMap")->trigger(); }
    static QString Leggi(const char* sezione, const QString& chiave) {
        return FileIni(FileImpostazioniMappa()).LeggiTesto(sezione, chiave, "<assente>");
    }
};

TEST_F(MappaTest, IPuntiSonoDovePROJLiMetteEIlBrowserSiApreSuUnPunto) {
    // The sample job's points moved to UTM coordinates inside zone 33 (this test's own copy),
    // then through cs2cs.
    std::vector<std::array<double, 3>> utm;
    Tabella punti;
    ASSERT_EQ(ApriTabella(punti, GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW"), 0);
    for (int r = 0; r < punti.ContaRecord(); ++r) {
        if (punti.Cancellato(r))
            continue;
        const double est = 400000 + (7919 * r) % 200000, nord = 4500000 + (13007 * r) % 700000;
        ASSERT_TRUE(punti.ScriviReale(r, "EST", est));
        ASSERT_TRUE(punti.ScriviReale(r, "NORD", nord));
        utm.push_back({est, nord, 0});
    }
    ASSERT_TRUE(punti.Chiudi());
    ASSERT_FALSE(utm.empty());
    const auto geografiche = CalcoloEsterno("cs2cs",
                                            {"+proj=utm", "+zone=33", "+datum=WGS84", "+to",
                                             "+proj=latlong", "+datum=WGS84", "-f", "%.12f"},
                                            utm);
    ApritoreFinto browser;
    QString centroPunto;
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        EXPECT_EQ(dialogo.SEFuso->value(), 32);
        dialogo.SEFuso->setValue(33);
        ASSERT_EQ(dialogo.Punti().size(), utm.size());
        ASSERT_EQ(dialogo.SGPunti->rowCount(), static_cast<int>(utm.size()));
        for (size_t i = 0; i < utm.size(); ++i) {
            const int r = static_cast<int>(i);
            EXPECT_NEAR(dialogo.SGPunti->item(r, 3)->text().toDouble(), geografiche[i][1], 1e-7);
            EXPECT_NEAR(dialogo.SGPunti->item(r, 4)->text().toDouble(), geografiche[i][0], 1e-7);
        }
        // A point's row puts the centre on it; the map opens there.
        dialogo.SGPunti->setCurrentCell(1, 1);
        dialogo.SGPunti->cellClicked(1, 1);
        centroPunto = dialogo.CBMapCenter->currentText();
        dialogo.CBTipoMappa->setCurrentIndex(3);
        dialogo.BtImpostaCentro->click();
        // Two centres kept.
        dialogo.BtSalvaCentroMappa->click();
        dialogo.CBMapCenter->setEditText("45.5,9.25,0,Milano");
        dialogo.BtSalvaCentroMappa->click();
        // One point deleted from the list, not from the job.
        dialogo.SBCanc1Pt->click();
        EXPECT_EQ(dialogo.Punti().size(), utm.size() - 1);
        dialogo.BtChiudi->click();
    });
    Apri();
    const QStringList registro = browser.AttendiRegistro();
    ASSERT_EQ(registro.size(), 2);
    const QUrlQuery domanda{QUrl(registro[1])};
    const QStringList centro = domanda.queryItemValue("center").split(',');
    ASSERT_EQ(centro.size(), 2);
    EXPECT_NEAR(centro[0].toDouble(), geografiche[1][1], 1e-7);
    EXPECT_NEAR(centro[1].toDouble(), geografiche[1][0], 1e-7);
    EXPECT_EQ(domanda.queryItemValue("basemap"), "terrain");
    EXPECT_TRUE(centroPunto.startsWith(centro.join(',')));

    EXPECT_EQ(Leggi("CENTERLIST", "Num"), "2");
    EXPECT_EQ(Leggi("CENTERLIST", "Item1"), centroPunto);
    EXPECT_EQ(Leggi("CENTERLIST", "Item2"), "45.5,9.25,0,Milano");
    EXPECT_EQ(Leggi("LASTMAP", "LastCenter"), "45.5000000000,9.2500000000,0,");
    EXPECT_EQ(Leggi("LASTMAP", "LastType"), "3");
    EXPECT_EQ(Leggi("LASTMAP", "Fuso"), "33");
    EXPECT_EQ(Leggi("MEM_POINTS", "Num"), QString::number(utm.size() - 1));
    EXPECT_EQ(Leggi("MEM_POINTS", "Item1").count(QStringLiteral("§")), 6);

    // The next opening: the first point's entry, then the kept centres; the last centre shown.
    QuandoAperto<TFGooMapSearch>([&](TFGooMapSearch& dialogo) {
        EXPECT_EQ(dialogo.SEFuso->value(), 33);
        ASSERT_EQ(dialogo.CBMapCenter->count(), 3);
        EXPECT_TRUE(dialogo.CBMapCenter->itemText(0).endsWith(" (ESEMPIO)"));
        EXPECT_EQ(dialogo.CBMapCenter->itemText(1), centroPunto);
        EXPECT_EQ(dialogo.CBMapCenter->itemText(2), "45.5,9.25,0,Milano");
        EXPECT_EQ(dialogo.CBMapCenter->currentText(), "45.5000000000,9.2500000000,0,");
        // All points gone after the question: one empty row is left.
        RispondiAlMessaggio(IDYES);
        dialogo.SBDelAllPt->click();
        EXPECT_EQ(dialogo.SGPunti->rowCount(), 1);
        EXPECT_EQ(dialogo.SGPunti->item(0, 1), nullptr);
        dialogo.BtChiudi->click();
    });
    Apri();
    EXPECT_EQ(Leggi("MEM_POINTS", "Num"), "0");
    Tabella ancora;
    ASSERT_EQ(ApriTabella(ancora, GlobaliLavoro.CartellaLavori + "ESEMPIO.VEW"), 0);
    int rimasti = 0;
    for (int r = 0; r < ancora.ContaRecord(); ++r)
        rimasti += ancora.Cancellato(r) ? 0 : 1;
    ancora.Abbandona();
    EXPECT_EQ(rimasti, static_cast<int>(utm.size()));
}

} // namespace
