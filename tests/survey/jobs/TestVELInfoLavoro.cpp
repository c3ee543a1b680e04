// The model-info table: its upkeep from the points table, the areas from the triangles, the
// label of a model, the printouts and the backup the dialog restores. Tables are read back
// with python3-dbfread.
#include "survey/jobs/VELInfoLavoro.h"

#include "platform/Codifica.h"
#include "platform/FileIni.h"
#include "support/ApritoreFinto.h"
#include "support/TabelleLavoro.h"
#include "survey/jobs/VELModelli.h"

#include <QFile>
#include <QTest>

namespace {

// Fixture in which the archive holds a job named CAVA and the job's info table exists with no
// rows, so a test states its starting rows through RigheInfo. A fatal failure in SetUp keeps the
// test body from running.
class TestVELInfoLavoro : public TestConTabelleLavoro {
  protected:
    void SetUp() override {
        TestConTabelleLavoro::SetUp();
        ASSERT_EQ(CreaTabellaDaStruct("GENERALE", Lavori("DTMWORK.DBW")), 0);
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(Lavori("DTMWORK.DBW")));
        archivio.ScriviTesto(archivio.Aggiungi(), "NOME", "CAVA");
        ASSERT_TRUE(archivio.Chiudi());
        ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
        // The printouts go to this folder, so it must exist before a test asks for a text or
        // spreadsheet file.
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        QDir().mkpath(StatoCAD.CartellaTesti);
    }

    struct RigaInfo {
        QString Campo, Nome, Descr, Data;
    };
    // Appends to whatever the table already holds, without clearing it: the backup test relies on
    // this to change the table with a second call. Closing is asserted because the code under test
    // reads the rows from disk.
    static void RigheInfo(std::initializer_list<RigaInfo> righe) {
        Tabella info;
        ASSERT_TRUE(info.Apri(File(".vef")));
        for (const RigaInfo& r : righe) {
            const int n = info.Aggiungi();
            info.ScriviTesto(n, "CAMPO", r.Campo);
            info.ScriviTesto(n, "NOME", r.Nome);
            info.ScriviTesto(n, "DESCR", r.Descr);
            info.ScriviTesto(n, "DATA", r.Data);
        }
        ASSERT_TRUE(info.Chiudi());
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray Contenuto(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(TestVELInfoLavoro, LeRigheSeguonoIModelliSenzaPerdereDescrizioni) {
    // The points table has QUOTA1 and QUOTA2, the info table QUOTA1 and QUOTA3, so one call has to
    // keep a row, add one and drop one.
    Modelli(2);
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Rilievo originale", "QUOTA1"));
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Progetto", "QUOTA2"));
    RigheInfo({{"QUOTA1", "vecchio", "Rilievo", "12/03/2026"}, {"QUOTA3", "via", "Sparito", ""}});

    AggiornaInfoModelli(nullptr, nullptr);

    const auto letta = LeggiDaFuori(File(".vef"));
    EXPECT_EQ(letta.Colonna("CAMPO"), (QStringList{"QUOTA1", "QUOTA2"}));
    // The name "vecchio" gives way to the one in the archive, while the description and date,
    // which exist nowhere else, stay with their QUOTA1 row. The added QUOTA2 row starts with both
    // empty.
    EXPECT_EQ(letta.Colonna("NOME"), (QStringList{"Rilievo originale", "Progetto"}));
    EXPECT_EQ(letta.Colonna("DESCR"), (QStringList{"Rilievo", ""}));
    EXPECT_EQ(letta.Colonna("DATA"), (QStringList{"12/03/2026", ""}));
    // Nothing left marked deleted: the file holds exactly the two live rows.
    Tabella info;
    ASSERT_TRUE(info.Apri(File(".vef")));
    EXPECT_EQ(info.ContaRecord(), 2);
    info.Chiudi();

    // A rename changes NOME only.
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Terreno", "QUOTA1"));
    AggiornaInfoModelli(nullptr, nullptr);
    const auto dopo = LeggiDaFuori(File(".vef"));
    EXPECT_EQ(dopo.Colonna("NOME"), (QStringList{"Terreno", "Progetto"}));
    EXPECT_EQ(dopo.Colonna("DESCR"), (QStringList{"Rilievo", ""}));
    EXPECT_EQ(dopo.Colonna("DATA"), (QStringList{"12/03/2026", ""}));
}

// The alignment within a change writes nothing, also when a model is gone: the rows of the
// models gone are marked, and the change's copy of the table leaves them out.
TEST_F(TestVELInfoLavoro, LAllineamentoNellaModificaNonScriveIlFile) {
    Modelli(2);
    RigheInfo({{"QUOTA1", "", "Rilievo", ""}, {"QUOTA3", "via", "Sparito", ""}});
    // The bytes are taken before the table is opened, so that a write at opening, at the alignment
    // or at the abandon would show up as a difference.
    const QByteArray prima = Contenuto(File(".vef"));
    Tabella info;
    ASSERT_TRUE(info.Apri(File(".vef")));
    AllineaInfoModelli(info, {"QUOTA1", "QUOTA2"});
    EXPECT_EQ(Contenuto(File(".vef")), prima);
    const QString copia = Lavori("COPIA.vef");
    // The copy comes from the open table and not from the file: QUOTA2, which is not on disk yet,
    // must be in it, and the filter drops the QUOTA3 row that is marked deleted.
    ASSERT_TRUE(info.CopiaIn(copia, ".NOT. DELETED()"));
    // Abandoning drops the pending changes; the comparison that follows checks that this too
    // leaves the file as it was.
    info.Abbandona();
    EXPECT_EQ(Contenuto(File(".vef")), prima);
    EXPECT_EQ(LeggiDaFuori(copia).Colonna("CAMPO"), (QStringList{"QUOTA1", "QUOTA2"}));
    EXPECT_EQ(LeggiDaFuori(copia).Colonna("DESCR"), (QStringList{"Rilievo", ""}));
}

TEST_F(TestVELInfoLavoro, SenzaTabellaDelleInfoNonScriveNulla) {
    Modelli(2);
    // With the table gone the update has to report it and must not create a new one.
    QFile::remove(File(".vef"));
    AggiornaInfoModelli(nullptr, nullptr);
    EXPECT_FALSE(QFile::exists(File(".vef")));
    EXPECT_TRUE(Testi().join('\n').contains("non trovato"));
}

TEST_F(TestVELInfoLavoro, AreeArrotondatePrimaDellaSommaConPariNelleMeta) {
    // Gives A_PIANA zero decimals, the number the rounding follows. The table made in SetUp still
    // has the earlier structure, so it is created again after the change and before any row is
    // added.
    FileIni(CartellaProgramma + "STRUCT.INF").ScriviTesto("INFO", "C8", "A_PIANA,N,20,0");
    ASSERT_EQ(CreaTabellaDaStruct("INFO", File(".vef")), 0);
    RigheInfo({{"QUOTA1", "Rilievo", "", ""}, {"QUOTA2", "Progetto", "", ""}});
    Triangoli({{"1", "2", "3"}, {"2", "3", "4"}, {"3", "4", "5"}});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".vet")));
        // Exact halves, which a double holds without error, so the result depends on the tie rule
        // alone. Rounding each half upwards would give 1 + 2 + 3 = 6 for the plane areas and 2 + 3
        // + 4 = 9 for the inclined ones, instead of 4 and 8.
        const double aree[] = {0.5, 1.5, 2.5};
        for (int r = 0; r < 3; ++r) {
            ASSERT_TRUE(t.ScriviReale(r, "AREA", aree[r]));
            ASSERT_TRUE(t.ScriviReale(r, "AREA_INCL", aree[r] + 1));
        }
        ASSERT_TRUE(t.Chiudi());
    }

    AggiornaAreeInfoModelli(nullptr, nullptr);

    const auto letta = LeggiDaFuori(File(".vef"));
    // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2: ties go to the even neighbour.
    EXPECT_EQ(letta.Colonna("A_PIANA"), (QStringList{"4", "0"}));
    // The inclined areas take the same decimals: 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
    EXPECT_EQ(letta.Colonna("A_INCL"), (QStringList{"8.0", "0.0"}));
}

TEST_F(TestVELInfoLavoro, EtichettaDelModello) {
    const QString venticinque = QString(25, 'N');
    // The label joins name, description and date with two spaces and skips an empty part, as in
    // QUOTA4. A name of 25 characters stands alone, and a row with nothing but a name gives the
    // column instead. QUOTA9 has no row, and "quota2" finds none because the case counts; both
    // come back as given.
    RigheInfo({{"QUOTA1", venticinque, "Scavo", "01/01/2026"},
               {"QUOTA2", "R", "S", "12/03/2026"},
               {"QUOTA3", "Vuoto", "", ""},
               {"QUOTA4", "Solo data", "", "12/03/2026"}});
    const std::pair<const char*, QString> casi[] = {
        {"QUOTA1", venticinque}, {"QUOTA2", "R  S  12/03/2026"},
        {"QUOTA3", "QUOTA3"},    {"QUOTA4", "Solo data  12/03/2026"},
        {"QUOTA9", "QUOTA9"},    {"quota2", "quota2"},
    };
    for (const auto& [campo, atteso] : casi)
        EXPECT_EQ(EtichettaModello(campo), atteso) << campo;
    // A table object given is left closed.
    Tabella data;
    QString etichetta;
    LeggiEtichettaModello(&data, "QUOTA2", etichetta);
    EXPECT_EQ(etichetta, "R  S  12/03/2026");
    EXPECT_FALSE(data.Aperta());
    // No table at all: the column.
    QFile::remove(File(".vef"));
    EXPECT_EQ(EtichettaModello("QUOTA1"), "QUOTA1");
}

TEST_F(TestVELInfoLavoro, FileDiTestoEFoglioDiCalcolo) {
    StatoCAD.PrecisioneCoordinate = 3;
    RigheInfo(
        {{"QUOTA1", "Rilievo", "Prima campagna", "12/03/2026"}, {"QUOTA2", "Progetto", "", ""}});
    Tabella info;
    ASSERT_TRUE(info.Apri(File(".vef")));
    // Left unsaved on purpose: the printouts read the open table they are given, so the pending
    // value must appear in them.
    info.ScriviReale(0, "A_PIANA", 1234.5);

    StampaInfoLavoro(info, StampaInfoTesto);
    const QStringList testo =
        DaWindows1252(Contenuto(StatoCAD.CartellaTesti + "CAVA_Info.txt")).split("\r\n");
    // The title, then 14 lines for each model: an empty one and 13 fields. The second model
    // therefore starts with the empty line at 1 + 14 = 15.
    ASSERT_GE(testo.size(), 1 + 2 * 14);
    EXPECT_EQ(testo[0], "Informazioni relative agli Strati/Modelli del lavoro CAVA");
    EXPECT_EQ(testo[1], "");
    EXPECT_EQ(testo[2], "Nome                Rilievo   ");
    EXPECT_EQ(testo[3].left(34), "Descrizione         Prima campagna");
    // Labels are padded to 20 characters and the description to its full 255, while the area is
    // set right in 25 with the three decimals chosen above.
    EXPECT_EQ(testo[3].size(), 20 + 255);
    EXPECT_EQ(testo[4], "Area Piana          " + QString("1234.500").rightJustified(25));
    EXPECT_EQ(testo[14], "Data                12/03/2026");
    EXPECT_EQ(testo[15], "");
    EXPECT_EQ(testo[16], "Nome                Progetto  ");
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].Fonte, "Courier New");
    EXPECT_FALSE(Ui.Editor[0].Editabile);

    ApritoreFinto apritore; // the desktop's opener, the spreadsheet program by default
    // Answers are taken from a queue, so this one must be there before the call that asks whether
    // to open the file.
    Ui.Risposte.enqueue(IDYES);
    StampaInfoLavoro(info, StampaInfoFoglio);
    const QString xls = StatoCAD.CartellaTesti + "CAVA_Info.xls";
    const QStringList foglio = DaWindows1252(Contenuto(xls)).split("\r\n");
    EXPECT_EQ(foglio[0], "Informazioni relative agli Strati/Modelli del lavoro CAVA");
    // The spreadsheet version has the same lines, but with a tab between label and value and no
    // padding.
    EXPECT_EQ(foglio[2], "Nome\tRilievo");
    EXPECT_EQ(foglio[15], "");
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              "Editare il file " + StatoCAD.CartellaTesti + "CAVA_Info.xls?");
    EXPECT_EQ(apritore.AttendiRegistro().value(1), xls);

    // An opener that finds no program: told, the file kept.
    apritore.ImpostaUscita(3);
    Ui.Risposte.enqueue(IDYES);
    StampaInfoLavoro(info, StampaInfoFoglio);
    // The opener's failure is reported after StampaInfoLavoro has returned, so the event loop has
    // to run until the message arrives.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return Ui.Messaggi.last().Testo == "Nessun programma associato al file specificato!";
        },
        60000));
    EXPECT_TRUE(QFile::exists(xls));

    StampaInfoLavoro(info, StampaInfoStampante);
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe.join('\n').contains(
        "Informazioni relative agli Strati/Modelli del lavoro CAVA"));
    const QStringList righe = RigheRapportoInfo(info);
    EXPECT_EQ(righe.mid(0, 4),
              (QStringList{"§S§2", "§C§1§Parametro§15§S§0000§", "§C§2§Valore§85§S§0000§",
                           "Informazioni relative agli Strati/Modelli del lavoro "
                           "CAVA§C§1§0§1§0§1.5§"}));
    // Four heading rows, then 14 for each model. Here the separating row is a single space and not
    // an empty string.
    EXPECT_EQ(righe.size(), 4 + 2 * 14);
    EXPECT_EQ(righe[4], " ");
    EXPECT_EQ(righe[5], "§Nome§Rilievo");
    info.Abbandona(); // changed for the test's reading alone
}

TEST_F(TestVELInfoLavoro, LaCopiaDiSicurezzaEFrescaOManca) {
    RigheInfo({{"QUOTA1", "Rilievo", "", ""}});
    const QByteArray prima = Contenuto(File(".vef"));
    const QString copia = CartellaTemporaneaTabelle() + "CAVA.olf";
    // A stale backup of an earlier session is never what comes back.
    QFile vecchia(copia);
    ASSERT_TRUE(vecchia.open(QIODevice::WriteOnly));
    vecchia.write("stale");
    vecchia.close();
    ASSERT_TRUE(CopiaSicurezzaInfo());
    EXPECT_EQ(Contenuto(copia), prima);
    // Adds a second row, so the restore has a real change to undo and must bring back the file
    // byte for byte.
    RigheInfo({{"QUOTA2", "Nuovo", "", ""}});
    ASSERT_TRUE(RipristinaInfo());
    EXPECT_EQ(Contenuto(File(".vef")), prima);

    // No model-info table: no backup, so the dialog must not open.
    QFile::remove(File(".vef"));
    EXPECT_FALSE(CopiaSicurezzaInfo());
    // The copy made by the successful call above must go too, or a later restore would bring back
    // a table that does not belong to this session.
    EXPECT_FALSE(QFile::exists(copia));
}

} // namespace
