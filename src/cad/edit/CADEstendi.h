#pragma once
// ESTENDI (211): the core that lengthens one picked entity to the nearest selected boundary
// beyond one of its ends.
constexpr int ComandoEstendi = 211;

// Lengthens the picked entity (mark 2) at the end nearer the click (x, y), world coordinates,
// unsnapped: a line, or an open polyline's end vertex, goes on straight along its end
// segment; an arc or elliptical arc goes on round its circle or ellipse. The end moves to
// the boundary crossing (mark 1) nearest to it in plan beyond it, crossings on the entity's
// own ends excepted; a line's or polyline's new end keeps to the straight line of the old
// ends in elevation too. Circles, whole ellipses, closed polylines and kinds without ends
// are not lengthened. The entity is copied to the undo log under `id` and `codice` (211)
// and stamped before it changes. Returns 1 when it was lengthened, 0 when nothing changed.
int EstendiEntitaSelezionata(int codice, int id, double x, double y);
