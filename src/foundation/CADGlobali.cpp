#include "foundation/CADGlobali.h"

TStatoCAD StatoCAD;

void ProceduraVuota() {}

int RigaTipoLinea(qint64 codiceTipoLinea) {
    if (codiceTipoLinea == TipoLineaDaLayer)
        return 0;
    if (codiceTipoLinea == TipoLineaDaBlocco)
        return 1;
    return static_cast<int>(codiceTipoLinea) + 2;
}
