// The rebuild of a job's tables to the present definitions, read back by dbfread.
#include "survey/jobs/VELVerificaLavori.h"

#include "foundation/CADGlobali.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// Keeps the column names made of QUOTA and digits, in table order. The anchors matter: E_QUOTA1
// and QUOTAB are both left out, so NUM, QUOTA1, E_QUOTA1, QUOTA5 gives QUOTA1, QUOTA5. As the
// order is kept, comparing the result also checks where the models stand.
QStringList Modelli(const QStringList& campi) {
    return campi.filter(QRegularExpression("^QUOTA\\d+$"));
}

// Tests start from a job SCAVO made by CreaLavoro and from a STRUCT.INF of their own in the
// program folder. They alter the tables or the definitions, run the rebuild for one job or through
// the job list, then read the files back from disk and compare the report or the windows recorded
// in Ui.
class VerificaLavoriTest : public TestConLavori {
  protected:
    // The base fixture is set up before CartellaProgramma and Lavori are used here. A fatal
    // failure in SetUp keeps the test body from running, so no test works on a half-made job.
    void SetUp() override {
        TestConLavori::SetUp();
        StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
        ASSERT_TRUE(QFile::copy(CartellaDefaultProgramma() + "STRUCT.INF",
                                CartellaProgramma + "STRUCT.INF"));
        // QFile::copy carries the permissions of the source along. A read-only default would give
        // a read-only copy, and two tests rewrite STRUCT.INF.
        QFile::setPermissions(CartellaProgramma + "STRUCT.INF",
                              QFile::ReadOwner | QFile::WriteOwner);
        QString percorso = Lavori("SCAVO");
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    }
    void TearDown() override {
        // This state is global and outlives the fixture. Without the reset, the list loaded by one
        // test, or its TagVerificaTutto of 1, would still be there in the next.
        StatoImpostaLavoro = TStatoImpostaLavoro{};
        TestConLavori::TearDown();
    }

    // A table with the fields of a STRUCT.INF section and more, and these rows.
    void ScriviTabella(const QString& percorso, const QList<DefinizioneCampo>& campi,
                       const QList<QMap<QString, QVariant>>& righe) {
        // The ASSERT macros need a function returning void, and a failure leaves this helper
        // alone: the calling test goes on with the failure recorded.
        Tabella tabella;
        ASSERT_TRUE(tabella.Crea(percorso, campi)) << tabella.Errore().toStdString();
        for (const auto& riga : righe) {
            // The returned index addresses the new record. Fields not named in the row are not
            // written, which is how a point without a note is made.
            const int r = tabella.Aggiungi();
            for (auto [campo, valore] : riga.asKeyValueRange()) {
                // The type of the variant picks the writer, so numbers must be given as 1.0: a
                // plain 1 is an int and would go through ScriviTesto.
                if (valore.typeId() == QMetaType::Double)
                    ASSERT_TRUE(tabella.ScriviReale(r, campo, valore.toDouble()));
                else
                    ASSERT_TRUE(tabella.ScriviTesto(r, campo, valore.toString()));
            }
        }
        // The table has to be closed before the rebuild runs, since a table held open is one of
        // the cases in which the rebuild refuses the job.
        ASSERT_TRUE(tabella.Chiudi());
    }

    // Points of SCAVO in models QUOTA1, QUOTA2 and QUOTA5 (with a field no longer defined),
    // a section with models QUOTA2 and QUOTA5 and one with the first model only.
    void PreparaModelli() {
        // QUOTA2 comes without a NOTA2, which the rebuild has to add. The value 999999.999 fills
        // the ten characters of its column, so a loss of width or decimals would show.
        ScriviTabella(Lavori("SCAVO.VEW"),
                      {{"NUM", 'C', 10, 0},
                       {"EST", 'N', 17, 3},
                       {"NORD", 'N', 17, 3},
                       {"QUOTA1", 'N', 10, 3},
                       {"NOTA1", 'C', 15, 0},
                       {"QUOTA2", 'N', 10, 3},
                       {"QUOTA5", 'N', 10, 3},
                       {"NOTA5", 'C', 15, 0},
                       {"ANTICO", 'C', 5, 0}},
                      {{{"NUM", "P1"},
                        {"EST", 10.5},
                        {"NORD", 20.25},
                        {"QUOTA1", 100.125},
                        {"NOTA1", "spigolo"},
                        {"QUOTA2", 101.5},
                        {"QUOTA5", 999999.999},
                        {"NOTA5", "fondo"}},
                       {{"NUM", "P2"},
                        {"EST", 11.0},
                        {"NORD", 21.0},
                        {"QUOTA1", 99.0},
                        {"QUOTA2", 98.0},
                        {"QUOTA5", 97.25}}});
        // The fields both sections share. The second file is written with these alone, the first
        // adds two models and leaves out E_QUOTA5 for the rebuild to supply.
        QList<DefinizioneCampo> sezione = {{"PUNTO", 'N', 6, 0},  {"EST", 'N', 17, 3},
                                           {"NORD", 'N', 17, 3},  {"QUOTA1", 'N', 10, 3},
                                           {"DPROG", 'N', 14, 3}, {"E_QUOTA1", 'C', 18, 0}};
        ScriviTabella(Lavori("SCAVO_001.vez"),
                      sezione + QList<DefinizioneCampo>{{"QUOTA2", 'N', 10, 3},
                                                        {"E_QUOTA2", 'C', 18, 0},
                                                        {"QUOTA5", 'N', 10, 3}},
                      {{{"PUNTO", 1.0},
                        {"DPROG", 0.0},
                        {"QUOTA1", 100.0},
                        {"QUOTA2", 102.0},
                        {"QUOTA5", 103.5}},
                       {{"PUNTO", 2.0}, {"DPROG", 5.0}, {"QUOTA1", 99.0}, {"QUOTA2", 98.5}}});
        ScriviTabella(Lavori("SCAVO_002.vez"), sezione, {{{"PUNTO", 1.0}, {"QUOTA1", 50.0}}});
    }

    // Names the plain files left in the folder of temporary tables; subfolders and hidden files
    // are not listed. An empty result after a rebuild means it cleared its work files.
    QStringList Temporanei() const {
        return QDir(CartellaTemporaneaTabelle()).entryList(QDir::Files);
    }
};

} // namespace

TEST_F(VerificaLavoriTest, IModelliDeiPuntiEDelleSezioniRestanoConIloroValori) {
    PreparaModelli();
    QString rapporto;
    // The job is named in lower case while the report gives it as SCAVO. The 3 comes back in the
    // text of the wait window, checked at the end of the test.
    EXPECT_EQ(AggiornaStrutturaLavoro("scavo", 3, rapporto), 1);
    EXPECT_EQ(rapporto, " - Il lavoro " + Lavori("SCAVO") + " è stato aggiornato!\n");
    EXPECT_TRUE(Testi().isEmpty()) << Testi().join('|').toStdString();

    const QString punti = Lavori("SCAVO.VEW");
    const QStringList campi = CampiDaFuori(punti);
    // The gap between 2 and 5 must survive: models keep their own numbers and are not renumbered
    // 1, 2, 3.
    EXPECT_EQ(Modelli(campi), (QStringList{"QUOTA1", "QUOTA2", "QUOTA5"}));
    // NOTA2 and TMP were not in the table written above, so finding them shows that the present
    // definitions were applied, as does the loss of ANTICO.
    EXPECT_TRUE(campi.contains("NOTA2")) << campi.join(',').toStdString();
    EXPECT_TRUE(campi.contains("TMP"));
    EXPECT_FALSE(campi.contains("ANTICO"));
    const auto righe = RecordDaFuori(punti);
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0]["NUM"], "P1");
    // Values come back as text without the padding zeros of the column: 101.500 reads as 101.5,
    // while a whole number such as 102.000 reads as 102.0.
    EXPECT_EQ(righe[0]["QUOTA1"], "100.125");
    EXPECT_EQ(righe[0]["NOTA1"], "spigolo");
    EXPECT_EQ(righe[0]["QUOTA2"], "101.5");
    EXPECT_EQ(righe[0]["QUOTA5"], "999999.999");
    EXPECT_EQ(righe[0]["NOTA5"], "fondo");
    EXPECT_EQ(righe[1]["QUOTA5"], "97.25");

    // Each section keeps its own models: the second never gains those of the first.
    const QString prima = Lavori("SCAVO_001.vez"), seconda = Lavori("SCAVO_002.vez");
    EXPECT_EQ(Modelli(CampiDaFuori(prima)), (QStringList{"QUOTA1", "QUOTA2", "QUOTA5"}));
    EXPECT_TRUE(CampiDaFuori(prima).contains("E_QUOTA5"));
    EXPECT_TRUE(CampiDaFuori(prima).contains("CODLN"));
    const auto sezione = RecordDaFuori(prima);
    ASSERT_EQ(sezione.size(), 2);
    EXPECT_EQ(sezione[0]["QUOTA2"], "102.0");
    EXPECT_EQ(sezione[0]["QUOTA5"], "103.5");
    EXPECT_EQ(sezione[1]["DPROG"], "5.0");
    EXPECT_EQ(Modelli(CampiDaFuori(seconda)), QStringList{"QUOTA1"});
    EXPECT_EQ(RecordDaFuori(seconda).value(0)["QUOTA1"], "50.0");
    // The templates and their work files are gone; the wait window is closed.
    EXPECT_TRUE(Temporanei().isEmpty()) << Temporanei().join(',').toStdString();
    // The window must be closed by now, so its text can only be checked in the history of the
    // messages it showed.
    EXPECT_FALSE(Ui.FinestraAttesa.has_value());
    ASSERT_FALSE(Ui.StoriaAttesa.isEmpty());
    EXPECT_EQ(Ui.StoriaAttesa.first().Messaggio, "Verifica del lavoro n° 3 in corso...");
}

TEST_F(VerificaLavoriTest, UnaColonnaNuovaDeiTriangoliArrivaAOgniLavoro) {
    CopiaLavoroEsempio();
    {
        // The sample job arrives as bare files, so its name is added to the archive by hand to
        // bring it into the list. SCAVO and VUOTO are made by CreaLavoro.
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        archivio.ScriviTesto(archivio.Aggiungi(), "NOME", "ESEMPIO");
        ASSERT_TRUE(archivio.Chiudi());
    }
    QString percorso = Lavori("VUOTO");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    // Taken before the rebuild and compared record by record after it: a new column for the
    // triangles must leave the points as they were.
    const auto punti = RecordDaFuori(RisolviPercorso(Lavori("ESEMPIO.VEW")));
    // Guards the later comparison, which two empty lists would pass.
    ASSERT_GT(punti.size(), 300);
    // Adds a 38th field to the triangles and raises the section's count to match. The count is
    // replaced with either line ending, as the one that does not occur changes nothing. Had no
    // replacement matched, the check for CLASSE below would fail.
    ScriviFile("STRUCT.INF",
               QString::fromLatin1(ContenutoFile(CartellaProgramma + "STRUCT.INF"))
                   .replace("[TRIANGOLI]\r\nLenght=37", "[TRIANGOLI]\r\nLenght=38")
                   .replace("[TRIANGOLI]\nLenght=37", "[TRIANGOLI]\nLenght=38")
                   .replace("C37=RESIDUO,N,18,3", "C37=RESIDUO,N,18,3\nC38=CLASSE,C,4,0"));
    CaricaElencoLavori(false);
    // Three jobs give four rows in the list, so one row is not a job.
    ASSERT_EQ(StatoImpostaLavoro.Elenco.Celle.size(), 4);
    // The answer is queued first because the question is asked, and answered, inside the call that
    // follows.
    Ui.Risposte.enqueue(IDYES);
    VerificaTuttiLavori();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Eseguire il controllo su tutti i lavori?");
    for (const char* lavoro : {"ESEMPIO", "SCAVO", "VUOTO"}) {
        const QString tabella = RisolviPercorso(Lavori(QString(lavoro) + ".vet"));
        // The field defined last must also stand last in the table, so the check is on position as
        // well as presence.
        EXPECT_EQ(CampiDaFuori(tabella).last(), "CLASSE") << lavoro;
    }
    EXPECT_EQ(RecordDaFuori(RisolviPercorso(Lavori("ESEMPIO.VEW"))), punti);
    ASSERT_EQ(Ui.FinestreTesto.size(), 1);
    const auto& finestra = Ui.FinestreTesto[0];
    EXPECT_EQ(finestra.Titolo, "Rapporto sull' operazione di esamina tutti i lavori");
    EXPECT_EQ(finestra.Chiave, "CHECKJOB_ALL");
    EXPECT_TRUE(finestra.Massimizzata);
    EXPECT_EQ(finestra.Righe.value(0), "  RISULTATI DELLA VERIFICA");
    // One line for each of the three jobs. A failed job cannot be counted, since its line reads
    // "aggiornato correttamente!" and so lacks the exclamation mark straight after "aggiornato".
    EXPECT_EQ(finestra.Righe.filter("è stato aggiornato!").size(), 3)
        << finestra.Righe.join('\n').toStdString();

    // The selected job alone, with its own report key.
    StatoImpostaLavoro.Elenco.Riga = 2;
    // Works on the row set in Elenco.Riga and needs no queued answer. The windows add up in Ui, so
    // the new report is at index 1; its title is the same as before and the key tells the two
    // apart.
    VerificaLavoroSelezionato();
    ASSERT_EQ(Ui.FinestreTesto.size(), 2);
    EXPECT_EQ(Ui.FinestreTesto[1].Titolo, "Rapporto sull' operazione di esamina tutti i lavori");
    EXPECT_EQ(Ui.FinestreTesto[1].Chiave, "CHECKJOB_SINGLE");
    EXPECT_EQ(Ui.FinestreTesto[1].Righe.last(), " - Il lavoro " +
                                                    Lavori(StatoImpostaLavoro.Elenco.Celle[2][1]) +
                                                    " è stato aggiornato!");
}

TEST_F(VerificaLavoriTest, SenzaArchivioDeiPuntiLoCreaELoDice) {
    // A job without its points' table is still rebuilt: the report warns twice, then ends with the
    // line of success.
    ASSERT_TRUE(QFile::remove(Lavori("SCAVO.VEW")));
    QString rapporto;
    AggiornaStrutturaLavoro("SCAVO", 1, rapporto);
    const QString base = Lavori("SCAVO");
    EXPECT_EQ(rapporto, " - Attenzione! Quote non trovate\n"
                        " - Attenzione! File " +
                            base + ".vew non trovato\n - Il lavoro " + base +
                            " è stato aggiornato!\n");
    // With no old table to take models from, the new one gets the first model alone.
    EXPECT_EQ(Modelli(CampiDaFuori(RisolviPercorso(base + ".vew"))), QStringList{"QUOTA1"});
}

TEST_F(VerificaLavoriTest, NoAllaDomandaNonCambiaNulla) {
    PreparaModelli();
    CaricaElencoLavori(false);
    // Whole contents are kept by file name, so even a rewrite that changed one byte would be
    // noticed.
    QMap<QString, QByteArray> prima;
    for (const QString& file : QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files))
        prima[file] = ContenutoFile(Lavori(file));
    Ui.Risposte.enqueue(IDNO);
    VerificaTuttiLavori();
    for (auto [file, contenuto] : prima.asKeyValueRange())
        EXPECT_EQ(ContenutoFile(Lavori(file)), contenuto) << file.toStdString();
    // A refusal opens no report window, which also makes the count of 1 at the end of the test
    // belong to the second run.
    EXPECT_TRUE(Ui.FinestreTesto.isEmpty());

    // With the dialog's TagVerificaTutto set there is no question.
    StatoImpostaLavoro.TagVerificaTutto = 1;
    // The recorded question of the first run has to go, or the check for no question would find
    // it.
    Ui.Messaggi.clear();
    VerificaTuttiLavori();
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_EQ(Ui.FinestreTesto.size(), 1);
}

TEST_F(VerificaLavoriTest, UnaTabellaCheNonSiRicostruisceRestaComEra) {
    PreparaModelli();
    // A section whose model column is not QUOTA and a number cannot be carried over, and
    // a triangles table that another program holds open cannot be read.
    ScriviTabella(Lavori("SCAVO_003.vez"), {{"PUNTO", 'N', 6, 0}, {"QUOTAB", 'N', 10, 3}},
                  {{{"PUNTO", 1.0}, {"QUOTAB", 7.0}}});
    const QString sezione = Lavori("SCAVO_003.vez");
    // The contents are read before the triangles table is opened below, so they show the files as
    // the rebuild finds them.
    const QByteArray primaSezione = ContenutoFile(sezione);
    const QByteArray primaTriangoli = ContenutoFile(Lavori("SCAVO.vet"));
    const QByteArray primaPunti = ContenutoFile(Lavori("SCAVO.VEW"));
    Tabella bloccata;
    // Has to stay open for the whole call: it is this hold that makes the triangles unreadable to
    // the rebuild.
    ASSERT_TRUE(bloccata.Apri(Lavori("SCAVO.vet")));
    QString rapporto;
    AggiornaStrutturaLavoro("SCAVO", 1, rapporto);
    // Released before the files are read back for comparison.
    bloccata.Chiudi();
    EXPECT_EQ(ContenutoFile(sezione), primaSezione);
    EXPECT_EQ(ContenutoFile(Lavori("SCAVO.vet")), primaTriangoli);
    const QString base = Lavori("SCAVO");
    EXPECT_TRUE(rapporto.contains(" - File " + base + ".vet non aggiornato\n"));
    EXPECT_TRUE(rapporto.contains(" - File " + sezione + " non aggiornato\n"));
    EXPECT_TRUE(
        rapporto.endsWith(" - Il lavoro " + base + " NON è stato aggiornato correttamente!\n"))
        << rapporto.toStdString();
    // A job's tables change together: the others were not rebuilt either, and say so.
    EXPECT_EQ(ContenutoFile(Lavori("SCAVO.VEW")), primaPunti);
    // These two tables could have been rebuilt by themselves. They are reported as not updated
    // because one failure holds back the whole job.
    EXPECT_TRUE(rapporto.contains(" - File " + base + ".vew non aggiornato\n"));
    EXPECT_TRUE(rapporto.contains(" - File " + Lavori("SCAVO_001.vez") + " non aggiornato\n"));
    EXPECT_TRUE(Temporanei().isEmpty()) << Temporanei().join(',').toStdString();
    // Hidden is needed for names that begin with a dot, which a plain listing would pass over and
    // the check would then succeed without looking.
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori)
                  .entryList({".*.tmp", "*.jnl"}, QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(VerificaLavoriTest, SenzaUnModelloDiTabellaNonToccaIlLavoro) {
    PreparaModelli();
    // Renaming the header puts the definitions under another section, so PIANI is no longer found
    // although its lines are still in the file.
    ScriviFile("STRUCT.INF", QString::fromLatin1(ContenutoFile(CartellaProgramma + "STRUCT.INF"))
                                 .replace("[PIANI]", "[ALTRO]"));
    QMap<QString, QByteArray> prima;
    for (const QString& file : QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files))
        prima[file] = ContenutoFile(Lavori(file));
    QString rapporto;
    AggiornaStrutturaLavoro("SCAVO", 1, rapporto);
    // The final line stands alone, without the lines for single files of the previous test: the
    // rebuild ends before it takes up a table.
    EXPECT_EQ(rapporto,
              " - Il lavoro " + Lavori("SCAVO") + " NON è stato aggiornato correttamente!\n");
    for (auto [file, contenuto] : prima.asKeyValueRange())
        EXPECT_EQ(ContenutoFile(Lavori(file)), contenuto) << file.toStdString();
    EXPECT_TRUE(Temporanei().isEmpty()) << Temporanei().join(',').toStdString();
}

TEST_F(VerificaLavoriTest, UnLavoroColNomeDeiModelliNonVieneToccato) {
    // "$" is allowed in a job's name: the templates must not stand where such a job lives.
    QString percorso = Lavori("_DW_$_$_");
    ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
    // Plain text in place of a real table is enough, as the file is compared by its bytes and not
    // opened as a table.
    ScriviFile("Dati/_DW_$_$__0.vez", "sezione di un lavoro");
    QMap<QString, QByteArray> prima;
    // Taken before the models of SCAVO are prepared, and limited to the files of the other job,
    // since those of SCAVO are expected to change.
    for (const QString& file : FileDelLavoro("_DW_$_$_") + QStringList{Lavori("_DW_$_$__0.vez")})
        prima[file] = ContenutoFile(file);
    PreparaModelli();
    QString rapporto;
    AggiornaStrutturaLavoro("SCAVO", 1, rapporto);
    // The rebuild has to succeed for the test to mean something: had it stopped early, the other
    // job would be intact for the wrong reason.
    EXPECT_TRUE(rapporto.endsWith("è stato aggiornato!\n")) << rapporto.toStdString();
    for (auto [file, contenuto] : prima.asKeyValueRange()) {
        EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
        EXPECT_EQ(ContenutoFile(file), contenuto) << file.toStdString();
    }
}
