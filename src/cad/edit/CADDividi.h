#pragma once
// DIVIDI (215): points that divide one picked line, arc, circle, ellipse or polyline into
// equal parts, placed on the current layer under one undo operation.
#include <QString>

constexpr int ComandoDividi = 215;
// More parts than this are refused: each is a point in the drawing.
constexpr int MassimoTrattiDivisione = 100000;

// Divides the picked entity (mark 2) into `parti` equal lengths (2 or more): a point entity on
// the current layer in the current colour at each division, stamped with `id` and logged under
// `codice` (215); an arc's, elliptical arc's, line's or open polyline's own ends get none, a
// circle's east point, a whole ellipse's start and a closed polyline's first vertex one.
// The picked entity loses its mark. True when points were placed; false, with nothing
// added, for no picked entity, a kind that cannot be divided (points, texts, hatches, areas,
// faces, inserts), or an entity of no length.
bool DividiEntitaSelezionata(int parti, int codice, int id);

// Start routine of the registry entry 215: the pick begins; an existing selection stays.
void AvviaComandoDividi();

// Steps of 215: the pick (step 0, a click or a typed point "e,n"), then the number of parts
// typed (step 1); the right button or Esc cancels at any step.
void DividiMouseDown(int x, int y, int pulsante);
void DividiKeyDown(int tasto, const QString& rigaComando);

// How DIVIDI ends when another command starts: the pick mark goes.
void RegistraAnnullamentoDividi();
