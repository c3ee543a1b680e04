/*
 * Repaints selected figures on a `Tela` and puts the grips on them, taking colours, the point
 * style and the drawing list from `StatoCAD`. Points, lines, arcs, circles, ellipses and texts
 * come in as values or a record and are drawn without changing it. The polyline, hatch and
 * composite functions start from a head's row, walk its sides and also store the selection mark in
 * them, so calling these changes the list as well as the picture. Strokes and grips share the
 * canvas pen: a grip leaves the highlight colour in it, so background strokes set the pen again
 * first.
 */
#include "cad/kinds/CADEvidenzia.h"

#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "cad/kinds/CADFunzioniPunto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Costanti.h"

#include <cmath>
#include <vector>

namespace {

constexpr int CodiceManiglia = 65;
constexpr double DimensioneManiglia = 3;
// `CodiceCorde` leaves this code as it is, so circles and arcs go chord by chord through
// `DisegnaCordeCurva`; the direct Qt ellipse and arc are for codes -2 and -5.
constexpr int LineaPunteggiata = -3;

void Maniglia(Tela& tela, double x, double y) {
    tela.ColorePenna = StatoCAD.ColoreEvidenziazione;
    DisegnaSimboloPunto(PennaCopia, CodiceManiglia, tela, x, y, DimensioneManiglia);
}

// The entity is drawn over itself dotted in the background colour, which cuts it into dashes.
void PennaSfondo(Tela& tela) {
    tela.ModoPenna = PennaCopia;
    tela.ColorePenna = StatoCAD.ColoreSfondo;
    tela.ColoreFonte = StatoCAD.ColoreSfondo;
}

void SegmentoPunteggiato(Tela& tela, int layer, double xa, double ya, double xb, double yb,
                         qint64 handle) {
    // Set again for each segment, because the caller may have drawn grips since the last one and
    // they change the pen colour.
    PennaSfondo(tela);
    DisegnaLineaTipo(PennaCopia, LineaPunteggiata, layer, xa, ya, xb, yb,
                     static_cast<qint32>(handle), tela);
}

void ArcoPunteggiato(Tela& tela, int layer, double cx, double cy, double raggio, double inizio,
                     double fine) {
    PennaSfondo(tela);
    // The angles go in as end points, from which `DisegnaArcoCanvas` works them out again, adding
    // a turn when the sweep is not positive: from 3π/2 to π/2 it draws the half turn through 0. On
    // a canvas the colour argument has no effect on the chords, so the pen set above decides.
    DisegnaArcoCanvas(PennaCopia, LineaPunteggiata, layer, cx, cy, 0, raggio, raggio, 0,
                      cx + raggio * std::cos(inizio), cy + raggio * std::sin(inizio),
                      cx + raggio * std::cos(fine), cy + raggio * std::sin(fine),
                      StatoCAD.ColoreSfondo, &tela);
}

} // namespace

void EvidenziaEntitaPunto(Tela& tela, double x, double y, bool maniglie) {
    if (!maniglie)
        return;
    // The sign of `TipoPunto` is dropped here and the symbol is always asked for with a negative
    // code: 34 and -34 both pass -34. Codes 0 and 1 get the grip alone.
    const int codice = std::abs(StatoCAD.TipoPunto);
    if (codice != 0 && codice != 1) {
        PennaSfondo(tela);
        DisegnaSimboloPunto(PennaCopia, -codice, tela, x, y, StatoCAD.ScalaPunto);
    }
    Maniglia(tela, x, y);
}

void EvidenziaPuntoEntita(Tela& tela, int riga) {
    const InfoEntita& e = *StatoCAD.ListaEntita[riga];
    EvidenziaEntitaPunto(tela, e.X1, e.Y1, true);
}

void EvidenziaEntitaLinea(Tela& tela, int layer, double x1, double y1, double x2, double y2,
                          qint64 handle, bool maniglie) {
    SegmentoPunteggiato(tela, layer, x1, y1, x2, y2, handle);
    if (!maniglie)
        return;
    Maniglia(tela, x1, y1);
    Maniglia(tela, x2, y2);
    Maniglia(tela, (x1 + x2) / 2, (y1 + y2) / 2);
}

void EvidenziaEntitaArco(Tela& tela, int layer, double cx, double cy, double raggio, double inizio,
                         double fine, bool maniglie) {
    ArcoPunteggiato(tela, layer, cx, cy, raggio, inizio, fine);
    if (!maniglie)
        return;
    // The middle grip needs `fine` above `inizio`, as the arc adders store it: 3π/2 to 5π/2 gives
    // 2π, on the arc, while 3π/2 to π/2 would give π, on the opposite side.
    for (const double a : {inizio, fine, (inizio + fine) / 2})
        Maniglia(tela, cx + raggio * std::cos(a), cy + raggio * std::sin(a));
}

void EvidenziaEntitaCerchio(Tela& tela, int layer, double cx, double cy, double raggio,
                            bool maniglie) {
    PennaSfondo(tela);
    // `DisegnaCerchio` takes a circumference point rather than a radius, and measures the radius
    // back from it.
    DisegnaCerchio(PennaCopia, LineaPunteggiata, layer, cx, cy, 0, cx + raggio, cy,
                   StatoCAD.ColoreSfondo, tela, 0);
    if (!maniglie)
        return;
    Maniglia(tela, cx, cy);
    Maniglia(tela, cx + raggio, cy);
    Maniglia(tela, cx - raggio, cy);
    Maniglia(tela, cx, cy + raggio);
    Maniglia(tela, cx, cy - raggio);
}

void EvidenziaEntitaEllisse(Tela& tela, int layer, double cx, double cy, double assex, double assey,
                            double rapporto, double inizio, double fine, bool maniglie) {
    PennaSfondo(tela);
    DisegnaEllisse(PennaCopia, LineaPunteggiata, layer, cx, cy, 0, assex, assey, 0, rapporto,
                   inizio, fine, StatoCAD.ColoreSfondo, &tela);
    if (!maniglie)
        return;
    Maniglia(tela, cx, cy);
    // (`assex`, `assey`) is a semi-axis as a vector from the centre: its length is `a`, its
    // direction the rotation, and `a * rapporto` the other semi-axis.
    const double a = std::hypot(assex, assey);
    const double rotazione = CalcolaAngoloDirezione(0, 0, assex, assey);
    // Tested on the values as received, before `fine` is raised by a turn. A whole ellipse gets
    // grips at its four axis ends, an arc of one at its start, end and middle.
    const bool intera = inizio < TolleranzaGeometrica && fine > DuePi - TolleranzaGeometrica;
    if (fine < inizio)
        fine += DuePi;
    // These are ellipse parameters, not directions from the centre, so the middle grip halves the
    // parameter range and not the length of the arc. From 3π/2 to π/2, `fine` has become 5π/2 and
    // the middle is 2π.
    const auto parametri = intera ? std::vector<double>{0, Pi / 2, Pi, 3 * Pi / 2}
                                  : std::vector<double>{inizio, fine, (inizio + fine) / 2};
    for (const double t : parametri) {
        double x = 0, y = 0;
        CalcolaPuntoEllisse(x, y, a, a * rapporto, rotazione, cx, cy, t);
        Maniglia(tela, x, y);
    }
}

void EvidenziaEntitaTesto(Tela& tela, const InfoEntita& testo, bool maniglie) {
    tela.ColorePenna =
        testo.MarcaSelezione > 0 ? StatoCAD.ColoreSfondo : StatoCAD.ColoreEvidenziazione;
    tela.ColoreFonte = StatoCAD.ColoreEvidenziazione;
    DisegnaTestoMostrato(TestoMostrato(testo), static_cast<int>(testo.TipoLinea), true, testo.X1,
                         testo.Y1, testo.X2, testo.Y2, testo.Angolo1, &tela, 0, 0, testo.Fattore, 1,
                         InterlineaTesto(testo));
    // Put back even when no grip follows, so that a dotted style does not pass to whatever is
    // drawn next.
    tela.StilePenna = Qt::SolidLine;
    if (maniglie)
        Maniglia(tela, testo.X1, testo.Y1);
}

void EvidenziaEntitaPolilinea(Tela& tela, int riga, int marca, bool maniglie) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    const InfoEntita& testa = *lista[riga];
    const int layer = static_cast<int>(testa.Layer);
    // `Fattore` is rounded before the test: 0.4 counts as not rounded, 0.5 as rounded.
    const bool arrotondata = std::lround(testa.Fattore) != 0;
    for (const PezzoPolilinea& p : PezziPolilinea(riga, 'O', lista)) {
        if (p.Arco)
            ArcoPunteggiato(tela, layer, p.Cx, p.Cy, p.Raggio, p.Inizio, p.Fine);
        else
            SegmentoPunteggiato(tela, layer, p.Xa, p.Ya, p.Xb, p.Yb, testa.Handle);
    }
    // A second walk, after all the pieces are drawn, so that no later background stroke cuts
    // through a grip. The marks are written even without grips.
    PercorriLati(riga, 'O', lista, [&](InfoEntita& vertice) {
        if (arrotondata || vertice.MarcaSelezione != MarcaStira)
            vertice.MarcaSelezione = static_cast<qint16>(marca);
        if (maniglie)
            Maniglia(tela, vertice.X1, vertice.Y1);
    });
}

void EvidenziaEntitaTratteggio(Tela& tela, int riga, int marca) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    PennaSfondo(tela);
    DisegnaTratteggio(riga, TratteggioEvidenziato, 'H', tela, lista);
    PercorriLati(riga, 'H', lista, [&](InfoEntita& l) {
        // Unlike polyline vertices and area sides, a hatch side takes the new mark even if it held
        // `MarcaStira`. The mark is stored in 16 bits, so `marca` must fit in them.
        l.MarcaSelezione = static_cast<qint16>(marca);
        Maniglia(tela, l.X1, l.Y1);
        Maniglia(tela, l.X2, l.Y2);
    });
}

void EvidenziaEntitaComposta(Tela& tela, int riga, int marca, bool maniglie) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    InfoEntita& testa = *lista[riga];
    const int layer = static_cast<int>(testa.Layer);
    // The fill goes first, so that the sides and their grips lie over it; a head with line type -1
    // has its sides redrawn without a fill.
    if (testa.TipoLinea != -1) {
        PennaSfondo(tela);
        DisegnaTratteggio(riga, TratteggioEvidenziato, testa.Tipo, tela, lista);
    }
    // A side a stretch window holds keeps its mark, as a polyline vertex does.
    const auto lato = [&](InfoEntita& l) {
        if (l.MarcaSelezione != MarcaStira)
            l.MarcaSelezione = static_cast<qint16>(marca);
        // Sides are drawn with the head's layer and handle, not their own.
        SegmentoPunteggiato(tela, layer, l.X1, l.Y1, l.X2, l.Y2, testa.Handle);
        if (!maniglie)
            return;
        Maniglia(tela, l.X1, l.Y1);
        Maniglia(tela, l.X2, l.Y2);
    };
    PercorriLati(riga, testa.Tipo, lista, lato);
    // The inner borders of an 'R' entity hang from its head instead of following it in the list,
    // so the walk above does not reach them. Their records with role 'C' are the sides and get the
    // same treatment; the others are passed over.
    if (testa.Tipo == 'R' && testa.BordiInterni)
        for (auto& bordo : *testa.BordiInterni)
            if (bordo->Ruolo == 'C')
                lato(*bordo);
}
