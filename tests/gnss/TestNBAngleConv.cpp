// Angles typed in five units, angles written as degrees, minutes and seconds, the text helpers
// of the GNSS forms and the texts of durations and dates.
#include "foundation/Costanti.h"
#include "gnss/NBAngleConv.h"
#include "gnss/NBImpElabGrafNav.h"
#include "gnss/NBStringheCat.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace {

double DaGradi(double gradi, double primi = 0, double secondi = 0) {
    return (gradi + primi / 60 + secondi / 3600) * Pi / 180;
}

} // namespace

TEST(AngoliETesti, ConvertiTestoAngolo) {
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
        // Texts that read nothing: 0 with the unit's name.
        {"", 0, 0, "sessagesimali"},
        {"abc", 0, 0, "centesimali"},
        {"xyzD", 0, 0, "sessadecimali"},
    };
    for (const auto& caso : casi) {
        QString nome;
        EXPECT_NEAR(ConvertiTestoAngolo(QString::fromUtf8(caso.Testo), caso.Unita, nome),
                    caso.Radianti, 1e-12)
            << caso.Testo;
        EXPECT_EQ(nome, QString::fromUtf8(caso.Nome)) << caso.Testo;
    }
}

TEST(AngoliETesti, FormattaAngoloDMS) {
    const struct {
        double Gradi;
        const char* Testo;
    } casi[] = {
        {45.504166, "45 30 14.99760 "},   {-0.5, "-0 30 0.00000 "},
        {-12.25, "-12 15 0.00000 "},      {0, "0 0 0.00000 "},
        {359.999999, "359 59 59.99640 "},
    };
    for (const auto& caso : casi)
        EXPECT_EQ(FormattaAngoloDMS(" ", " ", " ", "%7.5f", caso.Gradi), caso.Testo) << caso.Gradi;
    EXPECT_EQ(FormattaAngoloDMS("°", "'", "\"", "%.1f", 7.5), QString::fromUtf8("7°30'0.0\""));
}

TEST(AngoliETesti, CampiEPercorsi) {
    const QString sezione = QStringLiteral("§");
    EXPECT_EQ(CampoTesto("a§b§c", 2, sezione), "b");
    EXPECT_EQ(CampoTesto("a§b§c", 3, sezione), "c");
    EXPECT_EQ(CampoTesto("a§b§c", 4, sezione), "");
    EXPECT_EQ(CampoTesto("a§b§c", 0, sezione), "");
    EXPECT_EQ(CampoTesto("x,y", 2, ""), "y");
    EXPECT_EQ(TogliBarraFinale(" /dati/ "), "/dati");
    EXPECT_EQ(TogliBarraFinale("/dati"), "/dati");
    EXPECT_EQ(TogliBarraFinale("/dati//"), "/dati/");
    EXPECT_EQ(TogliBarraFinale(" / "), "/");
    EXPECT_EQ(ContaCarattere("a§b§c", sezione), 2);
    EXPECT_EQ(RipetiTesto("ab", 3), "ababab");
}

TEST(AngoliETesti, FormattaDurata) {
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
