// The system's own GNSS processing path: what RINEX files hold, the statistics text of a base
// and a rover, and the class and precision of processed points, on RINEX 2.11 files the test
// writes column by column and texts written by hand.
#include "gnss/NBImpElabNBPP.h"

#include "support/Ambiente.h"

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

namespace {

// printf into bytes, as they stand (QString::asprintf would read them as UTF-8).
// Sized by a first call: a time of 1e300 printed with "%.3f" alone takes some 300 bytes.
template <class... A> QByteArray Formato(const char* formato, A... valori) {
    const int lunghezza = std::snprintf(nullptr, 0, formato, valori...);
    QByteArray testo(lunghezza + 1, Qt::Uninitialized);
    std::snprintf(testo.data(), static_cast<std::size_t>(testo.size()), formato, valori...);
    testo.chop(1);
    return testo;
}

// A header line: the text in columns 1 to 60, the label from column 61.
QByteArray Testata(const QByteArray& testo, const char* etichetta) {
    return testo.leftJustified(60, ' ') + etichetta + "\n";
}

QByteArray TempoTestata(int a, int me, int g, int o, int mi, double s, const char* etichetta) {
    return Testata(Formato("%6d%6d%6d%6d%6d%13.7f", a, me, g, o, mi, s), etichetta);
}

// An epoch line of `satelliti` ("G05G12", "R03") and one line of observations each.
QByteArray Epoca(int o, int mi, double s, const QByteArray& satelliti) {
    const int quanti = int(satelliti.size() / 3);
    QByteArray testo =
        Formato(" 09  3  5 %2d %2d%11.7f  0%3d", o, mi, s, quanti) + satelliti + "\n";
    for (int k = 0; k < quanti; ++k)
        testo += "  23619095.450   23619100.000  124119283.123\n";
    return testo;
}

QByteArray Osservazioni(const char* versione, const QByteArray& tempi, const QByteArray& epoche) {
    return Testata(QByteArray(versione).rightJustified(9, ' ') + "           OBSERVATION DATA    G",
                   "RINEX VERSION / TYPE") +
           Testata("     3    C1    P2    L1", "# / TYPES OF OBSERV") + tempi +
           Testata("", "END OF HEADER") + epoche;
}

// A navigation file with one record (eight lines) per satellite.
QByteArray Navigazione(const char* versione, const char* tipo, std::initializer_list<int> sat) {
    QByteArray testo = Testata(QByteArray(versione).rightJustified(9, ' ') + "           " + tipo,
                               "RINEX VERSION / TYPE") +
                       Testata("", "END OF HEADER");
    for (const int s : sat) {
        testo += Formato("%2d 09  3  5  8  0  0.0 .123456789012D-04 .0D+00 .0D+00\n", s);
        for (int k = 0; k < 7; ++k)
            testo += "    .100000000000D+03 .200000000000D+01-.300000000000D-08 .0D+00\n";
    }
    return testo;
}

QDateTime Ora(int o, int mi, int s, int ms = 0) {
    return QDateTime(QDate(2009, 3, 5), QTime(o, mi, s, ms), QTimeZone::utc());
}

class RinexNBPP : public TestConCartella {
  protected:
    QString Scrivi(const QString& nome, const QByteArray& dati) {
        return ScriviContenuto(Cartella.filePath(nome), dati);
    }
};

} // namespace

TEST_F(RinexNBPP, VersioniEpocheESatelliti) {
    const QByteArray epoche = Epoca(8, 0, 0, "G05G12") + Epoca(8, 0, 1.25, "R03") +
                              Epoca(8, 0, 2.5, "G05R03") + Epoca(8, 0, 3.9996, "G25");
    const struct {
        const char* Versione;
        QByteArray Tempi;
        QString Messaggio;
        QDateTime Inizio, Fine;
    } casi[] = {
        // Times from the epochs: the first and the last epoch listing GPS satellites.
        {"2.11", "", "", Ora(8, 0, 0), Ora(8, 0, 3, 999)},
        {"2.10", "", "", Ora(8, 0, 0), Ora(8, 0, 3, 999)},
        // The header's times beat the epochs', milliseconds truncated.
        {"2.11",
         TempoTestata(2009, 3, 5, 7, 59, 58.1239, "TIME OF FIRST OBS") +
             TempoTestata(2009, 3, 5, 9, 0, 0, "TIME OF LAST OBS"),
         "", Ora(7, 59, 58, 123), Ora(9, 0, 0)},
        {"2.11", TempoTestata(2009, 3, 5, 7, 0, 0, "TIME OF FIRST OBS"), "", Ora(7, 0, 0),
         Ora(8, 0, 3, 999)},
        // Another version is told and the reading goes on.
        {"2.00", "", "Verificare la versione del Rinex OBS.\nTrovata  versione 2.00", Ora(8, 0, 0),
         Ora(8, 0, 3, 999)},
        {"2.12", "", "Verificare la versione del Rinex OBS.\nTrovata  versione 2.12", Ora(8, 0, 0),
         Ora(8, 0, 3, 999)},
    };
    for (const auto& caso : casi) {
        Ui.Messaggi.clear();
        const QString obs = Scrivi("BASE.09O", Osservazioni(caso.Versione, caso.Tempi, epoche));
        const InfoRinex info = LeggiInfoRinex(obs, Cartella.filePath("manca.nav"), "");
        SCOPED_TRACE(caso.Versione);
        EXPECT_EQ(info.Epoche, 3);
        EXPECT_EQ(info.Inizio, caso.Inizio);
        EXPECT_EQ(info.Fine, caso.Fine);
        EXPECT_EQ(info.EffemeridiGPS, 0);
        EXPECT_EQ(info.ElencoGPS, "");
        if (caso.Messaggio.isEmpty()) {
            EXPECT_TRUE(Ui.Messaggi.isEmpty());
        } else {
            ASSERT_EQ(Ui.Messaggi.size(), 1);
            EXPECT_EQ(Ui.Messaggi[0].Testo, caso.Messaggio);
        }
    }

    Ui.Messaggi.clear();
    const QString obs = Scrivi("ROVER.OBS", Osservazioni("2.11", "", epoche));
    const QString nav = Scrivi("ROVER.NAV", Navigazione("2.11", "N: GPS NAV DATA", {5, 5, 12}));
    const QString gnav =
        Scrivi("ROVER.GNAV", Navigazione("2.01", "G: GLONASS NAV DATA", {3, 17, 3, 3}));
    const InfoRinex info = LeggiInfoRinex(obs, nav, gnav);
    EXPECT_EQ(info.EffemeridiGPS, 3);
    EXPECT_EQ(info.SatellitiGPS, 2);
    EXPECT_EQ(info.ElencoGPS, "5-12");
    EXPECT_EQ(info.EffemeridiGlonass, 4);
    EXPECT_EQ(info.SatellitiGlonass, 2);
    EXPECT_EQ(info.ElencoGlonass, "35-49");
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Verificare la versione del Rinex GNAV.\nTrovata  versione 2.01");

    std::vector<int> elenco;
    for (const int s : {25, 5, 25, 12, 5})
        AggiungiSatelliteUnico(elenco, s);
    EXPECT_EQ(elenco, (std::vector<int>{25, 5, 12}));
}

namespace {

// An epoch's observation values, five to a RINEX 2 line.
QByteArray Valori(int tipi) {
    QByteArray righe;
    for (int k = 0; k < tipi; ++k) {
        righe += Formato("%14.3f  ", 23619095.450 + k);
        if (k % 5 == 4 || k == tipi - 1)
            righe += "\n";
    }
    return righe;
}

// A RINEX 2.11 observation file of `epoche` epochs one second apart from 08:00:00 (plus
// `inizio` seconds), each of `satelliti` GPS satellites, twelve to the epoch line and the rest
// on continuation lines, observed in `tipi` types; `evento` follows the eleventh epoch.
QByteArray Rinex2(int epoche, int satelliti, int tipi, const QByteArray& evento = {},
                  int inizio = 0) {
    QByteArray tipiTesto = Formato("%6d", tipi);
    for (int k = 0; k < tipi && k < 9; ++k)
        tipiTesto += Formato("    %c%d", "CLPDS"[k % 5], 1 + k / 5);
    QByteArray testo =
        Testata("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
        Testata(tipiTesto, "# / TYPES OF OBSERV") + Testata("", "END OF HEADER");
    for (int e = 0; e < epoche; ++e) {
        const int t = inizio + e;
        testo += Formato(" 09  3  5 %2d %2d%11.7f  0%3d", 8 + t / 3600, t / 60 % 60, double(t % 60),
                         satelliti);
        for (int k = 0; k < satelliti; ++k) {
            if (k > 0 && k % 12 == 0)
                testo += "\n" + QByteArray(32, ' ');
            testo += Formato("G%02d", k + 1);
        }
        testo += "\n";
        for (int k = 0; k < satelliti; ++k)
            testo += Valori(tipi);
        if (e == 10)
            testo += evento;
    }
    return testo;
}

// A RINEX 3.03 observation file of `epoche` epochs one second apart from 08:00:00 (plus
// `inizio` seconds), each of the satellites given, one line each; `evento` follows the
// eleventh epoch.
QByteArray Rinex3(int epoche, const QList<QByteArray>& satelliti, const QByteArray& evento = {},
                  int inizio = 0) {
    QByteArray testo =
        Testata("     3.03           OBSERVATION DATA    M", "RINEX VERSION / TYPE") +
        Testata("G    3 C1C L1C D1C", "SYS / # / OBS TYPES") +
        Testata("R    3 C1C L1C D1C", "SYS / # / OBS TYPES") +
        TempoTestata(2009, 3, 5, 8 + inizio / 3600, inizio / 60 % 60, inizio % 60,
                     "TIME OF FIRST OBS") +
        Testata("", "END OF HEADER");
    for (int e = 0; e < epoche; ++e) {
        const int t = inizio + e;
        testo += Formato("> 2009 03 05 %02d %02d%11.7f  0%3d\n", 8 + t / 3600, t / 60 % 60,
                         double(t % 60), int(satelliti.size()));
        for (const QByteArray& sat : satelliti)
            testo += sat + "  23619095.450   124119283.123       -1234.567\n";
        if (e == 10)
            testo += evento;
    }
    return testo;
}

} // namespace

// Epochs counted by their own records: satellites continued on further lines, observations
// on two lines, event records whose comments name satellites, cycle slips, RINEX 3.03. The
// counts and the first and last epoch are those rtklib 2.4.3's convbin reports (its O= and
// time span) for the same files (convbin -r rinex FILE -o OUT), but where it counts the cycle
// slips' record (O=21) and the five epochs without GPS satellites (O=15).
TEST_F(RinexNBPP, EpocheContateDaiLoroRecord) {
    const QByteArray commenti = "                            4  2\n" +
                                Testata("G05 G12 G25 IN UN COMMENTO", "COMMENT") +
                                Testata("G", "COMMENT");
    const QByteArray salti = " 09  3  5  8  0 10.5000000  6  2G01G02\n" + Valori(3) + Valori(3);
    QByteArray soloGlonass;
    for (int e = 0; e < 5; ++e)
        soloGlonass += Formato("> 2009 03 05 08 01%11.7f  0  1\n", double(e)) +
                       "R05  23619095.450   124119283.123       -1234.567\n";
    const QByteArray evento3 = ">                              4  1\n" +
                               Testata("G05 G12 ANTENNA SPOSTATA", "COMMENT") +
                               ">                              5  0\n";
    const struct {
        const char* Caso;
        QByteArray Testo;
        int Epoche;
        QTime Inizio, Fine;
    } casi[] = {
        {"25 satelliti", Rinex2(40, 25, 3), 40, QTime(8, 0, 0), QTime(8, 0, 39)},
        {"7 tipi, due righe", Rinex2(30, 7, 7), 30, QTime(8, 0, 0), QTime(8, 0, 29)},
        {"evento 4 con G", Rinex2(100, 7, 3, commenti), 100, QTime(8, 0, 0), QTime(8, 1, 39)},
        {"salti di ciclo", Rinex2(20, 4, 3, salti), 20, QTime(8, 0, 0), QTime(8, 0, 19)},
        {"RINEX 3.03", Rinex3(120, {"G01", "G02", "R05", "G03"}, evento3), 120, QTime(8, 0, 0),
         QTime(8, 1, 59)},
        {"RINEX 3.03, epoche senza GPS", Rinex3(10, {"G07"}) + soloGlonass, 10, QTime(8, 0, 0),
         QTime(8, 0, 9)},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        Ui.Messaggi.clear();
        const QString obs = Scrivi("OSS.09O", caso.Testo);
        const InfoRinex info = LeggiInfoRinex(obs, "", "");
        EXPECT_EQ(info.Motivo, "");
        EXPECT_EQ(info.Epoche, caso.Epoche);
        EXPECT_EQ(info.Inizio.time(), caso.Inizio);
        EXPECT_EQ(info.Fine.time(), caso.Fine);
        EXPECT_TRUE(Ui.Messaggi.isEmpty());
    }

    // Two 3.03 recordings that overlap for a minute: their common time, no warning.
    const DatiStatistica base{
        "/b/B.OBS", LeggiInfoRinex(Scrivi("B.OBS", Rinex3(120, {"G01"})), "", ""), std::nullopt};
    const DatiStatistica rover{
        "/r/R.OBS", LeggiInfoRinex(Scrivi("R.OBS", Rinex3(120, {"G01"}, {}, 60)), "", ""),
        std::nullopt};
    const QString testo = TestoStatisticheBaseRover("T", base, rover);
    EXPECT_TRUE(testo.contains("  Epoche teoriche: ..... 120\n")) << testo.toStdString();
    EXPECT_TRUE(testo.endsWith("  Ora inizio: .......... 08:01:00\n"
                               "  Ora fine: ............ 08:01:59\n"
                               "  Durata comune: ....... 0 ore, 0 min, 59 sec\n\n\n"))
        << testo.toStdString();
}

// The epochs a recording holds when none is missing: its first, its last and one every
// interval between them, the interval being the most frequent step between its epochs; the
// count goes on across midnight and across the change of GPS week (Saturday to Sunday).
TEST_F(RinexNBPP, EpocheTeoricheDallIntervallo) {
    const auto momento = [](int g, int o, int mi, double s) {
        return QDateTime(QDate(2009, 3, g), QTime(o, mi, 0), QTimeZone::utc())
            .addMSecs(std::llround(s * 1000));
    };
    // A RINEX 2.11 file of one GPS satellite an epoch at the moments given, the header's last
    // time when given.
    const auto rinex = [](const QList<QDateTime>& epoche, const QDateTime& ultima = {}) {
        QByteArray testo =
            Testata("     2.11           OBSERVATION DATA    G (GPS)", "RINEX VERSION / TYPE") +
            Testata("     3    C1    L1    D1", "# / TYPES OF OBSERV");
        if (ultima.isValid()) {
            const QDate d = ultima.date();
            const QTime t = ultima.time();
            testo += TempoTestata(d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                  t.second() + t.msec() / 1000.0, "TIME OF LAST OBS");
        }
        testo += Testata("", "END OF HEADER");
        for (const QDateTime& m : epoche) {
            const QDate d = m.date();
            const QTime t = m.time();
            testo += Formato(" %02d %2d %2d %2d %2d%11.7f  0  1G05\n", d.year() % 100, d.month(),
                             d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0) +
                     Valori(3);
        }
        return testo;
    };
    const auto serie = [](const QDateTime& inizio, int quante, double passo) {
        QList<QDateTime> epoche;
        for (int k = 0; k < quante; ++k)
            epoche << inizio.addMSecs(std::llround(k * passo * 1000));
        return epoche;
    };
    // 7 March 2009 is a Saturday: its midnight ends GPS week 1521.
    const struct {
        const char* Caso;
        QByteArray Testo;
        int Trovate;
        long long Teoriche;
    } casi[] = {
        {"1 s", rinex(serie(momento(5, 8, 0, 0), 40, 1)), 40, 40},
        {"5 s, durata non multipla", rinex(serie(momento(5, 8, 0, 0), 3, 5), momento(5, 8, 0, 12)),
         3, 3},
        {"30 s con buchi",
         rinex({momento(5, 8, 0, 0), momento(5, 8, 0, 30), momento(5, 8, 1, 0),
                momento(5, 8, 2, 30), momento(5, 8, 3, 0)}),
         5, 7},
        {"10 Hz, orologio di un millesimo indietro",
         rinex({momento(5, 8, 0, 0), momento(5, 8, 0, 0.099), momento(5, 8, 0, 0.2),
                momento(5, 8, 0, 0.3), momento(5, 8, 0, 0.399)}),
         5, 5},
        {"mezzanotte", rinex(serie(momento(5, 23, 59, 50), 5, 5)), 5, 5},
        {"cambio di settimana", rinex(serie(momento(7, 23, 59, 55), 11, 1)), 11, 11},
        {"una sola epoca", rinex({momento(5, 8, 0, 0)}), 1, 1},
        {"RINEX 3.03", Rinex3(120, {"G01"}), 120, 120},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        const InfoRinex info = LeggiInfoRinex(Scrivi("OSS.09O", c.Testo), "", "");
        ASSERT_EQ(info.Motivo, "");
        EXPECT_EQ(info.Epoche, c.Trovate);
        EXPECT_EQ(EpocheTeoriche(info), c.Teoriche);
        const QString testo = TestoStatisticheBaseRover("T", {"/b/B.OBS", info, std::nullopt},
                                                        {"/r/R.OBS", info, std::nullopt});
        EXPECT_TRUE(
            testo.contains("  Epoche teoriche: ..... " + QString::number(c.Teoriche) + "\n"))
            << testo.toStdString();
    }
    EXPECT_EQ(EpocheTeoriche(InfoRinex{}), 0);
}

// Files that are not usable RINEX give no counts and no times, and the reason.
TEST_F(RinexNBPP, FileNonUtilizzabili) {
    const QByteArray buono = Rinex2(5, 3, 3);
    const qsizetype fineTestata = buono.indexOf("END OF HEADER");
    QByteArray casuale(3000, '\0');
    for (int i = 0; i < casuale.size(); ++i)
        casuale[i] = char((i * 7919 + 13) % 251);
    QByteArray senzaTipi = buono;
    senzaTipi.replace("# / TYPES OF OBSERV", "COMMENT            ");
    QByteArray meseTredici = buono;
    meseTredici.replace(" 09  3  5  8  0  2.0", " 09 13  5  8  0  2.0");
    const QByteArray rovesciati = Rinex2(3, 3, 3).replace(
        Testata("", "END OF HEADER"), TempoTestata(2009, 3, 5, 9, 0, 0, "TIME OF FIRST OBS") +
                                          TempoTestata(2009, 3, 5, 8, 0, 0, "TIME OF LAST OBS") +
                                          Testata("", "END OF HEADER"));
    QByteArray versione4 = Rinex3(3, {"G01"});
    versione4.replace("     3.03", "     4.01");
    const struct {
        const char* Caso;
        QByteArray Testo;
        QString Motivo;
    } casi[] = {
        {"vuoto", "", "il file è vuoto"},
        {"byte a caso", casuale, "non è un file RINEX (la prima riga non è RINEX VERSION / TYPE)"},
        {"testata tagliata", buono.left(fineTestata - 70), "manca la riga END OF HEADER"},
        {"troncato", buono.left(buono.size() - 60), "il file finisce dentro l'epoca della riga 20"},
        {"versione 4.01", versione4,
         "versione RINEX 4.01 non prevista (si leggono le versioni 2 e 3)"},
        {"navigazione", Navigazione("2.11", "N: GPS NAV DATA", {5}),
         "non è un file di osservazioni"},
        {"senza tipi", senzaTipi, "manca la riga # / TYPES OF OBSERV"},
        {"mese 13", meseTredici, "riga 12: epoca non leggibile"},
        {"solo GLONASS", Rinex3(4, {"R01"}), "nessuna epoca con satelliti GPS"},
        {"tempi rovesciati", rovesciati,
         "l'ultima osservazione (05/03/2009 08:00:00) precede la prima (05/03/2009 09:00:00)"},
    };
    const QString nav = Scrivi("N.NAV", Navigazione("2.11", "N: GPS NAV DATA", {5}));
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        const QString obs = Scrivi("OSS.OBS", caso.Testo);
        const InfoRinex info = LeggiInfoRinex(obs, nav, "");
        EXPECT_EQ(info.Motivo, caso.Motivo);
        EXPECT_EQ(info.FileNonValido, obs);
        EXPECT_EQ(info.Epoche, 0);
        EXPECT_FALSE(info.Inizio.isValid());
        EXPECT_FALSE(info.Fine.isValid());
    }
    const InfoRinex cartella = LeggiInfoRinex(Cartella.path(), nav, "");
    EXPECT_EQ(cartella.Motivo, "è una cartella");
    // A navigation file cut before its header ends is named, the observations read.
    const QString cattiva =
        Scrivi("C.NAV", Testata("     2.11           N: GPS NAV DATA", "RINEX VERSION / TYPE"));
    const InfoRinex info = LeggiInfoRinex(Scrivi("OSS.OBS", buono), nav, cattiva);
    EXPECT_EQ(info.Epoche, 5);
    EXPECT_EQ(info.FileNonValido, cattiva);
    EXPECT_EQ(info.Motivo, "manca la riga END OF HEADER");
}

// Base and rover share ephemerides: a missing file becomes a copy of the other one, two files
// take each other's records after their headers.
TEST_F(RinexNBPP, EffemeridiCondivise) {
    const QByteArray cinque = Navigazione("2.11", "N: GPS NAV DATA", {5});
    const QByteArray dodici = Navigazione("2.11", "N: GPS NAV DATA", {12});
    const QString base = Scrivi("B.NAV", cinque);
    const QString rover = Cartella.filePath("R.NAV");
    EXPECT_TRUE(AccodaEffemeridi(base, rover));
    EXPECT_EQ(ContenutoFile(rover), cinque);

    QFile::remove(base);
    EXPECT_FALSE(AccodaEffemeridi(base, rover));
    EXPECT_EQ(ContenutoFile(base), cinque);

    Scrivi("R.NAV", dodici);
    EXPECT_TRUE(AccodaEffemeridi(rover, base));
    EXPECT_EQ(ContenutoFile(base), cinque + dodici.mid(dodici.indexOf("END OF HEADER\n") + 14));
    EXPECT_FALSE(AccodaEffemeridi("", base));
}

TEST(StatisticheNBPP, TestoBaseRover) {
    InfoRinex base;
    base.Inizio = Ora(8, 0, 0);
    base.Fine = Ora(9, 0, 0);
    base.Epoche = 3601;
    base.EffemeridiGPS = 3;
    base.SatellitiGPS = 2;
    base.ElencoGPS = "5-12";
    InfoRinex rover;
    rover.Inizio = Ora(8, 30, 0);
    rover.Fine = Ora(10, 0, 0);
    rover.Epoche = 5000;
    rover.EffemeridiGlonass = 1;
    rover.SatellitiGlonass = 1;
    rover.ElencoGlonass = "35";
    const DatiStatistica b{"/dati/base/BS1.09O", base, std::nullopt};
    const DatiStatistica r{"/dati/rover/ROV.OBS", rover, std::nullopt};

    const QString blocchi = QString::fromUtf8("DATI BASE\n"
                                              "  Directory: /dati/base\n"
                                              "  File: ................ BS1.09O\n"
                                              "%1"
                                              "  Epoche trovate: ...... 3601\n"
                                              "  Epoche teoriche: ..... 3601\n"
                                              "  Sat. effem. GPS: ..... 2 (5-12)\n"
                                              "  Effem. GPS totali: ... 3\n"
                                              "  Sat. effem. Glonass: . 0 ()\n"
                                              "  Effem. Glonass totali: 0\n"
                                              "  Data inizio: ......... giovedì, 05, marzo, 2009\n"
                                              "  Ora inizio: .......... 08:00:00\n"
                                              "  Ora fine: ............ 09:00:00\n"
                                              "  Durata: .............. 1 ore, 0 min,  0 sec\n"
                                              "\n"
                                              "DATI ROVER\n"
                                              "  Directory: /dati/rover\n"
                                              "  File: ................ ROV.OBS\n"
                                              "%2"
                                              "  Epoche trovate: ...... 5000\n"
                                              "  Epoche teoriche: ..... 5401\n"
                                              "  Sat. effem. GPS: ..... 0 ()\n"
                                              "  Effem. GPS totali: ... 0\n"
                                              "  Sat. effem. Glonass: . 1 (35)\n"
                                              "  Effem. Glonass totali: 1\n"
                                              "  Data inizio: ......... giovedì, 05, marzo, 2009\n"
                                              "  Ora inizio: .......... 08:30:00\n"
                                              "  Ora fine: ............ 10:00:00\n"
                                              "  Durata: .............. 1 ore, 30 min,  0 sec\n"
                                              "\n"
                                              "DATI BASE-ROVER\n");
    const QString intro = "STATISTICHE Prova\n\n";
    EXPECT_EQ(TestoStatisticheBaseRover("Prova", b, r),
              intro + blocchi.arg("", "") +
                  "  Ora inizio: .......... 08:30:00\n"
                  "  Ora fine: ............ 09:00:00\n"
                  "  Durata comune: ....... 0 ore, 30 min,  0 sec\n"
                  "\n\n");

    // Positions 0.01° apart in latitude and in longitude at 45°: on the WGS84 ellipsoid the
    // geodesic is 1362.572 m long and leaves the base at 35.349394° (GeodSolve -i), 788.3 m
    // east and 1111.4 m north.
    const DatiStatistica bp{b.Percorso, base, PosizioneMedia{45, 9, 100}};
    const DatiStatistica rp{r.Percorso, rover, PosizioneMedia{45.01, 9.01, 98.24}};
    const QString posizioniBase = "  Latitudine media: .... 45 0 0.00000\n"
                                  "  Longitudine media: ... 9 0 0.00000\n"
                                  "  Quota media: ......... 100.0\n";
    const QString posizioniRover = "  Latitudine media: .... 45 0 36.00000\n"
                                   "  Longitudine media: ... 9 0 36.00000\n"
                                   "  Quota media: ......... 98.2\n";
    EXPECT_EQ(TestoStatisticheBaseRover("Prova", bp, rp),
              intro + blocchi.arg(posizioniBase, posizioniRover) +
                  "  Delta est media: ..... 788.3\n"
                  "  Delta nord medio: .... 1111.4\n"
                  "  Distanza media: ...... 1362.6\n"
                  "  Dislivello medio: .... -1.8\n"
                  "  Ora inizio: .......... 08:30:00\n"
                  "  Ora fine: ............ 09:00:00\n"
                  "  Durata comune: ....... 0 ore, 30 min,  0 sec\n"
                  "\n\n");

    // Either side of the 180th meridian, 0.01° of longitude apart on the equator: 1113.2 m
    // east, not the way round the globe.
    const QString antimeridiano =
        TestoStatisticheBaseRover("A", {b.Percorso, base, PosizioneMedia{0, 179.995, 10}},
                                  {r.Percorso, rover, PosizioneMedia{0, -179.995, 10}});
    EXPECT_TRUE(antimeridiano.contains("  Delta est media: ..... 1113.2\n"))
        << antimeridiano.toStdString();

    // One position only: no position lines at all.
    const QString soloBase = TestoStatisticheBaseRover("Prova", bp, r);
    EXPECT_FALSE(soloBase.contains("media")) << soloBase.toStdString();

    const QString nonCoincidenti = "  Ora inizio: .......... Tempi non coincidenti\n"
                                   "  Ora fine: ............ Tempi non coincidenti\n"
                                   "  Durata comune: ....... Tempi non coincidenti\n";
    // Touching end to start: no time in common, no warning.
    rover.Inizio = Ora(9, 0, 0);
    const QString tocco = TestoStatisticheBaseRover("T", b, {r.Percorso, rover, std::nullopt});
    EXPECT_TRUE(tocco.endsWith("DATI BASE-ROVER\n" + nonCoincidenti + "\n\n"))
        << tocco.toStdString();
    // Apart: the warning too.
    rover.Inizio = Ora(9, 0, 1);
    const QString lontani = TestoStatisticheBaseRover("T", b, {r.Percorso, rover, std::nullopt});
    EXPECT_TRUE(lontani.endsWith("DATI BASE-ROVER\n" + nonCoincidenti +
                                 "\n- ATTENZIONE! I TEMPI NON COINCIDONO\n\n"))
        << lontani.toStdString();
}

TEST(QualitaNBPP, ClasseEPrecisione) {
    const struct {
        int Qualita;
        double Precisione;
        int Classe;
    } classi[] = {{1, 0.0699, 1}, {1, 0.07, 2},  {2, 0.19, 3}, {2, 0.2, 4},  {2, 0.4999, 4},
                  {2, 0.5, 5},    {5, 0.001, 6}, {5, 9, 6},    {3, 0.01, 3}, {0, 0.01, 0}};
    for (const auto& c : classi)
        EXPECT_EQ(ClasseQualita(c.Qualita, c.Precisione), c.Classe)
            << c.Qualita << " " << c.Precisione;
    const struct {
        int Qualita;
        double Precisione, Mostrata;
    } precisioni[] = {
        {2, 0.04, 0.2}, {2, 0.81, 0.9}, {2, 1.44, 1.44}, {1, 0.04, 0.04}, {5, 0.25, 0.25}};
    for (const auto& p : precisioni)
        EXPECT_NEAR(PrecisioneCorretta(p.Qualita, p.Precisione), p.Mostrata, 1e-12);
}

namespace {

// A solution line: week, time, X, Y, Z, quality, satellites, six covariance terms and the
// three standard deviations, "§" between fields (Windows-1252).
QByteArray Soluzione(double tempo, double x, int qualita, double s1, double s2 = 0.02,
                     double s3 = 0.03) {
    return Formato("1525\xA7%.3f\xA7%.4f\xA7%.4f\xA7%.4f\xA7%d\xA7%d\xA7"
                   "0.11\xA7"
                   "0.22\xA7"
                   "0.33\xA7"
                   "0.44\xA7"
                   "0.55\xA7"
                   "0.66\xA7%.4f\xA7%.4f\xA7%.4f\r\n",
                   tempo, x, 700000.0, 4500000.0 + tempo - 388800, qualita, 7, s1, s2, s3);
}

QByteArray Stazione(const char* id, const char* desc, const char* gtim,
                    const char* altro = "ENABLE: 1\r\n") {
    return QByteArray("STA {\r\n  ID: \"") + id + "\"\r\n  DESC: " + desc + "\r\n  REM: nota " +
           id + "\r\n  GTIM: " + gtim + "\r\n  HI: 1.500 m\r\n  " + altro + "}\r\n";
}

class RisultatiNBPP : public TestConCartella {
  protected:
    QString Pos, Sta;
    void SetUp() override {
        TestConCartella::SetUp();
        Pos = Cartella.filePath("CAVA.POS");
        Sta = Cartella.filePath("ROVER.Sta");
        ScriviContenuto(Pos,
                        "% program : RTKLIB\r\n% REF POS  :4400000.1000\xA7-700000.2000\xA7"
                        "1000.3000\r\n"
                        "% (x/y/z-ecef=WGS84,Q=1:fix,2:float,3:sbas,4:dgps,5:single,6:ppp)\r\n" +
                            Soluzione(388800, 1, 1, 0.01) + Soluzione(388801, 2, 2, 0.04) +
                            "1525\xA7"
                            "388802.000\xA7x\xA7"
                            "1\xA7"
                            "1\xA7"
                            "1\xA7"
                            "7\r\n" +
                            Soluzione(388900, 3, 1, 0.01) + Soluzione(388910, 4, 1, 0.01) +
                            Soluzione(389000, 5, 5, 1.5));
        ScriviContenuto(Pos + ".STAT", "$POS,1525,388800.000,1\r\n"
                                       "$DOP,1525,388800.000,7,2.1,1.9,1.1,1.6\r\n"
                                       "$DOP,1525,388801.000,7,2.2,x,1.2,1.7\r\n"
                                       "$DOP,1525,388900.000,7,2.3,2.0,1.3,1.8\r\n");
    }
};

} // namespace

TEST_F(RisultatiNBPP, StazioniAbbinateAlleEpoche) {
    ScriviContenuto(
        Sta, "$STAINFO DoZavuri Version 3.0\r\n" + Stazione("P1", "\"muro\"", "388800.4") +
                 Stazione("P2", "spigolo", "388812") + // nearest 11 s away
                 Stazione("S", "NOT A POINT", "388850", "ENABLE: 0\r\n") +
                 Stazione("P3", "palo", "388905") + // 5 s from two epochs
                 Stazione("P4", "x", "abc") + "STA {\r\n ID: P5\r\n GTIM: 388999\r\n" + // no "}"
                 Stazione("P6", "tomb \"a\"", "389000"));
    OpzioniRisultati opzioni;
    opzioni.Rover = "ROVER";
    opzioni.Base = "BS1";
    opzioni.AltezzaAntennaBase = 1.25;
    int scartate = 0;
    const std::vector<RPtGPS> punti = LeggiRisultatiElaborazione(Pos, Sta, opzioni, scartate);
    EXPECT_EQ(scartate, 2); // one solution line, one "$DOP" line
    const struct {
        const char* Nome;
        const char* Nota;
        int Tipo;
        bool Determinato;
        double X, Tempo, GDOP;
    } attesi[] = {
        {"BS1", "", 1, true, 4400000.1, 0, 0},   {"P1", "muro", 2, true, 1, 388800, 2.1},
        {"P2", "spigolo", 2, false, 0, 0, 0},    {"P3", "palo", 2, true, 3, 388900, 2.3},
        {"P4", "x", 2, false, 0, 0, 0},          {"P5", "", 2, false, 0, 0, 0},
        {"P6", "tomb a", 2, true, 5, 389000, 0},
    };
    ASSERT_EQ(punti.size(), std::size(attesi));
    for (std::size_t k = 0; k < punti.size(); ++k) {
        const RPtGPS& p = punti[k];
        SCOPED_TRACE(attesi[k].Nome);
        EXPECT_EQ(p.Nome, attesi[k].Nome);
        EXPECT_EQ(p.Nota, attesi[k].Nota);
        EXPECT_EQ(p.Tipo, attesi[k].Tipo);
        EXPECT_EQ(p.Determinato, attesi[k].Determinato);
        EXPECT_DOUBLE_EQ(p.X, attesi[k].X);
        EXPECT_DOUBLE_EQ(p.TempoEpoca, attesi[k].Tempo);
        EXPECT_DOUBLE_EQ(p.GDOP, attesi[k].GDOP);
    }
    const RPtGPS& p1 = punti[1];
    EXPECT_EQ(p1.Codice, "K");
    EXPECT_DOUBLE_EQ(p1.AltezzaAntenna, 1.5);
    EXPECT_DOUBLE_EQ(p1.TempoRichiesto, 388800.4);
    EXPECT_DOUBLE_EQ(p1.Qualita, 1);
    EXPECT_EQ(p1.Satelliti, 7);
    EXPECT_DOUBLE_EQ(p1.PrecisionePlanimetrica, std::hypot(0.01, 0.02));
    EXPECT_DOUBLE_EQ(p1.PrecisioneSpaziale, std::sqrt(0.01 * 0.01 + 0.02 * 0.02 + 0.03 * 0.03));
    EXPECT_DOUBLE_EQ(p1.HDOP, 1.1);
    EXPECT_DOUBLE_EQ(p1.VDOP, 1.6);
    EXPECT_DOUBLE_EQ(p1.PDOP, 1.9);
    // The covariance only when asked for.
    EXPECT_DOUBLE_EQ(p1.Covarianza[0], 0);
    EXPECT_DOUBLE_EQ(punti[0].AltezzaAntenna, 1.25);
    QStringList messaggi;
    for (const auto& m : Ui.Messaggi)
        messaggi << m.Testo;
    EXPECT_EQ(messaggi,
              (QStringList{QString::fromUtf8("Attenzione! Il punto P2 non è determinabile"),
                           QString::fromUtf8("Attenzione! Il punto P4 non è determinabile"),
                           QString::fromUtf8("Attenzione! Il punto P5 non è determinabile")}));

    // Covariance asked and accepted, the static session taken, names by description,
    // baseline components from the base.
    Ui.Messaggi.clear();
    Ui.Risposte.enqueue(IDYES);
    opzioni.Covarianza = 2;
    opzioni.PuntiStatici = true;
    opzioni.Denominazione = 2;
    opzioni.FormatoSoluzione = 2;
    scartate = 0;
    const std::vector<RPtGPS> altri = LeggiRisultatiElaborazione(Pos, Sta, opzioni, scartate);
    ASSERT_GE(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "IMPORT DA NORBA GPS\n\nCaricare anche i dati della matrice di covarianza?");
    ASSERT_EQ(altri.size(), 8u);
    EXPECT_EQ(altri[1].Nome, "muro");
    EXPECT_DOUBLE_EQ(altri[1].X, 4400001.1);
    EXPECT_DOUBLE_EQ(altri[1].Y, 700000.0 - 700000.2);
    const double covarianza[6] = {0.11, 0.44, 0.66, 0.22, 0.55, 0.33};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(altri[1].Covarianza[k], covarianza[k]) << k;
    // The static session at 388850: 50 s from both neighbours.
    EXPECT_EQ(altri[3].Nome, "NOT A POINT");
    EXPECT_FALSE(altri[3].Determinato);

    // Every epoch: named after its second, "_I" before the first station.
    opzioni.Sorgente = 2;
    opzioni.Covarianza = 0;
    ScriviContenuto(Sta, Stazione("P1", "a", "388900"));
    const std::vector<RPtGPS> epoche = LeggiRisultatiElaborazione(Pos, Sta, opzioni, scartate);
    QStringList nomi;
    for (const RPtGPS& p : epoche)
        nomi << p.Nome;
    EXPECT_EQ(nomi, (QStringList{"BS1", "388800_I", "388801_I", "388900", "388910", "389000"}));
}

TEST_F(RisultatiNBPP, UltimiPuntiOltreLeEpoche) {
    ScriviContenuto(Sta, Stazione("P1", "a", "389000") + Stazione("P2", "b", "389001") +
                             Stazione("P3", "c", "389002"));
    OpzioniRisultati opzioni;
    opzioni.Rover = "ROVER";
    opzioni.Base = "BS1";
    opzioni.SenzaRiferimento = true;
    int scartate = 0;
    const std::vector<RPtGPS> punti = LeggiRisultatiElaborazione(Pos, Sta, opzioni, scartate);
    ASSERT_EQ(punti.size(), 1u);
    EXPECT_EQ(punti[0].Nome, "P1");
    EXPECT_EQ(punti[0].Tipo, 1);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Attenzione!\nGli ultimi punti del rilievo non sono determinabili nel rilievo "
              "ROVER-BS1");
}

// Times no receiver writes (beyond any count of seconds, or not numbers) are refused where
// they are read: a station with one is not determinable, a solution line with one is a
// refused line, and neither reaches the search for the nearest epoch.
TEST_F(RisultatiNBPP, TempiFuoriMisuraRifiutati) {
    QFile file(Pos);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray soluzioni = file.readAll();
    file.close();
    ScriviContenuto(Pos,
                    soluzioni + Soluzione(1e300, 6, 1, 0.01) + Soluzione(std::nan(""), 7, 1, 0.01));
    ScriviContenuto(Sta, Stazione("P1", "a", "1e300") + Stazione("P2", "b", "-1e300") +
                             Stazione("P3", "c", "nan") + Stazione("P4", "d", "388800"));
    OpzioniRisultati opzioni;
    opzioni.Rover = "ROVER";
    opzioni.Base = "BS1";
    opzioni.SenzaRiferimento = true;
    int scartate = 0;
    const std::vector<RPtGPS> punti = LeggiRisultatiElaborazione(Pos, Sta, opzioni, scartate);
    EXPECT_EQ(scartate, 4); // the fixture's bad solution and "$DOP" lines, and the two added
    ASSERT_EQ(punti.size(), 4u);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(punti[k].Determinato) << k;
    EXPECT_TRUE(punti[3].Determinato);
    EXPECT_DOUBLE_EQ(punti[3].TempoEpoca, 388800);
}

TEST(ElaborazioniNBPP, SceltaDellaMiglioreERapporto) {
    const auto punto = [](const char* nome, double tempo, double qualita, double plan) {
        RPtGPS p;
        p.Nome = nome;
        p.Nota = "n";
        p.X = 1;
        p.Y = 2;
        p.Z = 3;
        p.TempoEpoca = tempo;
        p.TempoRichiesto = 100;
        p.Qualita = qualita;
        p.PrecisionePlanimetrica = plan;
        p.Satelliti = 8;
        return p;
    };
    RPtGPS base = punto("BS1", 0, 0, 0);
    base.Tipo = 1;
    base.TempoRichiesto = 0;
    std::vector<ElaborazioneGPS> elaborazioni(3);
    elaborazioni[0].Punti = {base, punto("A", 100, 2, 0.05), punto("B", 100, 2, 0.01),
                             punto("C", 104, 1, 0.01), punto("D", 100, 2, 0.01)};
    elaborazioni[1].Punti = {base, punto("A", 100, 2, 0.03), punto("B", 101, 1, 0.001),
                             punto("C", 103, 2, 0.5)};
    elaborazioni[2].Punti = {base, punto("A", 100, 2, 0.04), punto("B", 100, 1, 0.02),
                             punto("C", 103, 1, 0.6)};
    elaborazioni[2].Punti[1].Nota = "terza";
    elaborazioni[1].Punti[1].Nota = "seconda";
    elaborazioni[2].Punti[3].Nota = "terza";
    const QStringList confronto = ScegliMiglioreElaborazione(elaborazioni);
    const std::vector<RPtGPS>& scelti = elaborazioni[0].Punti;
    // A: the second run, better only in plan precision; B: the third, same time, better
    // quality; C: the nearer epoch, and of the two the better quality; D: the first alone.
    EXPECT_EQ(scelti[1].Nota, "seconda");
    EXPECT_DOUBLE_EQ(scelti[2].Qualita, 1);
    EXPECT_DOUBLE_EQ(scelti[2].TempoEpoca, 100);
    EXPECT_EQ(scelti[3].Nota, "terza");
    EXPECT_EQ(scelti[4].Nome, "D");
    EXPECT_EQ(confronto.mid(5, 5),
              (QStringList{"", ">|A|n|1.000|2.000|3.000|2|8|0.05000|0.00000|100|100|0",
                           ">|A|seconda|1.000|2.000|3.000|2|8|0.03000|0.00000|100|100|0",
                           ">|A|terza|1.000|2.000|3.000|2|8|0.04000|0.00000|100|100|0",
                           "-|A|seconda|1.000|2.000|3.000|2|8|0.03000|0.00000|100|100|0"}));

    // The report: the base without the epoch's columns; a float point's precisions shown as
    // their square roots.
    RPtGPS misurato = punto("P1", 100, 2, 0.04);
    misurato.AltezzaAntenna = 1.5;
    misurato.NumeroEpoca = 12;
    misurato.PrecisioneSpaziale = 0.19;
    misurato.S3 = 0.09;
    misurato.GDOP = 2.345;
    misurato.PDOP = 1.9;
    misurato.HDOP = 1.1;
    misurato.VDOP = 10.5;
    base.X = 4400000.1;
    base.Y = -700000.25;
    base.Z = 4500000;
    base.AltezzaAntenna = 1.25;
    EXPECT_EQ(
        RigheRapportoElaborazione({base, misurato}),
        (QStringList{"",
                     "NOME      NOTA                  X            Y            Z H ANT  EPOCA "
                     "SAT QUAL SQM PLAN  SQM ALT GDOP PDOP HDOP VDOP",
                     "BS1       n           4400000.100  -700000.250  4500000.000 1.250" +
                         QString(54, u' '),
                     "P1        n                 1.000        2.000        3.000 1.500     12   "
                     "8    3    0.200    0.300 2.35 1.90 1.1010.50"}));
}
