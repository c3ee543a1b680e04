/*
 * Draws straight segments with a line type, either solid, dotted or as a repeated pattern of dots,
 * gaps, strokes and crosses, in world coordinates that are converted to pixels on the way out.
 * DisegnaLineaTipo starts the pattern afresh on each segment, while IniziaTrattoTipoLinea and then
 * DisegnaTrattoTipoLinea, called for one segment after another, carry it on round the corners of a
 * chain. Screen pieces go out through DisegnaSegmentoSchermo with both ends given; on a print
 * target they continue from the pen position, so the order of moves and lines matters there. The
 * last functions convert between stored line types, list positions and the rows the drawing
 * functions take.
 */
#include "foundation/CADTipoLinea.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// Values of ElementoTipoLinea::Tipo; an element of another kind draws nothing but still takes up
// its length.
constexpr int TipoPuntoLinea = 0;
constexpr int TipoSpazio = 1;
constexpr int TipoTratto = 2;
constexpr int TipoCroce = 3;
// Negative line types that stand for no row of ListaTipiLinea; -1 is taken too, and means the
// layer's own row.
constexpr int LineaPunteggiata = -3;
constexpr int LineaPiena = -2;

struct PuntoTratto {
    double X, Y;
};

// The pattern to draw with; none when the row is missing or has no elements.
const InfoTipoLinea* ModelloTipoLinea(int tipoLinea, int layer) {
    // The layer's value is already a row, so it is used without an offset. Callers pass a layer of
    // at least 0, since only the upper bound is checked here.
    int riga = tipoLinea;
    if (tipoLinea == -1) {
        if (layer >= static_cast<int>(StatoCAD.ListaLayer.size()))
            return nullptr;
        riga = StatoCAD.ListaLayer[layer]->TipoLinea;
    }
    // After the mask the row lies in 0..255, so a negative value needs no test of its own: -2
    // becomes 254, which a shorter list rejects, and the line comes out solid.
    riga &= 0xFF;
    if (riga >= static_cast<int>(StatoCAD.ListaTipiLinea.size()))
        return nullptr;
    const InfoTipoLinea* modello = StatoCAD.ListaTipiLinea[riga].get();
    return modello->Elementi.empty() ? nullptr : modello;
}

// The pattern a segment is drawn with: none for a solid line or in draft mode.
const InfoTipoLinea* ModelloSegmento(int tipoLinea, int layer) {
    return tipoLinea == LineaPiena || StatoCAD.ModalitaBozza
               ? nullptr
               : ModelloTipoLinea(tipoLinea, std::max(layer, 0));
}

// An element's length at the line-type scale; a product out of range keeps the bare length.
double LunghezzaScalata(double lunghezza) {
    const double scalata = lunghezza * StatoCAD.ScalaTipoLinea;
    return std::isinf(scalata) ? lunghezza : scalata;
}

// The point at distance `s` along the segment; its end is the second point itself.
PuntoTratto PuntoSu(const PuntoTratto& p1, const PuntoTratto& p2, double angolo, double s,
                    double lunghezza) {
    // Returning p2 itself, not a point computed from the angle, lets the next segment of a chain
    // start exactly where this one ends.
    if (s >= lunghezza)
        return p2;
    return {p1.X + s * std::cos(angolo), p1.Y + s * std::sin(angolo)};
}

void MuoviPixel(Tela& tela, const PuntoTratto& p) {
    tela.MuoviA(ConvertiXSchermo(p.X), ConvertiYSchermo(p.Y));
}

void LineaPixel(Tela& tela, const PuntoTratto& p) {
    tela.LineaA(ConvertiXSchermo(p.X), ConvertiYSchermo(p.Y));
}

void SegmentoPieno(Tela& tela, const PuntoTratto& da, const PuntoTratto& a) {
    if (tela.Stampa()) {
        MuoviPixel(tela, da);
        LineaPixel(tela, a);
    } else {
        DisegnaSegmentoSchermo(1, tela, 0, da.X, da.Y, a.X, a.Y);
    }
}

// Pieces of a pattern: on a print target they continue from where the pen stands.
void TracciaTratto(Tela& tela, const PuntoTratto& da, const PuntoTratto& a) {
    if (tela.Stampa())
        LineaPixel(tela, a);
    else
        DisegnaSegmentoSchermo(1, tela, 0, da.X, da.Y, a.X, a.Y);
}

// In print the extra pixel in both directions keeps a dot of zero length visible: with the pen at
// (40, 25) it draws to (41, 26), whereas LineaA to the pen's own position would draw nothing.
void PuntoTipoLinea(Tela& tela, const PuntoTratto& da, const PuntoTratto& a) {
    if (tela.Stampa())
        tela.LineaA(ConvertiXSchermo(a.X) + 1, ConvertiYSchermo(a.Y) + 1);
    else
        DisegnaSegmentoSchermo(2, tela, 0, da.X, da.Y, a.X, a.Y);
}

// On the screen a gap needs no action, as the next piece brings its own start point.
void Spazio(Tela& tela, const PuntoTratto& a) {
    if (tela.Stampa())
        MuoviPixel(tela, a);
}

// A cross mark centred on `centro`: three arms, then the fourth along the line, which moves
// on by `braccio` without passing the end. Returns the end of the fourth arm.
PuntoTratto Croce(Tela& tela, const PuntoTratto& p1, const PuntoTratto& p2, double angolo,
                  const PuntoTratto& centro, double braccio, double& s, double lunghezza) {
    constexpr double QuartoGiro = std::numbers::pi / 2;
    for (int quarto = 1; quarto <= 3; ++quarto) {
        const double direzione = angolo + quarto * QuartoGiro;
        const PuntoTratto fine{centro.X + braccio * std::cos(direzione),
                               centro.Y + braccio * std::sin(direzione)};
        SegmentoPieno(tela, centro, fine);
    }
    // The caller's distance moves too, so a cross uses twice its length: with arms of 2 and
    // starting at 4, it is centred at 6 and the next element starts at 8.
    s = std::min(s + braccio, lunghezza);
    const PuntoTratto fine = PuntoSu(p1, p2, angolo, s, lunghezza);
    SegmentoPieno(tela, centro, fine);
    return fine;
}

// Sets the pen up for screen, recording and band targets; a print target keeps its own settings.
void PreparaTela(Tela& tela, int modoPenna, Qt::PenStyle stile) {
    if (tela.Stampa())
        return;
    tela.PennelloVuoto = true;
    tela.ModoPenna = modoPenna;
    tela.StilePenna = stile;
}

// The dots fall on the same pixels whichever way round the end points come.
void DisegnaPunteggiata(Tela& tela, const PuntoTratto& p1, const PuntoTratto& p2,
                        qint32 riferimento) {
    if (tela.Stampa()) {
        SegmentoPieno(tela, p1, p2);
        return;
    }
    const PuntoTratto& da = p1.X < p2.X ? p1 : p2;
    const PuntoTratto& a = p1.X < p2.X ? p2 : p1;
    DisegnaSegmentoSchermo(1, tela, riferimento, da.X, da.Y, a.X, a.Y);
}

// The pattern from p1 to p2, starting at its first element.
void DisegnaModello(Tela& tela, const InfoTipoLinea& modello, const PuntoTratto& p1,
                    const PuntoTratto& p2) {
    const double angolo = CalcolaAngoloDirezione(p1.X, p1.Y, p2.X, p2.Y);
    const double lunghezza = CalcolaDistanza2D(p1.X, p1.Y, p2.X, p2.Y);
    if (tela.Stampa())
        MuoviPixel(tela, p1);
    const auto& elementi = modello.Elementi;
    double s = 0;
    size_t w = 0;
    int pezzi = 0;
    PuntoTratto precedente = p1;
    // With a stroke of 5 and a gap of 2, a segment of 12 gives a stroke 0-5, a gap 5-7 and a
    // stroke 7-12. The last piece is cut at the segment's end.
    while (s < lunghezza) {
        const ElementoTipoLinea& elemento = elementi[w];
        const double passo = LunghezzaScalata(elemento.Lunghezza);
        s = std::min(s + passo, lunghezza);
        PuntoTratto c = PuntoSu(p1, p2, angolo, s, lunghezza);
        switch (elemento.Tipo) {
        case TipoPuntoLinea:
            PuntoTipoLinea(tela, precedente, c);
            break;
        case TipoSpazio:
            Spazio(tela, c);
            break;
        case TipoTratto:
            TracciaTratto(tela, precedente, c);
            break;
        case TipoCroce:
            c = Croce(tela, p1, p2, angolo, c, passo, s, lunghezza);
            break;
        default:
            break;
        }
        precedente = c;
        w = (w + 1) % elementi.size();
        // Past the limit the rest is drawn solid. This also ends the loop when elements of zero
        // length leave the distance where it was.
        if (++pezzi > StatoCAD.LimiteTipoLinea) {
            SegmentoPieno(tela, c, p2);
            return;
        }
    }
}

} // namespace

void DisegnaLineaTipo(int modoPenna, int tipoLinea, int layer, double x1, double y1, double x2,
                      double y2, qint32 riferimento, Tela& tela) {
    // Coincident ends have no length, and the pattern loop would draw nothing for them. Display
    // mode 2 hands the point on as it is; otherwise it is stretched along X by ScalaVista, the
    // world size of one pixel.
    if (x1 == x2 && y1 == y2) {
        if (StatoCAD.ModoVisualizzazione == 2) {
            DisegnaSegmentoSchermo(1, tela, riferimento, x1, y1, x2, y2);
            return;
        }
        x2 += StatoCAD.ScalaVista;
    }
    const PuntoTratto p1{x1, y1};
    const PuntoTratto p2{x2, y2};
    if (tipoLinea == LineaPunteggiata) {
        PreparaTela(tela, modoPenna, Qt::DotLine);
        DisegnaPunteggiata(tela, p1, p2, riferimento);
        return;
    }
    PreparaTela(tela, modoPenna, Qt::SolidLine);
    if (const InfoTipoLinea* modello = ModelloSegmento(tipoLinea, layer))
        DisegnaModello(tela, *modello, p1, p2);
    else
        SegmentoPieno(tela, p1, p2);
}

// Tells whether everything DisegnaLineaTipo draws stays on the straight line between the ends;
// only the arms of a cross leave it. The dotted type is tested first because the mask would turn
// -3 into row 253.
bool SegmentiSullaLinea(int tipoLinea, int layer) {
    const InfoTipoLinea* modello =
        tipoLinea == LineaPunteggiata ? nullptr : ModelloSegmento(tipoLinea, layer);
    return !modello || std::none_of(modello->Elementi.begin(), modello->Elementi.end(),
                                    [](const ElementoTipoLinea& e) { return e.Tipo == TipoCroce; });
}

// An element this long or longer is treated as endless by the two functions below.
constexpr double LunghezzaSenzaFine = 8.5e307;

// Gives the scaled length of the stroke when the pattern is a single stroke, infinity when there
// is no pattern and the line is solid, and 0 in all other cases. The negated comparison also sends
// a length that is not a number to 0.
double LunghezzaTrattoUnico(int tipoLinea, int layer) {
    const InfoTipoLinea* modello = ModelloTipoLinea(tipoLinea, std::max(layer, 0));
    if (!modello)
        return std::numeric_limits<double>::infinity();
    const ElementoTipoLinea& primo = modello->Elementi.front();
    if (modello->Elementi.size() != 1 || primo.Tipo != TipoTratto ||
        !(primo.Lunghezza < LunghezzaSenzaFine))
        return 0;
    return LunghezzaScalata(primo.Lunghezza);
}

// Sets the state for the first segment of a chain: `elemento` counts from 1 and `rimanente` is
// what is left of that element. When it stays 0, the first drawing call finishes element 1 at once
// and goes on to the next.
void IniziaTrattoTipoLinea(double& rimanente, int& elemento, int tipoLinea, int layer) {
    elemento = 1;
    rimanente = 0;
    const InfoTipoLinea* modello = ModelloTipoLinea(tipoLinea, std::max(layer, 0));
    if (modello && modello->Elementi.front().Lunghezza < LunghezzaSenzaFine)
        rimanente = LunghezzaScalata(modello->Elementi.front().Lunghezza);
}

// Both references must be passed unchanged from one segment to the next. With a stroke of 5 and a
// gap of 2, a first segment of 3 leaves 2 of the stroke; a second of 6 then draws a stroke 0-2, a
// gap 2-4 and a stroke 4-6, leaving 3.
void DisegnaTrattoTipoLinea(double& rimanente, int& elemento, int modoPenna, Tela& tela, int layer,
                            int tipoLinea, double x1, double y1, double x2, double y2,
                            int* pezziCatena) {
    PreparaTela(tela, modoPenna, Qt::SolidLine);
    const PuntoTratto p1{x1, y1};
    const PuntoTratto p2{x2, y2};
    int pezziSegmento = 0;
    // With `pezziCatena` the limit holds for the whole chain, and once it is passed the later
    // segments are solid from their start; without it each segment counts its own pieces.
    int& pezzi = pezziCatena ? *pezziCatena : pezziSegmento;
    const InfoTipoLinea* modello = ModelloTipoLinea(tipoLinea, std::max(layer, 0));
    if (!modello || pezzi > StatoCAD.LimiteTipoLinea) {
        SegmentoPieno(tela, p1, p2);
        return;
    }
    const auto& elementi = modello->Elementi;
    const int numero = static_cast<int>(elementi.size());
    // The state may come from a pattern with more elements, so the index is checked before it is
    // used.
    if (elemento < 1 || elemento > numero)
        elemento = 1;
    const double lunghezza = CalcolaDistanza2D(x1, y1, x2, y2);
    // The direction is asked only for a point inside the segment: the many short chords of a
    // curve mostly end within the element they start in.
    std::optional<double> angolo;
    const auto punto = [&](double s) {
        if (s < lunghezza && !angolo)
            angolo = CalcolaAngoloDirezione(x1, y1, x2, y2);
        return PuntoSu(p1, p2, angolo.value_or(0), s, lunghezza);
    };
    if (tela.Stampa())
        MuoviPixel(tela, p1);
    double s = 0;
    PuntoTratto precedente = p1;
    while (s < lunghezza) {
        const double inizio = s;
        s = std::min(s + rimanente, lunghezza);
        // Only the length really used is taken off, so an element cut by the segment's end goes on
        // in the next call.
        rimanente -= s - inizio;
        const PuntoTratto c = punto(s);
        switch (elementi[elemento - 1].Tipo) {
        case TipoPuntoLinea:
            PuntoTipoLinea(tela, precedente, c);
            break;
        case TipoSpazio:
            Spazio(tela, c);
            break;
        case TipoTratto:
        case TipoCroce:
            TracciaTratto(tela, precedente, c);
            break;
        default:
            break;
        }
        // Repeated subtraction can leave a tiny remainder instead of 0, hence the tolerance.
        if (std::abs(rimanente) < TolleranzaGeometrica) {
            elemento = elemento % numero + 1;
            const ElementoTipoLinea& successivo = elementi[elemento - 1];
            rimanente = LunghezzaScalata(successivo.Lunghezza);
            // A cross is drawn here as a plain stroke, and gets twice its length, the room Croce
            // takes: 3 becomes 6.
            if (successivo.Tipo == TipoCroce)
                rimanente *= 2;
        }
        if (++pezzi > StatoCAD.LimiteTipoLinea) {
            SegmentoPieno(tela, c, p2);
            return;
        }
        precedente = c;
    }
}

// Position 0 is the layer's type, 1 the block's, and type n sits at n + 2. With 10 rows the last
// type is 7, at position 9; a type out of range falls to 0. The size is made signed before the
// subtraction, so a list of fewer than 3 rows gives a negative limit.
int ConvertiTipoLineaInPosizione(qint64 tipoLinea) {
    if (tipoLinea == TipoLineaDaBlocco)
        return 1;
    const qint64 ultimoTipo = static_cast<qint64>(StatoCAD.ListaTipiLinea.size()) - 3;
    return tipoLinea >= 0 && tipoLinea <= ultimoTipo ? static_cast<int>(tipoLinea) + 2 : 0;
}

// The inverse of ConvertiTipoLineaInPosizione: position 0 and those past the list give the layer's
// type.
qint64 ConvertiPosizioneInTipoLinea(int posizione) {
    if (posizione == 1)
        return TipoLineaDaBlocco;
    const int ultima = static_cast<int>(StatoCAD.ListaTipiLinea.size()) - 1;
    return posizione >= 2 && posizione <= ultima ? posizione - 2 : TipoLineaDaLayer;
}

// Resolves a stored type to the row the drawing functions take. A type from the block is resolved
// through the layer as well; an unknown type gives -2, solid, and a layer outside the list gives
// -1.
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
