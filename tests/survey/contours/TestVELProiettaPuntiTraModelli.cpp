#include "survey/contours/VELProiettaPuntiTraModelli.h"

#include "QuadratoProva.h"

#include "platform/FileIni.h"
#include "support/TabelleLavoro.h"
#include "survey/contours/VELProiettaPolDTM.h"
#include "survey/dtm/VELElaboraTriangoli.h"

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

namespace {

// QUOTA2 the square (0,0)-(10,10) on the plane z = 100 + x + 2y, QUOTA1 the square
// (-5,-5)-(15,15) at 50 around it, and (4,3) known in QUOTA1 alone; each model bounded and
// triangulated.
class TraModelliTriangolatiTest : public TraModelliTest {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
        const double x = QuotaSconosciuta;
        Punti({{"A", 0, 0, {x, 100}},
               {"B", 10, 0, {x, 110}},
               {"C", 10, 10, {x, 130}},
               {"D", 0, 10, {x, 120}},
               {"E", 4, 3, {50}},
               {"P", -5, -5, {50}},
               {"Q", 15, -5, {50}},
               {"R", 15, 15, {50}},
               {"S", -5, 15, {50}}});
        Linee({{"P", "Q", "C", "QUOTA1"},
               {"Q", "R", "C", "QUOTA1"},
               {"R", "S", "C", "QUOTA1"},
               {"S", "P", "C", "QUOTA1"},
               {"A", "B", "C", "QUOTA2"},
               {"B", "C", "C", "QUOTA2"},
               {"C", "D", "C", "QUOTA2"},
               {"D", "A", "C", "QUOTA2"}});
        ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
        ASSERT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA2"}).size(), 2);
        Scelte("QUOTA1", "QUOTA2", false);
    }
};

} // namespace

// The projection and the removal of projections made with each file step in the jobs folder
// failing in turn: the job is all as before or all as after, and after holds every model's
// triangles as a run of their own over the new points makes them.
TEST_F(TraModelliTriangolatiTest, UnGuastoAOgniPassoLasciaPuntiETriangoliTuttiPrimaOTuttiDopo) {
    const QString cartella = GlobaliLavoro.CartellaLavori;
    GuastoAOgniPasso("CAVA", [] { return EseguiProiezioneTraModelli() == 1; });
    EXPECT_NEAR(Quota(4, "QUOTA2"), 110, 1e-9);
    EXPECT_EQ(FileIni(File(".VEN")).LeggiTesto("PROIEZIONI", "E", ""), "QUOTA2");
    const auto proiettati = RigheModelliDaFuori(File(".vet"), {"QUOTA2"});
    EXPECT_EQ(proiettati.size(), 4) << "the new point joins the reference model's triangles";
    const QMap<QString, QByteArray> dopoProiezione = ContenutoCartella(cartella);
    const auto triangoli = RecordDaFuori(File(".vet"));
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    EXPECT_EQ(RecordDaFuori(File(".vet")), triangoli);

    RipristinaCartella(cartella, dopoProiezione);
    GuastoAOgniPasso("CAVA", [] { return CercaEliminaProiezioni(true); });
    EXPECT_DOUBLE_EQ(Quota(4, "QUOTA2"), QuotaSconosciuta);
    EXPECT_FALSE(FileIni(File(".VEN")).EsisteSezione("PROIEZIONI"));
    EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA2"}).size(), 2);
    const auto tolti = RecordDaFuori(File(".vet"));
    ASSERT_EQ(EseguiTriangolazione(-2), ElaborazioneFinita);
    EXPECT_EQ(RecordDaFuori(File(".vet")), tolti);
}

// Esc during the triangulation: nothing of the projection is written, and the user is told so.
TEST_F(TraModelliTriangolatiTest, EscNellaTriangolazioneLasciaIlLavoroComEra) {
    EscNellaTriangolazione([] { EXPECT_EQ(EseguiProiezioneTraModelli(), -1); },
                           "Quote non modificate: il lavoro non è cambiato");
}

// A projection whose program stops, as a kill stops it, just after the commit record is
// written: opening the job finishes it, the point projected with the model's new triangles.
TEST_F(TraModelliTriangolatiTest, FermataDopoIlRegistroSiCompletaConITriangoli) {
    InterrottaDopoIlRegistro("CAVA", [] { EseguiProiezioneTraModelli(); });
    EXPECT_NEAR(Quota(4, "QUOTA2"), 110, 1e-9);
    EXPECT_EQ(RigheModelliDaFuori(File(".vet"), {"QUOTA2"}).size(), 4);
}
