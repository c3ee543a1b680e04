/*
 * Checks three sides of command handling: which registered handler a mouse or key event reaches, a
 * keyword typed on the command line, and the clearing of the selection. Each test sets the global
 * StatoCAD by hand and then reads back what the call left there, in Ui.Righe or in CAD.INI. Events
 * follow the current command code, so the same call may reach a handler or do nothing.
 */
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "platform/FileIni.h"
#include "shell/CADEventi.h"
#include "support/DisegnoVuoto.h"

using EventiTest = TestConDisegno;

namespace {
// At namespace scope because the handlers capture nothing; it outlives a test, so it is cleared
// before use.
QStringList GestoriChiamati;
}

TEST_F(EventiTest, GliEventiVannoAiGestoriDelComandoCorrente) {
    GestoriChiamati.clear();
    RegistraGestoriComando(
        {9001, 9002},
        {[](int x, int y, int p) {
             GestoriChiamati << QString("giu %1 %2 %3").arg(x).arg(y).arg(p);
         },
         [](int x, int y) { GestoriChiamati << QString("muovi %1 %2").arg(x).arg(y); }, nullptr});
    StatoCAD.StatoComando.Comando = 9002;
    InoltraMouseDown(3, 4, 1);
    InoltraMouseMove(5, 6);
    InoltraKeyDown(13, "10,20");          // no key handler: nothing passed on
    StatoCAD.StatoComando.Comando = 9003; // no handlers at all
    InoltraMouseDown(7, 8, 0);
    EXPECT_EQ(GestoriChiamati, QStringList({"giu 3 4 1", "muovi 5 6"}));
}

TEST_F(EventiTest, SelezioneColorataDallaRigaDiComando) {
    const struct {
        QString Riga;
        bool Prima, Dopo, ParolaChiave;
    } casi[] = {
        {"selcolorenable 1", false, true, true},  {"SELCOLORENABLE 0", true, false, true},
        {"SELCOLORENABLE", true, true, true}, // too short: setting kept, nothing read past it
        {"SELCOLORENABLE 7", false, false, true}, {"ZOOM", false, false, false},
    };
    for (const auto& caso : casi) {
        StatoCAD.SelezioneTrasparente = caso.Prima;
        Ui.Righe.clear();
        EXPECT_EQ(EseguiParolaChiave(caso.Riga), caso.ParolaChiave) << caso.Riga.toStdString();
        EXPECT_EQ(StatoCAD.SelezioneTrasparente, caso.Dopo) << caso.Riga.toStdString();
        if (!caso.ParolaChiave)
            continue;
        // The read's default is the opposite of the expected value, so a key missing from the file
        // fails too.
        EXPECT_EQ(Ui.Righe,
                  QStringList(QString("SELCOLORENABLE status: ") + (caso.Dopo ? "ON" : "OFF")));
        // Kept where the start-up reads it.
        EXPECT_EQ(
            FileIni(CartellaProgramma + "CAD.INI").LeggiBooleano("VARIE", "TraspSel", !caso.Dopo),
            caso.Dopo);
    }
}

TEST_F(EventiTest, DeselezionaTuttoAzzeraMarcheEContatore) {
    for (int i = 0; i < 3; ++i)
        CreaEntitaLinea(i, 0, 0, i, 1, 0, {});
    // Two different non-zero marks around an unmarked line: both have to go back to 0, whatever
    // their value.
    StatoCAD.ListaEntita[0]->MarcaSelezione = 1;
    StatoCAD.ListaEntita[2]->MarcaSelezione = 2;
    StatoCAD.ContatoreSelezionati = 2;
    DeselezionaTutto(true);
    EXPECT_EQ(Ui.Righe.last(), "Deselezionati: 2");
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    for (const auto& entita : StatoCAD.ListaEntita)
        EXPECT_EQ(entita->MarcaSelezione, 0);
}
