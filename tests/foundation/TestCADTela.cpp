#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "support/DisegnoVuoto.h"

namespace {

using TelaTest = TestConDisegno;

int PixelDipinti() {
    int dipinti = 0;
    const QImage& immagine = StatoCAD.ImmagineDisegno;
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            dipinti += immagine.pixelColor(x, y) != QColor(Qt::black) ? 1 : 0;
    return dipinti;
}

// A fill whose rings have no height (a solid hatch seen edge-on, or shrunk to one row of
// pixels) paints nothing and leaves the image sound; a ring with height paints.
TEST_F(TelaTest, RiempimentoDiAnelliSenzaAltezza) {
    const struct {
        const char* Caso;
        std::vector<QPolygon> Anelli;
        bool Dipinge;
    } casi[] = {
        {"nessun anello", {}, false},
        {"anello vuoto", {QPolygon()}, false},
        {"anello su una riga", {QPolygon({QPoint(1, 5), QPoint(10, 5), QPoint(20, 5)})}, false},
        {"due anelli piatti",
         {QPolygon({QPoint(1, 2), QPoint(9, 2)}), QPolygon({QPoint(3, 7), QPoint(4, 7)})},
         false},
        {"quadrato", {QPolygon({QPoint(2, 2), QPoint(6, 2), QPoint(6, 6), QPoint(2, 6)})}, true},
    };
    for (const auto& caso : casi) {
        StatoCAD.ImmagineDisegno = QImage(32, 32, QImage::Format_RGB32);
        StatoCAD.ImmagineDisegno.fill(Qt::black);
        Tela& tela = TelaSchermo();
        tela.ColorePenna = 0xFFFFFF;
        tela.ModoPenna = PennaCopia;
        tela.RiempiAnelli(caso.Anelli);
        tela.Rilascia();
        EXPECT_EQ(PixelDipinti() > 0, caso.Dipinge) << caso.Caso;
    }
}

} // namespace
