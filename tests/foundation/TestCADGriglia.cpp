#include "foundation/CADGlobali.h"
#include "foundation/CADGriglia.h"
#include "foundation/CADRigenera.h"
#include "support/DisegnoVuoto.h"

namespace {

// A 100 x 80 image, one world unit per pixel, at national-grid coordinates; a grid of step
// 10 from (E0 + 10, N0 + 10) to (E0 + 60, N0 + 50).
constexpr double E0 = 1500000, N0 = 5000000;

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
    // Nodes two pixels apart or closer are no grid; nor is one laid out in user
    // coordinates that are not the world's.
    int x = 23, y = 52;
    StatoCAD.ScalaVista = 5;
    EXPECT_FALSE(AgganciaPuntoGriglia(x, y));
    StatoCAD.ScalaVista = 1;
    StatoCAD.UcsAttivo = true;
    EXPECT_FALSE(AgganciaPuntoGriglia(x, y));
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
