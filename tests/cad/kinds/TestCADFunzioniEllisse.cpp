/*
 * Checks ellipse geometry first as plain arithmetic, then as entities of the shared drawing
 * StatoCAD. An ellipse is given as a centre, an axis vector from that centre, the ratio of the
 * second axis to it, and a start and end parameter, which are not polar angles. The tests on
 * EllissiTest append records to the global list, read them back from its end or by index, and look
 * at pixels of the drawing image, so the order of the steps within a test matters. Expected values
 * come from ellipses simple enough to work out by hand.
 */
#include "cad/input/CADSelezione.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "support/DisegnoVuoto.h"

#include <gtest/gtest.h>

#include <cmath>

#include <numbers>

namespace {

using std::numbers::pi;

} // namespace

// The point is taken in the ellipse's own axes, turned, then moved to the centre. With a quarter
// turn, parameter 0 gives (10, 0), turned to (0, 10), hence (100, 210); parameter pi/2 gives (0,
// 5), turned to (-5, 0), hence (95, 200).
TEST(FunzioniEllisse, PuntoDiUnParametro) {
    double x = 0, y = 0;
    CalcolaPuntoEllisse(x, y, 10, 5, pi / 2, 100, 200, 0);
    EXPECT_NEAR(x, 100, 1e-9);
    EXPECT_NEAR(y, 210, 1e-9);
    CalcolaPuntoEllisse(x, y, 10, 5, pi / 2, 100, 200, pi / 2);
    EXPECT_NEAR(x, 95, 1e-9);
    EXPECT_NEAR(y, 200, 1e-9);
}

TEST(FunzioniEllisse, PuntoSullArco) {
    // a = 10, b = 5 at the origin.
    struct Caso {
        double Inizio, Fine, Px, Py, Tolleranza;
        bool Atteso;
    };
    // The point (7.07, 3.54) is parameter pi/4 rounded from (7.0711, 3.5355), so it needs the
    // wider tolerance of 0.01. A start greater than the end means the arc runs on through
    // parameter 0: from 3pi/2 to pi/2 it holds (10, 0) but not (-10, 0).
    const Caso casi[] = {
        {0, 2 * pi, 0, 5, 1e-7, true},
        {0, 2 * pi, 0, 5.001, 1e-7, false},
        {0, pi / 2, 0, -5, 1e-7, false},
        {0, pi / 2, 7.07, 3.54, 0.01, true},
        {3 * pi / 2, pi / 2, 10, 0, 1e-7, true}, // an arc through parameter 0
        {3 * pi / 2, pi / 2, -10, 0, 1e-7, false},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(
            ControllaPuntoSuEllisse(0, 0, 10, 0, 0.5, c.Inizio, c.Fine, c.Px, c.Py, c.Tolleranza),
            c.Atteso)
            << c.Px << "," << c.Py;
    // No axis or no ratio: no points at all.
    EXPECT_FALSE(ControllaPuntoSuEllisse(0, 0, 0, 0, 0.5, 0, 2 * pi, 0, 0, 1));
    EXPECT_FALSE(ControllaPuntoSuEllisse(0, 0, 10, 0, 0, 0, 2 * pi, 10, 0, 1));
}

TEST(FunzioniEllisse, IntersezioniConRettaESegmento) {
    struct Caso {
        double X1, Y1, X2, Y2;
        bool Segmento;
        int Numero;
        double Ax, Ay, Bx, By;
    };
    // Where two points are expected, the first is the one farther along the direction from point 1
    // to point 2; the comparison below is by position, so this order is part of the result. The
    // segment from (0, 0) to (20, 0) keeps one crossing, while the unlimited line through the same
    // points also finds (-10, 0). Coordinates beyond the expected number are fillers and are not
    // compared.
    const Caso casi[] = {
        {-20, 0, 20, 0, false, 2, 10, 0, -10, 0}, {-20, 0, 20, 0, true, 2, 10, 0, -10, 0},
        {0, 0, 20, 0, true, 1, 10, 0, 0, 0},      {0, 0, 20, 0, false, 2, 10, 0, -10, 0},
        {10, -1, 10, 1, true, 1, 10, 0, 0, 0}, // tangent
        {0, -20, 0, 20, true, 2, 0, 5, 0, -5},    {11, -1, 11, 1, false, 0, 0, 0, 0, 0},
    };
    for (const Caso& c : casi) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The outputs are not side by side: x1, y1 and x2 lead the arguments, y2 follows the
        // line's two points.
        const int n = CalcolaIntersezioneLineaEllisse(x1, y1, x2, 0, 0, 10, 0, 0.5, 0, 2 * pi, c.X1,
                                                      c.Y1, c.X2, c.Y2, y2, c.Segmento);
        ASSERT_EQ(n, c.Numero) << c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
        if (n >= 1) {
            EXPECT_NEAR(x1, c.Ax, 1e-9);
            EXPECT_NEAR(y1, c.Ay, 1e-9);
        }
        if (n == 2) {
            EXPECT_NEAR(x2, c.Bx, 1e-9);
            EXPECT_NEAR(y2, c.By, 1e-9);
        }
    }
    // Only the upper half: the vertical line keeps (0, 5) alone.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    EXPECT_EQ(CalcolaIntersezioneLineaEllisse(x1, y1, x2, 0, 0, 10, 0, 0.5, 0, pi, 0, -20, 0, 20,
                                              y2, false),
              1);
    EXPECT_NEAR(y1, 5, 1e-9);
}

// ---- The entity and the walks along it ------------------------------------------------------

namespace {

using EllissiTest = TestConDisegno;

// Needs a list that is not empty. The tests call it afresh after each addition, because the last
// record changes.
const InfoEntita& UltimaCreata() {
    return *StatoCAD.ListaEntita.back();
}

// The axis is relative to the centre, whose elevation is fixed at 3, the value the extents test
// expects. Without parameters the ellipse is a full turn.
void Ellisse(double cx, double cy, double ax, double ay, double rapporto, double inizio = 0,
             double fine = 2 * pi) {
    AggiungiEllisse(cx, cy, 3, ax, ay, 0, rapporto, inizio, fine,
                    {.Colore = 0xFFFFFF, .CodiceComando = 30});
}

// Counts over the whole image, so anything left from an earlier drawing counts too: clear or
// regenerate first.
int Accesi() {
    int n = 0;
    const QImage& img = StatoCAD.ImmagineDisegno;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, y) != QColor(Qt::black);
    return n;
}

} // namespace

TEST(FunzioniEllisse, ParametriEDirezioni) {
    EXPECT_NEAR(ParametroDaAngoloEllisse(pi / 4, 0.5), 1.1071, 1e-4);
    EXPECT_NEAR(AngoloDaParametroEllisse(1.1071487, 0.5), pi / 4, 1e-6);
    EXPECT_NEAR(ParametroDaAngoloEllisse(3 * pi / 2, 0.3), 3 * pi / 2, 1e-12);
}

// The chain's pieces are 5 and 6 long. Distance 7 uses up the first and goes 2 into the second, to
// (3, 6). A distance of exactly the total, 11, already answers false, yet the point is set to the
// chain's end; a negative one sets it to the start.
TEST(FunzioniEllisse, PuntoAProgressiva) {
    const std::vector<PuntoXYZ> catena{{0, 0, 0}, {3, 4, 0}, {3, 10, 0}};
    const struct {
        double Distanza;
        bool Atteso;
        double X, Y;
    } casi[] = {{7, true, 3, 6},
                {11, false, 3, 10},
                {-1, false, 0, 0},
                {0, true, 0, 0},
                {2.5, true, 1.5, 2}};
    for (const auto& c : casi) {
        double x = -1, y = -1;
        EXPECT_EQ(CercaPuntoAProgressiva(catena, x, y, c.Distanza), c.Atteso) << c.Distanza;
        EXPECT_NEAR(x, c.X, 1e-12);
        EXPECT_NEAR(y, c.Y, 1e-12);
    }
    // A single point makes no piece to walk: the answer is false and the outputs are zeroed,
    // neither left at 5 nor set to (1, 1).
    double x = 5, y = 5;
    EXPECT_FALSE(CercaPuntoAProgressiva({{1, 1, 0}}, x, y, 0));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(EllissiTest, LunghezzaEPuntiDelleCorde) {
    // The lengths below depend on this setting: it gives chords of pi/200 in parameter, 400 for a
    // full turn. The unit circle then measures 800 sin(pi/400) = 6.28312, a little under 2 pi.
    StatoCAD.PrecisioneCerchio = 100;
    const double lunghezza = CalcolaLunghezzaEllisse(0, 0, 0, 10, 0, 0, 0.5, 0, 2 * pi);
    EXPECT_NEAR(lunghezza, 48.4417, 1e-4);
    // Below the true perimeter (Ramanujan) by less than a millimetre.
    const double a = 10, b = 5;
    const double ramanujan = pi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
    EXPECT_NEAR(ramanujan, 48.4422, 1e-4);
    EXPECT_LT(lunghezza, ramanujan);
    EXPECT_LT(ramanujan - lunghezza, 1e-3);
    EXPECT_NEAR(CalcolaLunghezzaEllisse(0, 0, 0, 1, 0, 0, 1, 0, 2 * pi), 6.28312, 1e-5);
    // The chord points: start first, end last; an end below the start goes round once more.
    std::vector<PuntoXYZ> punti;
    // From 3pi/2 to 0 is taken as 3pi/2 to 2pi: a quarter turn, 100 chords and so 101 points. The
    // return value is the length of those chords.
    const double quarto = CalcolaPuntiEllisse(punti, 5, 5, 0, 0, 2, 0, 0.5, 3 * pi / 2, 0);
    ASSERT_EQ(punti.size(), 101u);
    EXPECT_NEAR(punti.front().X, 6, 1e-12); // parameter 3pi/2 of the axis (0, 2)
    EXPECT_NEAR(punti.front().Y, 5, 1e-12);
    EXPECT_NEAR(punti.back().X, 5, 1e-12);
    EXPECT_NEAR(punti.back().Y, 7, 1e-12);
    EXPECT_NEAR(quarto, CalcolaLunghezzaEllisse(5, 5, 0, 0, 2, 0, 0.5, 3 * pi / 2, 2 * pi), 1e-12);
}

TEST_F(EllissiTest, DistanzaDaUnArco) {
    // The upper half of x^2/100 + y^2/25 = 1.
    const struct {
        double X, Y, Attesa;
    } casi[] = {{0, 7, 2}, {0, 1, 4}, {20, 0, 10}, {-10, -3, 3}, {0, -5, std::hypot(10, 5)}};
    // Points inside and outside both give a positive distance: (0, 1) and (0, 7) lie 4 and 2 from
    // (0, 5). The point (-10, -3) faces the half that is not there and is measured to the arc's
    // end (-10, 0).
    for (const auto& c : casi)
        EXPECT_NEAR(CalcolaDistanzaPuntoEllisse(0, 0, 10, 0, 0.5, 0, pi, c.X, c.Y), c.Attesa, 1e-9)
            << c.X << "," << c.Y;
}

TEST_F(EllissiTest, AdderNormalizzazioneEdEstensione) {
    // Axis (2, 0) and ratio 2.5, from (2, 0) to (0, 5): the axis becomes (0, 5), ratio 0.4.
    Ellisse(0, 0, 2, 0, 2.5, 0, pi / 2);
    EXPECT_EQ(NormalizzaAssiEllisse(0), 4);
    EXPECT_NEAR(UltimaCreata().X2, 0, 1e-12);
    EXPECT_NEAR(UltimaCreata().Y2, 5, 1e-12);
    EXPECT_NEAR(UltimaCreata().Misura, 0.4, 1e-12);
    // The new axis lies a quarter turn ahead of the old one, so both parameters go back by pi/2: 0
    // becomes 3pi/2 and pi/2 becomes 0. Without this shift the arc would cover another part of the
    // same ellipse.
    EXPECT_NEAR(UltimaCreata().Angolo1, 3 * pi / 2, 1e-12);
    EXPECT_NEAR(UltimaCreata().Angolo2, 0, 1e-12);
    double x = 0, y = 0;
    CalcolaPuntoEllisse(x, y, 5, 2, pi / 2, 0, 0, UltimaCreata().Angolo1);
    EXPECT_NEAR(x, 2, 1e-12); // still from (2, 0)
    EXPECT_NEAR(y, 0, 1e-12);
    // A full ellipse stays full; a ratio of 1 and a line are left alone.
    Ellisse(0, 0, 2, 0, 2.5);
    EXPECT_EQ(NormalizzaAssiEllisse(1), 4);
    EXPECT_DOUBLE_EQ(UltimaCreata().Angolo1, 0);
    EXPECT_DOUBLE_EQ(UltimaCreata().Angolo2, 2 * pi);
    Ellisse(0, 0, 2, 0, 1);
    EXPECT_EQ(NormalizzaAssiEllisse(2), 0);
    CreaEntitaLinea(0, 0, 0, 1, 1, 0, {.CodiceComando = 1});
    // The argument is a position in the list, here the line added fourth. A position past the end
    // gets the same answer, 1, as an entity that is no ellipse.
    EXPECT_EQ(NormalizzaAssiEllisse(3), 1);
    EXPECT_EQ(NormalizzaAssiEllisse(99), 1);

    // Extents: the first entity sets them, at the centre's elevation.
    StatoCAD.ListaEntita.clear();
    // The counter is a separate field that clearing the list does not touch. The minimum of 90
    // expected below holds only if the earlier ellipses around the origin no longer weigh on the
    // extents.
    StatoCAD.ContatoreEntita = 0;
    Ellisse(100, 200, 10, 0, 0.5);
    EXPECT_NEAR(StatoCAD.EstensioneMinX, 90, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMaxX, 110, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMinY, 195, 1e-9);
    EXPECT_NEAR(StatoCAD.EstensioneMaxY, 205, 1e-9);
    EXPECT_DOUBLE_EQ(StatoCAD.EstensioneMaxZ, 3);
    EXPECT_EQ(StatoCAD.ContatoreEntita, 1);
}

TEST_F(EllissiTest, DisegnataRigenerataEConvertitaInPolilinea) {
    PreparaVista(100, 100, 1, -50, -50);
    StatoCAD.PrecisioneCerchio = 100;
    Ellisse(0, 0, 40, 0, 0.5);
    for (int modo : {0, 1}) {
        StatoCAD.ModoVisualizzazione = modo;
        RigeneraDisegno(true);
        // (0, 20) is the end of the second axis, 40 times 0.5; (0, 30) lies outside the curve but
        // inside the view.
        EXPECT_NE(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(0), ConvertiYSchermo(20)),
                  QColor(Qt::black))
            << modo;
        EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(ConvertiXSchermo(0), ConvertiYSchermo(30)),
                  QColor(Qt::black))
            << modo;
    }
    // Code -5 draws nothing; -2 dotted chords, drawn twice with the inverting pen, vanish.
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    DisegnaEllisse(PennaCopia, -5, 0, 0, 0, 0, 40, 0, 0, 0.5, 0, 2 * pi, 0xFFFFFF, &TelaSchermo());
    TelaSchermo().Rilascia();
    EXPECT_EQ(Accesi(), 0);
    for (int volta = 0; volta < 2; ++volta) {
        DisegnaEllisse(PennaInverti, -2, 0, 0, 0, 0, 40, 0, 0, 0.5, 0, 2 * pi, 0xFFFFFF,
                       &TelaSchermo());
        TelaSchermo().Rilascia();
        // Without this look after the first pass, a call that drew nothing would also leave the
        // image black at the end.
        if (volta == 0) {
            EXPECT_GT(Accesi(), 0);
        }
    }
    EXPECT_EQ(Accesi(), 0);
    // No target: a polyline of the chords, the last vertex the end of the arc.
    const size_t prima = StatoCAD.ListaEntita.size();
    DisegnaEllisse(PennaCopia, -1, 0, 1, 1, 9, 0, 4, 0, 0.5, 0, pi, 0xFF, nullptr, 0, 30, 3);
    // One head and 201 vertices: half a turn at pi/200 is 200 chords. The last vertex is parameter
    // pi, the centre (1, 1) less the axis (0, 4).
    ASSERT_EQ(StatoCAD.ListaEntita.size(), prima + 1 + 201);
    EXPECT_EQ(StatoCAD.ListaEntita[prima]->Tipo, 'O');
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->X1, 1, 1e-12);
    EXPECT_NEAR(StatoCAD.ListaEntita.back()->Y1, -3, 1e-12);
    EXPECT_DOUBLE_EQ(StatoCAD.ListaEntita.back()->Z1, 9);
}

// An ellipse with no axis or no ratio, as a file may hold it: nothing drawn, nothing picked,
// no number that is none in the extents.
TEST_F(EllissiTest, SenzaAsseNeRapportoNonHaPunti) {
    PreparaVista(100, 100, 1, -50, -50);
    for (const auto& [ax, rapporto] : {std::pair{0.0, 0.5}, {10.0, 0.0}, {0.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << ax << " " << rapporto);
        StatoCAD.ListaEntita.clear();
        StatoCAD.ContatoreEntita = 0;
        Ellisse(1, 2, ax, 0, rapporto);
        // One sum tests all four limits, since an infinity or a NaN in one of them leaves the sum
        // not finite.
        EXPECT_TRUE(std::isfinite(StatoCAD.EstensioneMinX + StatoCAD.EstensioneMaxX +
                                  StatoCAD.EstensioneMinY + StatoCAD.EstensioneMaxY));
        RigeneraDisegno(false);
        EXPECT_EQ(Accesi(), 0);
        // The pick is at the centre, and the line below passes through it, where a collapsed
        // ellipse would be found if it counted as a point or a segment.
        EXPECT_FALSE(ControllaSelezioneEllisse(SelezionePunto, 1, 2, ax, 0, rapporto, 0, 2 * pi, 1,
                                               2, 0, 0, 4));
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        EXPECT_EQ(CalcolaIntersezioneLineaEllisse(x1, y1, x2, 1, 2, ax, 0, rapporto, 0, 2 * pi, -20,
                                                  2, 20, 2, y2, false),
                  0);
        EXPECT_TRUE(
            std::isfinite(CalcolaDistanzaPuntoEllisse(1, 2, ax, 0, rapporto, 0, 2 * pi, 5, 5)));
    }
}
