// The projection, fusion and regeneration of models and the deletion of cut-only or fill-only
// triangles as the user reaches them: the "V&OLUMI" > "OPZIONI &AVANZATE" items on the real
// main window, offscreen, their dialogs' checks and settings.
#include "survey/volumes/TFinVolumiScomponiTri.h"

#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"
#include "survey/volumes/TFinVolumiCancTri.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the dialogs through the main window's own menu actions. A test first hands QuandoAperto
// the steps to run on a dialog and queues replies in Ui.Risposte, then calls Menu, and afterwards
// checks Ui.Messaggi, the jobs archive or the saved settings. Queuing after Menu would be too
// late, since the action has run by then. SetUp gives the tests a job CAVA with two models, which
// the dialogs need for a choice of two different ones.
class FinScomponiTriTest : public TestConFinestra {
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
        // Success is a negative result here, unlike CreaLavoro just above, where it is 0. This
        // adds the second model, QUOTA2 beside QUOTA1.
        ASSERT_LT(AggiungiModelloPunti(punti, "CAVA", true, 0, QuotaSconosciuta), 0);
        ASSERT_TRUE(punti.Chiudi());
    }
    void Menu(const char* nome) { Finestra->findChild<QAction*>(nome)->trigger(); }
    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    // Read before and after a dialog to show that no job was added. The check on Apri is an EXPECT
    // because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    static QStringList ColonnaLavori() {
        QStringList nomi;
        Tabella archivio;
        EXPECT_TRUE(archivio.Apri(ArchivioLavori()));
        for (int r = 0; r < archivio.ContaRecord(); ++r)
            nomi.append(archivio.LeggiTesto(r, "NOME"));
        return nomi;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinScomponiTriTest, IControlliDelDialogoLasciannoApertoERicordanoIModelli) {
    const QStringList lavori = ColonnaLavori();
    int rifiuti = 0;
    QuandoAperto<TFinVolumiScomponiTri>([&](TFinVolumiScomponiTri& d) {
        EXPECT_EQ(d.windowTitle(), "Proiezione di modelli");
        // The first three names are refused for the name alone: empty, the job that already
        // exists, and 31 characters. Their Strato2 is 1, so the models differ. PROG is an
        // acceptable name with Strato2 at 0, the same model as the untouched Strato1.
        const struct {
            const char* Nome;
            int Strato2;
        } casi[] = {{"", 1}, {"CAVA", 1}, {"NOMEDITRENTUNOCARATTERIPERPROVA", 1}, {"PROG", 0}};
        for (const auto& c : casi) {
            d.NomeLavoro->setText(c.Nome);
            d.Strato2->setCurrentIndex(c.Strato2);
            d.OkButton->click();
            EXPECT_TRUE(d.isVisible()) << c.Nome;
            ++rifiuti;
            // Messages accumulate over the cases, so equality with the running count means exactly
            // one message for each refusal.
            EXPECT_EQ(Ui.Messaggi.size(), rifiuti) << c.Nome;
        }
        // A refused OK leaves the dialog open, so it has to be closed here.
        d.AnnullaButton->click();
    });
    Menu("VolumiOpzAvScomponiTri");
    ASSERT_EQ(Ui.Messaggi.size(), 4);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: è necessario specificare il nome del lavoro");
    EXPECT_EQ(Ui.Messaggi[3].Testo,
              "Attenzione: è necessario specificare due strati/modelli diversi");
    EXPECT_EQ(ColonnaLavori(), lavori);

    // A valid choice is remembered; the fusion of two models without triangles leaves no job.
    QuandoAperto<TFinVolumiScomponiTri>([&](TFinVolumiScomponiTri& d) {
        EXPECT_EQ(d.windowTitle(), "Fusione di modelli");
        d.NomeLavoro->setText("FUS");
        // The reverse of the models' order, so the settings read below show the choice made here.
        d.Strato1->setCurrentIndex(1);
        d.Strato2->setCurrentIndex(0);
        d.OkButton->click();
    });
    Ui.Messaggi.clear();
    // Answers the question whether to make FUS the current job, so CAVA stays current for the
    // regeneration dialog.
    Ui.Risposte.enqueue(IDNO);
    Menu("Fusionedeimodelli1");
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Strato1", ""), "QUOTA2");
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Strato2", ""), "QUOTA1");
    EXPECT_EQ(Testi(), QStringList{"Impostare come corrente il lavoro: FUS?"});
    QuandoAperto<TFinVolumiRigenModelli>([&](TFinVolumiRigenModelli& d) {
        // The regeneration dialog starts from the models that the fusion dialog saved.
        EXPECT_EQ(d.Strato1->currentText(), "QUOTA2");
        EXPECT_EQ(d.Strato2->currentText(), "QUOTA1");
        EXPECT_EQ(d.GruppoSoluzione->checkedId(), 0);
        EXPECT_FALSE(d.Immagine->pixmap().isNull());
        d.NomeLavoro->setText("RIGEN");
        // An exclusive QButtonGroup does not let its checked button be unchecked, so exclusivity
        // goes first to reach the state with no solution chosen.
        d.GruppoSoluzione->setExclusive(false);
        d.GruppoSoluzione->button(0)->setChecked(false);
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        d.AnnullaButton->click();
    });
    Ui.Messaggi.clear();
    Menu("VolumiOpzAvRigenModelli");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: è necessario specificare il tipo di soluzione"});
}

TEST_F(FinScomponiTriTest, LaCancellazioneChiedeConferma) {
    const struct {
        const char* Voce;
        const char* Titolo;
    } casi[] = {{"VolumiOpzAvCancTriangSterro", "Cancellazione triangoli solo sterro"},
                {"VolumiOpzAvCancTriangRiporto", "Cancellazione triangoli solo riporto"}};
    for (const auto& c : casi) {
        // Both menu items open a dialog with the same title and defaults; the title of the
        // confirmation is what tells cut from fill.
        QuandoAperto<TFinVolumiCancTri>([](TFinVolumiCancTri& d) {
            EXPECT_EQ(d.windowTitle(), "Cancella triangoli");
            EXPECT_EQ(d.ElencoQuote->currentIndex(), 0);
            EXPECT_EQ(d.ModoCanc->checkedId(), 1);
            d.OkButton->click();
        });
        Ui.Messaggi.clear();
        Ui.Risposte.enqueue(IDNO);
        Menu(c.Voce);
        // Stops the test before Messaggi[0] is read from an empty list.
        ASSERT_EQ(Ui.Messaggi.size(), 1) << c.Voce;
        EXPECT_EQ(Ui.Messaggi[0].Titolo, c.Titolo);
    }
}
