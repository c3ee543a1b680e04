/*
 * Rebuilds the global StatoCAD around each test and can give it a black view image, releasing the
 * screen canvas each time before the state or its image is replaced.
 */
#include "support/DisegnoVuoto.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"

void TestConDisegno::SetUp() {
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    TestConCartella::SetUp();
    // Must follow the reset above, which would otherwise wipe the new drawing.
    InizializzaNuovoDisegno();
}

void TestConDisegno::TearDown() {
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    TestConCartella::TearDown();
}

void TestConDisegno::PreparaVista(int larghezza, int altezza, double scala, double origineX,
                                  double origineY) {
    TelaSchermo().Rilascia();
    StatoCAD.ImmagineDisegno = QImage(larghezza, altezza, QImage::Format_RGB32);
    StatoCAD.ImmagineDisegno.fill(Qt::black);
    StatoCAD.AltezzaVista = altezza;
    StatoCAD.ScalaVista = scala;
    StatoCAD.OrigineVistaX = origineX;
    StatoCAD.OrigineVistaY = origineY;
}
