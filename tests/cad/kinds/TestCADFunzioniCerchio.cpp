#include "cad/input/CADOrto.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFileStili.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADIncroci.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "support/DisegnoVuoto.h"

#include <numbers>

using CerchiTest = TestConDisegno;
using UcsOrtoTest = TestConDisegno;

TEST_F(CerchiTest, CentroPerTrePuntiAncheConXOYUguali) {
    const struct {
        double X1, Y1, X2, Y2, X3, Y3;
        bool Valido;
        double Cx, Cy;
    } casi[] = {
        {0, 0, 4, 3, 7, -1, true, 3.5, -0.5}, {0, 0, 0, 4, 3, 0, true, 1.5, 2}, // x1 = x2
        {0, 0, 4, 0, 4, 2, true, 2, 1},    // y1 = y2 and x2 = x3
        {0, 0, 5, 5, 10, 10, false, 0, 0}, // collinear
        {1, 1, 1, 1, 3, 3, false, 0, 0},   // two points coincide
    };
    for (const auto& c : casi) {
        double cx = 0, cy = 0;
        EXPECT_EQ(CalcolaCentroCerchio3Punti(c.X1, c.Y1, c.X2, c.Y2, c.X3, c.Y3, cx, cy), c.Valido);
        if (c.Valido) {
            EXPECT_NEAR(cx, c.Cx, 1e-12);
            EXPECT_NEAR(cy, c.Cy, 1e-12);
        }
    }
}

TEST_F(CerchiTest, AdderEdEstensione) {
    AggiungiCerchio(0, 0, 5, 2, {.Colore = 255, .CodiceComando = 4});
    const InfoEntita& c = *StatoCAD.ListaEntita[0];
    EXPECT_DOUBLE_EQ(c.X2, 0);
    EXPECT_DOUBLE_EQ(c.Y2, 2); // the point north of the centre
    EXPECT_DOUBLE_EQ(c.Misura, 2);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinX, -2);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxY, 2);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinZ, 5);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxZ, 5);
    // A negative mark is a temporary record: not counted, extents untouched.
    AggiungiCerchio(100, 0, 0, 1, {.Colore = 255, .Marca = -1, .CodiceComando = 4});
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxX, 2);
    // Three collinear points add nothing.
    AggiungiCerchio3Punti(0, 0, 0, 1, 1, 0, 2, 2, 0, {.Colore = 255, .CodiceComando = 6});
    EXPECT_EQ(StatoCAD.ListaEntita.size(), 2u);
}

TEST_F(CerchiTest, ElasticoDisegnatoDueVolteSparisce) {
    PreparaVista(200, 200, 1);
    const QImage prima = StatoCAD.ImmagineDisegno.copy();
    for (int codice : {-2, -4, -1}) {
        DisegnaCerchio(PennaInverti, codice, 0, 100, 100, 0, 130, 110, 255, TelaSchermo(), 0);
        TelaSchermo().Rilascia();
        EXPECT_NE(StatoCAD.ImmagineDisegno, prima) << codice;
        DisegnaCerchio(PennaInverti, codice, 0, 100, 100, 0, 130, 110, 255, TelaSchermo(), 0);
        TelaSchermo().Rilascia();
        EXPECT_EQ(StatoCAD.ImmagineDisegno, prima) << codice;
    }
}

TEST_F(UcsOrtoTest, TrasformazioniAndataERitorno) {
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineX = 100, StatoCAD.UcsOrigineY = 50, StatoCAD.UcsOrigineZ = 10;
    StatoCAD.UcsScalaX = 2, StatoCAD.UcsScalaY = 3, StatoCAD.UcsScalaZ = 4;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, 0.3);
    const double x = TrasformaXUcs(UcsAMondo, 7, -2), y = TrasformaYUcs(UcsAMondo, 7, -2);
    EXPECT_NEAR(TrasformaXUcs(UcsDaMondo, x, y), 7, 1e-9);
    EXPECT_NEAR(TrasformaYUcs(UcsDaMondo, x, y), -2, 1e-9);
    EXPECT_DOUBLE_EQ(TrasformaQuotaUcs(UcsAMondo, 1), 14);
    EXPECT_DOUBLE_EQ(ScalaLunghezzaXUcs(UcsAMondo, 5), 10);
    EXPECT_DOUBLE_EQ(QuotaPredefinitaPunto(), StatoCAD.QuotaDefault + 10);
    // Any other direction, or the UCS off, leaves the values.
    EXPECT_DOUBLE_EQ(TrasformaXUcs(2, 7, -2), 7);
    StatoCAD.UcsAttivo = false;
    EXPECT_DOUBLE_EQ(TrasformaXUcs(UcsAMondo, 7, -2), 7);
    EXPECT_DOUBLE_EQ(QuotaPredefinitaPunto(), StatoCAD.QuotaDefault);
}

TEST_F(UcsOrtoTest, OrtoSoloPerLineaEPolilineaDopoIlPrimoPunto) {
    StatoCAD.StatoComando.Comando = 1;
    StatoCAD.StatoComando.Passo = 1;
    double x = 10, y = 3;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_NEAR(x, 10, 1e-12); // projected onto the east axis
    EXPECT_NEAR(y, 0, 1e-12);
    x = 2, y = -9;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_LT(y, 0);
    // Turned axes follow the UCS rotation.
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, std::numbers::pi / 4);
    x = 10, y = 9;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_NEAR(x, y, 1e-6);
    // AREA points are never corrected.
    StatoCAD.StatoComando.Comando = 11;
    x = 10, y = 3;
    CorreggiOrto(x, y, 0, 0);
    EXPECT_DOUBLE_EQ(y, 3);
}

TEST_F(CerchiTest, SegmentiAdArcoDellePolilineeERegistratiNellaRigenerazione) {
    PreparaVista(100, 100, 1, -50, -50);
    StatoCAD.ModoVisualizzazione = 0;
    CreaTestaPolilinea({});
    // A half circle counter-clockwise from (0, 0) to (20, 0): it passes below, through (10, -10).
    AggiungiVerticePolilinea(0, 0, 0, 1, 1, {.Colore = 0xFFFFFF, .CodiceComando = 3});
    AggiungiVerticePolilinea(20, 0, 0, 0, 2, {.Colore = 0xFFFFFF, .CodiceComando = 3});
    AggiungiCerchio(-30, 0, 0, 5, {.Colore = 0xFFFFFF, .CodiceComando = 4});
    RigeneraDisegno(false);
    const QImage& img = StatoCAD.ImmagineDisegno;
    auto acceso = [&](double x, double y) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(ConvertiXSchermo(x) + dx, ConvertiYSchermo(y) + dy) !=
                    QColor(Qt::black))
                    return true;
        return false;
    };
    EXPECT_TRUE(acceso(10, -10));
    EXPECT_FALSE(acceso(10, 10));
    EXPECT_TRUE(acceso(-30, 5)); // the circle
    EXPECT_FALSE(acceso(-30, 0));
}

// ---- Arcs -----------------------------------------------------------------------------------

namespace {

using ArchiTest = TestConDisegno;

using std::numbers::pi;

// Lit pixels of the drawing image (anything but the black background) in a square.
int AccesiNelRiquadro(int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            n += StatoCAD.ImmagineDisegno.pixelColor(x, y) != QColor(Qt::black);
    return n;
}

bool AccesoVicino(double x, double y) {
    const int px = ConvertiXSchermo(x), py = ConvertiYSchermo(y);
    return AccesiNelRiquadro(px - 1, py - 1, px + 1, py + 1) > 0;
}

} // namespace

TEST_F(ArchiTest, AdderNormalizzaGliAngoliDiOgniGiro) {
    const struct {
        double Inizio, Fine, AttesoInizio, AttesoFine;
    } casi[] = {
        {7, -1, 7 - 2 * pi, -1 + 2 * pi},
        {3 * pi / 2, pi / 2, 3 * pi / 2, pi / 2 + 2 * pi},
        {0, 0, 0, 2 * pi}, // a whole turn
        // Several turns, as a file may hold them: the same arc as within one turn.
        {7 + 6 * pi, -1 - 8 * pi, 7 - 2 * pi, -1 + 2 * pi},
        {-20 * pi + 0.5, 40 * pi + 1, 0.5, 1},
    };
    for (const auto& c : casi) {
        AggiungiArco(1, 2, 3, 4, c.Inizio, c.Fine, {.Colore = 255, .CodiceComando = 7});
        const InfoEntita& a = *StatoCAD.ListaEntita.back();
        EXPECT_EQ(a.Tipo, 'A');
        EXPECT_NEAR(a.Angolo1, c.AttesoInizio, 1e-9) << c.Inizio;
        EXPECT_NEAR(a.Angolo2, c.AttesoFine, 1e-9) << c.Fine;
        EXPECT_DOUBLE_EQ(a.Misura, 4);
    }
    EXPECT_EQ(StatoCAD.ContatoreEntita, 5);
}

TEST_F(ArchiTest, AdderDaiPuntiEdEstensione) {
    // Centre (0,0) through (10,0), from north to west: a quarter turn.
    AggiungiArcoCentroPunti({0, 0, 5}, {10, 0, 0}, {0, 10, 0}, {-10, 0, 0},
                            {.Colore = 255, .CodiceComando = 7});
    const InfoEntita& a = *StatoCAD.ListaEntita.back();
    EXPECT_NEAR(a.Angolo1, pi / 2, 1e-12);
    EXPECT_NEAR(a.Angolo2, pi, 1e-12);
    EXPECT_DOUBLE_EQ(a.Misura, 10);
    EXPECT_DOUBLE_EQ(a.Z1, 5);
    // The extents: its ends, middle and quarter points.
    EXPECT_NEAR(StatoCAD.EstensioneMinX, -10, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMaxX, 0, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMinY, 0, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMaxY, 10, 1e-9);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMinZ, 5);
    // Two points in the same direction: a full circle.
    AggiungiArcoCentroPunti({0, 0, 0}, {3, 0, 0}, {1, 1, 0}, {2, 2, 0},
                            {.Colore = 255, .CodiceComando = 7});
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->Angolo2 - StatoCAD.ListaEntita.back()->Angolo1, 2 * pi,
                1e-12);
}

TEST_F(ArchiTest, ArcoDaBulgeETangente) {
    const struct {
        double X1, Y1, X2, Y2, Bulge, Cx, Cy, Raggio, Inizio, Fine;
    } casi[] = {
        {0, 0, 2, 0, 1, 1, 0, 1, pi, 0},
        {0, 0, 2, 0, -1, 1, 0, 1, 0, pi},
        {0, 0, 2, 0, 0.5, 1, 0.75, 1.25, 3.7851, 5.6397},
        {0, 0, 0, 2, 1, 0, 1, 1, 3 * pi / 2, pi / 2}, // a vertical chord
    };
    for (const auto& c : casi) {
        double cx = 0, cy = 0, r = 0, i = 0, f = 0;
        CalcolaArcoDaBulge(c.X1, c.Y1, c.X2, c.Y2, c.Bulge, cx, cy, r, i, f);
        EXPECT_NEAR(cx, c.Cx, 1e-4) << c.Bulge;
        EXPECT_NEAR(cy, c.Cy, 1e-4) << c.Bulge;
        EXPECT_NEAR(r, c.Raggio, 1e-4) << c.Bulge;
        EXPECT_NEAR(i, c.Inizio, 1e-4) << c.Bulge;
        EXPECT_NEAR(f, c.Fine, 1e-4) << c.Bulge;
    }
    double bulge = 0, cx = 0, cy = 0, r = 0, direzione = 0;
    CalcolaArcoTangente(bulge, cx, cy, 0, 0, 0, 0, 2, r, direzione);
    EXPECT_NEAR(bulge, 1.0000001, 1e-12);
    EXPECT_NEAR(direzione, pi, 1e-12);
    EXPECT_NEAR(r, 1, 1e-12);
    EXPECT_NEAR(cy, 1, 1e-12);
    CalcolaArcoTangente(bulge, cx, cy, 0, 0, 0, 1, 1, r, direzione);
    EXPECT_NEAR(bulge, std::tan(pi / 8), 1e-12);
    EXPECT_NEAR(direzione, pi / 2, 1e-12);
    // The bulge of a counter-clockwise arc about its centre, back from its ends.
    EXPECT_NEAR(CalcolaBulgeArco(0, 0, 1, 0, 0, 1), std::tan(pi / 8), 1e-12);
    EXPECT_NEAR(CalcolaBulgeArco(5, 5, 5, 3, 5, 7), 1.0000001, 1e-12);
}

TEST_F(ArchiTest, AmpiezzaELunghezzaDallaBulge) {
    EXPECT_NEAR(CalcolaAmpiezzaArco(0.5, 0.1745, 1.3963), 1.2218, 1e-4);
    EXPECT_NEAR(CalcolaAmpiezzaArco(2, 1.3963, 0.1745 + 2 * pi), 5.0614, 1e-4);
    // Either order of the two angles, either sign of the bulge: the same included angle.
    EXPECT_NEAR(CalcolaAmpiezzaArco(-0.5, 1.3963, 0.1745), 1.2218, 1e-4);
    // The arc of a bulge, measured back.
    double cx = 0, cy = 0, r = 0, i = 0, f = 0;
    CalcolaArcoDaBulge(0, 0, 2, 0, 0.5, cx, cy, r, i, f);
    EXPECT_NEAR(CalcolaAmpiezzaArco(0.5, i, f), 4 * std::atan(0.5), 1e-12);
}

TEST_F(ArchiTest, ArcoSenzaDestinazioneDiventaPolilinea) {
    AggiungiArco(0, 0, 0, 10, 0, pi / 2, {.Colore = 255, .Stato = 'S', .CodiceComando = 7});
    StatoCAD.ListaEntita.back()->Nascosto = 0;
    StatoCAD.PrecisioneCerchio = 100;
    DisegnaArcoCanvas(PennaCopia, 3, 2, 0, 0, 7, 10, 10, 0, 10, 0, 0, 10, 0xFF, nullptr, 0, 7, 5);
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    // A quarter turn at pi/200 a chord: 100 chords, 101 vertices after the head.
    ASSERT_EQ(lista.size(), 1u + 1 + 101);
    const InfoEntita& testa = *lista[1];
    EXPECT_EQ(testa.Tipo, 'O');
    EXPECT_EQ(testa.Ruolo, 'E');
    EXPECT_EQ(testa.Stato, 'S');
    EXPECT_EQ(testa.Operazione, 5);
    EXPECT_NEAR(lista[2]->X1, 10, 1e-12);
    EXPECT_NEAR(lista.back()->X1, 0, 1e-12);
    EXPECT_NEAR(lista.back()->Y1, 10, 1e-12);
    for (size_t r = 2; r < lista.size(); ++r) {
        EXPECT_EQ(lista[r]->Ruolo, 'C');
        EXPECT_NEAR(std::hypot(lista[r]->X1, lista[r]->Y1), 10, 1e-9);
        EXPECT_DOUBLE_EQ(lista[r]->Z1, 7);
        EXPECT_EQ(lista[r]->Layer, 2);
        EXPECT_EQ(lista[r]->Misura, 0);
    }
}

TEST_F(ArchiTest, PrecisioneFuoriCampoNonFermaIDisegni) {
    PreparaVista(100, 100, 1, -50, -50);
    for (const double precisione : {101.0, 1000.0, 0.0, -5.0, std::nan("")}) {
        StatoCAD.PrecisioneCerchio = precisione;
        const size_t prima = StatoCAD.ListaEntita.size();
        DisegnaArcoCanvas(PennaCopia, -1, 0, 0, 0, 0, 10, 10, 0, 10, 0, 10, 0, 0xFF, nullptr);
        const size_t vertici = StatoCAD.ListaEntita.size() - prima - 1;
        EXPECT_GE(vertici, 5u) << precisione;   // at least four chords a turn
        EXPECT_LE(vertici, 401u) << precisione; // at most pi/200 a chord
    }
    // Between 1 and 100 the step is 1.01 pi/2 - (pi/2) p/100; 90 at most for highlights.
    StatoCAD.PrecisioneCerchio = 100;
    EXPECT_NEAR(PassoCorde(false), pi / 200, 1e-15);
    EXPECT_NEAR(PassoCorde(true), 0.1728, 1e-4);
    StatoCAD.PrecisioneCerchio = 1;
    EXPECT_NEAR(PassoCorde(false), pi / 2, 1e-15);
}

TEST_F(ArchiTest, ArchiRigeneratiEDallaListaDiVisualizzazione) {
    PreparaVista(100, 100, 1, -50, -50);
    AggiungiArco(0, 0, 0, 20, 0, pi / 2, {.Colore = 0xFFFFFF, .CodiceComando = 7});
    // A turn and a half from a file: one turn is drawn.
    AggiungiArco(-30, -30, 0, 5, 0, 3 * pi, {.Colore = 0xFFFFFF, .CodiceComando = 7});
    StatoCAD.ListaEntita.back()->Angolo2 = 3 * pi;
    for (int modo : {0, 1}) {
        SCOPED_TRACE(modo);
        StatoCAD.ModoVisualizzazione = modo;
        RigeneraDisegno(true);
        EXPECT_TRUE(AccesoVicino(20 * std::cos(pi / 4), 20 * std::sin(pi / 4)));
        EXPECT_FALSE(AccesoVicino(-20 * std::cos(pi / 4), -20 * std::sin(pi / 4)));
        EXPECT_TRUE(AccesoVicino(-30, -35));
    }
    // A dashed line type runs on from chord to chord: a circle of chords shorter than a
    // dash is not drawn solid.
    // Records count their line types from the third row of the list.
    while (StatoCAD.ListaTipiLinea.size() < 2)
        StatoCAD.ListaTipiLinea.push_back(std::make_unique<InfoTipoLinea>());
    auto tipo = std::make_unique<InfoTipoLinea>();
    tipo->Elementi = {{2, 6, {}}, {1, 6, {}}};
    StatoCAD.ListaTipiLinea.push_back(std::move(tipo));
    StatoCAD.ListaEntita.clear();
    AggiungiArco(0, 0, 0, 40, 0, 2 * pi, {.Colore = 0xFFFFFF, .CodiceComando = 7});
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    const int pieno = AccesiNelRiquadro(0, 0, 99, 99);
    StatoCAD.ListaEntita.back()->TipoLinea =
        static_cast<qint64>(StatoCAD.ListaTipiLinea.size()) - 3;
    RigeneraDisegno(false);
    const int tratteggiato = AccesiNelRiquadro(0, 0, 99, 99);
    EXPECT_GT(tratteggiato, pieno / 4);
    EXPECT_LT(tratteggiato, pieno * 3 / 4);
    // In draft mode the same arc is solid again.
    StatoCAD.ModalitaBozza = true;
    RigeneraDisegno(false);
    EXPECT_EQ(AccesiNelRiquadro(0, 0, 99, 99), pieno);
}

// Curves wholly on the screen go from pixel to pixel without the segment step: the same
// pixels as their chords drawn one by one, for solid chords and for CONTINUA.
TEST_F(ArchiTest, CordeSulloSchermoComeSegmentiUnoPerUno) {
    PreparaVista(120, 100, 0.37, -20, -20);
    StatoCAD.PrecisioneCerchio = 100;
    const double cx = 3.3, cy = 1.7, rx = 14, ry = 6, rotazione = 0.4, inizio = 0.3, fine = 5.1;
    const double passo = PassoCorde(false);
    const int corde = static_cast<int>(std::ceil((fine - inizio) / passo - 1e-9));
    StatoCAD.ListaTipiLinea.clear();
    StatoCAD.ListaTipiLinea.push_back(CreaTipoLineaContinua());
    for (const int codice : {-4, 0}) {
        SCOPED_TRACE(codice);
        StatoCAD.ImmagineDisegno.fill(Qt::black);
        TelaSchermo().ColorePenna = 0xFFFFFF;
        double x0 = 0, y0 = 0;
        CalcolaPuntoEllisse(x0, y0, rx, ry, rotazione, cx, cy, inizio);
        for (int k = 1; k <= corde; ++k) {
            double x = 0, y = 0;
            CalcolaPuntoEllisse(x, y, rx, ry, rotazione, cx, cy,
                                k == corde ? fine : inizio + k * passo);
            DisegnaLineaTipo(PennaCopia, -2, 0, x0, y0, x, y, 0, TelaSchermo());
            x0 = x, y0 = y;
        }
        TelaSchermo().Rilascia();
        const QImage unoPerUno = StatoCAD.ImmagineDisegno.copy();
        StatoCAD.ImmagineDisegno.fill(Qt::black);
        DisegnaCordeCurva(PennaCopia, codice, 0, cx, cy, 0, rx, ry, rotazione, inizio, fine,
                          0xFFFFFF, &TelaSchermo(), -1, 0, 0);
        TelaSchermo().Rilascia();
        EXPECT_EQ(StatoCAD.ImmagineDisegno, unoPerUno);
        EXPECT_GT(AccesiNelRiquadro(0, 0, 119, 99), 100);
    }
}

// Circles, arcs and ellipses smaller than a pixel, inside one pixel and across the edges
// between pixels, near the origin and a survey's distance from it: the same pixels as their
// chords drawn one by one, nothing for those whose every point stays in one pixel.
TEST_F(ArchiTest, CurveMinuteComeSegmentiUnoPerUno) {
    constexpr double Scala = 0.37;
    StatoCAD.PrecisioneCerchio = 100;
    StatoCAD.ListaTipiLinea.clear();
    StatoCAD.ListaTipiLinea.push_back(CreaTipoLineaContinua());
    const struct {
        double Colonna, Riga, Rx, Ry, Rotazione, Inizio, Fine;
        bool Accesi;
    } casi[] = {
        {40, 30, 0.05, 0.05, 0, 0, DuePi, false},     // a circle in a pixel's middle
        {40.5, 30, 0.05, 0.05, 0, 0, DuePi, true},    // across a column's edge
        {40, 30.5, 0.05, 0.05, 0, 0, DuePi, true},    // across a row's edge
        {40.5, 30.5, 0.02, 0.02, 0, 0.2, 1.7, true},  // an arc at a corner
        {40.45, 30, 0.12, 0.02, 1.1, 0, DuePi, true}, // a turned ellipse reaching the edge
        {40, 30, 0.12, 0.02, 1.1, 0, DuePi, false},   // the same in the middle
        {40.5 - 0.13 / Scala, 30, 0.12, 0.12, 0, 0, DuePi, false}, // 0.01 short of the edge
        {40.5 - 0.11 / Scala, 30, 0.12, 0.12, 0, 0, DuePi, true},  // 0.01 over it
    };
    for (const double lontano : {0.0, 1500000.0}) {
        const double ox = lontano - 20, oy = lontano * 3 - 20;
        PreparaVista(120, 100, Scala, ox, oy);
        for (const auto& c : casi) {
            const double cx = ox + c.Colonna * Scala;
            // Rows count downwards from the top of the 100 rows.
            const double cy = oy + (99 - c.Riga) * Scala;
            const double passo = PassoCorde(false);
            const int corde = static_cast<int>(std::ceil((c.Fine - c.Inizio) / passo - 1e-9));
            for (const int codice : {-4, 0}) {
                SCOPED_TRACE(testing::Message() << lontano << " " << c.Colonna << " " << c.Riga
                                                << " " << c.Rx << " " << codice);
                StatoCAD.ImmagineDisegno.fill(Qt::black);
                TelaSchermo().ColorePenna = 0xFFFFFF;
                double x0 = 0, y0 = 0;
                CalcolaPuntoEllisse(x0, y0, c.Rx, c.Ry, c.Rotazione, cx, cy, c.Inizio);
                for (int k = 1; k <= corde; ++k) {
                    double x = 0, y = 0;
                    CalcolaPuntoEllisse(x, y, c.Rx, c.Ry, c.Rotazione, cx, cy,
                                        k == corde ? c.Fine : c.Inizio + k * passo);
                    DisegnaLineaTipo(PennaCopia, -2, 0, x0, y0, x, y, 0, TelaSchermo());
                    x0 = x, y0 = y;
                }
                TelaSchermo().Rilascia();
                const QImage unoPerUno = StatoCAD.ImmagineDisegno.copy();
                StatoCAD.ImmagineDisegno.fill(Qt::black);
                DisegnaCordeCurva(PennaCopia, codice, 0, cx, cy, 0, c.Rx, c.Ry, c.Rotazione,
                                  c.Inizio, c.Fine, 0xFFFFFF, &TelaSchermo(), -1, 0, 0);
                TelaSchermo().Rilascia();
                EXPECT_EQ(StatoCAD.ImmagineDisegno, unoPerUno);
                EXPECT_EQ(AccesiNelRiquadro(0, 0, 119, 99) > 0, c.Accesi);
            }
        }
    }
}

// Walks one after another, from the same start with the same step and from others, at two
// precisions and back: every vertex is the point of its parameter taken on its own, to the
// last bit, whatever walk came before.
TEST_F(ArchiTest, VerticiDelleCordeComePuntiPresiUnoPerUno) {
    const struct {
        double Precisione, Cx, Cy, Rx, Ry, Rotazione, Inizio, Fine;
    } casi[] = {
        {100, 0, 0, 10, 10, 0, 0, 2 * pi},
        {100, 1500123.25, 5000456.5, 2.5, 2.5, 0, 0, 2 * pi},
        {100, -3, 7, 4, 1.5, 0.7, 0, 5.5},
        {100, 0, 0, 10, 10, 0, 0.25, 2.25},
        {37, 0, 0, 10, 10, 0, 0, 2 * pi},
        {37, 8, -8, 3, 3, -1.2, 0, 2 * pi},
        {100, 5, 5, 1, 1, 0, 0, 2 * pi},
        // More starts than are kept, the circles' start among them, then earlier starts again:
        // the arcs between a drawing's circles and the circles of its inserts.
        {100, 2, 3, 6, 6, 0, 0.05, 1.05},
        {100, 0, 0, 10, 10, 0, 0, pi},
        {100, 2, 3, 6, 6, 0, 0.1, 1.1},
        {100, 2, 3, 6, 6, 0, 0.15, 3.15},
        {100, 2, 3, 6, 6, 0, 0.2, 1.2},
        {100, 2, 3, 6, 6, 0, 0.3, 0.4},
        {100, 2, 3, 6, 6, 0, 0.35, 1.35},
        {100, 2, 3, 6, 6, 0, 0.4, 6},
        {100, 2, 3, 6, 6, 0, 0.45, 1.45},
        {100, 2, 3, 6, 6, 0, 0.5, 1.5},
        {100, 2, 3, 6, 6, 0, 0.55, 1.55},
        {100, 2, 3, 6, 6, 0, 0.6, 1.6},
        {100, 9, 9, 2, 2, 0.3, 0, 2 * pi},
        {100, 2, 3, 6, 6, 0, 0.6, 5.6},
        {100, 0, 0, 10, 10, 0, 0.25, 6.25},
        {100, 2, 3, 6, 6, 0, 0.15, 1.15},
        {37, 2, 3, 6, 6, 0, 0.05, 6.05},
        {100, 2, 3, 6, 6, 0, 0.05, 6.05},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.Precisione);
        SCOPED_TRACE(c.Cx);
        SCOPED_TRACE(c.Inizio);
        StatoCAD.PrecisioneCerchio = c.Precisione;
        const size_t prima = StatoCAD.ListaEntita.size();
        DisegnaCordeCurva(PennaCopia, -4, 0, c.Cx, c.Cy, 0, c.Rx, c.Ry, c.Rotazione, c.Inizio,
                          c.Fine, 0xFF, nullptr, -1, 0, 0);
        const double passo = PassoCorde(false);
        const int corde = static_cast<int>(std::ceil((c.Fine - c.Inizio) / passo - 1e-9));
        const ListaInfoEntita& lista = StatoCAD.ListaEntita;
        ASSERT_EQ(lista.size(), prima + 1 + corde + 1);
        for (int k = 0; k <= corde; ++k) {
            double x = 0, y = 0;
            CalcolaPuntoEllisse(x, y, c.Rx, c.Ry, c.Rotazione, c.Cx, c.Cy,
                                k == 0       ? c.Inizio
                                : k == corde ? c.Fine
                                             : c.Inizio + k * passo);
            const InfoEntita& vertice = *lista[prima + 1 + k];
            EXPECT_EQ(vertice.X1, x) << k;
            EXPECT_EQ(vertice.Y1, y) << k;
        }
    }
}
