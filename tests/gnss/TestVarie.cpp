// The shared procedures of the GNSS units: the bearing between two points, the choice of a
// real, the two message boxes, and the copy that expands files of the Microsoft compression
// utility, checked against files made by Debian's mscompress.
#include "gnss/varie.h"

#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"
#include "support/ProgrammiEsterni.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

class ProcedureVarie : public TestConCartella {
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

TEST(ProcedureVarieCalcolo, AngoloDaDuePunti) {
    constexpr double Pi = std::numbers::pi;
    const struct {
        double A1, B1, A2, B2, Angolo;
    } casi[] = {
        {0, 0, 1, 0, Pi / 2},      {0, 0, 0, -1, Pi},        {0, 0, -1, 0, 3 * Pi / 2},
        {0, 0, -1, 1, 7 * Pi / 4}, {0, 0, 0, 0, 0},          {0, 0, 0, 1, 0},
        {0, 0, 1, 1, Pi / 4},      {5, 5, 4, 4, 5 * Pi / 4}, {2, 3, 2 + std::sqrt(3.0), 4, Pi / 3}};
    for (const auto& c : casi)
        EXPECT_NEAR(CalcolaAngoloDuePunti(c.A1, c.B1, c.A2, c.B2), c.Angolo, 1e-12)
            << c.A2 << " " << c.B2;
    // Called with (0, 0, β, α) it is atan2(β, α) in [0, 2π).
    for (const double beta : {-2.0, -0.5, 0.7, 3.0})
        for (const double alfa : {-1.5, 0.25, 2.0}) {
            double atteso = std::atan2(beta, alfa);
            if (atteso < 0)
                atteso += 2 * Pi;
            EXPECT_NEAR(CalcolaAngoloDuePunti(0, 0, beta, alfa), atteso, 1e-12);
        }
    EXPECT_EQ(ScegliValoreReale(true, 2.5, 7.0), 2.5);
    EXPECT_EQ(ScegliValoreReale(false, 2.5, 7.0), 7.0);
}

TEST_F(ProcedureVarie, MessaggiConTitoloFisso) {
    Ui.Risposte.enqueue(IDCANCEL);
    EXPECT_EQ(ChiediConfermaMsg("Cancellare la linea corrente?", MB_OKCANCEL), IDCANCEL);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Flag, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_TRUE(Ui.Messaggi[0].Titolo.startsWith("Messaggio "));
    // A notice: OK only, still with the question icon.
    ChiediConfermaMsg("Calcolo terminato", MB_OK);
    EXPECT_EQ(Ui.Messaggi[1].Flag, 32u);
    // A text far longer than the boxes of old: shown from its start.
    const QString lungo = QString(3000, u'x');
    EXPECT_EQ(MostraMsgErrore(lungo, MB_OK | MB_ICONERROR), IDOK);
    EXPECT_TRUE(Ui.Messaggi[2].Titolo.startsWith("Errore "));
    EXPECT_TRUE(lungo.startsWith(Ui.Messaggi[2].Testo));
    EXPECT_FALSE(Ui.Messaggi[2].Testo.isEmpty());
}

TEST_F(ProcedureVarie, CopiaFileLZ) {
    // A plain file: an identical copy, also under a path far longer than 127 characters.
    const QByteArray testo = DatiDiProva(5000);
    const QString semplice = Scrivi("semplice.txt", testo);
    const QString profonda = Cartella.filePath(QString(60, u'a') + "/" + QString(80, u'b'));
    ASSERT_TRUE(QDir().mkpath(profonda));
    const QString copia = profonda + "/copia.txt";
    EXPECT_FALSE(CopiaFileLZ(semplice, copia));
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
        EXPECT_FALSE(CopiaFileLZ(compresso, espanso)) << dimensione;
        EXPECT_EQ(ContenutoFile(espanso), originale) << dimensione;
    }

    // A missing source, a compressed file cut short, a folder that cannot hold the copy: a
    // failure, and the destination as it was.
    const QString destinazione = Scrivi("vecchia.txt", "vecchio contenuto");
    EXPECT_TRUE(CopiaFileLZ(Cartella.filePath("manca.txt"), destinazione));
    const QByteArray compresso = ContenutoFile(Cartella.filePath("dati70000.bin_"));
    const QString tagliato = Scrivi("tagliato.bin_", compresso.left(compresso.size() / 2));
    EXPECT_TRUE(CopiaFileLZ(tagliato, destinazione));
    EXPECT_FALSE(EspandiSZDD(compresso.left(compresso.size() - 1)).has_value());
    EXPECT_TRUE(CopiaFileLZ(semplice, Cartella.filePath("nessuna/cartella/copia.txt")));
    ProgrammaGuasto(1);
    EXPECT_TRUE(CopiaFileLZ(Cartella.filePath("dati4096.bin_"), destinazione));
    ProgrammaGuasto(0);
    EXPECT_EQ(ContenutoFile(destinazione), "vecchio contenuto");
    const QStringList nascosti =
        QDir(Cartella.path()).entryList(QStringList{"*.tmp"}, QDir::Files | QDir::Hidden);
    EXPECT_TRUE(nascosti.isEmpty()) << nascosti.join(' ').toStdString();
}

TEST(ProcedureVarieCalcolo, IntestazioneSZDDNonValida) {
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
