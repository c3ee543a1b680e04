#include "support/DisegnoVuoto.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"

void TestConDisegno::SetUp() {
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    TestConCartella::SetUp();
    InizializzaNuovoDisegno();
}

void TestConDisegno::TearDown() {
    TelaSchermo().Rilascia();
    StatoCAD = TStatoCAD{};
    TestConCartella::TearDown();
}
