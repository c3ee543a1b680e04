/*
 * Builds the axes that carry points and angles of a tilted or flipped plane into world space. An
 * extrusion direction becomes three perpendicular unit vectors, which the conversions then weigh
 * by the coordinates. Directions that mean the world itself leave the system inactive, and
 * conversions return their input unchanged.
 */
#include "cad/files/CADDXFOggetto.h"

#include <cmath>

namespace {

// Below this the arbitrary-axis rule takes the world Y axis to build the X axis.
constexpr double SogliaAsseArbitrario = 1.0 / 64;
constexpr double InclinazionePianta = 1e-6;

void Normalizza(double v[3]) {
    const double lunghezza = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (lunghezza > 0)
        for (int i = 0; i < 3; ++i)
            v[i] /= lunghezza;
}

void Vettoriale(const double a[3], const double b[3], double risultato[3]) {
    risultato[0] = a[1] * b[2] - a[2] * b[1];
    risultato[1] = a[2] * b[0] - a[0] * b[2];
    risultato[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

SistemaOggettoDXF SistemaOggettoDXF::DaEstrusione(double x, double y, double z) {
    SistemaOggettoDXF sistema;
    const double lunghezza = std::sqrt(x * x + y * y + z * z);
    // Written as a negated comparison so that a NaN length ends here too.
    if (!(lunghezza > 1e-12) || !std::isfinite(lunghezza) || (x == 0 && y == 0 && z > 0))
        return sistema;
    sistema.Attivo = true;
    double* n = sistema.N;
    n[0] = x / lunghezza, n[1] = y / lunghezza, n[2] = z / lunghezza;
    static constexpr double AsseY[3] = {0, 1, 0}, AsseZ[3] = {0, 0, 1};
    const bool vicinoAZ =
        std::abs(n[0]) < SogliaAsseArbitrario && std::abs(n[1]) < SogliaAsseArbitrario;
    // For (0, 0, -1) the Y axis gives Ax = (-1, 0, 0) and Ay = (0, 1, 0); Z would be parallel to n
    // and give a null product.
    Vettoriale(vicinoAZ ? AsseY : AsseZ, n, sistema.Ax);
    Normalizza(sistema.Ax);
    Vettoriale(n, sistema.Ax, sistema.Ay);
    Normalizza(sistema.Ay);
    return sistema;
}

bool SistemaOggettoDXF::InPianta() const {
    return std::hypot(N[0], N[1]) < InclinazionePianta;
}

void SistemaOggettoDXF::InMondo(double& x, double& y, double& z) const {
    if (!Attivo)
        return;
    // Copies, because each result needs all three inputs.
    const double ox = x, oy = y, oz = z;
    x = ox * Ax[0] + oy * Ay[0] + oz * N[0];
    y = ox * Ax[1] + oy * Ay[1] + oz * N[1];
    z = ox * Ax[2] + oy * Ay[2] + oz * N[2];
}

double SistemaOggettoDXF::AngoloInMondo(double angolo) const {
    if (!Attivo)
        return angolo;
    // Under (0, 0, -1), 30 degrees becomes 150.
    double x = std::cos(angolo), y = std::sin(angolo), z = 0;
    InMondo(x, y, z);
    return std::atan2(y, x);
}
