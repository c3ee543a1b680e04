#pragma once
// The triangulation of a refinement cell by inserting its points one at a time into the
// triangle of its corners, with exact orientation tests: it cannot fail, where the front of
// TriangolazioneCella, steered by tolerances, may find no third vertex for an edge (points of
// the other model nearly in line with a corner, a sliver with points along its side). The
// volume engine takes it for such a cell only, so that every other cell keeps the front's
// triangles.
#include "survey/volumes/VELCellaVolumi.h"

#include <array>
#include <vector>

// The triangles of the cell whose corners are the first three points (a triangle of some
// area) and whose other points lie inside it or on its sides by the tolerance, as positions
// in the list, counter-clockwise. They cover the corners' triangle once; a point on a side by
// the tolerance becomes a vertex of that side, as the front makes it, so that the cell beside
// it, which has the point on the same side, meets it there. Every point is a vertex of the
// triangles, save one that lies on a vertex already there or could only make a triangle of no
// area. Near Delaunay: an edge is flipped wherever the flip is sure to be a Delaunay one.
std::vector<std::array<int, 3>>
TriangolaCellaPerInserimento(const std::vector<TriangolazioneCella::Punto>& punti);
