/*
 * Converts a picked window's world corners to screen pixels for the inverted outline.
 */
#include "foundation/CADInputComando.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

void DisegnaFinestraComando(int tipo) {
    const auto& p = StatoCAD.PuntiComando;
    // Erasing works only with the corners and view unchanged since drawing.
    DisegnaRettangoloSelezione(ConvertiXSchermo(p[P1X]), ConvertiYSchermo(p[P1Y]),
                               ConvertiXSchermo(p[P2X]), ConvertiYSchermo(p[P2Y]), tipo);
}
