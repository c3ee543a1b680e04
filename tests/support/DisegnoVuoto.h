#pragma once
// A test with the engine state as a new drawing leaves it: the global state is rebuilt
// from scratch, so nothing leaks from one test to the next.
#include "support/Ambiente.h"

class TestConDisegno : public TestConCartella {
  protected:
    void SetUp() override;
    void TearDown() override;
};
