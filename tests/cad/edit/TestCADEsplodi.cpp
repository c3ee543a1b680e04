// ESPLODI: what each kind becomes, what stays, and the one undo.
#include "cad/edit/CADEsplodi.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoCompleto.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

using std::numbers::pi;

// The fixture gives each test a fresh drawing and view, and helpers that mark records, count heads
// and build squares. Marks and counters are set by hand, so a test can reach the command without
// picking anything on screen.
class EsplodiTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 100, 1);
    }

    // Marks only the heads ('E'); sides and vertices ('C') keep their mark of 0. Both counters are
    // set along with the marks because the command also goes by the count: with no selection it
    // asks for one instead of exploding.
    static void SelezionaTutte() {
        int n = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            if (r->Ruolo == 'E') {
                r->MarcaSelezione = 1;
                ++n;
            }
        StatoCAD.ContatoreSelezionati = n;
        StatoCAD.ContatoreEntita = n;
    }

    static int Teste(char tipo) {
        int n = 0;
        for (const auto& r : StatoCAD.ListaEntita)
            n += r->Ruolo == 'E' && r->Tipo == tipo;
        return n;
    }

    // Five corners give four sides: the first corner is repeated at the end, so side i runs from
    // q[i] to q[i + 1] and the last one closes the ring.
    static void Quadrato(double x0, double y0, double lato,
                         const std::function<void(double, double, double, double)>& aggiungi) {
        const double q[][2] = {
            {x0, y0}, {x0 + lato, y0}, {x0 + lato, y0 + lato}, {x0, y0 + lato}, {x0, y0}};
        for (int i = 0; i < 4; ++i)
            aggiungi(q[i][0], q[i][1], q[i + 1][0], q[i + 1][1]);
    }
};

} // namespace

TEST_F(EsplodiTest, AreaConDueForiETreAreeIlPuntoResta) {
    CreaTestaEntita('R', 7, 0, 1, 0, 0, 0, {.Colore = 5});
    Quadrato(0, 0, 10, [](double a, double b, double c, double d) {
        AggiungiLatoEntita('R', a, b, 0, c, d, 0, {.Colore = 5});
    });
    // The holes span x 1 to 3 and 6 to 8, both y 1 to 3, so they lie inside the 10 by 10 outline
    // and do not touch each other.
    for (double x : {1.0, 6.0}) {
        CreaBordoInterno(0, 0, {.Colore = 5});
        Quadrato(x, 1, 2, [](double a, double b, double c, double d) {
            AggiungiLatoBordoInterno(a, b, 0, c, d, 0, 0, {.Colore = 5});
        });
    }
    AggiungiPunto(50, 50, 0, {});
    SelezionaTutte();
    AvviaComandoEsplodi();
    EXPECT_EQ(Ui.Righe.last(), "1 entita' esplose - 1 entita' ignorate");
    EXPECT_EQ(Teste('R'), 3);
    EXPECT_EQ(Teste('P'), 1);
    for (const auto& r : StatoCAD.ListaEntita) {
        EXPECT_EQ(r->MarcaSelezione, 0);
        if (r->Tipo == 'R' && r->Ruolo == 'E') {
            // An exploded area may have no border list at all, or a list of one; more than one
            // would mean that a hole is still attached.
            EXPECT_FALSE(r->BordiInterni && r->BordiInterni->size() > 1);
        }
    }
    // The holes are areas of their own: 4 sides each.
    int lati = 0;
    for (const auto& r : StatoCAD.ListaEntita)
        lati += r->Ruolo == 'C' && r->Tipo == 'R';
    EXPECT_EQ(lati, 12);
    EXPECT_EQ(StatoCAD.ContatoreSelezionati, 0);
    // The count was 2 before the command, an area and a point; one area turned into three makes it
    // 4.
    EXPECT_EQ(StatoCAD.ContatoreEntita, 4);

    AnnullaUltimaOperazione();
    EXPECT_EQ(Teste('R'), 1);
    EXPECT_EQ(Teste('P'), 1);
}

TEST_F(EsplodiTest, PolilineaConBulgeDiventaArco) {
    CreaTestaPolilinea({});
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means a half circle. From (0,
    // 0) to (2, 0) it turns counterclockwise about (1, 0) with radius 1, from pi to 2 pi.
    AggiungiVerticePolilinea(0, 0, 2, 1, 1, {.Colore = 3});
    AggiungiVerticePolilinea(2, 0, 4, 0, 2, {.Colore = 3});
    SelezionaTutte();
    AvviaComandoEsplodi();
    EXPECT_EQ(Ui.Righe.last(), "1 entita' esplose");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 1u);
    const InfoEntita& arco = *StatoCAD.ListaEntita[0];
    EXPECT_EQ(arco.Tipo, 'A');
    EXPECT_NEAR(arco.X1, 1, 1e-9);
    EXPECT_NEAR(arco.Y1, 0, 1e-9);
    // The arc is flat while its ends lie at heights 2 and 4, so it takes the mean, 3.
    EXPECT_NEAR(arco.Z1, 3, 1e-9);
    EXPECT_NEAR(arco.Misura, 1, 1e-9);
    EXPECT_NEAR(arco.Angolo1, pi, 1e-9);
    EXPECT_NEAR(arco.Angolo2, 2 * pi, 1e-9);
    EXPECT_EQ(arco.Colore, 3);
}

TEST_F(EsplodiTest, PolilineaArrotondataInLineeEPolilineaDiUnVerticeSparisce) {
    StatoCAD.ArrotondamentoPolilinea = 0.5;
    StatoCAD.PrecisionePolilinea = 4;
    CreaTestaPolilinea({});
    // The list size is passed as the row, so each vertex lands at the end, right behind its own
    // head.
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}})
        AggiungiVerticePolilinea(x, y, 0, 0, static_cast<int>(StatoCAD.ListaEntita.size()), {});
    StatoCAD.ListaEntita[0]->Fattore = 1;
    CreaTestaPolilinea({});
    // One vertex makes no segment: this polyline leaves no line behind, yet it counts among the 2
    // exploded.
    AggiungiVerticePolilinea(5, 5, 0, 0, static_cast<int>(StatoCAD.ListaEntita.size()), {});
    SelezionaTutte();
    AvviaComandoEsplodi();
    EXPECT_EQ(Ui.Righe.last(), "2 entita' esplose");
    EXPECT_EQ(Teste('L'), 18); // 19 chain points
    EXPECT_EQ(Teste('O'), 0);
}

TEST_F(EsplodiTest, TestoSenzaTrattiResta) {
    AggiungiTesto("", 0, {0, 0, 0}, {0, 1, 0}, 0, 1, {});
    CreaEntitaLinea(0, 0, 0, 1, 1, 0, {});
    SelezionaTutte();
    AvviaComandoEsplodi();
    EXPECT_EQ(Ui.Righe.last(), "Impossibile esplodere le entita' selezionate!");
    EXPECT_EQ(Teste('T'), 1);
    EXPECT_EQ(Teste('L'), 1);
    // The marks are cleared even when the command refuses everything.
    for (const auto& r : StatoCAD.ListaEntita)
        EXPECT_EQ(r->MarcaSelezione, 0);
}

TEST_F(EsplodiTest, EntitaCongelateMaiEsploseNeCancellate) {
    CreaTestaPolilinea({.Nascosto = 1, .Marca = 1});
    for (double x : {0.0, 5.0})
        AggiungiVerticePolilinea(x, 0, 0, 0, static_cast<int>(StatoCAD.ListaEntita.size()),
                                 {.Nascosto = 1, .Marca = 1});
    // The count is set by hand so the command gets past its selection phase and has to refuse the
    // frozen polyline by looking at the records.
    StatoCAD.ContatoreSelezionati = 1;
    AvviaComandoEsplodi();
    EXPECT_EQ(Ui.Righe.last(), "Impossibile esplodere le entita' selezionate!");
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_EQ(StatoCAD.ListaEntita[0]->Tipo, 'O');
}

TEST_F(EsplodiTest, SenzaSelezioneApreLaFaseDiSelezione) {
    AvviaComandoEsplodi();
    EXPECT_EQ(Ui.Righe.last(), "ESPLODI: Selezionare le entita'");
    EXPECT_EQ(StatoCAD.StatoComando.Comando, ComandoEsplodi);
}
