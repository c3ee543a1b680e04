// Points, lines, polylines (as POLYLINE, LWPOLYLINE or lines) and 3-D faces.
#include "cad/files/CADDXFScrittura.h"

#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADPolilineaArrotondata.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADTipoLinea.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ScritturaDXF {

namespace {

// Each axis is compared on its own, with the tolerance itself still counting as equal. The closing
// tests of the polylines below rest on this, so a last vertex a rounding error away from the first
// still closes the figure.
bool Coincidenti(const InfoEntita& a, const InfoEntita& b) {
    return std::abs(a.X1 - b.X1) <= TolleranzaGeometrica &&
           std::abs(a.Y1 - b.Y1) <= TolleranzaGeometrica &&
           std::abs(a.Z1 - b.Z1) <= TolleranzaGeometrica;
}

} // namespace

// The option picks the form: 0 gives a POINT, 1 an upright cross of two lines, 2 a diagonal cross,
// and with other values nothing is written.
void ScrittoreDXF::ScriviPuntoDXF(const InfoEntita& r) {
    if (O.Punti == 0) {
        Testa("POINT", HandleRecord(r), r.Layer);
        ScriviColoreDXF(r.Colore, 0);
        ScriviSpessore(r.Spessore, -1);
        Classe("AcDbPoint");
        Punto(10, r.X1, r.Y1, r.Z1);
        return;
    }
    if (O.Punti != 1 && O.Punti != 2)
        return;
    const double scala = StatoCAD.ScalaPunto;
    // A positive scale is divided by ten, while a negative one is taken as the half arm itself: 5
    // gives 0.5, and -5 gives 5.
    const double s = scala > 0 ? scala / 10 : std::abs(scala);
    if (O.Punti == 1) {
        ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1, r.Y1 - s, r.Z1,
                       r.X1, r.Y1 + s, r.Z1);
        ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1 - s, r.Y1, r.Z1,
                       r.X1 + s, r.Y1, r.Z1);
        return;
    }
    // Projecting the half arm on both axes keeps the diagonal arms as long as the upright ones:
    // with s = 1, t is about 0.707 and the end still lies 1 from the centre.
    const double t = s * std::cos(std::numbers::pi / 4);
    ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1 - t, r.Y1 - t, r.Z1,
                   r.X1 + t, r.Y1 + t, r.Z1);
    ScriviLineaDXF(NuovoHandle(), r.Layer, TipoLineaDaLayer, r.Colore, r.X1 - t, r.Y1 + t, r.Z1,
                   r.X1 + t, r.Y1 - t, r.Z1);
}

void ScrittoreDXF::ScriviLineaDXF(qint64 handle, qint64 layer, qint64 tipoLinea, qint64 colore,
                                  double x1, double y1, double z1, double x2, double y2,
                                  double z2) {
    Testa("LINE", handle, layer);
    ScriviTipoLineaEntitaDXF(tipoLinea, 'L');
    ScriviColoreDXF(colore, 0);
    // The thickness is no parameter: it comes from the member SpessoreEntita as it stands at the
    // call, so whoever draws with these lines depends on its current value.
    ScriviSpessore(SpessoreEntita, -1);
    Classe("AcDbLine");
    Punto(10, x1, y1, z1);
    Punto(11, x2, y2, z2);
}

void ScrittoreDXF::ScriviVertice(qint64 handle, qint64 layer, int posizioneTipo, qint64 colore,
                                 int flag, double x, double y, double z, double bulge,
                                 double larghezzaInizio, double larghezzaFine) {
    Testa("VERTEX", handle, layer);
    ScriviTipoLineaPosizione(posizioneTipo);
    ScriviColoreDXF(colore, 0);
    Classe("AcDbVertex");
    // The subclass follows the same bit 32 that goes out in group 70, so callers must set that bit
    // to agree with the head of the polyline.
    Classe((flag & 32) != 0 ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
    Out->Intero(70, flag);
    Punto(10, x, y, z);
    // The two widths go out together as soon as one differs from zero, so a taper from 0 to 2
    // keeps its zero start. The bulge has ten decimals whatever the drawing's precision, because a
    // small rounding of it shifts a long arc visibly.
    if (larghezzaInizio != 0 || larghezzaFine != 0) {
        Out->Reale(40, larghezzaInizio, O.Decimali);
        Out->Reale(41, larghezzaFine, O.Decimali);
    }
    if (bulge != 0)
        Out->Reale(42, bulge, 10);
}

// A polyline (kind O), the outer border of an area (R) or the sides of a 3-D face (F) as
// one POLYLINE. A closed polyline whose last vertex repeats the first is written closed
// without the repeat; a closed one without the repeat keeps all its vertices.
void ScrittoreDXF::ScriviPolilineaDXF(const ListaInfoEntita& lista, size_t testa, size_t fine,
                                      char tipo) {
    const InfoEntita& head = *lista[testa];
    std::vector<const InfoEntita*> vertici;
    for (size_t riga = testa + 1; riga < fine; ++riga)
        if (lista[riga]->Tipo == head.Tipo)
            vertici.push_back(lista[riga].get());
    if (vertici.empty())
        return;
    const InfoEntita& v1 = *vertici.front();
    const InfoEntita& b = *vertici.back();
    // For kinds other than O the line type is read from Fattore. In a polyline that same field
    // marks the rounded curve, which is why the test for rounding below also asks for kind O.
    const int posizioneTesta = ConvertiTipoLineaInPosizione(
        tipo == 'O' ? head.TipoLinea : static_cast<qint64>(Intero(head.Fattore)));
    // Type 0 forces a 3-D polyline and 1 a flat one; from 2 up, one vertex off the height of the
    // first is enough to make it 3-D.
    bool treD = O.PolilineaTipo == 0;
    if (O.PolilineaTipo >= 2)
        for (const InfoEntita* v : vertici)
            treD = treD || std::abs(v->Z1 - v1.Z1) > TolleranzaGeometrica;
    // Option 0 leaves the figure open. For kind O, 1 trusts the mark in the head and 2 compares
    // the end points; in the remaining cases a nonzero option closes it.
    bool chiusa = O.PolilineaChiusa != 0;
    if (tipo == 'O' && O.PolilineaChiusa == 1)
        chiusa = Intero(head.Misura) == 1;
    else if (tipo == 'O' && O.PolilineaChiusa == 2)
        chiusa = vertici.size() > 1 && Coincidenti(b, v1);
    const bool arrotondata = tipo == 'O' && Intero(head.Fattore) == 1;

    const qint64 handle = O.Gestori == 1 ? HandleRecord(head) : -1;
    Testa("POLYLINE", handle, head.Layer);
    ScriviTipoLineaPosizione(posizioneTesta);
    ScriviColoreDXF(head.Colore, 0);
    ScriviSpessore(head.Spessore, -1);
    Classe(treD ? "AcDb3dPolyline" : "AcDb2dPolyline");
    Out->Gruppo(66, "1");
    Out->Gruppo(10, "0");
    Out->Gruppo(20, "0");
    Out->Reale(30, treD ? 0 : v1.Z1, O.Decimali);
    // The flags add up: a closed flat rounded polyline gives 1 + 4 = 5, a closed 3-D one 1 + 8 =
    // 9.
    Out->Intero(70, (chiusa ? 1 : 0) + (treD ? 8 : 0) + (arrotondata ? 4 : 0));
    Out->Intero(75, arrotondata ? 5 : 0);
    const int flag3D = treD ? 32 : 0;
    // From here the vertices belong to the polyline. The former owner is kept to be put back at
    // the end, or the entities that follow would be attached to this polyline.
    const qint64 spazio = CambiaProprietario(handle);
    // The points of the computed curve come first, marked with 8; the polyline's own vertices
    // follow them, so a rounded polyline carries both sets.
    if (arrotondata) {
        std::vector<PuntoXYZ> curva;
        CalcolaPolilineaArrotondata(static_cast<int>(testa), lista, curva);
        for (const PuntoXYZ& p : curva)
            ScriviVertice(NuovoHandle(), head.Layer, posizioneTesta, head.Colore, 8 + flag3D, p.X,
                          p.Y, p.Z, 0);
    }
    const int flagControllo = flag3D + (arrotondata ? 16 : 0);
    // The loop stops before the last vertex, since whether that one is written depends on the
    // closing.
    for (size_t i = 0; i + 1 < vertici.size(); ++i) {
        const InfoEntita& v = *vertici[i];
        if (tipo == 'O')
            ScriviVertice(HandleRecord(v), v.Layer, ConvertiTipoLineaInPosizione(v.TipoLinea),
                          v.Colore, flagControllo, v.X1, v.Y1, v.Z1, v.Misura, v.X2, v.Y2);
        else
            ScriviVertice(HandleRecord(v), head.Layer, posizioneTesta, head.Colore, flagControllo,
                          v.X1, v.Y1, v.Z1, 0);
    }
    if (tipo == 'O') {
        // A closed square stored as five vertices, the fifth on the first, goes out as four.
        // Stored as four it keeps all four, and a single vertex never counts as a repeat.
        const bool ripete = vertici.size() > 1 && Coincidenti(b, v1);
        if (!chiusa || !ripete)
            ScriviVertice(HandleRecord(b), b.Layer, ConvertiTipoLineaInPosizione(b.TipoLinea),
                          b.Colore, flag3D, b.X1, b.Y1, b.Z1, b.Misura, b.X2, b.Y2);
    } else {
        ScriviVertice(NuovoHandle(), head.Layer, posizioneTesta, head.Colore, flag3D, b.X1, b.Y1,
                      b.Z1, 0);
        // Sides store both ends, and the start of the next side stands for the end of the one
        // before. An open figure therefore needs the end of its last side too: three sides give
        // four vertices open, three closed.
        if (!chiusa)
            ScriviVertice(NuovoHandle(), head.Layer, posizioneTesta, head.Colore, flag3D, b.X2,
                          b.Y2, b.Z2, 0);
    }
    FineSequenza(O.ConStruttura() ? NomeLayer(head.Layer) : QByteArray());
    CambiaProprietario(spazio);
}

void ScrittoreDXF::ScriviPolilineaComeLinee(const ListaInfoEntita& lista, size_t testa,
                                            size_t fine) {
    const InfoEntita& head = *lista[testa];
    // A rounded polyline is drawn along its computed curve, with the head's layer, line type and
    // colour; n points give n - 1 lines.
    if (Intero(head.Fattore) == 1) {
        std::vector<PuntoXYZ> curva;
        CalcolaPolilineaArrotondata(static_cast<int>(testa), lista, curva);
        for (size_t i = 0; i + 1 < curva.size(); ++i)
            ScriviLineaDXF(NuovoHandle(), head.Layer, head.TipoLinea, head.Colore, curva[i].X,
                           curva[i].Y, curva[i].Z, curva[i + 1].X, curva[i + 1].Y, curva[i + 1].Z);
        return;
    }
    for (size_t riga = testa + 1; riga + 1 < fine; ++riga) {
        // The line takes layer, line type and colour from the vertex it starts at.
        const InfoEntita& a = *lista[riga];
        const InfoEntita& b = *lista[riga + 1];
        ScriviLineaDXF(NuovoHandle(), a.Layer, a.TipoLinea, a.Colore, a.X1, a.Y1, a.Z1, b.X1, b.Y1,
                       b.Z1);
    }
}

// A polyline read as a LWPOLYLINE goes back as one where the version has it, while it lies
// in one plane parallel to the plan and is no rounded curve: its vertices with their bulges and
// widths, one constant width when all share it.
bool ScrittoreDXF::ScriviPolilineaLeggeraDXF(const ListaInfoEntita& lista, size_t testa,
                                             size_t fine) {
    const InfoEntita& head = *lista[testa];
    // Every refusal comes before the first group is written, so a false result leaves the output
    // untouched and the caller free to choose another form.
    if (head.Sottotipo != PolilineaLeggeraDXF || !O.ConPolilineeLeggere() || O.PolilineaTipo == 0 ||
        Intero(head.Fattore) == 1)
        return false;
    std::vector<const InfoEntita*> vertici;
    for (size_t riga = testa + 1; riga < fine; ++riga)
        if (lista[riga]->Tipo == 'O')
            vertici.push_back(lista[riga].get());
    if (vertici.empty())
        return false;
    const InfoEntita& v1 = *vertici.front();
    for (const InfoEntita* v : vertici)
        if (std::abs(v->Z1 - v1.Z1) > TolleranzaGeometrica)
            return false;
    bool chiusa = O.PolilineaChiusa != 0;
    if (O.PolilineaChiusa == 1)
        chiusa = Intero(head.Misura) == 1;
    else if (O.PolilineaChiusa == 2)
        chiusa = vertici.size() > 1 && Coincidenti(*vertici.back(), v1);
    // A closed polyline does not repeat its first vertex at its end.
    if (chiusa && vertici.size() > 1 && Coincidenti(*vertici.back(), v1))
        vertici.pop_back();
    // Constant means that start and end widths all equal the first start width, compared exactly.
    // A taper from 1 to 2 shared by every vertex thus still goes out vertex by vertex. The dropped
    // repeat has no say here.
    bool costante = true;
    for (const InfoEntita* v : vertici)
        costante = costante && v->X2 == v1.X2 && v->Y2 == v1.X2;
    TestaMarcata("LWPOLYLINE", HandleRecord(head), head.Layer, true);
    ScriviTipoLineaPosizione(ConvertiTipoLineaInPosizione(head.TipoLinea));
    ScriviColoreDXF(head.Colore, 0);
    ScriviSpessore(head.Spessore, -1);
    Out->Gruppo(100, "AcDbPolyline");
    // The count must follow the removal of the repeat, to match the vertices written below.
    Out->Intero(90, static_cast<qint64>(vertici.size()));
    Out->Intero(70, chiusa ? 1 : 0);
    // A constant width of zero writes no width group at all, neither here nor at the vertices.
    if (costante && v1.X2 != 0)
        Out->Reale(43, v1.X2, O.Decimali);
    // The vertices carry just X and Y, so the common height is stated once, and left out when
    // zero.
    if (v1.Z1 != 0)
        Out->Reale(38, v1.Z1, O.Decimali);
    for (const InfoEntita* v : vertici) {
        Out->Reale(10, v->X1, O.Decimali);
        Out->Reale(20, v->Y1, O.Decimali);
        if (!costante) {
            Out->Reale(40, v->X2, O.Decimali);
            Out->Reale(41, v->Y2, O.Decimali);
        }
        // In a vertex Misura is the bulge, while in the head it marks the closing.
        if (v->Misura != 0)
            Out->Reale(42, v->Misura, 10);
    }
    return true;
}

void ScrittoreDXF::ScriviFaccia3DDXF(const ListaInfoEntita& lista, size_t testa, size_t fine) {
    const InfoEntita& r = *lista[testa];
    std::vector<const InfoEntita*> lati;
    // At most four rows after the head are taken as sides; further ones are ignored.
    for (size_t riga = testa + 1; riga < fine && lati.size() < 4; ++riga)
        lati.push_back(lista[riga].get());
    if (lati.empty())
        return;
    const bool esteso = O.Faccia3D == 0;
    Testa("3DFACE", HandleRecord(r), r.Layer);
    // The line type comes from Fattore because TipoLinea of a face is handed to the fill pattern.
    ScriviTipoLineaEntitaDXF(Intero(r.Fattore), 'F');
    // The program's own groups of the fill follow the subclass marker where the file has one.
    if (esteso && !O.ConStruttura())
        ScriviModelloRiempimento(r.TipoLinea);
    ScriviColoreDXF(r.Colore, 0);
    Classe("AcDbFace");
    if (esteso && O.ConStruttura())
        ScriviModelloRiempimento(r.TipoLinea);
    if (esteso) {
        ScriviColoreDXF(static_cast<qint64>(std::trunc(r.Angolo2)), 1);
        Out->Reale(40, r.Misura, O.Decimali);
        Out->Reale(50, r.Angolo1, O.Decimali);
        Out->Reale(41, r.X1, O.Decimali);
        Out->Reale(42, r.Y1, O.Decimali);
    }
    // A face of fewer than four sides repeats its last corner.
    for (int angolo = 0; angolo < 4; ++angolo) {
        // Three sides give the corners 0, 1, 2, 2, each the start of its side, in groups 10 to 13.
        // The index stays valid because an empty list has already returned.
        const InfoEntita& lato = *lati[std::min<size_t>(angolo, lati.size() - 1)];
        Punto(10 + angolo, lato.X1, lato.Y1, lato.Z1);
    }
}

} // namespace ScritturaDXF
