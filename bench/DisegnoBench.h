#pragma once
// The drawing the CAD benchmarks start from: empty, on a 1920 x 1080 image seen at one unit
// a pixel from (X0Bench, Y0Bench), the display list in use, room made for `righe` records.
#include <cstddef>

constexpr double X0Bench = 1500000, Y0Bench = 5000000;

void DisegnoVuotoBench(size_t righe);

// The same drawing holding `linee` lines at random over the image's 1920 x 1080 units, each
// end at most `lunghezza` units from the other along each axis (seed 42: every run the same).
void LineeCasualiBench(int linee, double lunghezza);
