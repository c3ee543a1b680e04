// The dialogs of the plan of sections: "Disegna planimetria" stores its choices, "Parametri
// testi" shows the five texts of a section's points as the plan draws them.
#include "survey/sections/forms/TFinDisegnaPlanimetriaSezioni.h"

#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "platform/Interfaccia.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/points/TFinParametriTestiPlanPunti.h"
#include "survey/sections/drawing/VELDisegnaPlanimetriaSezioni.h"
#include "survey/sections/drawing/VELParametriTestiPlanSezioni.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Both tests need the program already started, so Avvia runs in SetUp, after the base class has
// made its own preparations.
class FinPlanimetriaSezioniTest : public TestConFinestra {
  protected:
    void SetUp() override {
        TestConFinestra::SetUp();
        Avvia();
    }
};

TEST_F(FinPlanimetriaSezioniTest, ITestiDeiPuntiSonoDirittiComeLiDisegnaLaPianta) {
    QStringList voci;
    QString rotazione;
    bool in3D = false;
    // The watcher is set before the call that opens the dialog. What it collects in voci,
    // rotazione and in3D is compared only after that call has returned, when the dialog is gone.
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinParametriTestiPlanPunti*>(d) != nullptr; },
        [&](QWidget* d) {
            auto* dialogo = qobject_cast<TFinParametriTestiPlanPunti*>(d);
            for (int i = 0; i < dialogo->ElencoTesti->count(); ++i)
                voci << dialogo->ElencoTesti->item(i)->text();
            rotazione = dialogo->Rotazione->text();
            // Visibility and tick are joined in one flag, so a box that is ticked but hidden fails
            // the test too.
            in3D = dialogo->InsTesti3D->isVisible() && dialogo->InsTesti3D->isChecked();
            dialogo->Rotazione->setText("45");
            dialogo->OkButton->click();
        });
    ApriParametriTestiPlanPunti(SezionePlanimetriaSezioni, ModoTestiSezioni);
    EXPECT_EQ(voci, (QStringList{"Numeri", "Nome punto", "Nota", "Quota", "Coordinate"}));
    EXPECT_EQ(rotazione, "0");
    EXPECT_TRUE(in3D);
    ImpostazioniPlanimetriaSezioni imp;
    ASSERT_TRUE(LeggiImpostazioniPlanimetriaSezioni(imp));
    // The 45 was typed without choosing another text in the list, so it belongs to one text: slot
    // 0 takes it and slot 1 keeps 0.
    EXPECT_DOUBLE_EQ(imp.Testi.Slot[0].Rotazione, 45);
    EXPECT_DOUBLE_EQ(imp.Testi.Slot[1].Rotazione, 0);
}

TEST_F(FinPlanimetriaSezioniTest, OkConservaLeScelte) {
    bool aperto = false;
    // No job: the register does not open, the lists stay empty.
    QString avviso;
    // The answer to the warning is prepared first. Without a job the warning comes up during the
    // call below, and the dialog must still open after it.
    RispondiAlMessaggio(IDOK, &avviso);
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinDisegnaPlanimetriaSezioni*>(d) != nullptr; },
        [&](QWidget* d) {
            aperto = true;
            auto* dialogo = qobject_cast<TFinDisegnaPlanimetriaSezioni*>(d);
            EXPECT_EQ(dialogo->windowTitle(), "Disegna planimetria");
            // The ids of the scale buttons are the scales themselves: 2000 is ticked at the start,
            // button(500) is the one pressed, and "500" is what ends up in the settings.
            EXPECT_EQ(dialogo->GruppoScalaTesti->checkedId(), 2000);
            EXPECT_FALSE(dialogo->DisegnarePuntiQuotaSconosciuta->isEnabled());
            dialogo->GruppoScalaTesti->button(500)->click();
            dialogo->HTesto->setText("2");
            // click() is used and not setChecked() because it also emits clicked, as a user's
            // press does. The box for points of unknown height is off before this press and on
            // after it.
            dialogo->DisegnarePunti->click();
            EXPECT_TRUE(dialogo->DisegnarePuntiQuotaSconosciuta->isEnabled());
            dialogo->OkButton->click();
        });
    EXPECT_TRUE(MostraDisegnaPlanimetriaSezioni());
    EXPECT_TRUE(aperto);
    EXPECT_EQ(avviso, "ATTENZIONE: impossibile accedere al DB delle sezioni!");
    // The settings are read only after the dialog has closed, so they hold what Ok wrote. DisPunti
    // is read with false as default, so a missing key fails the check.
    const FileIni ini(FileImpostazioniRilievo());
    EXPECT_EQ(ini.LeggiTesto(SezionePlanimetriaSezioni, "ScalaTesti"), "500");
    EXPECT_EQ(ini.LeggiTesto(SezionePlanimetriaSezioni, "6-HTesto"), "2");
    EXPECT_TRUE(ini.LeggiBooleano(SezionePlanimetriaSezioni, "DisPunti", false));
}

} // namespace
