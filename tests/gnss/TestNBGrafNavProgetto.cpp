// The other maker's post-processor path without the program: its folder, version and
// profiles, the project file of a pair (the master position checked against PROJ's cs2cs),
// the base/rover statistics and the check of the pairs grid with its report, and the archive
// of base positions with the mean position of a recording.
#include "gnss/NBGpb.h"
#include "gnss/NBGrafNavProgetto.h"
#include "gnss/NBPosizioniBase.h"
#include "gnss/NBVerificaBaseRover.h"

#include "platform/Interfaccia.h"
#include "support/Ezdxf.h"
#include "support/GpbSintetico.h"
#include "support/InterfacciaRapporto.h"
#include "support/LavoroVuoto.h"
#include "support/ProgrammiEsterni.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class GrafNavTest : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        // The job's name becomes the project's file name, so this value and the path in Progetto()
        // must change together.
        GlobaliLavoro.NomeLavoro = "CAVA";
    }
    QString Dati(const QString& nome, const QByteArray& contenuto) {
        return ScriviContenuto(Lavori(nome), contenuto);
    }
    // A program folder with these files (names as given, any case).
    QString Programma(const QStringList& file) {
        // The closing slash matters: file names are appended directly to this string, here and in
        // the messages the tests expect.
        const QString cartella = CartellaProgramma + "GrafNav 8/";
        // Apart from VERINFO.DAT the files only have to exist, so one byte is enough. Files are
        // added to what the folder already holds; a test that wants one to be absent must empty
        // the folder first.
        for (const QString& f : file)
            ScriviContenuto(cartella + f, f == "VERINFO.DAT" ? Versione : QByteArray("x"));
        // The program is found through this setting; until it is written the search gives an empty
        // folder.
        EXPECT_TRUE(CartellaGrafNavIni.Scrivi(cartella));
        return cartella;
    }
    // Written out by Programma(), so a test that wants another version assigns this first. The "
    // :" after the number is there to be dropped: the version read back is "7.61".
    QByteArray Versione = "NAME: GrafNav\r\nVERSION: 7.61 :\r\nDATE: 2009\r\n";
    QString Progetto() const { return CartellaProgramma + "Tmp/CAVA.CFG"; }
    // The closing marker shows that the project was written to its end. As the file ends with a
    // line break, the last element of the list is an empty string.
    QStringList RigheProgetto() const {
        const QByteArray dati = ContenutoFile(Progetto());
        EXPECT_TRUE(dati.endsWith("; End-of-file\r\n"));
        return QString::fromLatin1(dati).split("\r\n");
    }
};

TEST_F(GrafNavTest, ProgrammaVersioneEProfili) {
    // With no folder set, nothing is found and no version is read, yet the profile list still
    // holds its one empty entry, the choice of no profile.
    EXPECT_TRUE(CercaProgrammaGrafNav().Cartella.isEmpty());
    VersioneGrafNav v;
    EXPECT_FALSE(LeggiVersioneGrafNav(v));
    EXPECT_EQ(CaricaProfiliGrafNav(), QStringList{""});

    // The names mix upper and lower case because matching must ignore it, while the name given
    // back keeps the case it has on disk. The profiles are created out of order and beside a file
    // of another type, to show that the list is sorted, filtered and stripped of its extension.
    const QString cartella =
        Programma({"WGrafLit.exe", "VERINFO.DAT", "zeta.defopt", "Alfa.DefOpt", "b.txt"});
    ProgrammaGrafNav p = CercaProgrammaGrafNav();
    EXPECT_EQ(p.Cartella, cartella);
    EXPECT_EQ(p.Eseguibile, "WGrafLit.exe");
    EXPECT_TRUE(p.Lite());
    // The lite program is still in the folder, so this checks the preference: when both are
    // present the full one is chosen.
    ScriviContenuto(cartella + "wgrafnav.EXE", "x");
    p = CercaProgrammaGrafNav();
    EXPECT_EQ(p.Eseguibile, "wgrafnav.EXE");
    EXPECT_FALSE(p.Lite());
    ASSERT_TRUE(LeggiVersioneGrafNav(v));
    EXPECT_EQ(v.Versione, "7.61");
    EXPECT_EQ(v.Nome, "GrafNav");
    EXPECT_EQ(v.Data, "2009");
    EXPECT_EQ(CaricaProfiliGrafNav(), QStringList({"", "Alfa", "zeta"}));
}

TEST_F(GrafNavTest, ProgettoDellaCoppia) {
    // Spaces in both the folder and the file name, because the project writes each space of a path
    // as an asterisk: "base uno/BASE A.GPB" becomes "base*uno/BASE*A.GPB". The station name, taken
    // from the file when the station is "auto", keeps its space.
    const QString base = Dati("base uno/BASE A.GPB", GpbFisso(45.5, 9.25, 100, {1, 2}));
    const QString rover = Dati("ROVER 2.GPB", GpbFisso(45.51, 9.25, 100, {1, 2}));
    CoppiaGrafNav c;
    c.Base = base;
    c.Rover = rover;
    c.StazioneBase = "auto";
    c.PosizioneBase = "45 30 10.000,9 10 20.000,120.5";
    c.AntennaBase = "1.5";
    c.AntennaRover = "2";
    c.MascheraElevazione = "15";
    c.Profilo = "Alfa";
    c.Modo = 1;

    // Without the version file: version 0, the short project.
    const struct {
        // A null version means that VERINFO.DAT is not created at all. The other two values stand
        // either side of the change of layout: 7.61 still gets the short project, 7.62 the long
        // one.
        const char* Versione;
        const char* Riga;
        bool Recente;
    } versioni[] = {{nullptr, "VERSION  = 0", false},
                    {"7.61", "VERSION  = 7.61", false},
                    {"7.62", "VERSION  = 7.62", true}};
    for (const auto& caso : versioni) {
        SCOPED_TRACE(caso.Riga);
        // Programma() only adds files, so the folder is removed to keep each round independent of
        // the files of the one before.
        QDir(CartellaProgramma + "GrafNav 8").removeRecursively();
        // Must come before Programma(), which copies this text into VERINFO.DAT.
        Versione = QByteArray("VERSION: ") + (caso.Versione ? caso.Versione : "") + "\r\n";
        Programma(caso.Versione
                      ? QStringList{"WGRAFNAV.EXE", "NB_LOCAL.PRF", "Alfa.DEFOPT", "VERINFO.DAT"}
                      : QStringList{"WGRAFNAV.EXE", "NB_LOCAL.PRF", "Alfa.DEFOPT"});
        Ui.Messaggi.clear();
        // True means that the project was prepared, not that the processing ran: the only message
        // says that the program is not available here and where the project lies.
        ASSERT_TRUE(ElaboraConGrafNav(c));
        EXPECT_EQ(Testi(), QStringList{"Elaborazione interrotta!\n\nIl programma di "
                                       "post-processing non è disponibile su questo sistema.\n"
                                       "Progetto preparato: " +
                                       Progetto()});
        const QStringList righe = RigheProgetto();
        EXPECT_TRUE(righe.contains(caso.Riga));
        // Comparing with the flag checks both ways: the line must be there for the recent version
        // and must be missing for the others.
        EXPECT_EQ(righe.contains("CORR_L2C = OFF               ; ALL, OFF to correct for L2C"),
                  caso.Recente);
        EXPECT_EQ(righe.contains("PPP_ELEV_MASK = 15.0"), caso.Recente);
        EXPECT_EQ(righe.contains("; Glonass Options"), caso.Recente);
        EXPECT_EQ(righe.contains("PPP_TROPO = ON       5.0000e-010 ; Enable Tropo state (ON/OFF) "
                                 "and tropo state spe"
                                 "ctral density"),
                  caso.Recente);
        EXPECT_TRUE(righe.contains("MB_MASTER_NAME  = BASE A"));
        EXPECT_TRUE(righe.contains("MB_MASTER_FILE  = " + QString(base).replace(' ', '*')));
        EXPECT_TRUE(righe.contains("REMOTE_FILE  = " + QString(rover).replace(' ', '*')));
        EXPECT_TRUE(righe.contains("MB_MASTER_POS   = 45 30 10.00000  9 10 20.00000  120.50000"));
        EXPECT_TRUE(righe.contains("MB_MASTER_ANT   = 1.500"));
        EXPECT_TRUE(righe.contains("REMOTE_ANT   = 2.000"));
        EXPECT_TRUE(righe.contains("ELEV_MASK   = 15.0          ; Elevation mask (deg)"));
        EXPECT_TRUE(righe.contains("STD_BL      = BASE A ON        ; BLName UseMain(ON/OFF)"));
    }

    // The same place given as geocentric X;Y;Z (PROJ) gives the same master position; a
    // station named keeps its name; an empty profile is told and the run goes on.
    const std::vector<std::vector<double>> geocentriche = CalcoloEsterno(
        "cs2cs",
        {"-f", "%.6f", "+proj=longlat", "+ellps=WGS84", "+to", "+proj=geocent", "+ellps=WGS84"},
        {{9 + 10 / 60.0 + 20 / 3600.0, 45 + 30 / 60.0 + 10 / 3600.0, 120.5}});
    ASSERT_EQ(geocentriche.size(), 1u);
    const std::vector<double>& xyz = geocentriche[0];
    ASSERT_EQ(xyz.size(), 3u);
    // Semicolons mark the position as geocentric, commas as geographic. Six decimals of a metre
    // are finer than the project's five decimals of a second of arc, about 0.3 mm on the ground,
    // so the conversion back can give the very same text.
    c.PosizioneBase = QStringLiteral("%1;%2;%3")
                          .arg(xyz[0], 0, 'f', 6)
                          .arg(xyz[1], 0, 'f', 6)
                          .arg(xyz[2], 0, 'f', 6);
    c.StazioneBase = "M1";
    c.Profilo = "";
    Ui.Messaggi.clear();
    ASSERT_TRUE(ElaboraConGrafNav(c));
    // Two messages are expected, first the missing profile and then the prepared project; the size
    // is asserted because the first is indexed below.
    ASSERT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_EQ(Ui.Messaggi[0].Testo,
              "Elaborazione prosegue con i parametri di default.\n\nPer caricare questo tipo di "
              "dati bisogna installare il profilo DEFOPT adatto.\nFile .DEFOPT non trovato in " +
                  CartellaProgramma + "GrafNav 8/");
    const QStringList righe = RigheProgetto();
    EXPECT_TRUE(righe.contains("MB_MASTER_POS   = 45 30 10.00000  9 10 20.00000  120.50000"))
        << righe.filter("MB_MASTER_POS").join('|').toStdString();
    EXPECT_TRUE(righe.contains("MB_MASTER_NAME  = M1"));
    EXPECT_TRUE(
        righe.contains("PROCESS_MODE = 103 108 113 126  ; Processing modes (GrafNav only)"));

    // "AUTO": the base's own mean position.
    c.PosizioneBase = "AUTO";
    ASSERT_TRUE(ElaboraConGrafNav(c));
    // The base was written at 45.5°, 9.25° and 100 m, which in degrees, minutes and seconds is 45
    // 30 0 and 9 15 0.
    EXPECT_TRUE(
        RigheProgetto().contains("MB_MASTER_POS   = 45 30 0.00000  9 15 0.00000  100.00000"));
}

TEST_F(GrafNavTest, ProgettoNonScritto) {
    // NB_LOCAL.PRF is enough for mode 1, so the rows with that mode get past the profile check and
    // fail for their own reason; mode 3 asks for a file that is not here.
    Programma({"WGRAFNAV.EXE", "NB_LOCAL.PRF"});
    CoppiaGrafNav c;
    c.Base = Dati("BASE.GPB", GpbFisso(45.5, 9.25, 100, {1}));
    c.Rover = Dati("ROVER.GPB", GpbFisso(45.5, 9.25, 100, {1}));
    c.PosizioneBase = "45 30 10,9 10 20,120";
    const QString cartella = CartellaProgramma + "GrafNav 8/";
    // Each row spoils one thing, the mode, the position or the rover, and takes the rest from the
    // valid pair above. The rows hold their own copies, so the loop may overwrite the pair. An
    // unreadable angle is named on a second line; when the height alone is wrong there is no such
    // line, and where both are wrong only the angle is named.
    const struct {
        const char* Caso;
        int Modo;
        QString Posizione, Rover;
        QString Messaggio;
    } casi[] = {
        {"profilo PRF mancante", 3, c.PosizioneBase, c.Rover,
         "Elaborazione interrotta!\n\n Per caricare questo tipo di dati bisogna installare il "
         "profilo PRF adatto.\nFile NB_PREGEO.PRF non trovato in " +
             cartella},
        {"posizione illeggibile", 1, "45 3x,9 10,abc", c.Rover,
         "Posizione della base non valida: 45 3x,9 10,abc\nAngolo non valido: 45 3x"},
        {"longitudine con due segni", 1, "45 30,9-10,100", c.Rover,
         "Posizione della base non valida: 45 30,9-10,100\nAngolo non valido: 9-10"},
        {"quota illeggibile", 1, "45 30,9 10,abc", c.Rover,
         "Posizione della base non valida: 45 30,9 10,abc"},
        {"registrazione grezza", 1, c.PosizioneBase, Dati("ROVER.LOG", "x"),
         "Impossibile richiamare il modulo di conversione dati!\nProgramma non disponibile su "
         "questo sistema"},
        {"rover mancante", 1, c.PosizioneBase, Lavori("NO.GPB"),
         "Impossibile importare ed elaborare i file!\nFile " + Lavori("NO.GPB") + " non trovato"},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        c.Modo = caso.Modo;
        c.PosizioneBase = caso.Posizione;
        c.Rover = caso.Rover;
        Ui.Messaggi.clear();
        EXPECT_FALSE(ElaboraConGrafNav(c));
        // Asserted, not just expected, because back() must not be called on an empty list. Only
        // the last message is compared, so others may come before it.
        ASSERT_FALSE(Ui.Messaggi.isEmpty());
        EXPECT_EQ(Ui.Messaggi.back().Testo, caso.Messaggio);
        // A refusal must leave no project behind, and neither the wait window nor the wait state
        // may stay on.
        EXPECT_FALSE(QFile::exists(Progetto()));
        EXPECT_FALSE(Ui.FinestraAttesa.has_value());
        EXPECT_FALSE(Ui.Attesa);
    }
}

// Base and rover statistics from their means, the times as seconds of the day.
TEST(StatisticheGpb, TempiEDistanze) {
    // In order: latitude, longitude, height, first time and last time; the base records from 8:00
    // to 9:00.
    const MediaGpb base{45.5, 9.25, 100, 8 * 3600, 9 * 3600};
    // Moves the rover north by a number of metres turned into degrees with a sphere's length, so
    // the distance expected on the ellipsoid differs a little from the number passed. The height
    // is always 3.5 m above the base's.
    const auto rover = [](double nord, double inizio, double fine) {
        return MediaGpb{45.5 + nord / 111199.233, 9.25, 103.5, inizio, fine};
    };
    const QStringList nonCoincidenti = {"  Ora inizio: ..... Tempi non coincidenti",
                                        "  Ora fine: ....... Tempi non coincidenti",
                                        "  Durata comune: .. Tempi non coincidenti"};
    // The common time runs from the later start to the earlier end: 8:30 to 9:00 gives 30 minutes.
    // Recordings that only touch at 9:00 have none, and their lines say so, but the warning comes
    // only with a real gap, as between 7:30 and 8:00. Of the two distance warnings just one is
    // given: at 60 km the stronger takes the place of the one for 20 km.
    const struct {
        const char* Caso;
        MediaGpb Rover;
        QStringList Righe;
        QStringList Avvisi;
    } casi[] = {
        {"in parte comuni",
         rover(0, 8.5 * 3600, 10 * 3600),
         {"  Ora inizio: .....  8:30: 0", "  Ora fine: .......  9: 0: 0",
          "  Durata comune: .. 0 ore, 30 min,  0 sec", "  Distanza media: . 0.0"},
         {}},
        {"che si toccano", rover(0, 9 * 3600, 10 * 3600), nonCoincidenti, {}},
        {"rover prima",
         rover(0, 7 * 3600, 7.5 * 3600),
         nonCoincidenti,
         {"- ATTENZIONE! I TEMPI NON COINCIDONO"}},
        // 25 km on a sphere of 111,199.233 m a degree: 24,987.5 m on the WGS84 ellipsoid
        // (GeodSolve -i), due north.
        {"25 km",
         rover(25000, 8 * 3600, 9 * 3600),
         {"  Distanza media: . 24987.5", "  Delta nord medio: 24987.5", "  Delta est media:  0.0",
          "  Dislivello medio: 3.5"},
         {"- ATTENZIONE! DISTANZE MAGGIORI DI 20 KM PORTANO AD UNA PERDITA DI PRECISIONE"}},
        {"60 km",
         rover(60000, 8 * 3600, 9 * 3600),
         {"  Distanza media: . 59971.7"},
         {"- ATTENZIONE! LA DISTANZA RISULTA ECCESSIVA: PRECISION NON ATTENDIBILE"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        const QString testo = TestoStatisticheGpb("T", "/a/BASE.GPB", base, "/b/R.GPB", c.Rover);
        const QStringList righe = testo.split('\n');
        for (const QString& r : c.Righe)
            EXPECT_TRUE(righe.contains(r)) << r.toStdString() << "\n" << testo.toStdString();
        const qsizetype inizio = righe.indexOf("DATI BASE-ROVER");
        QStringList avvisi;
        for (const QString& r : righe.mid(inizio))
            if (r.startsWith("- ATTENZIONE"))
                avvisi << r;
        // The whole list is compared, so a warning too many fails as surely as a missing one.
        EXPECT_EQ(avvisi, c.Avvisi);
        for (const QString& a : c.Avvisi)
            EXPECT_TRUE(testo.contains("\n\n" + a)) << "una riga vuota prima dell'avviso";
        // The closing blank lines keep entries apart when several follow one another in a report.
        EXPECT_TRUE(testo.endsWith("\n\n"));
    }
    // Either side of the 180th meridian, 0.01° apart on the equator: 1113.2 m, no warning.
    const QString antimeridiano =
        TestoStatisticheGpb("T", "/a/BASE.GPB", {0, 179.995, 10, 8 * 3600, 9 * 3600}, "/b/R.GPB",
                            {0, -179.995, 10, 8 * 3600, 9 * 3600});
    // Subtracting the longitudes as they stand would give 359.99° instead of 0.01°, nearly the
    // whole way round the equator.
    EXPECT_TRUE(antimeridiano.contains("  Distanza media: . 1113.2\n"))
        << antimeridiano.toStdString();
    EXPECT_FALSE(antimeridiano.contains("ATTENZIONE")) << antimeridiano.toStdString();
    // The whole entry of the first case.
    EXPECT_EQ(TestoStatisticheGpb("T", "/a/BASE.GPB", base, "/b/R.GPB", casi[0].Rover),
              "STATISTICHE T\n\n"
              "DATI BASE\n"
              "  Directory: ...... /a/\n"
              "  File: ........... BASE.GPB\n"
              "  Lat. media: ..... 45 30 0.00000 \n"
              "  Long. media: .... 9 15 0.00000 \n"
              "  Quota media: .... 100.0\n"
              "  Ora inizio: .....  8: 0: 0\n"
              "  Ora fine: .......  9: 0: 0\n"
              "  Durata: ......... 1 ore, 0 min,  0 sec\n\n"
              "DATI ROVER\n"
              "  Directory: ...... /b/\n"
              "  File: ........... R.GPB\n"
              "  Lat. media: ..... 45 30 0.00000 \n"
              "  Long. media: .... 9 15 0.00000 \n"
              "  Quota media: .... 103.5\n"
              "  Ora inizio: .....  8:30: 0\n"
              "  Ora fine: ....... 10: 0: 0\n"
              "  Durata: ......... 1 ore, 30 min,  0 sec\n\n"
              "DATI BASE-ROVER\n"
              "  Delta est media:  0.0\n"
              "  Delta nord medio: 0.0\n"
              "  Distanza media: . 0.0\n"
              "  Dislivello medio: 3.5\n"
              "  Ora inizio: .....  8:30: 0\n"
              "  Ora fine: .......  9: 0: 0\n"
              "  Durata comune: .. 0 ore, 30 min,  0 sec\n\n\n");
}

// Times are seconds of the GPS week: a base across Saturday's midnight (23:30 to 0:30, its
// end counted on past 604800 s) meets a rover read in either week, and a rover across it
// meets a base of the new week; the blocks show each recording's own hours.
TEST(StatisticheGpb, TempiACavalloDellaSettimana) {
    // Seven days of 86400 s.
    constexpr double Settimana = 604800;
    const MediaGpb attraverso{45.5, 9.25, 100, Settimana - 1800, Settimana + 1800};
    // Same place and height as the other recording, so only the times can make a difference in
    // these cases.
    const auto media = [](double inizio, double fine) {
        return MediaGpb{45.5, 9.25, 100, inizio, fine};
    };
    // The rover is moved by whole weeks beside the base before the two are compared. First case:
    // 300 to 3000 becomes 605100 to 607800, and against a base ending at 606600 that leaves 1500
    // s, 25 minutes. Second: 603000 to 604200 is common, 20 minutes, with no move needed. Third:
    // the rover becomes -1800 to 1800, and 300 to 1800 is common, again 25 minutes.
    const struct {
        const char* Caso;
        MediaGpb Base, Rover;
        QStringList Righe;
    } casi[] = {
        {"rover della nuova settimana",
         attraverso,
         media(300, 3000),
         {"  Ora inizio: .....  0: 5: 0", "  Ora inizio: ..... 23:30: 0",
          "  Durata: ......... 1 ore, 0 min,  0 sec", "  Durata: ......... 0 ore, 45 min,  0 sec",
          "  Durata comune: .. 0 ore, 25 min,  0 sec"}},
        {"rover della settimana prima",
         attraverso,
         media(Settimana - 2400, Settimana - 600),
         {"  Ora inizio: ..... 23:20: 0", "  Durata comune: .. 0 ore, 20 min,  0 sec"}},
        {"rover a cavallo, base dopo",
         media(300, 3000),
         attraverso,
         {"  Ora inizio: .....  0: 5: 0", "  Ora fine: .......  0:30: 0",
          "  Durata comune: .. 0 ore, 25 min,  0 sec"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Caso);
        const QString testo = TestoStatisticheGpb("T", "/a/BASE.GPB", c.Base, "/b/R.GPB", c.Rover);
        const QStringList righe = testo.split('\n');
        for (const QString& r : c.Righe)
            EXPECT_TRUE(righe.contains(r)) << r.toStdString() << "\n" << testo.toStdString();
        EXPECT_FALSE(testo.contains("NON COINCIDONO")) << testo.toStdString();
        // A time moved back by a week is negative; no minus sign before a digit may reach the
        // text, as it would if such a time were printed without being brought back into the day.
        EXPECT_FALSE(testo.contains(QRegularExpression("-\\d"))) << testo.toStdString();
    }
}

TEST_F(GrafNavTest, VerificaDelleRighe) {
    // The base runs from 8:00 to 9:00. R1 starts at 8:30 and shares 30 minutes with it; R2 ends
    // before 7:00 and shares none, which brings the warning on times.
    const QString base = Dati("BASE.GPB", GpbFisso(45.5, 9.25, 100, {28800, 32400}));
    const QString r1 = Dati("R1.GPB", GpbFisso(45.5, 9.25, 101, {30600, 36000}));
    const QString r2 = Dati("R2.GPB", GpbFisso(45.6, 9.25, 102, {20000, 25000}));
    const QString s = QStringLiteral("§");
    // Each row is a base cell and a rover cell, their fields separated by "§" and the row number
    // first. The second row has no base and takes the one of the row above, as its title in the
    // report shows. The last three are each refused for a different reason.
    const QList<RigaVerificaBaseRover> righe = {
        {"1" + s + base + s + "x" + s + "AUTO", "1" + s + r1},
        {"", "2" + s + r2},
        {"", ""},
        {"4" + s + Lavori("MANCA.GPB"), "4" + s + r1},
        {"5" + s + base, "5" + s + Lavori("MANCA.GPB")},
    };
    InterfacciaRapporto ui;
    ImpostaInterfaccia(&ui);
    OpzioniElaborazioneGPS opzioni;
    opzioni.GrafNav = true;
    VerificaRigheBaseRover(righe, opzioni);
    // Set back before the checks, because a failed ASSERT leaves the test at once and the
    // interface would go on pointing to a local object that no longer exists.
    ImpostaInterfaccia(&Ui);

    QStringList testi;
    for (const auto& m : ui.Messaggi)
        testi << m.Testo;
    // A refused row is told and skipped without stopping the run: rows 4 and 5 are still reached
    // after row 3, and the two good rows give no message.
    EXPECT_EQ(testi, QStringList({"Impossibile elaborare la riga numero 3\nDati non inseriti "
                                  "corretamente",
                                  "Impossibile elaborare la riga numero 4\nFile della base non "
                                  "trovato",
                                  "Impossibile elaborare la riga numero 5\nFile della rover non "
                                  "trovato"}));
    // One viewer for the whole grid: the good rows share a single report.
    ASSERT_EQ(ui.Editor.size(), 1);
    EXPECT_FALSE(ui.Editor[0].Editabile);
    EXPECT_TRUE(ui.Editor[0].Massimizzato);
    EXPECT_TRUE(ui.Editor[0].File.endsWith("Tmp/REPORT DI DAVODOVOZ.TMP"));
    // The report's file is gone once the viewer has closed, so its text can be checked only in the
    // copy that the interface kept.
    EXPECT_FALSE(QFile::exists(ui.Editor[0].File));
    ASSERT_EQ(ui.Rapporti.size(), 1);
    const QString& rapporto = ui.Rapporti[0];
    EXPECT_TRUE(rapporto.startsWith("STATISTICHE Elaborazione riga 1: BASE.GPB - R1.GPB\n"));
    EXPECT_TRUE(rapporto.contains("STATISTICHE Elaborazione riga 2: BASE.GPB - R2.GPB\n"));
    EXPECT_TRUE(rapporto.contains("  Durata comune: .. 0 ore, 30 min,  0 sec\n"));
    EXPECT_TRUE(rapporto.contains("- ATTENZIONE! I TEMPI NON COINCIDONO"));
    EXPECT_FALSE(ui.FinestraAttesa.has_value());

    // The pair of the hidden page; a missing rover is told by the statistics, and nothing
    // follows: no viewer on an empty report.
    ImpostaInterfaccia(&ui);
    // The same interface is used again, so what the grid left in it is cleared; the counts below
    // must be those of this call alone.
    ui.Messaggi.clear();
    ui.Rapporti.clear();
    ui.Editor.clear();
    VerificaCoppiaBaseRover(base, Lavori("MANCA.GPB"), opzioni);
    ImpostaInterfaccia(&Ui);
    ASSERT_EQ(ui.Messaggi.size(), 1);
    EXPECT_EQ(ui.Messaggi[0].Testo, "File non trovato:\n" + Lavori("MANCA.GPB"));
    EXPECT_TRUE(ui.Editor.isEmpty());
    EXPECT_TRUE(ui.Rapporti.isEmpty());
    EXPECT_FALSE(ui.FinestraAttesa.has_value());
}

// The own post-processor's path: RINEX written from known positions, the statistics from
// RTKLIB's single positions (Debian rtklib), the files of the processing cleaned up.
TEST_F(GrafNavTest, VerificaConIlProcessoreProprio) {
    // Puts the observation files of base and rover in the jobs' folder, with the navigation file
    // that goes with the base.
    EseguiScriptDati("rinex_sintetico.py", {GlobaliLavoro.CartellaLavori});
    InterfacciaRapporto ui;
    ImpostaInterfaccia(&ui);
    // GrafNav is left unset here, and that is what sends the check down the path for RINEX instead
    // of the one for GPB.
    OpzioniElaborazioneGPS opzioni;
    opzioni.EliminaTemporanei = true;
    VerificaCoppiaBaseRover(Lavori("BASE.OBS"), Lavori("ROVER.OBS"), opzioni);
    ImpostaInterfaccia(&Ui);
    ASSERT_EQ(ui.Rapporti.size(), 1);
    const QString& r = ui.Rapporti[0];
    EXPECT_TRUE(r.startsWith("STATISTICHE Elaborazione master - rover\n")) << r.toStdString();
    // Only the labels are checked, since the numbers beside them depend on the positions RTKLIB
    // computes.
    for (const char* riga : {"  Latitudine media: .... ", "  Epoche trovate: ...... ",
                             "  Distanza media: ...... ", "DATI ROVER"})
        EXPECT_TRUE(r.contains(QLatin1String(riga))) << riga << "\n" << r.toStdString();
    EXPECT_FALSE(ui.FinestraAttesa.has_value());
    // value(0) gives an empty entry when no viewer was opened, where an index would go past the
    // end of the list.
    EXPECT_FALSE(QFile::exists(ui.Editor.value(0).File));
    EXPECT_TRUE(QDir(CartellaProgramma + "Tmp").entryList(QDir::Files).isEmpty())
        << QDir(CartellaProgramma + "Tmp").entryList(QDir::Files).join(' ').toStdString();
}

// A recording that is not usable RINEX stops its pair with the reason, naming the file and
// whether it is the base or the rover; a base without its navigation file is told as the
// base's, not the rover's.
TEST_F(GrafNavTest, VerificaConRegistrazioniGuaste) {
    EseguiScriptDati("rinex_sintetico.py", {GlobaliLavoro.CartellaLavori});
    const QString base = Lavori("BASE.OBS"), rover = Lavori("ROVER.OBS");
    // Kept because the truncated case overwrites the rover's file in place; every round writes its
    // own content again, so the order of the rows does not matter.
    const QByteArray buonaRover = ContenutoFile(rover);
    const struct {
        const char* Caso;
        QString Base, Rover;
        QByteArray ContenutoRover;
        QString Messaggio;
    } casi[] = {
        {"base vuota", Dati("VUOTA.OBS", ""), rover, buonaRover,
         "File della base " + Lavori("VUOTA.OBS") + " non valido: il file è vuoto"},
        {"base di byte a caso", Dati("CASO.OBS", QByteArray(500, '\x93')), rover, buonaRover,
         "File della base " + Lavori("CASO.OBS") +
             " non valido: non è un file RINEX (la prima riga non è RINEX VERSION / TYPE)"},
        {"rover troncata", base, rover, buonaRover.left(buonaRover.size() - 200),
         "File della rover " + rover + " non valido: il file finisce dentro l'epoca della riga"},
    };
    OpzioniElaborazioneGPS opzioni;
    opzioni.EliminaTemporanei = true;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.Caso);
        ScriviContenuto(rover, caso.ContenutoRover);
        InterfacciaRapporto ui;
        ImpostaInterfaccia(&ui);
        VerificaCoppiaBaseRover(caso.Base, caso.Rover, opzioni);
        ImpostaInterfaccia(&Ui);
        ASSERT_FALSE(ui.Messaggi.isEmpty());
        // Only the beginning is compared: after the truncated file's message comes the number of
        // the line, which depends on the generated data.
        EXPECT_TRUE(ui.Messaggi.back().Testo.startsWith(caso.Messaggio))
            << ui.Messaggi.back().Testo.toStdString();
        // Holds both when no report was shown and when an empty one was.
        EXPECT_TRUE(ui.Rapporti.value(0).isEmpty()) << ui.Rapporti.value(0).toStdString();
        EXPECT_FALSE(ui.FinestraAttesa.has_value());
    }
    // The rover is made whole again so that the missing navigation file is the only fault left.
    // Asserting the removal proves that the file was there to begin with.
    ScriviContenuto(rover, buonaRover);
    ASSERT_TRUE(QFile::remove(Lavori("BASE.NAV")));
    InterfacciaRapporto ui;
    ImpostaInterfaccia(&ui);
    VerificaCoppiaBaseRover(base, rover, opzioni);
    ImpostaInterfaccia(&Ui);
    ASSERT_FALSE(ui.Messaggi.isEmpty());
    EXPECT_TRUE(ui.Messaggi[0].Testo.startsWith("Attenzione! File navigazione GPS della base "))
        << ui.Messaggi[0].Testo.toStdString();
}

TEST_F(GrafNavTest, ArchivioDellePosizioni) {
    // With nothing stored there is no list at all, not even one holding just "AUTO".
    EXPECT_FALSE(CaricaElencoPosizioni().has_value());
    const QString posizione = "45 30 10.000,9 10 20.000,120.5";
    QString box = posizione;
    // The answer holds the boxes in the dialog's order, name and then position, while the
    // archive's line has them the other way round, with "$" between.
    Ui.RisposteValori.enqueue(QStringList{"Base Nord", posizione});
    ASSERT_TRUE(MemorizzaPosizioneBase(box));
    ASSERT_EQ(Ui.FinestreValori.size(), 1);
    EXPECT_EQ(Ui.FinestreValori[0].Titolo, "Salva posizione master");
    // Each box labelled with what it takes: the name first, the position second.
    EXPECT_EQ(Ui.FinestreValori[0].Etichette,
              QStringList({"Nome", "Lat,Lon,Quota (angolo in GG PP SS.SSS) \\ X;Y;Z",
                           "Nome e posizione in geografiche\\geocentriche"}));
    EXPECT_EQ(ContenutoFile(FileArchivioPosizioni()), (posizione + "$Base Nord\r\n").toLatin1());
    std::optional<QStringList> voci = CaricaElencoPosizioni();
    ASSERT_TRUE(voci.has_value());
    // The list shows the name in brackets after the position, and PosizioneSenzaNome() takes it
    // off again, so an entry chosen from the list can be used as a position.
    EXPECT_EQ(*voci, QStringList({"AUTO", posizione + " (Base Nord)"}));
    EXPECT_EQ(PosizioneSenzaNome(voci->back()), posizione);

    // The box's text is cut to its position before the dialog; Annulla stores nothing.
    box = posizione + " (Base Nord)";
    // No answer is queued, which counts as Annulla. The box has already been cut by then, so it
    // changes even though nothing is stored.
    EXPECT_FALSE(MemorizzaPosizioneBase(box));
    EXPECT_EQ(box, posizione);

    // A name with "$" would break its line: refused, the archive as it was.
    Ui.RisposteValori.enqueue(QStringList{"A$B", posizione});
    EXPECT_FALSE(MemorizzaPosizioneBase(box));
    EXPECT_EQ(ContenutoFile(FileArchivioPosizioni()), (posizione + "$Base Nord\r\n").toLatin1());

    // Lines written by hand: one without "$", a name with "(".
    ScriviContenuto(FileArchivioPosizioni(), "4000;700;4500\r\n1,2,3$Sud (vecchia)\r\n");
    voci = CaricaElencoPosizioni();
    // A line without "$" is all position and gets empty brackets. The name is cut from the first
    // bracket: from the last one "1,2,3 (Sud (vecchia))" would leave "1,2,3 (Sud".
    EXPECT_EQ(*voci, QStringList({"AUTO", "4000;700;4500 ()", "1,2,3 (Sud (vecchia))"}));
    EXPECT_EQ(PosizioneSenzaNome(voci->back()), "1,2,3");
    // A new entry goes at the end and leaves the lines written by hand exactly as they were.
    ASSERT_TRUE(AggiungiPosizioneArchivio("7,8,9", "Est"));
    EXPECT_EQ(ContenutoFile(FileArchivioPosizioni()),
              "4000;700;4500\r\n1,2,3$Sud (vecchia)\r\n7,8,9$Est\r\n");
    // Hidden files are listed too, so that a work file left over from the rewriting would show up.
    const QStringList dati =
        QDir(GlobaliLavoro.CartellaLavori).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(dati, QStringList{"GPSBASE.STA"});

    // With the archive removed, opening it for editing must first create it. Unlike the report,
    // this viewer allows changes and is not maximised.
    QFile::remove(FileArchivioPosizioni());
    EditaArchivioPosizioni();
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_TRUE(Ui.Editor[0].Editabile);
    EXPECT_FALSE(Ui.Editor[0].Massimizzato);
    EXPECT_TRUE(QFile::exists(FileArchivioPosizioni()));
}

TEST_F(GrafNavTest, PosizioneMediaDelPunto) {
    const QString gpb = Dati("BASE.GPB", GpbFisso(45.504166, 9.172222, 120.5, {1, 2, 3}));
    OpzioniElaborazioneGPS opzioni;
    opzioni.GrafNav = true;
    // The seconds follow from the mean: 0.504166° is 30.24996 minutes, and 0.24996 of a minute is
    // 14.9976 seconds.
    const QString testo = "La posizione media della registrazione è \nLatitudine: 45 30 14.99760 "
                          "\nLongitudine: 9 10 19.99920 \nQuota: 120.50000\n\nSi desidera "
                          "impostare questa posizione?";
    const struct {
        // Yes gives the position as text ready for the position box, the space after each angle
        // included; No gives no value, which is not the same as an empty text.
        int Risposta;
        std::optional<QString> Posizione;
    } casi[] = {{IDYES, QString("45 30 14.99760 ,9 10 19.99920 ,120.50000")}, {IDNO, std::nullopt}};
    for (const auto& c : casi) {
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(c.Risposta);
        EXPECT_EQ(CalcolaPosizioneMediaPunto(gpb, opzioni), c.Posizione);
        EXPECT_EQ(Testi(), QStringList{testo});
        EXPECT_FALSE(Ui.Attesa);
    }
    // A missing file is told without asking anything, so no answer is queued for this call.
    Ui.Messaggi.clear();
    EXPECT_EQ(CalcolaPosizioneMediaPunto(Lavori("NO.GPB"), opzioni), std::nullopt);
    EXPECT_EQ(Testi(), QStringList{"File non trovato:\n" + Lavori("NO.GPB")});
}

} // namespace
