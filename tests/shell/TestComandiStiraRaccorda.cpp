// STIRA, RACCORDA and ARROTONDA through the real main window: windows dragged by clicks,
// picks clicked and typed, the displacement typed, Esc and the right button at each step,
// one undo per run.
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "shell/CADCommandi.h"
#include "support/DisegnoComandi.h"
#include "support/Ezdxf.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr double Esatto = 1e-9;
constexpr int Annulla = 120;

// STIRA uses command 219 while windows are drawn and 220 for its two points. RACCORDA runs under
// 221, with the step telling which line is awaited, and ARROTONDA collects polylines under 223.
class StiraRaccordaTest : public TestModificaSulDisegno {
  protected:
    // Mark 1, the ordinary selection, is left out on purpose: some commands end with entities
    // still selected.
    static void NessunaScelta() {
        EXPECT_EQ(Marcati(2), 0);
        EXPECT_EQ(Marcati(3), 0);
    }

    void Esc() { QTest::keyClick(Finestra->Comando, Qt::Key_Escape); }

    // A window from the first corner to the second, clicked.
    void Finestra2(double x1, double y1, double x2, double y2) {
        Clic(x1, y1);
        // The pointer passes through the middle of the window, so the window is also being drawn
        // between the two clicks.
        QTest::mouseMove(Finestra->Disegno, Pixel((x1 + x2) / 2, (y1 + y2) / 2));
        Clic(x2, y2);
    }

    // A square area with its first corner at (x, y).
    static int Area(double x, double y, double lato) {
        // The head is created first and its index read at once, before the sides are added behind
        // it.
        CreaTestaEntita('R', 7, 0, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 5});
        const int testa = Ultima();
        const double q[4][2] = {{x, y}, {x + lato, y}, {x + lato, y + lato}, {x, y + lato}};
        // Each side stores both its ends, so every corner is held twice: as the end of one side
        // and the start of the next. The modulo joins the fourth side to the first corner.
        for (int i = 0; i < 4; ++i)
            AggiungiLatoEntita('R', q[i][0], q[i][1], 0, q[(i + 1) % 4][0], q[(i + 1) % 4][1], 0,
                               {.Colore = 5});
        // The four sides are parts of one entity, so the counter rises by one.
        ++StatoCAD.ContatoreEntita;
        return testa;
    }

    // On a polyline head Fattore serves as a flag: 1 when rounded, 0 when not.
    static int Rounded(int testa) { return static_cast<int>(R(testa).Fattore); }
};

} // namespace

// ---- STIRA -----------------------------------------------------------------------------------

TEST_F(StiraRaccordaTest, UnaFinestraSuUnEstremoStiraSoloQuelloEUnAnnullaLoRimette) {
    const int linea = Linea(0, 10, 1, 10, 10, 2);
    Menu("EditaStira");
    EXPECT_EQ(Righe().last(), "STIRA: Selezionare le entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 219);
    // Dragged leftwards: the window takes what it crosses.
    Finestra2(12, 12, 8, 8);
    // The window covers X and Y from 8 to 12: it holds the end (10, 10) but not the start (0, 10),
    // so only the former will move.
    EXPECT_EQ(Righe().last(), "Trovati: 1");
    Clic(40, 40, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "STIRA: Inserire il punto base");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 220);
    Digita("abc");
    EXPECT_EQ(Righe().last(), "Punto non valido - Reinserirlo");
    const size_t operazioni = Operazioni();
    Digita("0,0,5");
    // The displacement is (3, 4) in plan, taking the end to (13, 14). The typed elevations 5 and 9
    // have no effect: the end keeps its own 2.
    Digita("3,4,9");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    AttesaLinea(R(linea), 0, 10, 1, 13, 14, 2);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    EXPECT_EQ(Marcati(1), 0);
    NessunaScelta();
    EseguiComando(Annulla);
    // The line is the only entity, so after the undo it is found as the last head and not through
    // the index taken earlier.
    AttesaLinea(R(Ultima()), 0, 10, 1, 10, 10, 2);
}

TEST_F(StiraRaccordaTest, CioCheLaFinestraPrendeInteroSiSpostaIntero) {
    const int linea = Linea(20, 20, 1, 25, 20, 2);
    AggiungiCerchio(30, 30, 3, 2, {});
    const int cerchio = Ultima();
    AggiungiArco(40, 30, 4, 2, 0, 3, {});
    const int arco = Ultima();
    AggiungiPunto(60, 60, 5, {});
    const int punto = Ultima();
    AggiungiTesto("A", 0, {70, 60, 6}, {70, 61, 6}, 0, 1, {});
    const int testo = Ultima();
    const int fuori = Linea(100, 100, 0, 110, 100, 0);
    // The circle's second point is kept relative to its centre: if only one of them moved, this
    // difference would change and so would the size.
    const double raggioX = R(cerchio).X2 - R(cerchio).X1;
    Menu("EditaStira");
    Finestra2(15, 15, 45, 35);
    EXPECT_EQ(Righe().last(), "Trovati: 3");
    // A second window adds to the first: 3 and 2 make 5 selected entities.
    Finestra2(55, 55, 75, 65);
    EXPECT_EQ(Righe().last(), "Trovati: 2");
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 5);
    // With something selected, Esc closes the window phase and goes on to the base point instead
    // of cancelling.
    Esc();
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 220);
    Clic(0, 0);
    QTest::mouseMove(Finestra->Disegno, Pixel(5, 3));
    // The base was clicked and the second point is typed: the two ways can be mixed. The shift is
    // (10, 5), and the typed elevation 100 is ignored.
    Digita("10,5,100");
    AttesaLinea(R(linea), 30, 25, 1, 35, 25, 2);
    EXPECT_NEAR(R(cerchio).X1, 40, Esatto);
    EXPECT_NEAR(R(cerchio).X2 - R(cerchio).X1, raggioX, Esatto);
    EXPECT_NEAR(R(cerchio).Y1, 35, Esatto);
    EXPECT_NEAR(R(cerchio).Z1, 3, Esatto);
    EXPECT_NEAR(R(arco).X1, 50, Esatto);
    EXPECT_NEAR(R(arco).Z1, 4, Esatto);
    EXPECT_NEAR(R(punto).X1, 70, Esatto);
    EXPECT_NEAR(R(punto).Y1, 65, Esatto);
    EXPECT_NEAR(R(punto).Z1, 5, Esatto);
    EXPECT_NEAR(R(testo).X1, 80, Esatto);
    // A text has two points and both must move: the first X goes from 70 to 80, the second Y from
    // 61 to 66.
    EXPECT_NEAR(R(testo).Y2, 66, Esatto);
    EXPECT_NEAR(R(testo).Z1, 6, Esatto);
    AttesaLinea(R(fuori), 100, 100, 0, 110, 100, 0);
}

TEST_F(StiraRaccordaTest, UnAreaConIlPrimoVerticeEUnAltroDentroRestaChiusa) {
    const int area = Area(20, 20, 10);
    Menu("EditaStira");
    // The window spans X from 18 to 32 and Y from 18 to 22, so it holds the two lower corners,
    // (20, 20) and (30, 20), and leaves the upper ones out.
    Finestra2(32, 22, 18, 18);
    EXPECT_EQ(Righe().last(), "Trovati: 1");
    Esc();
    Digita("0,0");
    Digita("0,-5");
    const auto lati = Vertici(area);
    ASSERT_EQ(lati.size(), 4u);
    const double attesi[4][2] = {{20, 15}, {30, 15}, {30, 30}, {20, 30}};
    for (size_t i = 0; i < 4; ++i) {
        const InfoEntita& lato = *lati[i];
        const InfoEntita& dopo = *lati[(i + 1) % 4];
        EXPECT_NEAR(lato.X1, attesi[i][0], Esatto) << "lato " << i;
        EXPECT_NEAR(lato.Y1, attesi[i][1], Esatto) << "lato " << i;
        // The end of each side must still meet the start of the next, the fourth meeting the
        // first. Moving only one of the two stored copies of a corner would open the outline.
        EXPECT_NEAR(lato.X2, dopo.X1, Esatto) << "lato " << i;
        EXPECT_NEAR(lato.Y2, dopo.Y1, Esatto) << "lato " << i;
    }
}

TEST_F(StiraRaccordaTest, AnnullataLaSelezioneRestaSenzaSegniDiFinestra) {
    Polilinea({{20, 20}, {30, 20}, {30, 30}});
    Menu("EditaStira");
    // With nothing selected yet, Esc cancels the whole command.
    Esc();
    EXPECT_EQ(Penultima(), "- Annullato -");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // Both ways of cancelling are tried at the second point. Esc goes first because it also clears
    // the selection, so the next round can start again from the windows.
    for (const bool conEsc : {true, false}) {
        Menu("EditaStira");
        // The window holds only the middle vertex, (30, 20), so the polyline is caught in part and
        // mark 2 is set.
        Finestra2(35, 25, 25, 15);
        EXPECT_GT(Marcati(2), 0);
        // Esc ends the windows and keeps what they took.
        Esc();
        EXPECT_EQ(Righe().last(), "STIRA: Inserire il punto base");
        EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
        Digita("0,0");
        if (conEsc) {
            Esc();
            EXPECT_EQ(Penultima(), "- Annullato -");
        } else {
            Clic(40, 40, Qt::RightButton);
            EXPECT_EQ(Righe().last(), "- Annullato -");
            // The right button leaves the polyline selected.
            EXPECT_EQ(R(0).MarcaSelezione, 1);
            EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
        }
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        NessunaScelta();
    }
}

// ---- RACCORDA --------------------------------------------------------------------------------

TEST_F(StiraRaccordaTest, RaccordaDueLineeCheSiIncrocianoEUnAnnulla) {
    // The elevation rises with X, one for one, so the elevation of the new end shows where along
    // the line it was computed.
    const int prima = Linea(0, 0, 0, 10, 0, 10);
    const int seconda = Linea(5, -5, 0, 5, 5, 0);
    Menu("EditaRaccorda");
    EXPECT_EQ(Righe().last(), "RACCORDA: Selezionare la prima linea");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 221);
    Clic(40, 40);
    EXPECT_EQ(Righe().last(), "L'entita' selezionata non e' corretta - Selezionare la prima linea");
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 0);
    Clic(2, 0);
    EXPECT_EQ(Righe().last(), "RACCORDA: Selezionare la seconda linea");
    // The first line is not found again.
    Clic(2, 0);
    EXPECT_EQ(Righe().last(), "L'entita' selezionata non e' corretta - Selezionare la prima linea");
    // Step 1 shows that the failed pick did not lose the first line.
    EXPECT_EQ(StatoCAD.StatoComando.Passo, 1);
    const size_t operazioni = Operazioni();
    // The picks decide which pieces stay. The first line, picked at X = 2, keeps 0 to 5; the
    // second, picked at Y = 3, keeps 0 to 5 and loses its part below.
    Clic(5, 3);
    EXPECT_EQ(Righe().last(), "Linee raccordate");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EXPECT_EQ(Operazioni(), operazioni + 1);
    AttesaLinea(R(prima), 0, 0, 0, 5, 0, 5);
    AttesaLinea(R(seconda), 5, 0, 0, 5, 5, 0);
    NessunaScelta();
    EseguiComando(Annulla);
    ASSERT_EQ(Teste().size(), 2u);
    // No order is assumed after the undo: each head must show one of the two original ends that
    // the command had cut off.
    for (int r : Teste())
        EXPECT_TRUE(R(r).X2 == 10 || R(r).Y1 == -5);
}

TEST_F(StiraRaccordaTest, LAngoloOltreLeLineeAllaQuotaDellaRetta) {
    // {E of the second line, the first line's ends afterwards}.
    const struct {
        // The pick at X = 2 stays on the part kept, and the end beyond the corner moves. E = 20
        // extends the right end to 20, E = -5 the left end to -5, and E = 7 shortens the right end
        // from 10 to 7. The elevation follows the slope, so it equals X each time.
        double E;
        double X1, Z1, X2, Z2;
    } casi[] = {{20, 0, 0, 20, 20}, {-5, -5, -5, 10, 10}, {7, 0, 0, 7, 7}};
    for (const auto& caso : casi) {
        Svuota();
        const int prima = Linea(0, 0, 0, 10, 0, 10);
        Linea(caso.E, -5, 0, caso.E, 5, 0);
        Menu("EditaRaccorda");
        Digita("2,0");
        Digita(QString("%1,3").arg(caso.E));
        EXPECT_EQ(Righe().last(), "Linee raccordate") << caso.E;
        AttesaLinea(R(prima), caso.X1, 0, caso.Z1, caso.X2, 0, caso.Z2);
    }
}

TEST_F(StiraRaccordaTest, ParalleleOSenzaLunghezzaNonSiRaccordanoENienteVaNelRegistro) {
    // {first line, second line}: parallel; a line of no plan length.
    const struct {
        // The second pair has a vertical line: it is 10 long in space, but its two ends share one
        // plan point and give no direction.
        double A[6], B[6];
        const char* SceltaB;
    } casi[] = {{{0, 0, 0, 10, 0, 0}, {0, 5, 0, 10, 5, 0}, "5,5"},
                {{0, 0, 0, 10, 0, 0}, {5, 5, 0, 5, 5, 10}, "5,5"}};
    for (const auto& caso : casi) {
        Svuota();
        const int a = Linea(caso.A[0], caso.A[1], caso.A[2], caso.A[3], caso.A[4], caso.A[5]);
        Linea(caso.B[0], caso.B[1], caso.B[2], caso.B[3], caso.B[4], caso.B[5]);
        Menu("EditaRaccorda");
        Digita("2,0");
        // The count is taken after the first pick, so it isolates the refused join, which must
        // record nothing. Unlike a pick that finds no line, this refusal ends the command.
        const size_t operazioni = Operazioni();
        Digita(caso.SceltaB);
        EXPECT_EQ(Righe().last(), "Impossibile raccordare le linee selezionate");
        EXPECT_EQ(Operazioni(), operazioni);
        EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
        AttesaLinea(R(a), caso.A[0], caso.A[1], caso.A[2], caso.A[3], caso.A[4], caso.A[5]);
        NessunaScelta();
    }
    // Cancelled after the first pick, the first line keeps no mark.
    Menu("EditaRaccorda");
    Digita("2,0");
    EXPECT_GT(Marcati(2), 0);
    Clic(40, 40, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "- Annullato -");
    NessunaScelta();
}

// ---- ARROTONDA -------------------------------------------------------------------------------

TEST_F(StiraRaccordaTest, ArrotondaTrePolilineeEUnTestoSelezionati) {
    std::vector<int> polilinee;
    for (double y : {0.0, 10.0, 20.0}) {
        polilinee.push_back(Polilinea({{0, y}, {10, y + 5}, {20, y}}));
        // Selecting beforehand makes ARROTONDA act at once, with no selection phase.
        Seleziona(polilinee.back());
    }
    AggiungiTesto("A", 0, {30, 30, 0}, {30, 31, 0}, 0, 1, {});
    const int testo = Ultima();
    Seleziona(testo);
    const size_t operazioni = Operazioni();
    Menu("EditaArrotonda");
    EXPECT_EQ(Penultima(), "ARROTONDA: Trovati 4");
    EXPECT_EQ(Righe().last(), "3 entita' arrotondate - 1 entita' ignorate");
    // Three polylines are rounded in a single operation, so a single undo restores them all.
    EXPECT_EQ(Operazioni(), operazioni + 1);
    for (int p : polilinee) {
        EXPECT_EQ(R(p).Fattore, 1.0);
        EXPECT_EQ(R(p).MarcaSelezione, 0);
    }
    // Rounded polylines are deselected, while the ignored text stays selected and is the one left
    // in the counter.
    EXPECT_EQ(R(testo).MarcaSelezione, 1);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 1);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    EseguiComando(Annulla);
    // The heads are gone through again after the undo, and the text is passed over by its kind.
    for (int p : Teste())
        if (R(p).Tipo == 'O') {
            EXPECT_EQ(R(p).Fattore, 0);
        }
}

TEST_F(StiraRaccordaTest, ArrotondaAClicEFinestraFinisceConEscOColDestro) {
    const int a = Polilinea({{0, 10}, {10, 15}, {20, 10}});
    const int b = Polilinea({{40, 40}, {50, 45}, {60, 40}});
    // This line lies wholly inside the window drawn below, so the count of 1 shows that it was
    // passed over.
    Linea(40, 60, 0, 60, 60, 0);
    Menu("EditaArrotonda");
    EXPECT_EQ(Righe().last(), "ARROTONDA: Selezionare le polilinee");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 223);
    Clic(10, 15);
    EXPECT_EQ(Righe().last(), "Trovato: 1");
    // A click that finds nothing becomes the first corner of a window.
    Clic(35, 35);
    EXPECT_EQ(Righe().last(), "Inserire il secondo punto");
    QTest::mouseMove(Finestra->Disegno, Pixel(50, 50));
    Clic(65, 65);
    // The window takes only polylines.
    EXPECT_EQ(Righe().last(), "Trovati: 1");
    // Esc here ends the picking and rounds what was found, one polyline by click and one by
    // window.
    Esc();
    EXPECT_EQ(Penultima(), "2 entita' arrotondate");
    EXPECT_EQ(Rounded(a), 1);
    EXPECT_EQ(Rounded(b), 1);
    EXPECT_EQ(StatoCAD.StatoComando.Comando, 0);
    // The flags are cleared by hand, so the next run has something to round.
    R(a).Fattore = R(b).Fattore = 0;
    Menu("EditaArrotonda");
    Digita("50,45");
    Clic(40, 40, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "1 entita' arrotondate");
    EXPECT_EQ(Rounded(b), 1);
    Menu("EditaArrotonda");
    // Ending with nothing picked gives the refusal message, not a count of 0.
    Clic(40, 40, Qt::RightButton);
    EXPECT_EQ(Righe().last(), "Impossibile arrotondare le entita' selezionate!");
}
