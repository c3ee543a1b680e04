#include "cad/CADServizi.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

// The benchmarks run on the services the program's start-up registers, on an offscreen
// drawing surface.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication applicazione(argc, argv);
    RegistraServiziCAD();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
