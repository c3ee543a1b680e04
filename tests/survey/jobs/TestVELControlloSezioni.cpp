// The sections check, mode by mode, on small section tables read back by python3-dbfread.
#include "survey/jobs/VELControlloSezioni.h"

#include "support/TabelleLavoro.h"

namespace {

// The tests fill rows by position, so the order of these fields is part of their data: name, East,
// North, partial distance, progressive, elevation, then the four expressions. In {"", 0, 0, 0,
// 2.5} the 2.5 is therefore the progressive.
struct RigaSezione {
    QString Punto;
    double Est = 0, Nord = 0, Dparz = 0, Dprog = 0;
    // A row given without an elevation holds the unknown marker rather than 0, which would count
    // as a real height.
    double Quota = QuotaSconosciuta;
    QString EspEst = {}, EspNord = {}, EspProg = {}, EspQuota = {};
};

// Keeps one section file on disk beside the job's points. Righe writes it, Controlla runs the
// check on it, and Colonna and Letti read it back from outside, so the expectations concern what
// reached the file and not what the open table held.
class ControlloSezioniTest : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        // P1 and P2 are 5 metres apart (a 3-4-5 step). P3 has no elevation.
        Punti({{"P1", 100, 50, {10}}, {"P2", 103, 54, {11}}, {"P3", 109, 62}});
    }

    static QString Sezione() { return GlobaliLavoro.CartellaLavori + "CAVA_001.vez"; }

    // A failed ASSERT in here returns from Righe alone; the calling test goes on.
    static void Righe(const std::vector<RigaSezione>& righe) {
        // The loops below call this again on the same path, so the new table has to replace the
        // rows of the run before.
        ASSERT_EQ(CreaTabellaDaStruct("SINGOLA_SEZ", Sezione()), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(Sezione()));
        for (const RigaSezione& r : righe) {
            const int i = t.Aggiungi();
            t.ScriviTesto(i, "PUNTOBC", r.Punto);
            t.ScriviReale(i, "EST", r.Est);
            t.ScriviReale(i, "NORD", r.Nord);
            t.ScriviReale(i, "DPARZ", r.Dparz);
            t.ScriviReale(i, "DPROG", r.Dprog);
            t.ScriviReale(i, "QUOTA1", r.Quota);
            t.ScriviTesto(i, "EXP_EST", r.EspEst);
            t.ScriviTesto(i, "EXP_NORD", r.EspNord);
            t.ScriviTesto(i, "EXP_D_PROG", r.EspProg);
            t.ScriviTesto(i, "E_QUOTA1", r.EspQuota);
        }
        ASSERT_TRUE(t.Chiudi());
    }

    // Closes the table before returning, because the readers below open the file on their own. It
    // uses EXPECT since ASSERT cannot stand in a function that returns a value.
    int Controlla(int modo, bool unisci = true) {
        Tabella t;
        EXPECT_TRUE(t.Apri(Sezione()));
        const int risultato = ControllaSezioni(modo, "CAVA", t, Errori, unisci);
        EXPECT_TRUE(t.Chiudi());
        return risultato;
    }

    static QStringList Colonna(const char* campo) { return ColonnaDaFuori(Sezione(), campo); }
    static TabellaLetta Letti() { return LeggiDaFuori(Sezione()); }
};

} // namespace

TEST_F(ControlloSezioniTest, ProgressiveParzialiENumeriDalleCoordinate) {
    // 0, 3 and 7 metres along a line (3-4-5 steps).
    Righe({{"", 100, 50}, {"", 101.8, 52.4}, {"", 104.2, 55.6}});
    EXPECT_EQ(Controlla(2), 0);
    EXPECT_EQ(Errori, QStringList{"Controllo sezioni:"});
    const TabellaLetta letti = Letti();
    EXPECT_EQ(letti.Colonna("DPROG"), (QStringList{"0.0", "3.0", "7.0"}));
    // A partial distance sits on the row where its stretch begins: 3 on the first, 4 on the
    // second, and 0 on the last, which has no next row.
    EXPECT_EQ(letti.Colonna("DPARZ"), (QStringList{"3.0", "4.0", "0.0"}));
    EXPECT_EQ(letti.Colonna("PUNTO"), (QStringList{"1", "2", "3"}));
}

TEST_F(ControlloSezioniTest, DaPuntiDellArchivio) {
    // The lower-case name with a leading blank must still find P1.
    Righe({{" p1"}, {"PX", 1, 1, 0, 0, 99}, {"P2"}});
    EXPECT_EQ(Controlla(1), 1);
    EXPECT_EQ(Errori, (QStringList{"Controllo sezioni:", "Punto PX non trovato alla riga 2"}));
    // PX keeps its values; P1 and P2 take theirs from the archive.
    const TabellaLetta letti = Letti();
    // The mark goes on the row whose name was not found. The message counts rows from 1, so the
    // second row is "riga 2".
    EXPECT_EQ(letti.Colonna("TMP"), (QStringList{"", "1", ""}));
    EXPECT_EQ(letti.Colonna("PUNTOBC"), (QStringList{"p1", "PX", "P2"}));
    EXPECT_EQ(letti.Colonna("QUOTA1"), (QStringList{"10.0", "99.0", "11.0"}));
    EXPECT_EQ(letti.Colonna("EST"), (QStringList{"100.0", "1.0", "103.0"}));
    EXPECT_EQ(letti.Colonna("NORD"), (QStringList{"50.0", "1.0", "54.0"}));
}

// Rows at 0, 0 count as having no coordinates. The one placed row, 100, 50 at progressive 3, fixes
// the line, which runs along East: 100 + (0 - 3) = 97 and 100 + (7 - 3) = 104, with North staying
// 50.
TEST_F(ControlloSezioniTest, UnaSolaRigaConCoordinateDaLaDirezioneEst) {
    // The same progressives 0, 3 and 7 reach the check in three ways: as partials 3 and 4 to add
    // up, as written values, and as expressions (1+2 and 10-3).
    const struct {
        int Modo;
        std::vector<RigaSezione> Righe;
    } casi[] = {
        {3, {{"", 0, 0, 3}, {"", 100, 50, 4}, {"", 0, 0, 0}}},
        {4, {{"", 0, 0, 0, 0}, {"", 100, 50, 0, 3}, {"", 0, 0, 0, 7}}},
        {6,
         {{"", 0, 0, 0, 0, QuotaSconosciuta, "", "", "0"},
          {"", 100, 50, 0, 0, QuotaSconosciuta, "", "", "1+2"},
          {"", 0, 0, 0, 0, QuotaSconosciuta, "", "", "10-3"}}},
    };
    for (const auto& caso : casi) {
        Righe(caso.Righe);
        Errori = {};
        EXPECT_EQ(Controlla(caso.Modo), 0);
        const TabellaLetta letti = Letti();
        EXPECT_EQ(letti.Colonna("EST"), (QStringList{"97.0", "100.0", "104.0"})) << caso.Modo;
        EXPECT_EQ(letti.Colonna("NORD"), (QStringList{"50.0", "50.0", "50.0"})) << caso.Modo;
        EXPECT_EQ(letti.Colonna("DPROG"), (QStringList{"0.0", "3.0", "7.0"})) << caso.Modo;
    }
}

// North is 0 in every row, and the Easts entered, 5 and 8, are not kept: the rows are placed from
// 0 at the running sum of the partials, 0, 3 and 7.
TEST_F(ControlloSezioniTest, DistanzeParzialiSuUnSoloAsseSiRidispongonoVersoEst) {
    Righe({{"", 5, 0, 3}, {"", 8, 0, 4}, {"", 0, 0, 0}});
    EXPECT_EQ(Controlla(3), 0);
    const TabellaLetta letti = Letti();
    EXPECT_EQ(letti.Colonna("EST"), (QStringList{"0.0", "3.0", "7.0"}));
    EXPECT_EQ(letti.Colonna("NORD"), (QStringList{"0.0", "0.0", "0.0"}));
}

TEST_F(ControlloSezioniTest, RigheSenzaCoordinateSullaRettaDelleVicine) {
    // Between two known rows, and after the last two (the one filled just before counts).
    Righe({{"", 100, 100, 0, 0}, {"", 0, 0, 0, 2.5}, {"", 103, 104, 0, 5}, {"", 0, 0, 0, 10}});
    EXPECT_EQ(Controlla(4), 0);
    const TabellaLetta letti = Letti();
    // Progressive 2.5 is halfway from 0 to 5, hence 101.5. The last row continues the slope from
    // 101.5 to 103 over 2.5 metres, 0.6 a metre: 103 + 5 * 0.6 = 106. North does the same at 0.8 a
    // metre.
    EXPECT_EQ(letti.Colonna("EST"), (QStringList{"100.0", "101.5", "103.0", "106.0"}));
    EXPECT_EQ(letti.Colonna("NORD"), (QStringList{"100.0", "102.0", "104.0", "108.0"}));
    EXPECT_EQ(letti.Colonna("DPROG"), (QStringList{"0.0", "2.5", "5.0", "10.0"}));
}

TEST_F(ControlloSezioniTest, EspressioniDelleCoordinateEDelleQuote) {
    Righe({{"", 0, 0, 0, 0, 5, "10+2", "3-1", "", "100+0.5"},
           {"", 7, 7, 0, 0, 6, "abc", "", "", "x"}});
    EXPECT_EQ(Controlla(5), 0);
    // What does not evaluate leaves its column as it was.
    const TabellaLetta letti = Letti();
    // An empty expression leaves its column alone too: the second row has none for North and keeps
    // 7.
    EXPECT_EQ(letti.Colonna("EST"), (QStringList{"12.0", "7.0"}));
    EXPECT_EQ(letti.Colonna("NORD"), (QStringList{"2.0", "7.0"}));
    EXPECT_EQ(letti.Colonna("QUOTA1"), (QStringList{"100.5", "6.0"}));
}

// B and C share progressive 5, and C's elevation alone decides whether they become one row.
TEST_F(ControlloSezioniTest, RigheAllaStessaProgressiva) {
    const struct {
        double Quota;
        QStringList Nomi, Quote;
    } casi[] = {
        // Two known elevations that differ keep both rows.
        {101, {"A", "B", "C", "D"}, {"1.0", "100.0", "101.0", "3.0"}},
        // The same, or one unknown: the later row stays with the earlier name and elevation.
        {100, {"A", "B", "D"}, {"1.0", "100.0", "3.0"}},
        {QuotaSconosciuta, {"A", "B", "D"}, {"1.0", "100.0", "3.0"}},
    };
    for (const auto& caso : casi) {
        const std::vector<RigaSezione> righe{{"A", 0, 0, 0, 0, 1},
                                             {"B", 0, 0, 0, 5, 100},
                                             {"C", 0, 0, 0, 5, caso.Quota},
                                             {"D", 0, 0, 0, 9, 3}};
        Righe(righe);
        {
            Tabella t;
            ASSERT_TRUE(t.Apri(Sezione()));
            // Record 1 is B, the earlier of the two rows at progressive 5.
            t.ScriviTesto(1, "FS", "i");
            ASSERT_TRUE(t.Chiudi());
        }
        EXPECT_EQ(Controlla(4), 0);
        const TabellaLetta letti = Letti();
        EXPECT_EQ(letti.Colonna("PUNTOBC"), caso.Nomi);
        EXPECT_EQ(letti.Colonna("QUOTA1"), caso.Quote);
        // The numbers are given after the merge, so three remaining rows read 1 to 3 without a
        // gap.
        EXPECT_EQ(letti.Colonna("PUNTO"),
                  (QStringList{"1", "2", "3", "4"}.mid(0, caso.Nomi.size())));
        // The row at this place reads "I" after a merge; where both rows stay, B keeps its "i".
        EXPECT_EQ(letti.Colonna("FS")[1], caso.Nomi.size() == 3 ? "I" : "i");
        // Without merging every row stays.
        Righe(righe);
        // This holds for equal elevations as well, which the run above merged.
        EXPECT_EQ(Controlla(4, false), 0);
        EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"A", "B", "C", "D"}));
    }
}

TEST_F(ControlloSezioniTest, SezioneVuotaRestaVuota) {
    Righe({});
    EXPECT_EQ(Controlla(2), 0);
    EXPECT_EQ(Errori, QStringList{"Controllo sezioni:"});
    EXPECT_TRUE(Colonna("PUNTO").isEmpty());
}

TEST_F(ControlloSezioniTest, ArchivioDeiPuntiMancante) {
    Righe({{"P1", 0, 0, 0, 5}, {"P2", 0, 0, 0, 1}});
    ASSERT_TRUE(QFile::remove(File(".vew")));
    // The missing archive stops mode 1 before it changes the section: the progressives below are
    // still 5 and 1 as written.
    EXPECT_EQ(Controlla(1), -1);
    EXPECT_EQ(Testi(), (QStringList{"File " + File(".vew") + " non trovato !",
                                    "Attenzione: impossibile aprire il database della sezione"}));
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"5.0", "1.0"}));
}

TEST_F(ControlloSezioniTest, UnModelloCheIPuntiNonHannoFermaIlControllo) {
    Righe({{"P1", 0, 0, 0, 0}});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(Sezione()));
        // The section is given a second model while the points have only QUOTA1. The call answers
        // -2 here, and the check then stops at QUOTA2 with the same result.
        ASSERT_EQ(AggiungiModelloSezione(t, "CAVA", 2, "CAVA_001", QuotaSconosciuta), -2);
    }
    EXPECT_EQ(Controlla(1), -2);
    ASSERT_EQ(Errori.size(), 4);
    EXPECT_EQ(Errori[1], "Attenzione: errore imprevisto durante il controllo delle sezioni");
    EXPECT_EQ(Errori[2],
              "(Lo strato/modello QUOTA2 della sezione non esiste nell'archivio dei punti)");
    EXPECT_EQ(Errori[3], "Non è possibile completare il controllo");
    // What was written before the fault stays: P1's place.
    EXPECT_EQ(Colonna("EST"), QStringList{"100.0"});
}

TEST_F(ControlloSezioniTest, SoloLaRicercaDeiPuntiAprePuntiDelLavoro) {
    // The points table held elsewhere: mode 2 measures all the same, mode 1 says so.
    Tabella occupata;
    // This table has to stay open until the end of the test, since holding it is what makes the
    // check's own opening fail.
    ASSERT_TRUE(occupata.Apri(File(".vew")));
    Righe({{"", 100, 50, 0, 7}, {"", 103, 54, 0, 9}});
    EXPECT_EQ(Controlla(2), 0);
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0"}));
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(Controlla(1), -1);
    // The file exists this time, so the "non trovato" message of a missing archive does not come
    // first.
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire il database della sezione"});
}

TEST_F(ControlloSezioniTest, LaRicercaDeiPuntiTogleLeMarcheDiPrima) {
    Righe({{"P1"}, {"P9", 1, 1, 0, 0, 99}});
    EXPECT_EQ(Controlla(1), 1);
    EXPECT_EQ(Errori.last(), "Punto P9 non trovato alla riga 2");
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", "1"}));
    // A mode that looks nothing up keeps the mark.
    EXPECT_EQ(Controlla(2), 0);
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", "1"}));
    // Adds the missing point to the archive, so the same section now resolves: the mark goes and
    // 12 replaces the row's own 99.
    Punti({{"P9", 106, 58, {12}}});
    Errori = {};
    EXPECT_EQ(Controlla(1), 0);
    EXPECT_EQ(Colonna("TMP"), (QStringList{"", ""}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"10.0", "12.0"}));
}

TEST_F(ControlloSezioniTest, UnNomeTrovaIlPrimoPuntoVivo) {
    // Two points named p4: the first is deleted, the second live; P5 twice, the first wins.
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vew")));
        ScriviPunti(
            t,
            {{"p4", 1, 1, {1}}, {" P4 ", 200, 0, {4}}, {"P5", 300, 0, {5}}, {"p5", 400, 0, {6}}});
        // P1, P2 and P3 from SetUp are records 0 to 2, so record 3 is the first p4.
        ASSERT_TRUE(t.Cancella(3));
        ASSERT_TRUE(t.Chiudi());
    }
    Righe({{"P4"}, {"p5 "}});
    EXPECT_EQ(Controlla(1), 0);
    EXPECT_EQ(Colonna("EST"), (QStringList{"200.0", "300.0"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"4.0", "5.0"}));
}
