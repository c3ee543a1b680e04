#pragma once
// The object coordinate system of a DXF entity: the plane normal to its extrusion direction
// (groups 210, 220, 230), its X axis given by the arbitrary-axis rule. Arcs, circles, texts,
// lightweight and 2-D polylines and block inserts are written in it; lines, points, 3-D
// polylines, meshes and 3-D faces in world coordinates. An extrusion of (0, 0, -1), common
// in files of other programs, is the plan seen from below: X mirrored, Z reversed.
struct SistemaOggettoDXF {
    // The system of an extrusion direction (any length). The default (0, 0, 1), and a null
    // vector, are the world itself.
    static SistemaOggettoDXF DaEstrusione(double x, double y, double z);

    // The world itself: nothing to convert.
    bool Mondo() const { return !Attivo; }
    // Its plane is the plan (within a millionth of a radian), seen from above or below:
    // circles stay circles.
    bool InPianta() const;
    // Its normal points down: turns counter-clockwise about it run clockwise in plan.
    bool Rovesciato() const { return N[2] < 0; }

    // A point (or a vector) of the system in world coordinates: the system shares the
    // world's origin.
    void InMondo(double& x, double& y, double& z) const;
    // The plan direction (radians, counter-clockwise from world X) of an angle measured in
    // the system's plane from its X axis.
    double AngoloInMondo(double angolo) const;

    bool Attivo = false;
    double Ax[3] = {1, 0, 0}, Ay[3] = {0, 1, 0}, N[3] = {0, 0, 1};
};
