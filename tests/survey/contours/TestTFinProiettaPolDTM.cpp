// "PROIETTA POLILINEA SU ZOV" on the main window, offscreen: the dialog's refusal, what Ok
// stores, and the selection phase of 510 run by a pick and the right button.
#include "survey/contours/TFinDividiArea.h"
#include "survey/contours/TFinProiettaPolDTM.h"

#include "QuadratoProva.h"
#include "survey/contours/TFinProiettaPuntiDTM.h"
#include "survey/contours/TFinProiettaPuntiTraModelli.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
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
#include <QLabel>
#include <QPushButton>

namespace {

// Gives the tests an empty job with one terrain model, QUOTA1, and a polyline crossing it.
// GlobaliLavoro is shared by the whole program, so TearDown puts a default one back; otherwise the
// next test would inherit this job's name and folder.
class FinProiettaPolTest : public TestComandiSulDisegno {
  protected:
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        GlobaliLavoro.CartellaLavori = Cartella + "Dati/";
        GlobaliLavoro.NomeLavoro = "CAVA";
        // The folder has to exist before the job and its .vet table are written in it.
        ASSERT_TRUE(QDir().mkpath(GlobaliLavoro.CartellaLavori));
        QString percorso = GlobaliLavoro.CartellaLavori + "CAVA.VEW";
        ASSERT_EQ(CreaLavoro(nullptr, percorso), 0);
        // The square (0,0)-(10,10) at 100 with corner (10,10) at 110, split along BD.
        ScriviQuadratoProva(GlobaliLavoro.CartellaLavori + "CAVA.vet", "QUOTA1");
        // The polyline runs along y 5 from x -5 to x 15, so it passes both sides of the square and
        // meets the model's edges at x 0, at x 5 on the diagonal and at x 10.
        CreaTestaPolilinea({});
        for (double x : {-5.0, 15.0})
            AggiungiVerticePolilinea(x, 5, 0, 0, int(StatoCAD.ListaEntita.size()), {});
        RigeneraDisegno(true);
    }
    void TearDown() override {
        GlobaliLavoro = TGlobaliLavoro{};
        TestComandiSulDisegno::TearDown();
    }

    // Counts the polyline vertices in state '*'; the fixture's own polyline is expected not to add
    // to the count.
    int Vertici3D() const {
        int n = 0;
        for (const auto& e : StatoCAD.ListaEntita)
            n += e->Ruolo == 'C' && e->Tipo == 'O' && e->Stato == '*';
        return n;
    }

    InterfacciaScriptata Ui;
};

} // namespace

TEST_F(FinProiettaPolTest, SenzaOpzioniRifiutaERestaAperto) {
    bool aperto = false;
    QuandoAperto<TFinProiettaPolDTM>([&](TFinProiettaPolDTM& d) {
        // With all five outputs off there is nothing to do, which is what Ok must refuse.
        for (QCheckBox* c : {d.CB3DPol, d.CB3DPunti, d.CBContDisc, d.CBAggArchCD, d.CBAggArchPunti})
            c->setChecked(false);
        d.OkButton->click();
        // Read right after Ok, before the cancel closes the dialog; it stays false if the dialog
        // did not open at all.
        aperto = d.isVisible();
        d.AnnullaButton->click();
    });
    Menu("PROIETTAPOLILINEASUDTM1");
    EXPECT_TRUE(aperto);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Nessuna operazione selezionata!\nImpossibile continuare!");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(FinProiettaPolTest, OkSalvaLeSceltePoiLaSelezioneEIlDestroProiettano) {
    QStringList quoteDest;
    // Starts as true so that the later EXPECT_FALSE also fails when the callback has not run.
    bool layerAttivo = true;
    QuandoAperto<TFinProiettaPolDTM>([&](TFinProiettaPolDTM& d) {
        for (int i = 0; i < d.CBQuoteDest->count(); ++i)
            quoteDest << d.CBQuoteDest->itemText(i);
        // A job without points offers its first model as destination.
        EXPECT_EQ(d.CBQuoteDest->currentIndex(), 1);
        // The layer box is tied to the two 3D outputs: with both off it is disabled, and turning
        // one on again lets "DRAPE" be used below.
        d.CB3DPol->setChecked(false);
        d.CB3DPunti->setChecked(false);
        layerAttivo = d.ComboLayer->isEnabled();
        d.CB3DPol->setChecked(true);
        d.CBContDisc->setChecked(true);
        d.RGContDisc->button(1)->setChecked(true);
        d.ComboLayer->setEditText("DRAPE");
        d.OkButton->click();
    });
    Menu("PROIETTAPOLILINEASUDTM1");
    EXPECT_FALSE(layerAttivo);
    // Stops the test before quoteDest[0] is read from a list that might be empty. Entry 0 is "<
    // Nuovo >", so index 1, checked in the dialog, is the first model.
    ASSERT_GE(quoteDest.size(), 2);
    EXPECT_EQ(quoteDest[0], "< Nuovo >");
    const FileIni zov(FileImpostazioniRilievo());
    EXPECT_TRUE(zov.LeggiBooleano("PROIETTA_POL_SU_DTM", "RidPol3D", false));
    EXPECT_TRUE(zov.LeggiBooleano("PROIETTA_POL_SU_DTM", "TrasformaCD", false));
    EXPECT_EQ(zov.LeggiIntero("PROIETTA_POL_SU_DTM", "Cont_Disc", 0), 1);
    // Ok stores the choices and leaves command 510 waiting for a selection; the right button below
    // is what starts the projection.
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 510);
    EXPECT_TRUE(Ui.Righe.contains("PROIETTA POLILINEA SU ZOV: Selezionare le polilinee"));
    Clic(2, 5);
    EXPECT_TRUE(Ui.Righe.contains("Trovato: 1"));
    Clic(40, 40, Qt::RightButton);
    EXPECT_TRUE(Ui.Righe.contains("PROIETTA POLILINEA SU ZOV: elaborazione terminata"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The vertices fall at x 0, 5 and 10, where the line meets the two sides and the diagonal; the
    // ends at -5 and 15 lie off the model. Three vertices make the two segments counted next on
    // layer DISC.
    EXPECT_EQ(Vertici3D(), 3);
    int disc = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        disc += e->Tipo == 'L' && StatoCAD.ListaLayer[size_t(e->Layer)]->Nome == "DISC";
    EXPECT_EQ(disc, 2);
    EXPECT_GE(CercaLayer("DRAPE", StatoCAD.ListaLayer), 0);
    // The processed selection must be cleared, or a later command would find these entities still
    // marked.
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->MarcaSelezione, 0);
}

TEST_F(FinProiettaPolTest, ProiettaPuntiSuUnaSelezioneGiaFattaLavoraSubito) {
    // A selection is a mark on the entity plus the global counter; both are set here by hand in
    // place of a pick.
    AggiungiPunto(2, 2, 0, {.Marca = 1});
    StatoCAD.ContatoreSelezionati = 1;
    QuandoAperto<TFinProiettaPuntiDTM>([&](TFinProiettaPuntiDTM& d) {
        d.CB3DPunti->setChecked(false);
        d.CBAggArchPunti->setChecked(false);
        // Refused, as both outputs are off. This is the one message counted after the dialog
        // closes.
        d.OkButton->click();
        EXPECT_TRUE(d.isVisible());
        d.CB3DPunti->setChecked(true);
        d.CBPuntiIniz->setChecked(true);
        d.OkButton->click();
    });
    Menu("PROIETTAPUNTISUDTM1");
    EXPECT_EQ(Ui.Messaggi.size(), 1);
    // With a selection already made, the work is done as the dialog closes and no picking phase
    // follows.
    EXPECT_TRUE(Ui.Righe.contains("PROIETTA PUNTI SU ZOV: 1 entità selezionate"));
    EXPECT_TRUE(FileIni(FileImpostazioniRilievo())
                    .LeggiBooleano("PROIETTA_PUNTI_SU_DTM", "CancPuntiIniz", false));
    int punti = 0;
    for (const auto& e : StatoCAD.ListaEntita)
        if (e->Tipo == 'P') {
            ++punti;
            // (2, 2) lies on the flat half of the square, whose corners (0,0), (10,0) and (0,10)
            // are all at 100. The original point at 0 was removed through CBPuntiIniz, so one
            // point remains.
            EXPECT_DOUBLE_EQ(e->Z1, 100);
        }
    EXPECT_EQ(punti, 1);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
}

TEST_F(FinProiettaPolTest, TraModelliConfermaSoloConDueModelliDiversi) {
    // Both start as true, so that the checks for false also fail if the dialog did not open.
    bool confermaUnModello = true, eliminaAttivo = true;
    QStringList base;
    QuandoAperto<TFinProiettaPuntiTraModelli>([&](TFinProiettaPuntiTraModelli& d) {
        for (int i = 0; i < d.CbQuoteBase->count(); ++i)
            base << d.CbQuoteBase->itemText(i);
        confermaUnModello = d.BtConferma->isEnabled();
        eliminaAttivo = d.EliminaButton->isEnabled();
        d.BtCancella->click();
    });
    Menu("PROIETTAPUNTITRAMODELLI1");
    EXPECT_EQ(base, QStringList{"QUOTA1"});
    EXPECT_FALSE(confermaUnModello);
    EXPECT_FALSE(eliminaAttivo);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    // Cancelling must leave the settings untouched, so the key is not even created.
    EXPECT_FALSE(
        FileIni(FileImpostazioniRilievo()).LeggiChiavi("VOLUMI").contains("Proiez_QuotaScon"));
}

TEST_F(FinProiettaPolTest, DividiAreaChiedeConfermaPoiLaSelezione) {
    QString messaggio;
    QuandoAperto<TFinDividiArea>([&](TFinDividiArea& d) {
        messaggio = d.Messaggio->text();
        d.AnnullaButton->click();
    });
    Menu("DividiAreaNormale");
    EXPECT_TRUE(messaggio.startsWith("ATTENZIONE:\nverranno prese in considerazione\nSOLO"));
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The callback serves one opening, so the second one needs its own. Cancelling left no command
    // running, while Ok starts 515 and its selection.
    QuandoAperto<TFinDividiArea>([&](TFinDividiArea& d) { d.OkButton->click(); });
    Menu("DividiAreaNormale");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 515);
    EXPECT_TRUE(Ui.Righe.contains("DIVIDI AREA: Selezionare le polilinee"));
    // The open polyline of the fixture is picked, told and skipped.
    Clic(2, 5);
    Clic(40, 40, Qt::RightButton);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The polyline is named by its place in the selection, 1, and the command ends without a
    // second message.
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_TRUE(Ui.Messaggi[0].Testo.contains("la polilinea n° 1 non è chiusa"));
}
