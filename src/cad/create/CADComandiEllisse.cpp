/*
 * Builds ellipses in three steps: the centre, the end of one axis, then a distance for the other
 * semi-axis. Clicks and typed lines are both turned into points and meet in AsseDato and
 * SecondoDato, which move StatoComando.Passo on. The shape is derived from the slots each time it
 * is drawn, so the preview and the final ellipse come from the same calculation. Previews use an
 * inverting pen and must be drawn again with unchanged slots before a slot is written.
 */
#include "cad/create/CADComandiEllisse.h"

#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADFunzioniEllisse.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/Costanti.h"
#include "foundation/DivisioneProtetta.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

// Point slots: 1 the centre, 2 the end of the first axis, 3 the point whose distance from the
// centre is the second semi-axis (it follows the pointer at the last step), 5 the centre as
// typed, for the echo only.

namespace {

constexpr int ComandoEllisseCodice = 30;
constexpr int Pieno = -2;

// The second semi-axis divided by the first: centre (0,0), axis end (10,0) and third point (0,4)
// give 4 / 10 = 0.4. Only the distance of the third point counts, so (4,0) gives the same. The
// result can exceed 1, as 15 / 10 = 1.5 does.
double Rapporto() {
    const PuntoComando3D c = LeggiSlot(1), a = LeggiSlot(2), b = LeggiSlot(3);
    return DividiValori(CalcolaDistanza2D(c.X, c.Y, b.X, b.Y),
                        CalcolaDistanza2D(c.X, c.Y, a.X, a.Y), 1);
}

// A line from the centre to a slot, inverting pen: drawn twice it vanishes.
void LineaElastica(int slot) {
    const PuntoComando3D c = LeggiSlot(1), p = LeggiSlot(slot);
    DisegnaLineaTipo(PennaInverti, Pieno, StatoCAD.LayerCorrente, c.X, c.Y, p.X, p.Y, 0,
                     TelaSchermo());
    MostraDisegno();
}

// The first axis is passed as an offset from the centre: centre (100, 50) and axis end (130, 50)
// give (30, 0). The angles 0 and DuePi make the ellipse whole.
void DisegnaEllisseCorrente(int modoPenna, int codice) {
    const PuntoComando3D c = LeggiSlot(1), a = LeggiSlot(2);
    DisegnaEllisse(modoPenna, codice, StatoCAD.LayerCorrente, c.X, c.Y, c.Z, a.X - c.X, a.Y - c.Y,
                   0, Rapporto(), 0, DuePi, StatoCAD.ColoreCorrente, &TelaSchermo());
}

// The second semi-axis and the ellipse it gives.
void ElasticoRaggio() {
    // The line and the ellipse are inverted together, so one more call with the same slots 1, 2
    // and 3 removes both.
    LineaElastica(3);
    DisegnaEllisseCorrente(PennaInverti, Pieno);
    MostraDisegno();
}

void ElasticoAsse() {
    LineaElastica(2);
}

void TerminaEllisse() {
    // Comes first because the erasing depends on the step and the slots of the running command.
    CancellaAnteprimaEllisse();
    ChiudiComandoDisegno();
}

void ChiediAsse() {
    // Draws the axis line once so that the flag set below matches the image; the next move or
    // accepted point takes it away again.
    ElasticoAsse();
    AccodaMessaggio("- " + Traduci("Inserire il raggio maggiore dell'ellisse:"));
    StatoComando.Passo = 1;
    StatoComando.AnteprimaDisegnata = true;
}

// The end of the first axis is given; `secondo` is where the second semi-axis starts from.
void AsseDato(const PuntoComando3D& fine, const PuntoComando3D& secondo) {
    // The old axis line goes while slot 2 still holds its end; after the write below it could not
    // be found again.
    if (StatoComando.AnteprimaDisegnata)
        ElasticoAsse();
    ScriviSlot(2, fine);
    SegnaPunto(fine);
    // Slot 3 must have a value before the ratio is computed for the first preview of the ellipse.
    ScriviSlot(3, secondo);
    ElasticoRaggio();
    ScriviPuntoUtente(fine);
    AccodaMessaggio("- " + Traduci("Inserire il raggio minore:"));
    StatoComando.Passo = 2;
    StatoComando.AnteprimaDisegnata = true;
}

// The ellipse is drawn, added with its longer axis first, and the command waits for the next.
void SecondoDato(const PuntoComando3D& punto) {
    // Erases the radius line and ellipse of the previous third point, which is still in slot 3
    // here.
    if (StatoComando.AnteprimaDisegnata)
        ElasticoRaggio();
    ScriviSlot(3, punto);
    SegnaPunto(punto);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([] { DisegnaEllisseCorrente(PennaCopia, CodiceCorde(TipoLineaComando())); });
    const PuntoComando3D c = LeggiSlot(1), a = LeggiSlot(2);
    ScriviDistanza(CalcolaDistanza2D(c.X, c.Y, a.X, a.Y));
    AggiungiEllisse(c.X, c.Y, c.Z, a.X - c.X, a.Y - c.Y, 0, Rapporto(), 0, DuePi,
                    {.Layer = StatoCAD.LayerCorrente,
                     .TipoLinea = StatoCAD.TipoLineaCorrente,
                     .Colore = StatoCAD.ColoreCorrente,
                     .CodiceComando = ComandoEllisseCodice,
                     .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    // Works on the last entity of the list, so nothing may be added between the ellipse and this
    // call.
    NormalizzaAssiEllisse(static_cast<int>(StatoCAD.ListaEntita.size()) - 1);
    AccodaMessaggio("- " + RichiestaPunto("Inserire il centro dell'ellisse"));
    UI().SvuotaRigaComando();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

// A semi-axis typed as a length (no comma) along `dx`, `dy` from the centre, or as a point.
bool SemiassDigitato(const QString& riga, double dx, double dy, PuntoComando3D& punto) {
    PuntoComando3D digitato;
    double lunghezza = 0;
    if (riga.contains(',') ? LeggiPuntoDigitato(riga, punto, digitato)
                           : LeggiRealeDigitato(riga, lunghezza)) {
        if (!riga.contains(',')) {
            const PuntoComando3D c = LeggiSlot(1);
            punto = {c.X + dx * lunghezza, c.Y + dy * lunghezza, c.Z};
        }
        return true;
    }
    ScriviMessaggio(Traduci("Punto (raggio) non valido - Reinserirlo"));
    return false;
}

} // namespace

void ComandoEllisse() {
    AvviaComandoDisegno(ComandoEllisseCodice,
                        Traduci("ELLISSE") + ": " +
                            RichiestaPunto("Inserire il centro dell'ellisse"));
}

// The flag stays set after the erasing, so calling this twice in the same step would bring the
// preview back.
bool CancellaAnteprimaEllisse() {
    if (!StatoComando.AnteprimaDisegnata)
        return false;
    if (StatoComando.Passo == 1)
        ElasticoAsse();
    else if (StatoComando.Passo == 2)
        ElasticoRaggio();
    else
        return false;
    return true;
}

void ComandoEllisseMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, TerminaEllisse))
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    switch (StatoComando.Passo) {
    case 0:
        PrimoPuntoComando(punto);
        ScriviPuntoUtente(punto);
        ChiediAsse();
        break;
    case 1: {
        // The second semi-axis starts from the position under the pointer, at the height of the
        // accepted point, while the axis itself ends on the accepted point.
        PuntoComando3D posizione = PuntoDaPixel(x, y);
        posizione.Z = punto.Z;
        AsseDato(punto, posizione);
        break;
    }
    default:
        SecondoDato(punto);
        break;
    }
}

void ComandoEllisseKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, TerminaEllisse))
        return;
    PuntoComando3D punto, digitato;
    switch (StatoComando.Passo) {
    case 0:
        if (!LeggiPuntoDigitatoOAvvisa(rigaComando, punto, digitato))
            break;
        PrimoPuntoComando(punto);
        ScriviSlot(5, digitato);
        ScriviPuntoDigitato(digitato);
        ChiediAsse();
        break;
    case 1:
        // A typed length runs along X for the first axis. The same point also starts the second
        // semi-axis, so the first preview has ratio 1, a circle, until the pointer moves.
        if (SemiassDigitato(rigaComando, 1, 0, punto))
            AsseDato(punto, punto);
        break;
    default:
        // The typed length is laid along Y, whatever direction the first axis has: the ratio takes
        // only its distance from the centre.
        if (SemiassDigitato(rigaComando, 0, 1, punto))
            SecondoDato(punto);
        break;
    }
    // Reached from each step, after a refused entry too, so the user types again on an empty line.
    UI().SvuotaRigaComando();
}

// The slot that follows the pointer is the one the next accepted point will fill: 2 for the axis,
// 3 for the second semi-axis.
void ComandoEllisseMouseMove(int x, int y) {
    if (StatoComando.Passo == 1)
        ElasticoSuPuntatore(2, x, y, ElasticoAsse);
    else if (StatoComando.Passo == 2)
        ElasticoSuPuntatore(3, x, y, ElasticoRaggio);
}

void RegistraAnnullamentoEllisse() {
    RegistraAnnullamentoComando(ComandoEllisseCodice,
                                {[](int) { return CancellaAnteprimaEllisse(); }});
}
