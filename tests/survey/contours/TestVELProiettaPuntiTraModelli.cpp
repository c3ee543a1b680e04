#include "survey/contours/VELProiettaPuntiTraModelli.h"

#include "QuadratoProva.h"

#include "platform/FileIni.h"
#include "support/TabelleLavoro.h"
#include "survey/contours/VELProiettaPolDTM.h"

namespace {

// Points (5,5) and (20,20) known in QUOTA1, the second also in QUOTA2; QUOTA2's TIN is the
// square (0,0)-(10,10) at 100 with corner (10,10) at 110.
class TraModelliTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
        Punti({{"1", 5, 5, {50}}, {"2", 20, 20, {60, 7}}, {"3", 3, 3, {}}});
        ScriviQuadratoProva(File(".vet"), "QUOTA2");
        Descrizione(0, "Rilievo del 2024");
    }

    static void Descrizione(int riga, const QString& testo) {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        ASSERT_TRUE(t.ScriviTesto(riga, "DESCRIZION", testo));
        ASSERT_TRUE(t.Chiudi());
    }

    static void Scelte(const QString& base, const QString& rife, bool solo) {
        ScriviImpostazioniProiezione({solo, base, rife});
    }

    static double Quota(int riga, const char* colonna) {
        return RecordDaFuori(File(".vew"))[riga][colonna].toDouble();
    }
};

} // namespace

TEST_F(TraModelliTest, ProiettaINotiDentroLasciaQuelliFuoriELeDescrizioni) {
    Scelte("QUOTA1", "QUOTA2", false);
    EXPECT_EQ(EseguiProiezioneTraModelli(), 1);
    EXPECT_DOUBLE_EQ(Quota(0, "QUOTA2"), 100);
    EXPECT_DOUBLE_EQ(Quota(1, "QUOTA2"), 7);
    EXPECT_DOUBLE_EQ(Quota(2, "QUOTA2"), QuotaSconosciuta);
    EXPECT_EQ(RecordDaFuori(File(".vew"))[0]["DESCRIZION"], "Rilievo del 2024");
    ASSERT_FALSE(Testi().isEmpty());
    EXPECT_EQ(Testi()[0], "Attenzione: 1 punti sono fuori dai triangoli di QUOTA2: la loro quota "
                          "in QUOTA2 non è stata modificata");
    EXPECT_EQ(FileIni(File(".VEN")).LeggiTesto("PROIEZIONI", "1", ""), "QUOTA2");
    EXPECT_TRUE(CercaEliminaProiezioni(false));
    // The removal puts exactly the projected value back to unknown.
    EXPECT_TRUE(CercaEliminaProiezioni(true));
    EXPECT_DOUBLE_EQ(Quota(0, "QUOTA2"), QuotaSconosciuta);
    EXPECT_DOUBLE_EQ(Quota(1, "QUOTA2"), 7);
    EXPECT_DOUBLE_EQ(Quota(0, "QUOTA1"), 50);
    EXPECT_EQ(RecordDaFuori(File(".vew"))[0]["DESCRIZION"], "Rilievo del 2024");
    EXPECT_FALSE(CercaEliminaProiezioni(false));
}

TEST_F(TraModelliTest, SoloSconosciuteLasciaIValoriNoti) {
    Punti({{"4", 8, 6, {50, 33}}});
    Scelte("QUOTA1", "QUOTA2", true);
    EXPECT_EQ(EseguiProiezioneTraModelli(), 1);
    EXPECT_DOUBLE_EQ(Quota(0, "QUOTA2"), 100);
    EXPECT_DOUBLE_EQ(Quota(3, "QUOTA2"), 33);
    Scelte("QUOTA1", "QUOTA2", false);
    EXPECT_EQ(EseguiProiezioneTraModelli(), 2);
    EXPECT_DOUBLE_EQ(Quota(3, "QUOTA2"), 104);
}

TEST_F(TraModelliTest, LeVecchieMarcheSonoRiconosciuteESvuotate) {
    Descrizione(2, "Proiez QUOTA1");
    Descrizione(1, "Proiez QUOTA9");
    EXPECT_TRUE(CercaEliminaProiezioni(false));
    EXPECT_TRUE(CercaEliminaProiezioni(true));
    const auto letti = RecordDaFuori(File(".vew"));
    EXPECT_EQ(letti[2]["DESCRIZION"], "");
    EXPECT_EQ(letti[1]["DESCRIZION"], "");
    EXPECT_DOUBLE_EQ(Quota(1, "QUOTA1"), 60);
    EXPECT_DOUBLE_EQ(Quota(2, "QUOTA1"), QuotaSconosciuta);
}

TEST_F(TraModelliTest, ErroriConUnSoloMessaggio) {
    Scelte("QUOTA2", "QUOTA1", false);
    Punti({});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        for (int r = 0; r < t.ContaRecord(); ++r)
            ASSERT_TRUE(t.ScriviReale(r, "QUOTA2", QuotaSconosciuta));
        ASSERT_TRUE(t.Chiudi());
    }
    EXPECT_EQ(EseguiProiezioneTraModelli(), -1);
    Scelte("QUOTA1", "QUOTA1", false);
    EXPECT_EQ(EseguiProiezioneTraModelli(), -1);
    Scelte("QUOTA2", "QUOTA1", false);
    Scelte("QUOTA1", "QUOTA3", false);
    EXPECT_EQ(EseguiProiezioneTraModelli(), -1);
    EXPECT_EQ(Testi(), (QStringList{"Non sono presenti quote su cui proiettare",
                                    "Triangoli in QUOTA3 non presenti"}));
}
