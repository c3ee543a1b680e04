#pragma once
// What a benchmark's computation holds of the process's resident memory, from the figures of
// /proc/self/status.
#include <QFile>

#include <malloc.h>

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB.
double StatoMemoria(const char* voce);

// The memory a computation takes on top of what the process already holds: the peak of
// resident memory, started again from the present (Linux's clear_refs 5), during it, less
// what was resident before, the heap's free memory given back first.
template <class Calcolo> double MemoriaDi(Calcolo calcolo) {
    malloc_trim(0);
    QFile azzera("/proc/self/clear_refs");
    if (azzera.open(QIODevice::WriteOnly))
        azzera.write("5");
    azzera.close();
    const double prima = StatoMemoria("VmRSS");
    calcolo();
    return StatoMemoria("VmHWM") - prima;
}
