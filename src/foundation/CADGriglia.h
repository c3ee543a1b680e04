#pragma once
// The drawing grid: dots at a fixed step between two corners, and the snap of the pointer
// to its nodes.

// Draws the grid dots on the drawing image (in the background colour when the grid display
// is off, which erases dots drawn before). Nothing when the nodes would be two pixels apart
// or closer.
void DisegnaGriglia();

// Moves a pixel onto the nearest grid node; false, and the pixel unchanged, when the grid is
// not usable or the pixel lies outside it.
bool AgganciaPuntoGriglia(int& x, int& y);
