#pragma once
// SPEZZA (213): the core that splits one picked entity at a point.
constexpr int ComandoSpezza = 213;

// Splits the picked entity (mark 2) at (x, y), world coordinates, already snapped. The point
// is first brought onto the entity: onto a line by its perpendicular (to the nearer end when
// the foot falls outside), onto a curve along its ray from the centre, onto a polyline at its
// nearest point when that lies within the break aperture (the object-snap aperture: 4, 6 or
// 11 pixels by the setting, none for any other; a point on the polyline always counts). A
// line, arc, elliptical arc or polyline becomes two entities meeting at the point (a whole
// ellipse two arcs); a circle becomes one arc that opens at the point and runs the whole
// turn. Nothing is split at an end, at a curve's centre, or beyond the aperture. The entity
// is copied to the undo log under `id` and `codice` (213) and stamped before it changes.
// Returns 1 when it was split, 0 when nothing changed.
int SpezzaEntitaSelezionata(int codice, int id, double x, double y);
