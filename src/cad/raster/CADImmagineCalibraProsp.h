#pragma once
// The rectification of a picture taken at a slant or warped: a projective or bilinear
// map fitted on four control points carries the picture into a new north-up picture in world
// axes, resampled pixel by pixel. Apart from any window.
#include <QRgb>
#include <QString>
#include <array>
#include <functional>

class QImage;

// A point of the fit: for the picture a zero-based column and row counted from the top; for
// the world East and minus North (rows grow southwards).
struct RecordPt {
    double X = 0, Y = 0;
    QString Nome;
};
using QuattroPunti = std::array<RecordPt, 4>;

constexpr int CalibrazioneProiettiva = 0;
constexpr int CalibrazioneBilineare = 1;

// Solves the n × n system `a` (rows of 8, n at most 8) in place by Gauss-Jordan elimination
// with full pivoting; `b` receives the solution. -1 when the matrix is singular: a pivot
// smaller than 1e-11 of the matrix's largest element counts as 0.
int RisolviSistemaLineare(double a[][8], double b[], int n);

// The eight coefficients of the map carrying each source point onto its target: projective
// X = (c0 x + c1 y + c2) / (c6 x + c7 y + 1), Y = (c3 x + c4 y + c5) / (c6 x + c7 y + 1);
// bilinear X = c0 x + c1 y + c2 x y + c3, Y = c4 x + c5 y + c6 x y + c7. False when the points
// admit no such map (three on one line, two alike). The points are centred and scaled before
// the system is solved, so that world coordinates in the millions lose no digits.
bool CoefficientiProiettivi(const QuattroPunti& sorgente, const QuattroPunti& destinazione,
                            double c[8]);
bool CoefficientiBilineari(const QuattroPunti& sorgente, const QuattroPunti& destinazione,
                           double c[8]);
void TrasformaProiettiva(const double c[8], double x, double y, double& X, double& Y);
void TrasformaBilineare(const double c[8], double x, double y, double& X, double& Y);
// One of the two by the calibration type (CalibrazioneProiettiva or CalibrazioneBilineare).
void TrasformaPuntoCalibrazione(int tipo, const double c[8], double x, double y, double& X,
                                double& Y);
// The bounding box of the images of the corners (x0, y0), (x0, y1), (x1, y0), (x1, y1).
void IngombroTrasformato(int tipo, const double c[8], double& minX, double& minY, double& maxX,
                         double& maxY, double x0, double y0, double x1, double y1);

// The colour at (x, y) of a 32-bit picture `w` × `h`, blended from its 2 × 2 pixels in steps
// of 1/16 pixel; positions past the last row or column take that row or column.
QRgb CampionaBilineare(const uchar* bits, qsizetype bytesPerRiga, int w, int h, double x, double y);

// The name of a new picture beside `file`: its folder and name without extension, "_", the
// smallest number from 1 for which no file exists, ".Bmp".
QString NomeImmagineCalibrata(const QString& file);

struct OpzioniRettifica {
    int Tipo = CalibrazioneProiettiva;
    bool Ritaglia = false; // only the control points' rectangle
    bool Antialias = true;
    double Densita = 1; // output pixels per source pixel, along each axis
};

enum class EsitoRettifica {
    Pronta,
    Singolare, // the control points admit no map
    Orizzonte, // a corner of the picture lies beyond the horizon of the projective map
    Vuota,     // the new picture would have no pixels
};

// What the resampling needs, computed before any work: the covered world rectangle, the
// density k (new pixels per world unit), the new picture's size and the map from its pixels
// back to the source's.
struct PianoRettifica {
    EsitoRettifica Esito = EsitoRettifica::Singolare;
    double MinE = 0, MinN = 0, MaxE = 0, MaxN = 0;
    double K = 0;
    qint64 Larghezza = 0, Altezza = 0;
    double Indietro[8] = {};
    // The world North of the new picture's lower edge: its upper edge lies on MaxN.
    double OrigineN() const { return MaxN - static_cast<double>(Altezza) / K; }
};

// `pixel` are the control points on a source picture `w` × `h` (zero-based column, row from
// the top) and `mondo` their world places (East, minus North).
PianoRettifica PreparaRettifica(int w, int h, const QuattroPunti& pixel, const QuattroPunti& mondo,
                                const OpzioniRettifica& opzioni);

// Resamples `sorgente` (32 bits per pixel) into `destinazione` (32 bits per pixel, the
// plan's size): each new pixel takes the source pixel nearest to its place, or the blend there
// with antialiasing; white where that falls outside the source. `riga` is told each row done
// and stops the work by returning false (the function then returns false).
bool Rettifica(const QImage& sorgente, const PianoRettifica& piano, const OpzioniRettifica& opzioni,
               QImage& destinazione, const std::function<bool(int riga)>& riga = {});
