#pragma once
// Ellipses: the entity (adder, extents, drawer, kind of the regeneration) and the ellipse
// arithmetic shared by picking, snap and editing. An ellipse is its centre, the vector of its
// first semi-axis from the centre, the ratio of the second semi-axis to the first, and the
// parameters its arc runs between counter-clockwise (an end not above the start means one
// turn more; 0 to 2*pi is the whole ellipse). An ellipse with no axis or no ratio (read from a
// file) has no points: it is not drawn, picked, snapped or cut.
#include "cad/edit/CADPolilineaArrotondata.h"
#include "foundation/CADEntita.h"

#include <cmath>
#include <vector>

class Tela;

// The ellipse as a kind of the regeneration (drawer, highlight, extents) and how the ellipse
// command ends when cancelled.
void RegistraTipoEllisse();

// Appends an ellipse record with the parameters as given; counted and added to the extents
// unless its mark is negative; logged for undo with an operation id other than 0.
void AggiungiEllisse(int layer, int tipoLinea, int colore, double cx, double cy, double cz,
                     double assex, double assey, double assez, double rapporto, double inizio,
                     double fine, qint16 nascosto, qint16 marca, char stato, int gruppo,
                     int codiceAnnulla, int idOperazione);
// Extents of the ellipse at `indice`: the box of 17 points along its arc at the centre's
// elevation; with conteggio 1 and no raster image placed they become that box.
void AggiornaEstensioneEllisse(int indice, int conteggio, const ListaInfoEntita& lista);

// The elliptical arc as chords, one per step of the circle precision. Codes as for
// DisegnaArcoCanvas, except that -5 draws nothing and -2 draws dotted chords as -3. With no
// target the chords become a polyline appended to the drawing list (see DisegnaCordeCurva).
void DisegnaEllisse(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double assex, double assey, double assez, double rapporto, double inizio,
                    double fine, int colore, Tela* tela, int indiceEntita = -1,
                    int codiceAnnulla = 0, int idOperazione = 0);

// The point of parameter t of the ellipse of semi-axes a and b, turned by `rotazione`.
void CalcolaPuntoEllisse(double& x, double& y, double a, double b, double rotazione, double cx,
                         double cy, double t);
// The same with the cosine and sine of the rotation already taken, for walks along the curve.
inline void PuntoEllisseRuotata(double& x, double& y, double a, double b, double cosRotazione,
                                double senRotazione, double cx, double cy, double t);

// Direction of the point of parameter t seen from the centre, from the first axis, in
// [0, 2*pi]; and back.
double AngoloDaParametroEllisse(double parametro, double rapporto);
double ParametroDaAngoloEllisse(double angolo, double rapporto);

// When the second semi-axis of the ellipse at `riga` of the drawing list is the longer, it
// becomes the stored axis (ratio at most 1) and the parameters move so that the arc keeps its
// points. Returns 0 unchanged, 1 not an ellipse head, 4 axes exchanged.
int NormalizzaAssiEllisse(int riga);

// True when (px, py) lies within `tolleranza` of the elliptical arc along the ray from the
// centre.
bool ControllaPuntoSuEllisse(double cx, double cy, double assex, double assey, double rapporto,
                             double inizio, double fine, double px, double py, double tolleranza);
// From the point to the arc along the ray from the centre when its direction lies in the arc,
// else to the nearer end; to the centre for an ellipse with no axis or no ratio.
double CalcolaDistanzaPuntoEllisse(double cx, double cy, double assex, double assey,
                                   double rapporto, double inizio, double fine, double px,
                                   double py);

// Length of the arc as the sum of its chords (the elevations are not used).
double CalcolaLunghezzaEllisse(double cx, double cy, double cz, double assex, double assey,
                               double assez, double rapporto, double inizio, double fine);
// The chord points of the arc, start first and end last, appended to `punti` (Z not set);
// returns the sum of the chords.
double CalcolaPuntiEllisse(std::vector<PuntoXYZ>& punti, double cx, double cy, double cz,
                           double assex, double assey, double assez, double rapporto, double inizio,
                           double fine);
// The point at `distanza` along the chain of points: true when it lies on the chain; false
// with the first point for a negative distance, the last one beyond the end, (0, 0) for a
// chain of fewer than two points.
bool CercaPuntoAProgressiva(const std::vector<PuntoXYZ>& punti, double& x, double& y,
                            double distanza);

// The points where the line through (x1, y1) and (x2, y2) meets the elliptical arc; with
// `soloSegmento` only those on the segment between them. Returns their number, the first in
// (X1, Y1).
int CalcolaIntersezioneLineaEllisse(double& X1, double& Y1, double& X2, double cx, double cy,
                                    double assex, double assey, double rapporto, double inizio,
                                    double fine, double x1, double y1, double x2, double y2,
                                    double& Y2, bool soloSegmento);

inline void PuntoEllisseRuotata(double& x, double& y, double a, double b, double cosRotazione,
                                double senRotazione, double cx, double cy, double t) {
    const double qx = a * std::cos(t), qy = b * std::sin(t);
    x = cx + qx * cosRotazione - qy * senRotazione;
    y = cy + qx * senRotazione + qy * cosRotazione;
}
