// Cancelling commands of the core, and those whose endings the CAD layer registers.
#include "foundation/CADAnnulla.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADZoom.h"
#include "support/DisegnoVuoto.h"

#include <functional>
#include <vector>

namespace {

// Z is carried along with X and Y because it decides whether a polyline closes: ending at the same
// plan position but another elevation leaves it open.
struct P {
    double X, Y, Z;
};

// Puts the command state where a half-finished command would have left it, without going through
// the command's own input: the helpers create the records, then set the command code, the step and
// the points that AnnullaComando reads. Row 0 of ListaEntita is the line made by SetUp, so a
// command's own records start at row 1 and the expected counts include that line.
class AnnullaComandoTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 80, 1);
        // Green is what the closing side of an interrupted area is expected to take, so the value
        // must stay in step with the check in AreaInterrotta.
        StatoCAD.ColoreCorrente = 0x00FF00;
        // Something drawn before the command: it must survive the cancellation.
        CreaEntitaLinea(1, 1, 0, 2, 2, 0, {.CodiceComando = 1});
    }

    // Point 1 is the last one entered, point 2 the pointer and point 3 the first one entered. The
    // rubber band runs from 1 to 2, and an area closes from the last point back to the first. The
    // list must not be empty, since both its ends are read; the step is the number of points
    // entered.
    void PuntiDati(int comando, const std::vector<P>& punti, P puntatore) {
        StatoComando.Comando = static_cast<qint16>(comando);
        StatoComando.Passo = static_cast<int>(punti.size());
        ImpostaPunto(1, punti.back());
        ImpostaPunto(2, puntatore);
        ImpostaPunto(3, punti.front());
    }

    // What the command's mouse move leaves on the screen.
    void DisegnaElastico(int tipoLinea) {
        ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
        const auto& p = StatoCAD.PuntiComando;
        DisegnaLineaTipo(PennaXor, tipoLinea, StatoCAD.LayerCorrente, p[0], p[1], p[3], p[4], 0,
                         TelaSchermo());
        TelaSchermo().Rilascia();
    }

    // Adds one head and one vertex per point, so three points make four records, five with the
    // line from SetUp. Each vertex is given the list size before it is appended, which is the row
    // it will occupy.
    void Polilinea(const std::vector<P>& punti) {
        CreaTestaPolilinea({.IdOperazione = 1});
        for (const P& p : punti)
            AggiungiVerticePolilinea(p.X, p.Y, p.Z, 0,
                                     static_cast<int>(StatoCAD.ListaEntita.size()),
                                     {.CodiceComando = 3, .IdOperazione = 1});
        PuntiDati(3, punti, {50, 40, 0});
    }

    // Adds one head and one side for each pair of consecutive points: n points give n - 1 sides,
    // and a single point leaves the head alone. The side back to the first point is left out,
    // because adding it is the cancellation's task.
    void Area(const std::vector<P>& punti) {
        CreaTestaEntita('R', -1, -1, 0, 0, 0, 0, {.IdOperazione = 1});
        for (size_t i = 1; i < punti.size(); ++i)
            AggiungiLatoEntita('R', punti[i - 1].X, punti[i - 1].Y, punti[i - 1].Z, punti[i].X,
                               punti[i].Y, punti[i].Z, {.CodiceComando = 11, .IdOperazione = 1});
        PuntiDati(11, punti, {50, 40, 0});
    }

    // Points count from 1 and lie in PuntiComando as consecutive X, Y, Z triples: point 2 fills
    // indexes 3, 4 and 5.
    static void ImpostaPunto(int n, P p) {
        auto& punti = StatoCAD.PuntiComando;
        punti[(n - 1) * 3] = p.X;
        punti[(n - 1) * 3 + 1] = p.Y;
        punti[(n - 1) * 3 + 2] = p.Z;
    }
};

// A right triangle whose long side C-A runs along the diagonal through (20, 20). The three
// elevations differ, so a Z taken from the wrong point shows up in the comparisons.
const P A{10, 10, 1}, B{30, 10, 2}, C{30, 30, 3};

} // namespace

// A polyline of one point is removed whole, while a longer one stays as drawn. It is marked closed
// (Misura 1) only when its last vertex equals the first in elevation too: A, B, C, A closes, but
// ending at (10, 10, 0) does not, as A has elevation 1.
TEST_F(AnnullaComandoTest, PolilineaInterrotta) {
    const struct {
        std::vector<P> Punti;
        size_t Record;
        double Chiusa;
    } casi[] = {
        {{A}, 1, 0},
        {{A, B, C}, 5, 0},
        {{A, B, C, A}, 6, 1},
        {{A, B, C, {10, 10, 0}}, 6, 0},
    };
    for (const auto& caso : casi) {
        // Keeps the line from SetUp and drops the polyline of the previous case; the entity
        // counter goes back with it, or the counts below would add up from case to case.
        StatoCAD.ListaEntita.resize(1);
        StatoCAD.ContatoreEntita = 1;
        Polilinea(caso.Punti);
        const QImage prima = StatoCAD.ImmagineDisegno.copy();
        DisegnaElastico(-2);
        // Proves that the rubber band really changed the image; otherwise finding the earlier
        // picture again after the cancellation would prove nothing.
        ASSERT_NE(StatoCAD.ImmagineDisegno, prima);
        ImpostaEstensione(1, 1, 0);
        AnnullaComando();
        const size_t nPunti = caso.Punti.size();
        EXPECT_EQ(StatoCAD.ListaEntita.size(), caso.Record) << nPunti;
        EXPECT_EQ(StatoCAD.ContatoreEntita, nPunti == 1 ? 1 : 2) << nPunti;
        if (nPunti > 1) {
            EXPECT_EQ(StatoCAD.ListaEntita[1]->Misura, caso.Chiusa) << nPunti;
            // 30 is the X of B and C: the extents must cover the polyline that was kept.
            EXPECT_EQ(StatoCAD.EstensioneMaxX, 30) << nPunti;
        }
        EXPECT_EQ(StatoCAD.ImmagineDisegno, prima) << nPunti;
        EXPECT_EQ(StatoComando.Comando, 0);
        EXPECT_EQ(StatoComando.Passo, 0);
        EXPECT_EQ(Ui.Righe.last(), "- Annullato -");
    }
}

// Head and two sides plus the line make four records; the fifth is the side from C back to A. It
// carries the operation number in IdOperazioneAnnulla, 7, not the 1 of the sides drawn before it.
TEST_F(AnnullaComandoTest, AreaInterrotta) {
    StatoCAD.IdOperazioneAnnulla = 7;
    Area({A, B, C});
    AnnullaComando();
    ASSERT_EQ(StatoCAD.ListaEntita.size(), 5u);
    const InfoEntita& chiusura = *StatoCAD.ListaEntita.back();
    EXPECT_EQ(chiusura.Ruolo, 'C');
    EXPECT_EQ(chiusura.Tipo, 'R');
    EXPECT_EQ((std::vector<double>{chiusura.X1, chiusura.Y1, chiusura.Z1, chiusura.X2, chiusura.Y2,
                                   chiusura.Z2}),
              (std::vector<double>{30, 30, 3, 10, 10, 1}));
    EXPECT_EQ(chiusura.Colore, 0x00FF00);
    EXPECT_EQ(chiusura.Operazione, 7);
    // (20, 20) lies on the closing side, halfway between C and A, so the side must be painted as
    // well as recorded.
    EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(20), ConvertiYSchermo(20)),
              QColor(Qt::black));
    EXPECT_EQ(StatoCAD.ContatoreEntita, 2);
}

TEST_F(AnnullaComandoTest, AreaInterrottaVieneRiempita) {
    // A solid area in blue: once closed by the cancellation its inside is filled, on the
    // image and, with the display list in use, in the list as well.
    for (const int modo : {0, 1}) {
        StatoCAD.ListaEntita.resize(1);
        StatoCAD.ContatoreEntita = 1;
        StatoCAD.ListaRigenera.clear();
        // Wipes the fill of the previous pass, which would otherwise satisfy the colour check of
        // the next one.
        StatoCAD.ImmagineDisegno.fill(Qt::black);
        StatoCAD.ModoVisualizzazione = modo;
        CreaTestaEntita('R', 0xFF0000, -1, 1, 0, 0, 0, {.TipoLinea = -2, .IdOperazione = 1});
        AggiungiLatoEntita('R', A.X, A.Y, A.Z, B.X, B.Y, B.Z,
                           {.CodiceComando = 11, .IdOperazione = 1});
        AggiungiLatoEntita('R', B.X, B.Y, B.Z, C.X, C.Y, C.Z,
                           {.CodiceComando = 11, .IdOperazione = 1});
        PuntiDati(11, {A, B, C}, {50, 40, 0});
        AnnullaComando();
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 5u) << modo;
        // In the triangle the inside is where Y is less than X: (25, 15) must be filled, while
        // (15, 25), across the closing side, must stay black. 0xFF0000 shows as blue because the
        // low byte holds the red.
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(25), ConvertiYSchermo(15)),
                  QColor(0, 0, 255))
            << modo;
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(15), ConvertiYSchermo(25)),
                  QColor(Qt::black))
            << modo;
        // With the display list in use the closing side and the fill go into it.
        for (const int tipo : {1, 4})
            EXPECT_EQ(std::count_if(StatoCAD.ListaRigenera.begin(), StatoCAD.ListaRigenera.end(),
                                    [tipo](const auto& e) { return e.Tipo == tipo; }),
                      modo)
                << modo << " " << tipo;
        EXPECT_FALSE(Ui.Attesa);
    }
}

TEST_F(AnnullaComandoTest, AreaConUnSoloLatoSparisce) {
    for (const std::vector<P>& punti : {std::vector<P>{A}, std::vector<P>{A, B}}) {
        StatoCAD.ListaEntita.resize(1);
        StatoCAD.ContatoreEntita = 1;
        Area(punti);
        ImpostaColoreDisegno(StatoCAD.ColoreCorrente, 0);
        // Draws the side A-B in both cases, even for the single point that has no such side. Only
        // with two points does the cancellation erase it, so with one point the pixel at (20, 10)
        // must stay lit.
        DisegnaLineaTipo(PennaCopia, -2, 0, A.X, A.Y, B.X, B.Y, 0, TelaSchermo());
        TelaSchermo().Rilascia();
        AnnullaComando();
        EXPECT_EQ(StatoCAD.ListaEntita.size(), 1u) << punti.size();
        EXPECT_EQ(StatoCAD.ContatoreEntita, 1) << punti.size();
        // The first side is painted over in the background colour.
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(20), ConvertiYSchermo(10)) ==
                      QColor(Qt::black),
                  punti.size() == 2)
            << punti.size();
    }
}

// With a command suspended, even a polyline of one point keeps its head and vertex: three records
// with the line, where the same polyline cancelled outright leaves one. The rubber band is still
// erased and the command code still returns to 0.
TEST_F(AnnullaComandoTest, UnComandoSospesoTieneLEntitaETace) {
    Polilinea({A});
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    DisegnaElastico(-2);
    StatoCAD.ComandoSospeso.Comando = 3;
    AnnullaComando();
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 3u);
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
    // The empty case is tested first because last() may not be called on an empty list.
    EXPECT_TRUE(Ui.Righe.isEmpty() || Ui.Righe.last() != "- Annullato -");
    EXPECT_EQ(StatoComando.Comando, 0);
}

TEST_F(AnnullaComandoTest, ComandoSenzaAnteprimaAnnunciaLAnnullamento) {
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    for (int comando : {2, 10, 119}) {
        StatoComando.Comando = static_cast<qint16>(comando);
        StatoComando.Passo = 1;
        Ui.Righe.clear();
        AnnullaComando();
        EXPECT_EQ(Ui.Righe, QStringList{"- Annullato -"}) << comando;
    }
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
}

TEST_F(AnnullaComandoTest, FinestraDiSelezioneInattivaSparisceInSilenzio) {
    // With transparent selection on, this window would not be drawn at all and the check that the
    // image changed would fail.
    StatoCAD.SelezioneTrasparente = false;
    // Points 1 and 2 are the same corners, in world units, as the rectangle drawn below in screen
    // units; they must agree for the window to be erased exactly where it was drawn.
    StatoCAD.PuntiComando[0] = 10;
    StatoCAD.PuntiComando[1] = 10;
    StatoCAD.PuntiComando[3] = 40;
    StatoCAD.PuntiComando[4] = 40;
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    DisegnaRettangoloSelezione(ConvertiXSchermo(10), ConvertiYSchermo(10), ConvertiXSchermo(40),
                               ConvertiYSchermo(40), 2);
    ASSERT_NE(StatoCAD.ImmagineDisegno, prima);
    // Only the step is set, not a command code: a selection window is taken back without the
    // cancellation message.
    StatoComando.Passo = 1;
    StatoComando.AnteprimaDisegnata = true; // the rectangle is on the image
    Ui.Righe.clear();
    AnnullaComando();
    EXPECT_EQ(StatoCAD.ImmagineDisegno, prima);
    EXPECT_TRUE(Ui.Righe.isEmpty());
    EXPECT_EQ(StatoComando.Passo, 0);
}

// "- Annullato -" tells that a running command was cancelled: a zoom, the wheel or a new
// command started from the idle drawing cancels nothing and says nothing of the kind; the
// wheel over a polyline being drawn only suspends it. The wheel's line is Italian.
TEST_F(AnnullaComandoTest, AnnullatoSoloSeUnComandoEraInCorso) {
    const struct {
        const char* Caso;
        int Comando, Passo;
        std::function<void()> Azione;
        QStringList Righe;
        int ComandoDopo;
    } casi[] = {
        {"annulla a riposo", 0, 0, [] { AnnullaComando(); }, {}, 0},
        {"zoom tutto a riposo", 0, 0, [] { EseguiZoomTutto(); }, {"Zoom tutto"}, 0},
        {"rotellina a riposo", 0, 0, [] { ZoomRotellina(120, 50, 40); }, {"Zoom rotellina"}, 0},
        {"rotellina su una polilinea",
         3,
         2,
         [] { ZoomRotellina(120, 50, 40); },
         {"Zoom rotellina", "Ripreso comando POLILINEA"},
         3},
        {"punto annullato", 2, 0, [] { AnnullaComando(); }, {"- Annullato -"}, 0},
    };
    for (const auto& caso : casi) {
        StatoComando.Comando = static_cast<qint16>(caso.Comando);
        StatoComando.Passo = caso.Passo;
        Ui.Righe.clear();
        caso.Azione();
        EXPECT_EQ(Ui.Righe, caso.Righe) << caso.Caso;
        EXPECT_EQ(StatoComando.Comando, caso.ComandoDopo) << caso.Caso;
        // The wheel case leaves the polyline command running; without this reset it would still be
        // active for whatever follows.
        StatoComando.Comando = 0;
        StatoComando.Passo = 0;
    }
}
