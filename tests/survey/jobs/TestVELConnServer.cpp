// The connection to the exchange server, against a real FTP server on loopback serving a
// folder the test writes.
#include "survey/jobs/VELConnServer.h"

#include "support/LavoroVuoto.h"
#include "support/ServerFtp.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Radice is the folder served over FTP and Locale the client's side, both under the program's
// folder, so a test can check the two ends of a transfer straight on disk. Each test starts its
// own ServerFtp and passes its port through the settings with Imposta before it creates the
// TConnServer.
class ConnessioneServer : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        // The paths end with a slash because file names are appended to them directly.
        Radice = CartellaProgramma + "Server/";
        ScriviContenuto(Radice + "a/b/C.TXT", "sul server");
        ScriviContenuto(Radice + "a/b/altro.dat", "altro");
        Locale = CartellaProgramma + "Locale/";
    }
    void TearDown() override {
        // The limit is a global; putting it back here also covers a test that an assertion stops
        // halfway.
        LimiteElencoServerMs = LimiteElencoServerPredefinito;
        TestConLavori::TearDown();
    }
    // ASSERT_TRUE needs a void function and leaves only this one: after a failed write the calling
    // test is marked as failed but goes on.
    static void Imposta(int porta, const QString& password) {
        ASSERT_TRUE(ZovIni::HostFtp.Scrivi("127.0.0.1"));
        ASSERT_TRUE(ZovIni::PortaFtp.Scrivi(porta));
        ASSERT_TRUE(ZovIni::UtenteFtp.Scrivi(ServerFtp::Utente));
        ASSERT_TRUE(ZovIni::PasswordFtp.Scrivi(password));
    }
    QString Radice, Locale;
};

// One connection serves the whole table, failures included, so an operation that fails must leave
// it usable for the next.
TEST_F(ConnessioneServer, OgniOperazioneRispondeComeIlServerLaFa) {
    const ServerFtp server(Radice);
    ASSERT_GT(server.Porta(), 0);
    Imposta(server.Porta(), ServerFtp::Password);
    ScriviContenuto(Locale + "c.txt", "locale");
    ScriviContenuto(Locale + "nuovo.txt", "nuovo");
    TConnServer conn;
    // The order of the cases matters, since each works on what the earlier ones left. c.txt stays
    // "locale" through two refused downloads and becomes "sul server" with the third. C.TXT has to
    // be downloaded before an upload turns it into "nuovo". The upload of /a/n.txt is what the
    // failed removal of /a/ checks afterwards, and it is deleted later on. A download creates the
    // missing local folders x/y, while an upload into the missing /zz fails and does not create
    // it.
    const struct {
        const char* Cosa;
        // The lambdas capture conn by reference and run in the loop below, not while the table is
        // built.
        std::function<bool()> Operazione;
        bool Atteso;
        QString File; // after the operation, with this content ("" = missing)
        QByteArray Contenuto;
    } casi[] = {
        {"esiste, lettere diverse", [&] { return conn.Esiste("/a/b/c.txt"); }, true, {}, {}},
        {"non esiste", [&] { return conn.Esiste("/a/b/d.txt"); }, false, {}, {}},
        {"cartella mancante", [&] { return conn.Esiste("/zz/c.txt"); }, false, {}, {}},
        {"scarica senza sovrascrivere",
         [&] { return conn.Scarica("/a/b/C.TXT", Locale + "c.txt", false); }, false,
         Locale + "c.txt", "locale"},
        {"scarica un file mancante",
         [&] { return conn.Scarica("/a/b/manca.txt", Locale + "c.txt", true); }, false,
         Locale + "c.txt", "locale"},
        {"scarica sovrascrivendo",
         [&] { return conn.Scarica("/a/b/C.TXT", Locale + "c.txt", true); }, true, Locale + "c.txt",
         "sul server"},
        {"scarica in una cartella nuova",
         [&] { return conn.Scarica("/a/b/altro.dat", Locale + "x/y/altro.dat", false); }, true,
         Locale + "x/y/altro.dat", "altro"},
        {"invia senza sovrascrivere",
         [&] { return conn.Invia(Locale + "nuovo.txt", "/a/b/C.TXT", false); }, false,
         Radice + "a/b/C.TXT", "sul server"},
        {"invia un file nuovo", [&] { return conn.Invia(Locale + "nuovo.txt", "/a/n.txt", false); },
         true, Radice + "a/n.txt", "nuovo"},
        {"invia sovrascrivendo",
         [&] { return conn.Invia(Locale + "nuovo.txt", "/a/b/C.TXT", true); }, true,
         Radice + "a/b/C.TXT", "nuovo"},
        {"invia in una cartella mancante",
         [&] { return conn.Invia(Locale + "nuovo.txt", "/zz/n.txt", true); }, false,
         Radice + "zz/n.txt", ""},
        {"crea cartella", [&] { return conn.CreaCartella("/a/nuova/"); }, true, {}, {}},
        {"crea una cartella che c'e'",
         [&] { return conn.CreaCartella("/a/nuova/"); },
         false,
         {},
         {}},
        {"elimina una cartella non vuota", [&] { return conn.EliminaCartella("/a/"); }, false,
         Radice + "a/n.txt", "nuovo"},
        {"elimina file", [&] { return conn.EliminaFile("/a/n.txt"); }, true, Radice + "a/n.txt",
         ""},
        {"elimina un file mancante", [&] { return conn.EliminaFile("/a/n.txt"); }, false, {}, {}},
        {"elimina cartella", [&] { return conn.EliminaCartella("/a/nuova/"); }, true, {}, {}},
    };
    for (const auto& caso : casi) {
        EXPECT_EQ(caso.Operazione(), caso.Atteso)
            << caso.Cosa << ": " << conn.Errore().toStdString();
        // The error text is empty exactly when the operation succeeded, so a success also clears
        // what an earlier failure left. Esiste with answer false counts as a failure here and has
        // a text.
        EXPECT_EQ(conn.Errore().isEmpty(), caso.Atteso) << caso.Cosa;
        if (!caso.File.isEmpty()) {
            // An empty expected content stands for a file that must not exist; the next check then
            // expects empty content for the missing file as well.
            EXPECT_EQ(QFile::exists(caso.File), !caso.Contenuto.isEmpty()) << caso.Cosa;
            EXPECT_EQ(ContenutoFile(caso.File), caso.Contenuto) << caso.Cosa;
        }
    }
    // The folder was created, refused a second time and removed by the last case.
    EXPECT_FALSE(QDir(Radice + "a/nuova").exists());
    QStringList nomi;
    EXPECT_FALSE(conn.ElencaCartella("/zz/", nomi));
    EXPECT_EQ(conn.Errore(), "Cartella /zz/ non trovata sul server");
    ASSERT_TRUE(conn.ElencaCartella("/a/b/", nomi));
    // The order of a server's listing is not relied upon. The sort minds case, so the capital of
    // C.TXT puts it before altro.dat.
    nomi.sort();
    EXPECT_EQ(nomi, (QStringList{"C.TXT", "altro.dat"}));
    // No temporary of a download stays behind, and nothing was shown.
    EXPECT_EQ(QDir(Locale).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"c.txt", "nuovo.txt"}));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

// Whatever operation meets the failed connection, the answer is false with the same text, so the
// cause is reported and not the operation that ran into it.
TEST_F(ConnessioneServer, UnServerCheNonRispondeOCheRifiutaLAccessoFallisceOgniOperazione) {
    const ServerFtp server(Radice);
    ASSERT_GT(server.Porta(), 0);
    ScriviContenuto(Locale + "c.txt", "locale");
    // The first case reaches the server and is turned away at the login; the second finds nobody
    // listening. The texts keep the two causes apart.
    const struct {
        int Porta;
        const char* Password;
        QString Errore;
    } casi[] = {
        {server.Porta(), "sbagliata",
         QString("Accesso al server FTP 127.0.0.1:%1 negato: nome utente o password errati")
             .arg(server.Porta())},
        // Nothing listens on port 1 of the loopback.
        {1, ServerFtp::Password, "Server FTP 127.0.0.1:1 non raggiungibile"},
    };
    for (const auto& caso : casi) {
        Imposta(caso.Porta, caso.Password);
        // A new client for each case, created after Imposta has written the port and password it
        // is to use.
        TConnServer conn;
        QStringList nomi;
        const std::function<bool()> operazioni[] = {
            [&] { return conn.Connetti(); },
            [&] { return conn.ElencaCartella("/a/b/", nomi); },
            [&] { return conn.Esiste("/a/b/C.TXT"); },
            [&] { return conn.CreaCartella("/n/"); },
            [&] { return conn.EliminaFile("/a/b/C.TXT"); },
            [&] { return conn.EliminaCartella("/a/"); },
            [&] { return conn.Scarica("/a/b/C.TXT", Locale + "c.txt", true); },
            [&] { return conn.Invia(Locale + "c.txt", "/a/b/C.TXT", true); },
        };
        // The operations share one client, so a failed attempt must not leave it believing that it
        // is connected.
        for (const auto& operazione : operazioni) {
            EXPECT_FALSE(operazione());
            EXPECT_EQ(conn.Errore(), caso.Errore);
        }
        // Download and upload were asked to overwrite, and deletions were tried too: both files
        // must still hold their first content.
        EXPECT_EQ(ContenutoFile(Locale + "c.txt"), "locale");
        EXPECT_EQ(ContenutoFile(Radice + "a/b/C.TXT"), "sul server");
        EXPECT_FALSE(QDir(Radice + "n").exists());
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(ConnessioneServer, UnElencoCheNonArrivaFallisceEIlSeguenteRiconnette) {
    // With true the server leaves the first listing unanswered and serves the following one.
    const ServerFtp server(Radice, true);
    ASSERT_GT(server.Porta(), 0);
    Imposta(server.Porta(), ServerFtp::Password);
    TConnServer conn;
    // The bound shortened for the listing that gets no answer, then back to its default.
    LimiteElencoServerMs = 1000;
    // Esiste depends on a folder listing, so it is stopped by LimiteElencoServerMs, here after one
    // second.
    EXPECT_FALSE(conn.Esiste("/a/b/C.TXT"));
    EXPECT_EQ(conn.Errore(), "Il server FTP 127.0.0.1:" + QString::number(server.Porta()) +
                                 " non ha risposto in tempo");
    LimiteElencoServerMs = LimiteElencoServerPredefinito;
    // The same client object again, with no explicit call to Connetti: the operation has to
    // restore the connection by itself.
    EXPECT_TRUE(conn.Esiste("/a/b/C.TXT")) << conn.Errore().toStdString();
}

} // namespace
