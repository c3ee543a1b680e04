// The group's areas and volumes over the real main window, offscreen, with scripted
// answers: the menus open the dialog, which offers the group's models and keeps its
// settings; the work table is shown under its caption and the outputs run.
#include "survey/sections/forms/TFinGruppoSezCalcAreaVolume.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "foundation/stringhe.h"
#include "platform/FileIni.h"
#include "survey/jobs/TFinBrowse.h"
#include "survey/sections/group/VELGruppoSezRelazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Two sections 10 long are written for job CAVA and entered in its register CAVA.veg at a distance
// of 20, so that the group's menus have areas to compute and a gap to multiply them by. CAVA_001
// has two models and CAVA_002 three, which lets a test tell the union of the models from those of
// one section. Settings are read back from the ini file, as the dialog left them on disk.
class GruppoSezSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        Sezione("CAVA_001", {{"A", 0, 0, 0, {100, 98}}, {"B", 10, 0, 10, {100, 98}}});
        Sezione("CAVA_002", {{"A", 0, 0, 0, {100, 99, 97}}, {"B", 10, 0, 10, {100, 99, 97}}}, 3);
        Tabella registro;
        ASSERT_TRUE(registro.Apri(GlobaliLavoro.CartellaLavori + "CAVA.veg"));
        for (const char* sezione : {"CAVA_001.vez", "CAVA_002.vez"}) {
            const int r = registro.Aggiungi();
            ASSERT_TRUE(registro.ScriviTesto(r, "SEZIONE", sezione));
            ASSERT_TRUE(registro.ScriviReale(r, "DISTANZA", 20));
        }
        // The register must be closed before the menus run: while one table holds it open, another
        // cannot open it.
        ASSERT_TRUE(registro.Chiudi());
    }

    static QString Impostazione(const char* chiave) {
        return FileIni(FileImpostazioniRilievo()).LeggiTesto("GRUPPOSEZ_CALCOLA", chiave);
    }
};

} // namespace

TEST_F(GruppoSezSullaFinestra, IlMenuCalcolaVolumiMostraEStampa) {
    QString titoloVisore;
    bool visto = false;
    QuandoAppare<TFinGruppoSezCalcAreaVolume>(
        "FinGruppoSezCalcAreaVolume", [&](TFinGruppoSezCalcAreaVolume* d) {
            EXPECT_EQ(d->windowTitle(), "Calcolo volumi per sezioni ragguagliate");
            // The models of the group's sections, each once, in the order first met.
            EXPECT_EQ(d->NomeQuota1->count(), 3);
            EXPECT_EQ(d->NomeQuota1->currentIndex(), 0);
            EXPECT_EQ(d->NomeQuota2->currentIndex(), 1);
            EXPECT_EQ(d->Scala->count(), 14);
            EXPECT_EQ(d->Scala->currentText(), "1 : 1000");
            EXPECT_FALSE(d->HTesto->isEnabled());
            d->StampaFile->setChecked(true);
            // click() runs the handler that enables the text fields, as a user's click does.
            d->GeneraDxf->click();
            EXPECT_TRUE(d->HTesto->isEnabled());
            d->Scala->setCurrentIndex(9);
            visto = true;
            // Armed before Ok, because the viewer opens and closes inside the same Menu() call; a
            // handler set afterwards would come too late.
            QuandoAppare<TFinBrowse>("FinBrowse", [&](TFinBrowse* b) {
                titoloVisore = b->windowTitle();
                EXPECT_EQ(b->Apollodbf.ContaRecord(), 5);
                b->reject();
            });
            d->OkButton->click();
        });
    Ui.Risposte.enqueue(IDYES);
    Menu("GruppoSezCalcolaVolume");
    ASSERT_TRUE(visto);
    EXPECT_EQ(titoloVisore, "Gruppo di sezioni del lavoro CAVA - Calcolo volumi");
    EXPECT_EQ(Testi(), QStringList{"Procedere con le stampe e/o generazione del file dxf?"});
    // The scale is kept as its index in the list, while the model is kept by name.
    EXPECT_EQ(Impostazione("Scala"), "9");
    EXPECT_EQ(Impostazione("Q1"), LeggiNomeModello("CAVA", "QUOTA1"));
    EXPECT_EQ(Colonna("VOLUME", "CAVA_001").size(), 2);
    const auto registro = RecordDaFuori(GlobaliLavoro.CartellaLavori + "CAVA.veg");
    // Between the first two models the areas are 2 × 10 = 20 and 1 × 10 = 10, so the volume is (20
    // + 10) / 2 × 20 = 300; it is negative because the second model lies below the first.
    EXPECT_EQ(registro[0].value("VOLUME").toDouble(), -300);
    const QString file = StatoCAD.CartellaTesti + "CAVA_GrupSez_CalcoloVolume.txt";
    const QStringList righe = QString::fromLatin1(ContenutoFile(file)).split("\r\n");
    EXPECT_EQ(righe[0], CentraTesto("Gruppo di sezioni del lavoro CAVA", 80, ' '));
    EXPECT_TRUE(Ui.StampeTesto.isEmpty());
    // The report waits for its point: a click places it at the scale 1:2500.
    EXPECT_EQ(StatoComando.Comando, ComandoVolumiGruppoSez);
    EXPECT_EQ(Ui.Righe.last(),
              "GRUPPO SEZIONI - CALCOLO VOLUME: Inserire il punto iniziale del dxf (e,n,q)");
    QTest::keyClicks(Finestra->Comando, "100,200");
    QTest::keyClick(Finestra->Comando, Qt::Key_Return);
    EXPECT_EQ(StatoComando.Comando, 0);
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u + 5u);
    // A text height of 1.8 at 1:2500 is 1.8 × 2500 / 1000 = 4.5 drawing units.
    EXPECT_NEAR(StatoCAD.ListaEntita[0]->Y2 - StatoCAD.ListaEntita[0]->Y1, 4.5, 1e-9);
}

TEST_F(GruppoSezSullaFinestra, IlDialogoRifiutaEAnnulla) {
    // Built directly rather than by the menu, so FormShow() has to be called by hand; the argument
    // 2 gives the title for areas.
    TFinGruppoSezCalcAreaVolume d(2, Finestra.get());
    d.FormShow();
    d.show();
    EXPECT_EQ(d.windowTitle(), "Calcolo area sezioni");
    d.GeneraDxf->setChecked(true);
    // setChecked() emits no clicked signal, so the handler is called by hand.
    d.GeneraDxfClick();
    const struct {
        QLineEdit* Campo;
        QString Messaggio;
    } casi[] = {{d.HTesto, "L'altezza testo non è corretta"},
                {d.Dist, "La distanza tra le righe non è corretta"}};
    for (const auto& caso : casi) {
        // Both fields go back to good values on each turn, so the message can come just from the
        // field spoiled next.
        d.HTesto->setText("1.8");
        d.Dist->setText("2.5");
        caso.Campo->setText("due");
        Ui.Messaggi.clear();
        d.OkButton->click();
        EXPECT_EQ(Testi(), QStringList{caso.Messaggio});
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(Impostazione("HTesto").isEmpty());
    }
    // Dist still holds "due" from the last turn, yet the model's message comes alone: the models
    // are checked before the numbers, and the first refusal ends the checks.
    d.NomeQuota1->setCurrentIndex(-1);
    Ui.Messaggi.clear();
    d.OkButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: è necessario specificare il primo strato/modello"});
    // Annulla from the menu: nothing is computed.
    QuandoAppare<TFinGruppoSezCalcAreaVolume>(
        "FinGruppoSezCalcAreaVolume",
        [](TFinGruppoSezCalcAreaVolume* dialogo) { dialogo->AnnullaButton->click(); });
    Menu("GruppoSezCalcolaArea");
    EXPECT_FALSE(QFile::exists(FileVolumeGruppoSez()));
}
