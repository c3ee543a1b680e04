/*
 * Drives the wait windows and the progress bar against the scripted interface Ui, which records
 * what would be on screen. AggiornaFinestraAttesa takes an action code: 0 opens the window, 1 sets
 * the maximum, 2 the message, 3 the progress, 4 the caption, and 99 closes it;
 * AggiornaFinestraAttesa2 handles a second, separate window that has no action 4. FaseAttesa ties
 * the first window to the lifetime of an object. CProgressBar collects its settings until Mostra,
 * then passes changes on at once and can ask the user whether to stop.
 */
#include "foundation/CADGlobali.h"
#include "foundation/CADProgressBar.h"
#include "foundation/FinestraAttesa.h"
#include "support/Ambiente.h"

#include <stdexcept>

namespace {

const QString Intestazione = QStringLiteral("Velmar Green 15.00 (96)");

class AttesaFinestra : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = Intestazione;
    }
    // The window is unit state: release it so the next test starts without one.
    void TearDown() override {
        // The results are ignored because action 99 returns false when the test has left no window
        // to close.
        AggiornaFinestraAttesa(99, 0, QString(), ' ');
        AggiornaFinestraAttesa2(99, 0, QString(), ' ');
        TestConCartella::TearDown();
    }
};

TEST_F(AttesaFinestra, AperturaRifilaIlMessaggioEPosiziona) {
    struct Caso {
        char Posizione;
        bool InBasso;
    };
    // Only B places the window at the bottom; C and a blank both leave InBasso false.
    for (const Caso caso : {Caso{'B', true}, Caso{'C', false}, Caso{' ', false}}) {
        ASSERT_TRUE(AggiornaFinestraAttesa(0, 50, "  Calcolo volumi \n", caso.Posizione));
        ASSERT_TRUE(Ui.FinestraAttesa);
        EXPECT_EQ(Ui.FinestraAttesa->Titolo, Intestazione);
        EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "Calcolo volumi");
        EXPECT_EQ(Ui.FinestraAttesa->Massimo, 50);
        EXPECT_EQ(Ui.FinestraAttesa->Progresso, 0);
        EXPECT_EQ(Ui.FinestraAttesa->InBasso, caso.InBasso) << caso.Posizione;
        EXPECT_TRUE(Ui.Attesa);
        // Action 0 on an existing window reuses it from scratch.
        ASSERT_TRUE(AggiornaFinestraAttesa(3, 20, QString(), ' '));
        ASSERT_TRUE(AggiornaFinestraAttesa(4, 0, "Altro titolo", ' '));
    }
    // The window still carries progress 20 and the caption "Altro titolo" from the last round.
    // Opening it again must reset both, and an empty message must replace the old one.
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 10, QString(), ' '));
    EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "");
    EXPECT_EQ(Ui.FinestraAttesa->Titolo, Intestazione);
    EXPECT_EQ(Ui.FinestraAttesa->Progresso, 0);
}

TEST_F(AttesaFinestra, IlProgressoNonTornaIndietroSalvoNuovoMassimo) {
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 10, "Calcolo", ' '));
    EXPECT_TRUE(AggiornaFinestraAttesa(3, 5, QString(), ' '));
    // 3 lies behind the 5 already shown: the call still returns true, but the progress stays at 5.
    EXPECT_TRUE(AggiornaFinestraAttesa(3, 3, QString(), ' '));
    EXPECT_EQ(Ui.FinestraAttesa->Progresso, 5);
    EXPECT_TRUE(AggiornaFinestraAttesa(3, 7, QString(), ' '));
    EXPECT_EQ(Ui.FinestraAttesa->Progresso, 7);
    // A new maximum takes the progress back to 0, which is why the 2 that follows is accepted
    // although 7 had been reached before.
    EXPECT_TRUE(AggiornaFinestraAttesa(1, 200, QString(), ' '));
    EXPECT_EQ(Ui.FinestraAttesa->Massimo, 200);
    EXPECT_EQ(Ui.FinestraAttesa->Progresso, 0);
    EXPECT_TRUE(AggiornaFinestraAttesa(3, 2, QString(), ' '));
    EXPECT_EQ(Ui.FinestraAttesa->Progresso, 2);
    EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "Calcolo");
}

TEST_F(AttesaFinestra, MessaggioTenutoComeDatoETitolo) {
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 10, "Calcolo", ' '));
    // Trimming belongs to action 0; here the spaces and the line break are kept. The number 99 has
    // no effect on this action, so the maximum remains 10.
    EXPECT_TRUE(AggiornaFinestraAttesa(2, 99, "  Sezione 3\nPunti  ", 'B'));
    EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "  Sezione 3\nPunti  ");
    EXPECT_FALSE(Ui.FinestraAttesa->InBasso); // only action 0 places the window
    EXPECT_EQ(Ui.FinestraAttesa->Massimo, 10);
    EXPECT_TRUE(AggiornaFinestraAttesa(4, 0, " Curve di livello ", ' '));
    EXPECT_EQ(Ui.FinestraAttesa->Titolo, " Curve di livello ");
    EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "  Sezione 3\nPunti  ");
}

TEST_F(AttesaFinestra, UnaFaseAvanzaAPassiEChiudeComunqueFinisca) {
    {
        const FaseAttesa fase("Rinumerazione punti...", 10000, 4096);
        EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "Rinumerazione punti...");
        EXPECT_TRUE(Ui.Attesa);
        for (int r = 1; r <= 10000; ++r)
            fase.Avanza(r);
        // With a step of 4096 the window moves at 4096 and 8192. The next multiple, 12288, lies
        // beyond the end, so the last 1808 positions change nothing.
        EXPECT_EQ(Ui.FinestraAttesa->Progresso, 8192);
        // A new phase keeps the same window but replaces message and maximum, and its progress
        // starts again from 0.
        fase.Fase("Aggiornamento contorni...", 3);
        EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "Aggiornamento contorni...");
        EXPECT_EQ(Ui.FinestraAttesa->Massimo, 3);
        EXPECT_EQ(Ui.FinestraAttesa->Progresso, 0);
        // A step below one moves at every position.
        const FaseAttesa interna("Dentro", 2, 0);
        interna.Avanza(1);
        EXPECT_EQ(Ui.FinestraAttesa->Progresso, 1);
    }
    EXPECT_FALSE(Ui.FinestraAttesa);
    EXPECT_FALSE(Ui.Attesa);
}

TEST_F(AttesaFinestra, AzioneSconosciutaNonCambiaNulla) {
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 10, "Calcolo", ' '));
    ASSERT_TRUE(AggiornaFinestraAttesa(3, 4, QString(), ' '));
    // An unknown action must not even show the same values again, so the length of the record is
    // compared as well as the contents.
    const qsizetype mostrate = Ui.StoriaAttesa.size();
    // The values include the neighbours of the known codes: 5 and -1 around 0 to 4, 98 and 100
    // around 99.
    for (const int azione : {5, 7, 98, 100, -1}) {
        EXPECT_FALSE(AggiornaFinestraAttesa(azione, 1, "Altro", 'B')) << azione;
    }
    EXPECT_EQ(Ui.StoriaAttesa.size(), mostrate);
    EXPECT_EQ(Ui.FinestraAttesa->Messaggio, "Calcolo");
    EXPECT_EQ(Ui.FinestraAttesa->Progresso, 4);
    EXPECT_TRUE(Ui.Attesa);
}

TEST_F(AttesaFinestra, SenzaFinestraCreataOgniAzioneFallisce) {
    // The window must first be created by action 0. Until then the other actions return false and
    // show nothing, and closing is no exception.
    for (const int azione : {1, 2, 3, 4, 99}) {
        EXPECT_FALSE(AggiornaFinestraAttesa(azione, 5, "Calcolo", ' ')) << azione;
    }
    EXPECT_TRUE(Ui.StoriaAttesa.isEmpty());
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(AttesaFinestra, ChiusuraRilasciaLaFinestraERipristinaIlCursore) {
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 10, "Calcolo", 'B'));
    EXPECT_TRUE(AggiornaFinestraAttesa(99, 0, QString(), ' '));
    EXPECT_FALSE(Ui.FinestraAttesa);
    EXPECT_FALSE(Ui.Attesa);
    // After a close, an update fails instead of bringing the window back.
    EXPECT_FALSE(AggiornaFinestraAttesa(3, 5, QString(), ' '));
    EXPECT_FALSE(Ui.FinestraAttesa);
}

TEST_F(AttesaFinestra, UnaFinestraNascostaRiappareConLeAzioniDaUnoAQuattro) {
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 10, "Calcolo", ' '));
    for (const int azione : {1, 2, 3, 4}) {
        // Closes the window on the interface side only. The state set up by action 0 survives, so
        // the next action succeeds and shows the window again, unlike after action 99.
        Ui.ChiudiFinestraAttesa();
        EXPECT_TRUE(AggiornaFinestraAttesa(azione, 0, "Calcolo", ' '));
        EXPECT_TRUE(Ui.FinestraAttesa) << azione;
    }
}

// Throws instead of showing the wait window, to prove that the update functions turn the exception
// into a false result.
class InterfacciaGuasta : public InterfacciaScriptata {
  public:
    void MostraFinestraAttesa(const DatiFinestraAttesa&) override {
        throw std::runtime_error("finestra non disponibile");
    }
};

TEST_F(AttesaFinestra, UnErroreDellInterfacciaDaFalso) {
    InterfacciaGuasta guasta;
    ImpostaInterfaccia(&guasta);
    EXPECT_FALSE(AggiornaFinestraAttesa(0, 10, "Calcolo", ' '));
    EXPECT_FALSE(AggiornaFinestraAttesa(2, 0, "Calcolo", ' '));
    // The window counts as created even though showing it failed: closing returns true here, while
    // it returns false when action 0 was never called.
    EXPECT_TRUE(AggiornaFinestraAttesa(99, 0, QString(), ' '));
    // Ui must be back in place before guasta, a local object, is destroyed, because TearDown still
    // calls the update functions.
    ImpostaInterfaccia(&Ui);
}

// Needs no release of its own in TearDown, since a CProgressBar closes its bar when it is
// destroyed.
class AttesaProgressBar : public TestConCartella {
  protected:
    void SetUp() override {
        TestConCartella::SetUp();
        StatoCAD.IntestazioneProgramma = Intestazione;
    }
};

TEST_F(AttesaProgressBar, PercentualeArrotondataAlPariEntroCento) {
    struct Caso {
        double Massimo, Posizione;
        int Percento;
    };
    // Exact halves go to the even number: 0.5 of 4 is 12.5 and gives 12, 1.5 of 4 is 37.5 and
    // gives 38. Results are held between 0 and 100, so 20 of 10 gives 100 and -1 of 10 gives 0. A
    // maximum of zero or less gives 0 instead of a division.
    const Caso casi[] = {{200, 50, 25}, {4, 0.5, 12}, {4, 1.5, 38}, {8, 1, 12}, {10, 20, 100},
                         {10, -1, 0},   {0, 5, 0},    {-3, 1, 0},   {3, 1, 33}, {1, 1, 100}};
    for (const Caso& caso : casi) {
        CProgressBar barra;
        barra.DueBarre = true;
        barra.Mostra();
        barra.ImpostaMassimoBarra1(caso.Massimo);
        barra.ImpostaMassimoBarra2(caso.Massimo);
        barra.ImpostaPosizioneBarra1(caso.Posizione);
        EXPECT_EQ(Ui.BarraProgresso->Percentuale1, caso.Percento)
            << caso.Posizione << " / " << caso.Massimo;
        // Moving the first bar must leave the second alone, although both have the same maximum.
        EXPECT_EQ(Ui.BarraProgresso->Percentuale2, 0);
        barra.ImpostaPosizioneBarra2(caso.Posizione);
        EXPECT_EQ(Ui.BarraProgresso->Percentuale2, caso.Percento);
        // The position is kept as given even where the percentage is limited: 20 of 10 shows 100
        // but stays 20.
        EXPECT_DOUBLE_EQ(barra.PosizioneBarra2, caso.Posizione);
    }
}

TEST_F(AttesaProgressBar, MassimoMaiImpostatoLasciaLaBarraAZero) {
    CProgressBar barra;
    barra.Mostra();
    barra.ImpostaPosizioneBarra1(7);
    EXPECT_EQ(Ui.BarraProgresso->Percentuale1, 0);
}

TEST_F(AttesaProgressBar, MostraApplicaIlPreparatoEDistruggereChiude) {
    {
        CProgressBar barra;
        barra.ImpostaTitolo("Triangolazione");
        barra.ImpostaMessaggio("Modelli");
        barra.ImpostaTestoBarra1("Modello 1 di 2");
        barra.ImpostaTestoBarra2("Triangoli");
        // Nothing reaches the interface before Mostra; until then the texts wait in the object.
        EXPECT_TRUE(Ui.StoriaProgresso.isEmpty());
        barra.DueBarre = true;
        barra.Mostra();
        ASSERT_TRUE(Ui.BarraProgresso);
        EXPECT_EQ(Ui.BarraProgresso->Titolo, "Triangolazione");
        EXPECT_EQ(Ui.BarraProgresso->Messaggio, "Modelli");
        EXPECT_EQ(Ui.BarraProgresso->TestoBarra1, "Modello 1 di 2");
        EXPECT_EQ(Ui.BarraProgresso->TestoBarra2, "Triangoli");
        EXPECT_TRUE(Ui.BarraProgresso->DueBarre);
        // Once the bar is shown, a new text appears without another call to Mostra.
        barra.ImpostaTestoBarra1("Modello 2 di 2");
        EXPECT_EQ(Ui.BarraProgresso->TestoBarra1, "Modello 2 di 2");
    }
    EXPECT_FALSE(Ui.BarraProgresso);
    // With nothing prepared, the bar gets the default caption and a single bar.
    CProgressBar unaBarra;
    unaBarra.Mostra();
    EXPECT_EQ(Ui.BarraProgresso->Titolo, "ProgressBar");
    EXPECT_FALSE(Ui.BarraProgresso->DueBarre);
}

TEST_F(AttesaProgressBar, EscChiedeConfermaUnaVoltaPerAggiornamento) {
    CProgressBar barra;
    EXPECT_EQ(barra.TestoConferma, "Terminare l'operazione?");
    barra.ControlloEsc = true;
    barra.ImpostaMassimoBarra1(10);
    barra.ImpostaMassimoBarra2(10);
    // The first press came before the work started; then: none, Esc, Esc.
    Ui.TastiEsc.append({true, false, true, true});
    Ui.Risposte.append({IDNO, IDYES});
    // Takes the first key and drops it without a question, so a press left over from earlier
    // cannot interrupt the work.
    barra.Mostra();
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    barra.ImpostaPosizioneBarra1(1);
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    // Esc is found and the answer is IDNO, so work goes on. The refusal is not final: the next
    // update finds Esc again, asks again, and IDYES sets InterruzioneRichiesta.
    barra.ImpostaPosizioneBarra2(2);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_FALSE(barra.InterruzioneRichiesta);
    barra.ImpostaPosizioneBarra1(3);
    ASSERT_EQ(Ui.Messaggi.size(), 2);
    EXPECT_TRUE(barra.InterruzioneRichiesta);
    // Four keys were queued for one Mostra and three updates, so an empty queue shows that each of
    // these calls read one.
    EXPECT_TRUE(Ui.TastiEsc.isEmpty());
    for (const auto& messaggio : Ui.Messaggi) {
        EXPECT_EQ(messaggio.Titolo, "Messaggio " + Intestazione);
        EXPECT_EQ(messaggio.Testo, "Terminare l'operazione?");
        EXPECT_EQ(messaggio.Flag, MB_YESNO | MB_ICONQUESTION);
    }
}

TEST_F(AttesaProgressBar, TestoDiConfermaDelChiamante) {
    CProgressBar barra;
    barra.ControlloEsc = true;
    barra.TestoConferma = "Interrompere la triangolazione?";
    barra.ImpostaMassimoBarra1(1);
    // Mostra uses up the false, and the single position update reads the true.
    Ui.TastiEsc.append({false, true});
    Ui.Risposte.append({IDYES});
    barra.Mostra();
    barra.ImpostaPosizioneBarra1(1);
    ASSERT_EQ(Ui.Messaggi.size(), 1);
    EXPECT_EQ(Ui.Messaggi[0].Testo, "Interrompere la triangolazione?");
    EXPECT_TRUE(barra.InterruzioneRichiesta);
}

TEST_F(AttesaProgressBar, SenzaControlloEscNonLeggeNeChiede) {
    CProgressBar barra;
    barra.ImpostaMassimoBarra1(4);
    Ui.TastiEsc.append({true, true, true});
    barra.Mostra();
    for (const double posizione : {1.0, 2.0, 3.0}) {
        barra.ImpostaPosizioneBarra1(posizione);
        barra.ImpostaPosizioneBarra2(posizione);
    }
    EXPECT_TRUE(Ui.Messaggi.isEmpty());
    EXPECT_FALSE(barra.InterruzioneRichiesta);
    // The three keys are still queued: with ControlloEsc left at its default, neither Mostra nor
    // the updates read the keyboard.
    EXPECT_EQ(Ui.TastiEsc.size(), 3);
}

} // namespace

TEST_F(AttesaFinestra, LaSecondaFinestraVaPerContoSuo) {
    ASSERT_TRUE(AggiornaFinestraAttesa2(0, 12, " Elaborazione in corso... ", 'B'));
    ASSERT_TRUE(Ui.FinestraAttesa2);
    EXPECT_EQ(Ui.FinestraAttesa2->Messaggio, "Elaborazione in corso...");
    EXPECT_EQ(Ui.FinestraAttesa2->Titolo, Intestazione);
    EXPECT_TRUE(Ui.FinestraAttesa2->InBasso);
    // The first window opens and closes over it without touching it.
    ASSERT_TRUE(AggiornaFinestraAttesa(0, 5, "Calcolo nuovi punti...", ' '));
    // Sent while both windows are open. The 4 must go to the second window and still be there
    // after the first has closed.
    ASSERT_TRUE(AggiornaFinestraAttesa2(3, 4, QString(), ' '));
    ASSERT_TRUE(AggiornaFinestraAttesa(99, 0, QString(), ' '));
    EXPECT_FALSE(Ui.FinestraAttesa);
    ASSERT_TRUE(Ui.FinestraAttesa2);
    EXPECT_EQ(Ui.FinestraAttesa2->Progresso, 4);
    // Progress only goes forward.
    ASSERT_TRUE(AggiornaFinestraAttesa2(3, 2, QString(), ' '));
    EXPECT_EQ(Ui.FinestraAttesa2->Progresso, 4);
    // No caption of its own, and a message kept as given.
    EXPECT_FALSE(AggiornaFinestraAttesa2(4, 0, "Altro", ' '));
    ASSERT_TRUE(AggiornaFinestraAttesa2(2, 0, " Sezione 2 ", ' '));
    EXPECT_EQ(Ui.FinestraAttesa2->Messaggio, " Sezione 2 ");
    // The refused action 4 has left the caption from the opening in place.
    EXPECT_EQ(Ui.FinestraAttesa2->Titolo, Intestazione);
    ASSERT_TRUE(AggiornaFinestraAttesa2(99, 0, QString(), ' '));
    EXPECT_FALSE(Ui.FinestraAttesa2);
    EXPECT_FALSE(AggiornaFinestraAttesa2(3, 1, QString(), ' '));
}
