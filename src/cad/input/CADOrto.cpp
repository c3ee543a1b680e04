/*
 * Replaces the vector from the previous point to the new one with its projection on whichever of
 * the two turned axes is closer in direction, so the point slides sideways onto that axis.
 */
#include "cad/input/CADOrto.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/Costanti.h"

#include <cmath>

namespace {

// The angle brought into [0, 2*pi).
double Normalizza(double angolo) {
    angolo = std::fmod(angolo, 2 * Pi);
    // fmod keeps the sign of a negative angle, so one full turn is added to it.
    return angolo < 0 ? angolo + 2 * Pi : angolo;
}

} // namespace

void CorreggiOrto(double& x, double& y, double x0, double y0) {
    const int comando = StatoComando.Comando;
    if ((comando != 1 && comando != 3) || StatoComando.Passo <= 0)
        return;
    double h = ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
    if (h < 0)
        return;
    while (h >= Pi / 2)
        h -= Pi / 2;
    const double w = CalcolaAngoloDirezione(x0, y0, x, y);
    const double distanza = CalcolaDistanza2D(x0, y0, x, y);
    // Which quarter around the axes the direction falls in, counted from h - pi/4.
    const int quarto = static_cast<int>(std::floor(Normalizza(w - h + Pi / 4) / (Pi / 2))) % 4;
    // With h at 0 and w at 100 degrees, (100 + 45) / 90 gives quarter 1: the second axis, with
    // length distanza * sin(100).
    if (quarto % 2 == 0) {
        const double lungo = distanza * std::cos(w - h);
        x = x0 + lungo * std::cos(h);
        y = y0 + lungo * std::sin(h);
    } else {
        const double lungo = distanza * std::sin(w - h);
        x = x0 - lungo * std::sin(h);
        y = y0 + lungo * std::cos(h);
    }
}
