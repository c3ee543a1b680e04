// The receiver configuration and the empty station information written beside a recording,
// compared byte for byte with files written by hand.
#include "gnss/NBImpElabGNData.h"

#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"

#include <gtest/gtest.h>

namespace {

// Checks the two text files written beside a GNSS recording by comparing their bytes with text
// spelled out here. Each table row creates a one-byte recording, has the receiver configuration
// and then the empty station file written for it, and reads both back together with the recording.
// The last case makes a write fail and expects a false result, one message and the old file
// unchanged.
class FileRicevitore : public TestConCartella {};

// The receiver name is the one part that varies. The comparison is byte for byte, so the leading
// empty line, the tabs and the CRLF line ends count too.
QByteArray Configurazione(const char* ricevitore) {
    return QByteArray("\r\n"
                      "Config {\tFileMode: RAW\r\n"
                      "\t\tLogFilePrefix: \"\"\r\n"
                      "\t\tWaipointFile: \"\"\r\n"
                      "\t\tGrid: GEO 1\r\n"
                      "\t\tGeoFormat: DMS\r\n"
                      "\t\tGridUnits: M\r\n"
                      "}\r\n"
                      "\r\n"
                      "GpsRcvr {\tPortNum: 1\r\n"
                      "\t\tPortType: SERIAL\r\n"
                      "\t\tBaud: 9600\r\n"
                      "\t\tComPort: 1\r\n"
                      "\t\tRxPort: 0\r\n"
                      "\t\tRcvrType: ") +
           ricevitore +
           "\r\n"
           "\t\tDataInterval: 1.00\r\n"
           "}\r\n"
           "\r\n"
           "SurveyMode {\tOccupationMode: 0\r\n"
           "\t\tOccupationTime: 2.00\r\n"
           "\t\tStaticTime: 20.0\r\n"
           "\t\tSurveyMode: 0\r\n"
           "\t\tAutoKinematik: 0\r\n"
           "}\r\n"
           "\r\n";
}

} // namespace

TEST_F(FileRicevitore, ConfigurazioneEInfoStazioni) {
    const struct {
        const char* Registrazione;
        bool Oem4;
        const char* Scritto;
        const char* Ricevitore;
    } casi[] = {
        {"R/ROV0012.OEM", true, "R/ROV0012.IN", "Novatel OEM4"},
        {"R/BS1.LOG", false, "R/BS1.IN", "CMC Allstar/SuperStar"},
        // A name with several dots loses only its last extension.
        {"R/base.2009.log", false, "R/base.2009.IN", "CMC Allstar/SuperStar"},
    };
    for (const auto& caso : casi) {
        const QString registrazione = ScriviContenuto(Cartella.filePath(caso.Registrazione), "x");
        EXPECT_TRUE(ScriviConfigurazioneRicevitore(registrazione, caso.Oem4));
        EXPECT_EQ(ContenutoFile(Cartella.filePath(caso.Scritto)), Configurazione(caso.Ricevitore))
            << caso.Registrazione;
        EXPECT_TRUE(ScriviInfoStazioniVuoto(registrazione));
        // Dropping the last three characters removes ".IN", so "R/base.2009.IN" becomes
        // "R/base.2009.STA" and the inner dot survives.
        EXPECT_EQ(ContenutoFile(Cartella.filePath(QString(caso.Scritto).chopped(3) + ".STA")),
                  "$STAINFO DoZavuri Version 3.0\r\n");
        EXPECT_EQ(ContenutoFile(registrazione), "x");
    }
    // Successful writes show no message, which also lets the failing case below count exactly one.
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // A write that fails: told, the old file kept.
    const QString registrazione = ScriviContenuto(Cartella.filePath("A.OEM"), "x");
    ScriviContenuto(Cartella.filePath("A.IN"), "vecchio");
    // Armed after both files are on disk and disarmed before the checks, so the failure covers
    // just the one call.
    ProgrammaGuasto(1);
    const bool scritto = ScriviConfigurazioneRicevitore(registrazione, true);
    ProgrammaGuasto(0);
    EXPECT_FALSE(scritto);
    EXPECT_EQ(ContenutoFile(Cartella.filePath("A.IN")), "vecchio");
    // An assertion that stops the test, because the next line indexes the list.
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains(Cartella.filePath("A.IN")));
}
