#include "shell/CADMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The benchmarks run on the services the program's start-up registers, on an offscreen
// drawing surface; the open through the main window needs the widgets.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    RegistraServiziProgramma();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
