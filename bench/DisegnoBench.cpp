#include "DisegnoBench.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

void DisegnoVuotoBench(size_t righe) {
    CreaListeDisegno();
    StatoCAD.ImmagineDisegno = QImage(1920, 1080, QImage::Format_RGB32);
    InizializzaNuovoDisegno();
    StatoCAD.ScalaVista = 1;
    StatoCAD.AltezzaVista = 1080;
    StatoCAD.OrigineVistaX = X0Bench;
    StatoCAD.OrigineVistaY = Y0Bench;
    StatoCAD.ModoVisualizzazione = 1;
    StatoCAD.ListaEntita.reserve(righe);
}
