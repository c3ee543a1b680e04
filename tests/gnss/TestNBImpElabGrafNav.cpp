// The GNSS import's services on recording files: the kind of a recording from its name and
// companions, the little-endian numbers of raw recordings, the first and last fix of OEM and
// SuperStar II recordings built byte by byte, and the join of recordings into one file.
#include "gnss/NBImpElabGrafNav.h"
#include "gnss/NBImpElabNBPP.h"

#include "platform/SostituzioneFile.h"
#include "support/Ambiente.h"

#include <QDir>
#include <QFile>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

namespace {

// Feeds the GNSS import with recordings put together byte by byte and checks what it reports about
// them. Small builders produce OEM and SuperStar II messages with a chosen time and position; the
// tests concatenate them, write them into the fixture's folder and call the readers for the kind,
// the first and last fix, the mean position and the join. A SuperStar message carries its own
// time, while an OEM position takes the time message before it, so the order of concatenation is
// part of each case. In the join tests an answer is queued in Ui before the call that asks for it,
// and the messages pile up there to be checked.
QByteArray LE(quint64 valore, int byte) {
    QByteArray dati;
    // Lowest byte first: LE(0x0201, 2) gives 01 02, and higher bytes that do not fit the count are
    // dropped. The count must not pass 8, as shifting a 64-bit value by 64 bits or more is
    // undefined.
    for (int k = 0; k < byte; ++k)
        dati.append(static_cast<char>((valore >> (8 * k)) & 0xFF));
    return dati;
}

// The bit pattern is stored as it is, so NaN, the infinities and -0.0 reach the reader unchanged.
QByteArray Doppio(double valore) {
    return LE(std::bit_cast<quint64>(valore), 8);
}

QByteArray Singolo(float valore) {
    return LE(std::bit_cast<uint32_t>(valore), 4);
}

// An OEM message: synchronisation, identifier, 22 more header bytes, then the data.
QByteArray MessaggioOEM(int id, const QByteArray& dati) {
    // 4 + 2 + 22 bytes make a header of 28, and the data starts right after it. The 0x55 filler
    // cannot be mistaken for the start of another message.
    return QByteArray("\xAA\x44\x12\x1C", 4) + LE(id, 2) + QByteArray(22, '\x55') + dati;
}

// The date starts 28 bytes into the data, the seconds are given in milliseconds (59000 is 59 s),
// and the whole message is 28 + 44 = 72 bytes long. Values are not checked, so tests can ask for
// month 13 or hour 24.
QByteArray TempoOEM(int anno, int mese, int giorno, int ora, int minuto, int millisecondi) {
    return MessaggioOEM(101, QByteArray(28, '\x07') + LE(anno, 4) + LE(mese, 1) + LE(giorno, 1) +
                                 LE(ora, 1) + LE(minuto, 1) + LE(millisecondi, 4) + LE(0, 4));
}

// Latitude and longitude are in degrees here, unlike the SuperStar message, and start after 8
// bytes of data. With its filler the message is 28 + 72 = 100 bytes long.
QByteArray PosizioneOEM(double latitudine, double longitudine, double quota) {
    return MessaggioOEM(42, QByteArray(8, '\x01') + Doppio(latitudine) + Doppio(longitudine) +
                                Doppio(quota) + QByteArray(40, '\x02'));
}

// A SuperStar II message 20: time, date, position in radians; the hour byte carries flags in
// its top bits.
QByteArray MessaggioSuperStar(int ora, int minuto, double secondi, int giorno, int mese, int anno,
                              double latitudine, double longitudine, float quota) {
    constexpr double Radianti = std::numbers::pi / 180;
    // The hour has the low five bits to itself: hour 24 is stored as 0xE0 | 0x18 = 0xF8 and must
    // be read back as 24 once the flags are masked off.
    QByteArray dati = LE(0xE0 | ora, 1) + LE(minuto, 1) + Doppio(secondi) + LE(giorno, 1) +
                      LE(mese, 1) + LE(anno, 2) + Doppio(latitudine * Radianti) +
                      Doppio(longitudine * Radianti) + Singolo(quota);
    // The fields take 34 bytes, so 37 bytes of filler bring the data to 71, the value of the
    // header's last byte (0x47).
    dati += QByteArray(71 - dati.size(), '\x01');
    // The second and third bytes add up to 255 (0x14 + 0xEB = 20 + 235); the reader relies on that
    // to tell a real header from a chance match.
    return QByteArray("\x01\x14\xEB\x47", 4) + dati;
}

// Fixture for the tests that need files: it writes into the test's folder and lists the temporary
// files a join may have left there.
class RegistrazioniGnss : public TestConCartella {
  protected:
    // Returns the full path, so the call can stand directly where a reader expects a file name.
    // The name may include a subfolder, as in "R/BASE.OEM".
    QString Scrivi(const QString& nome, const QByteArray& dati) {
        return ScriviContenuto(Cartella.filePath(nome), dati);
    }
    // Hidden files are included, but subfolders are not searched, so an empty list speaks for the
    // top folder, where the joins write.
    QStringList Nascosti() const {
        return QDir(Cartella.path()).entryList(QStringList{"*.tmp"}, QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(RegistrazioniGnss, TipoDaNomeECompagni) {
    Scrivi("Dati/BS1_10_2.OBS", "");
    // ModelloGPS=0 makes a recording SuperStar in the cases below, but here the .OBS extension
    // decides and the kind stays RINEX.
    Scrivi("Dati/BS1_10_2.INI", "[SEZIONE]\r\nModelloGPS=0\r\n");
    // An hourly part without a description of its own: its recording's, also below a folder
    // whose name holds "_".
    Scrivi("GNSS/DL_0305_3.OEM", "");
    // DL_0305_3 has no .INI of its own, so dropping "_3" leads to this one. Its model 0 gives
    // SuperStar although the extension is .OEM.
    Scrivi("GNSS/DL_0305.INI", "[SEZIONE]\r\nModelloGPS=0\r\n");
    Scrivi("GNSS_2009/DL_0305_3.OEM", "");
    // Cutting the path at the wrong "_" would look for a "GNSS" description instead of the one in
    // this folder.
    Scrivi("GNSS_2009/DL_0305.INI", "[SEZIONE]\r\nModelloGPS=0\r\n");
    // The receiver configuration beats the description.
    Scrivi("R/BASE.OEM", "");
    Scrivi("R/BASE.INI", "[SEZIONE]\r\nModelloGPS=1\r\n");
    // Of two RCVRTYPE lines the first decides, so the result is SuperStar despite the later OEM4
    // line and the .OEM extension.
    Scrivi("R/BASE.IN",
           "COM1 9600\r\nRCVRTYPE: CMC Allstar/SuperStar\r\nRCVRTYPE: NOVATEL OEM4\r\n");
    Scrivi("R/ROVER.log", "");
    // File name, section and key are in lower case and must still match; model 3 turns a .log into
    // an OEM recording.
    Scrivi("R/rover.ini", "[sezione]\r\nmodellogps=3\r\n");
    Scrivi("R/ALTRO.LOG", "");
    // Lower case, extra spaces and a trailing blank must not keep the receiver from being
    // recognised as OEM.
    Scrivi("R/ALTRO.IN", "rcvrtype:  novatel oemvfamily \r\n");
    Scrivi("R/IGNOTO.LOG", "");
    // An unknown receiver settles nothing, so the extension decides: .LOG gives SuperStar.
    Scrivi("R/IGNOTO.IN", "RCVRTYPE: Trimble R8\r\n");
    Scrivi("R/STRANO.OEM", "");
    // A model that is not a number, like the unknown model 9 below, falls back to the extension:
    // .OEM gives OEM.
    Scrivi("R/STRANO.INI", "[SEZIONE]\r\nModelloGPS=abc\r\n");
    Scrivi("R/MODELLO9.OEM", "");
    Scrivi("R/MODELLO9.INI", "[SEZIONE]\r\nModelloGPS=9\r\n");
    // The folder is called x.LOG but the file is not, so the kind must stay unknown.
    Scrivi("x.LOG/dati.bin", "");
    Scrivi("P/campagna.gpb", "");
    // The last row names a file that is not created: the name alone gives the kind, and of its two
    // extensions the last one counts.
    const struct {
        const char* File;
        int Tipo;
    } casi[] = {
        {"Dati/BS1_10_2.OBS", RegistrazioneRinex},
        {"GNSS/DL_0305_3.OEM", RegistrazioneSuperStar},
        {"GNSS_2009/DL_0305_3.OEM", RegistrazioneSuperStar},
        {"R/BASE.OEM", RegistrazioneSuperStar},
        {"R/ROVER.log", RegistrazioneOEM},
        {"R/ALTRO.LOG", RegistrazioneOEM},
        {"R/IGNOTO.LOG", RegistrazioneSuperStar},
        {"R/STRANO.OEM", RegistrazioneOEM},
        {"R/MODELLO9.OEM", RegistrazioneOEM},
        {"x.LOG/dati.bin", RegistrazioneSconosciuta},
        {"P/campagna.gpb", RegistrazioneGPB},
        {"R/manca.LOG.OEM", RegistrazioneOEM},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(TipoRegistrazioneGPS(Cartella.filePath(caso.File)), caso.Tipo) << caso.File;
}

TEST(NumeriRegistrazioni, InteriERealiLittleEndian) {
    // The final 0xFF shows that bytes are taken as unsigned; with sign extension the one-byte read
    // at offset 8 would not give 0xFF.
    const QByteArray byte("\x01\x02\x03\x04\x05\x06\x07\x08\xFF", 9);
    EXPECT_EQ(LeggiInteroLE(byte, 0, 2), 0x0201u);
    EXPECT_EQ(LeggiInteroLE(byte, 1, 4), 0x05040302u);
    EXPECT_EQ(LeggiInteroLE(byte, 0, 8), 0x0807060504030201u);
    EXPECT_EQ(LeggiInteroLE(byte, 8, 1), 0xFFu);
    EXPECT_EQ(LeggiInteroLE(byte, 0, 0), 0u);
    // Past the end the bytes count as 0.
    EXPECT_EQ(LeggiInteroLE(byte, 7, 4), 0xFF08u);
    EXPECT_EQ(LeggiInteroLE(byte, 20, 4), 0u);

    // The fixed seed gives the same random values on each run, so a failure can be repeated.
    std::mt19937_64 generatore(88);
    std::vector<double> doppi = {0.0,
                                 -0.0,
                                 std::numeric_limits<double>::denorm_min(),
                                 -std::numeric_limits<double>::denorm_min() * 12345,
                                 std::numeric_limits<double>::min(),
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN(),
                                 1.0,
                                 -45.123456789};
    // Random bit patterns rather than random numbers, so that unusual exponents and NaN payloads
    // turn up as well.
    for (int i = 0; i < 200; ++i)
        doppi.push_back(std::bit_cast<double>(generatore()));
    for (const double d : doppi) {
        // One byte in front makes the number start at offset 1, so the offset is tested and the
        // value is not aligned.
        const QByteArray dati = QByteArray("\x99", 1) + Doppio(d);
        // Compared as bits because NaN differs from itself and 0.0 equals -0.0, which would fail a
        // right result or hide a lost sign.
        EXPECT_EQ(std::bit_cast<quint64>(LeggiRealeIEEE(dati, 1, 8)), std::bit_cast<quint64>(d));
    }
    std::vector<float> singoli = {0.0f,
                                  -0.0f,
                                  std::numeric_limits<float>::denorm_min(),
                                  std::numeric_limits<float>::min() / 3,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  123.25f};
    for (int i = 0; i < 200; ++i)
        singoli.push_back(std::bit_cast<float>(static_cast<uint32_t>(generatore())));
    for (const float f : singoli) {
        const double letto = LeggiRealeIEEE(Singolo(f), 0, 4);
        // Widening a float NaN to double may change its bits, so it is enough that the result is a
        // NaN. Other floats widen exactly and are compared bit for bit.
        if (std::isnan(f))
            EXPECT_TRUE(std::isnan(letto));
        else
            EXPECT_EQ(std::bit_cast<uint64_t>(letto),
                      std::bit_cast<uint64_t>(static_cast<double>(f)));
    }
}

TEST_F(RegistrazioniGnss, PrimoEUltimoFixOEM) {
    // The noise ends with AA 44, the first half of a synchronisation, and the real one follows at
    // once. A search that does not start again correctly inside AA 44 AA 44 12 1C would miss the
    // first message. The cut message at the end keeps 60 of its 72 bytes: the year is there, the
    // month is not.
    const QByteArray dati =
        QByteArray("rumore\xAA\x44", 8) + PosizioneOEM(10, 20, 30) // before any time: ignored
        + TempoOEM(2008, 2, 29, 8, 59, 59000)                      // kept: first
        + PosizioneOEM(45.123456789, 11.5, 35.1234)                // taken
        + PosizioneOEM(1, 2, 3)                                    // later ones skipped
        + TempoOEM(2009, 3, 5, 10, 11, 12400) + PosizioneOEM(45.2, 11.6, 36) // the last fix
        + TempoOEM(2009, 3, 5, 10, 30, 0) // a time without a position
        // No time: their positions are no fixes.
        + TempoOEM(2009, 13, 1, 10, 0, 0) + PosizioneOEM(1, 2, 3) +
        TempoOEM(2009, 4, 31, 10, 0, 0) + PosizioneOEM(1, 2, 3) + TempoOEM(2009, 2, 29, 10, 0, 0) +
        PosizioneOEM(1, 2, 3) + TempoOEM(2009, 3, 6, 0, 0, 0) + PosizioneOEM(1, 2, 3) +
        TempoOEM(1979, 12, 31, 23, 0, 0) + PosizioneOEM(1, 2, 3) + TempoOEM(2009, 3, 6, 24, 0, 0) +
        PosizioneOEM(1, 2, 3) +
        TempoOEM(2010, 1, 1, 1, 1, 1000).left(60); // cut short by the end of the file
    const QString percorso = Scrivi("Rover/BASE_01.oem", dati);
    const TestataRegistrazione corta = LeggiTestataRegistrazione(percorso, false);
    EXPECT_EQ(corta.PrimaData, "20080229");
    // The short form takes the hour as it stands: 08:59:59 gives "08" and is not rounded up to 09.
    EXPECT_EQ(corta.PrimaOra, "08");
    EXPECT_EQ(corta.UltimaData, "20090305");
    // The 10:30 time has no position after it, so the last fix stays the one at 10:11.
    EXPECT_EQ(corta.UltimaOra, "10");
    // Angles are written with six decimals and the height with three, rounded: 45.123456789 gives
    // 45.123457 and 35.1234 gives 35.123.
    EXPECT_EQ(corta.Latitudine, "45.123457");
    EXPECT_EQ(corta.Longitudine, "11.500000");
    EXPECT_EQ(corta.Quota, "35.123");
    const TestataRegistrazione lunga = LeggiTestataRegistrazione(percorso, true);
    EXPECT_EQ(lunga.PrimaOra, "085959");
    // 12400 ms are 12.4 s, rounded to 12.
    EXPECT_EQ(lunga.UltimaOra, "101112");

    // In the short form only the hour counts: a minute of 61 still gives the hour.
    const QString breve =
        Scrivi("breve.OEM", TempoOEM(2009, 7, 1, 7, 61, 0) + PosizioneOEM(45, 9, 100));
    EXPECT_EQ(LeggiTestataRegistrazione(breve, false).UltimaOra, "07");
    // The long form needs the minute as well, so 61 makes the time invalid and the field stays
    // empty.
    EXPECT_EQ(LeggiTestataRegistrazione(breve, true).UltimaOra, "");
}

TEST_F(RegistrazioniGnss, MessaggioACavalloDelBuffer) {
    // The synchronisation bytes straddle the reader's 1 MB buffers.
    const QByteArray dati = QByteArray((1 << 20) - 2, '\0') + TempoOEM(2012, 6, 30, 23, 59, 59000) +
                            PosizioneOEM(-33.5, -70.25, 520);
    // The padding is two bytes short of 1 MB, so AA 44 ends the first buffer and 12 1C opens the
    // second. Without carrying the partial match across, the time would be lost, and with it the
    // only fix.
    const TestataRegistrazione t = LeggiTestataRegistrazione(Scrivi("GRANDE.OEM", dati), true);
    EXPECT_EQ(t.PrimaData, "20120630");
    EXPECT_EQ(t.PrimaOra, "235959");
    EXPECT_EQ(t.Latitudine, "-33.500000");
    EXPECT_EQ(t.Longitudine, "-70.250000");
    EXPECT_EQ(t.Quota, "520.000");

    RegistrazioneAperta r(Cartella.filePath("GRANDE.OEM"));
    ASSERT_TRUE(CercaSequenzaByte(r, QByteArrayView("\x12\x1C", 2)));
    // A successful search leaves the recording just after the matched bytes, so the next two are
    // the identifier, 101.
    EXPECT_EQ(LeggiByteRegistrazione(r, 2), LE(101, 2));
    // The search runs forward from the current position: the one message with identifier 101
    // (0x65) is already behind, so nothing is found, and the read that follows has no bytes left
    // to return.
    EXPECT_FALSE(CercaSequenzaByte(r, QByteArrayView("\xAA\x44\x12\x1C\x65", 5)));
    EXPECT_TRUE(LeggiByteRegistrazione(r, 10).isEmpty());
}

TEST_F(RegistrazioniGnss, PrimoEUltimoFixSuperStar) {
    // The message at 00:00:00 is dated 6 March, so counting it would show up in the last date. The
    // one at 10:00 is cut to 30 bytes, four for the header and 26 of the 34 that hold its fields,
    // and must not become the last fix.
    const QByteArray dati =
        QByteArray("\x00\x01\x14\x00\x47", 5) // a pair that does not add up to 255
        + MessaggioSuperStar(8, 59, 58.6, 5, 3, 2009, 45.4, 11.87, 35.25f) +
        QByteArray("\x01\x15\xEA\x10", 4)                    // another message, not read
        + MessaggioSuperStar(0, 0, 0.2, 6, 3, 2009, 0, 0, 0) // 00:00:00: missing, skipped
        + MessaggioSuperStar(9, 5, 7, 5, 3, 2009, 0, 0, 0)   // last
        + MessaggioSuperStar(10, 0, 0, 5, 3, 2009, 0, 0, 0).left(30);
    const QString percorso = Scrivi("rover.LOG", dati);
    const TestataRegistrazione t = LeggiTestataRegistrazione(percorso, true);
    EXPECT_EQ(t.PrimaData, "20090305");
    // 58.6 s are rounded to 59.
    EXPECT_EQ(t.PrimaOra, "085959");
    EXPECT_EQ(t.UltimaData, "20090305");
    EXPECT_EQ(t.UltimaOra, "090507");
    // Stored in radians and reported in degrees, so this also checks the conversion back.
    EXPECT_EQ(t.Latitudine, "45.400000");
    EXPECT_EQ(t.Longitudine, "11.870000");
    EXPECT_EQ(t.Quota, "35.250");
    EXPECT_EQ(LeggiTestataRegistrazione(percorso, false).PrimaOra, "08");

    // Neither ".LOG" nor ".OEM" in the name, or no file at all: nothing.
    const TestataRegistrazione niente = LeggiTestataRegistrazione(Scrivi("rover.dat", dati), true);
    EXPECT_TRUE(niente.PrimaData.isEmpty() && niente.UltimaOra.isEmpty() &&
                niente.Latitudine.isEmpty() && niente.Quota.isEmpty());
    EXPECT_TRUE(
        LeggiTestataRegistrazione(Cartella.filePath("manca.LOG"), true).PrimaData.isEmpty());
}

// Fixes whose position is no position (not a number, infinite, 1e308) are left out and
// counted: the first fix is the first usable one, and nothing is written as "nan", "inf" or
// 309 digits.
TEST_F(RegistrazioniGnss, FixSenzaPosizioneScartatiEContati) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The OEM row has one time followed by four positions: three refused positions must not use up
    // the time, which still belongs to the fourth. In the SuperStar row each message has its own
    // time.
    const struct {
        const char* Nome;
        QByteArray Dati;
    } casi[] = {
        {"R.OEM", TempoOEM(2009, 3, 5, 8, 0, 0) + PosizioneOEM(nan, 9, 100) +
                      PosizioneOEM(45, inf, 100) + PosizioneOEM(45, 9, 1e308) +
                      PosizioneOEM(45.5, 9.25, 120)},
        {"R.LOG", MessaggioSuperStar(8, 0, 0, 5, 3, 2009, nan, 9, 100) +
                      MessaggioSuperStar(8, 0, 1, 5, 3, 2009, 45, inf, 100) +
                      MessaggioSuperStar(8, 0, 2, 5, 3, 2009, 1e308, 9, 100) +
                      MessaggioSuperStar(8, 0, 3, 5, 3, 2009, 45.5, 9.25, 120)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Nome);
        const QString percorso = Scrivi(caso.Nome, caso.Dati);
        const TestataRegistrazione t = LeggiTestataRegistrazione(percorso, true);
        EXPECT_EQ(t.Latitudine, "45.500000");
        EXPECT_EQ(t.Longitudine, "9.250000");
        EXPECT_EQ(t.Quota, "120.000");
        EXPECT_EQ(t.PrimaData, "20090305");
        EXPECT_EQ(t.FixScartati, 3);
        // The mean goes through the recording separately from the first and last fix, so its
        // values and its count of refused fixes are checked too. With one good fix left, the mean
        // is that fix.
        OpzioniElaborazioneGPS grafNav;
        grafNav.GrafNav = true;
        PosizioneMedia media;
        ASSERT_TRUE(CalcolaPosizioneMediaRegistrazione(percorso, false, grafNav, media));
        EXPECT_NEAR(media.Latitudine, 45.5, 1e-9);
        EXPECT_NEAR(media.Longitudine, 9.25, 1e-9);
        EXPECT_NEAR(media.Quota, 120, 1e-4);
        EXPECT_EQ(media.FixScartati, 3);
    }
    // With nothing refused the text is empty, so it can be appended to a message without a test;
    // otherwise it brings its own blank line.
    EXPECT_EQ(TestoFixScartati(0), "");
    EXPECT_EQ(TestoFixScartati(3), "\n\nFix scartati perché con posizione o ora non valida: 3");
}

// A fix whose time is no moment (seconds not a number, month 13, day 0, year 0, 31 April, hour
// 24) is refused and counted by both readers through the one check, in the first and last fix
// and in the mean alike: the first fix is the good one after it, written as digits, and its
// position, far from the refused one's, is the mean. The short form, which looks at the date
// and the hour alone, refuses those that are wrong there.
TEST_F(RegistrazioniGnss, FixSenzaMomentoScartatiEContati) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The valid fix that follows each refused one, in the same format: 08:00:05 at 45.5, 9.25.
    const auto buono = [](bool oem) {
        return oem ? TempoOEM(2009, 3, 5, 8, 0, 5000) + PosizioneOEM(45.5, 9.25, 120)
                   : MessaggioSuperStar(8, 0, 5, 5, 3, 2009, 45.5, 9.25, 120);
    };
    // The refused fixes lie at 10, 20, so one that slipped into the mean would show clearly: the
    // latitude would be (10 + 45.5) / 2 = 27.75 instead of 45.5.
    const struct {
        const char* Caso;
        QByteArray Scartato;
        bool Oem;
        bool DataOOra; // wrong in the date or the hour, which the short form reads too
    } casi[] = {
        {"LOG secondi NaN", MessaggioSuperStar(8, 0, nan, 5, 3, 2009, 10, 20, 30), false, false},
        {"LOG minuto 60", MessaggioSuperStar(8, 60, 1, 5, 3, 2009, 10, 20, 30), false, false},
        {"LOG mese 13", MessaggioSuperStar(8, 0, 1, 15, 13, 2024, 10, 20, 30), false, true},
        {"LOG giorno 0", MessaggioSuperStar(8, 0, 1, 0, 3, 2009, 10, 20, 30), false, true},
        {"LOG anno 0", MessaggioSuperStar(8, 0, 1, 15, 12, 0, 10, 20, 30), false, true},
        {"LOG 31 aprile", MessaggioSuperStar(8, 0, 1, 31, 4, 2009, 10, 20, 30), false, true},
        {"LOG ora 24", MessaggioSuperStar(24, 0, 1, 5, 3, 2009, 10, 20, 30), false, true},
        {"OEM minuto 60", TempoOEM(2009, 3, 5, 8, 60, 1000) + PosizioneOEM(10, 20, 30), true,
         false},
        {"OEM mese 13", TempoOEM(2024, 13, 15, 8, 0, 1000) + PosizioneOEM(10, 20, 30), true, true},
        {"OEM giorno 0", TempoOEM(2009, 3, 0, 8, 0, 1000) + PosizioneOEM(10, 20, 30), true, true},
        {"OEM anno 0", TempoOEM(0, 12, 15, 8, 0, 1000) + PosizioneOEM(10, 20, 30), true, true},
    };
    OpzioniElaborazioneGPS grafNav;
    grafNav.GrafNav = true;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        // The refused fix comes first, so a reader that accepted it would report it as the first
        // fix. The same two file names are written again for each row.
        const QString percorso =
            Scrivi(caso.Oem ? "M.OEM" : "M.LOG", caso.Scartato + buono(caso.Oem));
        for (const bool oraLunga : {true, false}) {
            SCOPED_TRACE(oraLunga ? "hhmmss" : "hh");
            const TestataRegistrazione t = LeggiTestataRegistrazione(percorso, oraLunga);
            // A wrong minute or second is not seen by the short form, which accepts the fix and
            // refuses none. The first fix is then the one at 10, 20, so the checks below do not
            // apply.
            if (!oraLunga && !caso.DataOOra) {
                EXPECT_EQ(t.FixScartati, 0);
                continue;
            }
            EXPECT_EQ(t.PrimaData, "20090305");
            EXPECT_EQ(t.PrimaOra, oraLunga ? "080005" : "08");
            // One valid fix remains, and it is both the first and the last.
            EXPECT_EQ(t.UltimaOra, t.PrimaOra);
            EXPECT_EQ(t.Latitudine, "45.500000");
            EXPECT_EQ(t.FixScartati, 1);
        }
        PosizioneMedia media;
        // The mean has no short form: it refuses a wrong minute or second as well, so the count is
        // 1 even in the rows where the short form gave 0.
        ASSERT_TRUE(CalcolaPosizioneMediaRegistrazione(percorso, false, grafNav, media));
        EXPECT_NEAR(media.Latitudine, 45.5, 1e-9);
        EXPECT_NEAR(media.Longitudine, 9.25, 1e-9);
        EXPECT_EQ(media.FixScartati, 1);
    }
}

// Recordings of both kinds built byte by byte: fixes either side of the 180th meridian average
// beside it, not at 0°; a longitude beyond ±180° is no position, as a latitude beyond ±90° is;
// the first and the last fix are both a valid fix's, time and position, and a recording with
// no valid fix has neither (nor a mean).
TEST_F(RegistrazioniGnss, FixValidiEMediaSulCerchio) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Day, hour and minute are fixed, so the second tells the fixes apart: second 3 is reported as
    // "070503".
    const auto ss = [](int secondo, double lat, double lon, float quota) {
        return MessaggioSuperStar(7, 5, secondo, 5, 3, 2009, lat, lon, quota);
    };
    // Takes whole seconds like its SuperStar twin and turns them into the milliseconds of the OEM
    // time.
    const auto oem = [](int secondo, double lat, double lon, double quota) {
        return TempoOEM(2009, 3, 5, 7, 5, secondo * 1000) + PosizioneOEM(lat, lon, quota);
    };
    // Longitudes of 179.99999 and -179.99999 have a plain average of 0, on the far side of the
    // globe, where 180 is expected. In the row starting at -181 the fixes at seconds 3 and 6 are
    // refused, so the first and last are those at 4 and 5 and the mean is (9.5 + 9.7) / 2 = 9.6.
    const struct {
        const char *Caso, *Nome;
        QByteArray Dati;
        const char *PrimaOra, *UltimaOra, *Longitudine;
        int Scartati;
        double MediaLat, MediaLon; // NaN: no mean
    } casi[] = {
        {"LOG sull'antimeridiano", "A.LOG", ss(3, 10, 179.99999, 50) + ss(4, 10, -179.99999, 52),
         "070503", "070504", "179.999990", 0, 10, 180},
        {"OEM sull'antimeridiano", "A.OEM", oem(3, 10, -179.99999, 50) + oem(4, 10, 179.99999, 52),
         "070503", "070504", "-179.999990", 0, 10, 180},
        {"LOG con 181 gradi", "B.LOG",
         ss(3, 45, 9.5, 100) + ss(4, 45, 181, 100) + ss(5, 45, 9.7, 100), "070503", "070505",
         "9.500000", 1, 45, 9.6},
        {"OEM con -181 gradi per primo", "B.OEM",
         oem(3, 45, -181, 100) + oem(4, 45, 9.5, 100) + oem(5, 45, 9.7, 100) + oem(6, 45, 181, 100),
         "070504", "070505", "9.500000", 2, 45, 9.6},
        {"LOG col primo fix NaN", "C.LOG", ss(3, nan, 9, 100) + ss(4, 45.5, 9.25, 120), "070504",
         "070504", "9.250000", 1, 45.5, 9.25},
        {"OEM col primo fix NaN", "C.OEM", oem(3, 45, nan, 100) + oem(4, 45.5, 9.25, 120), "070504",
         "070504", "9.250000", 1, 45.5, 9.25},
        {"LOG senza fix validi", "D.LOG",
         ss(3, nan, 9, 100) + ss(4, 45, 181, 100) + ss(5, 95, 9, 100), "", "", "", 3, nan, nan},
        {"OEM senza fix validi", "D.OEM",
         oem(3, nan, 9, 100) + oem(4, 45, 181, 100) + oem(5, 95, 9, 100), "", "", "", 3, nan, nan},
    };
    OpzioniElaborazioneGPS grafNav;
    grafNav.GrafNav = true;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        const QString percorso = Scrivi(caso.Nome, caso.Dati);
        const TestataRegistrazione t = LeggiTestataRegistrazione(percorso, true);
        // An empty first hour marks a row without valid fixes; dates and latitude must then be
        // empty too.
        const bool conFix = *caso.PrimaOra != '\0';
        EXPECT_EQ(t.PrimaData, conFix ? "20090305" : "");
        EXPECT_EQ(t.PrimaOra, caso.PrimaOra);
        EXPECT_EQ(t.UltimaData, conFix ? "20090305" : "");
        EXPECT_EQ(t.UltimaOra, caso.UltimaOra);
        EXPECT_EQ(t.Longitudine, caso.Longitudine);
        EXPECT_EQ(t.Latitudine.isEmpty(), !conFix);
        EXPECT_EQ(t.FixScartati, caso.Scartati);
        PosizioneMedia media;
        const bool calcolata = CalcolaPosizioneMediaRegistrazione(percorso, false, grafNav, media);
        // A NaN as expected mean says the calculation must return false; the mean is then not
        // looked at, though the refused fixes have already been checked above.
        ASSERT_EQ(calcolata, !std::isnan(caso.MediaLat));
        if (!calcolata)
            continue;
        EXPECT_NEAR(media.Latitudine, caso.MediaLat, 1e-9);
        // The same place whichever side of the meridian the mean is written.
        EXPECT_NEAR(std::remainder(media.Longitudine - caso.MediaLon, 360), 0, 1e-9)
            << media.Longitudine;
        // The range is half open: a mean exactly on the 180th meridian has to come out as -180,
        // not 180.
        EXPECT_GE(media.Longitudine, -180);
        EXPECT_LT(media.Longitudine, 180);
        EXPECT_EQ(media.FixScartati, caso.Scartati);
    }
}

// A time whose seconds round to 60 is the next minute, carried into the hour, the day, the
// month and the year; a receiver's 00:00:00 is still no time.
TEST_F(RegistrazioniGnss, SecondiCheArrotondanoA60) {
    // 59499 ms still give second 59, while 59500 ms round to 60 and turn 08:14 into 08:15:00. The
    // carry follows the calendar: 28 February 2008 goes to the 29th, 31 December to the next year.
    // The "000000" reached by carrying is a valid time, unlike a 00:00:00 in the message itself.
    const struct {
        QByteArray Dati;
        const char *Data, *Ora;
    } casi[] = {
        {TempoOEM(2009, 3, 5, 8, 59, 59600), "20090305", "090000"},
        {TempoOEM(2009, 3, 5, 8, 14, 59500), "20090305", "081500"},
        {TempoOEM(2009, 3, 5, 8, 14, 59499), "20090305", "081459"},
        {TempoOEM(2008, 2, 28, 23, 59, 59700), "20080229", "000000"},
        {TempoOEM(2009, 12, 31, 23, 59, 59700), "20100101", "000000"},
        {MessaggioSuperStar(10, 59, 59.6, 30, 4, 2009, 45, 9, 100), "20090430", "110000"},
        {MessaggioSuperStar(23, 59, 59.6, 30, 4, 2009, 45, 9, 100), "20090501", "000000"},
    };
    for (const auto& caso : casi) {
        // An OEM message begins with AA and a SuperStar one with 01, so the first byte tells which
        // extension the file needs.
        const bool oem = caso.Dati.startsWith("\xAA");
        // An OEM time is a fix's with the position after it.
        const QByteArray dati = oem ? caso.Dati + PosizioneOEM(45, 9, 100) : caso.Dati;
        const TestataRegistrazione t =
            LeggiTestataRegistrazione(Scrivi(oem ? "T.OEM" : "T.LOG", dati), true);
        // The recording holds a single fix, so the last fix is the one under test; the expected
        // hour labels a failure.
        EXPECT_EQ(t.UltimaData, caso.Data) << caso.Ora;
        EXPECT_EQ(t.UltimaOra, caso.Ora) << caso.Ora;
    }
}

TEST(DateRegistrazioni, NormalizzaEValida) {
    // Day, month, hour, minute and second are padded to two digits, and text already in that form
    // is left as it is.
    EXPECT_EQ(NormalizzaDataOraTesto("5/3/2009 8.7.6"), "05/03/2009 08.07.06");
    EXPECT_EQ(NormalizzaDataOraTesto("15/12/2009 18.17.16"), "15/12/2009 18.17.16");
    // A time of 0.0.0 counts as missing and is replaced by one that cannot exist, with hour 25,
    // minute 61 and second 61.
    EXPECT_TRUE(NormalizzaDataOraTesto("5/3/2009 0.0.0").endsWith("_25.61.61"));
    // The time goes in as seconds, minutes, hour, the reverse of the usual order, so swapped
    // arguments are easy to miss. Year 1979 is refused and 2100 still accepted; 29 February passes
    // in 2008 and not in 2009.
    const struct {
        const char *Anno, *Mese, *Giorno, *Secondi, *Minuti, *Ora;
        bool Valida;
    } casi[] = {
        {"2008", "02", "29", "00", "00", "00", true},
        {"2009", "02", "29", "00", "00", "00", false},
        {"2009", "04", "31", "00", "00", "00", false},
        {"2009", "13", "01", "00", "00", "00", false},
        {"1979", "12", "31", "00", "00", "00", false},
        {"2100", "12", "31", "59", "59", "23", true},
        {"2009", "03", "05", "60", "00", "00", false},
        {"2009", "03", "05", "00", "00", "24", false},
        {"2009", "03", "x5", "00", "00", "00", false},
        {"2009", "03", "00", "00", "00", "00", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(DataOraValida(c.Anno, c.Mese, c.Giorno, c.Secondi, c.Minuti, c.Ora), c.Valida)
            << c.Anno << c.Mese << c.Giorno << " " << c.Ora << c.Minuti << c.Secondi;
}

namespace {

// A RINEX file: its header (with the time of its last observation) and its records.
QByteArray Rinex(const char* tipo, const QString& stazione, const QStringList& record) {
    // RINEX labels start in column 61, so the content is padded to 60 characters. Longer content
    // would not be cut and would push its label out of place.
    const auto riga = [](const QString& contenuto, const char* etichetta) {
        return (contenuto.leftJustified(60) + QLatin1String(etichetta) + "\r\n").toLatin1();
    };
    QByteArray dati =
        riga(QStringLiteral("     2.11           ") + tipo, "RINEX VERSION / TYPE") +
        riga(stazione, "MARKER NAME") +
        riga("  2009     3     5     8     0    0.0000000     GPS", "TIME OF FIRST OBS") +
        riga("  2009     3     5     9     0    0.0000000     GPS", "TIME OF LAST OBS") +
        riga("", "END OF HEADER");
    for (const QString& r : record)
        dati += (r + "\r\n").toLatin1();
    return dati;
}

} // namespace

TEST_F(RegistrazioniGnss, UnioneRinexConNavigazione) {
    QStringList osservazioni;
    // Three hourly files whose records carry their own number, so a missing, repeated or misplaced
    // one shows in the result.
    for (int i = 1; i <= 3; ++i) {
        const QString nome = QStringLiteral("ORA%1").arg(i);
        osservazioni << Scrivi(nome + ".OBS", Rinex("OBSERVATION DATA", nome,
                                                    {QStringLiteral(" 09  3  5  %1  0  0.0").arg(i),
                                                     QStringLiteral("  %1.5").arg(i)}));
        // The extension is in lower case here and the joined file ends in .NAV: the companions
        // must be found whatever their case.
        Scrivi(nome + ".nav", Rinex("NAVIGATION DATA", nome, {QStringLiteral("NAV %1").arg(i)}));
        if (i < 3)
            Scrivi(nome + ".GNAV", Rinex("GLONASS NAV", nome, {QStringLiteral("GLO %1").arg(i)}));
    }
    // The last file's last line without its end of line.
    QByteArray ultimo = ContenutoFile(osservazioni[2]);
    // Removes the final CR LF. The expected file ends with one, so the join has to supply it.
    ultimo.chop(2);
    Scrivi("ORA3.OBS", ultimo);
    const QString destinazione = Cartella.filePath("GIORNO.OBS");
    // The blanks around the destination must be trimmed, as the file is read back below under the
    // plain name.
    EXPECT_TRUE(SommaFileRegistrazioni(osservazioni, "  " + destinazione + " ", true));

    // The joined file has the first file's header, then the records in order. The time of the last
    // observation is taken out, since the first file's value would be wrong for the whole.
    QByteArray attesa = Rinex("OBSERVATION DATA", "ORA1", {" 09  3  5  1  0  0.0", "  1.5"});
    const qsizetype ultima = attesa.indexOf("  2009     3     5     9");
    // Removes from the start of that line up to and including its line feed. The search text
    // contains hour 9, so it does not match the line of the first observation, which has hour 8.
    attesa.remove(ultima, attesa.indexOf('\n', ultima) + 1 - ultima);
    attesa += " 09  3  5  2  0  0.0\r\n  2.5\r\n 09  3  5  3  0  0.0\r\n  3.5\r\n";
    EXPECT_EQ(ContenutoFile(destinazione), attesa);
    // A navigation file keeps the first header whole, including the line dropped from the
    // observations.
    const QByteArray navigazione = Rinex("NAVIGATION DATA", "ORA1", {"NAV 1", "NAV 2", "NAV 3"});
    EXPECT_EQ(ContenutoFile(Cartella.filePath("GIORNO.NAV")), navigazione);
    // A GLONASS file is missing for the third hour: none is written.
    EXPECT_FALSE(QFile::exists(Cartella.filePath("GIORNO.GNAV")));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Somma di file terminata!\n\nSono stati creati i seguenti file: ; \n" + destinazione +
                  " ; \n" + Cartella.filePath("GIORNO.NAV"));

    // With the third GLONASS file present the set is complete, so this time the joined one is
    // written and named last in the message.
    Scrivi("ORA3.gnav", Rinex("GLONASS NAV", "ORA3", {"GLO 3"}));
    // The destination exists from the first join, so the question about overwriting is answered in
    // advance.
    Ui.Risposte.enqueue(IDYES);
    EXPECT_TRUE(SommaFileRegistrazioni(osservazioni, destinazione, true));
    // The same content as before: the second join replaces the file and does not add to it.
    EXPECT_EQ(ContenutoFile(destinazione), attesa);
    EXPECT_EQ(ContenutoFile(Cartella.filePath("GIORNO.GNAV")),
              Rinex("GLONASS NAV", "ORA1", {"GLO 1", "GLO 2", "GLO 3"}));
    EXPECT_TRUE(Ui.Messaggi.last().Testo.endsWith(" ; \n" + Cartella.filePath("GIORNO.GNAV")));
    EXPECT_TRUE(Nascosti().isEmpty());
}

TEST_F(RegistrazioniGnss, UnioneByte) {
    // The lengths are given because the second text contains a zero byte, at which a plain C
    // string would end. Zero and 0xFF must pass through the join unchanged.
    const QByteArray a("\x01\x02OEM\r\nuno", 10), b("due\x00\xFF", 5), c("tre");
    const QStringList file = {Scrivi("A.OEM", a), Scrivi("B.OEM", b), Scrivi("C.OEM", c)};
    // RINEX mode asked, but the destination is no observation file: the bytes one after another.
    const QString destinazione = Cartella.filePath("TUTTO.DAT");
    EXPECT_TRUE(SommaFileRegistrazioni(file, destinazione, true));
    EXPECT_EQ(ContenutoFile(destinazione), a + b + c);
    // The byte join has a message of its own, without the list of files created that the RINEX
    // join shows.
    EXPECT_EQ(Ui.Messaggi.last().Testo, "Somma di file terminato!");
    EXPECT_FALSE(Ui.Attesa);
    // The destination is the first of the files joined.
    Ui.Risposte.enqueue(IDYES);
    // The destination is also an input, so its old content must be read before it is replaced;
    // emptying it first would lose the bytes of A.OEM.
    EXPECT_TRUE(SommaFileRegistrazioni(file, file[0], false));
    EXPECT_EQ(ContenutoFile(file[0]), a + b + c);
    EXPECT_TRUE(Nascosti().isEmpty());
}

TEST_F(RegistrazioniGnss, UnioneRifiutata) {
    const QStringList file = {Scrivi("A.LOG", "aaa"), Scrivi("B.LOG", "bbb")};
    const QString destinazione = Scrivi("VECCHIO.LOG", "vecchio");
    // Checks that a refused or failed join has left the existing destination as it was.
    const auto intatta = [&] { EXPECT_EQ(ContenutoFile(destinazione), "vecchio"); };

    // With no files to join the result is false and no message is shown.
    EXPECT_FALSE(SommaFileRegistrazioni({}, destinazione, false));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());

    // The missing file is in the middle of the list and the destination already exists, yet one
    // message appears: the inputs are checked before the question about overwriting.
    EXPECT_FALSE(SommaFileRegistrazioni({file[0], Cartella.filePath("MANCA.LOG"), file[1]},
                                        destinazione, false));
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Attenzione! Il file " + Cartella.filePath("MANCA.LOG") + " non esiste.");
    intatta();

    // A destination made of blanks is empty once trimmed and counts as not given.
    EXPECT_FALSE(SommaFileRegistrazioni(file, "   ", false));
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              QString::fromUtf8("Attenzione! Il file di destinazione non è stato specificato."));

    Ui.Risposte.enqueue(IDNO);
    EXPECT_FALSE(SommaFileRegistrazioni(file, destinazione, false));
    EXPECT_EQ(Ui.Messaggi.last().Testo,
              QString::fromUtf8("Attenzione! Il file ") + destinazione +
                  QString::fromUtf8(" esiste già.\n\nSi desidera sovrascriverlo?"));
    // The mask keeps the part of the flags that selects the buttons: the question must offer yes
    // and no.
    EXPECT_EQ(Ui.Messaggi.last().Flag & MB_MASCHERA_PULSANTI, MB_YESNO);
    intatta();

    // A write that fails, a file that cannot be read: the reason told, the old file kept.
    for (const bool rinex : {false, true}) {
        // The RINEX join needs a destination ending in .OBS; with another name the files would be
        // joined byte by byte and that path would be tested twice.
        const QString uscita = rinex ? Scrivi("VECCHIO.OBS", "vecchio") : destinazione;
        Ui.Risposte.enqueue(IDYES);
        // Armed after the old file has been written, so the failure falls on the join and not on
        // the preparation.
        ProgrammaGuasto(1);
        EXPECT_FALSE(SommaFileRegistrazioni(file, uscita, rinex));
        ProgrammaGuasto(0);
        EXPECT_TRUE(Ui.Messaggi.last().Testo.startsWith(
            QString::fromUtf8("Attenzione! La somma dei file non è stata eseguita")));
        EXPECT_TRUE(Ui.Messaggi.last().Testo.contains(uscita));
        EXPECT_EQ(ContenutoFile(uscita), "vecchio");
    }
    Ui.Risposte.enqueue(IDYES);
    // On Linux this file exists, so it gets past the check for missing files, but reading it from
    // the start fails because nothing is mapped at address 0.
    EXPECT_FALSE(SommaFileRegistrazioni({file[0], "/proc/self/mem"}, destinazione, false));
    EXPECT_TRUE(Ui.Messaggi.last().Testo.contains("/proc/self/mem"));
    intatta();
    // After refusals and failures alike no temporary file may remain beside the destination.
    EXPECT_TRUE(Nascosti().isEmpty());
}

TEST_F(RegistrazioniGnss, PosizioneMediaDeiFixGrezzi) {
    // The other maker's post-processor chosen: the fixes of a raw recording averaged, those
    // near 0, 0 left out, with or without a time before them.
    OpzioniElaborazioneGPS grafNav;
    grafNav.GrafNav = true;
    // In R.OEM the first position comes before any time and still counts; in B.LOG the second
    // message has date and time all zero, which means no time rather than a wrong one, so it is
    // not refused as day 0 is with a real hour. The third fix of each lies within a degree of 0, 0
    // and is left out: (45 + 45.2) / 2 = 45.1 and (100 + 110) / 2 = 105.
    const struct {
        const char* Nome;
        QByteArray Dati;
    } casi[] = {
        {"R.OEM", PosizioneOEM(45, 9, 100) + TempoOEM(2009, 3, 5, 8, 0, 0) +
                      PosizioneOEM(45.2, 9.2, 110) + PosizioneOEM(0.5, 0.5, 0)},
        {"B.LOG", MessaggioSuperStar(8, 0, 0, 5, 3, 2009, 45, 9, 100) +
                      MessaggioSuperStar(0, 0, 0, 0, 0, 0, 45.2, 9.2, 110) +
                      MessaggioSuperStar(8, 0, 1, 5, 3, 2009, 0.5, -0.5, 0)},
    };
    for (const auto& c : casi) {
        PosizioneMedia media;
        ASSERT_TRUE(
            CalcolaPosizioneMediaRegistrazione(Scrivi(c.Nome, c.Dati), false, grafNav, media))
            << c.Nome;
        EXPECT_NEAR(media.Latitudine, 45.1, 1e-9) << c.Nome;
        EXPECT_NEAR(media.Longitudine, 9.1, 1e-9) << c.Nome;
        EXPECT_NEAR(media.Quota, 105, 1e-4) << c.Nome;
    }
    PosizioneMedia media;
    // The file holds no message at all, so there is nothing to average and the result must be
    // false rather than a mean of zero.
    EXPECT_FALSE(
        CalcolaPosizioneMediaRegistrazione(Scrivi("V.OEM", "vuoto"), false, grafNav, media));
}
