#pragma once
// The adders that put lines, areas, 3D faces and polylines into the drawing list, and
// the routines that widen the drawing extents with them. Records with a negative
// selection mark are temporary: they are neither counted nor added to the extents.
// Every record takes a new handle and, with an operation id other than 0, is logged
// for undo under that id and the command code.
#include "foundation/CADEntita.h"

#include <QString>

void CreaEntitaLinea(int layer, int colore, int tipoLinea, double x1, double y1, double z1,
                     double x2, double y2, double z2, qint16 nascosto, qint16 marca, char stato,
                     int gruppo, int codiceComando, int idOperazione);

// Head of an area ('R') or 3D face ('F'); not logged, the sides are.
void CreaTestaEntita(char tipo, int layer, int colore, int coloreRiempimento, int fattore,
                     int tipoLinea, double misura, double angolo, double x, double y,
                     qint16 nascosto, qint16 marca, char stato, int gruppo, int idOperazione);

// Side of the area or face being built; returns its row.
int AggiungiLatoEntita(char tipo, int colore, char stato, double x1, double y1, double z1,
                       double x2, double y2, double z2, int gruppo, int codiceComando,
                       int idOperazione);

// Opens an inner border (island) of the area whose head is at `rigaArea`.
void CreaBordoInterno(int layer, int colore, int fattore, int tipoLinea, qint16 nascosto,
                      qint16 marca, int gruppo, int idOperazione, int rigaArea);

// Side of the inner border opened last on that area; returns its row among the borders.
int AggiungiLatoBordoInterno(int colore, char stato, int gruppo, double x1, double y1, double z1,
                             double x2, double y2, double z2, int idOperazione, int rigaArea);

// Polyline head: it takes layer, line type and colour from its first vertex.
void CreaTestaPolilinea(qint16 nascosto, qint16 marca, char stato, int gruppo, int idOperazione);

// Vertex at `riga` (the list length before the call); the bulge belongs to the segment that
// starts at this vertex. Layer, line type and colour are written into the record before too.
void AggiungiVerticePolilinea(int layer, int tipoLinea, int colore, double x, double y, double z,
                              double bulge, qint16 nascosto, qint16 marca, int riga, char stato,
                              int gruppo, int codiceComando, int idOperazione);

// Closed flag of the polyline head: 1 when the two points coincide exactly, else 0.
void ImpostaChiusuraPolilinea(int rigaTesta, double x1, double y1, double z1, double x2, double y2,
                              double z2);

// Extents of the line at `riga`; with contatore 1 they are set from it alone.
void AggiornaEstensioneLinea(int riga, int contatore, const ListaInfoEntita& lista);

// Extents of the continuation records of kind `tipo` after the head at `rigaTesta`, arc
// segments of polylines and areas included; returns the row of the last of them.
int AggiornaEstensionePolilinea(int rigaTesta, int contatore, char tipo,
                                const ListaInfoEntita& lista);

// The arc of a polyline segment from (x1, y1) to (x2, y2) with the given bulge: centre,
// radius, and the angles it runs counter-clockwise between. For a half circle the end
// may be left below the start.
void CalcolaArcoDaBulge(double x1, double y1, double x2, double y2, double bulge, double& cx,
                        double& cy, double& raggio, double& inizio, double& fine);

// The arc that leaves (x1, y1) along `direzione` and ends at (x2, y2): its signed bulge
// (positive counter-clockwise), centre, radius and the direction at its end in [0, 2*pi).
// A point straight ahead gives bulge 0.
void CalcolaArcoTangente(double& bulge, double& cx, double& cy, double direzione, double x1,
                         double y1, double x2, double y2, double& raggio, double& direzioneFine);

// The bulge of the arc from (x0, y0) to (x1, y1) whose tangent at (x0, y0) is square to the
// direction from (xq, yq) to it: for Q the centre of a counter-clockwise arc, that arc's bulge.
double CalcolaBulgeArco(double xq, double yq, double x0, double y0, double x1, double y1);
// The included angle of a polyline segment's arc from its bulge and the two angles
// CalcolaArcoDaBulge gives, whichever order they come in; times the radius, its length.
double CalcolaAmpiezzaArco(double bulge, double inizio, double fine);
double CalcolaLunghezzaArco(double bulge, double raggio, double inizio, double fine);

// Lines, polylines, areas and 3D faces as kinds of the regeneration: their drawers,
// highlighter and extents; how LINEA, POLILINEA, AREA and FACCIA 3D end when cancelled.
void RegistraTipiLinea();
void RegistraAnnullamentoLineaPolilinea();

// LINEA (1), POLILINEA (3), and the shared steps of AREA (11) and FACCIA 3D (16).
void AvviaComandoLinea();
void AvviaComandoPolilinea();
// The start of any of the four: prompt with the command's name, command id, step 0.
void AvviaComandoLineaPolilinea(int comando, const char* nome);
void GestisciMouseLineaPolilinea(int x, int y, int pulsante);
void GestisciTastoLineaPolilinea(int tasto, const QString& rigaComando);
void DisegnaElasticoLineaPolilinea(int x, int y);
