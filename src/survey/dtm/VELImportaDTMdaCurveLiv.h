#pragma once
// The terrain model of the current job built from contour lines drawn as polylines in a DXF
// file: north-south grid lines cut the contours, an elevation is interpolated at every grid
// node between the crossings below and above it, and every grid cell with four nodes becomes
// two triangles of model QUOTA1, split from north-west to south-east, clockwise. Variant 0
// ("CR&EA ZOV E PUNTI DA CURVE DI LIVELLO") also makes the nodes the job's points, numbered
// 1, 2 ..., and empties the lines table, whose rows would name the new points; variant 1
// ("CREA ZOV DA CURVE DI LIVELLO") replaces the triangles only.
//
// Everything is computed before any table is touched; the tables are then replaced together
// (TransazioneLavoro), so a failure or a refusal leaves the job as it was.
#include "survey/base/VELLineeSezioni.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// A grid node: its place and its interpolated elevation.
struct NodoCurve {
    double X = 0, Y = 0, Z = 0;
};

// What the grid made of the contours: the nodes in creation order (grid lines from west to
// east, south to north along each) and the triangles as three indices into them.
struct ModelloCurve {
    std::vector<NodoCurve> Nodi;
    std::vector<std::array<int, 3>> Triangoli;
};

// Grids of more nodes than this are refused: the tables could not hold them.
constexpr long long MassimoNodiCurve = 10'000'000;

// Results of CalcolaModelloCurve.
enum EsitoModelloCurve {
    ModelloCurveRiuscito = 0,
    ModelloCurveSenzaPolilinee = 1, // no polyline vertex: no extent
    ModelloCurveTroppiNodi = 2,     // the steps give more than MassimoNodiCurve nodes
    ModelloCurveInterrotto = 3,     // `continua` said stop
};

// The grid of steps `passoEst`, `passoNord` (both above 0) over the polylines' extent, for the
// variant (0 or 1: the two make the same triangles inside fully noded cells and differ on the
// cells with three nodes). Segments with an end of unknown elevation are left out. A
// crossing repeated within 0.002 in X, Y and Z is taken once; a node lying on the last
// crossing of its line takes that crossing's elevation. `continua`, when given, is called once
// per grid line and stops the work by returning false.
EsitoModelloCurve CalcolaModelloCurve(const std::vector<PolilineaLetta>& curve, double passoEst,
                                      double passoNord, int variante, ModelloCurve& modello,
                                      bool (*continua)() = nullptr);

// What the dialog "Importa ZOV da Curve di Livello" gives.
struct SceltaDTMCurve {
    QString File; // folder and name, trimmed, joined
    double PassoEst = 0, PassoNord = 0;
};

// The run without the dialog and without the drawing that follows it. 0 done; 1 a table of
// the job did not open ("Errore durante l'apertura del lavoro"), the user refused or stopped,
// or the tables could not be replaced (the reason told); 2 the DXF could not be read
// ("Attenzione: errore durante l'import del dxf" and the reader's reason). Only 0 changes the
// job.
int CreaDTMDaCurve(int tipo, const SceltaDTMCurve& scelta);

// tipo 0 model and points, 1 model only: the dialog, the run, then the triangle drawing with
// its dialog. 1 when the dialog was cancelled, otherwise as CreaDTMDaCurve.
int CreaDTMDaCurveLivello(int tipo);
