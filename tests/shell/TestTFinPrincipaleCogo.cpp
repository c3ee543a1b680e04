// The problems of "&CALCOLI VARI" through the real main window: the menu item, the steps
// answered by typing and clicking, the solvers' points in the drawing, their messages, and
// the new-points window storing into a job read back with python3-dbfread.
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "platform/InterfacciaScriptata.h"
#include "platform/Tabella.h"
#include "support/Dialoghi.h"
#include "support/FinestraDiProva.h"
#include "support/LettoreDbf.h"
#include "survey/cogo/TFinPianoQuotAllinSquadro.h"
#include "survey/cogo/TFinPianoQuotNuoviPunti.h"
#include "survey/cogo/VELComandiCogo.h"
#include "survey/jobs/VELFunzioni.h"
#include "survey/jobs/VELLavori.h"
#include "survey/jobs/VELModelli.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs each calculation problem as a user would and compares what it leaves behind: prompts and
// echoes, messages, drawn points and job rows. A test starts a problem by its code, feeds the
// answers one at a time, and expects the command to return to 0 once the last answer has been
// solved. Results are read from the global drawing and command state and from the scripted
// interface, so tests note the entity count beforehand and look only at what was added. With a
// current job and points known to it, solving also opens the new-points window, whose handler must
// be armed before the answer that triggers it.
const char* const Voci[] = {
    "PianoQuotNPPuntoMedio",    "PianoQuotNPAllungB",         "PianoQuotNPAllungA",
    "PianoQuotNPIntersezAllin", "PianoQuotNPParallelogrammo", "PianoQuotNPIntersezPerpend",
    "PianoQuotNPSegmParall",    "PianoQuotNPPicchettCurva",   "PianoQuotNPDivisioneSegm",
    "PianoQuotNPCerchio3P",     "PianoQuotNPArco3P",          "PianoQuotNPTrilaterazione",
    "PianoQuotNPAllinSquadro"};

// Expected or drawn position in East, North, elevation order, whatever order the coordinates were
// typed in.
struct Punto {
    double E, N, Z;
};

class ProblemiCogoTest : public TestComandiSulDisegno {
  protected:
    // The base set-up runs first and these values then override its state. Three decimals and
    // East-first order fix the echoes the tests compare, such as (20.000,30.000,4.000). The job
    // name "?" stands for no current job, so a test that needs one calls Lavoro.
    void SetUp() override {
        TestComandiSulDisegno::SetUp();
        ImpostaInterfaccia(&Ui);
        StatoCAD.PrecisioneCoordinate = 3;
        StatoCAD.OrdineCoordinate = 0;
        GlobaliLavoro.NomeLavoro = "?";
    }

    // Problem `codice` from its menu item, on the view of the test's clicks.
    void Avvia(int codice) {
        StatoCAD.ScalaVista = 0.5;
        StatoCAD.OrigineVistaX = StatoCAD.OrigineVistaY = 0;
        // The position in Voci is the code minus the first problem's code, so the array must keep
        // the order of the codes: 301 opens the midpoint item and 313, the thirteenth, the
        // alignment and offset one.
        Menu(Voci[codice - PrimoProblemaCogo]);
    }

    // The job CAVA, current, with these points: name, East, North, QUOTA1, QUOTA2.
    void
    Lavoro(std::initializer_list<std::tuple<const char*, double, double, double, double>> punti) {
        Punti = GlobaliLavoro.CartellaLavori + "CAVA.vew";
        ASSERT_EQ(CreaLavoro(nullptr, Punti), 0);
        GlobaliLavoro.NomeLavoro = "CAVA";
        Tabella tabella;
        ASSERT_TRUE(tabella.Apri(Punti));
        // The model is added before the rows because they write QUOTA2 as well as QUOTA1. A
        // negative return is the outcome expected here.
        ASSERT_LT(AggiungiModelloPunti(tabella, "CAVA", true, 0, QuotaSconosciuta), 0);
        for (const auto& [nome, est, nord, q1, q2] : punti) {
            const int r = tabella.Aggiungi();
            tabella.ScriviTesto(r, "NUM", nome);
            tabella.ScriviReale(r, "EST", est);
            tabella.ScriviReale(r, "NORD", nord);
            tabella.ScriviReale(r, "QUOTA1", q1);
            tabella.ScriviReale(r, "QUOTA2", q2);
        }
        ASSERT_TRUE(tabella.Chiudi());
    }

    // Every answer typed in turn.
    void Digita(std::initializer_list<QString> testi) {
        // This overload hides the base class's single-string one, so the base has to be named; the
        // tests do the same when they type just one answer.
        for (const QString& testo : testi)
            TestComandiSulDisegno::Digita(testo);
    }

    // The point entities added since `primo`.
    static std::vector<Punto> PuntiDa(size_t primo) {
        std::vector<Punto> punti;
        const auto& lista = StatoCAD.ListaEntita;
        // Starts at the size the list had before the command, so earlier entities are left out,
        // and anything that is not a point is passed over.
        for (size_t r = primo; r < lista.size(); ++r)
            if (lista[r]->Tipo == 'P')
                punti.push_back({lista[r]->X1, lista[r]->Y1, lista[r]->Z1});
        return punti;
    }

    QStringList Testi() const {
        QStringList testi;
        for (const auto& m : Ui.Messaggi)
            testi.append(m.Testo);
        return testi;
    }

    // Records lines and messages for the whole test. Nothing empties it between commands, so a
    // test that compares messages case by case clears them itself.
    InterfacciaScriptata Ui;
    QString Punti;
};

// A wrong count stops the comparison before any index is used, but it only leaves this function:
// the calling test goes on to its next case. The tolerance of 1e-3 matches expected values written
// to three decimals.
void AttendiPunti(const std::vector<Punto>& ottenuti, const std::vector<Punto>& attesi,
                  const std::string& caso) {
    ASSERT_EQ(ottenuti.size(), attesi.size()) << caso;
    for (size_t i = 0; i < attesi.size(); ++i) {
        EXPECT_NEAR(ottenuti[i].E, attesi[i].E, 1e-3) << caso << " punto " << i;
        EXPECT_NEAR(ottenuti[i].N, attesi[i].N, 1e-3) << caso << " punto " << i;
        EXPECT_NEAR(ottenuti[i].Z, attesi[i].Z, 1e-3) << caso << " punto " << i;
    }
}

// The new-points window when it opens: `azione` works it, then it is closed.
void QuandoNuoviPunti(std::function<void(TFinPianoQuotNuoviPunti&)> azione) {
    // Only arms the handler and returns; the action runs later, when the window appears. It is
    // therefore captured by value, and whatever the action itself captures by reference must
    // outlive the command.
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinPianoQuotNuoviPunti*>(d) != nullptr; },
        [azione](QWidget* d) {
            auto& finestra = *qobject_cast<TFinPianoQuotNuoviPunti*>(d);
            azione(finestra);
            finestra.ChiudiButton->click();
        });
}

} // namespace

TEST_F(ProblemiCogoTest, OgniPassoPrendeCiòCheDeveERifiutaIlResto) {
    StatoCAD.QuotaDefault = 7;
    // North first: the suffix and the order of a typed point.
    StatoCAD.OrdineCoordinate = 1;
    Avvia(301);
    EXPECT_EQ(Ui.Righe.last(), "PUNTO MEDIO: Inserire il punto A (n,e,q)");
    EXPECT_EQ(StatoComando.Comando, 301);
    // With North first, 100 is the North and 200 the East. Storage stays East first, giving 200,
    // 100, 5, while the echo keeps the typed order.
    Digita({"100,200,5"});
    EXPECT_EQ(StatoCAD.PuntiComando[0], 200);
    EXPECT_EQ(StatoCAD.PuntiComando[1], 100);
    EXPECT_EQ(StatoCAD.PuntiComando[2], 5);
    EXPECT_EQ(Ui.Righe.mid(Ui.Righe.size() - 2),
              (QStringList{"(100.000,200.000,5.000)", "Inserire il punto B (n,e,q)"}));
    StatoCAD.OrdineCoordinate = 0;

    // Each case types its leading answers and then the one under test. A name is trimmed and
    // upper-cased, so " p12 " becomes P12, and is accepted although no job is set. A missing
    // elevation becomes the default 7. A number must be a single value with a decimal point, so
    // "1,5" is refused, and a count must be whole, so "1.5" is refused at the stakes step of 308.
    // A refused answer leaves the step as it was. The letter choices refuse nothing: what is not O
    // becomes P in 310, and "p" becomes S in 312.
    const struct {
        int Codice;
        QStringList Prima; // answers that lead to the step
        QString Digitato;
        QString Riga; // the line the answer leaves (the echo appended to the prompt)
        int Passo;    // the step afterwards (-1: the command ended)
    } casi[] = {
        {301, {}, "100,200", "(100.000,200.000,7.000)", 1},
        {301, {}, " p12 ", "PUNTO MEDIO: Inserire il punto A (e,n,q) - P12", 1},
        {301, {}, "", "Non valido - Reinserirlo", 0},
        {301, {}, "1,x", "Non valido - Reinserirlo", 0},
        {301, {}, "1,2,3,4", "Non valido - Reinserirlo", 0},
        {302, {"0,0", "10,0"}, "1,5", "Non valido - Reinserirlo", 2},
        {302, {"0,0", "10,0"}, "1.5", "Inserire l'allungamento (in metri) - 1.5", -1},
        {307, {"0,0", "10,0"}, "-2", "Inserire lo spostamento (in metri) - -2", -1},
        {308, {"0,0", "10,0"}, "25", "Inserire il raggio della curva (in metri) - 25.000", 3},
        {308, {"0,0", "10,0", "25"}, "1.5", "Non valido - Reinserirlo", 3},
        {309, {"0,0", "10,0"}, "abc", "Non valido - Reinserirlo", 2},
        {310,
         {"-6,8", "8,6", "6,-8", "4"},
         "o",
         "Inserire la disposizione dei picchetti (O = ortogonali, P = dal primo punto) - O",
         -1},
        {310,
         {"-6,8", "8,6", "6,-8", "4"},
         "x",
         "Inserire la disposizione dei picchetti (O = ortogonali, P = dal primo punto) - P",
         -1},
        {310,
         {"-6,8", "8,6", "6,-8", "4"},
         "",
         "Inserire la disposizione dei picchetti (O = ortogonali, P = dal primo punto) - P",
         -1},
        {312, {"0,0", "10,0"}, "6", "Inserire la distanza dal punto A - 6.000", 3},
        {312,
         {"0,0", "10,0", "6", "8"},
         "d",
         "Disegnare la soluzione di destra o di sinistra (D/S) - D",
         -1},
        {312,
         {"0,0", "10,0", "6", "8"},
         "p",
         "Disegnare la soluzione di destra o di sinistra (D/S) - S",
         -1},
    };
    for (const auto& c : casi) {
        // The case before may have left its command waiting at some step, so starting from the
        // menu has to begin again at step 0; the expected steps count from there.
        Avvia(c.Codice);
        for (const QString& risposta : c.Prima)
            TestComandiSulDisegno::Digita(risposta);
        const qsizetype righe = Ui.Righe.size();
        TestComandiSulDisegno::Digita(c.Digitato);
        const std::string caso = QString("%1 %2").arg(c.Codice).arg(c.Digitato).toStdString();
        // The slice starts one line before the answer because an accepted number, name or letter
        // is appended to the prompt already shown rather than written as a new line. The match is
        // on the whole line, not on a part of it.
        EXPECT_TRUE(Ui.Righe.mid(righe - 1).contains(c.Riga)) << caso << "\n"
                                                              << Ui.Righe.join('\n').toStdString();
        EXPECT_EQ(StatoComando.Comando, c.Passo < 0 ? 0 : c.Codice) << caso;
        // The step is compared only while the command is still running; after the end only the
        // zero command code matters.
        if (c.Passo >= 0) {
            EXPECT_EQ(StatoComando.Passo, c.Passo) << caso;
        }
    }
    // Left by the last case, where "p" was typed: the solver's data keeps the normalised letter
    // after the command has ended.
    EXPECT_EQ(DatiProblemaCogo.Scelta, "S");
    // The cases that reach their solver use solvable figures, such as 6, 8 and 10 for the triangle
    // of 312, so no warning may turn up.
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('\n').toStdString();

    // Esc, or the right button, at any step.
    Avvia(304);
    Digita({"0,0", "1,1"});
    const qsizetype prima = Ui.Righe.size();
    QTest::keyClick(Finestra->Comando, Qt::Key_Escape);
    EXPECT_TRUE(Ui.Righe.mid(prima).contains("- Annullato -"));
    EXPECT_EQ(StatoComando.Comando, 0);
    Avvia(312);
    Digita({"0,0", "10,0"});
    Clic(5, 5);
    EXPECT_EQ(StatoComando.Passo, 2) << "a click while a number is asked does nothing";
    Clic(5, 5, Qt::RightButton);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
}

TEST_F(ProblemiCogoTest, UnClicSenzaSnapPrendeSoloUnPuntoNonGiàPreso) {
    AggiungiPunto(20, 30, 4, {});
    AggiungiPunto(60, 30, 8, {});
    const size_t primo = StatoCAD.ListaEntita.size();
    Avvia(301);
    EXPECT_EQ(Ui.CursoreDisegno, 4);
    Clic(100, 100);
    EXPECT_EQ(Ui.Righe.last(), "Entità non trovata - Inserire il punto A:");
    Clic(20, 30);
    EXPECT_EQ(Ui.Righe.mid(Ui.Righe.size() - 2),
              (QStringList{"(20.000,30.000,4.000)", "Inserire il punto B (e,n,q)"}));
    // The same point again: it is already A, so it cannot be B as well, and the prompt for B stays
    // open for the next click.
    Clic(20, 30);
    EXPECT_EQ(Ui.Righe.last(), "Entità non trovata - Inserire il punto B:");
    Clic(60, 30);
    EXPECT_EQ(StatoComando.Comando, 0);
    // The clicks took the elevations of the two points too: (20 + 60) / 2 = 40 and (4 + 8) / 2 =
    // 6.
    AttendiPunti(PuntiDa(primo), {{40, 30, 6}}, "punto medio di due punti presi");
    EXPECT_EQ(Ui.CursoreDisegno, 1);
    // With snap on, a click on nothing is its own position at the default elevation.
    StatoCAD.ModiOsnap = 1;
    StatoCAD.QuotaDefault = 2;
    Avvia(301);
    EXPECT_EQ(Ui.CursoreDisegno, StatoCAD.AperturaOsnap + 1);
    Clic(100, 100);
    Clic(20, 30);
    // A is the bare position (100,100) at elevation 2 and B the point (20,30) at 4, which makes
    // (60,65,3). The extra 1 skips the midpoint drawn by the first run.
    AttendiPunti(PuntiDa(primo + 1), {{60, 65, 3}}, "con lo snap");
}

TEST_F(ProblemiCogoTest, IProblemiDiPuntiELineeMettonoNelDisegnoIPuntiGiusti) {
    // Elevations follow the line through A and B even outside it: in 304, going from 100 to 110
    // over 10 metres gives 80 at East -20. In 308 a chord of 10 with radius 10 spans 60 degrees,
    // and two stakes cut it into three arcs of 20; the centre is at (5,-8.660), so they fall 10
    // degrees either side of the top, at 5 ± 1.736 and 9.848 - 8.660 = 1.188. In 312 the foot is
    // (36 - 64 + 100) / 20 = 3.6 and the height 4.8, with S to the left going from A to B and D to
    // the right.
    const struct {
        int Codice;
        QStringList Risposte;
        std::vector<Punto> Attesi;
    } casi[] = {
        {301, {"0,0,10", "10,20,30"}, {{5, 10, 20}}},
        {302, {"0,0,100", "100,0,110", "10"}, {{110, 0, 111}}},
        {303, {"0,0,100", "100,0,110", "10"}, {{10, 0, 101}}},
        {303, {"0,0,100", "100,0,110", "-10"}, {{-10, 0, 99}}},
        {304, {"0,0,100", "10,0,110", "5,5", "5,-5"}, {{5, 0, 105}}},
        {304, {"0,0,100", "10,0,110", "-20,5", "-20,-5"}, {{-20, 0, 80}}},
        {305, {"0,10", "0,0", "10,0"}, {{10, 10, 0}}},
        {306, {"0,0", "10,0", "3,4"}, {{3, 0, 0}}},
        {307, {"0,0", "10,0", "-2"}, {{0, -2, 0}, {10, -2, 0}}},
        {307, {"0,0", "10,0", "2"}, {{0, 2, 0}, {10, 2, 0}}},
        {308, {"0,0", "10,0", "10", "2"}, {{3.264, 1.188, 0}, {6.736, 1.188, 0}}},
        {308, {"0,0,100", "10,0,100", "5", "1"}, {{5, 5, 100}}},
        {309, {"0,0,0", "8,0,4", "4"}, {{2, 0, 1}, {4, 0, 2}, {6, 0, 3}}},
        {310,
         {"-6,8", "8,6", "6,-8", "4", "o"},
         {{0, 10, 0}, {10, 0, 0}, {0, -10, 0}, {-10, 0, 0}}},
        {310, {"-6,8", "8,6", "6,-8", "4", "p"}, {{-6, 8, 0}, {8, 6, 0}, {6, -8, 0}, {-8, -6, 0}}},
        {310, {"0,0", "1,1", "2,0", "2", "o"}, {{1, 1, 0}, {1, -1, 0}}},
        {311, {"-3,4", "4,3", "3,-4", "2"}, {{1.964, 4.598, 0}, {4.964, 0.598, 0}}},
        {311, {"-3,4", "0,-5", "3,-4", "2"}, {{-4.964, -0.598, 0}, {-1.964, -4.598, 0}}},
        {312, {"0,0,4", "10,0", "6", "8", "S"}, {{3.6, 4.8, 4}}},
        {312, {"0,0", "10,0", "6", "8", "D"}, {{3.6, -4.8, 0}}},
    };
    for (const auto& c : casi) {
        // Read again for each case, because the points of earlier cases stay in the drawing.
        const size_t primo = StatoCAD.ListaEntita.size();
        Avvia(c.Codice);
        for (const QString& risposta : c.Risposte)
            TestComandiSulDisegno::Digita(risposta);
        const std::string caso =
            QString("%1 %2").arg(c.Codice).arg(c.Risposte.join(' ')).toStdString();
        EXPECT_EQ(StatoComando.Comando, 0) << caso;
        AttendiPunti(PuntiDa(primo), c.Attesi, caso);
    }
    // The points are all typed as coordinates and no job is set, so the problems draw their result
    // without a word and without opening the window.
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('\n').toStdString();
    EXPECT_TRUE(StatoCAD.DisegnoModificato);
    EXPECT_EQ(Ui.EtichettaOggetti, QString("Ogg.:%1/Sel.:0").arg(StatoCAD.ListaEntita.size()));
}

TEST_F(ProblemiCogoTest, ICasiSenzaSoluzioneLoDiconoENonDisegnanoNulla) {
    // Each case breaks a condition of its solver. In 308 the radius must exceed half the chord, 10
    // / 2 = 5, so 4 fails; with 101 stakes as well, both complaints appear, in that order, because
    // checking goes on after the first. In 310 and 311 the points (0,0), (1,1) and (3,3) lie on
    // one line and fix no circle. In 312 distances of 6 and 3 cannot meet across 10 metres, while
    // two coinciding centres get a message of their own.
    const struct {
        int Codice;
        QStringList Risposte;
        QStringList Messaggi;
    } casi[] = {
        {304,
         {"0,0", "10,0", "0,5", "10,5"},
         {"I due segmenti sono paralleli: impossibile trovare l'intersezione"}},
        {302, {"5,5", "5,5", "10"}, {"Attenzione: i 2 punti coincidono"}},
        {304, {"0,0", "10,0", "3,3", "3,3"}, {"Attenzione: i 2 punti coincidono"}},
        {306, {"5,5", "5,5", "1,1"}, {"Attenzione: i 2 punti coincidono"}},
        {308, {"0,0", "10,0", "4", "2"}, {"Attenzione: Il raggio deve essere maggiore di 5.000"}},
        {308,
         {"0,0", "10,0", "4", "101"},
         {"Attenzione: Il raggio deve essere maggiore di 5.000",
          "Attenzione: Il numero dei picchetti deve essere minore di 100"}},
        {308, {"0,0", "10,0", "10", "0"}, {"Attenzione: il numero deve essere maggiore di zero"}},
        {308, {"1,1", "1,1", "10", "2"}, {"Attenzione: i 2 punti coincidono"}},
        {309, {"0,0", "8,0", "100"}, {"Attenzione: Il numero di parti deve essere minore di 100"}},
        {309, {"0,0", "8,0", "0"}, {"Attenzione: il numero deve essere maggiore di zero"}},
        {310,
         {"0,0", "1,1", "3,3", "4", "o"},
         {"Attenzione: Impossibile costruire un cerchio con i tre punti indicati"}},
        {310,
         {"-6,8", "8,6", "6,-8", "101", "o"},
         {"Attenzione: Il numero di picchetti deve essere minore di 100"}},
        {311,
         {"0,0", "1,1", "3,3", "-1"},
         {"Attenzione: il numero deve essere maggiore di zero",
          "Attenzione: Impossibile costruire un arco con i tre punti indicati"}},
        {312, {"0,0", "10,0", "6", "3", "s"}, {"Attenzione: Problema senza soluzioni"}},
        {312, {"0,0", "0,0", "6", "3", "s"}, {"Attenzione: Soluzione inesistente"}},
    };
    for (const auto& c : casi) {
        const size_t righe = StatoCAD.ListaEntita.size();
        Ui.Messaggi.clear();
        Avvia(c.Codice);
        for (const QString& risposta : c.Risposte)
            TestComandiSulDisegno::Digita(risposta);
        const std::string caso =
            QString("%1 %2").arg(c.Codice).arg(c.Risposte.join(' ')).toStdString();
        // The whole list is compared, so an extra message, a missing one or a different order
        // fails the case.
        EXPECT_EQ(Testi(), c.Messaggi) << caso;
        EXPECT_EQ(StatoCAD.ListaEntita.size(), righe) << caso;
        EXPECT_EQ(StatoComando.Comando, 0) << caso;
    }
    // 99 parts and 100 stakes are still taken.
    for (const auto& [codice, risposte] :
         {std::pair{309, QStringList{"0,0", "8,0", "99"}},
          std::pair{308, QStringList{"0,0", "10,0", "6", "100"}}}) {
        const size_t righe = StatoCAD.ListaEntita.size();
        Avvia(codice);
        for (const QString& risposta : risposte)
            TestComandiSulDisegno::Digita(risposta);
        // Dividing into 99 parts draws only the 98 inner division points, whereas 100 stakes are
        // 100 points. The count covers every kind of entity, so a helper line left behind would
        // fail too.
        EXPECT_EQ(StatoCAD.ListaEntita.size() - righe, codice == 309 ? 98u : 100u);
    }
}

TEST_F(ProblemiCogoTest, IPuntiDatiPerNomeVengonoDalLavoro) {
    // No job: a named point stops the problem before anything is drawn.
    const size_t vuoto = StatoCAD.ListaEntita.size();
    // The wording of the message differs between the two problems, so each code carries its own
    // text.
    for (const auto& [codice, messaggio] : {std::pair{301, "Attenzione: Nessun lavoro impostato"},
                                            std::pair{306, "Nessun lavoro impostato"}}) {
        Ui.Messaggi.clear();
        Avvia(codice);
        // The name is accepted at the prompt and looked up only once all answers are in. That is
        // why 306 needs its third point before the message can appear.
        Digita({"A1", "0,0"});
        if (codice == 306)
            TestComandiSulDisegno::Digita("5,5");
        EXPECT_EQ(Testi(), QStringList{messaggio});
        EXPECT_EQ(StatoCAD.ListaEntita.size(), vuoto);
    }

    Lavoro({{"A1", 0, 0, 10, 50}, {"B1", 10, 20, 30, 70}});
    Ui.Messaggi.clear();
    Avvia(301);
    Digita({"x1", "y1"});
    // The search does not stop at the first unknown name: both are reported, in upper case as they
    // were stored.
    EXPECT_EQ(Testi(), (QStringList{"Attenzione: Punto non trovato: X1",
                                    "Attenzione: Punto non trovato: Y1"}));
    EXPECT_EQ(StatoCAD.ListaEntita.size(), vuoto);

    // A drawing point that is no job point: the new point stays, no window opens.
    AggiungiPunto(5, 5, 0, {});
    Ui.Messaggi.clear();
    Avvia(301);
    Clic(5, 5);
    TestComandiSulDisegno::Digita("b1");
    EXPECT_EQ(Testi(), QStringList{"Attenzione: impossibile trovare il punto (5.000,5.000)"});
    // Midway between (5,5,0) and B1 at (10,20,30), whose elevation comes from QUOTA1. The index
    // skips the point added by hand just above.
    AttendiPunti(PuntiDa(vuoto + 1), {{7.5, 12.5, 15}}, "con un punto del disegno");
}

TEST_F(ProblemiCogoTest, LaFinestraSalvaIlPuntoMedioInDueModelliEIlDisegnoLoSegue) {
    Lavoro({{"A1", 0, 0, 10, 50}, {"B1", 10, 20, 30, 70}});
    const size_t primo = StatoCAD.ListaEntita.size();
    QString titolo, messaggio;
    QStringList modi;
    bool segni = false;
    // Runs inside the Digita call further down, while the window is open, so it fills the local
    // variables that are checked after that call.
    QuandoNuoviPunti([&](TFinPianoQuotNuoviPunti& f) {
        titolo = f.windowTitle();
        messaggio = f.Messaggio->text();
        for (int i = 0; i < f.Modo->count(); ++i)
            modi.append(f.Modo->itemText(i));
        EXPECT_FALSE(f.Q3->isVisible());
        // The temporary marks are on the image while the window is open: the new point's
        // green frame at its place.
        const QPoint m(ConvertiXSchermo(5), ConvertiYSchermo(10));
        // Searches a square of 17 by 17 pixels around the projected point, so the check does not
        // depend on the exact size of the frame.
        for (int dx = -8; dx <= 8; ++dx)
            for (int dy = -8; dy <= 8; ++dy)
                segni = segni || StatoCAD.ImmagineDisegno.pixelColor(m + QPoint(dx, dy)) ==
                                     QColor(0, 255, 0);
        // Saves with the window's initial choices: the calculated elevation in QUOTA1, (10 + 30) /
        // 2 = 20.
        f.SalvaButton->click();
        f.Qr->setCurrentText("QUOTA2");
        f.Q2->setCurrentText("QUOTA2");
        // Index 2 is "Quota punto B", so the second save stores B1's own QUOTA2, 70, and not the
        // mean of 50 and 70, which would be 60.
        f.Modo->setCurrentIndex(2);
        f.SalvaButton->click();
    });
    Avvia(301);
    Digita({"a1", "b1"});
    EXPECT_EQ(titolo, "Punto medio");
    EXPECT_EQ(messaggio,
              "Punto medio tra il punto A1 (A) ed il punto B1 (B)\nCoordinate: E=5.000, N=10.000");
    EXPECT_EQ(modi,
              (QStringList{"Calcolata", "Quota punto A", "Quota punto B", "Quota sconosciuta"}));
    EXPECT_TRUE(segni);
    // Gone with the regeneration that ends the problem.
    const QPoint m(ConvertiXSchermo(5), ConvertiYSchermo(10));
    for (int dx = -8; dx <= 8; ++dx)
        for (int dy = -8; dy <= 8; ++dy)
            EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(m + QPoint(dx, dy)), QColor(0, 255, 0));
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('\n').toStdString();
    // Both saves end up in one row: X3 gets QUOTA1 from the first and QUOTA2 from the second,
    // instead of a second record being added. The table is read by an outside reader, so the file
    // on disk is what counts.
    EXPECT_EQ(
        RecordUnitiDaFuori(Punti, {"NUM", "EST", "NORD", "QUOTA1", "QUOTA2"}, ","),
        (QStringList{"A1,0.0,0.0,10.0,50.0", "B1,10.0,20.0,30.0,70.0", "X3,5.0,10.0,20.0,70.0"}));
    // The drawing, unlike the table, gets one point for each save, at the same place with the two
    // elevations.
    AttendiPunti(PuntiDa(primo), {{5, 10, 20}, {5, 10, 70}}, "due salvataggi");
    for (size_t r = primo; r < StatoCAD.ListaEntita.size(); ++r)
        EXPECT_EQ(StatoCAD.ListaEntita[r]->Stato, '*');
    EXPECT_EQ(StatoComando.Comando, 0);
}

TEST_F(ProblemiCogoTest, AllineamentoESquadroDalDialogoAllaFinestra) {
    Lavoro({{"A", 0, 0, 100, 0}, {"B", 0, 100, 110, 0}});
    const size_t primo = StatoCAD.ListaEntita.size();
    QuandoAppareDialogo(
        [](QWidget* d) { return qobject_cast<TFinPianoQuotAllinSquadro*>(d) != nullptr; },
        [](QWidget* d) {
            auto& f = *qobject_cast<TFinPianoQuotAllinSquadro*>(d);
            // The first column is a distance from A, the second a step added to the previous
            // point's distance, the third the offset, positive to the right of A towards B. The
            // last row has no distance of its own, so it lies at 30 + 12.5 = 42.5. With A at 100
            // and B at 110 over 100 metres, its elevation is 104.25.
            f.ImpostaRighe({{"10", "0", "5", "P1", "nota"},
                            {"30", "0", "-5", "", ""},
                            {"0", "12.5", "0", "P3", ""}});
            // Armed from inside the first dialog's handler, before OK is pressed, because that
            // click leads on to the new-points window.
            QuandoNuoviPunti([](TFinPianoQuotNuoviPunti& n) {
                n.Modo->setCurrentIndex(0);
                n.SalvaButton->click();
            });
            f.OkButton->click();
        });
    Avvia(313);
    Digita({"A", "B"});
    AttendiPunti(PuntiDa(primo), {{5, 10, 101}, {-5, 30, 103}, {0, 42.5, 104.25}}, "squadri");
    // The first two rows, A and B, are skipped. The unnamed point is stored as X4 in the table's
    // fourth row, while the typed names and the note are kept. A single press of the save button
    // stored all three.
    EXPECT_EQ(RecordUnitiDaFuori(Punti, {"NUM", "QUOTA1", "NOTA1"}, ",").mid(2),
              (QStringList{"P1,101.0,nota", "X4,103.0,", "P3,104.25,"}));
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_TRUE(Ui.Messaggi.isEmpty()) << Testi().join('\n').toStdString();

    // Annulla: nothing drawn, the command ends.
    PremiNelProssimoDialogo("AnnullaButton");
    // Counted after the successful run, whose three points stay in the drawing; cancelling must
    // leave this number unchanged.
    const size_t righe = StatoCAD.ListaEntita.size();
    Avvia(313);
    Digita({"A", "B"});
    EXPECT_EQ(StatoCAD.ListaEntita.size(), righe);
    EXPECT_EQ(StatoComando.Comando, 0);
}
