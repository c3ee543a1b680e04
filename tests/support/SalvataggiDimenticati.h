#pragma once
// A table dropped with changes it never saved (platform/Tabella.h) is named at the end of the
// test in which it was dropped, so that a work that forgets its save shows up in the run's
// output with the test that drove it.

// Installs, for the whole run, the recording of forgotten saves and the listener that prints
// them after each test (and, for those dropped outside any test, at the end of the run).
void ControllaSalvataggiDimenticati();
