/*
 * Drives the one-value and two-value input windows through their widgets and checks what the
 * caller gets back. Labels and starting texts go in through a DatiFinestraValori; its Valori
 * change only when the window is accepted. The windows are modal, so each test registers its
 * handler before making the call that opens one. The last test puts the real windows behind
 * ChiediValoreTipizzato, while the message boxes stay scripted.
 */
#include "foundation/CADGlobali.h"
#include "support/Ambiente.h"
#include "support/Dialoghi.h"
#include "survey/jobs/TFinGen.h"
#include "survey/jobs/VARFinG.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The real dialogs behind the core loop; the message boxes stay scripted.
class InterfacciaConDialoghi : public InterfacciaScriptata {
  public:
    bool ChiediValori(DatiFinestraValori& dati) override {
        // The number of starting values picks the window: one value opens TFinGen, any other count
        // the two-value window.
        return dati.Valori.size() == 1 ? MostraFinestraGen(dati) : MostraFinestraGen2(dati);
    }
};

class DialoghiValori : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = "Prova 15.00 (96)";
    }
};

TEST_F(DialoghiValori, UnValoreConInvioNellaCasella) {
    QuandoAperto<TFinGen>([](TFinGen& finestra) {
        EXPECT_EQ(finestra.size(), QSize(308, 88));
        EXPECT_EQ(finestra.windowTitle(), "Quota");
        EXPECT_EQ(finestra.Scrgen->text(), "Quota del punto:");
        EXPECT_TRUE(finestra.Scrgen->font().bold());
        EXPECT_EQ(finestra.Scrnota->text(), "in metri");
        EXPECT_EQ(finestra.edfg->text(), "1.5");
        EXPECT_EQ(finestra.edfg->width(), 301);
        EXPECT_EQ(finestra.focusWidget(), finestra.edfg);
        EXPECT_FALSE(finestra.CBox->isVisible());
        finestra.edfg->setText("2.75");
        // Return inside the box must accept the window just as its button does.
        QTest::keyClick(finestra.edfg, Qt::Key_Return);
    });
    DatiFinestraValori dati{"Quota", {"Quota del punto:", "in metri"}, {"1.5"}};
    EXPECT_TRUE(MostraFinestraGen(dati));
    EXPECT_EQ(dati.Valori, QStringList{"2.75"});
}

TEST_F(DialoghiValori, UnValoreAnnullaOChiusura) {
    for (const bool conAnnulla : {true, false}) {
        QuandoAperto<TFinGen>([conAnnulla](TFinGen& finestra) {
            finestra.edfg->setText("scritto");
            if (conAnnulla)
                finestra.Annulla->click();
            else
                finestra.reject();
        });
        DatiFinestraValori dati{"Quota", {"", ""}, {"1.5"}};
        EXPECT_FALSE(MostraFinestraGen(dati));
        // The text typed before cancelling is dropped and the caller keeps its starting value.
        EXPECT_EQ(dati.Valori, QStringList{"1.5"});
    }
}

TEST_F(DialoghiValori, DueValoriAccettatiSalvoAnnulla) {
    struct Caso {
        const char* Pulsante; // empty: the window is closed without a button
        bool Accettato;
    };
    // Closing the two-value window without a button counts as acceptance and returns the typed
    // values, whereas the one-value window treats the same reject() as a cancel.
    for (const Caso caso : {Caso{"OkButton", true}, Caso{"AnnullaButton", false}, Caso{"", true}}) {
        QuandoAperto<TFinGen2>([caso](TFinGen2& finestra) {
            EXPECT_EQ(finestra.size(), QSize(302, 165));
            EXPECT_EQ(finestra.EtichettaPrimo->text(), "Da");
            EXPECT_EQ(finestra.EtichettaSecondo->text(), "A");
            EXPECT_EQ(finestra.Nota->text(), "nota");
            EXPECT_EQ(finestra.SecondoValore->text(), "20");
            EXPECT_EQ(finestra.focusWidget(), finestra.PrimoValore);
            finestra.PrimoValore->setText("11");
            finestra.SecondoValore->setText("21");
            // An empty name starts with the terminating zero, so the last case takes the reject()
            // branch.
            if (*caso.Pulsante)
                finestra.findChild<QPushButton*>(caso.Pulsante)->click();
            else
                finestra.reject();
        });
        DatiFinestraValori dati{"Intervallo", {"Da", "A", "nota"}, {"10", "20"}};
        EXPECT_EQ(MostraFinestraGen2(dati), caso.Accettato) << caso.Pulsante;
        EXPECT_EQ(dati.Valori,
                  caso.Accettato ? QStringList({"11", "21"}) : QStringList({"10", "20"}));
    }
}

TEST_F(DialoghiValori, ValoreRifiutatoRiapreIlDialogoColTestoIniziale) {
    InterfacciaConDialoghi ui;
    ImpostaInterfaccia(&ui);
    // This answers the error message that follows the refused value, so it has to be queued before
    // the question is asked.
    ui.Risposte.enqueue(IDOK);
    QuandoAperto<TFinGen>([](TFinGen& finestra) {
        finestra.edfg->setText("12.5");
        finestra.Chiudi->click();
        // The second handler is registered only after the first window has been answered, so that
        // it waits for the reopened one.
        QuandoAperto<TFinGen>([](TFinGen& seconda) {
            // The window comes back with the "5" the caller passed, not with the refused "12.5".
            EXPECT_EQ(seconda.edfg->text(), "5");
            seconda.edfg->setText("12");
            seconda.Chiudi->click();
        });
    });
    QString valore;
    // With type "I" the text "12.5" is refused and "12" is taken.
    ChiediValoreTipizzato("I", "5", "Numero punti", "Quanti?", "", valore);
    // `ui` is local to this test, so the fixture's interface is put back before it goes out of
    // scope.
    ImpostaInterfaccia(&Ui);
    EXPECT_EQ(valore, "12");
    ASSERT_EQ(ui.Messaggi.size(), 1);
    EXPECT_TRUE(ui.Messaggi[0].Testo.startsWith("Il valore inserito in Numero punti non è"));
}

} // namespace
