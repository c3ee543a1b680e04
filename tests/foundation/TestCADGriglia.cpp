#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADRigenera.h"
#include "support/DisegnoVuoto.h"

#include <cmath>

namespace {

// A 100 x 80 image, one world unit per pixel, at national-grid coordinates; a grid of step
// 10 from (E0 + 10, N0 + 10) to (E0 + 60, N0 + 50).
class GrigliaTest : public TestConDisegno {
  protected:
    void SetUp() override {
        TestConDisegno::SetUp();
        PreparaVista(100, 80, 1, E0, N0);
        StatoCAD.GrigliaXMin = E0 + 10;
        StatoCAD.GrigliaYMin = N0 + 10;
        StatoCAD.GrigliaXMax = E0 + 60;
        StatoCAD.GrigliaYMax = N0 + 50;
        StatoCAD.GrigliaPasso = 10;
    }
};

} // namespace

TEST_F(GrigliaTest, IlPuntatoreSaltaAlNodoPiuVicino) {
    const struct {
        int X, Y;
        bool Agganciato;
        int NodoX, NodoY;
    } casi[] = {
        {23, 52, true, 20, 49}, // world (23, 27) -> node (20, 30), row 79 - 30
        {25, 49, true, 20, 49}, // exactly between two nodes: the lower one
        {26, 49, true, 30, 49},  {5, 40, false, 5, 40}, // west of the grid
        {70, 40, false, 70, 40},                        // east of the grid
    };
    for (const auto& caso : casi) {
        int x = caso.X, y = caso.Y;
        EXPECT_EQ(AgganciaPuntoGriglia(x, y), caso.Agganciato) << caso.X;
        EXPECT_EQ(QPoint(x, y), QPoint(caso.NodoX, caso.NodoY)) << caso.X;
    }
    // Nodes two pixels apart or closer are no grid: step 10 at 5 units per pixel.
    int x = 23, y = 52;
    StatoCAD.ScalaVista = 5;
    EXPECT_FALSE(AgganciaPuntoGriglia(x, y));
    StatoCAD.ScalaVista = 4.99;
    x = ConvertiXSchermo(E0 + 23), y = ConvertiYSchermo(N0 + 27);
    EXPECT_TRUE(AgganciaPuntoGriglia(x, y));
}

TEST_F(GrigliaTest, AngoliInvertitiNonFannoGriglia) {
    std::swap(StatoCAD.GrigliaXMin, StatoCAD.GrigliaXMax);
    int x = 23, y = 52;
    EXPECT_FALSE(AgganciaPuntoGriglia(x, y));
    StatoCAD.GrigliaAttiva = true;
    DisegnaGriglia();
    EXPECT_EQ(StatoCAD.ImmagineDisegno.pixelColor(20, 49), QColor(Qt::black));
}

// With the user system turned a quarter, the grid's rows follow its axes from the first
// corner's user coordinates: nodes still fall on world (E0+10+10i, N0+10+10j) here, but the
// snapped node is found in user coordinates.
TEST_F(GrigliaTest, GrigliaRuotataSegueGliAssiUtente) {
    StatoCAD.UcsAttivo = true;
    StatoCAD.UcsOrigineX = E0 + 10;
    StatoCAD.UcsOrigineY = N0 + 10;
    StatoCAD.UcsRotazione = ConvertiAngolo(AngoloInternoAUtente, M_PI / 4);
    // First corner at the origin; the second 30 along the turned x axis and 20 along y.
    StatoCAD.GrigliaXMin = E0 + 10, StatoCAD.GrigliaYMin = N0 + 10;
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    StatoCAD.GrigliaXMax = E0 + 10 + 30 * c - 20 * s;
    StatoCAD.GrigliaYMax = N0 + 10 + 30 * s + 20 * c;
    // World (E0+10+9c, N0+10+9s) lies 9 along the turned x axis: snaps to the node at 10.
    int x = ConvertiXSchermo(E0 + 10 + 9 * c), y = ConvertiYSchermo(N0 + 10 + 9 * s);
    ASSERT_TRUE(AgganciaPuntoGriglia(x, y));
    EXPECT_EQ(QPoint(x, y),
              QPoint(ConvertiXSchermo(E0 + 10 + 10 * c), ConvertiYSchermo(N0 + 10 + 10 * s)));
    // A point on the world grid that lies behind the turned first corner is outside.
    x = ConvertiXSchermo(E0 + 20), y = ConvertiYSchermo(N0 + 5);
    EXPECT_FALSE(AgganciaPuntoGriglia(x, y));
    StatoCAD.GrigliaAttiva = true;
    DisegnaGriglia();
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    EXPECT_EQ(immagine.pixelColor(ConvertiXSchermo(E0 + 10 + 20 * c - 10 * s),
                                  ConvertiYSchermo(N0 + 10 + 20 * s + 10 * c)),
              QColor(Qt::white));
    EXPECT_EQ(immagine.pixelColor(ConvertiXSchermo(E0 + 20), ConvertiYSchermo(N0 + 10)),
              QColor(Qt::black));
}

TEST_F(GrigliaTest, PuntiDellaGrigliaDisegnatiDallaRigenerazione) {
    StatoCAD.ModoVisualizzazione = 0;
    StatoCAD.GrigliaAttiva = true;
    RigeneraDisegno(false);
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    EXPECT_EQ(immagine.pixelColor(10, 69), QColor(Qt::white)); // node (10, 10)
    EXPECT_EQ(immagine.pixelColor(60, 29), QColor(Qt::white)); // node (60, 50)
    EXPECT_EQ(immagine.pixelColor(15, 69), QColor(Qt::black));
    EXPECT_EQ(immagine.pixelColor(70, 69), QColor(Qt::black)); // beyond the second corner
    // Display off: the same pass paints the dots away.
    StatoCAD.GrigliaAttiva = false;
    DisegnaGriglia();
    EXPECT_EQ(immagine.pixelColor(10, 69), QColor(Qt::black));
}
