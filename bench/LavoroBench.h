#pragma once
// A job for the triangulation benchmarks: n points with elevations spread over a 1 km
// square, a boundary along the square's sides and a few break lines, sorted as the
// triangulation run sorts them.
#include "survey/dtm/VELTriangolazione.h"

#include <vector>

struct LavoroBench {
    std::vector<IPunti> Punti;
    std::vector<ICont> Lati;
    std::vector<ICont> Aperto;
    std::vector<ICont> Discontinuita;
};

LavoroBench CreaLavoroBench(int punti);
