/*
 * Checks the system report in its two forms: written to a file when a path is given, shown on
 * screen when the path is blank. The first test prepares ZOV.ini, an empty library file and the
 * application name and version, then reads the report back and checks its layout and the lines
 * derived from those inputs. The application settings are global, so they are restored before the
 * checks.
 */
#include "foundation/InformazioniSistema.h"

#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"

#include <QCoreApplication>
#include <QFile>

namespace {

class InformazioniSistemaTest : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "Prova 15.00 (96)";
    }
};

} // namespace

TEST_F(InformazioniSistemaTest, InformazioniSistemaSuFile) {
    // The stray spaces around the Built value must vanish: the report is expected to show
    // (2024-01).
    ScriviFile("ZOV.ini", "[General]\r\nVersione=8.10.3\r\nBuilt= 2024-01 \r\n"
                          "[Dir]\r\nDirLavori=/dati/lavori/\r\nDirVuota=\r\n");
    ScriviFile("libprova.so", "");
    const QString nome = QCoreApplication::applicationName();
    const QString versione = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationName("Prova");
    QCoreApplication::setApplicationVersion("15.0.96");

    const QString file = CartellaProgramma + "info.txt";
    // The path is padded with spaces on purpose; the file must still appear under the trimmed
    // name.
    ASSERT_TRUE(MostraInformazioniSistema(" " + file + " "));
    QCoreApplication::setApplicationName(nome);
    QCoreApplication::setApplicationVersion(versione);
    EXPECT_FALSE(Ui.Attesa);

    QFile letto(file);
    ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
    // The report is read as Latin-1, one byte for each character, so underline lengths can be
    // compared with title lengths.
    const QStringList righe = QString::fromLatin1(letto.readAll()).split('\n');
    const QString titolo = "INFORMAZIONI SULLO STATO DEL SISTEMA E norBA";
    ASSERT_GE(righe.size(), 3);
    EXPECT_EQ(righe[0], QString(titolo.size(), u'-'));
    EXPECT_EQ(righe[1], titolo);
    EXPECT_EQ(righe[2], righe[0]);
    // Each section heading follows an empty line and is underlined with as many dashes as it has
    // characters.
    for (const QString sezione :
         {"PROCESSORE", "SISTEMA OPERATIVO", "MEMORIA", "MEMORIE DI MASSA",
          "SCHERMO E VISUALIZZAZIONE", "GENERALI", "PRODOTTO", "FILE DI SUPPORTO"}) {
        const qsizetype i = righe.indexOf(sezione);
        ASSERT_GT(i, 0) << qPrintable(sezione);
        EXPECT_EQ(righe[i - 1], "");
        EXPECT_EQ(righe[i + 1], QString(sezione.size(), u'-'));
    }
    const QStringList attese = {
        "Prova versione 8.1 (96)",           "  Versione archivi : 8.1 (2024-01)",
        "  Versione eseguibile : 15.0 (96)", "Directory DIRLAVORI in /dati/lavori/",
        "Directory DIRVUOTA in NON TROVATA", "libprova.so",
        "  trovato in " + CartellaProgramma, "Nessun errore nella memoria Heap"};
    for (const QString& attesa : attese)
        EXPECT_TRUE(righe.contains(attesa)) << qPrintable(attesa);
    const QStringList memoria = righe.filter("Memoria fisica totale: ");
    // Exactly one such line must exist before its fourth space-separated field is read as a
    // number.
    ASSERT_EQ(memoria.size(), 1);
    EXPECT_GT(memoria[0].section(' ', 3, 3).toLongLong(), 0);
}

TEST_F(InformazioniSistemaTest, InformazioniSistemaMostrate) {
    ASSERT_TRUE(MostraInformazioniSistema("  "));
    ASSERT_EQ(Ui.TestiMostrati.size(), 1);
    EXPECT_EQ(Ui.TestiMostrati[0].value(0), "Informazioni sul sistema");
    EXPECT_TRUE(Ui.TestiMostrati[0].contains("MEMORIE DI MASSA"));
    EXPECT_FALSE(MostraInformazioniSistema(CartellaProgramma + "manca/info.txt"));
}
