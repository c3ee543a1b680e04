/*
 * Starts commands 11 and 16 through the shared line and polyline starter.
 */
#include "cad/create/CADArea.h"

#include "cad/create/CADComandiLinea.h"

void AvviaComandoArea() {
    AvviaComandoLineaPolilinea(11, "AREA");
}

void AvviaComandoFaccia3D() {
    AvviaComandoLineaPolilinea(16, "FACCIA 3D");
}
