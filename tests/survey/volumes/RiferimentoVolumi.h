#pragma once
// The volume engine and the cell triangulation written plainly, step by step over plain
// lists and with the kernel's own tests, as the reference that the indexed routines must
// match piece for piece, name for name; and random models made by the terrain
// triangulation for the comparisons and the truth tests.
#include "survey/volumes/VELFunzioniVolumi.h"

#include <QString>

#include <functional>
#include <vector>

class PezziVolume;

// Every piece and point of the store, as records.
void LeggiPezziVolume(const PezziVolume& pezzi, std::vector<Volumi::IPunti>& punti,
                      std::vector<ITri>& triangoli);

// The cell triangulation of the routine CreaContornoDaPunti, on the lists themselves.
int ContornoRiferimento(std::vector<Volumi::IPunti>& punti, std::vector<ITri>& triangoli);

// What the plain engine gives: its code, the volume pieces and their points, the counts
// and areas of the register row, and the parts left out for want of a crossing.
struct EsitoRiferimento {
    int Codice = 0;
    std::vector<Volumi::IPunti> Punti;
    std::vector<ITri> Volume;
    int TriangoliA = 0, TriangoliB = 0;
    double AreaA = 0, AreaB = 0;
    int Tralasciati = 0;
    int Scartati = 0; // triangles left out on loading, each named in a message
};

// The engine on a list of triangles, without interface: loading, both sorts, the
// refinement, the overlay and the prisms.
EsitoRiferimento VolumiRiferimento(const QString& modelloA, const QString& modelloB,
                                   const std::vector<ITri>& triangoli);

// A model triangulated by the terrain triangulation: the polygon's corners (counter-
// clockwise) with points along its sides about `passo` apart, `interni` random points
// inside, elevations by the function, break lines between given positions; coordinates
// rounded to `arrotonda` when it is above 0. Triangles tagged with `quota`.
struct OpzioniModello {
    std::vector<std::pair<double, double>> Poligono;
    double Passo = 5;
    int Interni = 50;
    std::function<double(double, double)> Quota = [](double, double) { return 0.0; };
    // Break lines, each as its two end points; their ends join the points of the model.
    std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> Linee{};
    double Arrotonda = 0;
    unsigned Seme = 1;
};

std::vector<ITri> ModelloDiProva(const QString& quota, const OpzioniModello& opzioni);

// Plan area of a polygon (shoelace, counter-clockwise positive).
double AreaPoligono(const std::vector<std::pair<double, double>>& poligono);

// The square [x0, x0 + lato]^2 as two triangles of the model (corners named 1 to 4
// counter-clockwise from the south-west), split along the diagonal 1-3 or, with
// `altraDiagonale`, 2-4; elevations by the function.
void QuadratoDiProva(std::vector<ITri>& lista, const char* modello, double x0, double y0,
                     double lato, bool altraDiagonale,
                     const std::function<double(double, double)>& quota);
