/*
 * Starts the area and 3D face commands as codes 11 and 16 of the shared line and polyline command.
 */
#include "cad/edit/CADArea.h"

#include "cad/create/CADFunzioniLinea.h"

void AvviaComandoArea() {
    AvviaComandoLineaPolilinea(11, "AREA");
}

void AvviaComandoFaccia3D() {
    AvviaComandoLineaPolilinea(16, "FACCIA 3D");
}
