#pragma once
// Contour lines of the job's elevation models, cut from the triangle table (<job>.vet) and
// added to the drawing as single segments or as chained 3D polylines with elevation labels,
// on the contour layers ("CURVEZ", "CURVEZ2", "QUOTA", or "CL_", "CL2_", "QCL_" + the model's
// name). Every entity added carries the survey status '*', so that the job's next drawing
// erases it. Regeneration, zoom and saving are the caller's.
//
// X is East, Y North, Z the elevation, in metres. Two coordinates coincide when they differ
// by less than TolleranzaGeometrica (1e-7).
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The settings of one computation.
struct ParametriCurve {
    int ModoTavola = 0;       // 1: each model shifted into a legend-table cell at the origin
    bool Evidenzia = false;   // every NumeroCurve-th level on the highlight layer
    int Colorazione = 0;      // 1: colour graded between ColoreQuotaMin and ColoreQuotaMax
    int Entita = 0;           // 0 line segments, 1 3D polylines with labels
    int PrecisioneQuote = 3;  // decimals of the labels
    int PosizioneQuote = 0;   // 0..3, see DisegnaQuotaCurva
    double Equidistanza = 1;  // contour interval, above the tolerance
    double AltezzaQuote = 0;  // label height in mm at the scale; no labels up to the tolerance
    double DistanzaQuote = 0; // sideways distance of the labels, drawing units
    double Correzione = 0;    // added to every vertex elevation before the cut
    int ScalaTesti = 2000;    // scale denominator of the label height
    bool LayerPerModello = false;
    int NumeroCurve = 5; // below 1: no level is highlighted
    int ColoreLayer = 65280;
    int ColoreEvidenza = 16777215;
    int ColoreQuotaMin = 65280;
    int ColoreQuotaMax = 16776960;
};

// Outcome of CalcolaCurveLivello.
constexpr int CurveCompletate = 0;
constexpr int CurveFermate = 3;      // the triangle table did not open, or unknown elevations
constexpr int CurveInterrotte = 255; // Esc, and the user confirmed

// Draws the contours of each model of `modelli` (columns QUOTA, QUOTA1 ..., in this order;
// `nomi` their display names, same order) under a wait window that Esc stops. A model
// without triangles is skipped and named in the message list. A model with a triangle at
// the unknown elevation is named in a message and stops the computation (CurveFermate)
// before anything of it is drawn; the models drawn before stay. With ModoTavola 1 the
// top-left corner of each model's extent lands on (origineX, origineY). On return
// (origineX, origineY) hold the largest X and the smallest Y drawn, each left as it was when
// nothing was drawn. Esc confirmed: CurveInterrotte, with what was added kept.
int CalcolaCurveLivello(const ParametriCurve& parametri, const QStringList& modelli,
                        const QStringList& nomi, double& origineX, double& origineY);

// Whether any of the models (columns QUOTA, QUOTA1 ...) has a triangle in the current job's
// triangle table; nullopt when the table does not open (the opening told the user why).
std::optional<bool> ModelliConTriangoli(const QStringList& modelli);

// One triangle as the computation reads it.
struct TriangoloCurve {
    double X[3], Y[3], Z[3];
};

// One contour segment: its western end first (of two ends on a north-south line, the
// southern one), the model it belongs to, two stop flags and the used flag of the chaining.
struct ILinee {
    double X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    QString Quota;
    bool Stop1 = false, Stop2 = false, Usato = false;
};

// The segments of one triangle at every level e * k that crosses it, appended to `segmenti`;
// `minimo` takes the smallest first level, `massimo` the largest top elevation. Elevations
// are lifted by `correzione` first, so that a vertex exactly on a level counts as above it.
void TagliaTriangoloCurve(const TriangoloCurve& t, double equidistanza, double correzione,
                          const QString& quota, std::vector<ILinee>& segmenti, double& minimo,
                          double& massimo);

// Sorts the records [primo, ultimo] by X1; equal keys in no guaranteed order.
void OrdinaSegmentiCurve(std::vector<ILinee>& segmenti, int primo, int ultimo);

// A chain of one level: its points in order and whether it closes on itself.
struct CatenaCurva {
    std::vector<std::pair<double, double>> Punti;
    bool Chiusa = false;
};

// Chains the segments of one level (sorted by X1): each chain starts at the first segment
// not yet used and grows backwards from its first end, then forwards from its second, each
// step taking the first unused segment in list order with an end on the current point. An
// index of the ends makes each step independent of the list's length.
std::vector<CatenaCurva> ConcatenaSegmentiCurve(std::vector<ILinee>& livello);

// The labels of one chain at level `livello`: text `livello` with `precisione` decimals,
// scala * altezza / 1000 high, on `layer`. Placement 0 at the highest crossing of the
// north-going line through the chain's box centre, 1 also at the lowest; 2 at the westmost
// crossing of the east-going line, 3 also at the eastmost. Each text runs along its segment,
// never upside down, centred on the crossing and moved `distanza` to its left; placed at
// (origineX + x - o, origineY + y - p). With `idOperazione` not 0 the texts are logged for
// undo under it and `codice`.
void DisegnaQuotaCurva(const std::vector<std::pair<double, double>>& punti, int scala,
                       int precisione, double livello, double altezza, int posizione,
                       double distanza, int layer, int codice, int idOperazione, double origineX,
                       double origineY, double o, double p);

// The whole computation for one model whose triangles are already in memory, as one pass of
// CalcolaCurveLivello draws it from `indice` of `quanti` models (gauge); (o, p) the table
// shift. The largest X and smallest Y drawn widen `maxX` and `minY`. CurveCompletate or
// CurveInterrotte.
int DisegnaCurveModello(const ParametriCurve& parametri, const std::vector<TriangoloCurve>& tri,
                        const QString& quota, const QString& nome, int indice, int quanti,
                        double origineX, double origineY, double o, double p, double& maxX,
                        double& minY);
