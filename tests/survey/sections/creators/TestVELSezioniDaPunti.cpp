// One pick of the input of a section from job points, on job CAVA: the row it appends, the
// trace segment it draws, and the picks that append nothing.
#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/creators/VELSezioniDaPunti.h"

namespace {

// Fixture for picks on a section table. A test writes a section, opens it as a Tabella, passes it
// with a position and the previous pick to AggiungiPuntoSezione, then compares the returned
// outcome, the updated pick, the messages and the stored columns.
class PresaSezioneTest : public TestConSezioni {
  protected:
    void SetUp() override {
        // The override hides the base set-up, so it has to be called by hand before the job's
        // points are written.
        TestConSezioni::SetUp();
        Punti({{"P1", 10, 20, {100}}, {"P2", 13, 24, {101}}});
    }
};

TEST_F(PresaSezioneTest, OgniPresaAggiungeIlPuntoDelLavoroETracciaDallaRigaPrima) {
    const struct {
        const char* Caso;
        QString RigaPrima;        // PUNTOBC of the row already there, none when empty
        UltimaPresaSezione Prima; // the previous pick
        double Est, Nord;
        EsitoPresaSezione Esito;
        std::vector<SegmentoTraccia> Traccia;
    } casi[] = {
        {"prima presa", "", {}, 13, 24, EsitoPresaSezione::Aggiunta, {}},
        {"dal punto della riga prima",
         "P1",
         {7, 8, true},
         13,
         24,
         EsitoPresaSezione::Aggiunta,
         {{10, 20, 13, 24}}},
        {"punto della riga prima non più nel lavoro: dalla presa prima",
         "X9",
         {7, 8, true},
         13,
         24,
         EsitoPresaSezione::Aggiunta,
         {{7, 8, 13, 24}}},
        {"nessun punto lì", "P1", {7, 8, true}, 13.0001, 24, EsitoPresaSezione::Ignorata, {}},
    };
    for (const auto& c : casi) {
        StatoCAD.ListaEntita.clear();
        Ui.Messaggi.clear();
        std::vector<RigaSezioneProva> righe;
        // The row's own position is (1, 1) while P1 lies at (10, 20) in the job. A trace expected
        // from (10, 20) therefore proves that the start is looked up in the points by name, not
        // taken from the row.
        if (!c.RigaPrima.isEmpty())
            righe.push_back({c.RigaPrima, 1, 1, 0, {50, 60}});
        ScriviSezione("CAVA_001", righe, 2);
        Tabella sezione;
        ASSERT_TRUE(sezione.Apri(Sezione("CAVA_001")));
        // A copy, because the call updates the pick and the cases are const.
        UltimaPresaSezione ultima = c.Prima;
        EXPECT_EQ(AggiungiPuntoSezione(sezione, "CAVA", c.Est, c.Nord, ultima), c.Esito) << c.Caso;
        ASSERT_TRUE(sezione.Chiudi());
        // The pick is remembered even when it was ignored: after the last case it holds 13.0001,
        // although no point was found there.
        EXPECT_TRUE(ultima.Presente) << c.Caso;
        EXPECT_EQ(ultima.Est, c.Est) << c.Caso;
        EXPECT_EQ(TracciaProvvisoria(), c.Traccia) << c.Caso;
        const QStringList nomi = ColonnaSezione("CAVA_001", "PUNTOBC");
        if (c.Esito != EsitoPresaSezione::Aggiunta) {
            // An ignored pick leaves the row count as it was. The checks after the continue read
            // the appended row, which this case does not have.
            EXPECT_EQ(nomi.size(), qsizetype(righe.size())) << c.Caso;
            EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile trovare il punto\n"
                                           "(13.0001,24.0000)"})
                << c.Caso;
            continue;
        }
        EXPECT_TRUE(Testi().isEmpty()) << c.Caso;
        EXPECT_EQ(nomi.last(), "P2") << c.Caso;
        // The job's model in QUOTA1; QUOTA2, which the points table lacks, unknown.
        EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA1").last(), "101.0") << c.Caso;
        EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA2").last(), "999999.999") << c.Caso;
        EXPECT_EQ(ColonnaSezione("CAVA_001", "EST").last(), "13.0") << c.Caso;
    }
}

TEST_F(PresaSezioneTest, SenzaArchivioDeiPuntiLaPresaNonAggiungeNulla) {
    ScriviSezione("CAVA_001", {}, 1);
    ASSERT_TRUE(QFile::remove(File(".vew")));
    Tabella sezione;
    ASSERT_TRUE(sezione.Apri(Sezione("CAVA_001")));
    UltimaPresaSezione ultima;
    // P1 lies exactly at (10, 20), so the refusal comes from the removed archive and not from a
    // missed point, as the different message confirms.
    EXPECT_EQ(AggiungiPuntoSezione(sezione, "CAVA", 10, 20, ultima), EsitoPresaSezione::Ignorata);
    EXPECT_EQ(sezione.ContaRecord(), 0);
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile accedere all'archivio dei punti"});
}

} // namespace
