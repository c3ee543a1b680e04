// The section group's backups and operations on a job CAVA with two or three small sections
// the test writes, read back by python3-dbfread: what Annulla puts back, the register checks,
// the duplicate, delete, reversal and distances, and the point and elevation operations.
#include "survey/sections/group/VELEditaInputGruppoSez.h"

#include "survey/sections/TabelleSezioni.h"

#include <QDir>

namespace {

// Each test writes its sections to disk, lists them with Registro, runs one group operation
// through SulRegistro and then reads the tables back from the files. The readers open the files on
// their own, so the register must be closed before any check.
class GruppoSezioniTest : public TestConSezioni {
  protected:
    void SetUp() override {
        TestConSezioni::SetUp();
        IscriviLavoroInArchivio();
        Modelli(2);
    }
    // Runs `operazione` on the job's register, open for it.
    static void SulRegistro(const std::function<void(Tabella&)>& operazione) {
        // A failed ASSERT here leaves this helper, not the calling test: if the register does not
        // open, the operation is skipped and the test goes on to its checks with the failure
        // already recorded.
        Tabella registro;
        ASSERT_TRUE(registro.Apri(File(".veg")));
        operazione(registro);
        // Closing comes before the return so that the checks in the caller read the finished file.
        ASSERT_TRUE(registro.Chiudi());
    }
    static QStringList Colonna(const QString& sezione, const QString& campo) {
        return ColonnaSezione(sezione, campo);
    }
    static QString Lavori(const QString& nome) { return GlobaliLavoro.CartellaLavori + nome; }
    static QString Temporanea(const QString& nome) { return CartellaTemporaneaTabelle() + nome; }
    // Three points along East at these progressives, with these elevations of QUOTA1.
    static void TrePunti(const QString& nome, std::vector<double> quote, bool coordinate = true) {
        // Each row is name, East, North, progressive and elevations. Without coordinates the three
        // points share East 0 and North 0, and just the progressives 0, 10 and 25 tell them apart.
        // `quote` must hold at least three values, since the indexing is unchecked.
        ScriviSezione(nome,
                      {{"A", 0, 0, 0, {quote[0]}},
                       {"B", coordinate ? 10.0 : 0.0, 0, 10, {quote[1]}},
                       {"C", coordinate ? 25.0 : 0.0, 0, 25, {quote[2]}}},
                      1);
    }
};

} // namespace

TEST_F(GruppoSezioniTest, AnnullaRimetteRegistroESezioniETogieLeNuove) {
    TrePunti("CAVA_001", {1, 2, 3});
    TrePunti("CAVA_002", {4, 5, 6});
    // Another job's section and a file of another name that the register lists.
    TrePunti("CAVA_2_001", {7, 8, 9});
    // ALTRA does not follow the job's naming but is listed in the register, so it belongs to the
    // group; CAVA_2_001 begins like a section of CAVA but belongs to the job CAVA_2 and is not
    // listed.
    TrePunti("ALTRA", {7, 8, 9});
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}, {"ALTRA.vez", "PB"}});
    const QStringList file = {File(".veg"), Sezione("CAVA_001"), Sezione("CAVA_002"),
                              Sezione("ALTRA"), Sezione("CAVA_2_001")};
    // Runs parallel to `file`: prima[i] holds the bytes of file[i] before anything changes, for
    // the comparison after the restore.
    QList<QByteArray> prima;
    for (const QString& f : file)
        prima.append(ContenutoFile(f));

    // The same object is filled by the backup and handed to the restore, so it has to be taken
    // before the group is deleted.
    CopiaSicurezzaGruppo copia;
    ASSERT_TRUE(PrendiCopiaSicurezzaGruppo(copia));
    EXPECT_TRUE(QFile::exists(Temporanea("CAVA.olg")));
    EXPECT_TRUE(QFile::exists(Temporanea("CAVA_001.olz")));
    EXPECT_TRUE(QFile::exists(Temporanea("CAVA_002.olz")));
    // Matching on the prefix "CAVA_" alone would also pick up this section of another job.
    EXPECT_FALSE(QFile::exists(Temporanea("CAVA_2_001.olz")));

    SulRegistro([](Tabella& registro) { EXPECT_TRUE(CancellaGruppoSez(registro, 2)); });
    EXPECT_FALSE(QFile::exists(Sezione("CAVA_001")));
    // Deletion follows the register rows, so ALTRA goes as well despite its name, while the
    // unlisted CAVA_2_001 stays.
    EXPECT_FALSE(QFile::exists(Sezione("ALTRA")));
    EXPECT_TRUE(QFile::exists(Sezione("CAVA_2_001")));
    // The register file itself remains, with no rows.
    EXPECT_EQ(RecordDaFuori(File(".veg")).size(), 0);
    // Written after the backup was taken, so the restore has to remove it to bring the job back to
    // its earlier state.
    TrePunti("CAVA_003", {1, 1, 1});

    ASSERT_TRUE(RipristinaCopiaSicurezzaGruppo(copia));
    for (int i = 0; i < file.size(); ++i)
        EXPECT_EQ(ContenutoFile(file[i]), prima[i]) << file[i].toStdString();
    EXPECT_FALSE(QFile::exists(Sezione("CAVA_003")));
    // A restore uses the backup up: no copy of the register or of a section may stay in the
    // temporary folder.
    EXPECT_EQ(QDir(CartellaTemporaneaTabelle()).entryList({"*.olg", "*.olz"}, QDir::Files).size(),
              0);
}

TEST_F(GruppoSezioniTest, SoloLeSezioniDelLavoroSiAggiungono) {
    // Each refused row breaks one rule: a different job name, a longer job name that starts the
    // same, no underscore before the number, another extension, another folder. The first row
    // shows that the job name is compared without regard to case.
    const struct {
        QString File, Lavoro;
        bool Accettata;
    } casi[] = {
        {Lavori("ABC_001.vez"), "abc", true},
        {Lavori("ABD_001.vez"), "abc", false},
        // The job ROAD never takes the sections of the job ROAD_A, which takes its own.
        {Lavori("ROAD_A_001.vez"), "ROAD", false},
        {Lavori("ROAD_A_001.vez"), "ROAD_A", true},
        {Lavori("ABC001.vez"), "ABC", false},
        {Lavori("ABC_001.vew"), "ABC", false},
        {CartellaTemporaneaTabelle() + "ABC_001.vez", "ABC", false},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(SezioneDelLavoro(caso.File, caso.Lavoro), caso.Accettata)
            << caso.File.toStdString() << " " << caso.Lavoro.toStdString();
}

TEST_F(GruppoSezioniTest, DuplicaInUnAltroLavoro) {
    TrePunti("CAVA_001", {1, 2, 3});
    TrePunti("CAVA_002", {4, 5, 6});
    TrePunti("CAVA_003", {7, 8, 9});
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}, {"CAVA_003.vez", "A1"}});
    // The last argument chooses between appending (true) and replacing (false), and the result is
    // the number of sections copied. DEST has no register yet, so the call also has to create it.
    SulRegistro([](Tabella& registro) { EXPECT_EQ(DuplicaGruppoSez(registro, "DEST", false), 3); });
    EXPECT_EQ(ColonnaDaFuori(Lavori("DEST.veg"), "SEZIONE"),
              (QStringList{"DEST_001.vez", "DEST_002.vez", "DEST_003.vez"}));
    // With DEST empty the numbering starts at 001, so copy and source carry the same number and
    // must match byte for byte.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(ContenutoFile(Sezione(QString("DEST_00%1").arg(i))),
                  ContenutoFile(Sezione(QString("CAVA_00%1").arg(i))));
    // "None" is how the Python reader shows a numeric field left blank, so the copied rows carry
    // no distance.
    EXPECT_EQ(ColonnaDaFuori(Lavori("DEST.veg"), "DISTANZA"),
              (QStringList{"None", "None", "None"}));

    // "Aggiungi" after two rows goes on at 003; "Sovrascrivi" deletes them and starts again.
    ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", Lavori("ALTRO.veg")), 0);
    TrePunti("ALTRO_001", {0, 0, 0});
    TrePunti("ALTRO_002", {0, 0, 0});
    {
        // The block closes this register before the duplicate opens the same file.
        Tabella altro;
        ASSERT_TRUE(altro.Apri(Lavori("ALTRO.veg")));
        for (const char* s : {"ALTRO_001.vez", "ALTRO_002.vez"})
            altro.ScriviTesto(altro.Aggiungi(), "SEZIONE", s);
        ASSERT_TRUE(altro.Chiudi());
    }
    EXPECT_TRUE(RegistroConRighe(Lavori("ALTRO.veg")));
    // Two rows are there already and three are added, so the new sections take the numbers 003 to
    // 005.
    SulRegistro([](Tabella& registro) { EXPECT_EQ(DuplicaGruppoSez(registro, "ALTRO", true), 3); });
    EXPECT_EQ(ColonnaDaFuori(Lavori("ALTRO.veg"), "SEZIONE"),
              (QStringList{"ALTRO_001.vez", "ALTRO_002.vez", "ALTRO_003.vez", "ALTRO_004.vez",
                           "ALTRO_005.vez"}));
    // Replacing starts from five rows and ends with three, so the files 004 and 005 would be left
    // over if the old sections were not deleted first.
    SulRegistro(
        [](Tabella& registro) { EXPECT_EQ(DuplicaGruppoSez(registro, "ALTRO", false), 3); });
    EXPECT_EQ(ColonnaDaFuori(Lavori("ALTRO.veg"), "SEZIONE"),
              (QStringList{"ALTRO_001.vez", "ALTRO_002.vez", "ALTRO_003.vez"}));
    EXPECT_FALSE(QFile::exists(Sezione("ALTRO_004")));
    // ALTRO_001 held three zero elevations until now; equal bytes prove that the file was replaced
    // and not just its row.
    EXPECT_EQ(ContenutoFile(Sezione("ALTRO_001")), ContenutoFile(Sezione("CAVA_001")));
}

TEST_F(GruppoSezioniTest, UnaSezioneCheNonSiCopiaNonHaRiga) {
    TrePunti("CAVA_001", {1, 2, 3});
    // CAVA_009 is listed but has no file. The copy has to carry on past it, count one section and
    // tell the user, without a row in DEST that points to nothing.
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_009.vez", "A1"}});
    SulRegistro([](Tabella& registro) { EXPECT_EQ(DuplicaGruppoSez(registro, "DEST", false), 1); });
    EXPECT_EQ(ColonnaDaFuori(Lavori("DEST.veg"), "SEZIONE"), QStringList{"DEST_001.vez"});
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: impossibile copiare la sezione CAVA_009.vez");
}

TEST_F(GruppoSezioniTest, ControlliDelLavoroDiDestinazione) {
    ASSERT_EQ(CreaTabellaDaStruct("PUNTI", Lavori("DEST.vew")), 0);
    ContenutoFile(Lavori("DEST.vew"));
    // Same kind of file with a valid extension, but outside the jobs folder, so the folder check
    // alone can refuse it.
    QFile::copy(Lavori("DEST.vew"), CartellaTemporaneaTabelle() + "FUORI.vew");
    // The last three arguments of the call are the texts returned for a file that does not exist,
    // a wrong extension and the current job; the message about the folder is the function's own.
    // An empty result means the file is accepted. Passing ".VEW" and "cava" shows that case does
    // not matter.
    const struct {
        QString File, Messaggio;
    } casi[] = {
        {Lavori("NESSUNO.vew"), "inesistente"},
        {File(".vet"), "errato"},
        {CartellaTemporaneaTabelle() + "FUORI.vew",
         "Attenzione: il lavoro selezionato non è nella directory dei lavori"},
        {File(".vew"), "corrente"},
        {Lavori("DEST.vew"), ""},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(
            ControllaFileLavoro(caso.File, ".VEW", "cava", "inesistente", "errato", "corrente"),
            caso.Messaggio);
}

TEST_F(GruppoSezioniTest, DistanzaSuOgniRiga) {
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    SulRegistro([](Tabella& registro) { EXPECT_TRUE(ImpostaDistanzaGruppoSez(registro, 25)); });
    EXPECT_EQ(ColonnaDaFuori(File(".veg"), "DISTANZA"), (QStringList{"25.0", "25.0"}));
}

TEST_F(GruppoSezioniTest, RovesciaConESenzaCoordinate) {
    // Both rounds must give the same result. C, once at 25, becomes the start, so the progressives
    // are 25-25=0, 25-10=15 and 25-0=25; without coordinates they can come just from the old
    // progressives.
    for (const bool coordinate : {true, false}) {
        TrePunti("CAVA_001", {1, 2, 3}, coordinate);
        Registro({{"CAVA_001.vez", "A1"}});
        SulRegistro([](Tabella& registro) { RovesciaGruppoSez(registro, "CAVA"); });
        EXPECT_EQ(Colonna("CAVA_001", "DPROG"), (QStringList{"0.0", "15.0", "25.0"})) << coordinate;
        EXPECT_EQ(Colonna("CAVA_001", "PUNTOBC"), (QStringList{"C", "B", "A"})) << coordinate;
        EXPECT_EQ(Colonna("CAVA_001", "QUOTA1"), (QStringList{"3.0", "2.0", "1.0"}));
        // The sections are written with PUNTO blank, so these numbers come from the reversal,
        // which counts the points in their new order.
        EXPECT_EQ(Colonna("CAVA_001", "PUNTO"), (QStringList{"1", "2", "3"}));
        // Gives the second round an empty register, so that the row of the first is not still
        // listed.
        ASSERT_EQ(CreaTabellaDaStruct("GRUPPO_SEZ", File(".veg")), 0);
    }
}

TEST_F(GruppoSezioniTest, CancellaPuntiNellaFinestraEst) {
    for (const char* nome : {"CAVA_001", "CAVA_002"})
        ScriviSezione(nome, {{"A", 50, 0, 0, {1}},
                             {"B", 100, 0, 50, {1}},
                             {"C", 200, 0, 150, {1}},
                             {"D", 200.001, 0, 150.001, {1}}});
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    CriteriGruppo criteri;
    // Both ends belong to the window: B at 100 and C at 200 are deleted, while A at 50 and D at
    // 200.001 stay.
    criteri.Est = IntervalloValori{false, 100, 200};
    SulRegistro(
        [&](Tabella& registro) { EXPECT_TRUE(CancellaPuntiGruppoSez(registro, criteri, "CAVA")); });
    EXPECT_EQ(Colonna("CAVA_001", "PUNTOBC"), (QStringList{"A", "D"}));
    EXPECT_EQ(Colonna("CAVA_002", "PUNTOBC"), (QStringList{"A", "D"}));
    // A model that names no column stops before anything changes.
    criteri = {};
    // A and D both have elevation 1, inside 0 to 10, so they would be deleted if the unknown model
    // did not stop the operation.
    criteri.Quota = IntervalloValori{false, 0, 10};
    criteri.Modello = "NESSUNO";
    SulRegistro([&](Tabella& registro) {
        EXPECT_FALSE(CancellaPuntiGruppoSez(registro, criteri, "CAVA"));
    });
    EXPECT_EQ(Colonna("CAVA_001", "PUNTOBC"), (QStringList{"A", "D"}));
    // One message for the whole group, not one for each section.
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "ATTENZIONE: Impossibile accedere allo strato/modello specificato");
}

TEST_F(GruppoSezioniTest, AmplificaSuDueSezioni) {
    for (const char* nome : {"CAVA_001", "CAVA_002"})
        ScriviSezione(nome,
                      {{"A", 0, 0, 0, {15, 15}},
                       {"B", 1, 0, 1, {25, 5}},
                       {"C", 2, 0, 2, {QuotaSconosciuta, 15}}},
                      2);
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    // The factor applies just to elevations from 10 to 20, the addend to every known one: 15 gives
    // 15*2+1=31, 25 lies outside and gives 25+1=26, and the unknown value stays unknown.
    ModificaQuote modifica;
    modifica.Fattore = 2;
    modifica.IntervalloFattore = {false, 10, 20};
    modifica.Addendo = 1;
    SulRegistro(
        [&](Tabella& registro) { AmplificaQuoteGruppoSez(registro, "QUOTA1", modifica, "CAVA"); });
    for (const char* nome : {"CAVA_001", "CAVA_002"}) {
        EXPECT_EQ(Colonna(nome, "QUOTA1"), (QStringList{"31.0", "26.0", "999999.999"}));
        // Naming QUOTA1 leaves the other model alone, although its values of 15 lie in the
        // factor's range.
        EXPECT_EQ(Colonna(nome, "QUOTA2"), (QStringList{"15.0", "5.0", "15.0"}));
    }
    // Every model; a result landing on the unknown value refuses that section only.
    ScriviSezione("CAVA_002", {{"A", 0, 0, 0, {999998.999, 1}}}, 2);
    // Resetting drops the factor and its range, so just the addend is left: 15 becomes 16 and 5
    // becomes 6 in QUOTA2.
    modifica = {};
    modifica.Addendo = 1;
    SulRegistro(
        [&](Tabella& registro) { AmplificaQuoteGruppoSez(registro, {}, modifica, "CAVA"); });
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA2"), (QStringList{"16.0", "6.0", "16.0"}));
    // 999998.999+1 is 999999.999, the value that stands for an unknown elevation. Writing it would
    // lose a known elevation, so the section keeps its old values and one message is shown.
    EXPECT_EQ(Colonna("CAVA_002", "QUOTA1"), QStringList{"999998.999"});
    EXPECT_EQ(Ui.Messaggi.size(), 1);
}

TEST_F(GruppoSezioniTest, RicercaUnaRigaPerModello) {
    ScriviSezione("CAVA_001", {{"P1", 0, 0, 0, {123.4, 123.4}}, {"", 1, 0, 1, {5, 123.4}}}, 2);
    // 123.41 is only 0.01 away from the value searched for and must not be found.
    ScriviSezione("CAVA_002", {{"P9", 0, 0, 0, {123.41, 1}}}, 2);
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    {
        // ScriviSezione leaves PUNTO blank and the result lines print it, so the numbers are
        // written here, and the table is closed before the search opens it.
        Tabella s;
        ASSERT_TRUE(s.Apri(Sezione("CAVA_001")));
        s.ScriviIntero(0, "PUNTO", 1);
        s.ScriviIntero(1, "PUNTO", 2);
        ASSERT_TRUE(s.Chiudi());
    }
    QStringList righe;
    SulRegistro([&](Tabella& registro) {
        righe = RicercaQuotaGruppoSez(registro, 123.4, "123.4", QString(), "CAVA");
    });
    // A point that matches in two models gets two lines. The second point has no name, so its
    // parentheses are left out and two spaces remain.
    EXPECT_EQ(righe, (QStringList{"Ricerca quota 123.4 nel gruppo di sezioni CAVA", "        ",
                                  "Sono stati identificati i seguenti punti:",
                                  "Sezione CAVA_001.vez => Punto 1 (P1) in QUOTA1",
                                  "Sezione CAVA_001.vez => Punto 1 (P1) in QUOTA2",
                                  "Sezione CAVA_001.vez => Punto 2  in QUOTA2"}));
    SulRegistro([&](Tabella& registro) {
        righe = RicercaQuotaGruppoSez(registro, 123.4, "123.4", "QUOTA1", "CAVA");
    });
    // Limited to QUOTA1, the search finds just P1; the constant counts the heading lines that come
    // before the results.
    EXPECT_EQ(righe.size(), RigheTitoloRicercaQuota + 1);
}

TEST_F(GruppoSezioniTest, TagliaGliEstremiNonQuotati) {
    const double u = QuotaSconosciuta;
    std::vector<RigaSezioneProva> righe;
    // Points 1, 2 and 8 are unknown at the ends and are cut; point 5 is unknown too but lies
    // between known ones and stays. The second model is unknown throughout, so one known elevation
    // is enough to keep a point.
    const double quote[] = {u, u, 3, 4, u, 6, 7, u};
    for (int i = 0; i < 8; ++i)
        righe.push_back({QString::number(i + 1), double(i), 0, double(i), {quote[i], u}});
    ScriviSezione("CAVA_001", righe, 2);
    ScriviSezione("CAVA_002", {{"1", 0, 0, 0, {u, u}}}, 2);
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    SulRegistro([](Tabella& registro) { TagliaPuntiGruppoSez(registro); });
    EXPECT_EQ(Colonna("CAVA_001", "PUNTOBC"), (QStringList{"3", "4", "5", "6", "7"}));
    // With no known elevation at all, the section loses its only point and stays as an empty
    // table.
    EXPECT_EQ(Colonna("CAVA_002", "PUNTOBC"), QStringList{});
}

TEST_F(GruppoSezioniTest, CopiaSuUnNuovoModelloUgualeInOgniSezione) {
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {10, 20}}, {"B", 1, 0, 1, {QuotaSconosciuta, 1}}}, 2);
    ScriviSezione("CAVA_002", {{"A", 0, 0, 0, {30}}}, 1);
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}});
    ModificaQuote modifica;
    modifica.Addendo = 1;
    SulRegistro([&](Tabella& registro) {
        // CAVA_001 already has QUOTA2, so 3 is the first number free in the whole group, even
        // though CAVA_002 could take 2.
        EXPECT_EQ(NumeroModelloLiberoGruppoSez(registro), 3);
        // An empty destination asks for a new model. The addend applies during the copy: 10
        // becomes 11, 30 becomes 31, and an unknown elevation is copied as unknown.
        CopiaStratoGruppoSez(registro, "QUOTA1", QString(), modifica, "CAVA");
    });
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA3"), (QStringList{"11.0", "999999.999"}));
    EXPECT_EQ(Colonna("CAVA_002", "QUOTA3"), QStringList{"31.0"});
    EXPECT_FALSE(CampiDaFuori(Sezione("CAVA_002")).contains("QUOTA2"));
    // Into an existing model: the section that lacks it is told and left as it was.
    SulRegistro([&](Tabella& registro) {
        CopiaStratoGruppoSez(registro, "QUOTA1", "QUOTA2", modifica, "CAVA");
    });
    // A's 20 is overwritten with 10+1=11. B is unknown in QUOTA1, so its known 1 in QUOTA2 is
    // kept.
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA2"), (QStringList{"11.0", "1.0"}));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "ATTENZIONE: Strato/modello mancante nella sezione CAVA_002.vez");
}

// ---- Sum and previous-version import ----------------------------------------------------

TEST_F(GruppoSezioniTest, CompagnaDopoIlNomeDelLavoro) {
    // The whole job name is swapped, not the text up to the first underscore, or ROAD_A_004 would
    // go wrong. Case is ignored, and a section that does not start with the job's name gives an
    // empty result.
    const struct {
        QString Sezione, Lavoro, Altro, Compagna;
    } casi[] = {
        {"ROAD_004.vez", "ROAD", "DESIGN", "DESIGN_004.vez"},
        {"ROAD_A_004.vez", "ROAD_A", "DESIGN", "DESIGN_004.vez"},
        {"road_a_004.vez", "ROAD_A", "DESIGN_A", "DESIGN_A_004.vez"},
        {"ALTRA_004.vez", "ROAD", "DESIGN", ""},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(SezioneCompagna(caso.Sezione, caso.Lavoro, caso.Altro), caso.Compagna);
}

TEST_F(GruppoSezioniTest, SommaDiUnAltroGruppo) {
    const double u = QuotaSconosciuta;
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {1, 4}}, {"B", 20, 0, 20, {2, 5}}}, 2);
    // The sum is called with an offset of 10, so P at 5 lands at 15 as a new point and Q at 10
    // lands at 20, on top of B.
    ScriviSezione("DESIGN_001", {{"P", 0, 0, 5, {7, u}}, {"Q", 0, 0, 10, {u, 9}}}, 2);
    // Only one point with coordinates: the others along East through it.
    ScriviSezione("CAVA_002", {{"A", 10, 0, 0, {1}}, {"B", u, u, 8, {u}}});
    ScriviSezione("DESIGN_002", {{"P", 0, 0, 5, {3}}});
    // There is no DESIGN_003, so this section must stay byte for byte as it is, without a message.
    ScriviSezione("CAVA_003", {{"A", 0, 0, 0, {1}}});
    Registro({{"CAVA_001.vez", "A1"}, {"CAVA_002.vez", "A1"}, {"CAVA_003.vez", "A1"}});
    const QByteArray senzaCompagna = ContenutoFile(Sezione("CAVA_003"));
    SulRegistro([](Tabella& registro) { SommaGruppoSez(registro, "DESIGN", 10, "CAVA"); });
    EXPECT_EQ(Colonna("CAVA_001", "DPROG"), (QStringList{"0.0", "15.0", "20.0"}));
    // The coordinates of the new point are interpolated along the section: at 15 of 20 East is 15.
    // DESIGN's own coordinates, all 0, are not used.
    EXPECT_EQ(Colonna("CAVA_001", "EST"), (QStringList{"0.0", "15.0", "20.0"}));
    EXPECT_EQ(Colonna("CAVA_001", "NORD"), (QStringList{"0.0", "0.0", "0.0"}));
    // The partner's unknown value at 20 leaves the known 5 where it is.
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA1"), (QStringList{"1.0", "7.0", "2.0"}));
    // P is unknown in QUOTA2, so the new point at 15 is as well; at 20 Q's known 9 replaces B's 5.
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA2"), (QStringList{"4.0", "999999.999", "9.0"}));
    // A alone fixes the line, so East is 10 plus the progressive: 10+8=18 for B, and 10+15=25 for
    // the point brought in at 5+10.
    EXPECT_EQ(Colonna("CAVA_002", "EST"), (QStringList{"10.0", "18.0", "25.0"}));
    EXPECT_EQ(Colonna("CAVA_002", "QUOTA1"), (QStringList{"1.0", "999999.999", "3.0"}));
    EXPECT_EQ(ContenutoFile(Sezione("CAVA_003")), senzaCompagna);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

namespace {

// A previous version's group in its own folder: the register and its section tables.
class ImportaVelmar8Test : public GruppoSezioniTest {
  protected:
    void SetUp() override {
        GruppoSezioniTest::SetUp();
        // The trailing slash is needed because file names are appended directly to this path.
        Vecchia = Cartella.path() + "/vecchio/";
        ASSERT_TRUE(QDir().mkpath(Vecchia));
    }
    void GruppoVecchio(const QStringList& sezioni) const { ScriviGruppoVelmar8(Vecchia, sezioni); }
    void SezioneVecchia(const QString& nome, double quota) const {
        ScriviSezioneVelmar8(Vecchia, nome, quota);
    }
    // An empty `progetto` asks for a new model. The result travels through a captured variable
    // because the operation given to SulRegistro returns nothing; it stays false if the register
    // does not open.
    bool Importa(const QString& attuale, const QString& progetto) {
        bool esito = false;
        SulRegistro([&](Tabella& registro) {
            esito = ImportaGruppoSezVelmar8(registro, Vecchia + "rgTEST.dbf", attuale, progetto,
                                            "CAVA");
        });
        return esito;
    }
    QString Vecchia;
};

} // namespace

TEST_F(ImportaVelmar8Test, TreSezioniDopoLeSette) {
    QStringList registro;
    for (int i = 1; i <= 7; ++i) {
        // Two models in each existing section make QUOTA3 the first free number for the import
        // below.
        ScriviSezione(QString("CAVA_00%1").arg(i), {{"A", 0, 0, 0, {1, 2}}}, 2);
        registro.append(QString("CAVA_00%1.vez").arg(i));
    }
    Registro({});
    {
        Tabella t;
        ASSERT_TRUE(t.Apri(File(".veg")));
        for (const QString& s : registro)
            t.ScriviTesto(t.Aggiungi(), "SEZIONE", s);
        ASSERT_TRUE(t.Chiudi());
    }
    SezioneVecchia("PS1.DBF", 100);
    SezioneVecchia("PS2.DBF", 200);
    SezioneVecchia("PS3.DBF", 300);
    // A path of the old machine: the file is taken in the group's folder.
    GruppoVecchio({"PS1.DBF", "C:\\VELMAR\\DATI\\PS2.DBF", "PS3.DBF"});
    ASSERT_TRUE(Importa("QUOTA1", QString()));
    const QStringList sezioni = ColonnaDaFuori(File(".veg"), "SEZIONE");
    // The numbering goes on after 007 and keeps three digits when it passes from 009 to 010.
    EXPECT_EQ(sezioni.mid(7), (QStringList{"CAVA_008.vez", "CAVA_009.vez", "CAVA_010.vez"}));
    EXPECT_EQ(ColonnaDaFuori(File(".veg"), "DISTANZA").mid(7),
              (QStringList{"10.0", "20.0", "30.0"}));
    EXPECT_EQ(ColonnaDaFuori(File(".veg"), "ORIGINE").mid(7), (QStringList{"V8", "V8", "V8"}));
    // An old section written with 200 reads back as 200 and 201 in the current model and as
    // 200-10=190 in the project model.
    EXPECT_EQ(Colonna("CAVA_009", "QUOTA1"), (QStringList{"200.0", "201.0"}));
    // "< Nuovo >": the number no section of the group holds, the same in every new section.
    EXPECT_EQ(Colonna("CAVA_009", "QUOTA3"), (QStringList{"190.0", "190.0"}));
    EXPECT_EQ(Colonna("CAVA_010", "QUOTA3"), (QStringList{"290.0", "290.0"}));
    EXPECT_EQ(Colonna("CAVA_008", "PUNTOBC"), (QStringList{"V1", "V2"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(ImportaVelmar8Test, ProgettoNelModelloScelto) {
    // Gives QUOTA2 a display name, because the import below names its project model by that name
    // and not by the column.
    ASSERT_TRUE(ScriviNomeModello("CAVA", "Progetto", "QUOTA2"));
    SezioneVecchia("PS1.DBF", 100);
    // PS9.DBF is listed in the old register but never written, so just one section can come in.
    GruppoVecchio({"PS1.DBF", "PS9.DBF"});
    Registro({});
    ASSERT_TRUE(Importa("QUOTA1", "Progetto"));
    EXPECT_EQ(ColonnaDaFuori(File(".veg"), "SEZIONE"), QStringList{"CAVA_001.vez"});
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA2"), (QStringList{"90.0", "90.0"}));
    EXPECT_EQ(Colonna("CAVA_001", "QUOTA1"), (QStringList{"100.0", "101.0"}));
    // The missing old section is told and leaves no file behind.
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Attenzione: la sezione PS9.DBF del gruppo rgTEST.dbf non esiste");
    // CAVA_002 is the number the second section would have taken.
    EXPECT_FALSE(QFile::exists(Sezione("CAVA_002")));
}

// The import failing at each of its file steps in the jobs folder in turn, then the job opened
// again (which finishes a change already decided): the register, the sections and the jobs
// archive are all as before, byte for byte, or all as after a run that got through; the new
// model's display name lands with its sections.
TEST_F(ImportaVelmar8Test, UnGuastoAOgniPassoLasciaTuttoPrimaOTuttoDopo) {
    ScriviSezione("CAVA_001", {{"A", 0, 0, 0, {1, 2}}}, 2);
    Registro({{"CAVA_001.vez", "A1"}});
    SezioneVecchia("PS1.DBF", 100);
    SezioneVecchia("PS2.DBF", 200);
    GruppoVecchio({"PS1.DBF", "PS2.DBF"});
    // The model the import adds has no display name yet.
    ASSERT_TRUE(ScriviNomeModello("CAVA", QString(), "QUOTA3"));
    // Taken once all the preparation is done, so that every difference found later comes from the
    // import.
    const QMap<QString, QByteArray> prima = ContenutoCartella(GlobaliLavoro.CartellaLavori);
    // The import runs again for each step that is made to fail, so the lambda must be repeatable;
    // the result is the folder after a run that got through.
    const QMap<QString, QByteArray> dopo =
        GuastoAOgniPasso("CAVA", [this] { return Importa("QUOTA1", QString()); });
    // Exactly these four files may differ: the register, the two new sections, and the jobs
    // archive, which receives the display name of QUOTA3. Any leftover working file would show up
    // here.
    EXPECT_EQ(DifferenzeCartella(prima, dopo),
              (QStringList{"CAVA.veg", "CAVA_002.vez", "CAVA_003.vez", "DTMWORK.DBW"}));
    EXPECT_EQ(ColonnaDaFuori(File(".veg"), "SEZIONE"),
              (QStringList{"CAVA_001.vez", "CAVA_002.vez", "CAVA_003.vez"}));
    EXPECT_EQ(Colonna("CAVA_003", "QUOTA3"), (QStringList{"190.0", "190.0"}));
    EXPECT_EQ(LeggiNomeModello("CAVA", "QUOTA3"), "QUOTA3");
}

TEST_F(ImportaVelmar8Test, UnFileCheNonEUnGruppoNonScriveNulla) {
    Registro({{"CAVA_001.vez", "A1"}});
    const QByteArray prima = ContenutoFile(File(".veg"));
    // A readable table without the SEZIONE column, so the failure comes from its structure and not
    // from opening it.
    const auto senzaSezione = [this] {
        Tabella t;
        ASSERT_TRUE(t.Crea(Vecchia + "rgTEST.dbf", {{"NOME", 'C', 10, 0}}));
        t.ScriviTesto(t.Aggiungi(), "NOME", "PS1.DBF");
        ASSERT_TRUE(t.Chiudi());
    };
    // Overwrites the same path with plain text; the file is flushed and closed when `f` goes out
    // of scope, before the import reads it.
    const auto nonTabella = [this] {
        QFile f(Vecchia + "rgTEST.dbf");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("non una tabella");
    };
    // The two lambdas have different types, and a braced list needs a single one, hence the
    // std::function wrappers.
    for (const auto& prepara :
         {std::function<void()>(senzaSezione), std::function<void()>(nonTabella)}) {
        prepara();
        // Cleared in each round so that the count of one message below refers to this import
        // alone.
        Ui.Messaggi.clear();
        EXPECT_FALSE(Importa("QUOTA1", "QUOTA2"));
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "Errore durante l'import del gruppo (1)");
        EXPECT_EQ(ContenutoFile(File(".veg")), prima);
    }
}
