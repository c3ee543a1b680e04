#pragma once
// A job for the triangulation benchmarks: n points with elevations over a 1 km square, a
// boundary along the square's sides and a few break lines, sorted as the triangulation
// run sorts them. `addensati` of the points crowd a square of 10 m (the survey detail round
// a structure in an open field), the others spread over the whole square; the square's
// south-west corner lies at (est, nord). Coordinates are in millimetres, as in the tables.
#include "survey/dtm/VELTriangolazione.h"

#include <vector>

struct LavoroBench {
    std::vector<IPunti> Punti;
    std::vector<ICont> Lati;
    std::vector<ICont> Aperto;
    std::vector<ICont> Discontinuita;
};

LavoroBench CreaLavoroBench(int punti, int addensati = 0, double est = 0, double nord = 0);
