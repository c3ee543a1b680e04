#pragma once
// The headers nearly every test unit reads, parsed once per test program instead of once per
// unit (tests/CMakeLists.txt): the libraries' own (src/Precompilate.h), GoogleTest's and Qt
// Test's. Never a header of our own, whose every change would rebuild every test.
#include "Precompilate.h"

#include <QTest>

#include <gtest/gtest.h>
