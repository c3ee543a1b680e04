#pragma once
// The weighted least-squares plane similarity that carries control points from their origin
// coordinates (the drawing, an image) onto their true ones, about the barycentres:
// N' = tN + alfa * N + beta * E, E' = tE + alfa * E - beta * N. The drawing's calibration and
// the raster calibrations compute it here, apart from any window.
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
