#include "foundation/CADGriglia.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"

#include <cmath>

namespace {

struct Griglia {
    double Ax, Ay, Bx, By, Passo;
};

// The grid is laid out in user coordinates; until those exist it is only offered with the
// user coordinate system off, where they are the world's.
bool GrigliaUsabile(Griglia& g) {
    g = {StatoCAD.GrigliaXMin, StatoCAD.GrigliaYMin, StatoCAD.GrigliaXMax, StatoCAD.GrigliaYMax,
         StatoCAD.GrigliaPasso};
    return !StatoCAD.UcsAttivo && g.Passo > 0 && g.Passo / 2 > StatoCAD.ScalaVista;
}

// The index of the node nearest to `u` on one axis; on a tie the lower node.
int NodoVicino(double u, double origine, double passo) {
    int i = static_cast<int>((u - origine) / passo);
    if (std::abs(u - (origine + (i + 1) * passo)) < std::abs(u - (origine + i * passo)))
        ++i;
    return i;
}

} // namespace

void DisegnaGriglia() {
    Griglia g{};
    if (!GrigliaUsabile(g) || StatoCAD.ImmagineDisegno.isNull() || g.Ax > g.Bx || g.Ay > g.By)
        return;
    const int colore =
        StatoCAD.GrigliaAttiva ? StatoCAD.ColoreSfondo ^ 0xFFFFFF : StatoCAD.ColoreSfondo;
    Tela& tela = TelaSchermo();
    const double sinistra = ConvertiXMondo(0), destra = ConvertiXMondo(tela.Larghezza());
    const double basso = ConvertiYMondo(tela.Altezza()), alto = ConvertiYMondo(0);
    // Only the nodes on screen: a fine grid over a large site has millions of them.
    const double x0 = g.Ax + std::max(0.0, std::ceil((sinistra - g.Ax) / g.Passo)) * g.Passo;
    const double y0 = g.Ay + std::max(0.0, std::ceil((basso - g.Ay) / g.Passo)) * g.Passo;
    for (double x = x0; x <= std::min(g.Bx, destra); x += g.Passo)
        for (double y = y0; y <= std::min(g.By, alto); y += g.Passo)
            tela.ImpostaPixel(ConvertiXSchermo(x), ConvertiYSchermo(y), colore);
    tela.Rilascia();
}

bool AgganciaPuntoGriglia(int& x, int& y) {
    Griglia g{};
    if (!GrigliaUsabile(g))
        return false;
    const double u = ConvertiXMondo(x), v = ConvertiYMondo(y);
    if (u < g.Ax || u > g.Bx || v < g.Ay || v > g.By)
        return false;
    x = ConvertiXSchermo(g.Ax + NodoVicino(u, g.Ax, g.Passo) * g.Passo);
    y = ConvertiYSchermo(g.Ay + NodoVicino(v, g.Ay, g.Passo) * g.Passo);
    return true;
}
