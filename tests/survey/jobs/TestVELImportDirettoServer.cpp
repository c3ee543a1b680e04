// The exchange of jobs through a group's folder, against a real FTP server on loopback serving
// a folder the test writes; tables are read back with python3-dbfread.
#include "survey/jobs/VELImportDirettoServer.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "platform/Tabella.h"
#include "support/LavoroVuoto.h"
#include "support/LettoreDbf.h"
#include "support/ServerFtp.h"
#include "survey/jobs/VELConnServer.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>

namespace {

// The files of a folder (not hidden) with their bytes.
QMap<QString, QByteArray> FileDellaCartella(const QString& cartella) {
    // The map is keyed by bare file name and holds whole contents, so comparing two maps checks
    // names and bytes together. Hidden entries are listed as well, so a dot file left behind by an
    // upload makes the comparison fail. Subfolders are not listed.
    QMap<QString, QByteArray> file;
    for (const QString& nome : QDir(cartella).entryList(QDir::Files | QDir::Hidden))
        file[nome] = ContenutoFile(cartella + '/' + nome);
    return file;
}

// Fixture with one local job, ALFA, and a folder that plays the server's disk. Tests write under
// Radice directly, start a ServerFtp on it, call Collega, then build a ScambioLavoriServer for a
// group. What an exchange did is then read from the disk on both sides, not through the class
// under test.
class ScambioServer : public TestConLavori {
  protected:
    // Group G1 exists from the start but is empty. Job folders inside it are made by the single
    // tests or by the upload.
    void SetUp() override {
        TestConLavori::SetUp();
        CopiaStruttura();
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        CreaLavoroCorrente("ALFA");
        Radice = CartellaProgramma + "Server/";
        ASSERT_TRUE(QDir().mkpath(Radice + "G1"));
    }
    // FileIdentitaMacchina is a global that CodiceDellaMacchina points at a file of its own.
    // Without putting the default back, later tests in the same process would read a path from a
    // finished test.
    void TearDown() override {
        FileIdentitaMacchina = QString::fromLatin1(FileIdentitaPredefinito);
        TestConLavori::TearDown();
    }
    // Writes the connection settings for the running server, so the tests call it before they
    // build a ScambioLavoriServer. A failed ASSERT here leaves this helper but not the calling
    // test, which goes on and fails at its first exchange.
    void Collega(const ServerFtp& server) {
        ASSERT_GT(server.Porta(), 0);
        ASSERT_TRUE(ZovIni::HostFtp.Scrivi("127.0.0.1"));
        ASSERT_TRUE(ZovIni::PortaFtp.Scrivi(server.Porta()));
        ASSERT_TRUE(ZovIni::UtenteFtp.Scrivi(ServerFtp::Utente));
        ASSERT_TRUE(ZovIni::PasswordFtp.Scrivi(ServerFtp::Password));
    }
    // The job's files (FileDelLavoro) by name.
    static QMap<QString, QByteArray> FileLavoro(const QString& lavoro) {
        // Folders are stripped from the keys so that the result can be compared with, or copied
        // into, a job's folder on the server.
        QMap<QString, QByteArray> file;
        for (const QString& percorso : FileDelLavoro(lavoro))
            file[QFileInfo(percorso).fileName()] = ContenutoFile(percorso);
        return file;
    }
    // What the temporary folder holds, hidden files and folders included.
    // What the temporary folder holds, but the mark a running program keeps there.
    static QStringList Temporanei() {
        QStringList voci = QDir(StatoCAD.CartellaTemporanea)
                               .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Both ends of the name must match. Any other hidden entry stays in the list and breaks
        // the comparisons made before and after a download.
        voci.removeIf(
            [](const QString& voce) { return voce.startsWith(".zov-") && voce.endsWith(".lck"); });
        return voci;
    }
    // Ends with a slash, so group and job names are appended to it directly.
    QString Radice;
};

TEST_F(ScambioServer, CodiceDellaMacchina) {
    // The code is the first eight hexadecimal digits read as an unsigned 32-bit number and written
    // in decimal: 1234abcd gives 305441741, and ffffffff gives 4294967295, which a signed int
    // could not hold. Leading zeros vanish, so 00000001 gives 1. A non-hexadecimal character among
    // the eight, fewer than eight digits or no file give an empty code.
    const struct {
        const char* Identita; // nullptr: no file
        const char* Codice;
    } casi[] = {{"1234abcd9f0e4c7d8a6b5c4d3e2f1a0b\n", "305441741"},
                {"ffffffff00000000000000000000000\n", "4294967295"},
                {"00000001", "1"},
                {"12x4abcd9f0e", ""},
                {"1234", ""},
                {nullptr, ""}};
    for (const auto& caso : casi) {
        FileIdentitaMacchina = CartellaProgramma + "machine-id";
        // Removed before each case, or the one without a file would read the identity written by
        // the case before it.
        QFile::remove(FileIdentitaMacchina);
        if (caso.Identita)
            ScriviContenuto(FileIdentitaMacchina, caso.Identita);
        EXPECT_EQ(CodiceMacchina(), caso.Codice) << (caso.Identita ? caso.Identita : "-");
    }
}

TEST_F(ScambioServer, IlGruppoDiUnCodice) {
    const QString lista = CartellaProgramma + "VelmarCMList.INI";
    // Code 111 may appear once as M_ and once as T_ inside one section. Found in two sections, or
    // twice under M_ in the same one, it is ambiguous and gives no group. Keys with another prefix
    // do not count, and the code must match whole: 1111 is not 111.
    const struct {
        const char* Contenuto; // nullptr: no list
        const char* Gruppo;
    } casi[] = {
        {"[G1]\r\nM_1=Ufficio;111\r\nT_1=Campo;111\r\n", "G1"},
        {"[G1]\r\nT_1=Campo;111\r\n[G2]\r\nM_1=Altro;222\r\n", "G1"},
        {"[G1]\r\nM_1=Ufficio;111\r\n[G2]\r\nT_1=Campo;111\r\n", ""},
        {"[G1]\r\nM_1=Ufficio;111\r\n[G2]\r\nM_1=Altro;111\r\n", ""},
        {"[G1]\r\nM_1=Ufficio;111\r\nM_2=Altro;111\r\n", ""},
        {"[G1]\r\nX_1=Ufficio;111\r\nM_1=Altro;1111\r\n", ""},
        {"\x01\xff[[[;111\r\n=;=\r\n", ""},
        {nullptr, ""},
    };
    for (const auto& caso : casi) {
        // The list of the previous case must go, otherwise the last case would still find one.
        QFile::remove(lista);
        if (caso.Contenuto)
            ScriviContenuto(lista, caso.Contenuto);
        EXPECT_EQ(CercaGruppo(lista, "111"), caso.Gruppo)
            << (caso.Contenuto ? caso.Contenuto : "-");
    }
}

TEST_F(ScambioServer, LeVociDelGruppo) {
    const QString lista = ScriviContenuto(CartellaProgramma + "VelmarCMList.INI",
                                          "[G0]\r\nM_1=Sede;100\r\n\r\n"
                                          "[G1]\r\nT_1=Escavatore;200\r\nM_1=Ufficio;111\r\n"
                                          "\r\n[G2]\r\nT_1=Rullo;300\r\n");
    // The key's prefix decides the list, M_ for the first and T_ for the second, whatever their
    // order in the file; here T_1 comes first.
    QStringList ufficio, macchine;
    LeggiGruppo(lista, "G1", ufficio, macchine);
    EXPECT_EQ(ufficio, QStringList{"Ufficio;111"});
    EXPECT_EQ(macchine, QStringList{"Escavatore;200"});
    // Entries of every section but G1, both kinds in one list and in file order.
    const QStringList altri = LeggiAltriGruppi(lista, "G1");
    EXPECT_EQ(altri, (QStringList{"Sede;100", "Rullo;300"}));

    // The semicolon separates name from code in an entry, so neither part may contain one.
    // Duplicates are sought among codes: 300 is taken by Rullo in another group and 200 by this
    // group, while Ufficio is accepted as a code although it is already a name.
    const struct {
        const char* Nome;
        const char* Codice;
        QString Rifiuto;
    } casi[] = {{"a;b", "5", "Carattere \";\" non consentito"},
                {"Capo", "5;6", "Carattere \";\" non consentito"},
                {"Capo", "300", "300 appartiene già ad un altro gruppo!"},
                {"Capo", "200", "200 esiste già!"},
                {"Capo", "Ufficio", ""},
                {"Capo", "201", ""}};
    for (const auto& caso : casi)
        EXPECT_EQ(ControllaVoceGruppo(caso.Nome, caso.Codice, altri, {"111", "200"}), caso.Rifiuto)
            << caso.Nome << ' ' << caso.Codice;

    const QByteArray prima = ContenutoFile(lista);
    // Entries are numbered from 1 within each kind by their position in the list, so Capo;201,
    // second of the first list, becomes M_2.
    ASSERT_TRUE(ScriviGruppo(lista, "G1", {"Ufficio;111", "Capo;201"}, {"Escavatore;200"}));
    const QByteArray dopo = ContenutoFile(lista);
    // The other sections keep their bytes; the group's own is written anew.
    EXPECT_TRUE(dopo.startsWith("[G0]\r\nM_1=Sede;100\r\n\r\n")) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains("[G2]\r\nT_1=Rullo;300\r\n")) << dopo.toStdString();
    const FileIni letto(lista);
    // M_ keys are written before T_ keys, although the section originally began with T_1.
    EXPECT_EQ(letto.LeggiChiavi("G1"), (QStringList{"M_1", "M_2", "T_1"}));
    EXPECT_EQ(letto.LeggiTesto("G1", "M_2"), "Capo;201");
    EXPECT_EQ(letto.LeggiTesto("G1", "T_1"), "Escavatore;200");
    EXPECT_NE(prima, dopo);
}

TEST_F(ScambioServer, NomiCheNonPossonoDiventareFileLocali) {
    // Separators of either kind are refused, as are the empty name and the two names that stand
    // for a folder itself and its parent. Two dots inside a longer name are harmless, hence a..b
    // below.
    for (const char* nome : {"", ".", "..", "a/b", "..\\x", "/etc"})
        EXPECT_FALSE(NomeFileSicuro(nome)) << nome;
    for (const char* nome : {"ALFA", "ALFA.vew", "a..b"})
        EXPECT_TRUE(NomeFileSicuro(nome)) << nome;
}

TEST_F(ScambioServer, LInvioPrendeSoloIFileDelLavoro) {
    // These names differ from the ones below by small details: 001 is taken but 0001 is not, Q1
    // but not Q3, 1.REF but not 3.REF. ALFAB merely begins with the same letters, and everything
    // starting with ALFA_2 is left to another job.
    const QStringList propri = {"ALFA_001.VEZ", "ALFA_Q1.CLS", "ALFA_r.cls", "ALFA_1.REF",
                                "ALFA_X.VEN"};
    const QStringList altrui = {
        "ALFA_2.VEW", "ALFA_2.VEN",    "ALFA_2_001.VEZ", "ALFA_2_Q1.CLS", "ALFA_2_1.REF",
        "ALFA_3.REF", "ALFA_0001.VEZ", "ALFAB.vew",      "ALFA_Q3.CLS",   ".ALFA.vew.abc1234.tmp"};
    // Each file contains its own name, so two files swapped during the upload would show up in the
    // byte comparison.
    for (const QString& nome : propri + altrui)
        ScriviContenuto(Lavori(nome), nome.toUtf8());
    QMap<QString, QByteArray> attesi = FileLavoro("ALFA");
    attesi.remove("ALFA_2.VEN"); // FileDelLavoro's own settings-file rule is not ours
    for (const QString& nome : propri)
        attesi[nome] = nome.toUtf8();
    // erase returns the following element, so the loop header has no increment; stepping again
    // after an erase would skip an entry.
    for (auto voce = attesi.begin(); voce != attesi.end();)
        voce = voce.key().startsWith("ALFA_2") ? attesi.erase(voce) : std::next(voce);
    const QStringList inviati = FileLavoroDaInviare(GlobaliLavoro.CartellaLavori, "ALFA");
    // Compared as sets because the order in which files are sent is not part of the rule.
    EXPECT_EQ(QSet<QString>(attesi.keyBegin(), attesi.keyEnd()),
              QSet<QString>(inviati.begin(), inviati.end()));

    const ServerFtp server(Radice);
    Collega(server);
    ScambioLavoriServer scambio("G1");
    ASSERT_TRUE(scambio.InviaLavori({"ALFA"})) << scambio.Errore().toStdString();
    // The upload itself had to create ALFA's folder, since SetUp makes nothing below G1. Equality
    // also rules out extra files there.
    EXPECT_EQ(FileDellaCartella(Radice + "G1/ALFA"), attesi);
    QStringList lavori;
    ASSERT_TRUE(scambio.ElencaLavoriServer(lavori));
    EXPECT_EQ(lavori, QStringList{"ALFA"});

    // A group folder the server does not have: the upload fails, and says why.
    ScambioLavoriServer altro("G9");
    EXPECT_FALSE(altro.InviaLavori({"ALFA"}));
    EXPECT_FALSE(altro.Errore().isEmpty());
    // The missing group folder must not be created as a side effect of the failed upload.
    EXPECT_FALSE(QDir(Radice + "G9").exists());
}

TEST_F(ScambioServer, LoScaricoDiUnLavoroNuovoLoRegistraDalSuoRecord) {
    // BETA saved on the server as a saved job is: its archive record as BETA.ves beside its
    // files; then it is taken away here.
    CreaLavoroCorrente("BETA");
    const QString cartella = Radice + "G1/BETA/";
    {
        // The inner block ends the table object's life before RimuoviLavoro works on the same
        // archive.
        Tabella archivio;
        ASSERT_TRUE(archivio.Apri(ArchivioLavori()));
        const int riga = RigaLavoroInArchivio(archivio, "BETA");
        ASSERT_GE(riga, 0);
        // A description that exists nowhere else: finding it after the download proves that the
        // record came from BETA.ves and was not made up from the job's name.
        ASSERT_TRUE(archivio.ScriviTesto(riga, "DESCRIZION", "Cava di prova"));
        ASSERT_TRUE(archivio.Salva());
        ASSERT_TRUE(QDir().mkpath(cartella));
        ASSERT_TRUE(archivio.CopiaIn(cartella + "BETA.ves", FiltroLavoro("BETA")));
    }
    QMap<QString, QByteArray> sulServer = FileLavoro("BETA");
    ScriviContenuto(Lavori("BETA_Q1.CLS"), "classi");
    sulServer["BETA_Q1.CLS"] = "classi";
    for (auto voce = sulServer.cbegin(); voce != sulServer.cend(); ++voce)
        ScriviContenuto(cartella + voce.key(), voce.value());
    // Added after the copying loop because CopiaIn has already put this file on the server. It is
    // in the map just for the final comparison, which expects it among the local files too.
    sulServer["BETA.ves"] = ContenutoFile(cartella + "BETA.ves");
    ASSERT_TRUE(RimuoviLavoro("BETA"));
    // Taken away by hand, so that its presence at the end can be due to the download alone.
    QFile::remove(Lavori("BETA_Q1.CLS"));
    // ALFA is made current again so that the last check can tell whether the download switched
    // job.
    GlobaliLavoro.NomeLavoro = "ALFA";
    ASSERT_EQ(ElencaLavoriLocali(), QStringList{"ALFA"});

    const QStringList temporanei = Temporanei();
    const ServerFtp server(Radice);
    Collega(server);
    ScambioLavoriServer scambio("G1");
    ASSERT_TRUE(scambio.ScaricaLavori({"BETA"}, ElencaLavoriLocali()))
        << scambio.Errore().toStdString();
    EXPECT_EQ(ElencaLavoriLocali(), (QStringList{"ALFA", "BETA"}));
    EXPECT_EQ(RecordUnitiDaFuori(ArchivioLavori(), {"NOME", "DESCRIZION"}, "|"),
              (QStringList{"ALFA|", "BETA|Cava di prova"}));
    for (auto voce = sulServer.cbegin(); voce != sulServer.cend(); ++voce)
        EXPECT_EQ(ContenutoFile(RisolviPercorso(Lavori(voce.key()))), voce.value())
            << voce.key().toStdString();
    // The fallback x tells a key that is present but empty from one that is missing.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("IMPORTCARTELLA", "PercServer", "x"),
              "");
    EXPECT_EQ(Temporanei(), temporanei);
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "ALFA");
}

TEST_F(ScambioServer, LoScaricoDiUnLavoroEsistenteNeSostituisceIFileOppureNulla) {
    // On the server ALFA has one point more than here, and a class table.
    const QString cartella = Radice + "G1/ALFA/";
    QMap<QString, QByteArray> sulServer = FileLavoro("ALFA");
    // Bytes of the points table before P1 is added; they are put back below to recreate the older
    // local version.
    const QByteArray puntiLocali = ContenutoFile(RisolviPercorso(Lavori("ALFA.vew")));
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(Lavori("ALFA.vew")));
        ASSERT_TRUE(punti.ScriviTesto(punti.Aggiungi(), "NUM", "P1"));
        // Closed before the files are read again, so that the server's copy includes the new
        // record.
        ASSERT_TRUE(punti.Chiudi());
    }
    sulServer = FileLavoro("ALFA");
    sulServer["ALFA_Q1.CLS"] = "classi";
    for (auto voce = sulServer.cbegin(); voce != sulServer.cend(); ++voce)
        ScriviContenuto(cartella + voce.key(), voce.value());
    const QString punti = QFileInfo(RisolviPercorso(Lavori("ALFA.vew"))).fileName();
    // From here the two sides differ: the server's table has P1, the local one does not.
    ScriviContenuto(Lavori(punti), puntiLocali);
    const QByteArray archivio = ContenutoFile(ArchivioLavori());
    const QStringList temporanei = Temporanei();
    const ServerFtp server(Radice);
    Collega(server);
    ScambioLavoriServer scambio("G1");

    // A job whose folder the server lacks, and one holding a folder that cannot be
    // downloaded: failed, and nothing here changed or registered.
    ASSERT_TRUE(QDir().mkpath(cartella + "SOTTO"));
    // An empty Errore means that some message is required but its text is not fixed.
    const struct {
        const char* Lavoro;
        QString Errore;
    } falliti[] = {{"MANCA", "Cartella /G1/MANCA/ non trovata sul server"}, {"ALFA", ""}};
    for (const auto& caso : falliti) {
        EXPECT_FALSE(scambio.ScaricaLavori({caso.Lavoro}, {"ALFA"})) << caso.Lavoro;
        if (!caso.Errore.isEmpty()) {
            EXPECT_EQ(scambio.Errore(), caso.Errore);
        }
        EXPECT_FALSE(scambio.Errore().isEmpty());
        EXPECT_EQ(ContenutoFile(Lavori(punti)), puntiLocali) << caso.Lavoro;
        // The class table is on the server and could be fetched, so its absence here shows that a
        // failed download installs no part of the job.
        EXPECT_FALSE(QFile::exists(Lavori("ALFA_Q1.CLS")));
        EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);
        EXPECT_EQ(Temporanei(), temporanei);
    }
    // With the subfolder gone the same job downloads through the same object, so an earlier
    // failure does not spoil later calls.
    ASSERT_TRUE(QDir(cartella + "SOTTO").removeRecursively());

    ASSERT_TRUE(scambio.ScaricaLavori({"ALFA"}, {"ALFA"})) << scambio.Errore().toStdString();
    for (auto voce = sulServer.cbegin(); voce != sulServer.cend(); ++voce)
        EXPECT_EQ(ContenutoFile(RisolviPercorso(Lavori(voce.key()))), voce.value())
            << voce.key().toStdString();
    EXPECT_EQ(RecordUnitiDaFuori(Lavori(punti), {"NUM"}, "|"), QStringList{"P1"});
    // ALFA was already registered, so its download leaves the archive byte for byte as it was.
    EXPECT_EQ(ContenutoFile(ArchivioLavori()), archivio);
    // One file per name: the server's replaced the local one whatever the case of its name.
    EXPECT_EQ(QDir(GlobaliLavoro.CartellaLavori).entryList({"ALFA.*"}, QDir::Files).size(),
              QDir(cartella).entryList({"ALFA.*"}, QDir::Files).size());
}

// FTP servers commonly refuse to remove a folder that still has files in it, hence the order in
// the test's name.
TEST_F(ScambioServer, LEliminazioneTogliePrimaIFilePoiLaCartella) {
    ScriviContenuto(Radice + "G1/OLD/OLD.vew", "punti");
    ScriviContenuto(Radice + "G1/OLD/OLD_001.VEZ", "sezione");
    ScriviContenuto(Radice + "G1/ALTRO/ALTRO.vew", "resta");
    // A plain file in the group's folder, which must not be listed as a job.
    ScriviContenuto(Radice + "G1/note.txt", "non e' un lavoro");
    const ServerFtp server(Radice);
    Collega(server);
    ScambioLavoriServer scambio("G1");
    QStringList lavori;
    ASSERT_TRUE(scambio.ElencaLavoriServer(lavori));
    // Sorted because the order of a server's listing is not something to rely on.
    lavori.sort();
    EXPECT_EQ(lavori, (QStringList{"ALTRO", "OLD"}));
    ASSERT_TRUE(scambio.EliminaLavori({"OLD"})) << scambio.Errore().toStdString();
    EXPECT_FALSE(QDir(Radice + "G1/OLD").exists());
    EXPECT_EQ(ContenutoFile(Radice + "G1/ALTRO/ALTRO.vew"), "resta");
    EXPECT_FALSE(scambio.EliminaLavori({"MANCA"}));
    EXPECT_EQ(scambio.Errore(), "Cartella /G1/MANCA/ non trovata sul server");
    // Joined to the group's path, this name would mean the folder above G1, so it must be refused
    // before anything is deleted.
    EXPECT_FALSE(scambio.EliminaLavori({".."}));
    EXPECT_TRUE(QDir(Radice + "G1/ALTRO").exists());
}

} // namespace
