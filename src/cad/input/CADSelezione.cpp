/*
 * Selects drawing entities by a pick or a window, and clears the selection again. A search puts
 * its window corners in order, walks the entity list and passes each candidate to the hit test for
 * its kind. The hit tests only answer yes or no; the marking, highlighting and part marks are
 * written by the search class into the shared list. Point style, view scale and snap modes are
 * read from the global state, so changing them changes what is hit. In window modes the tests rely
 * on X1 <= X2 and Y1 <= Y2, which the search ensures before it starts.
 */
#include "cad/input/CADSelezione.h"

#include "cad/kinds/CADBlocchi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniLinea.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGeometriaEllisse.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

// Clears positive marks on heads and on member records alike; zero and negative marks stay as they
// are.
void DeselezionaTutto(bool messaggio) {
    UI().CursoreAttesa(true);
    for (const auto& entita : StatoCAD.ListaEntita)
        if (entita->MarcaSelezione > 0)
            entita->MarcaSelezione = 0;
    UI().CursoreAttesa(false);
    // The message reads the counter, so it has to come before the reset below.
    if (messaggio)
        ScriviMessaggio(Traduci("Deselezionati") + ": " +
                        QString::number(StatoCAD.ContatoreSelezionati));
    StatoCAD.ContatoreSelezionati = 0;
    if (StatoCAD.ModoVisualizzazione == 1)
        RigeneraListaVisualizzazione();
    // The hook runs after marks and counter are cleared, so whatever it reads is already the empty
    // selection.
    StatoCAD.GancioSelezione();
    // The toolbar lists show again what they showed before the selection.
    for (int elenco : {ElencoBarraLayer, ElencoBarraTipoLinea, ElencoBarraColori}) {
        int& salvata = StatoCAD.PosizioniElenchiSalvate[elenco];
        // -100 means that no position was saved for that list. Writing it back afterwards makes a
        // second call leave the toolbar alone.
        if (salvata != -100)
            UI().MostraPosizioneElencoBarra(elenco, salvata);
        salvata = -100;
    }
}

// ---- Hit tests ---------------------------------------------------------------------------

namespace {

// Bits of StatoCAD.ModiOsnap. Besides snapping they widen picking: 256 lets a text be hit on its
// whole box, 512 lets a pick inside a boundary count.
constexpr int ModoTesto = 256;
constexpr int ModoTratteggioArea = 512;
// Width of one character in text heights, for the box of a text.
constexpr double LarghezzaCarattere = 0.8;

// The window (or the pick point in x1, y1) and the aperture, as the hit tests take them.
struct Finestra {
    // For a pick only X1, Y1 and Apertura matter; X2 and Y2 are carried along unread.
    double X1, Y1, X2, Y2, Apertura;
};

// Edges count as inside. With swapped corners nothing would ever be inside, hence the ordering
// done in CercaEntitaInPunto.
bool Dentro(double x, double y, const Finestra& f) {
    return x >= f.X1 && x <= f.X2 && y >= f.Y1 && y <= f.Y2;
}

// Two opposite corners are enough because both the square and the window are parallel to the axes.
// With a radius as lato it also tests a whole circle.
bool QuadratoDentro(double x, double y, double lato, const Finestra& f) {
    return Dentro(x - lato, y - lato, f) && Dentro(x + lato, y + lato, f);
}

// The four edges of the window, each a segment.
std::array<std::array<double, 4>, 4> Bordi(const Finestra& f) {
    return {{{f.X1, f.Y1, f.X2, f.Y1},
             {f.X2, f.Y1, f.X2, f.Y2},
             {f.X2, f.Y2, f.X1, f.Y2},
             {f.X1, f.Y2, f.X1, f.Y1}}};
}

// A segment lying wholly inside the window cuts no edge and gives false, so callers combine this
// with their own inside test.
bool SegmentoTagliaBordi(double xa, double ya, double xb, double yb, const Finestra& f) {
    for (const auto& b : Bordi(f))
        if (ControllaIntersezioneSegmenti(xa, ya, xb, yb, b[0], b[1], b[2], b[3]))
            return true;
    return false;
}

bool CerchioTagliaBordi(double cx, double cy, double raggio, const Finestra& f) {
    for (const auto& b : Bordi(f))
        if (ControllaIntersezioneSegmentoCerchio(cx, cy, raggio, b[0], b[1], b[2], b[3]) > 0)
            return true;
    return false;
}

bool ArcoTagliaBordi(double cx, double cy, double raggio, double inizio, double fine,
                     const Finestra& f) {
    for (const auto& b : Bordi(f))
        if (ControllaIntersezioneSegmentoArco(cx, cy, raggio, inizio, fine, b[0], b[1], b[2],
                                              b[3]) > 0)
            return true;
    return false;
}

// Mode 3 adds `taglia` to what mode 2 found.
template <class Taglia> bool FinestraOIncrocio(int modo, bool dentro, Taglia taglia) {
    // The cutting test is passed as a callable so that it runs only for a crossing window whose
    // inside test failed.
    return dentro || (modo == SelezioneIntersezione && taglia());
}

// Returns the horizontal distance from the pick and writes the vertical one to dy. Both are
// absolute, so the symbol tests treat the four quadrants alike.
double ScartoPick(double x, double y, const Finestra& f, double& dy) {
    dy = std::abs(f.Y1 - y);
    return std::abs(f.X1 - x);
}

} // namespace

bool ControllaSimboloPunto(int modo, double x, double y, double x1, double y1, double x2, double y2,
                           double apertura) {
    const Finestra f{x1, y1, x2, y2, apertura};
    // The pick area is a square of side twice the aperture, not a circle: with aperture 2 an
    // offset of (2, 2) still hits.
    if (modo == SelezionePunto)
        return std::abs(x1 - x) <= apertura && std::abs(y1 - y) <= apertura;
    return Dentro(x, y, f);
}

bool ControllaSimboloCroce(int modo, double x, double y, double x1, double y1, double x2, double y2,
                           double apertura, double s) {
    const Finestra f{x1, y1, x2, y2, apertura};
    if (modo == SelezionePunto) {
        double dy = 0;
        const double dx = ScartoPick(x, y, f, dy);
        // Two thin bars, one for each stroke, widened by the aperture. With s = 5 and aperture 1
        // an offset of (6, 0.5) hits the horizontal stroke, while (3, 3) falls between the strokes
        // and misses.
        return (dx <= apertura + s && dy <= apertura) || (dx <= apertura && dy <= apertura + s);
    }
    return FinestraOIncrocio(modo, QuadratoDentro(x, y, s + apertura, f), [&] {
        return SegmentoTagliaBordi(x - s, y, x + s, y, f) ||
               SegmentoTagliaBordi(x, y - s, x, y + s, f);
    });
}

bool ControllaSimboloX(int modo, double x, double y, double x1, double y1, double x2, double y2,
                       double apertura, double s) {
    const Finestra f{x1, y1, x2, y2, apertura};
    // s is the arm length along the diagonal, so its reach on each axis is s times cos 45 degrees:
    // s = 10 gives about 7.07.
    const double braccio = s * std::cos(std::numbers::pi / 4);
    const double l = apertura + braccio;
    if (modo == SelezionePunto) {
        double dy = 0;
        const double dx = ScartoPick(x, y, f, dy);
        // On a diagonal dx equals dy, so their difference tells how far the pick strays from the
        // stroke. With aperture 1 an offset of (4, 4.5) hits and (4, 6) misses.
        return dx <= l && dy <= l && std::abs(dx - dy) <= apertura;
    }
    return FinestraOIncrocio(modo, QuadratoDentro(x, y, l, f), [&] {
        return SegmentoTagliaBordi(x - braccio, y - braccio, x + braccio, y + braccio, f) ||
               SegmentoTagliaBordi(x - braccio, y + braccio, x + braccio, y - braccio, f);
    });
}

bool ControllaSimboloTacca(int modo, double x, double y, double x1, double y1, double x2, double y2,
                           double apertura, double s) {
    if (modo == SelezionePunto) {
        // The mark rises from the point and has no lower half, so the sign of the distance is
        // kept. With s = 5 and aperture 1 a pick from 0 to 6 above the point hits, one below it
        // misses.
        const double sopra = y1 - y;
        return std::abs(x1 - x) <= apertura && sopra >= 0 && sopra <= apertura + s;
    }
    const bool dentro = x >= x1 && x <= x2 && y >= y1 && y + s + apertura <= y2;
    return FinestraOIncrocio(modo, dentro, [&] {
        // The stroke is vertical, so only the bottom and top edges of the window are tried.
        return ControllaIntersezioneSegmenti(x, y, x, y + s, x1, y1, x2, y1) ||
               ControllaIntersezioneSegmenti(x, y, x, y + s, x1, y2, x2, y2);
    });
}

bool ControllaSimboloCerchio(int modo, double x, double y, double x1, double y1, double x2,
                             double y2, double apertura, double raggio) {
    return ControllaSelezioneCerchio(modo, x, y, raggio, x1, y1, x2, y2, apertura);
}

bool ControllaSimboloQuadrato(int modo, double x, double y, double x1, double y1, double x2,
                              double y2, double apertura, double s) {
    const Finestra f{x1, y1, x2, y2, apertura};
    if (modo == SelezionePunto) {
        double dy = 0;
        const double dx = ScartoPick(x, y, f, dy);
        // Only the outline can be picked: one distance must be close to s while the other stays
        // within the side. With s = 5 and aperture 1 an offset of (3, 5.5) hits, the centre (0, 0)
        // misses.
        return (dx <= s + apertura && std::abs(dy - s) <= apertura) ||
               (std::abs(dx - s) <= apertura && dy <= s + apertura);
    }
    return FinestraOIncrocio(modo, QuadratoDentro(x, y, s, f), [&] {
        return SegmentoTagliaBordi(x - s, y - s, x + s, y - s, f) ||
               SegmentoTagliaBordi(x + s, y - s, x + s, y + s, f) ||
               SegmentoTagliaBordi(x + s, y + s, x - s, y + s, f) ||
               SegmentoTagliaBordi(x - s, y + s, x - s, y - s, f);
    });
}

namespace {

// The point size in drawing units: a positive size is in pixels.
double ScalaSimboloPunto() {
    // ScalaVista turns pixels into drawing units, so a positive size keeps its look on screen at
    // any zoom. A size of 8 at scale 0.25 gives 2 units; a size of -3 gives 3 units at every
    // scale.
    return StatoCAD.ScalaPunto > 0 ? StatoCAD.ScalaPunto * StatoCAD.ScalaVista
                                   : std::abs(StatoCAD.ScalaPunto);
}

} // namespace

// Types 0 and 1 without a frame have no extent. Type 33 has a frame, so it does get the full size.
double DimensioneSimboloPunto() {
    const int simbolo = std::abs(StatoCAD.TipoPunto);
    return simbolo == 0 || simbolo == 1 ? 0 : ScalaSimboloPunto();
}

bool ControllaSelezionePunto(int modo, double x, double y, double x1, double y1, double x2,
                             double y2, double apertura) {
    const int codice = std::abs(StatoCAD.TipoPunto);
    // The low five bits choose the mark and the bits above them the frame, 1 for a circle and 2
    // for a square, which may be combined. Type 67 is 2 * 32 + 3: base 3, a cross, in frame 2, a
    // square.
    const int base = codice & 31;
    const int cornice = codice >> 5;
    // Types outside the known marks, and the bare types 0 and 1, are tested as a plain point, so
    // such an entity can still be selected.
    if (codice > 100 || base > 4 || (cornice == 0 && base < 2))
        return ControllaSimboloPunto(modo, x, y, x1, y1, x2, y2, apertura);
    const double s = ScalaSimboloPunto();
    // A plus or a cross sits in a frame of half the size; the other marks in a full one.
    const double lato = (base == 2 || base == 3) ? s / 2 : s;
    // The symbol tests share one parameter order with the size last, which lets a single lambda
    // serve them all. A new symbol test has to keep that order.
    const auto provato = [&](auto controlla, double dimensione) {
        return controlla(modo, x, y, x1, y1, x2, y2, apertura, dimensione);
    };
    // Frame and mark are separate ways to a hit: a frame that fails still leaves the mark to be
    // tried.
    if ((cornice & 1) && provato(ControllaSimboloCerchio, lato))
        return true;
    if ((cornice & 2) && provato(ControllaSimboloQuadrato, lato))
        return true;
    switch (base) {
    case 2:
        return provato(ControllaSimboloCroce, s);
    case 3:
        return provato(ControllaSimboloX, s);
    case 4:
        return provato(ControllaSimboloTacca, s);
    case 0:
        return ControllaSimboloPunto(modo, x, y, x1, y1, x2, y2, apertura);
    // Base 1 ends here: it has no mark of its own, so once its frame has failed there is nothing
    // left to hit.
    default:
        return false;
    }
}

bool ControllaSelezioneLinea(int modo, double xa, double ya, double xb, double yb, double x1,
                             double y1, double x2, double y2, double apertura) {
    if (modo == SelezionePunto) {
        // CalcolaDistanzaPuntoRetta measures to the endless line, so picks beyond the ends have to
        // be turned away first. For a side from (0, 0) to (10, 0) with aperture 1, a pick at (15,
        // 0) lies on the line but fails here.
        if (x1 < std::min(xa, xb) - apertura || x1 > std::max(xa, xb) + apertura ||
            y1 < std::min(ya, yb) - apertura || y1 > std::max(ya, yb) + apertura)
            return false;
        return CalcolaDistanzaPuntoRetta(x1, y1, xa, ya, xb, yb) <= apertura;
    }
    const Finestra f{x1, y1, x2, y2, apertura};
    return FinestraOIncrocio(modo, Dentro(xa, ya, f) && Dentro(xb, yb, f),
                             [&] { return SegmentoTagliaBordi(xa, ya, xb, yb, f); });
}

bool ControllaSelezioneCerchio(int modo, double cx, double cy, double raggio, double x1, double y1,
                               double x2, double y2, double apertura) {
    // Only the rim counts, not the disc: radius 10 with aperture 2 accepts distances from 8 to 12
    // from the centre.
    if (modo == SelezionePunto)
        return std::abs(CalcolaDistanza2D(cx, cy, x1, y1) - raggio) <= apertura;
    const Finestra f{x1, y1, x2, y2, apertura};
    return FinestraOIncrocio(modo, QuadratoDentro(cx, cy, raggio, f),
                             [&] { return CerchioTagliaBordi(cx, cy, raggio, f); });
}

bool ControllaSelezioneArco(int modo, double cx, double cy, double inizio, double fine,
                            double raggio, double x1, double y1, double x2, double y2,
                            double apertura) {
    if (modo == SelezionePunto) {
        if (std::abs(CalcolaDistanza2D(cx, cy, x1, y1) - raggio) > apertura)
            return false;
        // atan2 gives angles from -pi to pi, while the arc is compared from inizio upwards, so the
        // direction is first brought into 0 to a full turn.
        double direzione = std::atan2(y1 - cy, x1 - cx);
        if (direzione < 0)
            direzione += DuePi;
        // An arc through the zero direction has an end beyond a full turn. From 350 to 370
        // degrees, a pick at 5 degrees becomes 365 and falls within. The end must not be smaller
        // than the start, or no direction could satisfy both limits.
        if (direzione < inizio)
            direzione += DuePi;
        return direzione >= inizio && direzione <= fine;
    }
    const Finestra f{x1, y1, x2, y2, apertura};
    const double medio = (inizio + fine) / 2;
    bool dentro = true;
    // The ends, the middle and the two quarter points stand for the arc: all five must be inside
    // the window. From 0 to 180 degrees they lie at 0, 180, 90, 45 and 135.
    for (const double a : {inizio, fine, medio, (inizio + medio) / 2, (medio + fine) / 2})
        dentro = dentro && Dentro(cx + raggio * std::cos(a), cy + raggio * std::sin(a), f);
    return FinestraOIncrocio(modo, dentro,
                             [&] { return ArcoTagliaBordi(cx, cy, raggio, inizio, fine, f); });
}

namespace {

// The parameters of an elliptical arc as the tests take them: a whole ellipse stops just short
// of a full turn, any other arc has both brought into one turn.
void ParametriEllisse(double& inizio, double& fine) {
    if (inizio < TolleranzaGeometrica && fine > DuePi - TolleranzaGeometrica) {
        // Returning here leaves the start as it came and keeps the end above it, so the two are
        // never brought into one turn separately.
        fine = DuePi - 2 * TolleranzaGeometrica;
        return;
    }
    inizio = NormalizzaAngolo(inizio);
    fine = NormalizzaAngolo(fine);
}

} // namespace

bool ControllaSelezioneEllisse(int modo, double cx, double cy, double assex, double assey,
                               double rapporto, double inizio, double fine, double x1, double y1,
                               double x2, double y2, double apertura) {
    ParametriEllisse(inizio, fine);
    if (modo == SelezionePunto)
        return ControllaPuntoSuEllisse(cx, cy, assex, assey, rapporto, inizio, fine, x1, y1,
                                       apertura);
    const Finestra f{x1, y1, x2, y2, apertura};
    const double a = std::hypot(assex, assey);
    const double rotazione = CalcolaAngoloDirezione(0, 0, assex, assey);
    // The five points run along the arc: an arc through parameter 0 ends a turn later.
    const double termine = fine <= inizio ? fine + DuePi : fine;
    // With parameters from 300 to 60 degrees termine is 420, so the middle falls at 360 and the
    // quarters at 330 and 390, all on the arc. Averaging 300 and 60 directly would give 180, on
    // the opposite side.
    const double medio = (inizio + termine) / 2;
    bool dentro = true;
    for (const double t : {inizio, termine, medio, (inizio + medio) / 2, (medio + termine) / 2}) {
        double x = 0, y = 0;
        CalcolaPuntoEllisse(x, y, a, a * rapporto, rotazione, cx, cy, t);
        dentro = dentro && Dentro(x, y, f);
    }
    return FinestraOIncrocio(modo, dentro, [&] {
        for (const auto& b : Bordi(f)) {
            double ix = 0, iy = 0, jx = 0, jy = 0;
            // The intersection points are discarded; only a count above zero matters. The
            // parameters passed are inizio and fine within one turn, not termine.
            if (CalcolaIntersezioneLineaEllisse(ix, iy, jx, cx, cy, assex, assey, rapporto, inizio,
                                                fine, b[0], b[1], b[2], b[3], jy, true) > 0)
                return true;
        }
        return false;
    });
}

namespace {

// 1 when the ray from the pick towards east crosses the side. A side counts for the end
// above the ray only, so a ray through a vertex crosses the two sides meeting there once
// in all, and horizontal sides never.
int IncrocioRaggio(double px, double py, double xa, double ya, double xb, double yb) {
    // Past this test the ends lie on different sides of the ray, so yb - ya cannot be zero in the
    // division below.
    if ((ya > py) == (yb > py))
        return 0;
    // For a side from (0, 0) to (4, 4) and a pick at height 2 the crossing is at x = 2: a pick at
    // x = 1 counts it, one at x = 3 does not. A pick exactly on the side counts as well.
    const double x = xa + (py - ya) * (xb - xa) / (yb - ya);
    return x >= px ? 1 : 0;
}

bool ControllaPezzo(int modo, const PezzoPolilinea& p, const Finestra& f) {
    // A window judges every piece, arcs too, by its two ends.
    if (p.Arco && modo != SelezioneFinestra)
        return ControllaSelezioneArco(modo, p.Cx, p.Cy, p.Inizio, p.Fine, p.Raggio, f.X1, f.Y1,
                                      f.X2, f.Y2, f.Apertura);
    return ControllaSelezioneLinea(modo, p.Xa, p.Ya, p.Xb, p.Yb, f.X1, f.Y1, f.X2, f.Y2,
                                   f.Apertura);
}

// Every side passes the line test (mode 2) or one does (modes 1 and 3); a boundary without
// sides passes none.
bool ControllaLati(int modo, int riga, char tipo, const Finestra& f, const ListaInfoEntita& lista) {
    int lati = 0, passati = 0;
    PercorriLati(riga, tipo, lista, [&](const InfoEntita& l) {
        ++lati;
        if (ControllaSelezioneLinea(modo, l.X1, l.Y1, l.X2, l.Y2, f.X1, f.Y1, f.X2, f.Y2,
                                    f.Apertura))
            ++passati;
    });
    // Without the check on lati, a boundary with no sides would pass a window, since 0 equals 0.
    return modo == SelezioneFinestra ? lati > 0 && passati == lati : passati > 0;
}

} // namespace

bool ControllaSelezionePolilinea(int modo, int riga, char tipo, double x1, double y1, double x2,
                                 double y2, double apertura, const ListaInfoEntita& lista) {
    const Finestra f{x1, y1, x2, y2, apertura};
    const std::vector<PezzoPolilinea> pezzi = PezziPolilinea(riga, tipo, lista);
    // all_of is true for an empty range, so a polyline without pieces would otherwise be selected
    // by any window.
    if (pezzi.empty())
        return false;
    const auto passa = [&](const PezzoPolilinea& p) { return ControllaPezzo(modo, p, f); };
    if (modo == SelezioneFinestra)
        return std::all_of(pezzi.begin(), pezzi.end(), passa);
    return std::any_of(pezzi.begin(), pezzi.end(), passa);
}

bool ControllaInternoContorno(int modo, int riga, char tipo, double x1, double y1, double x2,
                              double y2, double apertura, const ListaInfoEntita& lista) {
    const Finestra f{x1, y1, x2, y2, apertura};
    if (modo == SelezionePunto) {
        int incroci = 0;
        const auto conta = [&](const InfoEntita& l) {
            incroci += IncrocioRaggio(x1, y1, l.X1, l.Y1, l.X2, l.Y2);
        };
        // A pick is inside when the ray crosses the boundary an odd number of times, whatever its
        // shape or winding.
        PercorriLati(riga, tipo, lista, conta);
        const InfoEntita& testa = *lista[riga];
        // Inner borders go into the same count as the outer sides. A pick in a hole may cross the
        // hole once and the outer boundary once: 2 is even, so the hole is outside. Only records
        // with role 'C' are sides to be counted.
        if (testa.Tipo == 'R' && testa.BordiInterni && testa.BordiInterni->size() > 1)
            for (const auto& bordo : *testa.BordiInterni)
                if (bordo->Ruolo == 'C')
                    conta(*bordo);
        return incroci % 2 == 1;
    }
    int estremi = 0, dentro = 0;
    PercorriLati(riga, tipo, lista, [&](const InfoEntita& l) {
        estremi += 2;
        dentro += (Dentro(l.X1, l.Y1, f) ? 1 : 0) + (Dentro(l.X2, l.Y2, f) ? 1 : 0);
    });
    // With no ends counted, dentro and estremi would both be 0 and the boundary would pass as
    // wholly inside.
    if (estremi == 0)
        return false;
    // A window needs every side end inside; a crossing window is content with one. Sides that
    // merely cut across the window are not seen here but by ControllaLati.
    return dentro == estremi || (modo == SelezioneIntersezione && dentro > 0);
}

bool ControllaSelezioneComposta(int modo, char tipo, int riga, double x1, double y1, double x2,
                                double y2, double apertura, const ListaInfoEntita& lista) {
    // A pick inside the area counts only while the hatch bit of ModiOsnap is set; windows always
    // use this test.
    const bool internoAmmesso =
        modo != SelezionePunto || (StatoCAD.ModiOsnap & ModoTratteggioArea) != 0;
    const bool interno = internoAmmesso && ControllaInternoContorno(modo, riga, tipo, x1, y1, x2,
                                                                    y2, apertura, lista);
    // For 'H' the inside test is the final word and its sides are never tried. The other kinds
    // fall through to their sides when it fails.
    if (tipo == 'H' || interno)
        return interno;
    return ControllaLati(modo, riga, tipo, Finestra{x1, y1, x2, y2, apertura}, lista);
}

bool ControllaSelezioneTesto(int modo, const QString& testo, double x, double y, double altezza,
                             double rotazione, double x1, double y1, double x2, double y2,
                             double apertura) {
    // The insertion point is enough in every mode, even when the rest of the text lies outside the
    // window.
    if (ControllaSimboloPunto(modo, x, y, x1, y1, x2, y2, apertura))
        return true;
    // Without the text bit only the insertion point can be hit, by window as well as by pick.
    if ((StatoCAD.ModiOsnap & ModoTesto) == 0)
        return false;
    // Only the first line gives the width of the box. "ABCDE\nXY" at height 10 counts 5
    // characters, so the box is 5 * 10 * 0.8 = 40 long.
    const qsizetype a_capo = testo.indexOf('\n');
    const double caratteri = static_cast<double>(a_capo < 0 ? testo.size() : a_capo);
    const double su = rotazione + std::numbers::pi / 2;
    const double ax = x, ay = y;
    // The corners turn with the text: a is the insertion point, b lies one height above it, c at
    // the end of the baseline and d above c.
    const double bx = ax + altezza * std::cos(su), by = ay + altezza * std::sin(su);
    const double lunghezza = caratteri * altezza * LarghezzaCarattere;
    const double cx = ax + lunghezza * std::cos(rotazione),
                 cy = ay + lunghezza * std::sin(rotazione);
    const double dx = cx + altezza * std::cos(su), dy = cy + altezza * std::sin(su);
    const double lati[4][4] = {
        {ax, ay, bx, by}, {ax, ay, cx, cy}, {cx, cy, dx, dy}, {dx, dy, bx, by}};
    // Box and pick use the same odd count of crossings as a boundary, which works at any rotation;
    // the aperture plays no part.
    if (modo == SelezionePunto) {
        int incroci = 0;
        for (const auto& l : lati)
            incroci += IncrocioRaggio(x1, y1, l[0], l[1], l[2], l[3]);
        return incroci % 2 == 1;
    }
    const Finestra f{x1, y1, x2, y2, apertura};
    const bool dentro = Dentro(std::min({ax, bx, cx, dx}), std::min({ay, by, cy, dy}), f) &&
                        Dentro(std::max({ax, bx, cx, dx}), std::max({ay, by, cy, dy}), f);
    return FinestraOIncrocio(modo, dentro, [&] {
        for (const auto& l : lati)
            if (SegmentoTagliaBordi(l[0], l[1], l[2], l[3], f))
                return true;
        return false;
    });
}

namespace {

// The hit test of the entity whose head is at `riga` of `lista`, by its kind; inserts
// excepted.
bool ControllaEntita(int modo, const ListaInfoEntita& lista, int riga, const Finestra& f) {
    const InfoEntita& e = *lista[riga];
    const double x1 = f.X1, y1 = f.Y1, x2 = f.X2, y2 = f.Y2, ap = f.Apertura;
    switch (e.Tipo) {
    case 'P':
        return ControllaSelezionePunto(modo, e.X1, e.Y1, x1, y1, x2, y2, ap);
    case 'L':
        return ControllaSelezioneLinea(modo, e.X1, e.Y1, e.X2, e.Y2, x1, y1, x2, y2, ap);
    case 'A':
        return ControllaSelezioneArco(modo, e.X1, e.Y1, e.Angolo1, e.Angolo2, e.Misura, x1, y1, x2,
                                      y2, ap);
    case 'C':
        return ControllaSelezioneCerchio(modo, e.X1, e.Y1, e.Misura, x1, y1, x2, y2, ap);
    case 'E':
        return ControllaSelezioneEllisse(modo, e.X1, e.Y1, e.X2, e.Y2, e.Misura, e.Angolo1,
                                         e.Angolo2, x1, y1, x2, y2, ap);
    case 'T':
        return ControllaSelezioneTesto(modo, e.Testo, e.X1, e.Y1, e.Misura, e.Angolo1, x1, y1, x2,
                                       y2, ap);
    case 'O':
        return ControllaSelezionePolilinea(modo, riga, 'O', x1, y1, x2, y2, ap, lista);
    case 'H':
    case 'R':
    case 'F':
        return ControllaSelezioneComposta(modo, e.Tipo, riga, x1, y1, x2, y2, ap, lista);
    default:
        return false;
    }
}

} // namespace

bool ControllaSelezioneBlocco(int modo, const QString& nome, double x, double y, double z,
                              double scalaX, double scalaY, double scalaZ, double rotazione,
                              double x1, double y1, double x2, double y2, double apertura) {
    const Finestra f{x1, y1, x2, y2, apertura};
    // An empty definition has no member to hit, so a window judges the insertion point instead. A
    // pick gets false, as EsaminaInserimento has already tried that point.
    if (DefinizioneBloccoVuota(nome))
        return modo != SelezionePunto && Dentro(x, y, f);
    const PiazzamentoBlocco piazzamento{x, y, z, scalaX, scalaY, scalaZ, rotazione};
    return PercorriBloccoPiazzato(nome, piazzamento, [&](const ListaInfoEntita& entita) {
        // Each visited list starts with the head of one member, hence row 0. Hatches and inserts
        // are passed over as members, so they never cause a hit by themselves.
        const char tipo = entita.front()->Tipo;
        return tipo != 'H' && tipo != 'K' && ControllaEntita(modo, entita, 0, f);
    });
}

// ---- Search ---------------------------------------------------------------------------------

namespace {

constexpr char TipiRicercabili[] = "PLACEOTHRFK";

// One run of a search. It holds references to the global entity list and the screen canvas, so
// marks and highlights take effect as the walk goes on, and it is meant for a single call of
// Esegui.
class RicercaEntita {
  public:
    RicercaEntita(int modo, int marca, int marcaParte, const Finestra& finestra,
                  const QString& tipi, const QString& stati, int gruppo)
        : Modo(modo), Marca(static_cast<qint16>(marca)),
          MarcaParte(static_cast<qint16>(marcaParte)), F(finestra), Tipi(tipi), Stati(stati),
          Gruppo(gruppo), Lista(StatoCAD.ListaEntita), T(TelaSchermo()) {}

    int Esegui() {
        // Rows are walked in list order and a pick stops at the first one that ends it; a window
        // goes through the whole list. Esamina comes before the mode check because its marking is
        // needed in both cases.
        for (int riga = 0; riga < static_cast<int>(Lista.size()); ++riga)
            if (Candidata(*Lista[riga]) && Esamina(riga) && Modo == SelezionePunto)
                break;
        return Marcati;
    }

  private:
    bool Candidata(const InfoEntita& e) const {
        // Only visible heads are candidates. Member records, with another role, are reached
        // through their head.
        if (e.Nascosto != 0 || e.Ruolo != 'E')
            return false;
        // An empty list of states admits every state, whereas for kinds the wildcard is "*" and an
        // empty list admits none.
        if (!Stati.isEmpty() && !Stati.contains(QChar::fromLatin1(e.Stato)))
            return false;
        if (Tipi != "*" && !Tipi.contains(QChar::fromLatin1(e.Tipo)))
            return false;
        // strchr also finds the closing zero of the string, so a kind of 0 would pass without the
        // first check.
        return e.Tipo != 0 && std::strchr(TipiRicercabili, e.Tipo);
    }

    // True when the walk of a pick ends here.
    bool Esamina(int riga) {
        if (Lista[riga]->Tipo == 'K')
            return EsaminaInserimento(riga);
        InfoEntita& e = *Lista[riga];
        const bool passa = ControllaEntita(Modo, Lista, riga, F);
        // An entity already marked does not end a pick: the walk goes on, so picking the same
        // place again can reach another entity lying there.
        const bool nuova = passa && e.MarcaSelezione == 0;
        if (nuova)
            MarcaEntita(riga);
        if (Modo != SelezionePunto)
            ScriviParti(riga, passa);
        return nuova;
    }

    void MarcaEntita(int riga) {
        InfoEntita& e = *Lista[riga];
        e.MarcaSelezione = Marca;
        ++Marcati;
        // A line keeps in Misura and Fattore which of its ends the window holds. For a window from
        // (0, 0) to (10, 10), a line from (5, 5) to (20, 5) gets 1 and 0. A pick leaves both
        // fields untouched.
        if (e.Tipo == 'L' && Modo != SelezionePunto) {
            e.Misura = Dentro(e.X1, e.Y1, F) ? 1.0 : 0.0;
            e.Fattore = Dentro(e.X2, e.Y2, F) ? 1.0 : 0.0;
        }
        // Not every kind needs to have a highlighter; without one the entity is marked but not
        // drawn here.
        if (const auto evidenzia = RisposteDelTipo(e.Tipo).Evidenzia)
            evidenzia(T, riga);
        ApplicaGruppo(e.Gruppo);
    }

    // What the stretch and others read of an entity a window reached, whether it was marked
    // now or before: the vertices and sides inside the window take the part mark; a hatch
    // tells which side ends the window holds, one outside the window none.
    void ScriviParti(int riga, bool passa) {
        const char tipo = Lista[riga]->Tipo;
        if (passa && (tipo == 'O' || tipo == 'R' || tipo == 'F'))
            PercorriLati(riga, tipo, Lista, [&](InfoEntita& l) {
                if (Dentro(l.X1, l.Y1, F))
                    l.MarcaSelezione = MarcaParte;
            });
        if (tipo != 'H')
            return;
        // The sides are written even when the hatch fails, so values from an earlier window do not
        // remain.
        PercorriLati(riga, 'H', Lista, [&](InfoEntita& lato) {
            lato.Misura = passa && Dentro(lato.X1, lato.Y1, F) ? 1.0 : 0.0;
            lato.Fattore = passa && Dentro(lato.X2, lato.Y2, F) ? 1.0 : 0.0;
        });
    }

    void ApplicaGruppo(qint32 gruppo) {
        if (Gruppo == 0 || gruppo == 0)
            return;
        // Members are taken by group number alone, with no test of kind, state or position, and
        // each adds to the count. When the walk later meets one it finds the mark set and does not
        // count it again.
        for (const auto& r : Lista)
            if (r->Gruppo == gruppo && r->MarcaSelezione == 0) {
                r->MarcaSelezione = Marca;
                ++Marcati;
            }
    }

    bool EsaminaInserimento(int riga) {
        InfoEntita& ins = *Lista[riga];
        bool passa = false;
        // A pick on the insertion point counts as a hit on the insert, using the current point
        // symbol as its target.
        if (Modo == SelezionePunto)
            passa =
                ControllaSelezionePunto(Modo, ins.X1, ins.Y1, F.X1, F.Y1, F.X2, F.Y2, F.Apertura);
        // The window judges the members wholly inside even while crossing.
        const int modoBlocco = Modo == SelezionePunto ? Modo : SelezioneFinestra;
        passa = passa || ControllaSelezioneBlocco(modoBlocco, ins.Testo, ins.X1, ins.Y1, ins.Z1,
                                                  ins.X2, ins.Y2, ins.Z2, ins.Angolo1, F.X1, F.Y1,
                                                  F.X2, F.Y2, F.Apertura);
        bool attributoNuovo = false;
        // The attributes of an insert are the text records of role 'C' directly after its head;
        // the first record of another sort ends them. They are tested with the real mode, so a
        // crossing window may take one it merely cuts.
        for (int r = riga + 1;
             r < static_cast<int>(Lista.size()) && Lista[r]->Ruolo == 'C' && Lista[r]->Tipo == 'T';
             ++r) {
            InfoEntita& a = *Lista[r];
            if (a.MarcaSelezione == 0 &&
                ControllaSelezioneTesto(Modo, a.Testo, a.X1, a.Y1, a.Misura, a.Angolo1, F.X1, F.Y1,
                                        F.X2, F.Y2, F.Apertura)) {
                a.MarcaSelezione = MarcaParte;
                EvidenziaEntitaTesto(T, a, true);
                attributoNuovo = true;
            }
        }
        // While stretching, an attribute can be taken without its insert: the head stays unmarked,
        // and the insert adds 1 however many attributes were caught.
        if (attributoNuovo && StatoComando.Comando == ComandoStira) {
            ++Marcati;
            return true;
        }
        if ((passa || attributoNuovo) && ins.MarcaSelezione == 0)
            MarcaInserimento(riga);
        // An insert that passes ends a pick even if it was already marked; in that case nothing is
        // added to the count.
        return passa || attributoNuovo;
    }

    void MarcaInserimento(int riga) {
        InfoEntita& ins = *Lista[riga];
        // The mark is set before drawing because DisegnaBlocco receives it as an argument.
        ins.MarcaSelezione = Marca;
        ++Marcati;
        EvidenziaEntitaPunto(T, ins.X1, ins.Y1, true);
        DisegnaBlocco(ins.Testo, static_cast<int>(ins.Layer), static_cast<int>(ins.Colore),
                      PiazzamentoDi(ins), ins.MarcaSelezione, ins.Stato, 0, 0, &T, ins.Handle);
        ApplicaGruppo(ins.Gruppo);
        // The attributes follow their insert into the selection with the part mark. Those marked
        // earlier keep their mark, and none adds to the count.
        for (int r = riga + 1;
             r < static_cast<int>(Lista.size()) && Lista[r]->Ruolo == 'C' && Lista[r]->Tipo == 'T';
             ++r)
            if (Lista[r]->MarcaSelezione == 0)
                Lista[r]->MarcaSelezione = MarcaParte;
    }

    const int Modo;
    const qint16 Marca, MarcaParte;
    const Finestra F;
    const QString Tipi, Stati;
    const int Gruppo;
    ListaInfoEntita& Lista;
    Tela& T;
    int Marcati = 0;
};

} // namespace

// Returns how many marks were counted and does not itself add them to ContatoreSelezionati.
int CercaEntitaInPunto(int modo, int marca, int marcaParte, double x1, double y1, double x2,
                       double y2, const QString& tipi, const QString& stati, int gruppo) {
    // The pick aperture is 4 pixels in drawing units: at scale 0.5 that is 2 units.
    Finestra f{x1, y1, x2, y2, 4 * StatoCAD.ScalaVista};
    if (modo != SelezionePunto) {
        modo = SelezioneFinestra;
        // The direction of the drag chooses the window, whatever window mode was passed. From (10,
        // 8) to (2, 3) it runs leftwards, so it is a crossing window and becomes (2, 3) to (10,
        // 8). The vertical direction has no influence.
        if (f.X1 > f.X2) {
            modo = SelezioneIntersezione;
            std::swap(f.X1, f.X2);
        }
        if (f.Y1 > f.Y2)
            std::swap(f.Y1, f.Y2);
        // Windows are exact: the symbol tests add the aperture to their sizes, and a value left
        // here would shrink what fits inside.
        f.Apertura = 0;
    }
    UI().CursoreAttesa(true);
    const int marcati = RicercaEntita(modo, marca, marcaParte, f, tipi, stati, gruppo).Esegui();
    // The highlights have been drawn on the screen canvas, which is released before the drawing
    // area is refreshed.
    TelaSchermo().Rilascia();
    UI().AggiornaAreaDisegno();
    UI().CursoreAttesa(false);
    if (StatoCAD.ModoVisualizzazione == 1 && marcati > 0) {
        if (modo == SelezionePunto)
            RigeneraListaVisualizzazione();
        else
            RigeneraDisegno(true);
    }
    // The hook runs even when nothing was marked, and after any regeneration.
    StatoCAD.GancioSelezione();
    return marcati;
}
