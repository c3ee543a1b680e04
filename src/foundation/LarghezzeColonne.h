#pragma once
// The widths of columns side by side in a room: on paper (millimetres) and in a grid (pixels)
// alike.
#include <vector>

// Each column keeps its share of the room (`quote`, already in the room's units) where its
// widest value fits, and widens to that value (`necessarie`) where it does not, the others
// giving up their room in proportion to their shares. When the values together need more than
// the room, each column gets just what its value needs.
std::vector<double> LarghezzeColonne(const std::vector<double>& quote,
                                     const std::vector<double>& necessarie, double spazio);
