/*
 * Draws arcs by steps, from clicked or typed points: commands 7 and 8 take centre, radius, start
 * and end direction, command 9 takes start, centre and end. StatoComando.Passo says which datum is
 * awaited, and the point slots hold those already given. Between steps a rubber circle or arc is
 * on the screen; it is erased by drawing it again from the same slots, so the erasing must come
 * before a slot changes. ArcoFinito stores the arc and returns to step 0 with the command still
 * active.
 */
#include "cad/create/CADComandiArco.h"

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
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <cmath>
#include <utility>

// Point slots. Codes 7 and 8: 1 centre, 2 a point of the circumference, 3 and 4 the points
// that give the start and end directions (4 follows the pointer at the last step). Code 9:
// 1 start point, 2 centre, 3 end point (following the pointer). Slots 5 to 7 hold slots 1 to 3
// as typed, for the echo only.

namespace {

constexpr int ArcoTrePunti = 9;
constexpr int ArcoCentroRaggio = 7;
constexpr int Pieno = -2;

bool TrePunti() {
    return StatoComando.Comando == ArcoTrePunti;
}

// Used when a finished arc makes way for the next, with the command already in StatoComando.
const char* PrimaRichiesta() {
    return TrePunti() ? "Inserire il punto iniziale" : "Inserire il centro dell'arco";
}

// Centre and radius point of the arc being built, and its two direction points in the order
// they were given.
struct ArcoDato {
    PuntoComando3D Centro, Raggio, Primo, Secondo;
};

ArcoDato ArcoCorrente() {
    // In command 9 the start point serves twice, giving both the radius and the first direction.
    if (TrePunti())
        return {LeggiSlot(2), LeggiSlot(1), LeggiSlot(1), LeggiSlot(3)};
    return {LeggiSlot(1), LeggiSlot(2), LeggiSlot(3), LeggiSlot(4)};
}

// The arc runs counter-clockwise from the first direction to the second; with clockwise
// angles the other way round, so the stored (counter-clockwise) arc starts at the second.
std::pair<PuntoComando3D, PuntoComando3D> EstremiArco(const ArcoDato& arco) {
    if (StatoCAD.SensoAngoli != 0)
        return {arco.Secondo, arco.Primo};
    return {arco.Primo, arco.Secondo};
}

void DisegnaArco(int modoPenna, int codice) {
    const ArcoDato arco = ArcoCorrente();
    const auto [inizio, fine] = EstremiArco(arco);
    // The radius comes from the radius point alone; the end points count only for their direction
    // from the centre.
    const double raggio =
        CalcolaDistanza2D(arco.Centro.X, arco.Centro.Y, arco.Raggio.X, arco.Raggio.Y);
    DisegnaArcoCanvas(modoPenna, codice, StatoCAD.LayerCorrente, arco.Centro.X, arco.Centro.Y, 0,
                      raggio, raggio, 0, inizio.X, inizio.Y, fine.X, fine.Y,
                      StatoCAD.ColoreCorrente, &TelaSchermo());
}

// The rubber arc, inverting pen: drawn twice it vanishes. Nothing while its two direction
// points share an X or a Y: so the first pointer move of a step, with the end still on the
// start, draws no full circle.
void ElasticoArco() {
    // Drawing and erasing apply the same test to the same slots, so an arc skipped when drawn is
    // skipped when erased too. The final drawing calls DisegnaArco directly and has no such test.
    const ArcoDato arco = ArcoCorrente();
    if (arco.Primo.X == arco.Secondo.X || arco.Primo.Y == arco.Secondo.Y)
        return;
    DisegnaArco(PennaInverti, Pieno);
    MostraDisegno();
}

// The user's angle of the direction from the centre (slot 1) to a point.
double AngoloUtente(const PuntoComando3D& punto) {
    // Valid only for commands 7 and 8, where slot 1 is the centre. The direction is first put in
    // the user's convention, then turned from world to user axes; PuntoAngoloDigitato undoes the
    // two in reverse order.
    const PuntoComando3D centro = LeggiSlot(1);
    return TrasformaAngoloUcs(
        UcsDaMondo, ConvertiAngolo(AngoloInternoAUtente,
                                   CalcolaAngoloDirezione(centro.X, centro.Y, punto.X, punto.Y)));
}

// The point of a typed angle on the circle about slot 1 through slot 2; false after the
// message when the text is no number.
bool PuntoAngoloDigitato(const QString& riga, PuntoComando3D& punto, double& digitato) {
    if (!LeggiRealeDigitato(riga, digitato)) {
        ScriviMessaggio(Traduci("Angolo non valido - Reinserirlo"));
        return false;
    }
    // From user axes to world, then to the internal angle, which cos and sin below take in
    // radians.
    const double angolo =
        ConvertiAngolo(AngoloUtenteAInterno, TrasformaAngoloUcs(UcsAMondo, digitato));
    const PuntoComando3D centro = LeggiSlot(1), circonferenza = LeggiSlot(2);
    const double raggio = CalcolaDistanza2D(centro.X, centro.Y, circonferenza.X, circonferenza.Y);
    // With centre (10, 20) and radius 5, an internal angle of 0 gives (15, 20). The typed angle
    // thus becomes a point like a clicked one, and both follow the same steps afterwards.
    punto = {centro.X + raggio * std::cos(angolo), centro.Y + raggio * std::sin(angolo),
             QuotaPredefinitaPunto()};
    return true;
}

// The preview flag is raised before the pointer has moved. For the rubber arc this does no harm:
// its end still lies on its start, so ElasticoArco draws nothing and erases nothing.
void ProssimoPasso(int passo, const QString& richiesta) {
    AccodaMessaggio("- " + richiesta);
    StatoComando.Passo = passo;
    StatoComando.AnteprimaDisegnata = true;
}

// The arc is drawn, added and echoed; the command waits for the next one.
template <class Eco> void ArcoFinito(const PuntoComando3D& ultimo, Eco eco) {
    // The caller must already have erased the rubber arc and written the last slot, because the
    // arc is read from the slots; this point is only marked on the screen.
    SegnaPunto(ultimo);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([] { DisegnaArco(PennaCopia, CodiceCorde(TipoLineaComando())); });
    const ArcoDato arco = ArcoCorrente();
    const auto [inizio, fine] = EstremiArco(arco);
    const PuntoComando3D& c = arco.Centro;
    // Stored with the same ordered ends as the arc just drawn, so record and screen agree for
    // either sense of the angles.
    AggiungiArcoCentroPunti({c.X, c.Y, c.Z}, {arco.Raggio.X, arco.Raggio.Y, arco.Raggio.Z},
                            {inizio.X, inizio.Y, inizio.Z}, {fine.X, fine.Y, fine.Z},
                            {.Layer = StatoCAD.LayerCorrente,
                             .TipoLinea = StatoCAD.TipoLineaCorrente,
                             .Colore = StatoCAD.ColoreCorrente,
                             .CodiceComando = StatoComando.Comando,
                             .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    // Passed in by the caller because the echo differs: a point or an angle, converted from a
    // click or repeated as typed. It comes before the next prompt, which is appended after it.
    eco();
    AccodaMessaggio("- " + RichiestaPunto(PrimaRichiesta()));
    UI().SvuotaRigaComando();
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    // Only the step goes back, not the command, so the next point starts another arc.
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

// ---- Codes 7 and 8 ----------------------------------------------------------------------------

void ChiediRaggio() {
    // Command 7 asks for a length, command 8 for a point; both end up as a point in slot 2.
    ProssimoPasso(1, StatoComando.Comando == ArcoCentroRaggio
                         ? Traduci("Inserire il raggio dell'arco")
                         : RichiestaPunto("Inserire un punto sulla circonferenza"));
}

// The point of the circumference: the guide circle moves there and stays.
void RaggioDato(const PuntoComando3D& punto) {
    // Erases the circle through the old slot 2, so it must come before the slot is written.
    if (StatoComando.AnteprimaDisegnata)
        DisegnaElasticoCerchioCentro();
    ScriviSlot(2, punto);
    DisegnaElasticoCerchioCentro();
    SegnaPunto(punto);
}

void InizioDato(const PuntoComando3D& punto) {
    ScriviSlot(3, punto);
    // The end starts on the start point, so the rubber arc is empty until the pointer moves.
    ScriviSlot(4, punto);
    // The guide circle left by RaggioDato has done its work; drawing it once more removes it.
    if (StatoComando.AnteprimaDisegnata)
        DisegnaElasticoCerchioCentro();
    SegnaPunto(punto);
}

void FineData(const PuntoComando3D& punto) {
    // The arc must be erased while slot 4 still holds the pointer's last position; with the new
    // end written first, a different arc would be inverted and the old one would remain.
    if (StatoComando.AnteprimaDisegnata)
        ElasticoArco();
    StatoComando.AnteprimaDisegnata = false;
    ScriviSlot(4, punto);
}

// ---- Code 9 -------------------------------------------------------------------------------------

template <class Eco> void Passo3Punti(const PuntoComando3D& punto, Eco eco) {
    switch (StatoComando.Passo) {
    case 0:
        ScriviSlot(1, punto);
        SegnaPunto(punto);
        eco();
        ProssimoPasso(1, RichiestaPunto("Inserire il centro dell'arco"));
        break;
    case 1:
        ScriviSlot(2, punto);
        // The end starts on the start point, so the rubber arc of the last step begins empty.
        ScriviSlot(3, LeggiSlot(1));
        SegnaPunto(punto);
        eco();
        ProssimoPasso(2, RichiestaPunto("Inserire il punto finale"));
        break;
    default:
        if (StatoComando.AnteprimaDisegnata)
            ElasticoArco();
        StatoComando.AnteprimaDisegnata = false;
        // The end gives only a direction: with start (10, 0), centre (0, 0) and end (0, 25) the
        // radius stays 10.
        ScriviSlot(3, punto);
        ArcoFinito(punto, eco);
        break;
    }
}

// ---- Shared ----------------------------------------------------------------------------------

void TerminaArco() {
    // Comes first because it needs the command and the step to know which figure is on the screen.
    CancellaAnteprimaArco();
    ChiudiComandoDisegno();
}

} // namespace

void ComandoArco(int codice) {
    // Chosen from the argument rather than through PrimaRichiesta, which reads the command in
    // StatoComando before AvviaComandoDisegno has been called with this code.
    const char* richiesta =
        codice == ArcoTrePunti ? "Inserire il punto iniziale" : "Inserire il centro dell'arco";
    AvviaComandoDisegno(codice, Traduci("ARCO") + ": " + RichiestaPunto(richiesta));
}

// Redraws the figure of the current step to erase it, and returns whether there was one to treat.
// The flag stays set, so a second call would bring the rubber arc back.
bool CancellaAnteprimaArco() {
    if (!StatoComando.AnteprimaDisegnata)
        return false;
    const int comando = StatoComando.Comando, passo = StatoComando.Passo;
    if (comando == ArcoTrePunti) {
        // Command 9 has a rubber arc only from step 2, although the flag is already raised at step
        // 1.
        if (passo < 2)
            return false;
        ElasticoArco();
        return true;
    }
    if (passo == 3) {
        ElasticoArco();
        return true;
    }
    if (passo < 1)
        return false;
    // Steps 1 and 2 both have the circle on the screen: first following the pointer, then fixed as
    // a guide for the start angle.
    DisegnaElasticoCerchioCentro();
    return true;
}

// A click at steps 2 and 3 gives only a direction, so it need not lie on the circle; the echo
// shows it as an angle in the user's convention.
void ComandoArcoMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, TerminaArco))
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    switch (StatoComando.Passo) {
    case 0:
        PrimoPuntoComando(punto);
        ScriviPuntoUtente(punto);
        ChiediRaggio();
        break;
    case 1:
        RaggioDato(punto);
        if (StatoComando.Comando == ArcoCentroRaggio) {
            const PuntoComando3D centro = LeggiSlot(1);
            ScriviDistanza(CalcolaDistanza2D(centro.X, centro.Y, punto.X, punto.Y));
        } else {
            ScriviPuntoUtente(punto);
        }
        ProssimoPasso(2, Traduci("Inserire l'angolo di partenza"));
        break;
    case 2:
        InizioDato(punto);
        ScriviAngolo(AngoloUtente(punto));
        ProssimoPasso(3, Traduci("Inserire l'angolo finale"));
        break;
    default:
        FineData(punto);
        ArcoFinito(punto, [&] { ScriviAngolo(AngoloUtente(punto)); });
        break;
    }
}

// Text that cannot be read leaves the step unchanged, and the command line is emptied for another
// try. A valid entry goes through the same routines as a click.
void ComandoArcoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, TerminaArco))
        return;
    PuntoComando3D mondo, digitato;
    double angolo = 0;
    switch (StatoComando.Passo) {
    case 0:
        if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato))
            break;
        PrimoPuntoComando(mondo);
        ScriviSlot(5, digitato);
        ScriviPuntoDigitato(digitato);
        ChiediRaggio();
        break;
    case 1:
        if (StatoComando.Comando == ArcoCentroRaggio) {
            double raggio = 0;
            if (!LeggiRealeDigitato(rigaComando, raggio)) {
                ScriviMessaggio(Traduci("Raggio non valido - Reinserirlo"));
                break;
            }
            const PuntoComando3D centro = LeggiSlot(1), comeDigitato = LeggiSlot(5);
            // A typed radius becomes the point that far along X from the centre: centre (100, 50)
            // and radius 20 give (120, 50).
            mondo = {centro.X + raggio, centro.Y, centro.Z};
            digitato = {comeDigitato.X + raggio, comeDigitato.Y, comeDigitato.Z};
        } else if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
            break;
        }
        ScriviSlot(6, digitato);
        RaggioDato(mondo);
        if (StatoComando.Comando == ArcoCentroRaggio)
            ScriviDistanza(CalcolaDistanza2D(LeggiSlot(1).X, LeggiSlot(1).Y, mondo.X, mondo.Y));
        else
            ScriviPuntoDigitato(digitato);
        ProssimoPasso(2, Traduci("Inserire l'angolo di partenza"));
        break;
    case 2:
        if (!PuntoAngoloDigitato(rigaComando, mondo, angolo))
            break;
        InizioDato(mondo);
        // The angle is echoed as the user typed it, not computed back from the point.
        ScriviAngolo(angolo);
        ProssimoPasso(3, Traduci("Inserire l'angolo finale"));
        break;
    default:
        if (!PuntoAngoloDigitato(rigaComando, mondo, angolo))
            break;
        FineData(mondo);
        ArcoFinito(mondo, [&] { ScriviAngolo(angolo); });
        break;
    }
    UI().SvuotaRigaComando();
}

// Step 2 moves nothing: the circle stays still while the start angle is awaited. At step 3 the end
// in slot 4 follows the pointer.
void ComandoArcoMouseMove(int x, int y) {
    if (StatoComando.Passo == 1)
        ElasticoSuPuntatore(2, x, y, DisegnaElasticoCerchioCentro);
    else if (StatoComando.Passo == 3)
        ElasticoSuPuntatore(4, x, y, ElasticoArco);
}

void ComandoArco3PuntiMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroOTermina(pulsante, TerminaArco))
        return;
    const PuntoComando3D punto = PuntoCliccato(x, y, -1);
    Passo3Punti(punto, [&] { ScriviPuntoUtente(punto); });
}

void ComandoArco3PuntiKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, TerminaArco))
        return;
    PuntoComando3D mondo, digitato;
    if (LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
        // Steps 0, 1 and 2 write slots 5, 6 and 7. This must come before Passo3Punti, which
        // advances the step.
        ScriviSlot(5 + std::min(StatoComando.Passo, 2), digitato);
        Passo3Punti(mondo, [&] { ScriviPuntoDigitato(digitato); });
    }
    UI().SvuotaRigaComando();
}

void ComandoArco3PuntiMouseMove(int x, int y) {
    // Before the centre is given there is no arc to stretch.
    if (StatoComando.Passo == 2)
        ElasticoSuPuntatore(3, x, y, ElasticoArco);
}

void RegistraAnnullamentoArco() {
    // The three commands share one eraser, which looks at the active command itself and so ignores
    // its argument.
    for (int comando = 7; comando <= 9; ++comando)
        RegistraAnnullamentoComando(comando, {[](int) { return CancellaAnteprimaArco(); }});
}
