// The job dialog's "Directory" and "Impostazioni" over the real main window, offscreen, with
// scripted answers: a missing folder keeps the dialog open, another jobs folder switches
// the job and the list, a new jobs folder, the "..." chooser seeding an empty folder, and
// the decimals of areas reaching STRUCT.INF and the current job.
#include "survey/jobs/TFinImpostaDirectory.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Percorsi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/TFinImpostaLavoro.h"
#include "survey/jobs/TFinImpostazioni.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELImpostaLavoro.h"
#include "survey/jobs/VELLavori.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class DialogoCartelle : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        ImpostaLavoroCorrente("ESEMPIO");
        for (const char* cartella : {"Disegni", "Support", "Drv", "OutTxt", "Tmp"})
            QDir().mkpath(Cartella + cartella);
        Lavori = std::make_unique<TFinImpostaLavoro>(Finestra.get());
        Lavori->show();
        QApplication::processEvents();
        Ui.Messaggi.clear();
    }
    void TearDown() override {
        Lavori.reset();
        StatoImpostaLavoro = TStatoImpostaLavoro{};
        TestConFinestra::TearDown();
    }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }
    QStringList JobsInList() const {
        QStringList nomi;
        for (int r = 0; r < Lavori->ElencoLavori->rowCount(); ++r)
            nomi.append(Lavori->ElencoLavori->item(r, 1)->text());
        return nomi;
    }

    InterfacciaScriptata Ui;
    std::unique_ptr<TFinImpostaLavoro> Lavori;
};

} // namespace

TEST_F(DialogoCartelle, CartellaMancanteTieneApertoIlDialogo) {
    bool ancoraAperto = false;
    QString lavori;
    QuandoAperto<TFinImpostaDirectory>([&](TFinImpostaDirectory& d) {
        lavori = d.DirectoryLavori->text();
        d.DirectoryDisegni->setText(Cartella + "Mancante");
        d.OkButton->click();
        ancoraAperto = d.isVisible();
        d.AnnullaButton->click();
    });
    Lavori->DirectoryButton->click();
    EXPECT_EQ(lavori, GlobaliLavoro.CartellaLavori);
    EXPECT_TRUE(ancoraAperto);
    EXPECT_EQ(Testi(), QStringList{"La directory dei disegni (" + Cartella +
                                   "Mancante/) non esiste!\r\nSi consiglia di ricontrollare la "
                                   "directory!"});
    EXPECT_FALSE(FileIni(FileImpostazioniRilievo()).EsisteChiave("Dir", "DirDisegni"));
}

TEST_F(DialogoCartelle, AltraCartellaDeiLavoriDalleTreCartelle) {
    // A new jobs folder made from the dialog, then chosen with "..." and confirmed.
    const QString nuova = Cartella + "Lavori2";
    QString creazione, seconda;
    QuandoAperto<TFinImpostaDirectory>([&](TFinImpostaDirectory& d) {
        d.DirectoryLavori->setText(nuova);
        Ui.Risposte.enqueue(IDYES);
        d.AggiornaDirLavori->click();
        creazione = Ui.Messaggi.last().Testo;
        d.AggiornaDirLavori->click();
        seconda = Ui.Messaggi.last().Testo;
        Ui.FileScelti.enqueue(nuova);
        d.SfogliaDirLavori->click();
        d.OkButton->click();
    });
    Lavori->DirectoryButton->click();
    EXPECT_TRUE(creazione.endsWith("Creazione della nuova directory completata con successo!"));
    EXPECT_TRUE(seconda.endsWith("Impossibile creare la directory poichè esiste già!"));
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiIntero("USERWORKDIR", "Num", 0), 1);
    EXPECT_EQ(zov.LeggiTesto("USERWORKDIR", "Dir1"), nuova + '/');
    EXPECT_EQ(zov.LeggiTesto("Dir", "DirLavori"), nuova + '/');
    // The folder's archive lists only NUOVO (the "..." copied the sample's tables, but an
    // existing archive is left as it is): its last job becomes current.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "NUOVO");
    EXPECT_EQ(zov.LeggiTesto("General", "Lavoro"), "NUOVO");
    EXPECT_EQ(JobsInList(), QStringList{"NUOVO"});
    EXPECT_TRUE(QFile::exists(nuova + "/ESEMPIO.VEW"));
}

TEST_F(DialogoCartelle, ImpostazioniMostranoSeiEScrivonoTre) {
    QString mostrato;
    QuandoAperto<TFinImpostazioni>([&](TFinImpostazioni& d) {
        mostrato = d.CBDecAree->currentText();
        d.CBDecAree->setCurrentText("3");
        d.OkButton->click();
    });
    Lavori->Imposta->click();
    EXPECT_EQ(mostrato, "6");
    EXPECT_EQ(FileIni(StatoCAD.CartellaProgramma + "STRUCT.INF").LeggiTesto("TRIANGOLI", "C14"),
              "AREA,N,20,3");
    const QString vet = RisolviPercorso(GlobaliLavoro.CartellaLavori + "ESEMPIO.vet");
    EXPECT_TRUE(LettoDaFuori({vet}).value(vet).value(0).contains("AREA,N,20,3"));
    EXPECT_EQ(Lavori->ElencoLavori->rowCount(), 1);
}
