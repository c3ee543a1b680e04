#pragma once
// The selection: a mark in every entity record and a counter in the engine state; the
// entity search and the hit tests of every kind. Found entities are drawn with their kind's
// highlighter.
#include "foundation/CADGlobali.h"

#include <QString>

// Clears the selection (every mark above 0); with `messaggio` prints how many entities
// were selected. It does not regenerate: callers that remove the highlight do.
void DeselezionaTutto(bool messaggio);

// STIRA: its windows take the attributes of an insert apart from the insert.
constexpr int ComandoStira = 219;

// Selection modes of the search and of the hit tests: a pick at a point, a window that
// holds the entity wholly, a crossing window that holds or cuts it.
constexpr int SelezionePunto = 1;
constexpr int SelezioneFinestra = 2;
constexpr int SelezioneIntersezione = 3;

// The entity search of the editor. Point mode (1): the first unmarked entity in list order
// within 4 pixels of (x1, y1); window mode (2): every unmarked entity inside the window
// (x1, y1)-(x2, y2), by crossing when the window was dragged leftwards (x1 > x2). Only heads
// of the kind letters in `tipi` ("*" every kind) and, when `stati` is not empty, of a status
// letter in it are considered. Found heads take `marca`, their vertices, sides inside the
// window and attributes `marcaParte`; with `gruppo` the unmarked records sharing the found
// head's group take `marca` too. Found entities are drawn highlighted. While STIRA runs
// (ComandoStira), an attribute a window takes by itself counts as found and leaves its insert
// unmarked. Returns the number of records marked.
int CercaEntitaInPunto(int modo, int marca, int marcaParte, double x1, double y1, double x2,
                       double y2, const QString& tipi, const QString& stati, int gruppo);

// Hit tests. Each takes the mode, the entity, then the pick point (x1, y1) with (x2, y2)
// unused in mode 1, or the window sorted so that x1 <= x2 and y1 <= y2 in modes 2 and 3, and
// last the aperture: half the side of the pick square, the largest distance from a curve.
// Mode 3 passes whenever mode 2 does.

// The symbols a point may be drawn with, at (x, y) with size s.
bool ControllaSimboloPunto(int modo, double x, double y, double x1, double y1, double x2, double y2,
                           double apertura);
bool ControllaSimboloCroce(int modo, double x, double y, double x1, double y1, double x2, double y2,
                           double apertura, double s);
bool ControllaSimboloX(int modo, double x, double y, double x1, double y1, double x2, double y2,
                       double apertura, double s);
// The tick runs from the point upwards.
bool ControllaSimboloTacca(int modo, double x, double y, double x1, double y1, double x2, double y2,
                           double apertura, double s);
bool ControllaSimboloCerchio(int modo, double x, double y, double x1, double y1, double x2,
                             double y2, double apertura, double raggio);
// Square of half side `s`.
bool ControllaSimboloQuadrato(int modo, double x, double y, double x1, double y1, double x2,
                              double y2, double apertura, double s);
// A point entity through the symbols of the current point style and size.
bool ControllaSelezionePunto(int modo, double x, double y, double x1, double y1, double x2,
                             double y2, double apertura);
// A text by its insertion point; with the text snap mode (256) also by the box of its first
// line, 0.8 heights per character.
bool ControllaSelezioneTesto(int modo, const QString& testo, double x, double y, double altezza,
                             double rotazione, double x1, double y1, double x2, double y2,
                             double apertura);
// Pick: within the aperture of the segment's line and of its box.
bool ControllaSelezioneLinea(int modo, double xa, double ya, double xb, double yb, double x1,
                             double y1, double x2, double y2, double apertura);
// The arc runs counter-clockwise from `inizio` to `fine` (fine >= inizio).
bool ControllaSelezioneArco(int modo, double cx, double cy, double inizio, double fine,
                            double raggio, double x1, double y1, double x2, double y2,
                            double apertura);
bool ControllaSelezioneCerchio(int modo, double cx, double cy, double raggio, double x1, double y1,
                               double x2, double y2, double apertura);
// The ellipse of centre (cx, cy), first semi-axis (assex, assey) from the centre and axis ratio,
// its arc between the two parameters.
bool ControllaSelezioneEllisse(int modo, double cx, double cy, double assex, double assey,
                               double rapporto, double inizio, double fine, double x1, double y1,
                               double x2, double y2, double apertura);
// The polyline whose head is at `riga` of `lista`, its vertices of kind `tipo`: no segment
// closes it; a rounded one is tested on its smoothed curve.
bool ControllaSelezionePolilinea(int modo, int riga, char tipo, double x1, double y1, double x2,
                                 double y2, double apertura,
                                 const ListaInfoEntita& lista = StatoCAD.ListaEntita);
// Pick: a ray towards east crosses the outer sides (and an area's inner borders) an odd
// number of times. Windows: every side end inside (mode 2), or one (mode 3).
bool ControllaInternoContorno(int modo, int riga, char tipo, double x1, double y1, double x2,
                              double y2, double apertura,
                              const ListaInfoEntita& lista = StatoCAD.ListaEntita);
// Hatches ('H'), areas ('R') and 3D faces ('F'): a pick finds a hatch only inside it, and only
// with the hatch snap mode (512); an area or face also by its outline.
bool ControllaSelezioneComposta(int modo, char tipo, int riga, double x1, double y1, double x2,
                                double y2, double apertura,
                                const ListaInfoEntita& lista = StatoCAD.ListaEntita);
// A block insert through the entities of its definition as the insert places them; one of
// them passing is enough in every mode. A missing or empty definition is judged by the
// insertion point in the window modes and finds nothing at a pick.
bool ControllaSelezioneBlocco(int modo, const QString& nome, double x, double y, double z,
                              double scalaX, double scalaY, double scalaZ, double rotazione,
                              double x1, double y1, double x2, double y2, double apertura);

// Half-size in drawing units of the current point symbol (0 for the dot and for nothing).
double DimensioneSimboloPunto();
