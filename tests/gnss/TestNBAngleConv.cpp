// Angles typed in five units, angles written as degrees, minutes and seconds, the text helpers
// of the GNSS forms and the texts of durations and dates.
#include "foundation/Costanti.h"
#include "foundation/stringhe.h"
#include "gnss/NBAngleConv.h"
#include "gnss/NBImpElabGrafNav.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

// The three parts are summed as they stand, so a negative angle needs the minus in front of the
// call: -DaGradi(45, 30) is -45.5 degrees, while DaGradi(-45, 30) would be -44.5.
double DaGradi(double gradi, double primi = 0, double secondi = 0) {
    return (gradi + primi / 60 + secondi / 3600) * Pi / 180;
}

} // namespace

TEST(AngoliETesti, ConvertiTestoAngolo) {
    // Unita is the unit for text that carries no unit letter; with 0 the text decides. The letter
    // E has two readings: in "2.5E1D" digits follow it, so it is an exponent and gives 25 degrees,
    // while in "12.5E" it ends the text and means east, leaving 12.5 to be read as 12 degrees 50
    // minutes.
    const struct {
        const char* Testo;
        int Unita;
        double Radianti;
        const char* Nome;
    } casi[] = {
        {"100C", 0, Pi / 2, "centesimali"},
        {"100", 1, Pi / 2, "centesimali"},
        {"45D", 0, Pi / 4, "sessadecimali"},
        {" 45.5d ", 0, DaGradi(45.5), "sessadecimali"},
        {"45 30 00", 0, DaGradi(45, 30), "sessagesimali"},
        {"-45 30 00", 0, -DaGradi(45, 30), "sessagesimali"},
        {"45°30'15\"", 0, DaGradi(45, 30, 15), "sessagesimali"},
        {"45 30 15", 0, DaGradi(45, 30, 15), "sessagesimali"},
        {"1F", 0, Pi / 2, "frazionali"},
        {"0.5R", 0, 0.5, "radianti"},
        {"-1.25", 4, -1.25, "radianti"},
        // One word of degrees.mmss: every digit counts.
        {"45.3015", 0, DaGradi(45, 30, 15), "sessagesimali"},
        {"45.301525", 0, DaGradi(45, 30, 15.25), "sessagesimali"},
        {"45.3", 0, DaGradi(45, 30), "sessagesimali"},
        {"-12", 0, -DaGradi(12), "sessagesimali"},
        {"7.05", 3, DaGradi(7, 5), "sessagesimali"},
        // Decimal minutes and seconds, decimal degrees with zeros after them.
        {"45 30.5 0", 0, DaGradi(45, 30.5), "sessagesimali"},
        {"45 30 15.25", 0, DaGradi(45, 30, 15.25), "sessagesimali"},
        {"45.5 0 0", 0, DaGradi(45.5), "sessagesimali"},
        // A comma as decimal separator, an exponent.
        {"45,5D", 0, DaGradi(45.5), "sessadecimali"},
        {"45 30,5", 0, DaGradi(45, 30.5), "sessagesimali"},
        {"1e-3R", 0, 0.001, "radianti"},
        {"2.5E1D", 0, DaGradi(25), "sessadecimali"},
        // Hemispheres: south and west negative, before or after the numbers.
        {"45 30 00 S", 0, -DaGradi(45, 30), "sessagesimali"},
        {"45 30 00 N", 0, DaGradi(45, 30), "sessagesimali"},
        {"W 7 15 30", 0, -DaGradi(7, 15, 30), "sessagesimali"},
        {"12.5E", 0, DaGradi(12, 50), "sessagesimali"},
        {"12.5DE", 0, DaGradi(12.5), "sessadecimali"},
        {"33.9D S", 0, -DaGradi(33.9), "sessadecimali"},
        // Marks place their numbers: minutes or seconds alone, two apostrophes for seconds.
        {"30'", 0, DaGradi(0, 30), "sessagesimali"},
        {"45° 15\"", 0, DaGradi(45, 0, 15), "sessagesimali"},
        {"45°30'15''", 0, DaGradi(45, 30, 15), "sessagesimali"},
        {"45.5°", 0, DaGradi(45.5), "sessagesimali"},
        {"45G 30", 0, DaGradi(45, 30), "sessagesimali"},
        // What the DMS writer writes reads back.
        {"-0 30 0.00000 ", 0, -DaGradi(0, 30), "sessagesimali"},
    };
    // The casts through fromUtf8 keep the degree sign, which takes two bytes in the source text,
    // as one character.
    for (const auto& caso : casi) {
        QString nome;
        const std::optional<double> valore =
            ConvertiTestoAngolo(QString::fromUtf8(caso.Testo), caso.Unita, nome);
        // Stops the test here, since reading an optional without a value on the next line would be
        // undefined.
        ASSERT_TRUE(valore.has_value()) << caso.Testo;
        // 1e-12 radians is about 2e-7 arc seconds, far finer than the smallest step in the table.
        EXPECT_NEAR(*valore, caso.Radianti, 1e-12) << caso.Testo;
        EXPECT_EQ(nome, QString::fromUtf8(caso.Nome)) << caso.Testo;
    }
}

// Texts that read as no angle, or would read as another one, are refused whole.
TEST(AngoliETesti, TestiCheNonSonoAngoli) {
    // Several rows are near misses of accepted forms. "45.75" fails because the digits after the
    // point are minutes and 75 is over 59; "45.5 30 0" has a fraction followed by a part that is
    // not zero; "-45 S" gives the sign twice; "100D" with unit 1 has a letter that contradicts the
    // unit; "1e999R" does not fit a double.
    const struct {
        const char* Testo;
        int Unita;
    } casi[] = {
        {"", 0},         {"abc", 0},       {"xyzD", 0},        {"45-30-15", 0}, {"45 -30", 0},
        {"--45", 0},     {"-45 S", 0},     {"45 S 30", 0},     {"N 45 S", 0},   {"45 75 0", 0},
        {"45 30 60", 0}, {"45.5 30 0", 0}, {"45 30.5 15", 0},  {"45.75", 0},    {"1e-3", 0},
        {"100CD", 0},    {"100D", 1},      {"45 30D", 0},      {"45°D", 0},     {"30' 45°", 0},
        {"45°°", 0},     {"' 45", 0},      {"45 30 15 10", 0}, {"1e999R", 0},   {"45 3x", 0},
        {"12O", 0},      {"45.30.15", 0},  {"45;30", 0},
    };
    for (const auto& caso : casi) {
        QString nome;
        EXPECT_FALSE(ConvertiTestoAngolo(QString::fromUtf8(caso.Testo), caso.Unita, nome))
            << caso.Testo;
    }
    EXPECT_EQ(AngoloNonValido("45-30-15"), "Angolo non valido: 45-30-15");
}

TEST(AngoliETesti, FormattaAngoloDMS) {
    // The input is in decimal degrees, not in the radians ConvertiTestoAngolo returns. For
    // 45.504166 the fraction gives 30.24996 minutes, and 0.24996 minutes gives 14.9976 seconds.
    // The minus is kept in front of zero degrees for -0.5, but dropped when the whole angle rounds
    // to zero.
    const struct {
        double Gradi;
        const char* Testo;
    } casi[] = {
        {45.504166, "45 30 14.99760 "},
        {-0.5, "-0 30 0.00000 "},
        {-12.25, "-12 15 0.00000 "},
        {0, "0 0 0.00000 "},
        {359.999999, "359 59 59.99640 "},
        // Seconds that round to 60 carry into the minutes, and those into the degrees.
        {45.4999999999, "45 30 0.00000 "},
        {359.99999999999, "360 0 0.00000 "},
        {-7.9999999999, "-8 0 0.00000 "},
        {-0.0000000001, "0 0 0.00000 "},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(FormattaAngoloDMS(" ", " ", " ", "%7.5f", caso.Gradi), caso.Testo) << caso.Gradi;
    EXPECT_EQ(FormattaAngoloDMS("°", "'", "\"", "%.1f", 7.5), QString::fromUtf8("7°30'0.0\""));
    // The carry depends on the decimals of the format: 10.9999 is 10 degrees, 59 minutes and 59.64
    // seconds, which "%.0f" rounds to 60, so the minutes and then the degrees move up.
    EXPECT_EQ(FormattaAngoloDMS("°", "'", "\"", "%.0f", 10.9999), QString::fromUtf8("11°0'0\""));
}

TEST(AngoliETesti, CampiDelleCelle) {
    const QString sezione = QStringLiteral("§");
    // Fields count from 1, so field 2 of three is the middle one.
    EXPECT_EQ(EstraiCampo("a§b§c", 2, sezione), "b");
    EXPECT_EQ(EstraiCampo("a§b§c", 3, sezione), "c");
    EXPECT_EQ(EstraiCampo("a§b§c", 4, sezione), "");
    EXPECT_EQ(EstraiCampo("a§b§c", 0, sezione), "");
    EXPECT_EQ(EstraiCampo("x,y", 2, ""), "y");
    // Counts separators, not fields: three fields give 2.
    EXPECT_EQ(ContaCarattere("a§b§c", sezione), 2);
    EXPECT_EQ(RipetiTesto("ab", 3), "ababab");
}

TEST(AngoliETesti, FormattaDurata) {
    // Seconds are rounded before they are split, so 59.6 becomes 1 min 0 sec, and 86399.7 becomes
    // a full day that mode 1 shows as zero, since it leaves days out. Mode 2 counts from a Monday:
    // 90061 is one day plus 1:1:1, hence Tuesday. Day 7 is Monday again, while day 14 gets no
    // name.
    const struct {
        int Modo;
        double Secondi;
        const char* Testo;
    } casi[] = {
        {0, 90061, "1 giorni, 1 ore, 1 min,  1 sec"},
        {0, 3661, "1 ore, 1 min,  1 sec"},
        {0, 59.6, "0 ore, 1 min,  0 sec"},
        {0, 59.4, "0 ore, 0 min, 59 sec"},
        {1, 3661, " 1: 1: 1"},
        {1, 90061, " 1: 1: 1"},
        {1, 86399.7, " 0: 0: 0"},
        {2, 90061, "Martedì  1: 1: 1"},
        {2, 0, "Lunedì  0: 0: 0"},
        {2, 7 * 86400 + 45296, "Lunedì 12:34:56"},
        {2, 14 * 86400, " 0: 0: 0"},
    };
    for (const auto& caso : casi) {
        // Starts from a known text, so that a mode which leaves the argument untouched would show
        // up as "prima".
        QString testo = QStringLiteral("prima");
        FormattaDurata(caso.Modo, caso.Secondi, testo);
        EXPECT_EQ(testo, QString::fromUtf8(caso.Testo)) << caso.Modo << " " << caso.Secondi;
    }
    QString invariato = QStringLiteral("prima");
    FormattaDurata(3, 100, invariato);
    EXPECT_EQ(invariato, "prima");
}

TEST(AngoliETesti, FormattaDataOra) {
    const QDateTime momento(QDate(2009, 3, 5), QTime(8, 7, 6));
    // The locale is passed explicitly, so the day and month names do not depend on the machine
    // running the test.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const struct {
        int Modo;
        const char* Testo;
    } casi[] = {
        {0, "08 ore, 07 minuti, 06 secondi "},     {1, "08:07:06"}, {2, "giovedì, 05, marzo, 2009"},
        {3, "giovedì, 05, marzo, 2009, 08:07:06"}, {4, ""},
    };
    for (const auto& caso : casi) {
        QString testo = QStringLiteral("prima");
        FormattaDataOra(caso.Modo, momento, testo, italiano);
        EXPECT_EQ(testo, QString::fromUtf8(caso.Testo)) << caso.Modo;
    }
}
