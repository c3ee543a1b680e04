// Compensation and thinning of one section, on tables made here and read back by
// python3-dbfread: the three methods by hand geometry, the refusals that change nothing, and
// the removal of the points of equal slope in its two kinds.
#include "survey/sections/computations/VELSezioniCompensa.h"
#include "survey/sections/computations/VELSezioniOpzAvUgualePendenza.h"

#include "survey/sections/TabelleSezioni.h"

#include "foundation/CADGlobali.h"

namespace {

// Checks the compensation and thinning of a section against distances and slopes worked out by
// hand. The table cases write CAVA_001 afresh, mark its control rows in VL, run the command or the
// function behind it, and read single columns back as text or numbers. The section file and the
// message list in Ui are shared state: a table left open makes the next command refuse the
// section, and old messages must be cleared before the texts of a later call are compared. Dprog
// matters only for sections without plan coordinates, as the others are measured again from Est
// and Nord.
struct RigaControllo {
    double Est, Nord;
    bool Controllo;
    double Dprog = 0;
};

class CompensaTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
    }

    // The control marks need a second pass over the written table: S in VL makes a control row, an
    // empty text an ordinary one. The table must be closed at the end, or the command under test
    // finds it occupied. A failed ASSERT leaves only this helper, so the calling test would go on.
    static void SezioneControlli(const std::vector<RigaControllo>& righe) {
        std::vector<RigaSezioneProva> r;
        for (const RigaControllo& riga : righe)
            r.push_back({QString(), riga.Est, riga.Nord, riga.Dprog, {100}});
        ScriviSezione("CAVA_001", r, 1);
        Tabella t;
        ASSERT_TRUE(t.Apri(Sezione("CAVA_001")));
        for (size_t i = 0; i < righe.size(); ++i)
            ASSERT_TRUE(t.ScriviTesto(int(i), "VL", righe[i].Controllo ? "S" : ""));
        ASSERT_TRUE(t.Chiudi());
    }

    static std::vector<double> Colonna(const char* campo) {
        std::vector<double> valori;
        for (const QString& v : ColonnaSezione("CAVA_001", campo))
            valori.push_back(v.toDouble());
        return valori;
    }

    // Expected values are written to three decimals, so 0.0011 accepts a last digit that is off by
    // one. The sizes are compared first because the loop indexes trovati by the length of attesi.
    static void Vicini(const std::vector<double>& trovati, const std::vector<double>& attesi,
                       const std::string& caso) {
        ASSERT_EQ(trovati.size(), attesi.size()) << caso;
        for (size_t i = 0; i < attesi.size(); ++i)
            EXPECT_NEAR(trovati[i], attesi[i], 0.0011) << caso << " riga " << i;
    }
};

} // namespace

TEST_F(CompensaTest, TreMetodiSuUnaSezione) {
    // DPARZ is the distance to the next row, hence 0 in the last. Point (5, 5) lies 7.071 from
    // both ends: method 2 keeps that, method 1 scales the measured 14.142 down to the chord of 10,
    // and method 0 takes the foot of the perpendicular on the chord, which also falls at 5.
    const struct {
        const char* Caso;
        std::vector<RigaControllo> Righe;
        int Metodo;
        std::vector<double> Dprog, Dparz;
    } casi[] = {
        {"non compensata",
         {{0, 0, true}, {5, 5, false}, {10, 0, true}},
         2,
         {0, 7.071, 14.142},
         {7.071, 7.071, 0}},
        {"proporzionale", {{0, 0, true}, {5, 5, false}, {10, 0, true}}, 1, {0, 5, 10}, {5, 5, 0}},
        {"ortogonale", {{0, 0, true}, {5, 5, false}, {10, 0, true}}, 0, {0, 5, 10}, {5, 5, 0}},
        // A projection before its anchor goes backwards.
        {"ortogonale indietro",
         {{0, 0, true}, {-2, 1, false}, {10, 0, true}},
         0,
         {0, -2, 10},
         {-2, 12, 0}},
        // North-south chord, rows before the first control row, two adjacent control rows.
        {"corda nord-sud",
         {{0, 0, false}, {1, 3, true}, {2, 6, false}, {1, 9, true}, {1, 10, true}},
         0,
         {0, 3.162, 6.162, 9.162, 10.162},
         {3.162, 3, 3, 1, 0}},
        {"proporzionale a tratti",
         {{0, 0, false}, {3, 4, true}, {6, 8, false}, {6, 12, true}},
         1,
         {0, 5, 9.747, 13.544},
         {5, 4.747, 3.797, 0}},
    };
    // In the last case the stretch from control (3, 4) to control (6, 12) measures 5 + 4 = 9
    // against a chord of 8.544, so its steps shrink to 4.747 and 3.797. The 5 before the first
    // control row has no chord to fit and stays as measured.
    for (const auto& caso : casi) {
        SezioneControlli(caso.Righe);
        Ui.Messaggi.clear();
        // The spaces and lower case are deliberate: the name must still reach CAVA_001.
        EseguiCompensazione(" cava_001 ", caso.Metodo);
        EXPECT_TRUE(Testi().isEmpty()) << caso.Caso;
        Vicini(Colonna("DPROG"), caso.Dprog, caso.Caso);
        Vicini(Colonna("DPARZ"), caso.Dparz, caso.Caso);
    }
}

TEST_F(CompensaTest, RifiutiENessunaModifica) {
    // One control row: the section stays re-measured.
    SezioneControlli({{0, 0, true}, {5, 5, false}, {10, 0, false}});
    EseguiCompensazione("CAVA_001", 0);
    EXPECT_EQ(Testi(), QStringList{"Non è possibile eseguire la compensazione"});
    // The rows were written with DPROG 0, so 7.071 and 14.142 can only come from a measurement
    // that is stored although the compensation is refused.
    Vicini(Colonna("DPROG"), {0, 7.071, 14.142}, "un controllo");

    // A section without plan coordinates keeps its distances.
    SezioneControlli({{0, 0, true, 0}, {0, 0, false, 4}, {0, 0, true, 9}});
    const QByteArray senza = ContenutoFile(Sezione("CAVA_001"));
    // All the points are at (0, 0), so measuring from coordinates would turn 0, 4, 9 into zeros.
    // Comparing the whole file shows that no method writes before refusing.
    for (int metodo : {0, 1, 2}) {
        Ui.Messaggi.clear();
        EseguiCompensazione("CAVA_001", metodo);
        EXPECT_EQ(Testi(), QStringList{"Attenzione: la sezione non ha coordinate planimetriche"});
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), senza);
    }
    // The first two control rows coincide, so measured length and chord are both 0 and a plain
    // ratio would be 0/0. The last point must still come out at 4, not at a NaN carried along.
    std::vector<PuntoCompensa> coincidenti{
        {0, 0, true, 0, 0}, {0, 0, false, 0, 0}, {0, 0, true, 0, 4}, {4, 0, true, 4, 0}};
    ASSERT_TRUE(CompensaProporzionale(coincidenti));
    EXPECT_EQ(coincidenti[3].Dprog, 4);

    // A missing section, and one held by another program.
    Ui.Messaggi.clear();
    EseguiCompensazione("CAVA_009", 0);
    EXPECT_EQ(Testi(), QStringList{"La sezione non esiste!"});
    SezioneControlli({{0, 0, true}, {10, 0, true}});
    Tabella occupata;
    // This handle plays the other program and stays open to the end of the test, so both calls
    // below meet it.
    ASSERT_TRUE(occupata.Apri(Sezione("CAVA_001")));
    Ui.Messaggi.clear();
    const EsitoCompensa esito = CompensaSezioneOrtogonale("CAVA_001");
    EXPECT_TRUE(esito.Errore);
    EXPECT_EQ(esito.Messaggio, "Attenzione: impossibile aprire la sezione");
    // The computation says nothing itself: the dialog's Ok tells the user.
    EXPECT_TRUE(Testi().isEmpty());
    EseguiCompensazione("CAVA_001", 0);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile aprire la sezione"});
}

TEST_F(CompensaTest, PuntiConUgualePendenza) {
    // Togliere holds indices into the full lists, unknown elevations included. Slopes 0.1 and 0.2
    // differ at a tolerance of 0.09 and match at 0.1, so the limit itself counts as equal. In the
    // last case 1 and 2 both go, because each point is judged against its initial neighbours, even
    // one that is removed too.
    const struct {
        const char* Caso;
        std::vector<double> Dprog, Quote;
        double Scarto;
        std::vector<int> Togliere;
    } casi[] = {
        {"allineati", {0, 10, 20}, {100, 101, 102}, 0, {1}},
        {"pendenze diverse", {0, 10, 20}, {100, 101, 103}, 0.09, {}},
        {"entro lo scarto", {0, 10, 20}, {100, 101, 103}, 0.1, {1}},
        // A vertical step never matches: both points beside it stay.
        {"gradino", {0, 10, 10, 20}, {100, 101, 105, 106}, 0.01, {}},
        {"quote sconosciute", {0, 5, 10, 20}, {100, QuotaSconosciuta, 101, 102}, 0, {2}},
        {"due punti", {0, 10}, {100, 101}, 1, {}},
        {"sempre i confronti iniziali", {0, 10, 20, 30}, {100, 101, 102, 103}, 0, {1, 2}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(PuntiUgualePendenza(caso.Dprog, caso.Quote, caso.Scarto), caso.Togliere)
            << caso.Caso;

    // Kind 0 deletes the row of B, and A then reaches C with a DPARZ of 20. Kind 1 keeps the row
    // and makes only its QUOTA1 unknown; QUOTA2 stays, as it is not among the models asked for.
    for (int tipo : {0, 1}) {
        ScriviSezione(
            "CAVA_001",
            {{"A", 0, 0, 0, {100, 50}}, {"B", 10, 0, 10, {101, 51}}, {"C", 20, 0, 20, {102, 53}}},
            2);
        ASSERT_TRUE(EliminaPuntiSezione("CAVA_001", {"QUOTA1"}, tipo, 0.01).isEmpty());
        if (tipo == 0) {
            EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTOBC"), (QStringList{"A", "C"}));
            EXPECT_EQ(ColonnaSezione("CAVA_001", "DPARZ"), (QStringList{"20.0", "0.0"}));
        } else {
            EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA1"),
                      (QStringList{"100.0", "999999.999", "102.0"}));
            EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA2"), (QStringList{"50.0", "51.0", "53.0"}));
        }
    }
    // Without plan coordinates the progressive distances stay.
    ScriviSezione("CAVA_001",
                  {{"A", 0, 0, 0, {100}}, {"B", 0, 0, 10, {101}}, {"C", 0, 0, 20, {102}}}, 1);
    ASSERT_TRUE(EliminaPuntiSezione("CAVA_001", {"QUOTA1"}, 0, 0.01).isEmpty());
    // Recomputing from the equal coordinates would give 0 here; DPARZ is instead the difference of
    // the kept distances, and PUNTO is numbered again without a gap.
    EXPECT_EQ(ColonnaSezione("CAVA_001", "DPROG"), (QStringList{"0.0", "20.0"}));
    EXPECT_EQ(ColonnaSezione("CAVA_001", "DPARZ"), (QStringList{"20.0", "0.0"}));
    EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTO"), (QStringList{"1", "2"}));
    // A section held elsewhere is not changed.
    const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
    Tabella occupata;
    ASSERT_TRUE(occupata.Apri(Sezione("CAVA_001")));
    Ui.Messaggi.clear();
    EXPECT_EQ(EliminaPuntiSezione("CAVA_001", {"QUOTA1"}, 0, 0.01),
              "Attenzione: impossibile aprire la sezione");
    // The thinning says nothing itself: the command shows what it returned.
    EXPECT_TRUE(Testi().isEmpty());
    occupata.Abbandona();
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
}
