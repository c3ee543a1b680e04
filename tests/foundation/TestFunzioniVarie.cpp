/*
 * Tests a mixed set of helpers: message boxes, form creation, guarded arithmetic, rounding,
 * QVariant vectors, text cutting, file listing, text masking and the system report. The tests
 * drive the helpers through shared state. They set fields of StatoCAD, queue answers in Ui, write
 * small files in CartellaProgramma, then read back return values, recorded messages or the files
 * produced. The fixture must set the program title before a test runs, and put the dictionary and
 * the division flag back afterwards, since those outlive a single test.
 */
#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Traduzione.h"
#include "support/Ambiente.h"
#include "support/LimiteFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFont>
#include <csignal>
#include <stdexcept>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FunzioniVarieTest : public TestConCartella {
  protected:
    // The base class is set up first; the program title is then fixed because the expected box
    // titles below contain it literally.
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "Prova 15.00 (96)";
        StatoCAD.DivisioneZero = false;
    }
    void TearDown() override {
        StatoCAD.DivisioneZero = false;
        // TitoliDeiMessaggiTradotti loads entries and selects language 2. Without this reset a
        // later test would get "Error" where it expects "Errore".
        Dizionario().Svuota();
        Dizionario().ImpostaLingua(1);
        TestConCartella::TearDown();
    }
};

// Counts constructions and destructions, so a test can tell whether a form was really built or
// freed rather than just look at the pointer. The counters are static and must be zeroed before
// use.
struct Finestra {
    Finestra() { ++Create; }
    ~Finestra() { ++Distrutte; }
    static inline int Create = 0;
    static inline int Distrutte = 0;
};

// Its constructor always throws, which forces the failure path of CreaFinestra.
struct FinestraDifettosa {
    FinestraDifettosa() { throw std::runtime_error("risorsa mancante"); }
};

} // namespace

TEST_F(FunzioniVarieTest, MessaggiConTitoloDelProgrammaETestoTagliato) {
    // Only one answer is queued, so the first box returns IDNO and the three that follow are
    // expected to return IDOK.
    Ui.Risposte.enqueue(IDNO);
    EXPECT_EQ(MostraErrore("Disco pieno", MB_YESNO | MB_ICONERROR), IDNO);
    EXPECT_EQ(MostraMessaggio(QString(2000, u'm'), MB_OK), IDOK);
    EXPECT_EQ(MostraAvviso("Attenzione", "Testo"), IDOK);
    EXPECT_EQ(MostraInformazione("Info", QString(1500, u'i')), IDOK);

    // An assertion rather than an expectation, because the indexing below needs all four entries.
    ASSERT_EQ(Ui.Messaggi.size(), 4);
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Errore Prova 15.00 (96)");
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Disco pieno");
    EXPECT_EQ(Ui.Messaggi[0].Flag, MB_YESNO | MB_ICONERROR);
    EXPECT_EQ(Ui.Messaggi[1].Titolo, "Messaggio Prova 15.00 (96)");
    // MostraMessaggio cuts 2000 characters to 1023, while the 1500 characters given to
    // MostraInformazione below arrive whole.
    EXPECT_EQ(Ui.Messaggi[1].Testo, QString(1023, u'm'));
    EXPECT_EQ(Ui.Messaggi[2].Titolo, "Attenzione");
    // The caller passes no flags here: MostraAvviso and MostraInformazione supply the button and
    // the icon themselves.
    EXPECT_EQ(Ui.Messaggi[2].Flag, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(Ui.Messaggi[3].Flag, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(Ui.Messaggi[3].Testo.size(), 1500);
}

TEST_F(FunzioniVarieTest, TitoliDeiMessaggiTradotti) {
    // A dictionary line holds the Italian text, a tab and the translation. The key keeps its %s,
    // so the lookup must come before the program title is inserted.
    ScriviFile("ZOV.mld", "Errore %s\tError %s\n");
    ASSERT_TRUE(Dizionario().Carica(CartellaProgramma + "ZOV.mld"));
    Dizionario().ImpostaLingua(2);
    MostraErrore("x", MB_OK);
    MostraMessaggio("x", MB_OK); // no entry: the Italian text
    EXPECT_EQ(Ui.Messaggi[0].Titolo, "Error Prova 15.00 (96)");
    EXPECT_EQ(Ui.Messaggi[1].Titolo, "Messaggio Prova 15.00 (96)");
}

TEST_F(FunzioniVarieTest, CreaEdEliminaFinestra) {
    Finestra::Create = Finestra::Distrutte = 0;
    Finestra* finestra = nullptr;
    ASSERT_TRUE(CreaFinestra(finestra));
    ASSERT_NE(finestra, nullptr);
    // Keeps the first address, to prove that the second call neither replaces nor rebuilds the
    // form.
    Finestra* primo = finestra;
    EXPECT_TRUE(CreaFinestra(finestra)); // an existing form is left as it is
    EXPECT_EQ(finestra, primo);
    EXPECT_EQ(Finestra::Create, 1);
    EXPECT_FALSE(Ui.Attesa);

    EXPECT_TRUE(EliminaFinestra(finestra));
    EXPECT_EQ(finestra, nullptr);
    EXPECT_EQ(Finestra::Distrutte, 1);
    // The first deletion set the pointer to null, so a repeated one succeeds and destroys nothing:
    // the counter stays at 1.
    EXPECT_TRUE(EliminaFinestra(finestra));
    EXPECT_EQ(Finestra::Distrutte, 1);

    FinestraDifettosa* difettosa = nullptr;
    // Turns the wait state on beforehand, so that the check after the failure proves CreaFinestra
    // switched it off.
    Ui.Attesa = true;
    EXPECT_FALSE(CreaFinestra(difettosa));
    EXPECT_EQ(difettosa, nullptr);
    EXPECT_FALSE(Ui.Attesa); // the cursor is restored
}

TEST_F(FunzioniVarieTest, DivisioneEProdottoProtetti) {
    struct Caso {
        // Both functions share this signature, so one table can drive them.
        QVariant (*Funzione)(const QVariant&, const QVariant&, const QVariant&);
        QVariant A, B, Predefinito;
        // Copied into StatoCAD before the call, since the functions take this setting from global
        // state and not as an argument.
        bool DivisioneZero;
        double Atteso;
    };
    // With the flag off, a divisor as small as 2e-11 counts as zero and gives the default; with it
    // on, 5 / 2e-11 is computed as 2.5e11. A product gives the default only when both factors are
    // tiny: 1e-11 * 1e-11 yields 7, but 1e-11 * 3 yields 3e-11. Unreadable text, an invalid
    // QVariant and results too large for a double, such as 1e300 * 1e300, give the default
    // whatever the flag.
    const Caso casi[] = {
        {DividiValori, 5, 0, -1, false, -1},
        {DividiValori, 5, 2e-11, 0, false, 0},
        {DividiValori, 1, 4, 0, false, 0.25},
        {DividiValori, "6", "1.5", 0, false, 4},
        {DividiValori, "sei", 2, -9, false, -9},
        {DividiValori, 5, QVariant(), -9, false, -9},
        {DividiValori, 5, 0, -1, true, -1}, // the division by zero itself fails
        {DividiValori, 5, 2e-11, 0, true, 2.5e11},
        {DividiValori, 1e300, 1e-300, -3, true, -3},
        {MoltiplicaValori, 1e-11, 1e-11, 7, false, 7},
        {MoltiplicaValori, 1e-11, 3, 7, false, 3e-11},
        {MoltiplicaValori, "2.5", 4, 7, false, 10},
        {MoltiplicaValori, 1e-11, 1e-11, 7, true, 1e-22},
        {MoltiplicaValori, 1e300, 1e300, -1, false, -1},
        {MoltiplicaValori, "x", 3, 7, false, 7},
    };
    for (const Caso& c : casi) {
        StatoCAD.DivisioneZero = c.DivisioneZero;
        const QVariant risultato = c.Funzione(c.A, c.B, c.Predefinito);
        EXPECT_DOUBLE_EQ(risultato.toDouble(), c.Atteso)
            << qPrintable(c.A.toString()) << " " << qPrintable(c.B.toString());
    }
}

// A tie goes to the even neighbour: 2.5 becomes 2, 3.5 becomes 4 and -2.5 becomes -2. Rounding
// half away from zero would give 3, 4 and -3.
TEST_F(FunzioniVarieTest, ArrotondaValorePariAlPari) {
    // Exact binary ties: 12.5 and 37.5 after scaling.
    EXPECT_DOUBLE_EQ(ArrotondaValore(0.125, 2).toDouble(), 0.12);
    EXPECT_DOUBLE_EQ(ArrotondaValore(0.375, 2).toDouble(), 0.38);
    EXPECT_DOUBLE_EQ(ArrotondaValore(2.5, 0).toDouble(), 2);
    EXPECT_DOUBLE_EQ(ArrotondaValore(3.5, 0).toDouble(), 4);
    EXPECT_DOUBLE_EQ(ArrotondaValore(-2.5, 0).toDouble(), -2);
    EXPECT_DOUBLE_EQ(ArrotondaValore("1.26", 1).toDouble(), 1.3);
    EXPECT_DOUBLE_EQ(ArrotondaValore(1.23456, 300).toDouble(), 1.23456);
    // Text that is not a number comes back untouched instead of turning into 0.
    EXPECT_EQ(ArrotondaValore("circa 3", 2), QVariant("circa 3"));
    // Scaling by 10^10 would give 1e310, beyond the roughly 1.8e308 a double can hold.
    EXPECT_EQ(ArrotondaValore(1e300, 10), QVariant(1e300)); // overflow: unchanged
}

TEST_F(FunzioniVarieTest, ValoriScelteMinimiMassimi) {
    EXPECT_EQ(ScegliValore(true, "a", 2), QVariant("a"));
    EXPECT_EQ(ScegliValore(false, "a", 2), QVariant(2));

    // The int 1 and the double 1.0 compare equal, so the type of the result shows which of them
    // was kept. The maximum below uses the same trick, with 5.0 placed before 5.
    const QVariant minimo = CalcolaMinimoValori({3, 1, 1.0});
    EXPECT_EQ(minimo.typeId(), QMetaType::Int); // the first of equal values wins
    EXPECT_EQ(minimo.toInt(), 1);
    EXPECT_EQ(CalcolaMassimoValori({2}), QVariant(2));
    const QVariant massimo = CalcolaMassimoValori({1, 5.0, 5, -3});
    EXPECT_EQ(massimo.typeId(), QMetaType::Double);
    // An empty list has no minimum, and an invalid QVariant says so.
    EXPECT_FALSE(CalcolaMinimoValori({}).isValid());

    EXPECT_DOUBLE_EQ(LeggiRealeDaTesto(" 2.5 ", 0), 2.5);
    // The comma is not a decimal separator here, so the text is rejected and the default 9
    // returned.
    EXPECT_DOUBLE_EQ(LeggiRealeDaTesto("2,5", 9), 9);
    double a = 1, b = 2;
    ScambiaValori(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// A vector is a QVariant holding a list whose position 0 is not an element: elements start at 1
// and the count leaves position 0 out. The functions return 1 on success and -1 on refusal.
TEST_F(FunzioniVarieTest, Vettori) {
    QVariant lista;
    // An invalid QVariant is not a vector and gives -1, which keeps it distinct from an empty
    // vector, whose count is 0.
    EXPECT_EQ(ContaElementiVettore(lista), -1);
    EXPECT_EQ(AggiungiElementoVettore(lista, 1), -1);
    ASSERT_EQ(CreaVettore(lista), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 0);
    EXPECT_EQ(AggiungiElementoVettore(lista, "primo"), 1);
    EXPECT_EQ(AggiungiElementoVettore(lista, "secondo"), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 2);
    EXPECT_EQ(lista.toList().value(1), QVariant("primo"));
    EXPECT_EQ(lista.toList().value(2), QVariant("secondo"));

    EXPECT_EQ(EliminaElementoVettore(lista, 1), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 1);
    EXPECT_EQ(lista.toList().value(1), QVariant("secondo"));
    // One element is left, so only index 1 is valid; both 0 and 2 are refused.
    EXPECT_EQ(EliminaElementoVettore(lista, 0), -1);
    EXPECT_EQ(EliminaElementoVettore(lista, 2), -1);

    // Growing from 1 to 3 keeps the existing element and fills the new places with invalid
    // QVariants.
    EXPECT_EQ(DimensionaVettore(lista, 3), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 3);
    EXPECT_EQ(lista.toList().value(1), QVariant("secondo"));
    EXPECT_FALSE(lista.toList().value(3).isValid());
    EXPECT_EQ(DimensionaVettore(lista, -1), -1);
    // Zero is a legal size that empties the vector, unlike the negative size refused just above.
    EXPECT_EQ(DimensionaVettore(lista, 0), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 0);

    ASSERT_EQ(CreaVettoreDaValori(lista, {"a", 2, 3.5}), 1);
    EXPECT_EQ(ContaElementiVettore(lista), 3);
    EXPECT_EQ(lista.toList().value(3), QVariant(3.5));
    EXPECT_EQ(ContaElementiVettore(QVariant(5)), -1);
}

TEST_F(FunzioniVarieTest, EstraiCampoSeparatore) {
    struct Caso {
        QString Testo, Separatore;
        int N;
        QString Atteso;
    };
    // Fields count from 1, and the separator is matched as a whole string. Adjacent separators
    // enclose an empty field, so field 2 of "a;;b" is empty and field 3 is "b". An empty separator
    // makes the whole text field 1. Repeating "x<->" 500 times gives 500 fields "x" and an empty
    // one after the last separator.
    const Caso casi[] = {
        {"a;;b", ";", 2, ""},
        {"a;;b", ";", 3, "b"},
        {"a<->b", "<->", 2, "b"},
        {"a", ";", 3, ""},
        {"a;b", ";", 0, ""},
        {"a;b", ";", 1, "a"},
        {"a;b", "", 1, "a;b"},
        {"a;b", "", 2, ""},
        {"a;", ";", 2, ""},
        {QString("x<->").repeated(500), "<->", 500, "x"},
        {QString("x<->").repeated(500), "<->", 501, ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(EstraiCampoSeparatore(c.Testo, c.Separatore, c.N), c.Atteso)
            << qPrintable(c.Testo.left(20)) << " " << c.N;
    // Outer spaces are removed before the slash is added, and an empty path becomes "/".
    EXPECT_EQ(AggiungiBarraFinalePercorso(" /dati "), "/dati/");
    EXPECT_EQ(AggiungiBarraFinalePercorso(""), "/");
}

TEST_F(FunzioniVarieTest, AccorciaTestoLarghezza) {
    const QFontMetrics metriche{QFont()};
    const QString breve = "Quota";
    // A text exactly as wide as the limit is returned whole.
    EXPECT_EQ(AccorciaTestoLarghezza(breve, metriche.horizontalAdvance(breve), metriche), breve);

    const QString lungo = "Descrizione molto lunga del punto di stazione";
    // Room for exactly the 11 characters of "Descrizione". Three of them give way to the dots, so
    // the expected result is "Descrizi...".
    const int larghezza = metriche.horizontalAdvance("Descrizione");
    const QString corto = AccorciaTestoLarghezza(lungo, larghezza, metriche);
    ASSERT_TRUE(corto.endsWith("..."));
    const QString radice = corto.chopped(3);
    EXPECT_TRUE(lungo.startsWith(radice));
    // The kept part fitted before three more characters were dropped.
    EXPECT_LE(metriche.horizontalAdvance(lungo.left(radice.size() + 3)), larghezza);
    // One character more than the fitted part is already too wide, which proves that the longest
    // fitting part was used.
    EXPECT_GT(metriche.horizontalAdvance(lungo.left(radice.size() + 4)), larghezza);

    // When nothing fits, only the dots remain, even if they exceed the width. An empty text stays
    // empty.
    EXPECT_EQ(AccorciaTestoLarghezza("abc", -10, metriche), "...");
    EXPECT_EQ(AccorciaTestoLarghezza(QString(2000, u'w'), -1, metriche), "...");
    EXPECT_EQ(AccorciaTestoLarghezza("", -1, metriche), "");
}

TEST_F(FunzioniVarieTest, ElencaFile) {
    const QString cartella = CartellaProgramma + "Disegni/";
    QDir().mkpath(cartella + "sotto");
    // The assertion inside leaves only this lambda, not the test, when a file cannot be opened.
    const auto scrivi = [&](const QString& nome, const QByteArray& dati) {
        QFile file(cartella + nome);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(dati);
    };
    // Five bytes, so that the size column has a value other than zero to check.
    scrivi("a.dxf", "12345");
    scrivi("B.DXF", "");
    scrivi("c.txt", "");
    scrivi(".nascosto.dxf", "");
    scrivi("r.dxf", "");
    // Removing write permission is what makes the attribute letter R appear for this file.
    QFile::setPermissions(cartella + "r.dxf", QFile::ReadOwner | QFile::ReadGroup);

    // Lists into a new vector at each call and returns the entries keyed by their path relative to
    // the folder. The map sorts the keys, so comparisons do not depend on the order in which the
    // directory is read.
    const auto elenca = [&](const QString& maschera, const QString& filtro) {
        QVariant lista;
        CreaVettore(lista);
        const int aggiunte = ElencaFile(lista, maschera, filtro);
        QMap<QString, QVariantList> voci;
        // Skips position 0, which is not an element.
        for (const QVariant& voce : lista.toList().mid(1))
            voci.insert(voce.toList().value(1).toString().mid(cartella.size()), voce.toList());
        // Also catches duplicates: two entries with the same path would collapse into one key and
        // leave the map smaller than the returned count.
        EXPECT_EQ(aggiunte, voci.size());
        return voci;
    };

    // Mask and filter ignore case: "*.dxf" finds B.DXF, and "a" works as "A". Hidden and read-only
    // files pass too, because their attributes, "HA" and "RA", contain that letter.
    const auto dxf = elenca(cartella + "*.dxf", "a");
    EXPECT_EQ(dxf.keys(), QStringList({".nascosto.dxf", "B.DXF", "a.dxf", "r.dxf"}));
    // In each entry, position 1 is the full path, 2 the attribute letters, 3 the size and 4 the
    // modification time.
    EXPECT_EQ(dxf["a.dxf"].value(2), QVariant("A"));
    EXPECT_EQ(dxf["a.dxf"].value(3).toLongLong(), 5);
    EXPECT_EQ(dxf["a.dxf"].value(4).toDateTime(), QFileInfo(cartella + "a.dxf").lastModified());
    EXPECT_EQ(dxf["r.dxf"].value(2), QVariant("RA"));
    EXPECT_EQ(dxf[".nascosto.dxf"].value(2), QVariant("HA"));

    // "*.*" also matches names without a dot, such as "sotto", and the filter "T" admits
    // directories, including "." and "..".
    const auto tutti = elenca(cartella + "*.*", "T");
    EXPECT_EQ(tutti.keys(), QStringList({".", "..", ".nascosto.dxf", "B.DXF", "a.dxf", "c.txt",
                                         "r.dxf", "sotto"}));
    EXPECT_EQ(tutti["sotto"].value(2), QVariant("D"));
    EXPECT_EQ(tutti["sotto"].value(3).toLongLong(), 0);

    EXPECT_EQ(elenca(cartella + "*", "d").keys(), QStringList({".", "..", "sotto"}));
    // One matching letter is enough: the first file is hidden but not read-only, the second the
    // reverse.
    EXPECT_EQ(elenca(cartella + "*", "HR").keys(), QStringList({".nascosto.dxf", "r.dxf"}));
    EXPECT_TRUE(elenca(cartella + "*", "").isEmpty());
    // A missing folder yields zero entries, not an error; -1 is kept for a first argument that is
    // not a vector.
    EXPECT_TRUE(elenca(cartella + "manca/*", "T").isEmpty());

    QVariant nonLista = 3;
    EXPECT_EQ(ElencaFile(nonLista, cartella + "*", "T"), -1);
}

TEST_F(FunzioniVarieTest, ChiediValore) {
    Ui.RisposteTesto.enqueue(QString("7"));
    const QVariant scritto = ChiediValore("Quota", "Quota del punto:", 12.5);
    // The typed answer stays text even though the default is a number, so callers must convert it
    // themselves.
    EXPECT_EQ(scritto.typeId(), QMetaType::QString);
    EXPECT_EQ(scritto.toString(), "7");
    EXPECT_EQ(Ui.Messaggi.last().Titolo, "Quota");
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Quota del punto:");

    // With no text returned by the dialog, the default comes back.
    Ui.RisposteTesto.enqueue(std::nullopt);
    EXPECT_EQ(ChiediValoreEsteso("Quota", "Quota:", 12.5), QVariant(12.5));
}

TEST_F(FunzioniVarieTest, PiattaformaDaCadIni) {
    // No CAD.INI has been written by the test yet, and the answer is true. Of the values tried,
    // only OSType=1 turns it to false.
    EXPECT_TRUE(ControllaPiattaformaNT());
    ScriviFile("CAD.INI", "[CONFIG]\r\nOSType=1\r\n");
    EXPECT_FALSE(ControllaPiattaformaNT());
    // Rewriting the file between calls must change the answer, so the setting cannot be cached
    // across calls.
    ScriviFile("CAD.INI", "[CONFIG]\r\nOSType=2\r\n");
    EXPECT_TRUE(ControllaPiattaformaNT());
    ScriviFile("CAD.INI", "[CONFIG]\r\nOSType=-1\r\n");
    EXPECT_TRUE(ControllaPiattaformaNT());
}

TEST_F(FunzioniVarieTest, AmbienteSviluppoQuandoUnDebuggerSegueIlProcesso) {
    // This fails if the test program itself is run under a debugger.
    EXPECT_FALSE(ControllaAmbienteSviluppoAttivo());
    // The traced state is tried in a child, so the test process itself stays untraced.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        // Makes the parent the tracer of this child. Status 2 sets a refused ptrace apart from a
        // wrong answer, which is status 1.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(2);
        // _exit skips the exit handlers and stream buffers inherited from the parent, which would
        // otherwise run or be written twice.
        _exit(ControllaAmbienteSviluppoAttivo() ? 0 : 1);
    }
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    // The exit status is meaningful only if the child ended normally, not if a signal killed it.
    ASSERT_TRUE(WIFEXITED(stato));
    if (WEXITSTATUS(stato) == 2)
        GTEST_SKIP() << "ptrace not allowed here";
    EXPECT_EQ(WEXITSTATUS(stato), 0);
}

TEST_F(FunzioniVarieTest, MascheraTestoReversibile) {
    // Covers empty text, accented letters, the euro sign, which lies outside Latin-1, and a long
    // text.
    const QString testi[] = {"", "password", "Pàssw0rd €", QString(2000, u'z')};
    for (const QString& testo : testi) {
        // Second argument 1 masks and 0 restores; the round trip must give back the exact text.
        const QString mascherato = MascheraTesto(testo, 1);
        EXPECT_TRUE(testo.isEmpty() || mascherato != testo);
        EXPECT_EQ(MascheraTesto(mascherato, 0), testo);
    }
    // Masked text is hexadecimal, so anything else restores to an empty string.
    EXPECT_EQ(MascheraTesto("non esadecimale", 0), "");
}

TEST_F(FunzioniVarieTest, InformazioniSistemaSuFile) {
    // Built has spaces around its value and DirVuota has no value, to exercise trimming and the
    // missing directory line.
    ScriviFile("ZOV.ini", "[General]\r\nVersione=8.10.3\r\nBuilt= 2024-01 \r\n"
                          "[Dir]\r\nDirLavori=/dati/lavori/\r\nDirVuota=\r\n");
    ScriviFile("libprova.so", "");
    // Name and version belong to the whole process, so they are saved here and put back straight
    // after the report is written.
    const QString nome = QCoreApplication::applicationName();
    const QString versione = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName("Prova");
    QCoreApplication::setApplicationVersion("15.0.96");

    const QString file = CartellaProgramma + "info.txt";
    ASSERT_TRUE(MostraInformazioniSistema(" " + file + " "));
    QCoreApplication::setApplicationName(nome);
    QCoreApplication::setApplicationVersion(versione);
    EXPECT_FALSE(Ui.Attesa);

    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromLatin1(letto.readAll()).split('\n');
    const QString titolo = "INFORMAZIONI SULLO STATO DEL SISTEMA E norBA";
    ASSERT_GE(righe.size(), 3);
    EXPECT_EQ(righe[0], QString(titolo.size(), u'-'));
    EXPECT_EQ(righe[1], titolo);
    EXPECT_EQ(righe[2], righe[0]);
    for (const QString sezione :
         {"PROCESSORE", "SISTEMA OPERATIVO", "MEMORIA", "MEMORIE DI MASSA",
          "SCHERMO E VISUALIZZAZIONE", "GENERALI", "PRODOTTO", "FILE DI SUPPORTO"}) {
        const qsizetype i = righe.indexOf(sezione);
        // Being above 0, and not just found, also makes the access to the preceding line valid.
        ASSERT_GT(i, 0) << qPrintable(sezione);
        EXPECT_EQ(righe[i - 1], "");
        EXPECT_EQ(righe[i + 1], QString(sezione.size(), u'-'));
    }
    // Versions are shortened: 8.10.3 is reported as 8.1, and 15.0.96 as 15.0 with 96 in brackets.
    // Directory keys appear in capitals, and an empty one reads NON TROVATA.
    const QStringList attese = {
        "Prova versione 8.1 (96)",           "  Versione archivi : 8.1 (2024-01)",
        "  Versione eseguibile : 15.0 (96)", "Directory DIRLAVORI in /dati/lavori/",
        "Directory DIRVUOTA in NON TROVATA", "libprova.so",
        "  trovato in " + CartellaProgramma, "Nessun errore nella memoria Heap"};
    for (const QString& attesa : attese)
        EXPECT_TRUE(righe.contains(attesa)) << qPrintable(attesa);
    const QStringList memoria = righe.filter("Memoria fisica totale: ");
    ASSERT_EQ(memoria.size(), 1);
    // Split at spaces, the line has "Memoria", "fisica" and "totale:" as fields 0 to 2, so the
    // amount is field 3.
    EXPECT_GT(memoria[0].section(' ', 3, 3).toLongLong(), 0);
}

TEST_F(FunzioniVarieTest, SalvaRigheTuttoONienteAncheADiscoPieno) {
    const QString file = CartellaProgramma + "Righe.txt";
    // Text is stored as Latin-1, where the accented letter is the single byte E0, and every line,
    // the last included, ends with a newline.
    ASSERT_TRUE(SalvaRighe(file, {"prima", "città"}));
    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    EXPECT_EQ(letto.readAll(), "prima\ncitt\xE0\n");
    letto.close();

    // A file size limit cuts every write short, as a full disk does: the old file stays.
    const QStringList lunghe(50, QString(100, u'x'));
    // One long line of 301 bytes, then 50 lines of 101 bytes: both exceed the 100-byte limit, the
    // first in a single line, the second over many.
    for (const QStringList& righe : {QStringList{QString(300, u'y')}, lunghe}) {
        // Starts as true, so the check below passes only if SalvaRighe really returned false.
        bool salvato = true;
        {
            // The inner block ends the life of the limit before the results are checked.
            const LimiteFile limite(100);
            ASSERT_TRUE(limite.Attivo);
            salvato = SalvaRighe(file, righe);
        }
        EXPECT_FALSE(salvato);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        EXPECT_EQ(letto.readAll(), "prima\ncitt\xE0\n");
        letto.close();
        // Hidden files are listed too, so a temporary file left behind under a similar name would
        // be noticed.
        EXPECT_EQ(QDir(CartellaProgramma).entryList({"Righe*"}, QDir::Files | QDir::Hidden),
                  QStringList{"Righe.txt"});
    }
}

TEST_F(FunzioniVarieTest, InformazioniSistemaMostrate) {
    // A path of spaces only counts as no path: the report goes to the screen, with its title as
    // the first line.
    ASSERT_TRUE(MostraInformazioniSistema("  "));
    ASSERT_EQ(Ui.TestiMostrati.size(), 1);
    EXPECT_EQ(Ui.TestiMostrati[0].value(0), "Informazioni sul sistema");
    EXPECT_TRUE(Ui.TestiMostrati[0].contains("MEMORIE DI MASSA"));
    // The folder does not exist, so the file cannot be created and the call reports failure.
    EXPECT_FALSE(MostraInformazioniSistema(CartellaProgramma + "manca/info.txt"));
}
