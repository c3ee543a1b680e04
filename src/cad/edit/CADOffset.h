#pragma once
// OFFSET (216, 217, 218): parallel copies of picked lines, arcs, circles, ellipses and
// polylines at one distance, each on the side the user shows, each copy one undo operation.
#include "foundation/CADRisposteTipo.h"

#include <QString>

constexpr int ComandoOffset = 216;
constexpr int ComandoOffsetEntita = 217;
constexpr int ComandoOffsetLato = 218;

// Adds the copy of the picked entity (mark 2) `distanza` away on the side given, through the
// kind's answer, stamped with `id` and logged under `codice` (216); the picked entity loses its
// mark and the drawing is regenerated. A line moves square to itself, an arc or circle changes
// its radius, an ellipse scales both axes so that the first grows or shrinks by the distance,
// a polyline's chords move and meet again with the loops they form cut off. True when the copy
// was added; false, with nothing added or logged, for no picked entity, a kind that has no
// offset (points, texts, hatches, areas, faces, inserts) or a copy that would degenerate.
bool OffsetEntitaSelezionata(const LatoOffset& lato, int codice, int id, double distanza);

// Start routine of the registry entry 216: any selection is cleared, the distance is asked for.
void AvviaComandoOffset();

// Steps. 216: the distance, typed as a number (its size) or as two points clicked or typed;
// 217: the pick of the entity, clicked or typed; 218: the side, a point clicked or typed
// "e,n", or a signed number typed. After each copy the next pick; the right button or Esc
// cancels at any step.
void OffsetDistanzaMouseDown(int x, int y, int pulsante);
void OffsetDistanzaKeyDown(int tasto, const QString& rigaComando);
void OffsetDistanzaMouseMove(int x, int y);
void OffsetEntitaMouseDown(int x, int y, int pulsante);
void OffsetEntitaKeyDown(int tasto, const QString& rigaComando);
void OffsetLatoMouseDown(int x, int y, int pulsante);
void OffsetLatoKeyDown(int tasto, const QString& rigaComando);

// How OFFSET ends when another command starts: the rubber band and the pick mark go.
void RegistraAnnullamentoOffset();
