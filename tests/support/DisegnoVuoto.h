#pragma once
// A test with the engine state as a new drawing leaves it: the global state is rebuilt
// from scratch, so nothing leaks from one test to the next.
#include "support/Ambiente.h"

// A point of the national grid: coordinates in the millions, where lost digits show.
inline constexpr double E0 = 1500000, N0 = 5000000;

// Every coordinate case runs at the origin and again on the national grid.
struct Origine {
    double E, N;
};
inline constexpr Origine Origini[] = {{0, 0}, {E0, N0}};

// The names of a list of style or table records, in order.
QStringList Nomi(const auto& lista) {
    QStringList nomi;
    for (const auto& record : lista)
        nomi.append(record->Nome);
    return nomi;
}

class TestConDisegno : public TestConCartella {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A black drawing image of the given size, seen at `scala` world units per pixel with
    // its lower-left pixel at (origineX, origineY).
    static void PreparaVista(int larghezza, int altezza, double scala, double origineX = 0,
                             double origineY = 0);
};
