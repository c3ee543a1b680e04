// "Crea nuovo punto" on the main window, offscreen: its lists, what Ok refuses, and a point
// placed by a click on the drawing.
#include "survey/points/TFinPunto.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Each test starts with a job "CAVA" in the test folder that holds a single saved point, 12 PALO
// at (500, 500). The test then opens the dialog from the menu and reads the stored result back
// through Punto.
class FinPuntoTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.CartellaLavori = Cartella + "Dati/";
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Tabella t;
        ASSERT_TRUE(t.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vew"));
        const int r = t.Aggiungi();
        t.ScriviTesto(r, "NUM", "12");
        t.ScriviTesto(r, "DESCRIZION", "PALO");
        t.ScriviReale(r, "EST", 500);
        t.ScriviReale(r, "NORD", 500);
        t.ScriviReale(r, "QUOTA1", 3);
        // The table is closed before the test body runs, so the dialog and the command find the
        // point on disk.
        ASSERT_TRUE(t.Chiudi());
    }
    void TearDown() override {
        // The job is global state: without this reset the next test would inherit this folder and
        // job name.
        GlobaliLavoro = TGlobaliLavoro{};
        TestComandiSulDisegno::TearDown();
    }

    // Rows count from 0, so Punto(0) is the point saved by SetUp. The table is opened anew at each
    // call, and the record count travels in the same map under "righe".
    static QMap<QString, QString> Punto(int riga) {
        Tabella t;
        t.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vew");
        QMap<QString, QString> p;
        for (const char* campo : {"NUM", "EST", "NORD", "QUOTA1"})
            p[campo] = t.LeggiTesto(riga, campo).trimmed();
        p["righe"] = QString::number(t.ContaRecord());
        t.Abbandona();
        return p;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinPuntoTest, ListeRifiutoDellaQuotaEUnPuntoCliccato) {
    QStringList nomi, modelli;
    bool linee = true;
    // The handler is registered before Menu opens the dialog. It fills nomi, modelli and linee by
    // reference, and they are checked once Menu has returned.
    QuandoAperto<TFinPunto>([&](TFinPunto& d) {
        for (int i = 0; i < d.NomePunto->count(); ++i)
            nomi << d.NomePunto->itemText(i);
        for (int i = 0; i < d.ComboStrMod->count(); ++i)
            modelli << d.ComboStrMod->itemText(i);
        linee = d.CheckContDisc->isVisibleTo(&d);
        EXPECT_EQ(d.NomePunto->currentText(), "1");
        EXPECT_TRUE(d.windowTitle().endsWith(" - CAVA"));
        d.Quota->setText("dieci");
        d.Quotaosnap->setChecked(false);
        d.OK->click();
        EXPECT_TRUE(d.isVisible());
        d.Quota->setText("4.5");
        d.RadioQuote->button(1)->setChecked(true);
        d.ComboStrMod->setCurrentIndex(0);
        d.NomePunto->setEditText(d.NomePunto->itemText(0));
        d.OK->click();
    });
    Menu("PUNTO1");
    EXPECT_EQ(nomi, QStringList{"12 PALO"});
    EXPECT_EQ(modelli.last(), "< Nuovo >");
    EXPECT_FALSE(linee);
    EXPECT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: la quota non è valida");
    // The accepted 4.5 is what the settings keep; the refused "dieci" left one message and the
    // dialog open.
    EXPECT_EQ(FileIni(FileImpostazioniRilievo()).LeggiTesto("VEL_PUNTO", "Quota", ""), "4.5");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 501);
    // The list item "12 PALO" names the clicked point by its first word: a name the job's
    // point at (500, 500) bears already, so the new point is refused and the command goes on
    // under the next free name.
    Clic(20, 30);
    // An assertion that stops the test here protects the access to Messaggi[1] below.
    ASSERT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_EQ(Ui.Messaggi[1].Testo, "Il punto 12 esiste già (Est 500.000, Nord 500.000): il "
                                    "nuovo punto non è stato registrato");
    EXPECT_EQ(Punto(0)["righe"], "1");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 501);
    // The same click now succeeds under "1", the name the dialog had proposed on opening, and the
    // accepted point ends the command: its number goes from 501 back to 0.
    Clic(20, 30);
    const auto p = Punto(1);
    EXPECT_EQ(p["righe"], "2");
    EXPECT_EQ(p["NUM"], "1");
    EXPECT_DOUBLE_EQ(p["EST"].toDouble(), 20);
    EXPECT_DOUBLE_EQ(p["QUOTA1"].toDouble(), 4.5);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}
