/*
 * Splits the picked entity through its kind's answers: Proietta brings the point onto it, Estremi
 * rules out its ends, Spezza divides it.
 */
#include "cad/edit/CADSpezza.h"

#include "cad/edit/CADTaglia.h"
#include "cad/input/CADOsnap.h"
#include "foundation/CADIncroci.h"

namespace {

int Spezza(const ModificaEntita& m, const RisposteTipo& tipo, double x, double y) {
    InfoIntersezione punto;
    // A kind lacking either answer, or a point that cannot be projected, leaves the log untouched.
    if (!tipo.Proietta || !tipo.Spezza ||
        !tipo.Proietta(m.Testa, m.Fine, x, y, CalcolaAperturaOsnap(), punto))
        return 0;
    double xi = 0, yi = 0, xf = 0, yf = 0;
    if (tipo.Estremi && tipo.Estremi(m.Testa, m.Fine, xi, yi, xf, yf) &&
        (StessoPunto(punto.X, punto.Y, xi, yi) || StessoPunto(punto.X, punto.Y, xf, yf)))
        return 0;
    // Logged only once the split is decided, and before the rows change.
    RegistraEntitaModificata(m.Codice, m.Id, m.Testa, m.Fine);
    tipo.Spezza(m, punto);
    return 1;
}

} // namespace

int SpezzaEntitaSelezionata(int codice, int id, double x, double y) {
    return LavoraSuEntitaScelta(codice, id,
                                [x, y](const ModificaEntita& m, const RisposteTipo& tipo) {
                                    return Spezza(m, tipo, x, y);
                                });
}
