#pragma once
// The selection: a mark in every entity record and a counter in the engine state.

// Clears the selection (every mark above 0); with `messaggio` prints how many entities
// were selected. It does not regenerate: callers that remove the highlight do.
void DeselezionaTutto(bool messaggio);

// Pick tests of one element at a point (modo 1; the window corner wx, wy is not read in
// that mode): true when the pick lies within `tolleranza` of the element.
// Segment: distance from its line (from the point when the ends coincide) and the pick
// within the segment's box widened by the tolerance.
bool ControllaSelezioneSegmento(int modo, double x1, double y1, double x2, double y2, double px,
                                double py, double wx, double wy, double tolleranza);
// Circle: the pick's distance from the centre differs from the radius by the tolerance at most.
bool ControllaSelezioneCerchio(int modo, double cx, double cy, double raggio, double px, double py,
                               double wx, double wy, double tolleranza);
// Arc: as the circle, and the pick's direction (raised by a turn when below the start)
// within [inizio, fine].
bool ControllaSelezioneArco(int modo, double cx, double cy, double inizio, double fine,
                            double raggio, double px, double py, double wx, double wy,
                            double tolleranza);
// Point: the pick within the tolerance of the point's symbol in the current point style.
bool ControllaSelezionePunto(int modo, double x, double y, double px, double py, double wx,
                             double wy, double tolleranza);
// Half-size in drawing units of the current point symbol (0 for the dot and for nothing).
double DimensioneSimboloPunto();
