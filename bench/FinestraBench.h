#pragma once
// One main window for the benchmarks that work through it (offscreen), on a program folder of
// its own; both go as the application object starts to go, while what a window needs still
// stands. Made at the first call, of the size that call gives; every call installs its
// interface: its wait windows are the program's.
#include <QSize>

class TFinPrincipale;

TFinPrincipale& FinestraPrincipaleBench(QSize dimensione = QSize(1600, 900));
