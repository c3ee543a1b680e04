/*
 * Turns clicks and typed lines into circles, step by step, with the step in StatoComando.Passo and
 * the points in numbered slots. Commands 4 and 5 share one pair of click and key handlers, with
 * the centre in slot 1 and a point of the circumference in slot 2; command 6 sends both kinds of
 * input through Passo3Punti. A finished circle is drawn with the copying pen, added to the drawing
 * with the current layer, line type and colour, and the step goes back to 0. The rubber band is
 * drawn with an inverting pen, so it has to be drawn again with the same slots before a slot
 * changes or the command closes.
 */
#include "cad/create/CADComandiCerchio.h"

#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "foundation/Costanti.h"
#include "platform/Traduzione.h"

namespace {

constexpr int Pieno = -2;

// Reads its three points from the slots, so slot 3 must still hold the point of the last drawing
// when the band is to be erased.
void Elastico3Punti() {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2), p3 = LeggiSlot(3);
    DisegnaCerchio3Punti(PennaInverti, Pieno, StatoCAD.LayerCorrente, p1.X, p1.Y, 0, p2.X, p2.Y,
                         p3.X, p3.Y, TelaSchermo(), 0);
    MostraDisegno();
}

void DisegnaCerchioNuovo(const PuntoComando3D& c, const PuntoComando3D& p) {
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([&] {
        DisegnaCerchio(PennaCopia, TipoLineaComando(), StatoCAD.LayerCorrente, c.X, c.Y, c.Z, p.X,
                       p.Y, StatoCAD.ColoreCorrente, TelaSchermo(), 0);
    });
}

// Leaves the command code as it is and goes back to step 0, so the next click or typed point
// starts another circle. The flag is cleared because the finished circle has replaced the band.
void ProssimoCerchio(const char* richiesta) {
    AccodaMessaggio("- " + RichiestaPunto(richiesta));
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

void PuntoNonValido() {
    ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
}

// The centre of commands 4 and 5, clicked or typed.
void CentroDato(const PuntoComando3D& centro) {
    StatoComando.Passo = 1;
    StatoComando.AnteprimaDisegnata = true;
    PrimoPuntoComando(centro);
}

void ChiediSecondoInput() {
    if (StatoComando.Comando == 4)
        AccodaMessaggio("- " + Traduci("Inserire il raggio del cerchio"));
    else
        AccodaMessaggio("- " + RichiestaPunto("Inserire un punto sulla circonferenza"));
}

// The circle is passed on as a centre and a point on it, not as a radius, so a typed radius must
// be turned into a point before this is called.
void CerchioCentroFinito(const PuntoComando3D& centro, const PuntoComando3D& punto,
                         int codiceAnnulla) {
    SegnaPunto(punto);
    DisegnaCerchioNuovo(centro, punto);
    AggiungiCerchioDaPunto(centro.X, centro.Y, centro.Z, punto.X, punto.Y, punto.Z,
                           {.Layer = StatoCAD.LayerCorrente,
                            .TipoLinea = StatoCAD.TipoLineaCorrente,
                            .Colore = StatoCAD.ColoreCorrente,
                            .CodiceComando = codiceAnnulla,
                            .IdOperazione = StatoCAD.IdOperazioneAnnulla});
}

// Compares X and Y exactly and leaves Z out: (10, 5, 0) and (10, 5, 3) count as the same point,
// since the circle is worked out in plan.
bool PuntiUguali(const PuntoComando3D& a, const PuntoComando3D& b) {
    return a.X == b.X && a.Y == b.Y;
}

// Three points are taken as aligned when no centre can be computed through them, as with (0,0),
// (1,1) and (2,2). The centre itself is not used here.
bool Allineati(const PuntoComando3D& a, const PuntoComando3D& b, const PuntoComando3D& c) {
    double cx = 0, cy = 0;
    return !CalcolaCentroCerchio3Punti(a.X, a.Y, b.X, b.Y, c.X, c.Y, cx, cy);
}

void Cerchio3PuntiFinito(const PuntoComando3D& p3) {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    ScriviSlot(3, p3);
    SegnaPunto(p3);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([&] {
        DisegnaCerchio3Punti(PennaCopia, TipoLineaComando(), StatoCAD.LayerCorrente, p1.X, p1.Y,
                             p1.Z, p2.X, p2.Y, p3.X, p3.Y, TelaSchermo(), 0);
    });
    AggiungiCerchio3Punti(p1.X, p1.Y, p1.Z, p2.X, p2.Y, p2.Z, p3.X, p3.Y, p3.Z,
                          {.Layer = StatoCAD.LayerCorrente,
                           .TipoLinea = StatoCAD.TipoLineaCorrente,
                           .Colore = StatoCAD.ColoreCorrente,
                           .CodiceComando = 6,
                           .IdOperazione = StatoCAD.IdOperazioneAnnulla});
}

// Steps of command 6 shared by clicks and typed points; `eco` prints the accepted point.
template <class Eco> void Passo3Punti(const PuntoComando3D& p, Eco eco) {
    // A refused point returns before the step changes, so the same question stays open and the
    // points already taken are kept.
    switch (StatoComando.Passo) {
    case 0:
        ScriviSlot(1, p);
        SegnaPunto(p);
        eco();
        StatoComando.Passo = 1;
        StatoComando.AnteprimaDisegnata = true;
        AccodaMessaggio("- " + RichiestaPunto("Inserire il secondo punto"));
        break;
    case 1:
        // Two equal points do not fix a circle, so the repeat is refused here rather than after
        // the third point.
        if (PuntiUguali(p, LeggiSlot(1))) {
            PuntoNonValido();
            return;
        }
        ScriviSlot(2, p);
        // Slot 3 starts on the second point, which replaces whatever an earlier circle left there
        // until the pointer moves.
        ScriviSlot(3, p);
        SegnaPunto(p);
        eco();
        StatoComando.Passo = 2;
        StatoComando.AnteprimaDisegnata = true;
        AccodaMessaggio("- " + RichiestaPunto("Inserire il terzo punto"));
        break;
    default:
        // The band goes before the checks, while slot 3 still holds the point it was drawn with.
        // The flag is cleared too, so that a cancel after a refused point does not draw the band
        // back.
        if (StatoComando.AnteprimaDisegnata) {
            Elastico3Punti();
            StatoComando.AnteprimaDisegnata = false;
        }
        // After (0,0) and (2,0) a third point at (4,0) is refused as aligned, and one at (2,0) as
        // a repeat; the step stays 2 in both cases.
        if (PuntiUguali(p, LeggiSlot(1)) || PuntiUguali(p, LeggiSlot(2)) ||
            Allineati(LeggiSlot(1), LeggiSlot(2), p)) {
            PuntoNonValido();
            return;
        }
        Cerchio3PuntiFinito(p);
        eco();
        ProssimoCerchio("Inserire il primo punto");
        break;
    }
}

// Esc or the right button: the band goes, the command ends.
void TerminaCerchio() {
    // The erasing relies on the command code, the step and the slots, so it comes while the
    // command is still open.
    CancellaElasticoCerchio();
    ChiudiComandoDisegno();
}

} // namespace

void DisegnaElasticoCerchioCentro() {
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    DisegnaCerchio(PennaInverti, Pieno, StatoCAD.LayerCorrente, p1.X, p1.Y, 0, p2.X, p2.Y,
                   StatoCAD.ColoreCorrente, TelaSchermo(), 0);
    MostraDisegno();
}

// The type is also the command code that the other handlers test later. Any value other than 6
// asks for a centre.
void ComandoCerchio(int tipo) {
    const char* richiesta =
        tipo == 6 ? "Inserire il primo punto" : "Inserire il centro del cerchio";
    AvviaComandoDisegno(tipo, Traduci("CERCHIO") + ": " + RichiestaPunto(richiesta));
}

void AvviaCerchioCentroRaggio() {
    ComandoCerchio(4);
}

void AvviaCerchioCentroPunto() {
    ComandoCerchio(5);
}

void AvviaCerchio3Punti() {
    ComandoCerchio(6);
}

// A centre command has a band from step 1, a three point command from step 2, because one point
// and the pointer do not make a circle. The flag is left set, so a second call would draw the band
// back: the caller must then close the command or clear it.
bool CancellaElasticoCerchio() {
    const int comando = StatoComando.Comando;
    if (!StatoComando.AnteprimaDisegnata)
        return false;
    if ((comando == 4 || comando == 5) && StatoComando.Passo > 0) {
        DisegnaElasticoCerchioCentro();
        return true;
    }
    if (comando == 6 && StatoComando.Passo > 1) {
        Elastico3Punti();
        return true;
    }
    return false;
}

void ComandoCerchioMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, TerminaCerchio))
        return;
    if (StatoComando.Passo == 0) {
        const PuntoComando3D centro = PuntoCliccato(x, y, -1);
        CentroDato(centro);
        ScriviPuntoUtente(centro);
        ChiediSecondoInput();
        return;
    }
    // Erased before slot 2 is written below; with the new point in the slot another circle would
    // be inverted and the old one would stay on the image.
    if (StatoComando.AnteprimaDisegnata)
        DisegnaElasticoCerchioCentro();
    const PuntoComando3D centro = LeggiSlot(1);
    PuntoComando3D punto = PuntoDaPixel(x, y);
    // The centre's height is given before the snap is tried, so the point starts in the plane of
    // the circle.
    punto.Z = centro.Z;
    AgganciaPuntoComando(-1, punto);
    ScriviSlot(2, punto);
    CerchioCentroFinito(centro, punto, 5);
    if (StatoComando.Comando == 4)
        ScriviDistanza(DistanzaPianaUcs(centro.X, centro.Y, punto.X, punto.Y));
    else
        ScriviPuntoUtente(punto);
    ProssimoCerchio("Inserire il centro del cerchio");
}

void ComandoCerchioKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, TerminaCerchio))
        return;
    PuntoComando3D mondo, digitato;
    if (StatoComando.Passo == 0) {
        if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato))
            return;
        CentroDato(mondo);
        ScriviPuntoDigitato(digitato);
        ChiediSecondoInput();
        return;
    }
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    // The flag goes down with the band because a refused radius or point returns from below with
    // the step still 1. The next entry then does not invert a band that is no longer there.
    if (StatoComando.AnteprimaDisegnata) {
        DisegnaElasticoCerchioCentro();
        StatoComando.AnteprimaDisegnata = false;
    }
    const PuntoComando3D centro = LeggiSlot(1);
    const int comando = StatoComando.Comando;
    if (comando == 4) {
        double raggio = 0;
        if (!LeggiRealeDigitato(rigaComando, raggio)) {
            ScriviMessaggio(Traduci("Raggio non valido - Reinserirlo"));
            return;
        }
        // The radius becomes a point east of the centre: with centre (100, 50) and a converted
        // length of 25 the point is (125, 50). From here on both commands follow the same path.
        mondo = {centro.X + ScalaLunghezzaXUcs(UcsAMondo, raggio), centro.Y, centro.Z};
    } else if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
        return;
    }
    ScriviSlot(2, mondo);
    CerchioCentroFinito(centro, mondo, comando);
    if (comando == 4)
        ScriviDistanza(CalcolaDistanza2D(centro.X, centro.Y, mondo.X, mondo.Y));
    else
        ScriviPuntoDigitato(digitato);
    ProssimoCerchio("Inserire il centro del cerchio");
}

// Before the centre is given slot 1 does not belong to this circle, so the pointer draws nothing
// at step 0.
void ComandoCerchioMouseMove(int x, int y) {
    if (StatoComando.Passo == 1)
        ElasticoSuPuntatore(2, x, y, DisegnaElasticoCerchioCentro);
}

void ComandoCerchio3PuntiMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, TerminaCerchio))
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    Passo3Punti(punto, [&] { ScriviPuntoUtente(punto); });
}

void ComandoCerchio3PuntiKeyDown(int tasto, const QString& rigaComando) {
    PuntoComando3D mondo, digitato;
    // The order matters: the text is read as a point once the key test has let it through, so a
    // key that ends the command does not also give an invalid point message.
    if (!InvioOTermina(tasto, TerminaCerchio) ||
        !LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato))
        return;
    Passo3Punti(mondo, [&] { ScriviPuntoDigitato(digitato); });
}

// The pointer stands for the third point, so the band needs the two points that step 2 guarantees.
void ComandoCerchio3PuntiMouseMove(int x, int y) {
    if (StatoComando.Passo == 2)
        ElasticoSuPuntatore(3, x, y, Elastico3Punti);
}

// One function serves the three codes because it reads the running command from StatoComando; the
// argument it receives is ignored.
void RegistraAnnullamentoCerchio() {
    for (int comando = 4; comando <= 6; ++comando)
        RegistraAnnullamentoComando(comando, {[](int) { return CancellaElasticoCerchio(); }});
}
