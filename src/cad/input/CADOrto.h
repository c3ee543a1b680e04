#pragma once
// Ortho: the point being placed by LINEA and POLILINEA goes onto one of the two
// perpendicular axes through the previous point, turned by the UCS rotation.

// Acts only for commands 1 and 3 from their second point on; otherwise leaves the point.
void CorreggiOrto(double& x, double& y, double x0, double y0);
