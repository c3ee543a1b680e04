/*
 * Checks how a file is handed to the spreadsheet program: ComandoFoglioCalcolo builds the command
 * from the settings file, and ApriFoglioCalcolo starts it and reports a failed start or certain
 * exit codes in an error box. ApritoreFinto takes the place of the launched program, records the
 * folder and arguments it received and ends with a chosen exit code. The tests wait for the
 * process object to disappear before they look at Ui.Messaggi.
 */
#include "foundation/FoglioCalcolo.h"

#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "support/Ambiente.h"
#include "support/ApritoreFinto.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTest>

namespace {

class FoglioCalcoloTest : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.FileImpostazioniRilievo = "ZOV.ini";
        QDir().mkpath(CartellaProgramma + "OutTxt");
        File = ScriviFile("OutTxt/CAVA.dbf", "tabella");
    }

    // Opens the file and waits until the launcher has ended and reported.
    void Apri() {
        // QPointer becomes null when the process object is deleted, which marks the end of the
        // launch. qWaitFor keeps processing events meanwhile, for up to 60000 milliseconds, so the
        // end of the process can be noticed.
        QPointer<QProcess> processo = ApriFoglioCalcolo(File);
        ASSERT_TRUE(QTest::qWaitFor([&] { return processo.isNull(); }, 60000));
    }

    ApritoreFinto Apritore;
    QString File;
};

} // namespace

TEST_F(FoglioCalcoloTest, SenzaImpostazioneApreIlFileConLApritoreDelDesktopNellaSuaCartella) {
    EXPECT_EQ(ComandoFoglioCalcolo(), QStringList{"xdg-open"});
    // A value made of blanks counts as no setting, so the command stays the same as without the
    // file.
    ScriviFile("ZOV.ini", "[Programmi]\r\nFoglioCalcolo=   \r\n");
    EXPECT_EQ(ComandoFoglioCalcolo(), QStringList{"xdg-open"});
    Apri();
    // The record begins with the working folder, which is the folder of the opened file, and the
    // arguments follow.
    EXPECT_EQ(Apritore.AttendiRegistro(), (QStringList{CartellaProgramma + "OutTxt", File}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(FoglioCalcoloTest, IlProgrammaImpostatoRiceveISuoiArgomentiPrimaDelFile) {
    ScriviFile("ZOV.ini",
               "[Programmi]\r\nFoglioCalcolo=\"" + Apritore.FoglioCalcolo() + "\" --calc\r\n");
    EXPECT_EQ(ComandoFoglioCalcolo(), (QStringList{Apritore.FoglioCalcolo(), "--calc"}));
    Apri();
    EXPECT_EQ(Apritore.AttendiRegistro(),
              (QStringList{CartellaProgramma + "OutTxt", "--calc", File}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(FoglioCalcoloTest, UnaAperturaFallitaLoDiceInUnRiquadroDiErrore) {
    // Exit codes 2, 3 and 4 each have their own text. Codes 1 and 5 stay silent like 0, so a
    // nonzero code alone does not bring up a box.
    const struct {
        int Uscita;
        const char* Testo; // empty: no box
    } casi[] = {
        {0, ""},
        {1, ""},
        {2, "Il file specificato non è stato trovato!"},
        {3, "Nessun programma associato al file specificato!"},
        {4, "Operazione fallita!"},
        {5, ""},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        Apritore.ImpostaUscita(caso.Uscita);
        Apri();
        // Shows that the launcher really ran, so a missing box is not just the result of a missing
        // start.
        EXPECT_TRUE(Apritore.Registrato()) << caso.Uscita;
        const QString atteso = QString::fromUtf8(caso.Testo);
        if (atteso.isEmpty()) {
            EXPECT_TRUE(Ui.Messaggi.isEmpty()) << caso.Uscita;
            continue;
        }
        ASSERT_EQ(Ui.Messaggi.size(), 1) << caso.Uscita;
        EXPECT_EQ(Ui.Messaggi[0].Titolo, "Errore");
        EXPECT_EQ(Ui.Messaggi[0].Testo, atteso);
        EXPECT_EQ(Ui.Messaggi[0].Flag, MB_OK | MB_ICONERROR);
    }
}

TEST_F(FoglioCalcoloTest, UnProgrammaCheNonPartePerIlFileNonTrovato) {
    // The process cannot start from this path, so there is no exit code to read; the user gets the
    // same text as for exit code 2.
    ScriviFile("ZOV.ini", "[Programmi]\r\nFoglioCalcolo=" + CartellaProgramma + "manca/foglio\r\n");
    Apri();
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Errore");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Il file specificato non è stato trovato!");
    EXPECT_FALSE(Apritore.Registrato());

    // Nor does the desktop's opener when PATH does not lead to it.
    Ui.Messaggi.clear();
    // Without a FoglioCalcolo entry the command falls back to xdg-open, which is looked up through
    // PATH.
    ScriviFile("ZOV.ini", "[General]\r\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(CartellaProgramma + "manca"));
    Apri();
    // PATH belongs to the whole test process. It is put back before the checks because a failing
    // ASSERT_EQ leaves the test at once and would skip a later restore.
    qputenv("PATH", path);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Il file specificato non è stato trovato!");
}
