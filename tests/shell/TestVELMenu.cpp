// The export of a job's points to a spreadsheet table, without a window.
#include "shell/VELMenu.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "platform/Percorsi.h"
#include "support/ApritoreFinto.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/VELFunzioni.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <unistd.h>

namespace {

// Apritore is a member, so its scripts are already on PATH when SetUp runs, and PATH is restored
// only after TearDown.
class EsportaExcelTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
        CopiaLavoroEsempio();
        StatoCAD.CartellaTesti = CartellaProgramma + "OutTxt/";
        QDir().mkpath(StatoCAD.CartellaTesti);
        // The resolved path is kept because the tests read this file, compare it with the copy
        // and, in one case, remove it.
        Punti = RisolviPercorso(Lavori("ESEMPIO.vew"));
        Copia = StatoCAD.CartellaTesti + "ESEMPIO.dbf";
    }

    // Exports answering the question as told; the boxes shown, captioned "Errore" or not.
    void Esporta(int risposta) {
        Ui.Risposte.enqueue(risposta);
        EsportaPuntiExcel();
        // An export refused early leaves its answer in the queue, where the next export would take
        // it.
        Ui.Risposte.clear();
    }

    // The export refused before any question: one warning that names `nome`, nothing
    // written, the earlier copy (`prima`, empty for none) as it was.
    void AttendiRifiuto(const QString& nome, const QByteArray& prima) {
        // Told yes on purpose: if a question did come, the export would go on and the checks below
        // would see the copy or the opener's record.
        Esporta(IDYES);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(nome)) << Ui.Messaggi[0].Testo.toStdString();
        // The mask keeps only the button bits, so the icon of the box does not matter.
        EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_OK);
        // ContenutoFile gives no bytes for a missing file, so an empty `prima` matches when there
        // is no copy.
        EXPECT_EQ(ContenutoFile(Copia), prima);
        EXPECT_EQ(QDir(StatoCAD.CartellaTesti).entryList(QDir::Files),
                  prima.isEmpty() ? QStringList{} : QStringList{"ESEMPIO.dbf"});
        EXPECT_FALSE(Apritore.Registrato());
        EXPECT_FALSE(Ui.Attesa);
    }

    ApritoreFinto Apritore;
    QString Punti, Copia;
};

} // namespace

TEST_F(EsportaExcelTest, LaCopiaHaICampiEIRecordDellArchivioEResta) {
    // An older copy with other contents, so the equality below also proves that it was replaced.
    ScriviFile("OutTxt/ESEMPIO.dbf", "copia di una volta prima");
    Esporta(IDNO);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Editare il file " + CartellaProgramma + "OutTxt/ESEMPIO.dbf?");
    EXPECT_EQ(Ui.Messaggi[0].Flag & MB_MASCHERA_PULSANTI, MB_YESNO);
    EXPECT_EQ(ContenutoFile(Copia), ContenutoFile(Punti));
    const auto letto = LettoDaFuori({Punti, Copia});
    // Two failed reads would both be empty and compare equal; asking for more than one row rules
    // that out.
    ASSERT_GT(letto.value(Punti).size(), 1);
    EXPECT_EQ(letto.value(Copia), letto.value(Punti));
    // No left-overs beside it, and nothing opened.
    EXPECT_EQ(QDir(StatoCAD.CartellaTesti).entryList(QDir::Files), QStringList{"ESEMPIO.dbf"});
    EXPECT_FALSE(Apritore.Registrato());
    EXPECT_FALSE(Ui.Attesa);
}

TEST_F(EsportaExcelTest, SiApreLaCopiaNellaCartellaDeiTesti) {
    // The desktop's opener, then the program of the settings.
    Esporta(IDYES);
    // The record holds the working folder as pwd prints it, without the final slash, and then the
    // one argument, the path of the copy.
    EXPECT_EQ(Apritore.AttendiRegistro(), (QStringList{CartellaProgramma + "OutTxt", Copia}));
    // Called for its other effect as well: it removes the first record, so the wait below cannot
    // be met by the earlier run.
    Apritore.ImpostaUscita(0);
    ScriviFile("ZOV.ini", "[Programmi]\r\nFoglioCalcolo=\"" + Apritore.FoglioCalcolo() + "\"\r\n");
    Esporta(IDYES);
    EXPECT_EQ(Apritore.AttendiRegistro(), (QStringList{CartellaProgramma + "OutTxt", Copia}));
    EXPECT_EQ(Ui.Messaggi.size(), 2); // the two questions
}

TEST_F(EsportaExcelTest, UnaAperturaFallitaDopoLaCopiaLaDice) {
    Apritore.ImpostaUscita(3);
    Esporta(IDYES);
    // The opener ends on its own time, after the export has returned, so the error is waited for.
    // Message 0 is the question, message 1 the failure.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Ui.Messaggi.size() == 2; }, 60000));
    EXPECT_EQ(Ui.Messaggi[1].Titolo, "Errore");
    EXPECT_EQ(Ui.Messaggi[1].Testo, "Nessun programma associato al file specificato!");
    EXPECT_EQ(ContenutoFile(Copia), ContenutoFile(Punti));
}

TEST_F(EsportaExcelTest, SenzaLavoroNeArchivioNeCartellaNonScriveNullaENonChiede) {
    GlobaliLavoro.NomeLavoro = "?";
    AttendiRifiuto("lavoro", {});

    // AttendiRifiuto expects exactly one message, so the one from the first refusal is dropped.
    Ui.Messaggi.clear();
    GlobaliLavoro.NomeLavoro = "ESEMPIO";
    ASSERT_TRUE(QFile::remove(Punti));
    AttendiRifiuto("ESEMPIO.vew", {});
}

TEST_F(EsportaExcelTest, UnaCartellaDeiTestiCheNonCEResta) {
    // Copia still points into the old folder, where no copy exists, so its contents are expected
    // empty; the listing is of the new, missing folder and is empty too.
    StatoCAD.CartellaTesti = CartellaProgramma + "Manca/";
    AttendiRifiuto(StatoCAD.CartellaTesti, {});
    EXPECT_FALSE(QFileInfo::exists(StatoCAD.CartellaTesti));
}

TEST_F(EsportaExcelTest, UnaCopiaFallitaLasciaIlFilePrecedente) {
    // A folder where the copy should go: it cannot be replaced by the copy.
    ASSERT_TRUE(QDir().mkpath(Copia));
    Esporta(IDYES);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(Copia)) << Ui.Messaggi[0].Testo.toStdString();
    EXPECT_TRUE(QFileInfo(Copia).isDir());
    // Only plain files are listed, so the folder at Copia does not appear but a left-over partial
    // copy would.
    EXPECT_TRUE(QDir(StatoCAD.CartellaTesti).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(Apritore.Registrato());
}

TEST_F(EsportaExcelTest, UnaCartellaDiSolaLetturaLasciaIlFilePrecedente) {
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    ScriviFile("OutTxt/ESEMPIO.dbf", "copia di una volta prima");
    // Without the write right no file can be created or replaced in the folder; read and execute
    // stay, so the checks can still list it and read the earlier copy.
    QFile::setPermissions(StatoCAD.CartellaTesti, QFile::ReadOwner | QFile::ExeOwner);
    AttendiRifiuto(Copia, "copia di una volta prima");
    // Given back so that the temporary folder can be emptied at the end. It is reached even if an
    // ASSERT fails inside AttendiRifiuto.
    QFile::setPermissions(StatoCAD.CartellaTesti,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
