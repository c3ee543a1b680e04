// The copies of boundaries between models as the user reaches them: the four D&TM items on
// the real main window, offscreen, the dialog set up per variant, its checks and its settings.
#include "survey/dtm/TFinCopiaCont.h"

#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace {

// Each test starts from a job built on disk with one boundary row, triggers a menu item, and
// judges the result from the table and the settings file.
class FinCopiaContTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.NomeLavoro = "CAVA";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        Tabella punti;
        ASSERT_TRUE(punti.Apri(percorso));
        // This call passes on a negative result, whereas CreaLavoro above must give exactly 0.
        ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.Chiudi());
        Tabella linee;
        ASSERT_TRUE(linee.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vec"));
        // The only line row, a boundary side from A to B under QUOTA1. Of its coordinates only XB
        // is written, so a copy shows up as a second row.
        const int r = linee.Aggiungi();
        linee.ScriviTesto(r, "PA", "A");
        linee.ScriviTesto(r, "PB", "B");
        linee.ScriviTesto(r, "TPL", "C");
        linee.ScriviTesto(r, "QUOTA", "QUOTA1");
        linee.ScriviReale(r, "XB", 10);
        ASSERT_TRUE(linee.Chiudi());
    }
    // Reopens the table at each call and lists the model of every row in table order, so the
    // expected lists check the number of rows and their order as well as the names.
    static QStringList Modelli() {
        QStringList modelli;
        Tabella t;
        EXPECT_TRUE(t.Apri(GlobaliLavoro.CartellaLavori + "CAVA.vec"));
        for (int r = 0; r < t.ContaRecord(); ++r)
            modelli << t.LeggiTesto(r, "QUOTA");
        return modelli;
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinCopiaContTest, CopiaTraStratiRicordaLeScelte) {
    // The checks inside the handler run only if the dialog opens; without this flag the test could
    // not tell that they were skipped.
    bool visto = false;
    QuandoAperto<TFinCopiaCont>([&](TFinCopiaCont& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Copia dei contorni tra strati");
        EXPECT_TRUE(d.CopiaCont->isChecked());
        EXPECT_TRUE(d.CopiaDisc->isChecked());
        EXPECT_FALSE(d.ElimC->isChecked());
        // The same model twice is refused and the dialog stays.
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        // Entry 1 is QUOTA2, as the stored setting shows below. It can be chosen although no line
        // row carries that name yet.
        d.Strato2->setCurrentIndex(1);
        d.OkButton->click();
    });
    Menu("COPIACONTORNITRASTRATI1");
    EXPECT_TRUE(visto);
    EXPECT_EQ(Ui.Messaggi.first().Testo, "Attenzione: Utilizzare due strati/modelli diversi");
    EXPECT_EQ(Modelli(), QStringList({"QUOTA1", "QUOTA2"}));
    const FileIni ini(FileImpostazioniRilievo());
    // The empty default makes a missing key fail here instead of passing as a stored value.
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Strato2", ""), "QUOTA2");
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "CancCont", ""), "0");
    // The next time the dialog starts from what was chosen.
    QuandoAperto<TFinCopiaCont>([](TFinCopiaCont& d) {
        EXPECT_EQ(d.Strato2->currentText(), "QUOTA2");
        d.AnnullaButton->click();
    });
    Menu("COPIACONTORNITRASTRATI1");
}

TEST_F(FinCopiaContTest, OgniVarianteMostraLeSueCaselle) {
    // Disc is the expected state of both break line boxes, CopiaDisc and ElimD; Strato2 tells
    // whether the target list can be changed.
    struct Caso {
        const char* Voce;
        const char* Titolo;
        bool Disc, Strato2;
    };
    const Caso casi[] = {
        {"Copiacontorno", "Copia Contorni", false, true},
        {"CreaContorno", "Crea Contorni", false, true},
        {"CopiaNuovoStrato", "Copia dei contorni in un nuovo strato/modello", false, false},
    };
    for (const Caso& caso : casi) {
        // The handler is set again for each variant, before the menu item that opens the dialog,
        // and leaves by cancelling so that no variant copies anything.
        QuandoAperto<TFinCopiaCont>([&](TFinCopiaCont& d) {
            EXPECT_EQ(d.windowTitle(), caso.Titolo);
            EXPECT_EQ(d.CopiaDisc->isEnabled(), caso.Disc);
            EXPECT_EQ(d.ElimD->isEnabled(), caso.Disc);
            EXPECT_EQ(d.Strato2->isEnabled(), caso.Strato2);
            EXPECT_FALSE(d.CopiaCont->isChecked());
            d.AnnullaButton->click();
        });
        Menu(caso.Voce);
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}

TEST_F(FinCopiaContTest, NuovoModelloDalMenu) {
    QuandoAperto<TFinCopiaCont>([](TFinCopiaCont& d) {
        EXPECT_EQ(d.Strato2->itemText(0), "< Nuovo >");
        d.OkButton->click();
    });
    Menu("CopiaNuovoStrato");
    // The new name is QUOTA3 and not QUOTA2: the first test finds QUOTA2 already in the list of
    // models, even with no lines of its own.
    EXPECT_EQ(Modelli(), QStringList({"QUOTA1", "QUOTA3"}));
}
