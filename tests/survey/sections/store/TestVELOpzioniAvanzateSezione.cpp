// The advanced operations on small sections read back by python3-dbfread: delete by
// ranges, amplify and copy with their refusals, the sum of two sections and the import of a
// previous version's file.
#include "survey/sections/store/VELOpzioniAvanzateSezione.h"

#include "survey/sections/TabelleSezioni.h"

namespace {

// Each test writes small sections with ScriviSezione, runs an operation on CAVA_001 through Su and
// then reads the columns back from the closed file. Su owns the open table for the length of one
// operation, so checks on the file belong after it has returned. Sum and import take their second
// source by name or path and not as an open table; SezioneVecchia builds the file for the import.
// Tests of a refusal compare the file's bytes or its rows with those from before. In the expected
// columns 999999.999 stands for an unknown elevation.
class OpzioniAvanzateTest : public TestConSezioni {
  protected:
    // Runs the operation on the section CAVA_001 opened for it, then closes it.
    bool Su(const std::function<bool(Tabella&)>& operazione) {
        Tabella t;
        // EXPECT and not ASSERT, since gtest's ASSERT macros work only in functions that return
        // void.
        EXPECT_TRUE(t.Apri(Sezione("CAVA_001")));
        const bool esito = operazione(t);
        // Closed after a refusal as well, so that the file can be read or rewritten by the lines
        // that follow.
        EXPECT_TRUE(t.Chiudi());
        return esito;
    }
    static QStringList Colonna(const QString& campo) { return ColonnaSezione("CAVA_001", campo); }

    // A previous version's section: a table with the fields its import reads.
    void SezioneVecchia(const QString& file, bool conQuote) {
        QList<DefinizioneCampo> campi{
            {"PUNTO", 'N', 6, 0},     {"PUNTOBC", 'C', 10, 0},    {"EST", 'N', 14, 3},
            {"NORD", 'N', 14, 3},     {"DW", 'N', 10, 3},         {"DPARZ", 'N', 12, 3},
            {"DPROG", 'N', 12, 3},    {"EXP_D_PROG", 'C', 20, 0}, {"EXP_EST", 'C', 20, 0},
            {"EXP_NORD", 'C', 20, 0}, {"VL", 'C', 1, 0},          {"FS", 'C', 1, 0},
            {"CODLN", 'C', 10, 0},    {"NOTA", 'C', 15, 0},       {"OP", 'C', 1, 0}};
        // Leaving out both elevation fields gives the file whose import can only yield unknown
        // values.
        if (conQuote)
            campi << DefinizioneCampo{"QUOTA", 'N', 10, 3}
                  << DefinizioneCampo{"QUOTA_PR", 'N', 10, 3};
        Tabella t;
        ASSERT_TRUE(t.Crea(file, campi));
        // DPROG starts from 0 in this file although East starts at 500. The import test relies on
        // that difference to tell distances measured again from distances merely copied.
        const struct {
            const char* Nome;
            double Est, Dprog, Quota, Progetto;
        } righe[] = {{"V1", 500, 0, 101.5, 100}, {"V2", 504, 4, 102.25, 99.5}};
        for (const auto& r : righe) {
            const int i = t.Aggiungi();
            t.ScriviTesto(i, "PUNTOBC", r.Nome);
            t.ScriviReale(i, "EST", r.Est);
            t.ScriviReale(i, "NORD", 0);
            t.ScriviReale(i, "DPROG", r.Dprog);
            // DW and CODLN have the same value in both rows and are there to be followed through
            // the import.
            t.ScriviReale(i, "DW", 7);
            t.ScriviTesto(i, "CODLN", "BORDO");
            if (conQuote) {
                t.ScriviReale(i, "QUOTA", r.Quota);
                t.ScriviReale(i, "QUOTA_PR", r.Progetto);
            }
        }
        ASSERT_TRUE(t.Chiudi());
    }
};

} // namespace

TEST_F(OpzioniAvanzateTest, CancellaPerIntervalli) {
    const std::vector<RigaSezioneProva> righe{{"A", 50, 0, 0, {10, 10}},
                                              {"B", 100, 0, 50, {10, QuotaSconosciuta}},
                                              {"C", 150, 0, 100, {30, 12}},
                                              {"D", 200, 0, 150, {11, 12}},
                                              {"E", 250, 0, 200, {10, 10}}};
    // A criterion left as {} restricts nothing, and those given must all hold. In the third case A
    // and B are within East 0 to 120 with QUOTA1 at 10, so they go; D has a fitting QUOTA1 of 11
    // but lies at East 200, so it stays.
    const struct {
        CriteriCancellazione Criteri;
        QStringList Restano;
    } casi[] = {
        // East in [100, 200], bounds included; the distances stay as they were.
        {{IntervalloValori{false, 100, 200}, {}, {}, {}}, {"A", "E"}},
        // Every model within [10, 12]: an unknown elevation is out of that range.
        {{{}, {}, IntervalloValori{false, 10, 12}, {"QUOTA1", "QUOTA2"}}, {"B", "C"}},
        // One model only, and with East as well.
        {{IntervalloValori{false, 0, 120}, {}, IntervalloValori{false, 10, 12}, {"QUOTA1"}},
         {"C", "D", "E"}},
        // North 0 everywhere: all go.
        {{{}, IntervalloValori{false, 0, 0}, {}, {}}, {}},
    };
    for (const auto& caso : casi) {
        ScriviSezione("CAVA_001", righe, 2);
        Su([&](Tabella& t) {
            // The returned value is the number of rows deleted: 3 in the first case, where 2 of
            // the 5 remain.
            EXPECT_EQ(CancellaPuntiSezione(t, caso.Criteri), 5 - caso.Restano.size());
            return true;
        });
        EXPECT_EQ(Colonna("PUNTOBC"), caso.Restano);
    }
    // The last case has deleted every row, so the rows are written anew before the distances are
    // checked.
    EXPECT_EQ(Colonna("DPROG"), QStringList{});
    ScriviSezione("CAVA_001", righe, 2);
    CriteriCancellazione est;
    est.Est = IntervalloValori{false, 100, 200};
    Su([&](Tabella& t) { return CancellaPuntiSezione(t, est) == 3; });
    // E keeps 200 although its neighbours B, C and D are gone: deleting does not measure the
    // section again.
    EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "200.0"}));
}

TEST_F(OpzioniAvanzateTest, AmplificaNeiSuoiIntervalli) {
    ScriviSezione("CAVA_001",
                  {{"A", 0, 0, 0, {15, 15}}, {"B", 0, 0, 1, {25, 5}}, {"C", 0, 0, 2, {}}}, 2);
    ModificaQuote modifica;
    modifica.Fattore = 2;
    // The interval limits the factor only, while the addend has none and reaches every known
    // value: 15 gives 15 * 2 + 1 = 31, and 25, outside 10 to 20, gives 25 + 1 = 26. The unknown
    // value of C stays unknown.
    modifica.IntervalloFattore = {false, 10, 20};
    modifica.Addendo = 1;
    EXPECT_TRUE(Su([&](Tabella& t) { return AmplificaQuoteSezione(t, {"QUOTA1"}, modifica); }));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"31.0", "26.0", "999999.999"}));
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"15.0", "5.0", "999999.999"}));
    // Zero: every known value becomes the addend alone.
    modifica = {};
    modifica.Fattore = 0;
    modifica.Addendo = 0.5;
    EXPECT_TRUE(Su([&](Tabella& t) {
        return AmplificaQuoteSezione(t, {"QUOTA1", "QUOTA2"}, modifica);
    }));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"0.5", "0.5", "999999.999"}));
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"0.5", "0.5", "999999.999"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(OpzioniAvanzateTest, UnRisultatoCheNonStaNellaColonnaFermaTutto) {
    // Row 1 gives an acceptable result in both cases and row 2 does not: 150000 * 10 = 1500000 is
    // too wide for the column, and 150000 + 849999.999 lands exactly on 999999.999, which would
    // read as unknown.
    const struct {
        double Fattore, Addendo;
        QString Messaggio;
    } casi[] = {
        {10, 0,
         "Attenzione: il risultato della riga 2 non entra nella colonna QUOTA1! Nessuna quota è "
         "stata modificata"},
        {1, 999999.999 - 150000,
         "Attenzione: il risultato della riga 2 nella colonna QUOTA1 coinciderebbe con la quota "
         "sconosciuta 999999.999! Nessuna quota è stata modificata"},
    };
    for (const auto& caso : casi) {
        ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {15}}, {"B", 0, 0, 1, {150000}}});
        const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
        ModificaQuote modifica;
        modifica.Fattore = caso.Fattore;
        modifica.Addendo = caso.Addendo;
        Ui.Messaggi.clear();
        EXPECT_FALSE(
            Su([&](Tabella& t) { return AmplificaQuoteSezione(t, {"QUOTA1"}, modifica); }));
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        // Equal bytes mean that row 1 was not written either, so every result has to be checked
        // before the first write.
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
    }
}

// A gets 15 + 0.25 = 15.25 in QUOTA2. B has nothing known to copy, so its 2 stays instead of being
// overwritten by the unknown value.
TEST_F(OpzioniAvanzateTest, CopiaSoloLeQuoteNote) {
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {15, 1}}, {"B", 0, 0, 1, {QuotaSconosciuta, 2}}}, 2);
    ModificaQuote modifica;
    modifica.Addendo = 0.25;
    EXPECT_TRUE(Su([&](Tabella& t) { return CopiaQuoteSezione(t, "QUOTA1", "QUOTA2", modifica); }));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"15.0", "999999.999"}));
    EXPECT_EQ(Colonna("QUOTA2"), (QStringList{"15.25", "2.0"}));
}

TEST_F(OpzioniAvanzateTest, SommaDiSezioniSulleProgressive) {
    ScriviSezione("CAVA_001",
                  {{"S0", 0, 0, 0, {100}}, {"S1", 10, 0, 10, {101}}, {"S2", 20, 0, 20, {102}}});
    // With the offset 10 passed below, the distances 0, 5 and 10 become 10, 15 and 20. The first
    // and last meet S1 and S2 and only add their elevations there; 15 meets no row and becomes a
    // new one.
    ScriviSezione("CAVA_002", {{"A0", 0, 0, 0, {1}}, {"A1", 3, 4, 5, {2}}, {"A2", 6, 8, 10, {3}}});
    QStringList nuove;
    EXPECT_TRUE(
        Su([&](Tabella& t) { return SommaSezione(t, "CAVA", "CAVA_001", "CAVA_002", 10, nuove); }));
    // The added elevations go into a new model column, whose name is handed back here.
    EXPECT_EQ(nuove, QStringList{"QUOTA2"});
    const TabellaLetta letti = LeggiDaFuori(Sezione("CAVA_001"));
    EXPECT_EQ(letti.Colonna("PUNTOBC"), (QStringList{"S0", "S1", "", "S2"}));
    EXPECT_EQ(letti.Colonna("DPROG"), (QStringList{"0.0", "10.0", "15.0", "20.0"}));
    // The new row is placed on the line from S1 to S2 by its distance, at East 15 and North 0; the
    // coordinates 3, 4 it had in its own section are not used.
    EXPECT_EQ(letti.Colonna("EST"), (QStringList{"0.0", "10.0", "15.0", "20.0"}));
    EXPECT_EQ(letti.Colonna("NORD"), (QStringList{"0.0", "0.0", "0.0", "0.0"}));
    EXPECT_EQ(letti.Colonna("QUOTA1"), (QStringList{"100.0", "101.0", "999999.999", "102.0"}));
    EXPECT_EQ(letti.Colonna("QUOTA2"), (QStringList{"999999.999", "1.0", "2.0", "3.0"}));
    // PUNTO is numbered again in the new order, the inserted row included.
    EXPECT_EQ(letti.Colonna("PUNTO"), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(OpzioniAvanzateTest, SommaSuUnaSezioneSenzaCoordinateLaStendeLungoEst) {
    // In the second case S lies at East 100 with distance 2, so distance 5 falls at 100 + (5 - 2)
    // = 103 and distance 10 at 108.
    const struct {
        std::vector<RigaSezioneProva> Righe;
        QStringList Est, Nord;
    } casi[] = {
        // No row: the added ones along East from the origin, by their distance.
        {{}, {"0.0", "5.0", "10.0"}, {"0.0", "0.0", "0.0"}},
        // One row with coordinates: along East through it.
        {{{"S", 100, 50, 2, {7}}}, {"100.0", "103.0", "108.0"}, {"50.0", "50.0", "50.0"}},
    };
    for (const auto& caso : casi) {
        ScriviSezione("CAVA_001", caso.Righe);
        ScriviSezione("CAVA_002",
                      {{"A0", 0, 0, 0, {1}}, {"A1", 0, 0, 5, {2}}, {"A2", 0, 0, 10, {3}}});
        QStringList nuove;
        EXPECT_TRUE(Su(
            [&](Tabella& t) { return SommaSezione(t, "CAVA", "CAVA_001", "CAVA_002", 0, nuove); }));
        const QStringList est = Colonna("EST");
        // The last three rows are compared because the second case has four: the added row at
        // distance 0 comes before S. The check on 999999.999 below covers that first row too.
        EXPECT_EQ(est.mid(est.size() - 3), caso.Est);
        EXPECT_EQ(Colonna("NORD").mid(est.size() - 3), caso.Nord);
        EXPECT_FALSE(Colonna("EST").contains("999999.999"));
    }
}

TEST_F(OpzioniAvanzateTest, SommaRifiutataNonCambiaLeRighe) {
    ScriviSezione("CAVA_001", {{"S0", 0, 0, 0, {100}}});
    QStringList nuove;
    // CAVA_009 was not written, so the operation must stop with its message before any sum.
    EXPECT_FALSE(
        Su([&](Tabella& t) { return SommaSezione(t, "CAVA", "CAVA_001", "CAVA_009", 0, nuove); }));
    EXPECT_EQ(Testi(), QStringList{"ATTENZIONE: La sezione specificata non esiste"});
    // An added row whose distance does not fit DPROG: nothing appended.
    ScriviSezione("CAVA_002", {{"A0", 0, 0, 0, {1}}, {"A1", 0, 0, 5, {2}}});
    Ui.Messaggi.clear();
    // An offset of 1e12 makes every added distance too wide for its field; S0 must then be the
    // only row left in the file.
    EXPECT_FALSE(Su(
        [&](Tabella& t) { return SommaSezione(t, "CAVA", "CAVA_001", "CAVA_002", 1e12, nuove); }));
    ASSERT_EQ(Testi().size(), 1);
    EXPECT_TRUE(Testi()[0].startsWith("Errore durante la somma della sezione (2)"));
    EXPECT_EQ(Colonna("PUNTOBC"), QStringList{"S0"});
}

TEST_F(OpzioniAvanzateTest, ImportaUnaSezioneDellaVersionePrecedente) {
    ScriviSezione("CAVA_001", {{"S0", 0, 0, 0, {100}}});
    const QString vecchia = CartellaProgramma + "PS_VECCHIA.dbf";
    SezioneVecchia(vecchia, true);
    QStringList scritte;
    EXPECT_TRUE(Su([&](Tabella& t) {
        // Both model names are empty, so each elevation of the file gets a new model, numbered
        // after the QUOTA1 the section has.
        return ImportaSezioneVelmar8(t, "CAVA", "CAVA_001", vecchia, {}, {}, scritte);
    }));
    EXPECT_EQ(scritte, (QStringList{"QUOTA2", "QUOTA3"}));
    const TabellaLetta letti = LeggiDaFuori(Sezione("CAVA_001"));
    // The imported rows join the row there was, in progressive order, measured again.
    EXPECT_EQ(letti.Colonna("PUNTOBC"), (QStringList{"S0", "V1", "V2"}));
    EXPECT_EQ(letti.Colonna("QUOTA1"), (QStringList{"100.0", "999999.999", "999999.999"}));
    EXPECT_EQ(letti.Colonna("QUOTA2"), (QStringList{"999999.999", "101.5", "102.25"}));
    EXPECT_EQ(letti.Colonna("QUOTA3"), (QStringList{"999999.999", "100.0", "99.5"}));
    EXPECT_EQ(letti.Colonna("DW"), (QStringList{"None", "7.0", "7.0"}));
    EXPECT_EQ(letti.Colonna("CODLN"), (QStringList{"", "BORDO", "BORDO"}));
    // V1 and V2 had 0 and 4 in their own file; measured from S0 at East 0 they become 500 and 504.
    EXPECT_EQ(letti.Colonna("DPROG"), (QStringList{"0.0", "500.0", "504.0"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // Into the existing model, from a file without elevations: unknown.
    ScriviSezione("CAVA_001", {}, 2);
    SezioneVecchia(vecchia, false);
    EXPECT_TRUE(Su([&](Tabella& t) {
        return ImportaSezioneVelmar8(t, "CAVA", "CAVA_001", vecchia, "QUOTA1", {}, scritte);
    }));
    // The list held QUOTA2 and QUOTA3 from the first import: it is replaced by each call, not
    // added to.
    EXPECT_EQ(scritte, (QStringList{"QUOTA1", "QUOTA3"}));
    EXPECT_EQ(Colonna("QUOTA1"), (QStringList{"999999.999", "999999.999"}));
    EXPECT_EQ(Colonna("QUOTA3"), (QStringList{"999999.999", "999999.999"}));
}

TEST_F(OpzioniAvanzateTest, ImportRifiutatoNonCambiaNulla) {
    ScriviSezione("CAVA_001", {{"S0", 0, 0, 0, {100}}}, 2);
    // Taken once for all the cases, since none of them may change the file.
    const QByteArray prima = ContenutoFile(Sezione("CAVA_001"));
    const QString testo = ScriviFile("PS_TESTO.txt", "questa non è una tabella\n");
    const QString vecchia = CartellaProgramma + "PS_VECCHIA.dbf";
    SezioneVecchia(vecchia, true);
    // The cases are a file that is no table, a path with no file, and one model named for both
    // elevations. The last is written in two cases of letters, as the comparison must ignore them.
    const struct {
        QString File, Attuale, Progetto, Messaggio;
    } casi[] = {
        {testo, "", "", "Errore durante l'import della sezione (1)"},
        {CartellaProgramma + "PS_NESSUNA.dbf", "", "",
         "ATTENZIONE: La sezione specificata non esiste"},
        {vecchia, "QUOTA2", "quota2",
         "ATTENZIONE: Non è possibile importare la quota attuale e di progetto sullo stesso "
         "strato/modello"},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        QStringList scritte;
        EXPECT_FALSE(Su([&](Tabella& t) {
            return ImportaSezioneVelmar8(t, "CAVA", "CAVA_001", caso.File, caso.Attuale,
                                         caso.Progetto, scritte);
        }));
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_EQ(ContenutoFile(Sezione("CAVA_001")), prima);
    }
}
