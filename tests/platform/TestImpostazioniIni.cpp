/*
 * Checks settings declared as constant tables, which tie a section, a key and a default to a
 * member of a record, and are read or written as a group or one at a time. The declarations reach
 * their file through FileImpostazioniProva, which returns the global FileDiProva, so SetUp has to
 * set that path before a test uses them. The tests write a record and compare the file's text, or
 * prepare a file and compare the record read. The dictionary is shared as well, and TearDown
 * restores it.
 */
#include "platform/Codifica.h"
#include "platform/ImpostazioniIni.h"
#include "platform/Traduzione.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>

namespace {

// The settings file of the running test; the declarations ask it at each use.
QString FileDiProva;
// The declarations are constexpr and cannot hold a path known only at run time. They keep this
// function instead, so assigning FileDiProva redirects all those that name it.
QString FileImpostazioniProva() {
    return FileDiProva;
}

// The initial values differ from the defaults in CampiProva, for example -7 against 3, so a member
// that Leggi fails to fill is noticed.
struct SceltaProva {
    QString Nome = QStringLiteral("membro");
    int Conteggio = -7;
    bool Attivo = false;
    double Distanza = -1;
    double Passo = -1;
    // Has no row in CampiProva: reading a group must leave it alone.
    QString NonDichiarato = QStringLiteral("resta");
};

// Used both alone and as a row of CampiProva, so the two ways of access share one section, key and
// default.
inline constexpr Impostazione<bool> AttivoProva{FileImpostazioniProva, "Varie", "Attivo", true};

// The order of the rows is the order in which missing keys are added to the file, so moving one
// changes the expected texts.
constexpr CampoImpostazioni<SceltaProva> CampiProva[] = {
    {"Scelte", "Nome", &SceltaProva::Nome, "predefinito"},
    {"Scelte", "Conteggio", &SceltaProva::Conteggio, 3},
    {AttivoProva, &SceltaProva::Attivo},
    {"Scelte", "Distanza", &SceltaProva::Distanza, 0.01},
    {"Scelte", "Passo", &SceltaProva::Passo, 2.5, Decimali(3)},
};
constexpr GruppoImpostazioni<SceltaProva> GruppoProva{FileImpostazioniProva, CampiProva};

class ImpostazioniIniTest : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        FileDiProva = CartellaProgramma + "ZOV.ini";
    }
    // The dictionary outlives the test. Left in language 2 with its entries loaded, it would
    // translate the defaults read by later tests.
    void TearDown() override {
        Dizionario().Svuota();
        Dizionario().ImpostaLingua(1);
        TestConCartella::TearDown();
    }
    // Read without the Text flag so that "\r\n" stays visible; a file that cannot be opened gives
    // an empty text.
    QString Contenuto() const {
        QFile file(FileDiProva);
        return file.open(QIODevice::ReadOnly) ? DaWindows1252(file.readAll()) : QString();
    }
};

} // namespace

TEST_F(ImpostazioniIniTest, IlGruppoScrittoSiRileggeUgualeEScriveComeFileIni) {
    // The section and the key passo are spelled differently from the declarations, so the write
    // has to find them without regard to case.
    ScriviFile("ZOV.ini", "; le altre righe restano\r\n[SCELTE]\r\npasso=9\r\nAltra=x\r\n");
    SceltaProva scritta;
    scritta.Nome = QStringLiteral("Città, \"A\"");
    scritta.Conteggio = -42;
    scritta.Attivo = true;
    // In binary this sum is slightly more than 0.3; the file must hold the short form 0.3, not the
    // noise of the last digits.
    scritta.Distanza = 0.1 + 0.2;
    // Decimali(3) rounds this to 1.235 on writing, so the value read back differs from the one in
    // the record.
    scritta.Passo = 1.23456;
    ASSERT_TRUE(GruppoProva.Scrivi(scritta));
    // A key already present keeps its place (spelled as declared); new keys follow in the
    // table's order, a new section goes at the end.
    EXPECT_EQ(Contenuto(), "; le altre righe restano\r\n[SCELTE]\r\nPasso=1.235\r\nAltra=x\r\n"
                           "Nome=Città, \"A\"\r\nConteggio=-42\r\nDistanza=0.3\r\n\r\n"
                           "[Varie]\r\nAttivo=1\r\n");
    const SceltaProva letta = GruppoProva.Leggi();
    EXPECT_EQ(letta.Nome, scritta.Nome);
    EXPECT_EQ(letta.Conteggio, -42);
    EXPECT_TRUE(letta.Attivo);
    EXPECT_DOUBLE_EQ(letta.Distanza, 0.3);
    EXPECT_DOUBLE_EQ(letta.Passo, 1.235);
    EXPECT_EQ(letta.NonDichiarato, "resta");

    scritta.Attivo = false;
    // A very small number is written with an exponent instead of being rounded to 0.
    scritta.Distanza = 1e-7;
    ASSERT_TRUE(GruppoProva.Scrivi(scritta));
    EXPECT_TRUE(Contenuto().contains("\r\nDistanza=1e-07\r\n"));
    EXPECT_TRUE(Contenuto().endsWith("[Varie]\r\nAttivo=0\r\n"));
}

TEST_F(ImpostazioniIniTest, ValoriMancantiONonNumericiDannoIlPredefinito) {
    // An empty value counts for a text but not for a number: "Nome=" gives an empty name, "Passo="
    // gives 2.5. Hexadecimal is read in both forms, $1F as 31 and 0x10 as 16. Spaces around a
    // value are dropped and those inside are kept. "1,5" is no number, so Distanza returns to
    // 0.01.
    const struct {
        const char* Contenuto;
        QString Nome;
        int Conteggio;
        bool Attivo;
        double Distanza;
        double Passo;
    } casi[] = {
        {nullptr, "predefinito", 3, true, 0.01, 2.5}, // no file at all
        {"[Scelte]\r\n", "predefinito", 3, true, 0.01, 2.5},
        {"[Scelte]\r\nConteggio=tre\r\nDistanza=1,5\r\nPasso=\r\n[Varie]\r\nAttivo=sì\r\n",
         "predefinito", 3, true, 0.01, 2.5},
        {"[Scelte]\r\nNome=\r\nConteggio=$1F\r\nDistanza=-2e3\r\nPasso= 4 \r\n[Varie]\r\n"
         "Attivo=2\r\n",
         "", 31, true, -2000, 4},
        {"[scelte]\r\nNOME= a b \r\nconteggio=0x10\r\n[VARIE]\r\nattivo=0\r\n", "a b", 16, false,
         0.01, 2.5},
        // The first section and the first key of a name are the ones that count.
        {"[Scelte]\r\nConteggio=1\r\nconteggio=2\r\n[SCELTE]\r\nNome=secondo\r\n", "predefinito", 1,
         true, 0.01, 2.5},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Contenuto ? caso.Contenuto : "senza file");
        // Without this, a row that expects no file could read the one left by the row before it.
        QFile::remove(FileDiProva);
        if (caso.Contenuto)
            ScriviFile("ZOV.ini", QString::fromUtf8(caso.Contenuto));
        const SceltaProva letta = GruppoProva.Leggi();
        EXPECT_EQ(letta.Nome, caso.Nome);
        EXPECT_EQ(letta.Conteggio, caso.Conteggio);
        EXPECT_EQ(letta.Attivo, caso.Attivo);
        EXPECT_DOUBLE_EQ(letta.Distanza, caso.Distanza);
        EXPECT_DOUBLE_EQ(letta.Passo, caso.Passo);
        // The setting read alone must agree with the same setting read through the group.
        EXPECT_EQ(AttivoProva.Valore(), caso.Attivo);
    }
}

TEST_F(ImpostazioniIniTest, LaParteCompletaSezioneEChiave) {
    // The part replaces "%1" in both names: "QUOTA2" leads to the section MODELLI-QUOTA2 and the
    // key Quota_QUOTA2.
    static constexpr Impostazione<double> QuotaModello{FileImpostazioniProva, "MODELLI-%1",
                                                       "Quota_%1", 0};
    ASSERT_TRUE(QuotaModello.Scrivi(12.5, "QUOTA2"));
    ASSERT_TRUE(QuotaModello.Scrivi(-3, "QUOTA10"));
    EXPECT_EQ(Contenuto(), "[MODELLI-QUOTA2]\r\nQuota_QUOTA2=12.5\r\n\r\n"
                           "[MODELLI-QUOTA10]\r\nQuota_QUOTA10=-3\r\n");
    EXPECT_DOUBLE_EQ(QuotaModello.Valore("quota2"), 12.5);
    // The completed names are compared whole, so QUOTA1 does not find QUOTA10 and gets the
    // default.
    EXPECT_DOUBLE_EQ(QuotaModello.Valore("QUOTA1"), 0);
    // A name without "%1" ignores the part.
    EXPECT_TRUE(AttivoProva.Valore("QUOTA2"));
    ASSERT_TRUE(AttivoProva.Scrivi(false, "QUOTA2"));
    EXPECT_TRUE(Contenuto().endsWith("[Varie]\r\nAttivo=0\r\n"));
}

TEST_F(ImpostazioniIniTest, DueParti) {
    struct Testo {
        QString Altezza;
        bool Attivo = false;
    };
    // The first part names the section and the second begins the key: {"TESTI-A", "3"} writes
    // 3-HTesto under [TESTI-A].
    static constexpr CampoImpostazioni<Testo> Campi[] = {
        {"%1", "%2-HTesto", &Testo::Altezza, "1.8"},
        {"%1", "%2-Abilita", &Testo::Attivo, true},
    };
    static constexpr GruppoImpostazioni<Testo> Gruppo{FileImpostazioniProva, Campi};
    ASSERT_TRUE(Gruppo.Scrivi({"2.5", false}, {"TESTI-A", "3"}));
    ASSERT_TRUE(Gruppo.Scrivi({"1", true}, {"TESTI-B", "0"}));
    EXPECT_EQ(Contenuto(), "[TESTI-A]\r\n3-HTesto=2.5\r\n3-Abilita=0\r\n\r\n"
                           "[TESTI-B]\r\n0-HTesto=1\r\n0-Abilita=1\r\n");
    EXPECT_EQ(Gruppo.Leggi({"testi-a", "3"}).Altezza, "2.5");
    EXPECT_EQ(Gruppo.Leggi({"TESTI-A", "4"}).Altezza, "1.8");
    // The record starts with false, so true shows that the declared default was applied.
    EXPECT_TRUE(Gruppo.Leggi({"TESTI-A", "4"}).Attivo);
}

// A default known only at run time (a folder, a window's place) comes from the record, and a
// text of the interface as default is translated; a stored value is taken as it stands.
TEST_F(ImpostazioniIniTest, PredefinitiDalRecordETradotti) {
    struct Finestra {
        int X = 0;
        QString Titolo;
    };
    // With PredefinitoDalRecord a missing key leaves the member's own value in place, and the 0
    // declared here is not used.
    static constexpr CampoImpostazioni<Finestra> Campi[] = {
        {"EDIT", "X", &Finestra::X, 0, PredefinitoDalRecord},
        {"EDIT", "Titolo", &Finestra::Titolo, "Punto", TestoTradotto},
    };
    static constexpr GruppoImpostazioni<Finestra> Gruppo{FileImpostazioniProva, Campi};
    static constexpr Impostazione<int> X{FileImpostazioniProva, "EDIT", "X", 7,
                                         PredefinitoDalRecord};
    ScriviFile("ZOV.mld", "Punto\tPoint\n");
    ASSERT_TRUE(Dizionario().Carica(CartellaProgramma + "ZOV.mld"));
    Dizionario().ImpostaLingua(2);
    Finestra f{250, QString()};
    // The record is passed in, not returned, because the 250 it already holds serves as the
    // default for X.
    Gruppo.Leggi(f);
    EXPECT_EQ(f.X, 250);
    EXPECT_EQ(f.Titolo, "Point");
    EXPECT_EQ(X.Valore(), 7); // on its own the declared default holds
    // The caller's value takes the place of the declared 7 only while the key is missing; once $10
    // is stored, the same call gives 16.
    EXPECT_EQ(X.ValoreOppure(-3), -3);

    ScriviFile("ZOV.ini", "[edit]\r\nx=$10\r\nTitolo=Punto\r\n");
    Gruppo.Leggi(f);
    EXPECT_EQ(f.X, 16);
    // The dictionary still holds a translation for "Punto", but only the default goes through it;
    // a stored text is the user's own.
    EXPECT_EQ(f.Titolo, "Punto");
    EXPECT_EQ(X.ValoreOppure(-3), 16);
}

TEST_F(ImpostazioniIniTest, UnaScritturaCheNonRiesceLoDice) {
    // The settings file's name taken by a folder: nothing can replace it.
    FileDiProva = CartellaProgramma + "Cartella.ini";
    ASSERT_TRUE(QDir(CartellaProgramma).mkdir("Cartella.ini"));
    EXPECT_FALSE(GruppoProva.Scrivi(SceltaProva{}));
    EXPECT_FALSE(AttivoProva.Scrivi(false));
    // A folder cannot be read as a file either, so reading falls back to the declared defaults.
    EXPECT_EQ(GruppoProva.Leggi().Conteggio, 3);
}

// Another file of the same kind, the keys of a section listed, a key and a section removed.
TEST_F(ImpostazioniIniTest, AltroFileChiaviEdEliminazioni) {
    static constexpr Impostazione<QString> Cella{FileImpostazioniProva, "RIGHE", "Cella%1", ""};
    const QString copia = CartellaProgramma + "COPIA.INI";
    ASSERT_TRUE(AttivoProva.ScriviIn(copia, false));
    ASSERT_TRUE(Cella.ScriviIn(copia, "a", "1"));
    // ScriviIn works on the file it is given and must not create or touch the one the declaration
    // names.
    EXPECT_FALSE(QFile::exists(FileDiProva));
    EXPECT_FALSE(AttivoProva.ValoreIn(copia));
    // The copy holds false, but the usual file does not exist, so the default true applies.
    EXPECT_TRUE(AttivoProva.Valore());
    EXPECT_EQ(Cella.ValoreIn(copia, "1"), "a");

    ScriviFile("ZOV.ini", "[Righe]\r\nCella2=b\r\ncella10=c\r\n[Varie]\r\nAttivo=0\r\n");
    // The list gives whole keys as the file spells them, not the parts that fill "%1".
    EXPECT_EQ(Cella.ChiaviSezione(), (QStringList{"Cella2", "cella10"}));
    ASSERT_TRUE(Cella.Elimina("2"));
    ASSERT_TRUE(Cella.Elimina("3")); // no such key: nothing to do
    EXPECT_EQ(Contenuto(), "[Righe]\r\ncella10=c\r\n[Varie]\r\nAttivo=0\r\n");

    // Several parts written in one replacement; a whole section removed.
    AccessoIni ini(FileDiProva);
    for (const QString parte : {"1", "2"}) {
        // The part has to be set before Scrivi, since it completes the key for that write. The
        // value is passed by address; here it is the part itself, which gives Cella1=1 and
        // Cella2=2.
        ini.ImpostaParte(parte);
        ini.Scrivi(Cella.Voce, &parte);
    }
    // The entry serves only to name the section: all of [Varie] goes, not just the key Attivo.
    ini.EliminaSezione(AttivoProva.Voce);
    ASSERT_TRUE(ini.Conferma());
    // New keys follow cella10 in the order they were written; they are not sorted by number.
    EXPECT_EQ(Contenuto(), "[Righe]\r\ncella10=c\r\nCella1=1\r\nCella2=2\r\n");
}
