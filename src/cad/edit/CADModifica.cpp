#include "cad/edit/CADModifica.h"

#include "foundation/CADGlobali.h"

int CalcolaTipoLineaEffettivo(qint64 tipoLinea, int layer) {
    const qint64 ultimoTipo = static_cast<qint64>(StatoCAD.ListaTipiLinea.size()) - 3;
    if (tipoLinea >= 0 && tipoLinea <= ultimoTipo)
        return static_cast<int>(tipoLinea) + 2;
    if (tipoLinea != TipoLineaDaLayer && tipoLinea != TipoLineaDaBlocco)
        return -2;
    if (layer < 0 || layer >= static_cast<int>(StatoCAD.ListaLayer.size()))
        return -1;
    return StatoCAD.ListaLayer[layer]->TipoLinea;
}
