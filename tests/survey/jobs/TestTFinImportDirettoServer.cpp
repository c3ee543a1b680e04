// The exchange dialog driven through its widgets, offscreen, against a real FTP server on
// loopback serving a folder the test writes.
#include "survey/jobs/TFinImportDirettoServer.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Percorsi.h"
#include "support/LavoroVuoto.h"
#include "support/ServerFtp.h"
#include "survey/jobs/VELConnServer.h"
#include "survey/jobs/VELImportDirettoServer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The code of the identity "1234abcd...".
const QString Codice = "305441741";

// Every test gets its own server folder, one local job, ALFA, and a fixed machine identity. The
// group list is written before Apri, since the dialog looks for its group as it opens.
class DialogoScambio : public TestConLavori {
  protected:
    void SetUp() override {
        TestConLavori::SetUp();
        CopiaStruttura();
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        CreaLavoroCorrente("ALFA");
        Radice = CartellaProgramma + "Server/";
        ASSERT_TRUE(QDir().mkpath(Radice));
        // The code is the first eight hexadecimal digits of the identity read as a number:
        // 0x1234abcd is 305441741. A fixed identity file makes it the same on every machine.
        FileIdentitaMacchina =
            ScriviContenuto(CartellaProgramma + "machine-id", "1234abcd9f0e4c7d8a6b5c4d3e2f1a0b\n");
        Server = std::make_unique<ServerFtp>(Radice);
        ASSERT_GT(Server->Porta(), 0);
        ASSERT_TRUE(ZovIni::HostFtp.Scrivi("127.0.0.1"));
        // The port is known only once the server is running, so the connection settings are
        // written after it starts and before any dialog is created.
        ASSERT_TRUE(ZovIni::PortaFtp.Scrivi(Server->Porta()));
        ASSERT_TRUE(ZovIni::UtenteFtp.Scrivi(ServerFtp::Utente));
        ASSERT_TRUE(ZovIni::PasswordFtp.Scrivi(ServerFtp::Password));
    }
    void TearDown() override {
        // The dialog goes first, while the server it talks to still exists.
        Dialogo.reset();
        Server.reset();
        // The path is a global, so the default is restored; otherwise later tests would look for
        // the identity in this test's folder.
        FileIdentitaMacchina = QString::fromLatin1(FileIdentitaPredefinito);
        TestConLavori::TearDown();
    }
    void Apri(int modo) {
        Dialogo = std::make_unique<TFinImportDirettoServer>();
        // Mode 0 opens the page of the jobs and any other mode the page of the group's entries.
        // The dialog is shown without a modal loop, so the tests can work its widgets directly.
        Dialogo->ImpostaPagina(modo == 0 ? 0 : 1, modo);
        Dialogo->show();
        QApplication::processEvents();
    }
    static QStringList Voci(const QTreeWidget* elenco) {
        QStringList voci;
        for (int i = 0; i < elenco->topLevelItemCount(); ++i)
            voci.append(elenco->topLevelItem(i)->text(0));
        // The names are sorted so that the tests do not depend on the order in which the tree
        // lists them. The overload for list widgets keeps the row order, because there a name and
        // its code are paired by row.
        voci.sort();
        return voci;
    }
    static QStringList Voci(const QListWidget* elenco) {
        QStringList voci;
        for (int i = 0; i < elenco->count(); ++i)
            voci.append(elenco->item(i)->text());
        return voci;
    }
    static void Spunta(QTreeWidget* elenco, const QString& voce) {
        const auto trovate = elenco->findItems(voce, Qt::MatchExactly);
        ASSERT_EQ(trovate.size(), 1);
        // A real click on the middle of the row, not setCheckState, so the dialog's own handling
        // of clicks is tested. The row is expected to be unchecked beforehand.
        QTest::mouseClick(elenco->viewport(), Qt::LeftButton, {},
                          elenco->visualItemRect(trovate[0]).center());
        EXPECT_EQ(trovate[0]->checkState(0), Qt::Checked);
    }
    QString Radice;
    std::unique_ptr<ServerFtp> Server;
    std::unique_ptr<TFinImportDirettoServer> Dialogo;
};

TEST_F(DialogoScambio, SenzaElencoDeiGruppiMostraSoloILavoriLocali) {
    Apri(0);
    EXPECT_EQ(Dialogo->windowTitle(), Codice);
    // Without the list the dialog cannot tell which group this machine belongs to, so the four
    // server buttons are hidden and the local jobs are still shown.
    EXPECT_TRUE(Dialogo->Gruppo.isEmpty());
    for (QToolButton* pulsante :
         {Dialogo->EliminaDalServer, Dialogo->Scarica, Dialogo->Invia, Dialogo->SalvaSulServer})
        EXPECT_TRUE(pulsante->isHidden());
    EXPECT_EQ(Voci(Dialogo->LVClient), QStringList{"ALFA"});
    EXPECT_EQ(Dialogo->LVServer->topLevelItemCount(), 0);
    // The failure is told in the label alone; the last check of the test makes sure that no
    // message box appeared.
    EXPECT_EQ(Dialogo->LabelEsito->text().toStdString(),
              "Elenco dei gruppi non disponibile: File /VelmarCMList.INI non trovato sul server");
    EXPECT_FALSE(QFile::exists(FileListaGruppiLocale()));
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(DialogoScambio, IlGruppoSiModificaESiSalvaSulServer) {
    // Another group's section. Its code 800 serves to test duplicates across groups, and its bytes
    // must survive a save.
    const QByteArray altri = "[G2]\r\nM_1=Sede;700\r\nT_1=Rullo;800\r\n";
    ScriviContenuto(Radice + "VelmarCMList.INI", "[G1]\r\nT_1=Escavatore;200\r\nM_1=Capo;" +
                                                     Codice.toUtf8() + "\r\n\r\n" + altri);
    Apri(1);
    // The group is the one whose section contains this machine's code, here in the M_1 entry.
    ASSERT_EQ(Dialogo->Gruppo, "G1");
    // The group's folder did not exist on the server; opening the dialog created it.
    EXPECT_TRUE(QDir(Radice + "G1").exists());
    EXPECT_EQ(Dialogo->Pagine->currentIndex(), 1);
    // In this mode the page lists the M_ entries. T_1, the Escavatore, belongs to the same group
    // but is not shown.
    EXPECT_EQ(Voci(Dialogo->LBTrat), QStringList{"Capo"});
    EXPECT_EQ(Voci(Dialogo->LBCode), QStringList{Codice});
    EXPECT_FALSE(Dialogo->SalvaSulServer->isHidden());
    EXPECT_FALSE(QFile::exists(FileListaGruppiLocale()));

    // A semicolon is refused because it separates name and code in the file. 800 is already taken
    // by T_1 of G2, and 305441741 by the first row of this same group.
    const struct {
        const char* Nome;
        const char* Codice;
        QString Messaggio; // empty: accepted
    } voci[] = {{"a;b", "1", "Carattere \";\" non consentito"},
                {"Geometra", "800", "800 appartiene già ad un altro gruppo!"},
                {"Geometra", "305441741", "305441741 esiste già!"},
                {"Geometra", "900", ""}};
    for (const auto& voce : voci) {
        Ui.Messaggi.clear();
        Dialogo->AggiungiVoce->click();
        ASSERT_EQ(Dialogo->Pagine->currentIndex(), 2);
        Dialogo->EDTrat->setText(voce.Nome);
        Dialogo->EDCode->setText(voce.Codice);
        Dialogo->ConfermaVoce->click();
        if (voce.Messaggio.isEmpty()) {
            EXPECT_TRUE(Ui.Messaggi.isEmpty());
            EXPECT_EQ(Dialogo->Pagine->currentIndex(), 1);
        } else {
            ASSERT_EQ(Ui.Messaggi.size(), 1) << voce.Nome;
            EXPECT_EQ(Ui.Messaggi[0].Testo, voce.Messaggio);
            EXPECT_EQ(Dialogo->Pagine->currentIndex(), 2);
            // A refused entry keeps the edit page open, so it is cancelled to get back to the list
            // before the next round clicks AggiungiVoce.
            Dialogo->AnnullaVoce->click();
        }
    }
    EXPECT_EQ(Voci(Dialogo->LBTrat), (QStringList{"Capo", "Geometra"}));
    // Editing a row keeps its own code acceptable.
    Dialogo->LBCode->setCurrentRow(1);
    // Selecting a code also selects the name in the same row, so an edit takes both halves of one
    // entry.
    EXPECT_EQ(Dialogo->LBTrat->currentRow(), 1);
    Dialogo->ModificaVoce->click();
    EXPECT_EQ(Dialogo->EDCode->text(), "900");
    Dialogo->EDTrat->setText("Geometra capo");
    Dialogo->ConfermaVoce->click();
    EXPECT_EQ(Voci(Dialogo->LBTrat), (QStringList{"Capo", "Geometra capo"}));

    // Someone changes another group meanwhile: the save takes the list afresh.
    const QByteArray altriDopo = "[G2]\r\nM_1=Sede;700\r\nT_1=Rullo;800\r\nT_2=Dozer;801\r\n";
    ScriviContenuto(Radice + "VelmarCMList.INI", "[G1]\r\nT_1=Escavatore;200\r\nM_1=Capo;" +
                                                     Codice.toUtf8() + "\r\n\r\n" + altriDopo);
    Dialogo->SalvaSulServer->click();
    EXPECT_EQ(Dialogo->result(), QDialog::Accepted);
    EXPECT_FALSE(Dialogo->isVisible());
    const QByteArray salvato = ContenutoFile(Radice + "VelmarCMList.INI");
    EXPECT_TRUE(salvato.contains(altriDopo)) << salvato.toStdString();
    const FileIni lista(Radice + "VelmarCMList.INI");
    // The new person gets the next free number, M_2, and T_1 is kept although the page never
    // showed it.
    EXPECT_EQ(lista.LeggiChiavi("G1"), (QStringList{"M_1", "M_2", "T_1"}));
    EXPECT_EQ(lista.LeggiTesto("G1", "M_1"), "Capo;" + Codice);
    EXPECT_EQ(lista.LeggiTesto("G1", "M_2"), "Geometra capo;900");
    EXPECT_EQ(lista.LeggiTesto("G1", "T_1"), "Escavatore;200");
    EXPECT_FALSE(QFile::exists(FileListaGruppiLocale()));
}

TEST_F(DialogoScambio, ILavoriSiInvianoScaricanoEdEliminano) {
    ScriviContenuto(Radice + "VelmarCMList.INI", "[G1]\r\nT_1=Campo;" + Codice.toUtf8() + "\r\n");
    ScriviContenuto(Radice + "G1/PIENO/PIENO.vew", "x");
    // The nested folders are there to make the later deletion of PIENO fail.
    ASSERT_TRUE(QDir().mkpath(Radice + "G1/PIENO/SOTTO/ALTRO"));
    Apri(0);
    // Here the machine's code is in a T_ entry: the group is found through those as well as
    // through M_ entries.
    ASSERT_EQ(Dialogo->Gruppo, "G1");
    EXPECT_EQ(Voci(Dialogo->LVServer), QStringList{"PIENO"});
    EXPECT_EQ(Voci(Dialogo->LVClient), QStringList{"ALFA"});

    Spunta(Dialogo->LVClient, "ALFA");
    Dialogo->Invia->click();
    // The outcome is read straight after the click, so the transfer has finished by the time
    // click() returns.
    EXPECT_EQ(Dialogo->Stati[TFinImportDirettoServer::OpInvia], TFinImportDirettoServer::Riuscita);
    EXPECT_EQ(Dialogo->LabelEsito->text(), "Operazione completata");
    EXPECT_EQ(Voci(Dialogo->LVServer), (QStringList{"ALFA", "PIENO"}));
    EXPECT_TRUE(QFileInfo(RisolviPercorso(Radice + "G1/ALFA/ALFA.vew")).isFile());
    // Until the picture goes back to idle, the buttons ignore clicks.
    EXPECT_TRUE(Dialogo->Occupato);
    Spunta(Dialogo->LVServer, "PIENO");
    // PIENO can be checked while the dialog is busy, but the delete is ignored: its state stays
    // idle and the check mark remains for the next attempt.
    Dialogo->EliminaDalServer->click();
    EXPECT_EQ(Dialogo->Stati[TFinImportDirettoServer::OpElimina],
              TFinImportDirettoServer::Inattiva);
    // Called by hand to bring the dialog back to idle. It is needed after each operation, failed
    // ones included, before the next button will respond.
    Dialogo->FineStatoOperazione();
    EXPECT_FALSE(Dialogo->Occupato);

    // A folder inside the job's cannot be removed: failed, and the reason shown. PIENO is
    // still checked from the click above.
    Dialogo->EliminaDalServer->click();
    EXPECT_EQ(Dialogo->Stati[TFinImportDirettoServer::OpElimina], TFinImportDirettoServer::Fallita);
    EXPECT_TRUE(Dialogo->LabelEsito->text().startsWith("Operazione non riuscita: "));
    EXPECT_TRUE(QDir(Radice + "G1/PIENO").exists());
    Dialogo->FineStatoOperazione();

    Spunta(Dialogo->LVServer, "ALFA");
    Dialogo->Scarica->click();
    EXPECT_EQ(Dialogo->Stati[TFinImportDirettoServer::OpScarica], TFinImportDirettoServer::Riuscita)
        << Dialogo->LabelEsito->text().toStdString();
    // ALFA was already on this side: the download goes onto the existing job and the list still
    // has a single entry.
    EXPECT_EQ(Voci(Dialogo->LVClient), QStringList{"ALFA"});
    Dialogo->FineStatoOperazione();

    // The server's list stays as it was after a download: ALFA is still checked.
    Dialogo->EliminaDalServer->click();
    EXPECT_EQ(Dialogo->Stati[TFinImportDirettoServer::OpElimina], TFinImportDirettoServer::Riuscita)
        << Dialogo->LabelEsito->text().toStdString();
    EXPECT_FALSE(QDir(Radice + "G1/ALFA").exists());
    EXPECT_EQ(Voci(Dialogo->LVServer), QStringList{"PIENO"});
    Dialogo->FineStatoOperazione();
    Dialogo->ChiudiLavori->click();
    EXPECT_FALSE(Dialogo->isVisible());
    // Neither the deletions nor the failure opened a message box; results are shown in the label
    // only.
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

} // namespace
