/*
 * Sets the global drawing state to a known empty view, which the random-line variant then fills
 * through the ordinary line creation.
 */
#include "DisegnoBench.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"

#include <random>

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

void LineeCasualiBench(int linee, double lunghezza) {
    DisegnoVuotoBench(size_t(linee));
    // Must follow the call above, which sets the mode to 1.
    StatoCAD.ModoVisualizzazione = 0;
    std::mt19937 caso(42);
    std::uniform_real_distribution<double> x(X0Bench, X0Bench + 1920), y(Y0Bench, Y0Bench + 1080),
        d(-lunghezza, lunghezza);
    for (int i = 0; i < linee; ++i) {
        // The start falls inside the image, but the end, offset from it, may lie outside by up to
        // `lunghezza`.
        const double x1 = x(caso), y1 = y(caso);
        CreaEntitaLinea(x1, y1, 0, x1 + d(caso), y1 + d(caso), 0, {});
    }
}
