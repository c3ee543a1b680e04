/*
 * Clears the selection and decides whether a pick falls on one segment, circle, arc or point
 * symbol. The pick tests change nothing and answer only for point mode. The arc test first runs
 * the circle test, then checks the direction. The point test also depends on the current point
 * style and view scale, while the others use only their arguments.
 */
#include "cad/create/CADSelezione.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>

void DeselezionaTutto(bool messaggio) {
    UI().CursoreAttesa(true);
    for (const auto& entita : StatoCAD.ListaEntita)
        if (entita->MarcaSelezione > 0)
            entita->MarcaSelezione = 0;
    UI().CursoreAttesa(false);
    // The count is printed before the counter is zeroed, or it would read 0.
    if (messaggio)
        ScriviMessaggio(Traduci("Deselezionati") + ": " +
                        QString::number(StatoCAD.ContatoreSelezionati));
    StatoCAD.ContatoreSelezionati = 0;
    if (StatoCAD.ModoVisualizzazione == 1)
        RigeneraListaVisualizzazione();
    // The hook runs last, so it finds the marks and the counter already cleared.
    StatoCAD.GancioSelezione();
}

namespace {

constexpr int SelezionePunto = 1;
constexpr double DuePi = 6.283185307179586;

} // namespace

bool ControllaSelezioneSegmento(int modo, double x1, double y1, double x2, double y2, double px,
                                double py, double, double, double tolleranza) {
    if (modo != SelezionePunto)
        return false;
    // Distance to the line alone would accept picks beyond the ends: for (0,0)-(10,0) with
    // tolerance 1, the pick (50,0) lies on the line but past the limit of 11.
    if (px < std::min(x1, x2) - tolleranza || px > std::max(x1, x2) + tolleranza ||
        py < std::min(y1, y2) - tolleranza || py > std::max(y1, y2) + tolleranza)
        return false;
    return CalcolaDistanzaPuntoRetta(px, py, x1, y1, x2, y2) <= tolleranza;
}

bool ControllaSelezioneCerchio(int modo, double cx, double cy, double raggio, double px, double py,
                               double, double, double tolleranza) {
    return modo == SelezionePunto &&
           std::abs(CalcolaDistanza2D(cx, cy, px, py) - raggio) <= tolleranza;
}

bool ControllaSelezioneArco(int modo, double cx, double cy, double inizio, double fine,
                            double raggio, double px, double py, double wx, double wy,
                            double tolleranza) {
    if (!ControllaSelezioneCerchio(modo, cx, cy, raggio, px, py, wx, wy, tolleranza))
        return false;
    // An arc from 6 to 6.8 crosses direction 0: a pick at 0.3 becomes 6.583 and is inside. An end
    // below the start matches nothing.
    double direzione = std::atan2(py - cy, px - cx);
    if (direzione < 0)
        direzione += DuePi;
    if (direzione < inizio)
        direzione += DuePi;
    return direzione >= inizio && direzione <= fine;
}

double DimensioneSimboloPunto() {
    const int simbolo = std::abs(StatoCAD.TipoPunto);
    if (simbolo == 0 || simbolo == 1)
        return 0;
    // A positive scale follows the view, a negative one is a size in drawing units: 5 at view
    // scale 0.2 gives 1, -5 gives 5.
    return StatoCAD.ScalaPunto > 0 ? StatoCAD.ScalaPunto * StatoCAD.ScalaVista
                                   : std::abs(StatoCAD.ScalaPunto);
}

bool ControllaSelezionePunto(int modo, double x, double y, double px, double py, double, double,
                             double tolleranza) {
    const double raggio = DimensioneSimboloPunto() + tolleranza;
    return modo == SelezionePunto && std::abs(px - x) <= raggio && std::abs(py - y) <= raggio;
}
