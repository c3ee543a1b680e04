// "Proprieta'" through the main window (command 124): with nothing selected the selection
// first, then the dialog; a text height that is no number refused with the dialog kept open;
// the controls enabled only with their boxes.
#include "cad/edit/TFinProprietaMultiplo.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "platform/Interfaccia.h"
#include "shell/CADCommandi.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Takes one text through the properties command, from the menu to the stored entity and back. The
// test marks the text as selected by hand, then registers a callback that will work on the dialog,
// and only then presses Esc, which ends the selection and brings the dialog up. The callback fills
// local variables that are checked after the dialog has gone.
class FinestraProprietaTest : public TestComandiSulDisegno {};

} // namespace

TEST_F(FinestraProprietaTest, SelezionePoiDialogoEAltezzaControllata) {
    AggiungiTesto("T", 0, {10, 10, 0}, {10, 11, 0}, 0, 1, {});
    Menu("ModificaProprietaMultiplo");
    EXPECT_EQ(Righe().last(), "PROPRIETA': Selezionare le entita'");
    StatoCAD.ListaEntita[0]->MarcaSelezione = 1;
    StatoCAD.ContatoreSelezionati = 1;
    QString messaggio;
    // Each flag starts at the value its expectation rejects, so the test fails if the dialog never
    // appears.
    bool aperto = false, abilitatoPrima = true, abilitatoDopo = false, altroOfferto = true;
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinProprietaMultiplo*>(d) != nullptr; },
        [&](QWidget* w) {
            auto* d = static_cast<TFinProprietaMultiplo*>(w);
            abilitatoPrima = d->Htesto->isEnabled();
            d->ModificaHTesto->setChecked(true);
            abilitatoDopo = d->Htesto->isEnabled();
            altroOfferto = d->ElencoTipolinea->findText("Altro...") >= 0;
            d->Htesto->setText("x");
            // The answer has to be prepared before the click, because the message box opens while
            // click() is still running.
            RispondiAlMessaggio(IDOK, &messaggio);
            d->OkButton->click();
            aperto = d->isVisible();
            d->Htesto->setText("2.5");
            d->OkButton->click();
        });
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_TRUE(Righe().contains("PROPRIETA': 1 entita' selezionate"));
    EXPECT_FALSE(abilitatoPrima);
    EXPECT_TRUE(abilitatoDopo);
    EXPECT_FALSE(altroOfferto);
    EXPECT_EQ(messaggio, "L'altezza del testo non e' corretta");
    EXPECT_TRUE(aperto);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Misura, 2.5);
    // The top follows the height: 10 + 1 = 11 before, 10 + 2.5 = 12.5 now.
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita[0]->Y2, 12.5);
    EXPECT_EQ(StatoComando.Comando, 0);
    // Command 120 takes the change back, from 2.5 to 1.
    EseguiComando(120);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Misura, 1);
}
