// Compensation and thinning of a section, and the printouts of the group, from the main window's
// menus, offscreen, with scripted answers: the dialogs choose the section in the chooser, refuse
// what is missing and keep their settings; the section table changes only after Ok (and Yes).
#include "survey/sections/forms/TFinImportaProfiloMultiplo.h"
#include "survey/sections/forms/TFinSezioniCompensa.h"
#include "survey/sections/forms/TFinSezioniOpzAvUgualePendenza.h"
#include "survey/sections/forms/TFinSezioniStampa.h"

#include "survey/sections/SezioniSullaFinestraQt.h"

#include "platform/FileIni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace {

// Drives the compensation, equal-slope thinning and group printout dialogs and checks what they
// leave in the section table, the settings file and the recorded printouts. A test first registers
// what to do when a dialog appears and queues the answers, then triggers the menu; the clicks run
// inside that menu call, which returns once the dialog is over. SetUp rebuilds CAVA_001 with
// stored distances 0, 1, 2 that disagree with its coordinates, so a recomputed DPROG can be told
// from an untouched one. The multiple-profile dialog is instead built directly and shown without a
// menu.
class CompensaSullaFinestra : public TestSezioniSullaFinestra {
  protected:
    void SetUp() override {
        TestSezioniSullaFinestra::SetUp();
        Sezione("CAVA_001",
                {{"A", 0, 0, 0, {100, 50}}, {"B", 5, 5, 1, {101, 51}}, {"C", 10, 0, 2, {102, 53}}});
        Tabella t;
        ASSERT_TRUE(t.Apri(FileSezione("CAVA_001")));
        // The end points carry the VL mark, one in upper and one in lower case, while B between
        // them has none. A failed assertion here also keeps the test body from running on a
        // half-built section.
        ASSERT_TRUE(t.ScriviTesto(0, "VL", "S"));
        ASSERT_TRUE(t.ScriviTesto(2, "VL", "s"));
        ASSERT_TRUE(t.Chiudi());
    }
};

} // namespace

TEST_F(CompensaSullaFinestra, CompensaDalMenuRestaAperto) {
    bool visto = false;
    QuandoAppare<TFinSezioniCompensa>("FinSezioniCompensa", [&](TFinSezioniCompensa* d) {
        EXPECT_EQ(d->windowTitle(), "Compensa sezioni");
        EXPECT_EQ(d->TipoComp->checkedId(), 0);
        // The pick has to be registered before the click, because the click opens the chooser and
        // comes back only after a row is taken.
        ScegliNelSelettore(0);
        d->SelezionaButton->click();
        EXPECT_EQ(d->NomeSezione->text(), "CAVA_001");
        d->TipoComp->button(2)->click();
        d->OkButton->click();
        // Button 2 measures from point to point: A to B is the root of 5*5 + 5*5, 7.071, and B to
        // C adds as much again, 14.142.
        EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "7.071", "14.142"}));
        d->TipoComp->button(1)->click();
        d->OkButton->click();
        // Button 1 measures along the straight line from A to C. B, at (5, 5), falls on it at 5,
        // and C ends it at 10. The second Ok works on the table the first one rewrote.
        EXPECT_EQ(Colonna("DPROG"), (QStringList{"0.0", "5.0", "10.0"}));
        EXPECT_TRUE(d->isVisible());
        visto = true;
        d->AnnullaButton->click();
    });
    Menu("COMPENSASEZIONE1");
    // The expectations sit in the lambda, so a dialog that never appeared would pass unnoticed
    // without this flag.
    EXPECT_TRUE(visto);
    EXPECT_TRUE(Testi().isEmpty());
}

TEST_F(CompensaSullaFinestra, UgualePendenzaDalMenu) {
    // One character per model, in list order: "01" leaves the first unticked and ticks the second.
    // It must be stored before the menu, since the dialog takes its ticks from there as it opens.
    FileIni(FileImpostazioniRilievo()).ScriviTesto("ELIMINAPENDENZA", "ElencoQuote", "01");
    bool visto = false;
    QuandoAppare<TFinSezioniOpzAvUgualePendenza>(
        "FinSezioniOpzAvUgualePendenza", [&](TFinSezioniOpzAvUgualePendenza* d) {
            EXPECT_EQ(d->windowTitle(), "Cancella punti consecutivi con uguale pendenza");
            EXPECT_EQ(d->TipoOp->checkedId(), 1);
            EXPECT_EQ(d->ScartoOp->text(), "0.01");
            // Without a section, the job's three models; the stored marks check the second.
            ASSERT_EQ(d->ElencoQuoteOp->count(), 3);
            EXPECT_EQ(d->ElencoQuoteOp->item(1)->checkState(), Qt::Checked);
            d->OkButton->click();
            EXPECT_EQ(Testi().last(), "Attenzione: è necessario specificare il nome della sezione");
            ScegliNelSelettore(0);
            d->ScegliButton->click();
            EXPECT_EQ(d->Sezione->text(), "CAVA_001");
            ASSERT_EQ(d->ElencoQuoteOp->count(), 2);
            // The stored "01" had only the second model ticked, so clearing it leaves no tick and
            // the next Ok must be refused.
            d->ElencoQuoteOp->item(1)->setCheckState(Qt::Unchecked);
            d->OkButton->click();
            EXPECT_EQ(Testi().last(),
                      "Attenzione: è necessario specificare gli Strati/Modelli da modificare");
            d->ElencoQuoteOp->item(0)->setCheckState(Qt::Checked);
            d->ScartoOp->setText("uno");
            d->OkButton->click();
            EXPECT_EQ(Testi().last(), "Attenzione: lo scarto fra le pendenze non è corretto");
            EXPECT_TRUE(d->isVisible());
            d->ScartoOp->setText("0.5");
            d->TipoOp->button(0)->click();
            visto = true;
            d->OkButton->click();
        });
    // Queued ahead of the menu because the question comes up before Menu returns.
    Ui.Risposte.enqueue(IDYES);
    Menu("ELIMINAPUNTICONUGUALEPENDENZA1");
    // A fatal assertion inside the lambda leaves only the lambda. The flag is set just before the
    // last Ok, so this also stops the test when the lambda ended early.
    ASSERT_TRUE(visto);
    EXPECT_EQ(Testi().last(), "Procedere con l'operazione?");
    // DPROG 0, 1, 2 with elevations 100, 101, 102: the middle point goes.
    EXPECT_EQ(Colonna("PUNTOBC"), (QStringList{"A", "C"}));
    const FileIni ini(FileImpostazioniRilievo());
    // The first model alone was used. Its slopes are 1 and 1, a difference of 0 within the 0.5
    // allowed; the second model, 50, 51, 53, has slopes 1 and 2 and would differ by 1.
    EXPECT_EQ(ini.LeggiTesto("ELIMINAPENDENZA", "ElencoQuote"), "10");
    EXPECT_EQ(ini.LeggiTesto("ELIMINAPENDENZA", "NomeSez"), "CAVA_001");
    EXPECT_EQ(ini.LeggiTesto("ELIMINAPENDENZA", "Tipo"), "0");
    EXPECT_EQ(ini.LeggiTesto("ELIMINAPENDENZA", "Scarto"), "0.5");

    // No to the question: nothing changes.
    const QByteArray prima = ContenutoFile(FileSezione("CAVA_001"));
    // The dialog reopens with the section, ticks and tolerance just stored, so Ok needs no further
    // input to reach the question.
    QuandoAppare<TFinSezioniOpzAvUgualePendenza>(
        "FinSezioniOpzAvUgualePendenza",
        [](TFinSezioniOpzAvUgualePendenza* d) { d->OkButton->click(); });
    Ui.Risposte.enqueue(IDNO);
    Menu("ELIMINAPUNTICONUGUALEPENDENZA1");
    EXPECT_EQ(ContenutoFile(FileSezione("CAVA_001")), prima);
}

TEST_F(CompensaSullaFinestra, StampeDelGruppoDalMenu) {
    Sezione("CAVA_002", {{"D", 1, 1, 0, {90}}}, 1);
    Tabella registro;
    ASSERT_TRUE(registro.Apri(GlobaliLavoro.CartellaLavori + "CAVA.veg"));
    // The register names its sections with the file extension, unlike the calls that take the bare
    // section name.
    for (const char* sezione : {"CAVA_001.vez", "CAVA_002.vez"})
        ASSERT_TRUE(registro.ScriviTesto(registro.Aggiungi(), "SEZIONE", sezione));
    ASSERT_TRUE(registro.Chiudi());
    // Programmable: the group's models in the list; nothing ticked is refused.
    bool visto = false;
    QuandoAppare<TFinSezioniStampa>("FinGruppoSezStampa", [&](TFinSezioniStampa* d) {
        EXPECT_EQ(d->windowTitle(), "Stampa dati gruppo sezioni");
        EXPECT_FALSE(d->GruppoSezione->isVisible());
        // Four fields come before the models and six after them. The 2 is the larger model count
        // in the group: CAVA_001 has two elevations per point, CAVA_002 one.
        EXPECT_EQ(d->ElencoCampi->count(), 4 + 2 + 6);
        d->OkButton->click();
        EXPECT_EQ(Testi().last(), "Attenzione: è necessario selezionare almeno una voce delle "
                                  "informazioni da stampare");
        visto = true;
        d->AnnullaButton->click();
    });
    Menu("GruppoSezStampeProgrammabile");
    ASSERT_TRUE(visto);
    // A fixed format to a text file: Ok passes without ticks, the file opens in the editor.
    FileIni(FileImpostazioniRilievo()).ScriviIntero("SEZIONI_STAMPE", "TipoSt", 1);
    QuandoAppare<TFinSezioniStampa>("FinGruppoSezStampa", [](TFinSezioniStampa* d) {
        EXPECT_FALSE(d->GruppoDati->isVisible());
        d->OkButton->click();
    });
    Menu("GruppoSezStampeFormato1");
    const QString file = StatoCAD.CartellaTesti + "CAVA_GruppoSezioni.txt";
    ASSERT_EQ(Ui.Editor.size(), 1);
    EXPECT_EQ(Ui.Editor[0].File, file);
    // Splitting on either line ending keeps a carriage return out of the compared lines.
    const QStringList righe =
        QString::fromLatin1(ContenutoFile(file)).split(QRegularExpression("\r?\n"));
    ASSERT_GT(righe.size(), 2);
    EXPECT_TRUE(righe[2].contains("Num. punto"));
    EXPECT_TRUE(righe[2].contains("Est"));
    // The list goes to the printer.
    Menu("GruppoSezStampeLista");
    // Still one printout: the cancelled dialog printed nothing and the fixed format went to a
    // file.
    ASSERT_EQ(Ui.StampeTesto.size(), 1);
    EXPECT_TRUE(Ui.StampeTesto[0].Righe.last().startsWith("§2§CAVA_002.vez§1§"));
}

TEST_F(CompensaSullaFinestra, IlDialogoDelProfiloMultiplo) {
    // Shown without a modal loop, so the clicks can follow in line instead of waiting in a
    // registered handler.
    TFinImportaProfiloMultiplo d(Finestra.get());
    d.FormShow();
    d.show();
    EXPECT_EQ(d.TipoSez->checkedId(), 0);
    EXPECT_FALSE(d.EditMaxDist->isEnabled());
    // "Sezione Esistente" without a choice is no section file.
    d.SezioneEsistente->setChecked(true);
    // The radio button's text doubles as the section name, so its initial caption is looked up as
    // if it were a section.
    d.OkButton->click();
    EXPECT_EQ(Testi().last(), "Attenzione! Sezione inesistente");
    ScegliNelSelettore(0);
    d.SelezionaButton->click();
    EXPECT_EQ(d.SezioneEsistente->text(), "CAVA_001");
    d.MaxDist->click();
    EXPECT_TRUE(d.EditMaxDist->isEnabled());
    d.EditMaxDist->setText("sei");
    // Emptied so that the next comparison covers the whole list and proves that a single message
    // came up.
    Ui.Messaggi.clear();
    d.OkButton->click();
    EXPECT_EQ(Testi(), QStringList{"Attenzione: la distanza massima non è corretta"});
    EXPECT_TRUE(d.isVisible());
    d.EditMaxDist->setText("6");
    d.OkButton->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Scelta.Sezione, "CAVA_001");
    EXPECT_TRUE(d.Scelta.ControllaDist);
    EXPECT_EQ(d.Scelta.MaxDist, 6);
    // A new section takes the first free name.
    TFinImportaProfiloMultiplo nuova(Finestra.get());
    nuova.FormShow();
    // Button 1 is the existing-section choice: the second dialog starts from the type the first
    // one was accepted with, hence the explicit switch to a new section.
    EXPECT_EQ(nuova.TipoSez->checkedId(), 1);
    nuova.NuovaSezione->setChecked(true);
    nuova.OkButton->click();
    // CAVA_001 is the only section of the job here, so 002 is the first free number.
    EXPECT_EQ(nuova.Scelta.Sezione, "CAVA_002");
}
