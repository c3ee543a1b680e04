// Base recordings fetched for a traverse station and for a rover from a real FTP server on
// loopback (python3-pyftpdlib over a tree the test writes), and from a datalogger folder;
// the hour arithmetic of the hourly names; the join of recordings into one file.
#include "gnss/NBBasiServer.h"

#include "foundation/CADGlobali.h"
#include "foundation/FileTesto.h"
#include "foundation/MascheraTesto.h"
#include "platform/FileIni.h"
#include "platform/SostituzioneFile.h"
#include "support/LavoroVuoto.h"
#include "support/ProgrammiEsterni.h"
#include "support/RegistrazioniOEM.h"
#include "support/ServerFtp.h"
#include "survey/jobs/VELConnServer.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>

#include <bit>

#include <array>
#include <memory>
#include <optional>
#include <tuple>

namespace {

TEST(AvanzaDataOra, UnOraDopoAttraversoGiorniMesiEAnni) {
    struct Caso {
        int Da[4], A[4];
    };
    // Leap years decide the February rows: 2008 and 2000 go from the 28th to the 29th, while 2009
    // and 1900 go straight to 1 March, 1900 being divisible by 100 but not by 400. The 8 to 9 row
    // checks that an ordinary hour moves nothing else.
    const Caso casi[] = {
        {{2009, 1, 31, 23}, {2009, 2, 1, 0}},  {{2009, 2, 28, 23}, {2009, 3, 1, 0}},
        {{2008, 2, 28, 23}, {2008, 2, 29, 0}}, {{2008, 2, 29, 23}, {2008, 3, 1, 0}},
        {{2009, 12, 31, 23}, {2010, 1, 1, 0}}, {{2009, 4, 30, 23}, {2009, 5, 1, 0}},
        {{2009, 3, 5, 8}, {2009, 3, 5, 9}},    {{1900, 2, 28, 23}, {1900, 3, 1, 0}},
        {{2000, 2, 28, 23}, {2000, 2, 29, 0}},
    };
    for (const Caso& caso : casi) {
        // AvanzaDataOra changes its arguments in place, so it works on copies and the failure
        // message can still print the starting hour.
        int a = caso.Da[0], m = caso.Da[1], g = caso.Da[2], o = caso.Da[3];
        AvanzaDataOra(a, m, g, o);
        EXPECT_EQ((std::array{a, m, g, o}),
                  (std::array{caso.A[0], caso.A[1], caso.A[2], caso.A[3]}))
            << caso.Da[0] << '/' << caso.Da[1] << '/' << caso.Da[2] << ' ' << caso.Da[3];
    }
}

// Adds to the job fixture the temporary and job folders, a helper that writes files below the
// program folder, and a search for temporary files left behind. The server and datalogger fixtures
// both build on it.
class BasiRegistrazioni : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
    }
    QString Scrivi(const QString& relativo, const QByteArray& dati) {
        return ScriviContenuto(CartellaProgramma + relativo, dati);
    }
    // QDir::Hidden is needed to list names that begin with a dot. A file counts as temporary when
    // DestinazioneTemporaneo finds a destination in its name, so an empty result means that no
    // partial output stayed in the folder.
    QStringList Temporanei(const QString& cartella) const {
        QStringList nascosti;
        for (const QString& nome :
             QDir(cartella).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            if (!DestinazioneTemporaneo(nome).isEmpty())
                nascosti.append(nome);
        return nascosti;
    }
};

TEST_F(BasiRegistrazioni, UnioneSottoNomeTemporaneoEFileVecchioTenutoSeFallisce) {
    // The sources differ in letter and length, so one that is lost, doubled or out of place
    // changes the result, which must be 3000 + 2 + 5000 bytes.
    const QString a = Scrivi("a.bin", QByteArray(3000, 'a'));
    const QString b = Scrivi("b.bin", QByteArray("bb"));
    const QString c = Scrivi("c.bin", QByteArray(5000, 'c'));
    const QString unito = Scrivi("unito.bin", "vecchio");
    ASSERT_TRUE(UnisciFileBinari(unito, {a, b, c}));
    EXPECT_EQ(ContenutoFile(unito), QByteArray(3000, 'a') + "bb" + QByteArray(5000, 'c'));
    // A source that cannot be read, or a write that fails, keeps the old file whole.
    ASSERT_TRUE(SalvaRighe(unito, {"vecchio"}));
    // Read back from disk rather than written out here, so the comparison does not depend on the
    // line endings SalvaRighe uses.
    const QByteArray prima = ContenutoFile(unito);
    EXPECT_FALSE(UnisciFileBinari(unito, {a, CartellaProgramma + "manca.bin"}));
    EXPECT_EQ(ContenutoFile(unito), prima);
    // Both sources of the next join can be read, so its refusal has to come from the failing
    // write. The call with 0 ends the fault before the checks that follow.
    ProgrammaGuasto(1);
    EXPECT_FALSE(UnisciFileBinari(unito, {a, b}));
    ProgrammaGuasto(0);
    EXPECT_EQ(ContenutoFile(unito), prima);
    EXPECT_TRUE(Temporanei(CartellaProgramma).isEmpty());
}

TEST(NomeSenzaCartelle, RifiutaIPercorsi) {
    // A base name becomes a folder and the start of a file name, as in
    // ROMA/ROMA_20090305_08_3H.OEM. Both kinds of slash are therefore refused, and so is "..",
    // while an underscore is accepted.
    const std::pair<const char*, bool> casi[] = {{"ROMA", true},     {"BS1_2", true},
                                                 {"../ROMA", false}, {"RO/MA", false},
                                                 {"RO\\MA", false},  {"..", false}};
    for (const auto& [nome, atteso] : casi)
        EXPECT_EQ(NomeSenzaCartelle(nome), atteso) << nome;
}

// The bases' server: its datalogger folder with the base list and one folder per base.
class BasiDalServer : public BasiRegistrazioni {
  protected:
    void SetUp() override {
        BasiRegistrazioni::SetUp();
        Radice = CartellaProgramma + "Server/";
        ASSERT_TRUE(QDir().mkpath(Radice + "KtoWeb/DataLogger"));
        // The server has to be running before the settings are written, because its port is known
        // from the object and is then stored for the client to read.
        Server = std::make_unique<ServerFtp>(Radice);
        ASSERT_GT(Server->Porta(), 0);
        ASSERT_TRUE(ZovIni::HostBasi.Scrivi("127.0.0.1"));
        ASSERT_TRUE(ZovIni::PortaFtp.Scrivi(Server->Porta()));
        ASSERT_TRUE(ZovIni::UtenteFtp.Scrivi(ServerFtp::Utente));
        ASSERT_TRUE(ZovIni::PasswordFtp.Scrivi(ServerFtp::Password));
        ASSERT_TRUE(ZovIni::CartellaBasi.Scrivi("/KtoWeb/DataLogger/"));
        // Fields are separated by #: number, name, latitude, longitude, height, and further on the
        // masked password in the tenth place. The fourth base is really called "..", so refusing
        // it shows that the name itself is checked and not just its presence in the list.
        ScriviElenco({"1#ROMA#41.9#12.5#100#x#x#x#OEMV#" + MascheraTesto("Segreta", 1) + "#a#b",
                      "2#NAPOLI#40.8#14.2#50#x#x#x#SS2#" + MascheraTesto("n", 1),
                      "3#TORINO#45#7.6#200#x#x#x#OEMV", "4#..#45#7.6#200#x#x#x#OEMV"});
    }
    // The client is destroyed while its server still runs, and both are gone before the base
    // fixture cleans up. BasiRegistrazioni defines no TearDown, so the call goes directly to
    // TestConLavori.
    void TearDown() override {
        Basi.reset();
        Server.reset();
        TestConLavori::TearDown();
    }
    // Replaces the whole list on the server, so a test can call it again to change the bases set
    // up at the start.
    void ScriviElenco(const QStringList& righe) {
        Scrivi("Server/KtoWeb/DataLogger/BASI_Kto15.DAT", righe.join("\r\n").toLatin1() + "\r\n");
    }
    // An hourly file on the server, its bytes telling which it is.
    QByteArray Oraria(const QString& nome) {
        // The folder is the part of the name before the first underscore, so
        // ROMA_20090305_08_1.OEM goes into ROMA. Its 22 characters repeated 50 times make 1100
        // bytes, which are returned so that the caller can build the expected join from them.
        const QByteArray dati = nome.toLatin1().repeated(50);
        Scrivi("Server/KtoWeb/DataLogger/" + nome.section('_', 0, 0) + '/' + nome, dati);
        return dati;
    }
    // The base list is copied to the download folder while it is being used; the tests call this
    // to check that the copy is removed after successes and failures alike.
    bool ElencoLocaleRimasto() const {
        return QFile::exists(CartellaScaricoBasi() + "BASI_Kto15.DAT");
    }
    // Created on the first call, when SetUp has already stored host, port and login, and then
    // reused, so the later calls of a test run on the same object.
    ServerBasi& Connessione() {
        if (!Basi)
            Basi = std::make_unique<ServerBasi>();
        return *Basi;
    }

    QString Radice;
    std::unique_ptr<ServerFtp> Server;
    std::unique_ptr<ServerBasi> Basi;
};

TEST_F(BasiDalServer, DimensioneDiUnFileDelServer) {
    const QByteArray dati = Oraria("ROMA_20090305_08_1.OEM");
    EXPECT_EQ(Connessione().DimensioneFileServer("/KtoWeb/DataLogger/ROMA/ROMA_20090305_08_1.OEM"),
              dati.size());
    // A file that is not there gives -1, which cannot be mistaken for the size of an empty one.
    EXPECT_EQ(Connessione().DimensioneFileServer("/KtoWeb/DataLogger/ROMA/ROMA_20090305_08_2.OEM"),
              -1);
}

TEST_F(BasiDalServer, StazioneDellaPoligonaleScaricaLeOreEUnisce) {
    // Each call writes an hour on the server and returns its bytes, so the sum is also the
    // expected join, with the hours in order.
    const QByteArray attesoOem = Oraria("ROMA_20090305_08_1.OEM") +
                                 Oraria("ROMA_20090305_09_1.OEM") +
                                 Oraria("ROMA_20090305_10_1.OEM");
    Oraria("ROMA_20090305_08_2.OEM"); // the traverse always takes part 1
    const QByteArray attesoLog = Oraria("NAPOLI_20090305_08_1.LOG") +
                                 Oraria("NAPOLI_20090305_09_1.LOG") +
                                 Oraria("NAPOLI_20090305_10_1.LOG");
    struct Caso {
        QString Nome;
        QString NomeDopo;     // empty: the row stays as it was
        QString Unito;        // joined file's name in the base's folder
        QByteArray Contenuto; // of the joined file
        QStringList Messaggi;
    };
    const QString scarico = CartellaScaricoBasi();
    // The text after @ names the base and the text before it the station. Without an @ the station
    // name serves for both: " roma " is trimmed, matches ROMA whatever its case, and becomes
    // "roma@ROMA". In the joined name, 08_3H means three hours starting at 8.
    const QList<Caso> casi = {
        {"BS1@ROMA",
         "BS1@ROMA",
         "ROMA/ROMA_20090305_08_3H.OEM",
         attesoOem,
         {"Scarico della registrazione terminato!\n\nCreato il file: " + scarico +
          "ROMA/ROMA_20090305_08_3H.OEM"}},
        {" roma ",
         "roma@ROMA",
         "ROMA/ROMA_20090305_08_3H.OEM",
         attesoOem,
         {"Scarico della registrazione terminato!\n\nCreato il file: " + scarico +
          "ROMA/ROMA_20090305_08_3H.OEM"}},
        {"NAPOLI",
         "NAPOLI@NAPOLI",
         "NAPOLI/NAPOLI_20090305_08_3H.LOG",
         attesoLog,
         {"Scarico della registrazione terminato!\n\nCreato il file: " + scarico +
          "NAPOLI/NAPOLI_20090305_08_3H.LOG"}},
        {"TORINO", "", "", "", {"Registrazione non trovata sul server : TORINO_20090305_08_1.LOG"}},
        {"", "", "", "", {"La base deve avere un nome!"}},
        {"X@MILANO", "", "", "", {"Base MILANO non trovata sul server!"}},
        {"X@..", "", "", "", {"Nome della base non valido: .."}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Nome.toStdString());
        Ui.Messaggi.clear();
        // Two rows, with the call made on index 1, so the comparison with the saved traverse also
        // shows that row 0 was left alone.
        RighePoligonale righe(2, RigaPoligonaleVuota());
        righe[0][PolNome] = "PRINCIPALE";
        righe[1][PolNome] = caso.Nome;
        righe[1][PolFile] = "vecchio";
        const RighePoligonale prima = righe;
        const bool riuscito = ScaricaBaseStazione(
            Connessione(), "P1", righe, 1, [](int& a, int& m, int& g, int& o, int& n) {
                // Stands in for the date dialog: year, month, day, first hour and number of hours,
                // so 8 and 3 ask for the hours 08, 09 and 10. Returning true confirms them.
                std::tie(a, m, g, o, n) = std::tuple{2009, 3, 5, 8, 3};
                return true;
            });
        EXPECT_EQ(riuscito, !caso.NomeDopo.isEmpty());
        EXPECT_EQ(Testi(), caso.Messaggi);
        EXPECT_FALSE(ElencoLocaleRimasto());
        if (!riuscito) {
            // A failure has to leave the old file name in the row as well, not just the station
            // name.
            EXPECT_EQ(righe, prima);
            continue;
        }
        EXPECT_EQ(righe[1][PolNome], caso.NomeDopo);
        EXPECT_EQ(righe[1][PolFile], scarico + caso.Unito);
        EXPECT_EQ(ContenutoFile(scarico + caso.Unito), caso.Contenuto);
        EXPECT_EQ(CaricaPoligonale("P1"), righe); // the traverse was saved
    }
    EXPECT_TRUE(Temporanei(scarico + "ROMA").isEmpty());
}

TEST_F(BasiDalServer, DateAnnullateOServerSenzaElencoNonCambianoNulla) {
    RighePoligonale righe(1, RigaPoligonaleVuota());
    righe[0][PolNome] = "ROMA";
    const RighePoligonale prima = righe;
    // A callback that returns false is a cancelled dialog, so the call fails without any message.
    EXPECT_FALSE(ScaricaBaseStazione(Connessione(), "P1", righe, 0,
                                     [](int&, int&, int&, int&, int&) { return false; }));
    EXPECT_TRUE(Testi().isEmpty());
    // With the list gone from the server the failure is a real one, and this time it is reported.
    QFile::remove(Radice + "KtoWeb/DataLogger/BASI_Kto15.DAT");
    EXPECT_FALSE(ScaricaBaseStazione(Connessione(), "P1", righe, 0,
                                     [](int&, int&, int&, int&, int&) { return true; }));
    EXPECT_EQ(Testi(), (QStringList{"Si sono riscontrati problemi di collegamento al server",
                                    "Nessuna informazione trovata sul server!"}));
    EXPECT_EQ(righe, prima);
    // Neither attempt may save: the traverse store must not even have been created.
    EXPECT_FALSE(QFile::exists(FileStorePoligonali()));
}

// A rover recording at Rome from `inizio` to `fine`, and its base 1,000 m north of it in its
// UTM zone (PROJ's numbers) in the server's list.
class BaseDellaRover : public BasiDalServer {
  protected:
    QString Rover(const QDateTime& inizio, const QDateTime& fine) {
        // Three fixes at one position, 100 m high: the start, a minute later and the end. The
        // times of the first and last are what the hour selection depends on.
        const QString rover =
            Scrivi("Rilievo/ROVER1.OEM",
                   RegistrazioneOEMProva({inizio, inizio.addSecs(60), fine}, 41.9, 12.5, 100));
        // The shift is made in projected metres and converted back, since a fixed step in latitude
        // would only approximate 1000 m. Cs2cs takes and returns longitude first.
        const std::vector<double> utm =
            Cs2cs({"+proj=longlat", "+datum=WGS84", "+to", "+proj=utm", "+zone=33", "+datum=WGS84"},
                  12.5, 41.9, 0);
        const std::vector<double> base =
            Cs2cs({"+proj=utm", "+zone=33", "+datum=WGS84", "+to", "+proj=longlat", "+datum=WGS84"},
                  utm.at(0), utm.at(1) + 1000, 0);
        // The list wants latitude before longitude, hence at(1) ahead of at(0). The height of 130
        // against the rover's 100 gives the 30 m difference in the final message.
        ScriviElenco({QStringLiteral("1#ROMA#%1#%2#130#x#x#x#OEMV#%3")
                          .arg(base.at(1), 0, 'f', 9)
                          .arg(base.at(0), 0, 'f', 9)
                          .arg(MascheraTesto("Segreta", 1))});
        return rover;
    }
};

TEST_F(BaseDellaRover, OreDellaRoverUniteAccantoAllaRover) {
    // Hour 08 has three parts on the server and the expected join takes the third, the highest
    // number, unlike the traverse download. Hour 11 is there to show that nothing after the
    // rover's end at 10:20 is added.
    Oraria("ROMA_20090305_08_1.OEM");
    Oraria("ROMA_20090305_08_2.OEM");
    const QByteArray atteso = Oraria("ROMA_20090305_08_3.OEM") + Oraria("ROMA_20090305_09_1.OEM") +
                              Oraria("ROMA_20090305_10_1.OEM");
    Oraria("ROMA_20090305_11_1.OEM");
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 8, 10), MomentoUtc(2009, 3, 5, 10, 20));
    // Stored in lower case with blanks around it, and it still matches "Segreta", because the
    // comparison ignores case and outer blanks.
    ASSERT_TRUE(ZovIni::PasswordBase.Scrivi(" segreta ", ParteIni("ROMA")));
    // Fields of the cell are separated by §. The download replaces the first two, name and file,
    // and must carry the others over unchanged.
    QString base = "ROMA_20090101_07_2H@ROMA§vecchio§P§STAZ§1.50§1§";
    Ui.RisposteValori.enqueue(QStringList{"roma"});
    ASSERT_TRUE(ScaricaBaseRover(Connessione(), base, "ROVER1§" + rover + "§"));
    const QString copia = CartellaProgramma + "Rilievo/ROMA_20090305_08_3H.OEM";
    EXPECT_EQ(base, "ROMA_20090305_08_3H@ROMA§" + copia + "§P§STAZ§1.50§1§");
    EXPECT_EQ(ContenutoFile(copia), atteso);
    EXPECT_EQ(Ui.FinestreValori.size(), 1); // the stored password asked nothing
    EXPECT_EQ(Ui.FinestreValori[0].Valori, QStringList{"ROMA"});
    EXPECT_EQ(Testi(),
              QStringList{"Scarico e creazione della base terminato!\n\nCreato il file: " + copia +
                          "\n\nDistanza approssimativa base-rover: 1000 m.\nDislivello "
                          "approssimativo base-rover: 30 m."});
    EXPECT_FALSE(ElencoLocaleRimasto());
    EXPECT_TRUE(Temporanei(CartellaProgramma + "Rilievo").isEmpty());
}

TEST_F(BaseDellaRover, RoverDentroUnOraPrendeUnaSolaOra) {
    const QByteArray atteso = Oraria("ROMA_20090305_09_1.OEM");
    Oraria("ROMA_20090305_10_1.OEM");
    // From 9:05 to 9:50 the rover stays within one hour, so the name ends in 09_1H and the 10
    // o'clock file on the server is not used.
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 9, 5), MomentoUtc(2009, 3, 5, 9, 50));
    QString base = "STAZ@ROMA";
    // Answers are taken in the order they are queued: first the name of the base, then its
    // password, which is not stored in this test.
    Ui.RisposteValori.enqueue(QStringList{"ROMA"});
    Ui.RisposteValori.enqueue(QStringList{"Segreta"});
    ASSERT_TRUE(ScaricaBaseRover(Connessione(), base, "R§" + rover));
    EXPECT_EQ(ContenutoFile(CartellaProgramma + "Rilievo/ROMA_20090305_09_1H.OEM"), atteso);
    // The cell had no § at all, so the fields after the file are filled with defaults.
    EXPECT_TRUE(base.startsWith("ROMA_20090305_09_1H@ROMA§"));
    EXPECT_TRUE(base.endsWith("§§AUTO§0.00§§"));
    EXPECT_EQ(Ui.FinestreValori.value(0).Valori, QStringList{"ROMA"}); // the name proposed
}

TEST_F(BaseDellaRover, PasswordDellaBase) {
    Oraria("ROMA_20090305_09_1.OEM");
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 9, 5), MomentoUtc(2009, 3, 5, 9, 50));
    // A stored password that does not match is no failure by itself; it leads to the question, and
    // the answer decides. MemorizzataDopo shows that the setting then holds the trimmed text that
    // was last tried.
    struct Caso {
        const char* Memorizzata;
        std::optional<QString> Risposta; // nullopt: no question expected
        bool Accettata;
        const char* MemorizzataDopo;
    };
    const Caso casi[] = {
        {"segreta ", std::nullopt, true, "segreta"},
        {"", "Segreta", true, "Segreta"},
        {"vecchia", "sbagliata", false, "sbagliata"},
        {"sbagliata", " SEGRETA", true, "SEGRETA"},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Memorizzata);
        Ui.Messaggi.clear();
        Ui.FinestreValori.clear();
        ASSERT_TRUE(ZovIni::PasswordBase.Scrivi(caso.Memorizzata, ParteIni("ROMA")));
        Ui.RisposteValori.enqueue(QStringList{"ROMA"});
        if (caso.Risposta)
            Ui.RisposteValori.enqueue(QStringList{*caso.Risposta});
        QString base;
        EXPECT_EQ(ScaricaBaseRover(Connessione(), base, "R§" + rover), caso.Accettata);
        // One window asks for the name, and a second one appears when the stored password does not
        // do.
        EXPECT_EQ(Ui.FinestreValori.size(), caso.Risposta ? 2 : 1);
        EXPECT_EQ(ZovIni::PasswordBase.Valore(ParteIni("ROMA")), caso.MemorizzataDopo);
        if (!caso.Accettata) {
            EXPECT_EQ(Testi(), QStringList{"La password inserita non è corretta!\n\nReinsere o "
                                           "richiedere alla Kto la password per accedere alla "
                                           "base"});
            EXPECT_TRUE(base.isEmpty());
        }
        // The typed password is never shown back.
        for (const QString& testo : Testi())
            EXPECT_FALSE(testo.contains(caso.Risposta.value_or("segreta"), Qt::CaseInsensitive));
    }
    // A list line without a password field expects an empty one: only blanks pass.
    ScriviElenco({"1#ROMA#41.9#12.5#130#x#x#x#OEMV"});
    // The setting still holds "SEGRETA" from the last case above, which does not match this list
    // line, so the password is asked in both rounds.
    for (const auto& [risposta, accettata] :
         {std::pair<QString, bool>{"x", false}, std::pair<QString, bool>{"   ", true}}) {
        Ui.RisposteValori.enqueue(QStringList{"ROMA"});
        Ui.RisposteValori.enqueue(QStringList{risposta});
        QString base;
        EXPECT_EQ(ScaricaBaseRover(Connessione(), base, "R§" + rover), accettata);
    }
}

TEST_F(BaseDellaRover, RoverEBasiChePortanoAUnMessaggio) {
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 9, 5), MomentoUtc(2009, 3, 5, 9, 50));
    // 500 equal bytes form no recording, so the file exists but yields neither times nor a
    // position.
    const QString vuota = Scrivi("Rilievo/VUOTA.OEM", QByteArray(500, '\x11'));
    ASSERT_TRUE(ZovIni::PasswordBase.Scrivi("Segreta", ParteIni("ROMA")));
    struct Caso {
        QString Rover;
        QStringList Nomi; // the names typed
        QStringList Messaggi;
    };
    // The first two cases fail on the rover file before any name is asked, so they queue no
    // answer. In the last one the base is in the list but no hourly file was written for it on the
    // server.
    const QList<Caso> casi = {
        {"", {}, {"E' necessario specificare il file della rover"}},
        {"R§/non/esiste.OEM", {}, {"Il file della rover /non/esiste.OEM non esiste!"}},
        {"R§" + vuota,
         {"ROMA"},
         {"Non è possibile ricavare informazioni dal file della rover " + vuota}},
        {"R§" + rover,
         {"MILANO"},
         {"Base non trovata: MILANO\n\nContattare la Kto per la creazione di una nuova base"}},
        {"R§" + rover, {"RO/MA"}, {"Nome della base non valido: RO/MA"}},
        {"R§" + rover, {""}, {}},
        {"R§" + rover, {"ROMA"}, {"Registrazione non trovata sul server : ROMA_20090305_09_1.LOG"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.Rover.toStdString());
        Ui.Messaggi.clear();
        for (const QString& nome : caso.Nomi)
            Ui.RisposteValori.enqueue(QStringList{nome});
        // A filled cell, so that the check below can show that a failed download leaves both name
        // and file as they were.
        QString base = "B§f§";
        EXPECT_FALSE(ScaricaBaseRover(Connessione(), base, caso.Rover));
        EXPECT_EQ(Testi(), caso.Messaggi);
        EXPECT_EQ(base, "B§f§");
        EXPECT_FALSE(ElencoLocaleRimasto());
    }
}

// A datalogger folder: descriptions and recordings of the customer's own base.
class BaseDalDatalogger : public BasiRegistrazioni {
  protected:
    QString Cartella() const { return CartellaProgramma + "Datalogger/"; }
    QString Rover(const QDateTime& inizio, const QDateTime& fine) {
        return Scrivi("Rilievo/ROVER1.OEM", RegistrazioneOEMProva({inizio, fine}));
    }
    // Hourly parts from 10 h, each with fixes at its start and its end.
    QList<QByteArray> PartiOrarie(const QString& nome, int parti) {
        // Part n starts at 9 + n hours and lasts 3599 seconds, so part 1 runs from 10:00:00 to
        // 10:59:59 and the next begins one second later. Part n is returned at index n - 1.
        QList<QByteArray> dati;
        for (int n = 1; n <= parti; ++n) {
            const QDateTime da = MomentoUtc(2009, 3, 5, 9 + n, 0);
            dati.append(RegistrazioneOEMProva({da, da.addSecs(3599)}));
            Scrivi("Datalogger/" + nome + '_' + QString::number(n) + ".OEM", dati.last());
        }
        return dati;
    }
    // The chosen folder is queued first because the call asks for it straight away through the
    // test interface.
    bool Carica(QString& base, const QString& rover) {
        Ui.FileScelti.enqueue(Cartella());
        return CaricaBaseDatalogger(base, "R§" + rover + "§");
    }
};

TEST_F(BaseDalDatalogger, PartiOrarieCheCopronoLaRoverUnite) {
    // The four parts start at 10, 11, 12 and 13. A rover from 11:20 to 12:40 needs parts 2 and 3,
    // which are indexes 1 and 2 here and give the name DL01_2TO3.
    const QList<QByteArray> parti = PartiOrarie("DL01", 4);
    // Reg=RegOra marks a recording split into numbered hourly files; the descriptions without it,
    // further down, go with a single file of the same name.
    Scrivi("Datalogger/DL01.INI", "[SEZIONE]\r\nReg=RegOra\r\nModelloGPS=1\r\n");
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 11, 20), MomentoUtc(2009, 3, 5, 12, 40));
    ASSERT_TRUE(ZovIni::CartellaDatalogger.Scrivi("/iniziale"));
    QString base = "B§f§P§STAZ§1.2§1§";
    ASSERT_TRUE(Carica(base, rover));
    const QString unito = CartellaProgramma + "Rilievo/DL01_2TO3.OEM";
    EXPECT_EQ(ContenutoFile(unito), parti[1] + parti[2]);
    EXPECT_EQ(base, "DL01_2TO3§" + unito + "§P§STAZ§1.2§1§");
    EXPECT_EQ(Testi(), QStringList{"Creazione della base terminata!\n\nCreato il file: " + unito +
                                   "\n\nFile uniti: 2"});
    // The folder dialog opens on the stored folder, and the one chosen is then stored in its
    // place.
    EXPECT_EQ(Ui.CartelleChieste.value(0).value(1), "/iniziale");
    EXPECT_EQ(ZovIni::CartellaDatalogger.Valore(), Cartella());
    // The description was completed for later searches.
    const FileIni ini(Cartella() + "DL01.INI");
    // The span covers the whole recording, from the start of part 1 to the end of part 4, and not
    // just the two parts that were joined.
    EXPECT_EQ(ini.LeggiTesto("INFO", "StartDate"), "20090305");
    EXPECT_EQ(ini.LeggiTesto("INFO", "StartHour"), "100000");
    EXPECT_EQ(ini.LeggiTesto("INFO", "EndHour"), "135959");
    EXPECT_EQ(ini.LeggiTesto("INFO", "Part"), "4");
}

// The description completed byte for byte as the logger's own tools read it: the span and
// the parts in a section of their own after the logger's.
TEST_F(BaseDalDatalogger, DescrizioneCompletataNelSuoOrdine) {
    PartiOrarie("DL01", 2);
    Scrivi("Datalogger/DL01.INI", "[SEZIONE]\r\nReg=RegOra\r\nModelloGPS=1\r\n");
    // This rover needs part 1 alone, yet the completed description must end at 11:59:59 and count
    // two parts.
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 10, 20), MomentoUtc(2009, 3, 5, 10, 40));
    QString base = "B§f§";
    ASSERT_TRUE(Carica(base, rover));
    // Compared as raw bytes, so the order of the keys, the CRLF line ends and the blank line
    // before the new section are all fixed by this check.
    EXPECT_EQ(ContenutoFile(Cartella() + "DL01.INI"),
              "[SEZIONE]\r\nReg=RegOra\r\nModelloGPS=1\r\n\r\n[INFO]\r\nStartDate=20090305\r\n"
              "StartHour=100000\r\nEndDate=20090305\r\nEndHour=115959\r\nPart=2\r\n");
}

TEST_F(BaseDalDatalogger, FileUnicoCopreLaRoverConUnMinutoDiMargine) {
    // The base may start up to a minute after the rover: 30 seconds late is accepted, 120 is not.
    struct Caso {
        int RitardoS; // of the base's start after the rover's
        bool Coperta;
    };
    for (const Caso caso : {Caso{30, true}, Caso{120, false}}) {
        SCOPED_TRACE(caso.RitardoS);
        Ui.Messaggi.clear();
        // Each round starts from an empty folder, so files left by the earlier round cannot affect
        // it.
        QDir(Cartella()).removeRecursively();
        const QDateTime inizio = MomentoUtc(2009, 3, 5, 10, 5);
        // The recording lasts until 11:00, beyond the rover's end at 10:50, so the late start
        // alone decides the result.
        const QByteArray dati =
            RegistrazioneOEMProva({inizio.addSecs(caso.RitardoS), MomentoUtc(2009, 3, 5, 11, 0)});
        Scrivi("Datalogger/DL02.OEM", dati);
        Scrivi("Datalogger/DL02.INI", "[SEZIONE]\r\nModelloGPS=1\r\n");
        const QString rover = Rover(inizio, MomentoUtc(2009, 3, 5, 10, 50));
        QString base = "B§f§";
        EXPECT_EQ(Carica(base, rover), caso.Coperta);
        // A recording in a single file has no part numbers to put in the name, so its copy ends in
        // _BASE.
        const QString unito = CartellaProgramma + "Rilievo/DL02_BASE.OEM";
        if (caso.Coperta) {
            EXPECT_EQ(ContenutoFile(unito), dati);
            EXPECT_EQ(Testi(), QStringList{"Creazione della base terminata!\n\nCreato il file: " +
                                           unito + "\n\nFile uniti: 1"});
        } else {
            EXPECT_EQ(base, "B§f§");
            EXPECT_EQ(Testi(),
                      QStringList{"Nessuna registrazione della base è compatibile con la rover!"});
        }
    }
}

TEST_F(BaseDalDatalogger, CartelleEDescrizioniRifiutate) {
    const QString rover = Rover(MomentoUtc(2009, 3, 5, 10, 5), MomentoUtc(2009, 3, 5, 10, 50));
    struct Caso {
        QStringList File; // written in the folder
        QStringList Messaggi;
    };
    // A folder needs both a description and a recording to pass the first check. The last case has
    // both, but under different names, so the search goes on, reports the missing DL01.OEM and
    // ends with nothing that fits the rover.
    const QList<Caso> casi = {
        {{"DL01_1.OEM"}, {"Formato dei file non compatibili in " + Cartella()}},
        {{"DL01.INI"}, {"Formato dei file non compatibili in " + Cartella()}},
        // A description whose recording is missing is told and skipped.
        {{"DL01.INI", "ALTRO.OEM"},
         {"Attenzione! File mancante nella cartella di NBDataLogger: " + Cartella() + "DL01.OEM",
          "Nessuna registrazione della base è compatibile con la rover!"}},
    };
    for (const Caso& caso : casi) {
        Ui.Messaggi.clear();
        QDir(Cartella()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Cartella()));
        for (const QString& nome : caso.File)
            Scrivi("Datalogger/" + nome, nome.endsWith("INI")
                                             ? QByteArray("[SEZIONE]\r\nModelloGPS=1\r\n")
                                             : QByteArray(10, '\x01'));
        QString base = "B§f§";
        EXPECT_FALSE(Carica(base, rover));
        EXPECT_EQ(Testi(), caso.Messaggi);
        EXPECT_EQ(base, "B§f§");
    }
    // [INFO] values that do not read are filled in again from the recording.
    Ui.Messaggi.clear();
    QDir(Cartella()).removeRecursively();
    // From 10:00 to 11:00 the recording covers the rover's 10:05 to 10:50, so success depends on
    // replacing the unreadable dates and hours with the real ones.
    const QByteArray dati =
        RegistrazioneOEMProva({MomentoUtc(2009, 3, 5, 10, 0), MomentoUtc(2009, 3, 5, 11, 0)});
    Scrivi("Datalogger/DL03.OEM", dati);
    Scrivi("Datalogger/DL03.INI", "[SEZIONE]\r\nModelloGPS=1\r\n[INFO]\r\nStartDate=abc\r\n"
                                  "StartHour=1\r\nEndDate=x\r\nEndHour=y\r\n");
    QString base;
    EXPECT_TRUE(Carica(base, rover));
    EXPECT_EQ(FileIni(Cartella() + "DL03.INI").LeggiTesto("INFO", "StartDate"), "20090305");
    // No folder chosen: nothing at all.
    Ui.Messaggi.clear();
    // No folder has been queued this time, which the call sees as a cancelled choice.
    EXPECT_FALSE(CaricaBaseDatalogger(base, "R§" + rover));
    EXPECT_TRUE(Testi().isEmpty());
}

} // namespace
