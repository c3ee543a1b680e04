// Files of the Microsoft compression utility, recognised, expanded and copied, checked against
// files made by Debian's mscompress.
#include "platform/DecodificaSZDD.h"

#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"
#include "support/ProgrammiEsterni.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

class FileCompressiSZDD : public TestConCartella {
  protected:
    QString Scrivi(const QString& nome, const QByteArray& dati) {
        return ScriviContenuto(Cartella.filePath(nome), dati);
    }
};

// Text with repetitions for the compression to find, and bytes of every value.
QByteArray DatiDiProva(int dimensione) {
    QByteArray dati;
    QRandomGenerator generatore(88);
    while (dati.size() < dimensione) {
        dati += "RINEX VERSION / TYPE     OBSERVATION DATA    G (GPS)\r\n";
        for (int i = 0; i < 40; ++i)
            dati += static_cast<char>(generatore.bounded(256));
    }
    dati.truncate(dimensione);
    return dati;
}

} // namespace

TEST_F(FileCompressiSZDD, CopiaFileLZ) {
    // A plain file: an identical copy, also under a path far longer than 127 characters.
    const QByteArray testo = DatiDiProva(5000);
    const QString semplice = Scrivi("semplice.txt", testo);
    const QString profonda = Cartella.filePath(QString(60, u'a') + "/" + QString(80, u'b'));
    ASSERT_TRUE(QDir().mkpath(profonda));
    const QString copia = profonda + "/copia.txt";
    EXPECT_TRUE(CopiaFileLZ(semplice, copia));
    EXPECT_EQ(ContenutoFile(copia), testo);

    // Files compressed by mscompress (Debian mscompress): expanded to their original bytes.
    // (mscompress itself writes nothing usable for files of 1 to 15 bytes.)
    for (const int dimensione : {0, 16, 17, 4096, 70000}) {
        const QByteArray originale = DatiDiProva(dimensione);
        const QString nome = QStringLiteral("dati%1.bin").arg(dimensione);
        Scrivi(nome, originale);
        bool ok = false;
        QProcess compressione;
        compressione.setWorkingDirectory(Cartella.path());
        compressione.start("mscompress", {nome});
        ok = compressione.waitForFinished(30000) && compressione.exitCode() == 0;
        ASSERT_TRUE(ok) << "mscompress (Debian mscompress) non disponibile";
        const QString compresso = Cartella.filePath(nome + "_");
        ASSERT_TRUE(CompressoSZDD(ContenutoFile(compresso)));
        const QString espanso = Cartella.filePath(nome + ".espanso");
        EXPECT_TRUE(CopiaFileLZ(compresso, espanso)) << dimensione;
        EXPECT_EQ(ContenutoFile(espanso), originale) << dimensione;
    }

    // A missing source, a compressed file cut short, a folder that cannot hold the copy: a
    // failure, and the destination as it was.
    const QString destinazione = Scrivi("vecchia.txt", "vecchio contenuto");
    EXPECT_FALSE(CopiaFileLZ(Cartella.filePath("manca.txt"), destinazione));
    const QByteArray compresso = ContenutoFile(Cartella.filePath("dati70000.bin_"));
    const QString tagliato = Scrivi("tagliato.bin_", compresso.left(compresso.size() / 2));
    EXPECT_FALSE(CopiaFileLZ(tagliato, destinazione));
    EXPECT_FALSE(EspandiSZDD(compresso.left(compresso.size() - 1)).has_value());
    EXPECT_FALSE(CopiaFileLZ(semplice, Cartella.filePath("nessuna/cartella/copia.txt")));
    ProgrammaGuasto(1);
    EXPECT_FALSE(CopiaFileLZ(Cartella.filePath("dati4096.bin_"), destinazione));
    ProgrammaGuasto(0);
    EXPECT_EQ(ContenutoFile(destinazione), "vecchio contenuto");
    const QStringList nascosti =
        QDir(Cartella.path()).entryList(QStringList{"*.tmp"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(nascosti.isEmpty()) << nascosti.join(' ').toStdString();
}

TEST(DecodificaSZDD, IntestazioneSZDDNonValida) {
    // The signature with another method, or a size larger than the data could ever give.
    QByteArray testata("SZDD\x88\xF0\x27\x33"
                       "B\0\x04\0\0\0\xFF"
                       "abcd",
                       19);
    EXPECT_FALSE(EspandiSZDD(testata).has_value());
    testata[8] = 'A';
    testata[13] = '\x7F';
    EXPECT_FALSE(EspandiSZDD(testata).has_value());
    testata[13] = 0;
    EXPECT_EQ(EspandiSZDD(testata), QByteArray("abcd"));
    EXPECT_FALSE(EspandiSZDD(QByteArray("SZDD")).has_value());
}
