#pragma once
// The inquiries: the coordinates of points, the distance between two points, the area and
// perimeters of the polygon through points, the angle at a vertex. Points come from clicks
// (with object snap) or are typed in the command line; every value printed is in the user
// coordinate system. An inquiry reads the drawing and nothing more: no entity, no undo
// record, the drawing not marked modified; the dotted sides it draws on the image go at the
// next regeneration.
#include "cad/input/CADInputPunti.h"

#include <QString>
#include <vector>

constexpr int ComandoInterrogaCoordinate = 1000;
constexpr int ComandoInterrogaDistanza = 1001;
constexpr int ComandoInterrogaArea = 1002;
constexpr int ComandoInterrogaAngolo = 1003;

// Starts the inquiry of kind 1 (coordinates) to 4 (angle) with its first prompt: the command
// in progress cancelled, everything deselected, command code kind + 999 at step 0.
void AvviaComandoInterrogazione(int tipo, const QString& richiesta);
// The starters of the registry codes 400 to 403.
void AvviaInterrogaCoordinate();
void AvviaInterrogaDistanza();
void AvviaInterrogaArea();
void AvviaInterrogaAngolo();

// Step handlers: a click (pixel; button 0 left gives a point, 1 right ends) and a key of the
// command line (13 reads the typed point, 27 ends; other keys do nothing).
void GestisciMouseInterrogaCoordinate(int x, int y, int pulsante);
void GestisciTastoInterrogaCoordinate(int tasto, const QString& rigaComando);
void GestisciMouseInterrogaDistanza(int x, int y, int pulsante);
void GestisciTastoInterrogaDistanza(int tasto, const QString& rigaComando);
void GestisciMouseInterrogaArea(int x, int y, int pulsante);
void GestisciTastoInterrogaArea(int tasto, const QString& rigaComando);
void GestisciMouseInterrogaAngolo(int x, int y, int pulsante);
void GestisciTastoInterrogaAngolo(int tasto, const QString& rigaComando);

// The measures of the line through `punti` in that order. Closed when the last point repeats
// the first in all three coordinates. The perimeters run from the first point to the last,
// never back; the area is that of the ring closed from the last point to the first,
// whatever the order of the vertices.
struct MisuraPoligono {
    bool Chiuso = false;
    double PerimetroPiano = 0;
    double PerimetroQuota = 0;
    double Area = 0;
};
MisuraPoligono MisuraPoligonale(const std::vector<PuntoComando3D>& punti);

// The angle at `vertice` from the side towards `primo` to the side towards `secondo`,
// clockwise as bearings run: radians in [0, 2 pi).
double AngoloAlVertice(const PuntoComando3D& primo, const PuntoComando3D& vertice,
                       const PuntoComando3D& secondo);
