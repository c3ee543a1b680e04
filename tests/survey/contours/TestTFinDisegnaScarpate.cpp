// The slope tools on the main window, offscreen: "Disegna scarpate" with its formats,
// "Progetta scarpata" and the "Cambia layer" window, driven through their menu items, their
// widgets and clicks on the drawing.
#include "survey/contours/TFinDisegnaScarpate.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/FileIni.h"
#include "platform/InterfacciaScriptata.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "survey/contours/TFinCambiaLayer.h"
#include "survey/contours/TFinProgettaScarpata.h"
#include "survey/contours/VELFormatiScarpate.h"
#include "survey/contours/VELProgettaScarpata.h"
#include "survey/contours/VELScarpate.h"
#include "survey/jobs/VELFunzioni.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

namespace {

// Tests arm a callback for a dialog, open it from its menu item, then check the settings file, the
// running command and the entity list. Ui, installed after the base set-up, captures the messages
// and the command-line text.
class FinScarpateTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
    }

    // The callback is registered before the menu item is triggered, because the dialog is driven
    // while that call is still running. The flag is read once Menu returns: without it, a dialog
    // that did not open would leave the checks inside azione unrun and the test would still pass.
    template <class T> void Apri(const char* voce, std::function<void(T&)> azione) {
        bool aperto = false;
        QuandoAppareDialogo([](QWidget* d) { return qobject_cast<T*>(d) != nullptr; },
                            [&](QWidget* d) {
                                aperto = true;
                                azione(*qobject_cast<T*>(d));
                            });
        Menu(voce);
        EXPECT_TRUE(aperto);
    }

    // Writes columns 1 to 3 of a row; column 0 holds the row number and is left to the dialog. It
    // grows the grid by one row at most, so riga must not exceed the current row count, and celle
    // needs three texts.
    static void Riga(TFinDisegnaScarpate& d, int riga, const QStringList& celle) {
        if (d.DatiFormato->rowCount() <= riga) {
            // Shift+Down is sent from the last row, where the grid answers by appending a new one.
            d.DatiFormato->setCurrentCell(d.DatiFormato->rowCount() - 1, 1);
            QTest::keyClick(d.DatiFormato, Qt::Key_Down, Qt::ShiftModifier);
        }
        for (int c = 0; c < 3; ++c)
            d.DatiFormato->item(riga, c + 1)->setText(celle[c]);
    }

    // Adds a horizontal polyline from x 10 to x 40: the head first, then its vertices, each placed
    // at the current end of the entity list. The drawing is regenerated before a test clicks on
    // it.
    static void Polilinea(double y) {
        CreaTestaPolilinea({});
        for (double x : {10.0, 40.0})
            AggiungiVerticePolilinea(x, y, 0, 0, int(StatoCAD.ListaEntita.size()), {});
        RigeneraDisegno(true);
    }

    // Counts the lines in state 'S'; the comparison adds 1 or 0 for each entity.
    static int Ticks() {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->Tipo == 'L' && e->Stato == 'S';
        return n;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinScarpateTest, AlPrimoAvvioIPredefinitiEOkDisegnaLaGrigliaSenzaRegistrarla) {
    Polilinea(20);
    Apri<TFinDisegnaScarpate>("CurLivDisegnaScarpate", [&](TFinDisegnaScarpate& d) {
        EXPECT_EQ(d.windowTitle(), "Disegna scarpate");
        EXPECT_EQ(d.ElencoFormati->count(), 0);
        EXPECT_EQ(d.DatiFormato->rowCount(), 1);
        EXPECT_EQ(d.MoltLungh->text(), "1.000");
        EXPECT_EQ(d.MoltDist->text(), "1.000");
        EXPECT_EQ(d.ElencoLayer->currentText(), "SCARPATE");
        EXPECT_TRUE(d.Ottimizza->isChecked());
        EXPECT_TRUE(d.ScarpataLunghCost->isChecked());
        d.ElencoFormati->setCurrentText("Nuovo");
        Riga(d, 0, {"1", "5", "90"});
        // The grid starts with one row, so this call makes it grow. The "2" checked next was
        // written by the dialog, as Riga does not touch column 0.
        Riga(d, 1, {"2", "5", "90"});
        EXPECT_EQ(d.DatiFormato->item(1, 0)->text(), "2");
        d.MoltLungh->setText("2");
        d.OkButton->click();
    });
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoDisegnaScarpate);
    Clic(25, 20);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // Along 30 units every 5: ticks at 10, 15 ... 35.
    EXPECT_EQ(Ticks(), 6);
    // Ok without "Registra" stores the name under Ultimo and the factors, but no Tot and no
    // section for the format itself.
    const FileIni ini(FileScarpate());
    EXPECT_EQ(ini.LeggiSezioni(), (QStringList{"FORMATI", "OTTIMIZZAZIONE"}));
    EXPECT_EQ(ini.LeggiTesto("FORMATI", "Ultimo"), "Nuovo");
    EXPECT_EQ(ini.LeggiTesto("FORMATI", "Lungh"), "2");
    EXPECT_FALSE(ini.EsisteChiave("FORMATI", "Tot"));
}

TEST_F(FinScarpateTest, RegistraSovrascriveLoStessoNomeEIlFormatoSiRicarica) {
    // pi / 200 is one gon in radians, so angles are typed in gons and stored in radians: 100 x pi
    // / 200 = 1.5707963268 goes to the file, and on reloading it is turned back into 100.000.
    StatoCAD.FattoreAngoli = std::numbers::pi / 200;
    Apri<TFinDisegnaScarpate>("CurLivDisegnaScarpate", [&](TFinDisegnaScarpate& d) {
        d.ElencoFormati->setCurrentText("ALFA");
        Riga(d, 0, {"1", "2", "100"});
        d.RegistraButton->click();
        EXPECT_EQ(d.ElencoFormati->count(), 1);
        // Names are compared without regard to case: "Alfa" replaces "ALFA" instead of adding a
        // second format, so Tot stays 1 and Nome takes the spelling typed last. Cancelling
        // afterwards does not undo what "Registra" wrote.
        d.ElencoFormati->setCurrentText("Alfa");
        d.RegistraButton->click();
        d.AnnullaButton->click();
    });
    const FileIni ini(FileScarpate());
    EXPECT_EQ(ini.LeggiTesto("FORMATI", "Tot"), "1");
    EXPECT_EQ(ini.LeggiTesto("FORMATO1", "Nome"), "Alfa");
    EXPECT_EQ(ini.LeggiTesto("FORMATO1", "Tratto1"), QString("1\u00A72\u00A71.5707963268"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // A third spelling in Ultimo still finds the format, and the box shows the registered "Alfa".
    FileIni(FileScarpate()).ScriviTesto("FORMATI", "Ultimo", "alfa");
    Apri<TFinDisegnaScarpate>("CurLivDisegnaScarpate", [&](TFinDisegnaScarpate& d) {
        EXPECT_EQ(d.ElencoFormati->currentText(), "Alfa");
        ASSERT_EQ(d.DatiFormato->rowCount(), 1);
        EXPECT_EQ(d.DatiFormato->item(0, 3)->text(), "100.000");
        // Ctrl+Delete on the only row empties it; Insert adds one above.
        d.DatiFormato->setCurrentCell(0, 1);
        QTest::keyClick(d.DatiFormato, Qt::Key_Insert);
        EXPECT_EQ(d.DatiFormato->rowCount(), 2);
        EXPECT_EQ(d.DatiFormato->item(1, 1)->text(), "1");
        EXPECT_EQ(d.DatiFormato->item(1, 0)->text(), "2");
        // Takes away the row just inserted, so the filled one returns from index 1 to index 0.
        QTest::keyClick(d.DatiFormato, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(d.DatiFormato->rowCount(), 1);
        EXPECT_EQ(d.DatiFormato->item(0, 1)->text(), "1");
        d.AnnullaButton->click();
    });
}

TEST_F(FinScarpateTest, FattoriNulliEGrigliaNonValidaSonoRifiutatiSenzaMessaggiAdOgniRidisegno) {
    Apri<TFinDisegnaScarpate>("CurLivDisegnaScarpate", [&](TFinDisegnaScarpate& d) {
        d.ElencoFormati->setCurrentText("A");
        Riga(d, 0, {"1", "0", "90"});
        // Repaints of an invalid grid stay silent; the button tells.
        d.Anteprima->repaint();
        d.Anteprima->repaint();
        EXPECT_TRUE(Ui.Messaggi.isEmpty());
        // No message had been queued until here, so the single one found next comes from the
        // button.
        d.AnteprimaButton->click();
        ASSERT_EQ(Ui.Messaggi.size(), 1);
        EXPECT_EQ(Ui.Messaggi[0].Testo, "Attenzione: la distanza del tratto 1 non è corretta");
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        Riga(d, 0, {"1", "1", "90"});
        // A spacing that rounds to no pixel ends the preview.
        Riga(d, 0, {"1", "0.01", "90"});
        // No check follows: the point is that this repaint returns, which a drawing loop advancing
        // by zero pixels would not.
        d.Anteprima->repaint();
        d.MoltDist->setText("0");
        // The exit handler is called directly; it returns false for a refused value and puts the
        // focus back on the field.
        EXPECT_FALSE(d.MoltDistExit());
        EXPECT_EQ(Ui.Messaggi.last().Testo,
                  "Attenzione: il fattore moltiplicativo della distanza non è corretto");
        EXPECT_EQ(d.focusWidget(), d.MoltDist);
        // Counted before Ok, to show that the refusal adds exactly one message.
        const int messaggi = int(Ui.Messaggi.size());
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Ui.Messaggi.size(), messaggi + 1);
        // The distance factor is made valid again first, so that the refusal below can come from
        // the length factor alone.
        d.MoltDist->setText("1");
        d.MoltLungh->setText("0");
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Ui.Messaggi.last().Testo,
                  "Attenzione: il fattore moltiplicativo della lunghezza non è coretto");
        // Between two curves the length factor is not used.
        d.Scarpata2Curve->setChecked(true);
        EXPECT_FALSE(d.MoltLungh->isEnabled());
        // The length factor is still "0", yet Ok is accepted now that its field is disabled: the
        // command starts and the kind is saved as 1.
        d.OkButton->click();
    });
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoDisegnaScarpate);
    EXPECT_EQ(FileIni(FileScarpate()).LeggiTesto("FORMATI", "Tipo"), "1");
}

TEST_F(FinScarpateTest, ProgettaScarpataRifiutaUnaPendenzaSenzaSpostamentoEPoiChiedeLaPolilinea) {
    Polilinea(20);
    Apri<TFinProgettaScarpata>("PROGETTASCARPATA1", [&](TFinProgettaScarpata& d) {
        EXPECT_EQ(d.windowTitle(), "Progetta scarpata");
        d.RGOpzioni->button(1)->click();
        d.RGPendenza->button(3)->click();
        EXPECT_TRUE(d.Pend2->isReadOnly());
        EXPECT_EQ(d.Pend2->text(), "100");
        EXPECT_FALSE(d.Vert->isEnabled());
        d.Orizz->setText("1");
        d.Pend->setText("0");
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Ui.Messaggi.last().Testo, "Attenzione: il valore della pendenza non è corretto!");
        // Here the slope is horizontal to vertical over 100, so a horizontal shift of 1 at 50
        // gives a drop of 1 x 100 / 50 = 2. A slope of 0, refused above, would have divided by
        // zero.
        d.Pend->setText("50");
        d.CheckQuota->setChecked(false);
        // setChecked does not emit clicked, so the click handler is run by hand.
        d.CheckQuotaClick();
        d.OkButton->click();
    });
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_EQ(zov.LeggiTesto("PROGETTA_SCARPATA", "TipoPend"), "3");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoProgettaScarpata);
    // The command alternates between two phases: this click picks the polyline, the next one, at y
    // 30, chooses the side above it. It then waits for another polyline until the right button
    // ends it.
    Clic(25, 20);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoLatoScarpata);
    Clic(25, 30);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoProgettaScarpata);
    // H 1 and V 2 (50%): the new edge lies 1 to the north, 2 lower.
    const auto& lista = StatoCAD.ListaEntita;
    const InfoEntita& ultimo = *lista.back();
    bool trovata = false;
    // The whole list is searched for a vertex at y 20 + 1 and z 0 - 2, so the test does not depend
    // on where the new edge is inserted; ultimo serves the failure text.
    for (const auto& e : lista)
        trovata = trovata || (e->Tipo == 'O' && e->Ruolo == 'C' && std::abs(e->Y1 - 21) < 1e-9 &&
                              std::abs(e->Z1 + 2) < 1e-9);
    EXPECT_TRUE(trovata) << ultimo.Y1;
    Clic(25, 30, Qt::RightButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(FinScarpateTest, CambiaLayerRestaApertaESpostaLaSelezione) {
    Polilinea(20);
    Menu("CAMBIALAYERCONTDISC1");
    TFinCambiaLayer* finestra = FinestraCambiaLayerAperta();
    ASSERT_NE(finestra, nullptr);
    EXPECT_TRUE(finestra->isVisible());
    // The window must not be modal, or the click on the drawing below could not make the selection
    // while it is open.
    EXPECT_FALSE(finestra->isModal());
    EXPECT_TRUE(finestra->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(finestra->windowTitle(), "Cambia layer");
    Clic(25, 20);
    ASSERT_GT(StatoCAD.ContatoreSelezionati, 0);
    finestra->BitBtnDisc->click();
    EXPECT_EQ(StatoCAD.ListaLayer[size_t(StatoCAD.ListaEntita.front()->Layer)]->Nome, "DISC");
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    Menu("CAMBIALAYERCONTDISC1");
    EXPECT_EQ(FinestraCambiaLayerAperta(), finestra);
    finestra->close();
    // Carries out any pending deleteLater now, since no event loop gets to do it between these
    // calls; the next opening then does not meet the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened, it takes the keyboard: Esc closes it.
    Menu("CAMBIALAYERCONTDISC1");
    // A QPointer turns null if closing deletes the window, so the last check can accept either a
    // deleted or a hidden one.
    QPointer<TFinCambiaLayer> aperta = FinestraCambiaLayerAperta();
    // Activation and focus may arrive later through the event loop, and the key must go to a
    // widget of this window.
    ASSERT_TRUE(QTest::qWaitFor([aperta] {
        return aperta && QApplication::focusWidget() &&
               QApplication::focusWidget()->window() == aperta;
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(!aperta || !aperta->isVisible());
}

TEST_F(FinScarpateTest, IlRegistroAvviaLaSelezioneDelleScarpateEIlDisegnoDopoIlDialogo) {
    EseguiComando(2306);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoSelezionaScarpate);
    EXPECT_EQ(Ui.Righe.last(), "SELEZIONE SCARPATE: Selezionare le entità");
    Clic(5, 5, Qt::RightButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // Queued before the command, which opens the dialog and needs it answered before returning.
    PremiNelProssimoDialogo("AnnullaButton");
    EseguiComando(2305);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The command is remembered as the last one even though its dialog was cancelled.
    EXPECT_EQ(StatoCAD.UltimoComando, 2305);
}
