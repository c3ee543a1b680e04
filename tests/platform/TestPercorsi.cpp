/*
 * Runs PreparaCartellaProgramma on five starting states of a program folder, each in its own
 * temporary directory. Prepara builds the state, then the defaults are looked up one by one, the
 * user's files are compared with what was written, and a second run must leave a changed file
 * alone.
 */
#include "platform/Percorsi.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

namespace {

// The marker makes a missing file differ from an empty one when contents are compared.
QByteArray ContenutoOMancante(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(mancante)");
}

// A failed ASSERT_TRUE leaves only this helper: the failure is recorded, but the calling test goes
// on.
void Scrivi(const QString& percorso, const QByteArray& testo) {
    QDir().mkpath(QFileInfo(percorso).path());
    QFile file(percorso);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(testo);
}

} // namespace

TEST(Percorsi, CartellaDelProgrammaSeminataSempreSenzaToccareIFileDellUtente) {
    // The cases below lean on these names, so a change in the defaults stops the test here.
    const QStringList predefiniti = FileProgrammaPredefiniti();
    ASSERT_TRUE(predefiniti.contains("ZOV.ini"));
    ASSERT_TRUE(predefiniti.contains("CAD_KEY.INI"));
    ASSERT_TRUE(predefiniti.contains("Dati/DTMWORK.DBW"));
    const QByteArray cadUtente = "[PUNTO]\r\nTipo=3\r\n";
    const struct {
        const char* Caso;
        std::function<void(const QString&)> Prepara;
        QString Assenti; // the defaults under this prefix are not added
    } casi[] = {
        {"cartella mancante", [](const QString&) {}, {}},
        {"cartella vuota", [](const QString& c) { QDir().mkpath(c); }, {}},
        {"CAD.INI dell'utente", [&](const QString& c) { Scrivi(c + "CAD.INI", cadUtente); }, {}},
        // The start-up restores the survey settings from their old name.
        {"DAZOrida.INI", [](const QString& c) { Scrivi(c + "DAZOrida.INI", "[General]\n"); },
         "ZOV.ini"},
        // A jobs archive of the user's: the sample job does not come back as loose tables.
        {"archivio dei lavori",
         [](const QString& c) { Scrivi(c + "Dati/DTMWORK.DBW", "archivio dell'utente"); },
         "Dati/ESEMPIO"},
    };
    for (const auto& caso : casi) {
        QTemporaryDir casa;
        ASSERT_TRUE(casa.isValid());
        // The final slash matters, as file names are appended directly. The folder itself does not
        // exist yet, which is the whole of the first case.
        const QString cartella = casa.path() + "/zov/";
        caso.Prepara(cartella);
        ASSERT_TRUE(PreparaCartellaProgramma(cartella)) << caso.Caso;
        for (const QString& file : predefiniti) {
            // The empty prefix is tested first because every string starts with it, which would
            // make all the defaults expected absent. With "Dati/ESEMPIO", names beginning so must
            // be missing while "Dati/DTMWORK.DBW" must exist.
            const bool atteso = caso.Assenti.isEmpty() || !file.startsWith(caso.Assenti);
            EXPECT_EQ(QFile::exists(cartella + file), atteso)
                << caso.Caso << ' ' << qPrintable(file);
        }
        // Existence alone would also hold for a file overwritten by the default, so the bytes are
        // compared.
        if (QString(caso.Caso) == "CAD.INI dell'utente") {
            EXPECT_EQ(ContenutoOMancante(cartella + "CAD.INI"), cadUtente);
        }
        if (QString(caso.Caso) == "archivio dei lavori") {
            EXPECT_EQ(ContenutoOMancante(cartella + "Dati/DTMWORK.DBW"), "archivio dell'utente");
        }
        for (const char* sotto : {"Tmp", "Support", "Tipi", "Disegni", "OutTxt", "Dati"})
            EXPECT_TRUE(QDir(cartella + sotto).exists()) << caso.Caso << ' ' << sotto;
        // A second start adds nothing and changes nothing.
        Scrivi(cartella + "Tipi/LINEE.LIN", "modificato");
        ASSERT_TRUE(PreparaCartellaProgramma(cartella));
        EXPECT_EQ(ContenutoOMancante(cartella + "Tipi/LINEE.LIN"), "modificato") << caso.Caso;
    }
}
