/*
 * Checks message boxes and the value prompt against the recording Ui: answers are queued first,
 * the call is made, then titles, texts and flags are read from Ui.Messaggi. Titles combine a
 * translatable word with the program title from StatoCAD, so the fixture sets that title and
 * resets the dictionary after each test.
 */
#include "foundation/Messaggi.h"

#include "foundation/CADGlobali.h"
#include "platform/Traduzione.h"
#include "support/Ambiente.h"

namespace {

class MessaggiTest : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "Prova 15.00 (96)";
    }
    void TearDown() override {
        // Entries and language are shared by the whole process; left in place, they would
        // translate titles in later tests.
        Dizionario().Svuota();
        Dizionario().ImpostaLingua(1);
        TestConCartella::TearDown();
    }
};

} // namespace

TEST_F(MessaggiTest, MessaggiConTitoloDelProgrammaETestoTagliato) {
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(MostraErrore("Disco pieno", MB_YESNO | MB_ICONERROR), IDNO);
    EXPECT_EQ(MostraMessaggio(QString(2000, u'm'), MB_OK), IDOK);
    EXPECT_EQ(MostraAvviso("Attenzione", "Testo"), IDOK);
    EXPECT_EQ(MostraInformazione("Info", QString(1500, u'i')), IDOK);

    ASSERT_EQ(Ui.Messaggi.size(), 4);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Errore Prova 15.00 (96)");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Disco pieno");
    EXPECT_EQ(Ui.Messaggi[0].Flag, MB_YESNO | MB_ICONERROR);
    EXPECT_EQ(Ui.Messaggi[1].Titolo, "Messaggio Prova 15.00 (96)");
    // Only this box shortens its text, from 2000 to 1023 characters; the 1500 of
    // MostraInformazione are kept.
    EXPECT_EQ(Ui.Messaggi[1].Testo, QString(1023, u'm'));
    EXPECT_EQ(Ui.Messaggi[2].Titolo, "Attenzione");
    EXPECT_EQ(Ui.Messaggi[2].Flag, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(Ui.Messaggi[3].Flag, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Ui.Messaggi[3].Testo.size(), 1500);
}

TEST_F(MessaggiTest, TitoliDeiMessaggiTradotti) {
    ScriviFile("ZOV.mld", "Errore %s\tError %s\n");
    ASSERT_TRUE(Dizionario().Carica(CartellaProgramma + "ZOV.mld"));
    // Translations apply only once language 2 is selected; loading the file is not enough for this
    // test.
    Dizionario().ImpostaLingua(2);
    MostraErrore("x", MB_OK);
    MostraMessaggio("x", MB_OK); // no entry: the Italian text
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Error Prova 15.00 (96)");
    EXPECT_EQ(Ui.Messaggi[1].Titolo, "Messaggio Prova 15.00 (96)");
}

TEST_F(MessaggiTest, ChiediValore) {
    Ui.RisposteTesto.enqueue(QString("7"));
    const QVariant scritto = ChiediValore("Quota", "Quota del punto:", 12.5);
    EXPECT_EQ(scritto.typeId(), QMetaType::QString);
    EXPECT_EQ(scritto.toString(), "7");
    EXPECT_EQ(Ui.Messaggi.last().Titolo, "Quota");
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Quota del punto:");

    Ui.RisposteTesto.enqueue(std::nullopt);
    // An absent answer returns the default with its value intact, whereas typed input above
    // arrives as a string.
    EXPECT_EQ(ChiediValore("Quota", "Quota:", 12.5), QVariant(12.5));
}
