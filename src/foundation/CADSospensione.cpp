/*
 * Carries an interactive command across a change of view and draws world segments clipped to a
 * band around the target. Suspending copies the live command, step and points into
 * StatoCAD.ComandoSospeso; resuming copies them back, redraws the preview where there is one, and
 * empties the record, so the calls go in pairs, suspension first. The box tests and the segment
 * step build their window with the same function, which keeps their answers in agreement. Scale,
 * origin and snap settings are read from the global StatoCAD at each call.
 */
#include "foundation/CADSospensione.h"

#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/Costanti.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int ValoriSospesi = 12; // P1..P4, X Y Z each
// Pixels around the target: clipping window, then the margin clipped ends may reach.
constexpr int BandaGuardia = 100;
constexpr int MargineDisegno = 10;

struct PuntoFinestra {
    double X, Y;
};

struct Finestra {
    double Sinistra, Basso, Destra, Alto;

    // Edges count as inside, so an end clipped exactly onto the window passes; a NaN coordinate
    // fails.
    bool Contiene(const PuntoFinestra& p) const {
        return Sinistra <= p.X && p.X <= Destra && Basso <= p.Y && p.Y <= Alto;
    }
    Finestra Allargata(double d) const { return {Sinistra - d, Basso - d, Destra + d, Alto + d}; }
};

// ScalaVista turns pixels into world units: at 0.5 the band is 100 * 0.5 = 50 units on each side.
// Pixel row 0 gives the top edge, the origin the bottom one.
Finestra FinestraGuardia(const Tela& tela) {
    const double banda = BandaGuardia * StatoCAD.ScalaVista;
    return {StatoCAD.OrigineVistaX - banda, StatoCAD.OrigineVistaY - banda,
            ConvertiXMondo(tela.Larghezza()) + banda, ConvertiYMondo(0) + banda};
}

// Where the segment crosses the window's edges: left, bottom, right, top in that order.
std::vector<PuntoFinestra> IntersezioniBordi(const PuntoFinestra& p1, const PuntoFinestra& p2,
                                             const Finestra& f) {
    const PuntoFinestra bordi[4][2] = {{{f.Sinistra, f.Basso}, {f.Sinistra, f.Alto}},
                                       {{f.Sinistra, f.Basso}, {f.Destra, f.Basso}},
                                       {{f.Destra, f.Basso}, {f.Destra, f.Alto}},
                                       {{f.Sinistra, f.Alto}, {f.Destra, f.Alto}}};
    std::vector<PuntoFinestra> punti;
    for (const auto& bordo : bordi) {
        PuntoFinestra p{};
        if (CalcolaIntersezioneSegmenti(p1.X, p1.Y, p2.X, p2.Y, bordo[0].X, bordo[0].Y, bordo[1].X,
                                        bordo[1].Y, p.X, p.Y))
            punti.push_back(p);
    }
    return punti;
}

// A segment through a corner can cross both edges that meet there; this lets TagliaSegmento pass
// over the repeated point.
bool Distinti(const PuntoFinestra& a, const PuntoFinestra& b) {
    return std::abs(a.X - b.X) > TolleranzaGeometrica || std::abs(a.Y - b.Y) > TolleranzaGeometrica;
}

// Brings the end points outside the window onto its edges; an end without a crossing stays.
void TagliaSegmento(PuntoFinestra& p1, PuntoFinestra& p2, const Finestra& f) {
    const bool dentro1 = f.Contiene(p1);
    const bool dentro2 = f.Contiene(p2);
    if (dentro1 && dentro2)
        return;
    const std::vector<PuntoFinestra> incroci = IntersezioniBordi(p1, p2, f);
    // With both ends outside and no crossing, the segment misses the window; it is left as it is
    // for the caller's margin test to judge.
    if (incroci.empty())
        return;
    if (dentro1) {
        p2 = incroci.front();
    } else if (dentro2) {
        p1 = incroci.front();
    } else {
        // Both ends are outside: in a window from 0 to 10, (-5,5)-(15,5) crosses left at (0,5) and
        // right at (10,5), which become the new ends. If only a corner is touched there is no
        // second distinct point, and p2 stays put.
        p1 = incroci.front();
        const auto altro = std::find_if(incroci.begin(), incroci.end(),
                                        [&](const PuntoFinestra& p) { return Distinti(p, p1); });
        if (altro != incroci.end())
            p2 = *altro;
    }
}

// Circle and arc steps whose rubber band can be drawn again at the new view.
bool SopravviveAllaVista(int comando, int passo) {
    switch (comando) {
    case 4:
    case 5:
        return passo == 1;
    case 6:
    case 7:
    case 8:
        return passo == 2;
    default:
        return false;
    }
}

// Steps at which RiprendiComando redraws the preview. Wider than SopravviveAllaVista: command 6 at
// step 3 is cancelled on suspension, yet its preview is restored.
bool AnteprimaDaRipristinare(int comando, int passo) {
    switch (comando) {
    case 4:
    case 5:
        return passo > 0;
    case 6:
        return passo >= 2;
    case 7:
    case 8:
        return passo == 2;
    default:
        return false;
    }
}

// Commands whose step picks or selects: the pick cursor.
bool ComandoDiSelezione(int comando) {
    return comando == 12 || comando == 111 || comando == 121 || comando == 122 || comando == 202 ||
           comando == 204 || (comando >= 206 && comando <= 215) || comando == 217 ||
           comando == 219 || comando == 221 || comando == 223 || (comando >= 295 && comando <= 299);
}

// Gives the untranslated text, which the caller passes to Traduci; other commands, 0 included,
// give an empty string and so no message.
QString MessaggioRipresa(int comando) {
    switch (comando) {
    case 1:
        return QStringLiteral("Ripreso comando LINEA");
    case 2:
        return QStringLiteral("Ripreso comando PUNTO");
    case 3:
        return QStringLiteral("Ripreso comando POLILINEA");
    case 4:
        return QStringLiteral("Ripreso comando CERCHIO CENTRO-RAGGIO");
    case 5:
        return QStringLiteral("Ripreso comando CERCHIO CENTRO-PUNTO");
    case 6:
        return QStringLiteral("Ripreso comando CERCHIO 3 PUNTI");
    case 7:
        return QStringLiteral("Ripreso comando ARCO CENTRO-RAGGIO-ANG.INIZ.-ANG.FIN.");
    case 8:
        return QStringLiteral("Ripreso comando ARCO CENTRO-PUNTO-ANG.INIZ.-ANG.FIN.");
    case 9:
        return QStringLiteral("Ripreso comando ARCO PUNTO INIZ.-CENTRO-PUNTO FIN.");
    case 10:
        return QStringLiteral("Ripreso comando TESTO");
    case 11:
        return QStringLiteral("Ripreso comando AREA");
    case 12:
        return QStringLiteral("Ripreso comando TRATTEGGIO");
    case 16:
        return QStringLiteral("Ripreso comando FACCIA 3D");
    default:
        return {};
    }
}

// The crosshair of the snap aperture; an aperture without a crosshair leaves the cursor.
void CursoreApertura() {
    const int apertura = StatoCAD.AperturaOsnap;
    // Apertures 0, 1 and 2 map to cursors 1, 2 and 3; cursor 4 is the pick cursor.
    if (apertura >= 0 && apertura <= 2)
        UI().ImpostaCursoreDisegno(apertura + 1);
}

void RipristinaPunti() {
    std::copy_n(StatoCAD.ComandoSospeso.Punti.begin(), ValoriSospesi,
                StatoCAD.PuntiComando.begin());
}

} // namespace

// False means the box may be visible and must be drawn, hence the answer for print targets. A box
// that only touches the band's edge is not outside. Expects min not above max on either axis.
bool RiquadroFuoriSchermo(const Tela& tela, double minX, double minY, double maxX, double maxY) {
    if (tela.Stampa())
        return false;
    const Finestra f = FinestraGuardia(tela);
    return maxX < f.Sinistra || minX > f.Destra || maxY < f.Basso || minY > f.Alto;
}

bool RiquadroDentroSchermo(const Tela& tela, double minX, double minY, double maxX, double maxY) {
    if (tela.Stampa())
        return false;
    const Finestra f = FinestraGuardia(tela);
    // Two opposite corners are enough, since box and window are both parallel to the axes. A box
    // straddling the edge is neither inside nor outside.
    return f.Contiene({minX, minY}) && f.Contiene({maxX, maxY});
}

void SospendiComando() {
    TComandoSospeso& sospeso = StatoCAD.ComandoSospeso;
    // The record is filled before any cancelling, so it keeps the command as it was whatever
    // AnnullaComando does to the live state.
    sospeso.Comando = StatoComando.Comando;
    sospeso.Passo = StatoComando.Passo;
    std::copy_n(StatoCAD.PuntiComando.begin(), ValoriSospesi, sospeso.Punti.begin());
    if (!SopravviveAllaVista(sospeso.Comando, sospeso.Passo))
        AnnullaComando();
    if (StatoCAD.ModiOsnap == 0 || StatoCAD.AperturaOsnap == 0)
        UI().ImpostaCursoreDisegno(1);
    else
        CursoreApertura();
}

// Call only after SospendiComando: the record is emptied at the end, so a second call would set
// the live command and step to 0.
void RiprendiComando() {
    TComandoSospeso& sospeso = StatoCAD.ComandoSospeso;
    StatoComando.Comando = static_cast<qint16>(sospeso.Comando);
    StatoComando.Passo = sospeso.Passo;
    StatoComando.AnteprimaDisegnata = false;
    // The points go back before the preview is redrawn, so that it is built on the kept values.
    RipristinaPunti();
    if (AnteprimaDaRipristinare(sospeso.Comando, sospeso.Passo)) {
        // The view change wiped the preview; cancelling draws it once more at the new view,
        // and the flag has the next mouse move erase it.
        StatoComando.AnteprimaDisegnata = true;
        AnnullaComando();
        // Command and step are set again because the cancelling above was only a means to draw;
        // the command must go on.
        StatoComando.Comando = static_cast<qint16>(sospeso.Comando);
        StatoComando.Passo = sospeso.Passo;
        StatoComando.AnteprimaDisegnata = true;
    }
    // Looked up before the record is emptied, as the text depends on the kept command.
    const QString messaggio = MessaggioRipresa(sospeso.Comando);
    sospeso.Comando = 0;
    sospeso.Passo = 0;
    if (!messaggio.isEmpty())
        ScriviMessaggio(Traduci(messaggio));
    // Comes last because the choice depends on the command just put back.
    ImpostaCursoreDisegno();
}

void DisegnaSegmentoSchermo(int modo, Tela& tela, qint32 handle, double x1, double y1, double x2,
                            double y2) {
    // Recorded in world units with Z 0, before any clipping, so the entry does not depend on the
    // current view. The pen is not moved.
    if (StatoCAD.ModoVisualizzazione == 2) {
        AggiungiElementoRigenera(1, static_cast<int>(tela.StilePenna), handle, tela.ColorePenna, 0,
                                 QString(), x1, y1, 0, x2, y2, 0);
        return;
    }
    PuntoFinestra p1{x1, y1};
    PuntoFinestra p2{x2, y2};
    const Finestra guardia = FinestraGuardia(tela);
    TagliaSegmento(p1, p2, guardia);
    // Clipped ends lie on the band's edge, where rounding may put them slightly outside; the
    // margin accepts them. The limit is thus 100 + 10 = 110 pixels. A segment beyond it is dropped
    // in every mode, leaving the pen where it was.
    const Finestra limite = guardia.Allargata(MargineDisegno * StatoCAD.ScalaVista);
    if (!limite.Contiene(p1) || !limite.Contiene(p2))
        return;
    // Converted only after clipping, which keeps far-off world coordinates within what an int can
    // hold.
    const int c1 = ConvertiXSchermo(p1.X), r1 = ConvertiYSchermo(p1.Y);
    const int c2 = ConvertiXSchermo(p2.X), r2 = ConvertiYSchermo(p2.Y);
    if (modo != 1 && modo != 2) {
        tela.MuoviA(c2, r2);
        return;
    }
    tela.MuoviA(c1, r1);
    tela.LineaA(c2, r2, modo == 2);
    // A painted end is drawn to one pixel past it; the pen is left there.
    if (modo == 2)
        tela.MuoviA(c2 + 1, r2 + 1);
}

double NormalizzaAngolo(double angolo) {
    // Infinity would keep the loops below running for ever, as adding or subtracting a turn leaves
    // it unchanged.
    if (!std::isfinite(angolo))
        return angolo;
    // Far out, subtracting one turn no longer changes the value.
    if (std::abs(angolo) > DuePi * 1e6)
        angolo = std::fmod(angolo, DuePi);
    // Strict comparisons keep both 0 and a full turn: 7 becomes about 0.717, -1 about 5.283. After
    // fmod, which keeps the sign, a negative angle still needs one turn added.
    while (angolo > DuePi)
        angolo -= DuePi;
    while (angolo < 0)
        angolo += DuePi;
    return angolo;
}

void ImpostaCursoreDisegno() {
    // Picking wins over snapping. With no command in progress the plain cursor 1 is shown even if
    // snap modes are set.
    if (ComandoDiSelezione(StatoComando.Comando))
        UI().ImpostaCursoreDisegno(4);
    else if (StatoCAD.ModiOsnap != 0 && StatoComando.Comando != 0)
        CursoreApertura();
    else
        UI().ImpostaCursoreDisegno(1);
}
