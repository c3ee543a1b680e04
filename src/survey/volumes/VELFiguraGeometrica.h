#pragma once
// Sphere ("Sfera") and cone ("Cono") design surfaces: a new model of the current job over the
// plan of a reference model (usually a design plane), whose elevations fall (or rise) from
// the centre of the circle through the reference model's widest triangle, by a sagitta in
// metres from the dialog's integer s; the reference boundary is repeated, all models are
// triangulated again, and the surface is then raised or lowered whole so that its mean
// elevation equals the base model's (the terrain): its cut and fill balance.
//
// The cone falls from each point's own reference elevation by s / 10000 per metre of
// distance from the centre, so it follows an inclined reference. The sphere is a spherical
// cap over a horizontal plane through the centre: its rim at the circle's radius R lies
// the sagitta h below the centre, a point at plan distance rho from the centre
// Rs - sqrt(Rs^2 - rho^2) below it, Rs = (R^2 + h^2) / (2 |h|) the sphere's radius; with the
// curve facing down both are mirrored.
//
// A surface's model is known by its model-info description "Geom_S" or "Geom_C"; the points'
// descriptions are never touched (jobs of the earlier edition that marked them "Geom_S
// QUOTAn" are still recognised, and the marks cleared when the surfaces are removed).
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class Tabella;

struct PuntoFigura {
    double E = 0, N = 0, Z = 0;
};

// The centre and radius of the circle through the support triangle.
struct CerchioFigura {
    double Xc = 0, Yc = 0, Zc = 0, R = 0;
};

// The support triangle: the one of largest 3D area with a vertex at an extreme point
// (smallest east, smallest north, largest east, largest north, each the first of equals in
// list order) and two other points of the list, the first found in the order extreme, first
// point, second point. Points that lie in one plane are searched among the boundary of
// their plan hull only, which gives the same triangle; others pair by pair. Indices into
// the list, nothing when every triangle has no area.
std::optional<std::array<int, 3>> CercaTriangoloSupporto(const std::vector<PuntoFigura>& punti);
// The same by the plain scan of every pair, for any point set.
std::optional<std::array<int, 3>>
CercaTriangoloSupportoTuttiICoppie(const std::vector<PuntoFigura>& punti);
// The circle through three points in their plane; nothing when they are in a line.
std::optional<CerchioFigura> CerchioPerTrePunti(const PuntoFigura& a, const PuntoFigura& b,
                                                const PuntoFigura& c);
// The sagitta h = max(east extent, north extent) x s / 20000, the extents measured in plan
// between the extreme points.
double SaettaFigura(const std::vector<PuntoFigura>& punti, int s);
// The elevation of the surface at the point (tipo 0 sphere, 1 cone; s negative when the
// curve faces down); nothing where the sphere does not reach (rho at least its radius).
std::optional<double> QuotaFigura(int tipo, const PuntoFigura& p, const CerchioFigura& c, double h,
                                  int s);

// The area-weighted mean elevation of a model's triangles in the triangle table; nothing when
// it has none.
std::optional<double> QuotaMediaModello(const Tabella& triangoli, const QString& modello);

// What the dialog chose, from ZOV.ini [VOLUMI] "Figura_Curva", "Figura_Saetta",
// "Figura_Quota_Iniziale" and "Figura_Quota_Progetto" followed by "Sfera" or "Cono".
struct SceltaFigura {
    int Curva = 0; // 0 facing up, 1 facing down
    int Saetta = 5;
    QString Base, Riferimento;
};
SceltaFigura LeggiSceltaFigura(int tipo);
void ScriviSceltaFigura(int tipo, const SceltaFigura& scelta);
QString NomeFigura(int tipo);

// The models of the current job made by these surfaces.
QStringList ModelliFigura();
// Removes them with their lines, triangles and model rows, and clears the marks of the earlier
// edition, all in one change; the other models' lines and triangles stay as they are. False
// when nothing was removed.
bool EliminaModelliFigura();

// Results of CreaFiguraGeometrica.
enum EsitoFigura {
    FiguraCreata = 0,
    FiguraSenzaModelli = 1,       // a model of the choice is empty or missing
    FiguraPuntiInaccessibili = 2, // "Errore durante l'apertura del lavoro"
    FiguraQuotaSconosciuta = 3,   // a reference point without elevation
    FiguraSenzaContorni = 4,      // no line of the reference model
    FiguraSenzaTriangoli = 5,     // the base or reference model has no triangle
    FiguraSenzaSupporto = 6,      // no support circle (points in a line)
    FiguraFuoriSfera = 7,         // a point beyond the sphere
    FiguraNonScritta = 8,         // the tables could not be written
    FiguraNonCompensata = 9,      // written and triangulated, the balance failed
};
// The surface of kind tipo (0 sphere, 1 cone) for the choice, without the dialog.
int CreaFiguraGeometrica(int tipo, const SceltaFigura& scelta);
// "PROGETTO CON SUPERFICIE SFERICA/CONICA...": the dialog, then the surface.
void CalcolaFiguraGeometrica(int tipo);
