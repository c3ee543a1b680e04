#pragma once
// A test with the engine state as a new drawing leaves it: the global state is rebuilt
// from scratch, so nothing leaks from one test to the next.
#include "support/Ambiente.h"

class TestConDisegno : public TestConCartella {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A black drawing image of the given size, seen at `scala` world units per pixel with
    // its lower-left pixel at (origineX, origineY).
    static void PreparaVista(int larghezza, int altezza, double scala, double origineX = 0,
                             double origineY = 0);
};
