#include "support/DisegnoVuoto.h"

#include "foundation/CADGlobali.h"

void TestConDisegno::SetUp() {
    StatoCAD = TStatoCAD{};
    TestConCartella::SetUp();
    InizializzaNuovoDisegno();
}

void TestConDisegno::TearDown() {
    StatoCAD = TStatoCAD{};
    TestConCartella::TearDown();
}
