// "Parametri testi" offscreen: what it shows and stores in each mode, the enabled fields,
// the number checks, and the mode pictures.
#include "survey/points/TFinParametriTestiPlanPunti.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/FiguraModoTesti.h"
#include "survey/points/VELDisegnaPlanimetriaPunti.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

namespace {

// Each test gets its own scripted interface, installed after the base set-up has run. Warnings
// raised by the dialog land in Ui.Messaggi, where a test can count and read them instead of having
// to answer a message box.
class ParametriTestiTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
        ImpostaInterfaccia(&Ui);
    }
    // Builds a new reader on each call, so a test should call it after the step whose effect on
    // the settings it wants to check.
    static FileIni Zov() { return FileIni(FileImpostazioniRilievo()); }
    // Opens the dialog for one section and mode and runs azione on it while it is open. The action
    // has to end by clicking OkButton, because control comes back here once the dialog has closed.
    void Apri(const QString& sezione, int modo,
              std::function<void(TFinParametriTestiPlanPunti&)> azione) {
        bool aperto = false;
        // The handler is registered before the dialog opens, since the opening call does not
        // return in time to act on it. It captures locals by reference, which works because it
        // runs while this function is still active.
        QuandoAppareDialogo(
            [](QWidget* d) { return qobject_cast<TFinParametriTestiPlanPunti*>(d) != nullptr; },
            [&](QWidget* d) {
                aperto = true;
                azione(*qobject_cast<TFinParametriTestiPlanPunti*>(d));
            });
        EXPECT_EQ(ApriParametriTestiPlanPunti(sezione, modo), 0);
        // Without this check a dialog that never appeared would skip every expectation inside
        // azione and the test would still pass.
        EXPECT_TRUE(aperto);
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(ParametriTestiTest, AprireEChiudereNonCambiaCioCheIlPianoDisegna) {
    ParametriTestiPlanimetria prima;
    ASSERT_TRUE(LeggiParametriTestiPlanimetria(prima));
    Apri(SezioneTestiPlanimetria, 1, [](TFinParametriTestiPlanPunti& d) {
        EXPECT_EQ(d.windowTitle(), "Parametri testi");
        EXPECT_EQ(d.ElencoTesti->count(), 5);
        EXPECT_EQ(d.ElencoTesti->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d.Rotazione->text(), "0");
        EXPECT_EQ(d.HTesto->text(), "1.8");
        EXPECT_FALSE(d.Prefisso->isVisible());
        d.OkButton->click();
    });
    const FileIni zov = Zov();
    EXPECT_EQ(zov.LeggiTesto(SezioneTestiPlanimetria, "0-Abilita"), "1");
    EXPECT_EQ(zov.LeggiTesto(SezioneTestiPlanimetria, "0-Rotazione"), "0");
    // Distance is stored for slot 0 even though its field is enabled just for rows 2 and 3, so
    // saving does not depend on a field being enabled.
    EXPECT_EQ(zov.LeggiTesto(SezioneTestiPlanimetria, "0-Distanza"), "2");
    // Keys have the form slot-field. Row 1 was never selected, so closing must leave no 1-HTesto
    // behind: only slots that were shown are written.
    EXPECT_FALSE(zov.EsisteChiave(SezioneTestiPlanimetria, "1-HTesto"));
    ParametriTestiPlanimetria dopo;
    ASSERT_TRUE(LeggiParametriTestiPlanimetria(dopo));
    // The file has gained explicit keys by now, so the comparison is on the values the plan reads
    // back, not on the file's text.
    EXPECT_EQ(dopo.Slot[0].Abilita, prima.Slot[0].Abilita);
    EXPECT_EQ(dopo.Slot[0].Rotazione, prima.Slot[0].Rotazione);
    EXPECT_EQ(dopo.Slot[0].HTesto, prima.Slot[0].HTesto);
}

TEST_F(ParametriTestiTest, NelModoDueIValoriDellaTabellaEIPrefissi) {
    Apri("TESTI-PLAN-DISLIVELLI", 2, [](TFinParametriTestiPlanPunti& d) {
        EXPECT_EQ(d.ElencoTesti->count(), 9);
        EXPECT_EQ(d.ElencoTesti->item(0)->checkState(), Qt::Unchecked);
        EXPECT_EQ(d.ElencoTesti->item(7)->checkState(), Qt::Checked);
        EXPECT_EQ(d.Rotazione->text(), "0"); // across the sheet, in the user's radians
        EXPECT_TRUE(d.Prefisso->isVisible());
        d.OkButton->click();
    });
    const FileIni zov = Zov();
    // Slot 0 is written although it is unticked: the current row is saved on closing whatever its
    // check state, here as 0.
    EXPECT_EQ(zov.LeggiTesto("TESTI-PLAN-DISLIVELLI", "0-Abilita"), "0");
    EXPECT_EQ(zov.LeggiTesto("TESTI-PLAN-DISLIVELLI", "0-Rotazione"), "0");
    EXPECT_TRUE(zov.EsisteChiave("TESTI-PLAN-DISLIVELLI", "0-Prefisso"));
}

TEST_F(ParametriTestiTest, CambiareVoceSalvaLaPrecedenteTogliereLaSpuntaAllaChiusura) {
    Apri(SezioneTestiPlanimetria, 1, [](TFinParametriTestiPlanPunti& d) {
        d.HTesto->setText("2.5");
        d.ElencoTesti->setCurrentRow(2);
        EXPECT_EQ(d.SlotCorrente(), 2);
        EXPECT_EQ(d.GruppoInfo->title(), "Quota");
        // Row 0 was just changed to 2.5, so 1.8 here proves that the fields were reloaded from
        // slot 2 and not carried over.
        EXPECT_EQ(d.HTesto->text(), "1.8");
        d.SpostNord->setText("-1");
        // Unticking the current row disables its fields at once, but the -1 typed just before is
        // still saved when the dialog closes.
        d.ElencoTesti->item(2)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(d.HTesto->isEnabled());
        d.OkButton->click();
    });
    const FileIni zov = Zov();
    EXPECT_EQ(zov.LeggiTesto(SezioneTestiPlanimetria, "0-HTesto"), "2.5");
    EXPECT_EQ(zov.LeggiTesto(SezioneTestiPlanimetria, "2-Abilita"), "0");
    EXPECT_EQ(zov.LeggiTesto(SezioneTestiPlanimetria, "2-SpostNord"), "-1");
}

TEST_F(ParametriTestiTest, LaDistanzaSoloPerQuotaENotaQuota) {
    for (const int modo : {1, 2}) {
        Apri(modo == 1 ? SezioneTestiPlanimetria : QStringLiteral("TESTI-PLAN-DISLIVELLI"), modo,
             [modo](TFinParametriTestiPlanPunti& d) {
                 for (int riga = 0; riga < d.ElencoTesti->count(); ++riga) {
                     // Ticked before being selected, because an unticked row disables the fields
                     // and would hide the rule under test.
                     d.ElencoTesti->item(riga)->setCheckState(Qt::Checked);
                     d.ElencoTesti->setCurrentRow(riga);
                     EXPECT_EQ(d.Distanza->isEnabled(), riga == 2 || riga == 3)
                         << modo << " " << riga;
                     EXPECT_TRUE(d.HTesto->isEnabled());
                 }
                 d.OkButton->click();
             });
    }
}

TEST_F(ParametriTestiTest, UnCampoNonNumericoAvvisaETieneIlFuoco) {
    Apri(SezioneTestiPlanimetria, 1, [this](TFinParametriTestiPlanPunti& d) {
        const struct {
            QLineEdit* Campo;
            const char* Messaggio;
        } casi[] = {
            {d.HTesto, "ATTENZIONE: L'altezza testo non è corretta!"},
            {d.SpostEst, "ATTENZIONE: Lo spostamento in est non è corretto!"},
            {d.SpostNord, "ATTENZIONE: Lo spostamento in nord non è corretto!"},
            {d.Rotazione, "ATTENZIONE: La rotazione non è corretta!"},
        };
        // Row 2 is one of the two rows where the distance field is enabled, so all five fields can
        // be tried without changing row.
        d.ElencoTesti->setCurrentRow(2);
        for (const auto& caso : casi) {
            // Emptied for each case, so that a size of 1 means exactly one warning from this
            // field.
            Ui.Messaggi.clear();
            caso.Campo->setText("x");
            EXPECT_FALSE(d.CampoExit(caso.Campo));
            ASSERT_EQ(Ui.Messaggi.size(), 1);
            EXPECT_EQ(Ui.Messaggi[0].Testo, QString::fromUtf8(caso.Messaggio));
            caso.Campo->setText("1");
            EXPECT_TRUE(d.CampoExit(caso.Campo));
        }
        Ui.Messaggi.clear();
        // A comma is not accepted as decimal separator: 2,5 is refused just like a letter.
        d.Distanza->setText("2,5");
        EXPECT_FALSE(d.CampoExit(d.Distanza));
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "ATTENZIONE: La distanza tra le righe non è corretta!");
        d.OkButton->click();
    });
}

TEST_F(ParametriTestiTest, IlModoSiScriveSubitoEMostraLaSuaFigura) {
    Apri(SezioneTestiPlanimetria, 1, [](TFinParametriTestiPlanPunti& d) {
        EXPECT_TRUE(d.TestiEspansi->isChecked());
        const QImage espansi = d.FiguraModo->pixmap().toImage();
        d.TestiCompatti->click();
        // Read while the dialog is still open, which proves that the click itself writes the mode,
        // before OK. The default of -1 keeps a missing key from passing as a stored mode.
        EXPECT_EQ(Zov().LeggiIntero(SezioneTestiPlanimetria, "Modo-Testi", -1), 1);
        const QImage compatti = d.FiguraModo->pixmap().toImage();
        EXPECT_FALSE(compatti.isNull());
        EXPECT_NE(espansi, compatti);
        d.OkButton->click();
    });
    // Drawing the same mode twice must give equal images; otherwise the inequality below could
    // come from drawing differences rather than from the mode.
    EXPECT_EQ(FiguraModoTesti(0), FiguraModoTesti(0));
    EXPECT_NE(FiguraModoTesti(0), FiguraModoTesti(1));
}
