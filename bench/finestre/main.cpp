// The benchmarks of the forms: a program of their own, as they need the widgets, on the
// services the program's start-up registers, offscreen.
#include "shell/CADMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication applicazione(argc, argv);
    RegistraServiziProgramma();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
