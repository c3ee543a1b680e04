// Circles, arcs, ellipses and splines.
#include "cad/files/CADDXFScrittura.h"

#include "cad/files/CADDXFSpline.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADTipoLinea.h"

#include <cmath>
#include <vector>

namespace ScritturaDXF {

void ScrittoreDXF::ScriviCerchioDXF(const InfoEntita& r) {
    Testa("CIRCLE", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(r.TipoLinea, 'C');
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Classe("AcDbCircle");
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Reale(40, r.Misura, O.Decimali);
}

void ScrittoreDXF::ScriviArcoDXF(const InfoEntita& r) {
    Testa("ARC", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(r.TipoLinea, 'A');
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Classe("AcDbCircle");
    Punto(10, r.X1, r.Y1, r.Z1);
    Out->Reale(40, r.Misura, O.Decimali);
    Classe("AcDbArc");
    Angolo(50, r.Angolo1);
    Angolo(51, r.Angolo2);
}

void ScrittoreDXF::ScriviEllisseDXF(const InfoEntita& r) {
    Testa("ELLIPSE", HandleRecord(r), r.Layer);
    ScriviTipoLineaEntitaDXF(r.TipoLinea, 'E');
    ScriviColoreDXF(r.Colore, 0);
    ScriviSpessore(r.Spessore, -1);
    Classe("AcDbEllipse");
    Punto(10, r.X1, r.Y1, r.Z1);
    Punto(11, r.X2, r.Y2, r.Z2);
    Out->Reale(40, r.Misura, O.Decimali + 10);
    Out->Reale(41, r.Angolo1, O.Decimali + 10);
    Out->Reale(42, r.Angolo2, O.Decimali + 10);
}

// A polyline read from a SPLINE goes back as the spline where the version has them, while its
// vertices are still the points of the spline's curve, where it stood or moved whole: its own
// groups, moved with it, and the control points that a spline of fit points alone needs for
// readers that know none.
bool ScrittoreDXF::ScriviSplineDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& head = *lista[testa];
    if (head.Sottotipo != PolilineaDaSplineDXF || !O.ConSpline() || head.Descrizione.isEmpty())
        return false;
    std::vector<GruppoConservato> gruppi = ScomponiGruppiConservati(head.Descrizione);
    const std::vector<PuntoXYZ> curva = PuntiSpline(gruppi, TolleranzaCordeDXF());
    if (curva.empty() || fine - testa - 1 != curva.size())
        return false;
    const InfoEntita& primo = *lista[testa + 1];
    const double dx = primo.X1 - curva.front().X, dy = primo.Y1 - curva.front().Y,
                 dz = primo.Z1 - curva.front().Z;
    const bool chiusa = Intero(head.Misura) == 1;
    for (size_t i = 0; i < curva.size(); ++i) {
        const InfoEntita& v = *lista[testa + 1 + i];
        // A closed curve ends on its first vertex itself.
        const PuntoXYZ& p = chiusa && i + 1 == curva.size() ? curva.front() : curva[i];
        const double margine = 1e-9 * (1 + std::abs(p.X) + std::abs(p.Y) + std::abs(p.Z));
        if (v.Tipo != 'O' || std::abs(v.X1 - p.X - dx) > margine ||
            std::abs(v.Y1 - p.Y - dy) > margine || std::abs(v.Z1 - p.Z - dz) > margine)
            return false;
    }
    if (dx != 0 || dy != 0 || dz != 0)
        SpostaGruppiSpline(gruppi, dx, dy, dz);
    TestaMarcata("SPLINE", HandleRecord(head), head.Layer, true);
    ScriviTipoLineaPosizione(ConvertiTipoLineaInPosizione(head.TipoLinea));
    ScriviColoreDXF(head.Colore, 0);
    ScriviSpessore(head.Spessore, -1);
    Out->Gruppo(100, "AcDbSpline");
    ScriviGruppiConservati(SplineConControllo(gruppi));
    return true;
}

} // namespace ScritturaDXF
