#pragma once
// Interactive commands across a view change, the segment step of every drawer, and two
// angle helpers.
#include <QtGlobal>

class Tela;

// Before a view change: keeps the command in progress in ComandoSospeso and cancels it
// silently, unless it is a circle or arc whose preview can be redrawn afterwards.
void SospendiComando();
// After the view change: puts the kept command back and tells the user which one goes on.
void RiprendiComando();
// The cursor of the drawing image for the command in progress and the object-snap modes:
// selection cursor for the commands that pick entities, the snap crosshair while snapping.
void ImpostaCursoreDisegno();

// One world segment on `tela` with its current pen. Mode 1 draws it without its last
// pixel, mode 2 with it, any other mode only moves the pen to the second point. In
// recording mode the segment goes to the display list under `handle` instead. Segments
// are clipped to a guard band around the target, so that no coordinate handed to the
// graphics layer lies more than 110 pixels outside it.
void DisegnaSegmentoSchermo(int modo, Tela& tela, qint32 handle, double x1, double y1, double x2,
                            double y2);

// True when nothing inside the world box (minX, minY)-(maxX, maxY) could reach the drawing
// image: the box misses the band the segment step clips to. Curve drawers ask before they
// compute a chord; print targets are not tested.
bool RiquadroFuoriSchermo(const Tela& tela, double minX, double minY, double maxX, double maxY);
// True when the whole box lies within that band: the segment step draws every segment inside
// it as it stands, from the pixel of its first end to that of its second. False on print
// targets.
bool RiquadroDentroSchermo(const Tela& tela, double minX, double minY, double maxX, double maxY);

// The angle (radians) brought into [0, 2 pi]; 2 pi itself is kept.
double NormalizzaAngolo(double angolo);
