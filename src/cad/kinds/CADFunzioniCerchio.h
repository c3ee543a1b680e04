#pragma once
// Circles and arcs as entities: the circle and arc drawers, adders and extents, and their
// kinds of the regeneration (drawer, highlight, extents, answers to the edit commands).
#include "cad/kinds/CADAttributiEntita.h"
#include "foundation/CADEntita.h"
#include "foundation/CADGeometria.h"

class Tela;

void RegistraTipoCerchio();
void RegistraTipoArco();

// The arc from the start point to the end point about the centre, counter-clockwise (the
// full turn when they lie in one direction), on an ellipse of radii raggioX along the axis
// turned by `rotazione` and raggioY across it. Codes: -2 solid and -5 dotted through the
// target's own arc (solid chords while the display list records); -3 dotted and -4 solid
// chords; -1 and n >= 0 chords with the line type. With no target the chords become a
// polyline (see DisegnaCordeCurva); -2 and -5 need a target.
void DisegnaArcoCanvas(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                       double raggioX, double raggioY, double rotazione, double xi, double yi,
                       double xf, double yf, int colore, Tela* tela, int indiceEntita = -1,
                       int codiceAnnulla = 0, int idOperazione = 0);
// The chords of the elliptical arc of semi-axes rx along the axis and ry across it, turned by
// `rotazione` about (cx, cy), from parameter `inizio` to `fine` (at most one turn is drawn),
// one chord per step of the circle precision. Code -3 dotted chords, -4 solid chords, -1 and
// n >= 0 one pattern of that line type running on across the chords (solid in draft mode).
// On the screen a curve whose box lies off the image draws nothing, before any chord is
// computed. With no target the chords become a polyline appended to the drawing list: head
// and vertices at `quota`, with the status and hidden flag of the record at `indiceEntita`,
// the layer, line type and colour given, logged under the undo id and command code.
void DisegnaCordeCurva(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                       double rx, double ry, double rotazione, double inizio, double fine,
                       int colore, Tela* tela, int indiceEntita, int codiceAnnulla,
                       int idOperazione);
// The chords that stand for a code drawn through the target's own arc: -5 dotted (-3), -2
// solid (-4). Curve entities whose line type is a plain line (-2) are drawn so, never as a
// rubber band.
int CodiceCorde(int codice);

// The circle of centre (cx, cy) through (px, py).
void DisegnaCerchio(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double px, double py, int colore, Tela& tela, int extra);
// The circle through three points; nothing for collinear points.
void DisegnaCerchio3Punti(int modoPenna, int codice, int layer, double x1, double y1, double quota,
                          double x2, double y2, double x3, double y3, Tela& tela, int extra);
// The centre of the circle through three points; false when they are collinear.
bool CalcolaCentroCerchio3Punti(double x1, double y1, double x2, double y2, double x3, double y3,
                                double& cx, double& cy);

void AggiornaEstensioneCerchio(int indice, int conteggio, const ListaInfoEntita& lista);
// Extents of the arc at `indice`: its ends, middle and quarter points at its elevation; with
// conteggio 1 they start from it alone.
void AggiornaEstensioneArco(int indice, int conteggio, const ListaInfoEntita& lista);

// The angles as an arc record keeps them: the start in [0, 2*pi), the end above it by at most
// one turn (one whole turn when they coincide), whatever turn the two were given in.
void NormalizzaAngoliArco(double& inizio, double& fine);
// The circle and arc adders take every field of the attributes.
// An arc of centre, radius and angles (radians, any turn), counter-clockwise from the start;
// counted and added to the extents unless its mark is negative; logged for undo with an
// operation id other than 0.
void AggiungiArco(double cx, double cy, double cz, double raggio, double inizio, double fine,
                  const AttributiEntita& attributi);
// The arc about the centre through the radius point, counter-clockwise from the direction of
// the start point to that of the end point (a full circle when they coincide). Only the
// centre's elevation is kept.
void AggiungiArcoCentroPunti(const PuntoXYZ& centro, const PuntoXYZ& puntoRaggio,
                             const PuntoXYZ& puntoInizio, const PuntoXYZ& puntoFine,
                             const AttributiEntita& attributi);

void AggiungiCerchioDaPunto(double cx, double cy, double cz, double px, double py, double pz,
                            const AttributiEntita& attributi);
void AggiungiCerchio(double cx, double cy, double cz, double raggio,
                     const AttributiEntita& attributi);
void AggiungiCerchio3Punti(double x1, double y1, double z1, double x2, double y2, double z2,
                           double x3, double y3, double z3, const AttributiEntita& attributi);
