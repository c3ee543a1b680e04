/*
 * Drives the command that draws slope ticks along a polyline, and the one that selects them, as a
 * user would: settings from a scripted dialog, then mouse picks and typed points. Each test draws
 * its polylines, fills Scelte, and only then starts the command, since the dialog hands over
 * whatever Scelte holds at that moment. Results are read back from the entity list
 * StatoCAD.ListaEntita, the messages in Ui.Righe and the number of the running command, which is 0
 * once a command has ended.
 */
#include "survey/base/VELServiziRichiesti.h"
#include "survey/contours/VELScarpate.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "support/LavoroVuoto.h"

#include <cmath>
#include <numbers>

namespace {

// What the scripted dialog hands to the command.
ImpostazioniScarpata Scelte;

// Returning true stands for the user confirming the dialog.
bool DialogoScriptato(ImpostazioniScarpata& impostazioni) {
    impostazioni = Scelte;
    return true;
}

constexpr double Retto = std::numbers::pi / 2;

struct Vertice {
    double x, y, z;
};

class ScarpateTest : public TestConLavori {
  protected:
    // The base SetUp comes first because the view and the dialog hook are set on top of it. Scelte
    // outlives a single test, so it is reset here to keep one test's settings out of the next.
    void SetUp() override {
        TestConLavori::SetUp();
        PreparaVista(2000, 2000, 0.01, -5, -10);
        ServiziRilievo.DialogoScarpate.Registra(DialogoScriptato);
        Scelte = {};
    }

    // The head must exist before its vertices; the list size passed along is read again for each
    // vertex.
    static void Polilinea(std::initializer_list<Vertice> vertici) {
        CreaTestaPolilinea({});
        for (const Vertice& v : vertici)
            AggiungiVerticePolilinea(v.x, v.y, v.z, 0, int(StatoCAD.ListaEntita.size()), {});
    }

    // Sends the pick to the handler of whichever command is running, so the same call serves
    // drawing and selecting. With no drawing command active it goes to the selection handler.
    static void Clic(double x, double y, int pulsante = 0) {
        const int px = ConvertiXSchermo(x), py = ConvertiYSchermo(y);
        if (StatoComando.Comando == ComandoDisegnaScarpate)
            DisegnaScarpateMouseDown(px, py, pulsante);
        else
            SelezionaScarpateMouseDown(px, py, pulsante);
    }

    // The ticks drawn, in list order.
    static std::vector<const InfoEntita*> Ticks() {
        // The pointers are borrowed from the entity list and last only until entities are removed.
        // The state 'S' is what tells ticks from plain lines such as the one in the first test.
        std::vector<const InfoEntita*> ticks;
        for (const auto& e : StatoCAD.ListaEntita)
            if (e->Tipo == 'L' && e->Stato == 'S')
                ticks.push_back(e.get());
        return ticks;
    }

    // The tick's ends as base (on y = 0) and free end.
    static std::pair<Vertice, Vertice> Estremi(const InfoEntita& t, double yBase = 0) {
        // The order of a tick's two ends is not assumed: the first end is the base if its y is
        // within 1e-9 of yBase, otherwise the second is taken as base without a check.
        const Vertice a{t.X1, t.Y1, t.Z1}, b{t.X2, t.Y2, t.Z2};
        return std::abs(a.y - yBase) < 1e-9 ? std::pair{a, b} : std::pair{b, a};
    }

    static void Tratti(std::initializer_list<TrattoScarpata> tratti) { Scelte.tratti = tratti; }
};

} // namespace

// Vertices at 0.6 and 1.2 must not restart the spacing, so the ticks stand at 0, 1 and 2. The two
// tick kinds alternate, and their lengths 1 and 0.5 times the factor 2 give 2, 1, 2.
TEST_F(ScarpateTest, LunghezzaCostanteSpaziaLungoTuttaLaPolilineaEUnaSceltaLiPrendeTutti) {
    // Group 7 is already taken by this line, so the ticks are expected to share group 8. It also
    // serves later as a line that is no tick.
    CreaEntitaLinea(0, -5, 0, 3, -5, 0, {.Gruppo = 7});
    Polilinea({{0, 0, 5}, {0.6, 0, 5}, {1.2, 0, 5}, {3, 0, 5}});
    Tratti({{1, 1, Retto}, {0.5, 1, Retto}});
    Scelte.fattoreLunghezza = 2;
    Scelte.ottimizza = false;
    DisegnaScarpate();
    EXPECT_EQ(StatoComando.Comando, ComandoDisegnaScarpate);
    EXPECT_EQ(Ui.Righe.last(), "SCARPATE: Selezionare la polilinea");
    Clic(2.5, 0);
    EXPECT_EQ(StatoComando.Comando, 0);
    const auto ticks = Ticks();
    ASSERT_EQ(ticks.size(), 3u);
    const double lunghezze[] = {2, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        const auto [base, libero] = Estremi(*ticks[i]);
        EXPECT_NEAR(base.x, double(i), 1e-9);
        EXPECT_NEAR(libero.x, double(i), 1e-9);
        EXPECT_NEAR(libero.y, lunghezze[i], 1e-9);
        EXPECT_EQ(base.z, 5);
        EXPECT_EQ(ticks[i]->Gruppo, 8);
        EXPECT_EQ(ticks[i]->Colore, -1);
        EXPECT_EQ(StatoCAD.ListaLayer[size_t(ticks[i]->Layer)]->Nome, "SCARPATE");
    }
    EXPECT_TRUE(Ui.Righe.contains("Creazione della scarpata in corso... Ok"));

    // One pick on one tick selects the three; a line that is no tick gives nothing.
    SelezionaScarpate();
    EXPECT_EQ(StatoComando.Comando, ComandoSelezionaScarpate);
    Clic(1, 0.8);
    EXPECT_EQ(Ui.Righe.last(), "Trovati: 3");
    for (const InfoEntita* t : Ticks())
        EXPECT_EQ(t->MarcaSelezione, 1);
    Clic(1.5, -5);
    EXPECT_EQ(Ui.Righe.last(), "Entità non trovata o non valida");
    EXPECT_EQ(StatoCAD.ListaEntita.front()->MarcaSelezione, 0);
    SelezionaScarpateKeyDown(13, "nonsense");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Comando, ComandoSelezionaScarpate);
    // Button 1 cancels the command, whatever lies under the pointer.
    Clic(0, 0, 1);
    EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
    // The selection stays for the next command.
    EXPECT_EQ(Ticks().front()->MarcaSelezione, 1);
}

TEST_F(ScarpateTest, TraDueCurveITicksArrivanoSullaSecondaOAllaFrazioneChiesta) {
    // yLibero is compared only when lunghezza is not 1; at full length the expected y is computed
    // from B's line.
    struct Caso {
        double lunghezza;
        Vertice a1, a2, b1, b2;
        double yLibero;
    };
    const Caso casi[] = {
        {1, {0, 0, 100}, {10, 0, 100}, {0, -4, 96}, {10, -4, 96}, -4},
        {0.5, {0, 0, 100}, {10, 0, 100}, {0, -4, 96}, {10, -4, 96}, -2},
        // Directions just above 0 and just below pi are nearly parallel lines.
        {1, {0, 0, 100}, {9.5, 0.01, 100}, {0, -4, 96}, {9.5, -4.01, 96}, -4},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.a2.y);
        // Without clearing, the ticks of the previous case would be counted among the ten expected
        // here.
        StatoCAD.ListaEntita.clear();
        Polilinea({c.a1, c.a2});
        Polilinea({c.b1, c.b2});
        Tratti({{c.lunghezza, 1, Retto}});
        Scelte.tipo = 1;
        Scelte.ottimizza = false;
        DisegnaScarpate();
        Clic(5.5, c.a1.y + (c.a2.y - c.a1.y) * 5.5 / 9.5);
        EXPECT_EQ(Ui.Righe.last(), "Inserire la seconda polilinea");
        // Enter with a typed point picks as a click does.
        DisegnaScarpateKeyDown(13, QString("5.5,%1").arg(c.b1.y + (c.b2.y - c.b1.y) * 5.5 / 9.5));
        EXPECT_EQ(StatoComando.Comando, 0);
        const auto ticks = Ticks();
        // With step 1 the ticks stand at x = 0 to 9, both on the 10 long line, whose far end gets
        // none, and on the one ending at 9.5.
        ASSERT_EQ(ticks.size(), 10u);
        for (const InfoEntita* t : ticks) {
            // The base is the end on A, at elevation 100; the free end has B's elevation.
            const bool primaBase = t->Z1 == 100;
            const double x = primaBase ? t->X2 : t->X1, y = primaBase ? t->Y2 : t->Y1;
            // The elevation is not interpolated: at half length the free end stops at y = -2 but
            // still carries 96, not 98.
            EXPECT_EQ(primaBase ? t->Z2 : t->Z1, 96);
            // Its distance below B's line, as a share of the way from A.
            const double yB = c.b1.y + (c.b2.y - c.b1.y) * x / 9.5;
            if (c.lunghezza == 1)
                EXPECT_NEAR(y, yB, 1e-9);
            else
                EXPECT_NEAR(y, c.yLibero, 1e-9);
        }
    }
}

// The two lines share only the point (10,0) and diverge by about 6 degrees. The command must end
// with a message, draw nothing and leave no entity selected.
TEST_F(ScarpateTest, CurveCheSiToccanoSoltantoNonDannoNullaEDiconoPerche) {
    Polilinea({{0, 0, 0}, {10, 0, 0}});
    Polilinea({{10, 0, 0}, {20, 1, 0}});
    Tratti({{1, 1, Retto}});
    Scelte.tipo = 1;
    DisegnaScarpate();
    Clic(5, 0);
    Clic(15, 0.5);
    EXPECT_TRUE(Ticks().empty());
    EXPECT_TRUE(Ui.Righe.contains("Attenzione: le due polilinee non hanno tratti quasi paralleli"));
    EXPECT_EQ(StatoComando.Comando, 0);
    for (const auto& e : StatoCAD.ListaEntita)
        EXPECT_EQ(e->MarcaSelezione, 0);
}

// Ticks of length 2 start at (0,0) at 45 degrees and at (1,0) at 135 degrees, so they cross at
// (0.5, 0.5), where both must now end. The setting ottimizza keeps its default here.
TEST_F(ScarpateTest, LaPuliziaAccorciaITicksCheSiIncrocianoFinoAlloStessoPunto) {
    Polilinea({{0, 0, 0}, {1.5, 0, 0}});
    Tratti({{2, 1, Retto / 2}, {2, 1, 3 * Retto / 2}});
    DisegnaScarpate();
    Clic(0.7, 0);
    const auto ticks = Ticks();
    ASSERT_EQ(ticks.size(), 2u);
    for (const InfoEntita* t : ticks) {
        const auto [base, libero] = Estremi(*t);
        EXPECT_NEAR(libero.x, 0.5, 1e-9);
        EXPECT_NEAR(libero.y, 0.5, 1e-9);
    }
    EXPECT_TRUE(Ui.Righe.contains("Creazione della scarpata in corso... Ok"));
    EXPECT_TRUE(Ui.Righe.contains("Controllo linee generate: 2 passi: Ok"));
}

// A step of 1 times the factor 0 would never advance along the polyline, so the command has to
// refuse it before drawing.
TEST_F(ScarpateTest, UnPassoNulloORifiutatoENonGiraPerSempre) {
    Polilinea({{0, 0, 0}, {3, 0, 0}});
    Tratti({{1, 1, Retto}});
    Scelte.fattoreDistanza = 0;
    DisegnaScarpate();
    Clic(1.5, 0);
    EXPECT_TRUE(Ticks().empty());
    EXPECT_TRUE(
        Ui.Righe.contains("Attenzione: il fattore moltiplicativo della distanza non è corretto"));
}

// A pick on empty space and a point that cannot be parsed both leave the command waiting for a new
// one; key 27, Esc, ends it with nothing drawn.
TEST_F(ScarpateTest, UnaSceltaSulNullaTieneIlPassoEIlDestroChiude) {
    Polilinea({{0, 0, 0}, {3, 0, 0}});
    Tratti({{1, 1, Retto}});
    DisegnaScarpate();
    Clic(1, 5);
    EXPECT_EQ(Ui.Righe.last(), "Entità non trovata o non valida - Reinserirla");
    DisegnaScarpateKeyDown(13, "1,x");
    EXPECT_EQ(Ui.Righe.last(), "Punto non valido - Reinserirlo");
    EXPECT_EQ(StatoComando.Comando, ComandoDisegnaScarpate);
    DisegnaScarpateKeyDown(27, "");
    EXPECT_EQ(StatoComando.Comando, 0);
    EXPECT_TRUE(Ticks().empty());
}
