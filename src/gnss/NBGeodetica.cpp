/*
 * Turns two positions in degrees into an east, north and length offset in metres. A fixed-point
 * loop settles lambda, then the angles left by its last pass feed the length series and the
 * starting azimuth, so both rest on the same pass. Nothing is kept between calls.
 */
#include "gnss/NBGeodetica.h"

#include "gnss/NBDatumGlobali.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double A = 6378137.0;
constexpr double F = 1 / 298.257223563;
constexpr double B = (1 - F) * A;
constexpr double Radianti = std::numbers::pi / 180;
// Bounds the loop for pairs that do not settle; the values of the last pass are then used as they
// are.
constexpr int MassimoIterazioni = 200;

} // namespace

ScostamentoGeodetico ScostamentoSuEllissoide(double latitudineDa, double longitudineDa,
                                             double latitudineA, double longitudineA) {
    // Second minus first, so east is positive: from 179.9° to -179.9° gives 0.2°, not -359.8°.
    const double L = DifferenzaLongitudini(longitudineA, longitudineDa) * Radianti;
    const double u1 = std::atan((1 - F) * std::tan(latitudineDa * Radianti));
    const double u2 = std::atan((1 - F) * std::tan(latitudineA * Radianti));
    const double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2), cosU2 = std::cos(u2);
    double lambda = L;
    double sinLambda = 0, cosLambda = 0, sinSigma = 0, cosSigma = 0, sigma = 0;
    double cos2Alfa = 0, cos2SigmaM = 0;
    for (int i = 0; i < MassimoIterazioni; ++i) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        sinSigma = std::hypot(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
        // Leaving here also keeps sinSigma from dividing by zero below.
        if (sinSigma == 0)
            return {}; // one place
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        // atan2 keeps its precision for short distances, where cosSigma is nearly 1 and an arc
        // cosine would lose digits.
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlfa = cosU1 * cosU2 * sinLambda / sinSigma;
        cos2Alfa = 1 - sinAlfa * sinAlfa;
        // Along the equator cos² α is 0 and the term goes with it.
        cos2SigmaM = cos2Alfa != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alfa : 0;
        const double c = F / 16 * cos2Alfa * (4 + F * (4 - 3 * cos2Alfa));
        const double precedente = lambda;
        lambda =
            L + (1 - c) * F * sinAlfa *
                    (sigma + c * sinSigma *
                                 (cos2SigmaM + c * cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1)));
        if (std::abs(lambda - precedente) < 1e-12)
            break;
    }
    // Vincenty's u², unrelated to the reduced latitude u2.
    const double u2Serie = cos2Alfa * (A * A - B * B) / (B * B);
    const double serieA =
        1 + u2Serie / 16384 * (4096 + u2Serie * (-768 + u2Serie * (320 - 175 * u2Serie)));
    const double serieB = u2Serie / 1024 * (256 + u2Serie * (-128 + u2Serie * (74 - 47 * u2Serie)));
    const double deltaSigma =
        serieB * sinSigma *
        (cos2SigmaM + serieB / 4 *
                          (cosSigma * (2 * cos2SigmaM * cos2SigmaM - 1) -
                           serieB / 6 * cos2SigmaM * (4 * sinSigma * sinSigma - 3) *
                               (4 * cos2SigmaM * cos2SigmaM - 3)));
    // Along the equator serieA is 1, deltaSigma 0 and sigma L / (1 - F), so the length is A * L:
    // 111,319.49 m for 1°.
    const double distanza = B * serieA * (sigma - deltaSigma);
    const double azimut = std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
    return {distanza * std::sin(azimut), distanza * std::cos(azimut), distanza};
}
