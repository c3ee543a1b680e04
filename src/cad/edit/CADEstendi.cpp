/*
 * Finds where one end of the picked entity, carried on past itself, first meets a marked boundary,
 * and moves the end there. The kind's own callbacks supply the prolongation and the move; this
 * code intersects, filters and picks the nearest.
 */
#include "cad/edit/CADEstendi.h"

#include "cad/edit/CADTaglia.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADIncroci.h"

#include <vector>

namespace {

int Estendi(const ModificaEntita& m, const RisposteTipo& tipo, double x, double y) {
    Prolungamento p;
    if (!tipo.Prolunga || !tipo.SpostaEstremo ||
        !tipo.Prolunga(m.Testa, m.Fine, x, y, AperturaScelta(), p))
        return 0;
    double xi = p.X, yi = p.Y, xf = p.X, yf = p.Y;
    if (tipo.Estremi)
        tipo.Estremi(m.Testa, m.Fine, xi, yi, xf, yf);
    std::vector<PuntoPiano> punti;
    for (const Curva& bordo : CurveMarcate(MarcaBordi))
        IncrociCurve(p.Oltre, bordo, punti);
    std::vector<InfoIntersezione> incroci;
    // Crossings at either end of the entity are dropped, or a boundary touching the end would give
    // an extension of zero length. The distance from the moving end is stored for the sorting.
    for (const PuntoPiano& i : punti)
        if (!StessoPunto(i.X, i.Y, xi, yi) && !StessoPunto(i.X, i.Y, xf, yf) &&
            !StessoPunto(i.X, i.Y, p.X, p.Y))
            incroci.push_back({i.X, i.Y, 0, CalcolaDistanza2D(p.X, p.Y, i.X, i.Y), 0});
    if (incroci.empty())
        return 0;
    OrdinaIntersezioni(incroci);
    RegistraEntitaModificata(m.Codice, m.Id, m.Testa, m.Fine);
    tipo.SpostaEstremo(m, p, incroci.front());
    return 1;
}

} // namespace

int EstendiEntitaSelezionata(int codice, int id, double x, double y) {
    return LavoraSuEntitaScelta(codice, id,
                                [x, y](const ModificaEntita& m, const RisposteTipo& tipo) {
                                    return Estendi(m, tipo, x, y);
                                });
}
