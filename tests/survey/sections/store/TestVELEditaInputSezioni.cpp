// The section editor's columns and titles, its status line, the renaming of a model, its
// settings and the grid model's cells, on a job CAVA of the jobs archive.
#include "survey/sections/store/VELEditaInputSezioni.h"

#include "platform/FileIni.h"
#include "platform/SostituzioneFile.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/sections/TabelleSezioni.h"
#include "survey/sections/store/ModelloSezione.h"

#include <QColor>
#include <QFont>

namespace {

// The fixture makes every test start from a job already entered in the archive and from a section
// register (.veg) created out of the GRUPPO_SEZ definition. The tests of columns, titles and
// status line compare plain returned values. Those of the renaming and of the grid write a section
// CAVA_001, open it as a Tabella and hand that table to the code, so test and code work on the
// same open rows. Messages pile up in Ui.Messaggi, which is why a step that checks its own message
// clears the list first.
class EditaInputSezioniTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        // Needs the job set up by the two calls before it. Being an ASSERT, a failure here is
        // fatal and gtest then skips the test body.
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
    }
};

} // namespace

TEST_F(EditaInputSezioniTest, LeColonneDiOgniPagina) {
    // The gap at QUOTA2 is deliberate input: the model columns must follow the list passed in, not
    // a count from 1 to n.
    const QStringList m{"QUOTA1", "QUOTA3"};
    // Where a page has model columns, each model of the list gives one, in list order; pages 5 and
    // 6 turn them into their E_ expression columns, and page 1 and TagInputDaPunti have none.
    const struct {
        int Pagina;
        QStringList Colonne;
    } casi[] = {
        {0,
         {"PUNTO", "PUNTOBC", "DPROG", "DPARZ", "QUOTA1", "QUOTA3", "VL", "FS", "CODLN", "OP",
          "EST", "NORD", "NOTA"}},
        {1, {"PUNTO", "PUNTOBC", "VL", "FS", "CODLN"}},
        {TagInputDaPunti, {"PUNTO", "PUNTOBC", "VL", "FS", "CODLN"}},
        {2, {"PUNTO", "EST", "NORD", "QUOTA1", "QUOTA3", "VL", "FS", "CODLN"}},
        {3, {"PUNTO", "DPARZ", "QUOTA1", "QUOTA3", "VL", "FS", "CODLN"}},
        {4, {"PUNTO", "DPROG", "QUOTA1", "QUOTA3", "VL", "FS", "CODLN"}},
        {5, {"PUNTO", "EXP_EST", "EXP_NORD", "E_QUOTA1", "E_QUOTA3", "VL", "FS", "CODLN"}},
        {6, {"PUNTO", "EXP_D_PROG", "E_QUOTA1", "E_QUOTA3", "VL", "FS", "CODLN"}},
        {TagCancellaPunti,
         {"PUNTO", "EST", "NORD", "QUOTA1", "QUOTA3", "DPARZ", "DPROG", "VL", "FS", "CODLN"}},
        {TagCopiaStrato,
         {"PUNTO", "EST", "NORD", "QUOTA1", "QUOTA3", "DPARZ", "DPROG", "VL", "FS", "CODLN"}},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(ColonneSezione(caso.Pagina, m), caso.Colonne) << caso.Pagina;
    // These codes must lead to the same tags that serve as pages in the last two cases above, or
    // an operation would show another one's columns.
    EXPECT_EQ(TagOperazioneAvanzata(254), TagCancellaPunti);
    EXPECT_EQ(TagOperazioneAvanzata(250), TagCopiaStrato);
}

TEST_F(EditaInputSezioniTest, ITitoliDalleImpostazioniEDaiNomiDeiModelli) {
    // QUOTA1 has a name and QUOTA2 an empty one, so both ways to a title are taken: "Terreno" and
    // "Espr. Terreno" from the name, "QUOTA2" and "Espr. QUOTA2" from the field itself.
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    ASSERT_TRUE(ScriviNomeModello("CAVA", "", "QUOTA2"));
    // This setting replaces the title of EST alone: the expected list has "E" there, while EXP_EST
    // stays "Espr. Est" and NORD keeps its default.
    FileIni(FileImpostazioniRilievo()).ScriviTesto("EDITAINPUTMANUALE", "SezioniTitoloC2", "E");
    EXPECT_EQ(TitoliColonneSezione({"PUNTOBC", "PUNTO", "EST", "NORD", "DPARZ", "DPROG",
                                    "EXP_D_PROG", "EXP_EST", "EXP_NORD", "NOTA", "QUOTA1",
                                    "E_QUOTA1", "QUOTA2", "E_QUOTA2", "VL"},
                                   "CAVA"),
              (QStringList{"Nome Punto", "Numero Punto", "E", "Coordinata Nord", "Dist. parziale",
                           "Dist. progressiva", "Espr. dist. progr.", "Espr. Est", "Espr. Nord",
                           "Nota", "Terreno", "Espr. Terreno", "QUOTA2", "Espr. QUOTA2", "VL"}));
}

TEST_F(EditaInputSezioniTest, LaRigaDiStatoSecondoIlNomeDelLavoro) {
    // The row passed in counts from zero and the text from one, so 2 of 5 reads 3/5; with no row,
    // -1 of 0 reads 0/0. The longer the job name, the shorter the words before it: 4 letters get
    // the full wording, 11 a shorter one, and 21 leave the name alone without even the leading
    // space.
    EXPECT_EQ(TestoStatoSezione("CAVA", 2, 5), " Lavoro corrente: CAVA - Linea corrente: 3/5");
    EXPECT_EQ(TestoStatoSezione("CAVA_GRANDE", 0, 1), " Lavoro: CAVA_GRANDE - Linea corrente: 1/1");
    EXPECT_EQ(TestoStatoSezione("CAVA_GRANDISSIMA_NORD", -1, 0),
              "CAVA_GRANDISSIMA_NORD - Linea corrente: 0/0");
}

TEST_F(EditaInputSezioniTest, UnNomeGiaMostratoNonSiDaADunAltroModello) {
    Modelli(2);
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    ASSERT_TRUE(ScriviNomeModello("CAVA", "", "QUOTA2"));
    // Three model columns against the job's two, so that QUOTA3 exists in the section but not
    // among the job's models.
    ScriviSezione("CAVA_001", {}, 3);
    Tabella sezione;
    ASSERT_TRUE(sezione.Apri(Sezione("CAVA_001")));
    // The cases run in order on the same job, so a name written by one is there for the next.
    // Names are compared without regard to case or outer spaces: " terreno " clashes with
    // "Terreno".
    const struct {
        QString Campo, Nome;
        bool Scritto;
    } casi[] = {
        {"QUOTA2", " terreno ", false}, // QUOTA1's name
        {"QUOTA1", "quota2", false},    // the name QUOTA2 shows, having none of its own
        {"QUOTA2", "QUOTA3", false},    // a column of the section only
        {"QUOTA1", "Terreno", true},    // its own name again
        {"QUOTA2", "Progetto", true},   {"QUOTA1", "", false},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        EXPECT_EQ(RinominaModelloSezione(sezione, "CAVA", caso.Campo, caso.Nome), caso.Scritto)
            << caso.Nome.toStdString();
        // An empty name is refused too, but the message check leaves it out and asks only that
        // nothing is written.
        if (!caso.Scritto && !caso.Nome.isEmpty()) {
            EXPECT_EQ(Testi(), QStringList{"Nome quota già esistente"});
        }
    }
    // Still "Terreno" after the last case: the refused empty name did not erase it.
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA1"), "Terreno");
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA2"), "Progetto");
    // The model-info table follows.
    const TabellaLetta info = LeggiDaFuori(File(".vef"));
    EXPECT_EQ(info.Colonna("NOME"), (QStringList{"Terreno", "Progetto"}));
}

TEST_F(EditaInputSezioniTest, IlNuovoNomeRestituisceIlSuoRifiuto) {
    Modelli(2);
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    ScriviSezione("CAVA_001", {}, 2);
    Tabella sezione;
    ASSERT_TRUE(sezione.Apri(Sezione("CAVA_001")));
    // Kept to prove that neither refusal below touches the stored name.
    const QString prima = LeggiNomeModello("CAVA", "QUOTA2");
    Ui.Messaggi.clear();
    // The refusal comes back as a value for the caller to show; the function itself shows nothing,
    // as the empty Testi() further down confirms.
    const AvvisoCalcolo giaMostrato =
        ScriviNomeModelloSezione(sezione, "CAVA", "QUOTA2", "terreno");
    EXPECT_EQ(giaMostrato.Testo, "Nome quota già esistente");
    EXPECT_EQ(giaMostrato.Flag, MB_OK | MB_ICONWARNING);
    EXPECT_FALSE(giaMostrato.Errore);
    // A name that cannot be written: the error icon, under the message title as before.
    ProgrammaGuasto(1);
    const AvvisoCalcolo nonScritto =
        ScriviNomeModelloSezione(sezione, "CAVA", "QUOTA2", "Progetto");
    // The forced failure has to end before the last call, which must succeed in writing.
    ProgrammaGuasto(0);
    EXPECT_EQ(nonScritto.Testo, "Errore durante il salvataggio del nome della quota");
    EXPECT_EQ(nonScritto.Flag, MB_OK | MB_ICONERROR);
    // The error icon travels in Flag only; Errore stays false even when the write fails.
    EXPECT_FALSE(nonScritto.Errore);
    EXPECT_TRUE(Testi().isEmpty());
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA2"), prima);
    // Written: nothing to tell.
    EXPECT_FALSE(ScriviNomeModelloSezione(sezione, "CAVA", "QUOTA2", "Progetto"));
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA2"), "Progetto");
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(EditaInputSezioniTest, LeImpostazioniScritteSonoQuattro) {
    QFont font("Courier New", 12);
    font.setItalic(true);
    ScriviOpzioniEditaInputSezioni(false, font);
    const FileIni ini(FileImpostazioniRilievo());
    // The whole key list is compared, order included, so a fifth key written to this group would
    // fail the test.
    EXPECT_EQ(ini.LeggiChiavi("EDITAINPUTMANUALE"),
              (QStringList{"ConfCanc", "NomeFont", "DimFont", "StileFont"}));
    EXPECT_EQ(ini.LeggiTesto("EDITAINPUTMANUALE", "ConfCanc"), "0");
    EXPECT_EQ(ini.LeggiTesto("EDITAINPUTMANUALE", "DimFont"), "12");
    EXPECT_EQ(ini.LeggiTesto("EDITAINPUTMANUALE", "StileFont"), "2");
}

TEST_F(EditaInputSezioniTest, LeCelleDellaGriglia) {
    // Row A has its second elevation unknown and row B has both, which gives the colour checks one
    // cell of each kind.
    ScriviSezione("CAVA_001", {{"A", 1, 2, 0, {5, QuotaSconosciuta}}, {"B", 3, 4, 5, {6, 7}}}, 2);
    Tabella sezione;
    ASSERT_TRUE(sezione.Apri(Sezione("CAVA_001")));
    // TMP set to "1" is the mark that turns row B red below.
    ASSERT_TRUE(sezione.ScriviTesto(1, "TMP", "1"));
    ModelloSezione griglia(sezione);
    // MANCA is not a field of the section: it is dropped together with its title "X", leaving
    // three columns, and the titles of the others stay aligned.
    griglia.ImpostaColonne({"PUNTOBC", "QUOTA1", "QUOTA2", "MANCA"}, {"Nome", "T", "P", "X"});
    ASSERT_EQ(griglia.columnCount(), 3);
    EXPECT_EQ(griglia.headerData(2, Qt::Horizontal).toString(), "P");
    EXPECT_EQ(griglia.Colonna("quota2"), 2);
    const auto cella = [&](int r, int c, int ruolo) { return griglia.index(r, c).data(ruolo); };
    EXPECT_EQ(cella(0, 1, Qt::DisplayRole).toString(), "5.000");
    EXPECT_EQ(cella(0, 2, Qt::DisplayRole).toString(), "");
    EXPECT_EQ(cella(0, 2, Qt::BackgroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_TRUE(cella(0, 2, ModelloSezione::RuoloSconosciuta).toBool());
    EXPECT_FALSE(cella(0, 1, Qt::BackgroundRole).isValid());
    // The row the check marked is red, but for its unknown cells.
    EXPECT_EQ(cella(1, 0, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    // Changed columns get their own colour, but grey for an unknown value wins over it: the cell
    // turns (0, 128, 128) only once 8 is written. That write goes to the table directly, so the
    // grid must read its cells from the table and keep no copy.
    griglia.ImpostaCambiate({"QUOTA2"});
    EXPECT_EQ(cella(0, 0, Qt::BackgroundRole).isValid(), false);
    EXPECT_EQ(cella(0, 2, Qt::BackgroundRole).value<QColor>(), QColor(128, 128, 128));
    ASSERT_TRUE(sezione.ScriviReale(0, "QUOTA2", 8));
    EXPECT_EQ(cella(0, 2, Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));

    // Edits: refused while read-only, checked when editable.
    EXPECT_FALSE(griglia.setData(griglia.index(0, 1), "7"));
    griglia.ImpostaModificabile(true);
    // The decimal comma is accepted and stored as 7.5.
    EXPECT_TRUE(griglia.setData(griglia.index(0, 1), "7,5"));
    EXPECT_EQ(sezione.LeggiReale(0, "QUOTA1"), 7.5);
    // One text is no number, the other is too large for the column. Each must give exactly one
    // message and leave the 7.5 in place.
    for (const char* cattivo : {"abc", "123456789"}) {
        Ui.Messaggi.clear();
        EXPECT_FALSE(griglia.setData(griglia.index(0, 1), cattivo));
        EXPECT_EQ(Testi().size(), 1) << cattivo;
        EXPECT_EQ(sezione.LeggiReale(0, "QUOTA1"), 7.5);
    }
    EXPECT_TRUE(griglia.ImpostaSconosciuta(griglia.index(0, 1)));
    EXPECT_EQ(sezione.LeggiReale(0, "QUOTA1"), QuotaSconosciuta);
    // PUNTOBC holds a name, not an elevation, so it cannot be set to unknown.
    EXPECT_FALSE(griglia.ImpostaSconosciuta(griglia.index(0, 0)));
    ASSERT_TRUE(griglia.InserisciRiga(1));
    // The columns below are read from the file, so the table is closed first. The row inserted at
    // index 1 lies between A and B, with no name and with its elevation unknown rather than zero.
    ASSERT_TRUE(sezione.Chiudi());
    EXPECT_EQ(ColonnaSezione("CAVA_001", "PUNTOBC"), (QStringList{"A", "", "B"}));
    EXPECT_EQ(ColonnaSezione("CAVA_001", "QUOTA2")[1], "999999.999");
}
