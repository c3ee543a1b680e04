/*
 * Checks how entities are added to the drawing and how their operations enter the undo list. The
 * tests work on the global StatoCAD: they add lines, points, polylines, faces and areas, then read
 * back the records, the entity counter and the drawing's extents. Compound entities are built in a
 * fixed order: a head, whose row is read from UltimaTestaCreata, then its vertices or sides, and
 * for polylines and faces a last call that measures the extents. The undo tests pass a non-zero
 * operation id to the same helpers, or call the recording functions directly.
 */
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADUndo.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

namespace {

using AddersTest = TestConDisegno;
using RegistroAnnullaTest = TestConDisegno;

using std::numbers::pi;

// Fields run minimum X, Y, Z, then maximum X, Y, Z; the braced expectations in the tests rely on
// this order.
struct Estensione {
    double MinX, MinY, MinZ, MaxX, MaxY, MaxZ;
};

// Returns a copy, so a test can keep the extents from before an addition and compare them
// afterwards.
Estensione EstensioneAttuale() {
    return {StatoCAD.EstensioneMinX, StatoCAD.EstensioneMinY, StatoCAD.EstensioneMinZ,
            StatoCAD.EstensioneMaxX, StatoCAD.EstensioneMaxY, StatoCAD.EstensioneMaxZ};
}

void AttendiEstensione(const Estensione& attesa) {
    const Estensione e = EstensioneAttuale();
    EXPECT_NEAR(e.MinX, attesa.MinX, 1e-9);
    EXPECT_NEAR(e.MinY, attesa.MinY, 1e-9);
    EXPECT_NEAR(e.MinZ, attesa.MinZ, 1e-9);
    EXPECT_NEAR(e.MaxX, attesa.MaxX, 1e-9);
    EXPECT_NEAR(e.MaxY, attesa.MaxY, 1e-9);
    EXPECT_NEAR(e.MaxZ, attesa.MaxZ, 1e-9);
}

// The defaults give a permanent line outside the undo list: a `marca` of -1 makes it temporary,
// and an `id` of 0 records no operation.
void LineaDiProva(double x1, double y1, double z1, double x2, double y2, double z2,
                  qint16 marca = 0, int id = 0) {
    CreaEntitaLinea(x1, y1, z1, x2, y2, z2,
                    {.Layer = 1,
                     .TipoLinea = 0,
                     .Colore = 255,
                     .Marca = marca,
                     .CodiceComando = 1,
                     .IdOperazione = id});
}

// A polyline through the points; each point's bulge belongs to the segment it starts.
int PolilineaDiProva(const std::vector<std::array<double, 4>>& vertici, int id = 0) {
    // The head gets no layer, line type or colour here; it takes them from the first vertex.
    CreaTestaPolilinea({.IdOperazione = id});
    const int testa = StatoCAD.UltimaTestaCreata;
    for (size_t k = 0; k < vertici.size(); ++k) {
        const auto& v = vertici[k];
        AggiungiVerticePolilinea(
            v[0], v[1], v[2], v[3], testa + static_cast<int>(k) + 1,
            {.Layer = 2, .TipoLinea = 1, .Colore = 65280, .CodiceComando = 3, .IdOperazione = id});
    }
    // Must follow the loop, since the extents are measured from the vertices already in the list.
    AggiornaEstensionePolilinea(testa, StatoCAD.ContatoreEntita, 'O', StatoCAD.ListaEntita);
    return testa;
}

} // namespace

// A temporary line is stored like any other, so the list grows to 2, but neither the counter nor
// the extents move.
TEST_F(AddersTest, LineaTemporaneaNonContataNeEstesa) {
    LineaDiProva(0, 0, 0, 1, 1, 1);
    const Estensione prima = EstensioneAttuale();
    LineaDiProva(-50, -50, -50, 80, 80, 80, -1);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    AttendiEstensione(prima);
}

// The first counted entity replaces the extents instead of widening them, so the -1000 and 1000
// set beforehand vanish. The second widens: X from 3..5 to 3..10, Y from 7..9 to 0..9.
TEST_F(AddersTest, PrimaEntitaContataImpostaLEstensione) {
    StatoCAD.EstensioneMinX = -1000;
    StatoCAD.EstensioneMaxX = 1000;
    LineaDiProva(5, 7, 2, 3, 9, -1);
    AttendiEstensione({3, 7, -1, 5, 9, 2});
    LineaDiProva(10, 0, 0, 4, 8, 0);
    AttendiEstensione({3, 0, -1, 10, 9, 2});
    const InfoEntita& linea = *StatoCAD.ListaEntita[0];
    EXPECT_EQ(linea.Ruolo, 'E');
    EXPECT_EQ(linea.Tipo, 'L');
    EXPECT_EQ(linea.Layer, 1);
    EXPECT_EQ(linea.Colore, 255);
    EXPECT_EQ(linea.Handle, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->Handle, 2);
}

TEST_F(AddersTest, TestaDiPolilineaPrendeIlLayerDalPrimoVertice) {
    CreaTestaPolilinea({.Stato = 'X', .Gruppo = 4, .IdOperazione = 9});
    const int testa = StatoCAD.UltimaTestaCreata;
    // The list holds pointers, so this reference survives the vertex added below and shows the
    // same head before and after.
    const InfoEntita& t = *StatoCAD.ListaEntita[testa];
    EXPECT_EQ(t.Layer, 0);
    EXPECT_EQ(t.TipoLinea, -1);
    EXPECT_EQ(t.Colore, -1);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);

    AggiungiVerticePolilinea(1, 2, 3, 0.5, testa + 1,
                             {.Layer = 2,
                              .TipoLinea = 1,
                              .Colore = 65280,
                              .Stato = 'X',
                              .Gruppo = 4,
                              .CodiceComando = 3,
                              .IdOperazione = 9});

    EXPECT_EQ(t.Layer, 2);
    EXPECT_EQ(t.TipoLinea, 1);
    EXPECT_EQ(t.Colore, 65280);
    const InfoEntita& v = *StatoCAD.ListaEntita[testa + 1];
    EXPECT_EQ(v.Ruolo, 'C');
    EXPECT_EQ(v.Tipo, 'O');
    EXPECT_EQ(v.Layer, 2);
    EXPECT_EQ(v.Misura, 0.5);
    EXPECT_EQ(v.Operazione, 9);
    EXPECT_EQ(v.Gruppo, 4);
    // Only the head counts as an entity; its vertices do not.
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
}

TEST_F(AddersTest, ChiusuraDellaPolilineaConfrontoEsatto) {
    const struct {
        double Dz;
        double Chiusa;
    } casi[] = {{0, 1.0}, {1e-12, 0.0}, {-3, 0.0}};
    // The stored vertices differ, yet the first case is closed: the result comes from the two
    // points passed in, not from the polyline's own.
    const int testa = PolilineaDiProva({{{1, 2, 3, 0}}, {{4, 5, 6, 0}}});
    for (const auto& caso : casi) {
        // The closed case runs first, so the next two also prove that the flag is put back to 0. A
        // gap of 1e-12 is enough to leave the polyline open.
        ImpostaChiusuraPolilinea(testa, 1, 2, 3 + caso.Dz, 1, 2, 3);
        EXPECT_EQ(StatoCAD.ListaEntita[testa]->Misura, caso.Chiusa) << caso.Dz;
    }
}

TEST_F(AddersTest, SemicerchioAllargaLEstensioneOltreIVertici) {
    const int testa = PolilineaDiProva({{{0, 0, 0, 1}}, {{10, 0, 0, 0}}});
    // A bulge of 1 is a half circle run counterclockwise from (0, 0) to (10, 0): centre (5, 0),
    // radius 5, so it dips to Y -5, below both vertices.
    AttendiEstensione({0, -5, 0, 10, 0, 0});
    // The return value is the last row belonging to the polyline, here its second vertex.
    EXPECT_EQ(AggiornaEstensionePolilinea(testa, 2, 'O', StatoCAD.ListaEntita), testa + 2);
}

TEST_F(AddersTest, FacciaIgnoraIBulge) {
    CreaTestaEntita('F', 0, -1, 1, 0, 0, 0, {.TipoLinea = -2, .Colore = 255});
    const int testa = StatoCAD.UltimaTestaCreata;
    const double p[][3] = {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}};
    for (int k = 0; k < 3; ++k) {
        const auto& a = p[k];
        // The modulo joins the third corner back to the first, closing the triangle.
        const auto& b = p[(k + 1) % 3];
        AggiungiLatoEntita('F', a[0], a[1], a[2], b[0], b[1], b[2], {.CodiceComando = 16});
        StatoCAD.ListaEntita.back()->Misura = 1; // a bulge would bow the side outwards
    }
    EXPECT_EQ(AggiornaEstensionePolilinea(testa, 1, 'F', StatoCAD.ListaEntita), testa + 3);
    AttendiEstensione({0, 0, 1, 10, 10, 3});
}

TEST_F(AddersTest, LatiEIsoleNonCambianoIlContatore) {
    CreaTestaEntita('R', 65280, -1, 2.5, 0.3, 4, 5, {.Layer = 3, .TipoLinea = -2, .Colore = 255});
    const int area = StatoCAD.UltimaTestaCreata;
    const InfoEntita& testa = *StatoCAD.ListaEntita[area];
    EXPECT_EQ(testa.Angolo2, 65280);
    EXPECT_EQ(testa.Fattore, -1);
    EXPECT_EQ(testa.Misura, 2.5);
    EXPECT_EQ(testa.X1, 4);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_EQ(AggiungiLatoEntita('R', 0, 0, 0, 1, 0, 0, {.Colore = 255, .CodiceComando = 11}),
              area + 1);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_EQ(StatoCAD.ListaEntita[area + 1]->TipoLinea, -1);

    // An inner boundary lives in the area head's own BordiInterni list: its head is row 0 and its
    // sides are rows 1 and 2, which is what the calls return. The main list therefore stays at 2
    // records.
    CreaBordoInterno(-1, area, {.Layer = 3, .TipoLinea = -2, .Colore = 255});
    EXPECT_EQ(AggiungiLatoBordoInterno(1, 1, 0, 2, 1, 0, area, {.Colore = 255}), 1);
    EXPECT_EQ(AggiungiLatoBordoInterno(2, 1, 0, 1, 1, 0, area, {.Colore = 255}), 2);
    ASSERT_TRUE(testa.BordiInterni);
    EXPECT_EQ(testa.BordiInterni->at(0)->Ruolo, 'E');
    EXPECT_EQ(testa.BordiInterni->at(0)->Tipo, 'I');
    EXPECT_EQ(testa.BordiInterni->at(2)->Ruolo, 'C');
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
}

// The bulge is the tangent of a quarter of the arc's angle, positive when counterclockwise. For
// chord 2 and bulge 0.5 the arc's height is 0.5, the radius (1 + 0.25) / (2 * 0.5) = 1.25, and the
// centre lies 1.25 - 0.5 = 0.75 above the chord. A negative bulge swaps start and end, so the
// angles still run counterclockwise.
TEST_F(AddersTest, ArcoDaBulge) {
    const struct {
        double X1, Y1, X2, Y2, Bulge;
        double Cx, Cy, R, Inizio, Fine;
    } casi[] = {
        {0, 0, 2, 0, 1, 1, 0, 1, pi, 0},
        {0, 0, 2, 0, -1, 1, 0, 1, 0, pi},
        {0, 0, 2, 0, 0.5, 1, 0.75, 1.25, 3.7851, 5.6397},
        {0, 0, 0, 2, 1, 0, 1, 1, 3 * pi / 2, pi / 2},
    };
    for (size_t i = 0; i < std::size(casi); ++i) {
        const auto& c = casi[i];
        double cx = 0, cy = 0, r = 0, inizio = 0, fine = 0;
        CalcolaArcoDaBulge(c.X1, c.Y1, c.X2, c.Y2, c.Bulge, cx, cy, r, inizio, fine);
        EXPECT_NEAR(cx, c.Cx, 1e-9) << i;
        EXPECT_NEAR(cy, c.Cy, 1e-9) << i;
        EXPECT_NEAR(r, c.R, 1e-9) << i;
        // The angles have a wider tolerance because the third case writes them with four decimals.
        EXPECT_NEAR(inizio, c.Inizio, 1e-4) << i;
        EXPECT_NEAR(fine, c.Fine, 1e-4) << i;
    }
}

TEST_F(AddersTest, ArcoMaggioreFiniscePiuInAltoDellInizio) {
    double cx = 0, cy = 0, r = 0, inizio = 0, fine = 0;
    CalcolaArcoDaBulge(0, 0, 2, 0, -2, cx, cy, r, inizio, fine);
    // More than half a turn, clockwise from the first vertex: the centre lies above.
    EXPECT_NEAR(cx, 1, 1e-9);
    EXPECT_NEAR(cy, 0.75, 1e-9);
    EXPECT_NEAR(r, 1.25, 1e-9);
    // Counterclockwise, this arc runs from the second vertex, at about 5.6397, to the first, at
    // about 3.7851, crossing angle zero. Kept within one turn, the end would fall below the start;
    // the two must instead differ by the whole sweep, 4 * atan(2), about 4.4286.
    EXPECT_GT(fine, inizio);
    EXPECT_NEAR(fine - inizio, 4 * std::atan(2.0), 1e-9);
}

// Types 0 and 1 occupy just the point, whatever the scale. The others reach out by the scale's
// absolute value: type 2 at -1 spans one unit each way on all axes, while type 4 at -2 only rises,
// from Y 2 to 4.
TEST_F(AddersTest, EstensioneDelPuntoSecondoIlSimbolo) {
    const struct {
        int Tipo;
        double Scala;
        Estensione Attesa;
    } casi[] = {
        {0, -1, {1, 2, 3, 1, 2, 3}}, {1, 5, {1, 2, 3, 1, 2, 3}},
        {2, -1, {0, 1, 2, 2, 3, 4}}, {34, 0.5, {0.5, 1.5, 2.5, 1.5, 2.5, 3.5}},
        {4, -2, {1, 2, 3, 1, 4, 3}}, {-65, -1, {0, 1, 2, 2, 3, 4}},
    };
    for (const auto& caso : casi) {
        // Each case needs an empty drawing, so that its point is the first counted and sets the
        // extents alone.
        InizializzaNuovoDisegno();
        StatoCAD.TipoPunto = caso.Tipo;
        StatoCAD.ScalaPunto = caso.Scala;
        AggiungiPunto(1, 2, 3, {.CodiceComando = 2});
        SCOPED_TRACE(caso.Tipo);
        AttendiEstensione(caso.Attesa);
        EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    }
}

TEST_F(AddersTest, PuntoTemporaneoNonContato) {
    AggiungiPunto(1, 2, 3, {.CodiceComando = 2});
    AggiungiPunto(100, 200, 300, {.Marca = -1, .CodiceComando = 2});
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
    // 100 is the temporary point's X, so any lower maximum shows that it was left out.
    EXPECT_LT(StatoCAD.EstensioneMaxX, 100);
    EXPECT_EQ(StatoCAD.ListaEntita[1]->TipoLinea, 0);
}

TEST_F(RegistroAnnullaTest, RipetizioniDellaStessaOperazione) {
    ScriviFile("Undo.ini", "[UNDO]\nCodice1=Linea\nCodice-3=Layer\n");
    for (int k = 0; k < 3; ++k)
        LineaDiProva(k, 0, 0, k + 1, 0, 0, 0, 5);
    ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    const InfoUndoOper& op = *StatoCAD.ListaOperazioniAnnulla[0];
    EXPECT_EQ(op.IdOperazione, 5);
    EXPECT_EQ(op.Codice, 1);
    // Repetitions count the registrations after the first, so three lines give 2.
    EXPECT_EQ(op.Ripetizioni, 2);
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Linea)");
    EXPECT_TRUE(Ui.VoceAnnullaAbilitata);
    for (const auto& linea : StatoCAD.ListaEntita)
        EXPECT_EQ(linea->Operazione, 5);

    RegistraOperazioneAnnulla(6, -3, 0, false, false);
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Layer)");
    // Operation 6 is now the latest, so the search must go past it to reach 5.
    RegistraOperazioneAnnulla(5, 1, 0, false, false); // found further back: merged
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 2u);
    EXPECT_EQ(op.Ripetizioni, 3);
}

// With no Undo.ini written, the operation is still recorded and only its menu name falls back.
TEST_F(RegistroAnnullaTest, SenzaUndoIniIlNomeESconosciuto) {
    PolilineaDiProva({{{0, 0, 0, 0}}, {{1, 0, 0, 0}}}, 8);
    ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla[0]->Ripetizioni, 1);
    EXPECT_EQ(Ui.VoceAnnulla, "Annulla (Sconosciuto)");
}

TEST_F(RegistroAnnullaTest, OperazioneZeroNonRegistrata) {
    LineaDiProva(0, 0, 0, 1, 1, 1);
    AggiungiPunto(1, 2, 3, {.CodiceComando = 2});
    EXPECT_TRUE(StatoCAD.ListaOperazioniAnnulla.empty());
    EXPECT_FALSE(Ui.VoceAnnullaAbilitata);
}

// The view scale, snap modes, layers and styles are captured at the first registration of an id.
// The second call merges into that entry without refreshing it, so the scale stays 2 and the layer
// added in between is absent.
TEST_F(RegistroAnnullaTest, LaFotografiaResta) {
    StatoCAD.ScalaVista = 2;
    StatoCAD.ModiOsnap = 4;
    RegistraOperazioneAnnulla(1, -3, 0, true, true);
    StatoCAD.ScalaVista = 7;
    AggiungiLayer("NUOVO", 0, 2, StatoCAD.ListaLayer, 0);
    RegistraOperazioneAnnulla(1, -3, 0, true, true);
    ASSERT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
    const InfoUndoOper& op = *StatoCAD.ListaOperazioniAnnulla[0];
    EXPECT_EQ(op.ScalaVista, 2);
    EXPECT_EQ(op.ModiOsnap, 4);
    ASSERT_TRUE(op.CopiaLayer);
    ASSERT_EQ(op.CopiaLayer->size(), 1u);
    EXPECT_EQ(op.CopiaLayer->at(0)->Nome, "0");
    ASSERT_TRUE(op.CopiaStili);
    EXPECT_EQ(op.CopiaStili->at(0)->Nome, "STANDARD");
}

TEST_F(RegistroAnnullaTest, CopiaDellEntitaPrimaDiCambiarla) {
    LineaDiProva(0, 0, 0, 1, 1, 1);
    RegistraEntitaAnnulla(3, 122, 0);
    StatoCAD.ListaEntita[0]->X1 = 50;
    ASSERT_EQ(StatoCAD.ListaCopieAnnulla.size(), 1u);
    // The copy holds the entity by value, so it keeps X1 at 0 after the live line moves to 50.
    EXPECT_EQ(StatoCAD.ListaCopieAnnulla[0]->Entita.X1, 0);
    EXPECT_EQ(StatoCAD.ListaCopieAnnulla[0]->IdOperazione, 3);
    // The line was added with id 0, so this one operation comes from saving the copy.
    EXPECT_EQ(StatoCAD.ListaOperazioniAnnulla.size(), 1u);
}
