// "Scomponi Modelli" on the main window, offscreen: the refusals of OK in order with the
// dialog kept as typed, the default names, the shortening question, Annulla, and a run
// that makes the new job.
#include "survey/earthworks/TFinVolOpzAvaScomponi.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Checks the dialog that splits two models into a new job, from its refusals to the tables it
// writes. SetUp builds a job CORR whose models T1 and T2 hold one triangle apiece, and the dialog
// is reached through a menu action with a handler registered first. Ui links the handler and the
// test: answers and file choices are queued before the click that uses them, and messages are read
// back afterwards. The job settings live in a global, which TearDown resets before the base class
// cleans up.
class FinScomponiTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.CartellaLavori = Cartella + "Dati/";
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        ASSERT_TRUE(QDir().mkpath(StatoCAD.CartellaTemporanea));
        QString percorso = GlobaliLavoro.CartellaLavori + "CORR.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        GlobaliLavoro.NomeLavoro = "CORR";
        // The names follow the columns: QUOTA1 gets its name first, while QUOTA2 is named only
        // after the second model has been added below.
        ASSERT_TRUE(ScriviNomeModello("CORR", "T1", "QUOTA1"));
        {
            // The inner scope ends the life of this table before the second model is named and the
            // triangle table is opened.
            Tabella punti;
            ASSERT_TRUE(punti.Apri(GlobaliLavoro.CartellaLavori + "CORR.vew"));
            ASSERT_LT(AggiungiModelloPunti(punti, "CORR", true, 0, QuotaSconosciuta), 0);
            ASSERT_TRUE(punti.Chiudi());
        }
        ASSERT_TRUE(ScriviNomeModello("CORR", "T2", "QUOTA2"));
        Tabella t;
        ASSERT_TRUE(t.Apri(GlobaliLavoro.CartellaLavori + "CORR.vet"));
        // One triangle on each model, model 2 a metre up at one corner.
        const double z2[3] = {0, 0, 1};
        // Writes one row per model with the same plan triangle (0, 0), (10, 0), (0, 10). Its area
        // is 50 m² and the models differ by 1 m at one corner only, so the fill between them is 50
        // · 1 / 3, about 16.7 m³, and there is no cut.
        for (const auto& [modello, z] : {std::pair{"QUOTA1", std::array{0.0, 0.0, 0.0}},
                                         std::pair{"QUOTA2", std::array{z2[0], z2[1], z2[2]}}}) {
            const int r = t.Aggiungi();
            t.ScriviTesto(r, "QUOTA", modello);
            const std::pair<const char*, double> v[] = {{"XA", 0},  {"YA", 0},  {"ZA", z[0]},
                                                        {"XB", 10}, {"YB", 0},  {"ZB", z[1]},
                                                        {"XC", 0},  {"YC", 10}, {"ZC", z[2]}};
            for (const auto& [campo, valore] : v)
                t.ScriviReale(r, campo, valore);
        }
        ASSERT_TRUE(t.Chiudi());
    }
    // GlobaliLavoro outlives the fixture, so it goes back to its default state here; without this
    // a later test would start with the job name and folder of this one.
    void TearDown() override {
        GlobaliLavoro = TGlobaliLavoro{};
        TestComandiSulDisegno::TearDown();
    }

    // Returns an empty string when nothing has been recorded, so a missing message shows up as a
    // failed comparison.
    QString UltimoMessaggio() const {
        return Ui.Messaggi.isEmpty() ? QString() : Ui.Messaggi.back().Testo;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinScomponiTest, RifiutiInOrdineENomiPredefiniti) {
    QStringList messaggi;
    QStringList dopo;
    bool aperto = false;
    QuandoAperto<TFinVolOpzAvaScomponi>([&](TFinVolOpzAvaScomponi& d) {
        EXPECT_EQ(d.windowTitle(), "Scomponi Modelli");
        EXPECT_EQ(d.Strato1->currentText(), "T1");
        EXPECT_EQ(d.Strato2->currentText(), "T2");
        EXPECT_EQ(d.NuovoStrato1->text(), "T1_Scavo");
        EXPECT_EQ(d.NuovoStrato2->text(), "T1_Riporto");
        EXPECT_EQ(d.NonComuniS1->text(), "T1_NNComuni");
        EXPECT_EQ(d.NuovoStrato3->text(), "T2_Scavo");
        // Adds exactly one entry per click: the last message if the click produced a new one, an
        // empty string if not. This keeps the position in messaggi equal to the number of the
        // attempt, even when an attempt stays silent.
        auto ok = [&] {
            const qsizetype prima = Ui.Messaggi.size();
            d.Ok->click();
            messaggi << (Ui.Messaggi.size() > prima ? UltimoMessaggio() : QString());
        };
        ok(); // no name
        // The path is queued for the browse button; of the whole path, only the file name ends up
        // in the box.
        Ui.FileScelti.enqueue(GlobaliLavoro.CartellaLavori + "CORR.vew");
        d.Sfoglia->click();
        EXPECT_EQ(d.NomeLavoro->text(), "CORR.vew");
        ok(); // an existing job
        d.NomeLavoro->setText("NUOVO");
        // Index 0 is T1, which Strato1 already shows, so the two choices now coincide. The line
        // after the attempt puts T2 back.
        d.Strato2->setCurrentIndex(0);
        ok(); // the same model twice
        d.Strato2->setCurrentIndex(1);
        // Two blanks rather than no text: the expected refusal shows that a box with only spaces
        // counts as empty.
        d.NonComuniS2->setText("  ");
        ok(); // an empty box
        d.NonComuniS2->setText("UnNomeLungoNonComune");
        d.NuovoStrato1->setText("12345678901");
        // The question about shortening takes this answer. After No the 11 characters stay in the
        // box, as the next check shows, so the user can edit the name.
        Ui.Risposte.enqueue(IDNO);
        ok(); // 11 characters, No
        EXPECT_EQ(d.NuovoStrato1->text(), "12345678901");
        // Ten characters exactly, the longest length that is kept whole. Both boxes get the same
        // text, and the expected message is the one about equal names although NonComuniS2 still
        // holds 20 characters.
        d.NuovoStrato1->setText("1234567890");
        d.NuovoStrato2->setText("1234567890");
        ok(); // two equal names
        d.NuovoStrato2->setText("abcdefghij");
        d.NuovoStrato3->setText("ABCDEFGHIJ");
        d.NuovoStrato4->setText("Q_Riporto");
        ok(); // equal but for the case
        // Visibility and box contents are copied while the dialog is still open, before Annulla
        // closes it.
        aperto = d.isVisible();
        dopo << d.NomeLavoro->text() << d.NuovoStrato1->text() << d.NonComuniS2->text();
        d.Annulla->click();
    });
    Menu("ScomponiModelli1");
    EXPECT_TRUE(aperto);
    // Stops the test here if the number of attempts is wrong, since the lines below index the list
    // directly.
    ASSERT_EQ(messaggi.size(), 7);
    EXPECT_EQ(messaggi[0], "ATTENZIONE: è necessario specificare il nome del lavoro");
    EXPECT_FALSE(messaggi[1].isEmpty());
    EXPECT_EQ(messaggi[2], "ATTENZIONE: è necessario specificare due strati/modelli diversi");
    EXPECT_EQ(messaggi[3], "ATTENZIONE: è necessario specificare tutti i nomi dei nuovi lavoro");
    EXPECT_EQ(messaggi[4], "ATTENZIONE: Il nome del nuovo strato deve essere minore di dieci "
                           "caratteri\nProcedere con l accorciamento?");
    EXPECT_EQ(messaggi[5], "Attenzione: Alcuni dei nuovi lavori da creare hanno lo stesso nome");
    EXPECT_EQ(messaggi[6], "Attenzione: Alcuni dei nuovi lavori da creare hanno lo stesso nome");
    EXPECT_EQ(dopo, QStringList({"NUOVO", "1234567890", "UnNomeLungoNonComune"}));
    // Seven refusals and a cancel must leave no trace of the new job on disk.
    EXPECT_FALSE(QFile::exists(GlobaliLavoro.CartellaLavori + "NUOVO.vew"));
}

TEST_F(FinScomponiTest, SiAccorciaTuttiISeiNomiEScompone) {
    QStringList nomi;
    QuandoAperto<TFinVolOpzAvaScomponi>([&](TFinVolOpzAvaScomponi& d) {
        d.NomeLavoro->setText("NUOVO");
        d.NuovoStrato1->setText("Primo_Scavo_X");
        d.NonComuniS2->setText("Secondo_NNComuni");
        // A single Yes covers all the names. Three of them are too long: "Primo_Scavo_X" with 13
        // characters, "Secondo_NNComuni" with 16 and the default "T1_NNComuni" with 11, and each
        // is cut to its first ten.
        Ui.Risposte.enqueue(IDYES);
        d.Ok->click();
        // The boxes are read after Ok, so the list holds the names as the dialog shortened them.
        for (QLineEdit* n : {d.NuovoStrato1, d.NuovoStrato2, d.NonComuniS1, d.NuovoStrato3,
                             d.NuovoStrato4, d.NonComuniS2})
            nomi << n->text();
        // Closes the dialog if Ok did not, so that a refused run ends in failed checks rather than
        // a wait without end.
        if (d.isVisible())
            d.Annulla->click();
    });
    Menu("ScomponiModelli1");
    EXPECT_EQ(nomi, QStringList({"Primo_Scav", "T1_Riporto", "T1_NNComun", "T2_Scavo", "T2_Riporto",
                                 "Secondo_NN"}));
    EXPECT_EQ(UltimoMessaggio(), "Lavoro creato correttamente");
    // Making the new job does not switch to it: the current job is still the source.
    EXPECT_EQ(GlobaliLavoro.NomeLavoro, "CORR");
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Strato1"), "T1");
    EXPECT_EQ(ini.LeggiTesto("VOLUMI", "Strato2"), "T2");
    // The first and the last of the six names are checked, in the order in which nomi lists them.
    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA1"), "Primo_Scav");
    EXPECT_EQ(LeggiNomeModello("NUOVO", "QUOTA6"), "Secondo_NN");
    QStringList modelli;
    for (const QMap<QString, QString>& r :
         RecordDaFuori(GlobaliLavoro.CartellaLavori + "NUOVO.vet"))
        if (!modelli.contains(r["QUOTA"]))
            modelli << r["QUOTA"];
    // Sorting makes the comparison independent of the order in which the triangles were written.
    modelli.sort();
    // Model 2 lies a metre above model 1 at one corner: all fill.
    EXPECT_EQ(modelli, QStringList({"QUOTA2", "QUOTA5"}));
}

TEST_F(FinScomponiTest, UnSoloModelloEAnnullaNonScriveNulla) {
    {
        Tabella punti;
        ASSERT_TRUE(punti.Apri(GlobaliLavoro.CartellaLavori + "CORR.vew"));
        // As with adding a model, success is a negative number.
        ASSERT_LT(EliminaModelloPunti(punti, "CORR", "QUOTA2"), 0);
        ASSERT_TRUE(punti.Chiudi());
    }
    // Read after the model has been deleted, so the comparison at the end covers only what the
    // dialog might write.
    const QByteArray ini = ContenutoFile(FileImpostazioniRilievo());
    QuandoAperto<TFinVolOpzAvaScomponi>([&](TFinVolOpzAvaScomponi& d) {
        EXPECT_EQ(d.Strato1->count(), 1);
        // With one model left nothing can be selected as the second, and the default names of that
        // side lose their prefix: "_Scavo" instead of "T2_Scavo".
        EXPECT_EQ(d.Strato2->currentIndex(), -1);
        EXPECT_EQ(d.NuovoStrato3->text(), "_Scavo");
        EXPECT_EQ(d.NuovoStrato4->text(), "_Riporto");
        EXPECT_EQ(d.NonComuniS2->text(), "_NNComuni");
        // A name is typed so that the dialog holds input when it is cancelled; the settings must
        // still be unchanged and no message shown.
        d.NomeLavoro->setText("NUOVO");
        d.Annulla->click();
    });
    Menu("ScomponiModelli1");
    EXPECT_EQ(ContenutoFile(FileImpostazioniRilievo()), ini);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
}
