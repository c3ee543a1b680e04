#pragma once
// The weighted least-squares plane similarity that carries control points from their origin
// coordinates (the drawing, an image) onto their true ones, about the barycentres:
// N' = tN + alfa * N + beta * E, E' = tE + alfa * E - beta * N. The drawing's calibration and
// the raster calibrations compute it here, apart from any window.
#include <QStringList>
#include <span>
#include <vector>

struct RigaCalibrazione {
    double NordOrigine = 0, EstOrigine = 0;
    double NordDestinazione = 0, EstDestinazione = 0;
    double Peso = 1;
    // False for a row whose destination was not given: it takes no part in the fit.
    bool ConDestinazione = true;
};

struct OpzioniCalibrazione {
    // Each row by its own weight; otherwise every row weighs 1.
    bool Ponderata = false;
    // The scale left free; otherwise kept at 1 (a rigid motion).
    bool Conforme = true;
};

enum class EsitoCalibrazione {
    Calcolata,
    // Fewer than two rows with a destination (and, weighted, a weight other than 0).
    PuntiInsufficienti,
    // The origins have no spread (all on one point), or the fit found no turn and no scale.
    Indeterminata,
};

struct RisultatoCalibrazione {
    EsitoCalibrazione Esito = EsitoCalibrazione::PuntiInsufficienti;
    double Alfa = 1, Beta = 0, TN = 0, TE = 0;
    double ScalaPotenziale = 0; // sqrt(a^2 + b^2) of the free fit
    double ScalaApplicata = 0;  // sqrt(alfa^2 + beta^2)
    double RotazioneGon = 0;    // atan2(beta, alfa) in [0, 400)
};

// The rows usable by the fit: with a destination and, weighted, a weight other than 0.
int RigheUtiliCalibrazione(const std::vector<RigaCalibrazione>& righe,
                           const OpzioniCalibrazione& opzioni);

// The fit over the usable rows; weights are taken as they are (the caller refuses negative
// ones). Refused, with the coefficients left at the identity, as the result's Esito says.
RisultatoCalibrazione CalcolaRototraslazione(const std::vector<RigaCalibrazione>& righe,
                                             const OpzioniCalibrazione& opzioni);

// E := tE + alfa * E - beta * N and N := tN + alfa * N + beta * E, both from the old E and N.
void RototraslaPunto(double& e, double& n, double alfa, double beta, double tE, double tN);

// A row of a picture's calibration grid as typed: the pixel (North upwards from the bottom
// edge, East the column) and the real place, and the weight.
struct TestiRigaRaster {
    QString NordImmagine, EstImmagine, NordReale, EstReale, Peso;
};

// One fit row per grid row, in order; a row takes part when both real coordinates are typed.
// The index of the first row that takes part with a coordinate that is not a number or,
// weighted, a weight that is not a whole number of 0 or more (empty is 0); -1 when every row
// reads.
int LeggiRigheCalibrazioneRaster(const std::vector<TestiRigaRaster>& testi, bool ponderata,
                                 std::vector<RigaCalibrazione>& righe);

// The direction of the calibrated picture's upward edge, radians counter-clockwise from East
// (the image manager's rotation).
double RotazioneImmagineCalibrata(const RisultatoCalibrazione& r);

// A column of a fit's report: the markup before the caption, the caption (translated as the
// report is made) and the markup after it.
struct ColonnaRapportoCalibrazione {
    const char *Prefisso, *Titolo, *Suffisso;
};

// The head of a calibration's report in the text-report markup: the column count, the
// columns, then `titolo` between blank lines.
QStringList IntestazioneRapportoCalibrazione(std::span<const ColonnaRapportoCalibrazione> colonne,
                                             const QString& titolo);
// The report of a fit in the text-report markup ("Stampa dati"): the columns, `titolo`, the
// five results as shown (scale found, scale applied, rotation, origin North, origin East;
// empty texts before any computation), the rotation followed by `siglaRotazione`, the sign
// of its unit, and one line per row of cells.
QStringList RapportoRototraslazione(std::span<const ColonnaRapportoCalibrazione> colonne,
                                    const QString& titolo, const QStringList& risultati,
                                    const QString& siglaRotazione,
                                    const std::vector<QStringList>& righe);
