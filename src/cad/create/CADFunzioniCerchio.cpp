/*
 * Draws circles and arcs, stores circles as entities and runs the interactive commands 4, 5 and 6.
 * A command collects its points in numbered slots while StatoComando holds the step; clicks and
 * typed lines lead to the same finishing functions, which draw the circle for good and then add
 * its record. Between points a rubber band is drawn with an inverting pen, so a band on screen has
 * to be erased with the old slots before new ones are written. Drawing ends either in a direct Qt
 * shape or in a chain of chords.
 */
#include "cad/create/CADFunzioniCerchio.h"
#include "cad/create/CADSelezione.h"

#include "cad/create/CADFunzioniPunto.h"
#include "cad/create/CADInputPunti.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"
#include "foundation/CADUcs.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DuePi = 2 * std::numbers::pi;
constexpr int Bianco = 16777215;
// Pieno and PuntinatoDiretto ask for one Qt ellipse or arc; CordePiene and CordePuntinate are
// their chord counterparts, which DisegnaArcoCanvas picks when the direct shape cannot be used.
constexpr int Pieno = -2;
constexpr int PuntinatoDiretto = -5;
constexpr int CordePuntinate = -3;
constexpr int CordePiene = -4;
constexpr int MinimoCorde = 8;

// ---- Drawing ----------------------------------------------------------------------------

void DisegnaDiretto(int modoPenna, bool punteggiato, double cx, double cy, double raggio,
                    double inizio, double ampiezza, Tela& tela) {
    tela.ModoPenna = modoPenna;
    tela.StilePenna = punteggiato ? Qt::DotLine : Qt::SolidLine;
    tela.PennelloVuoto = true;
    const int px = ConvertiXSchermo(cx), py = ConvertiYSchermo(cy);
    // ScalaVista is world units per pixel: a radius of 50 at scale 0.5 gives r = 100 and a box 200
    // pixels wide.
    const int r = static_cast<int>(std::lround(raggio / StatoCAD.ScalaVista));
    const QRect scatola(px - r, py - r, 2 * r, 2 * r);
    QPainter& p = tela.Pittore();
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise: a sweep of pi/2 becomes 90
    // * 16 = 1440. A sweep of 2 pi or more is drawn as a closed ellipse, and the start angle no
    // longer matters.
    if (ampiezza >= DuePi)
        p.drawEllipse(scatola);
    else
        p.drawArc(scatola, static_cast<int>(std::lround(inizio * 180 / std::numbers::pi * 16)),
                  static_cast<int>(std::lround(ampiezza * 180 / std::numbers::pi * 16)));
}

void DisegnaCorde(int modoPenna, int codice, int layer, double cx, double cy, double rx, double ry,
                  double rotazione, double inizio, double ampiezza, Tela& tela) {
    // PrecisioneCerchio is the number of chords of a full turn, and an arc gets its share rounded
    // up. With 72, a sweep of 1 radian gives 11.46, so 12 chords; a sweep of 0.1 gives 2, which
    // the minimum raises to 8.
    const int corde = std::max(
        MinimoCorde, static_cast<int>(std::ceil(StatoCAD.PrecisioneCerchio * ampiezza / DuePi)));
    const bool diretto = codice == CordePuntinate || codice == CordePiene;
    if (diretto) {
        tela.ModoPenna = modoPenna;
        tela.StilePenna = codice == CordePuntinate ? Qt::DotLine : Qt::SolidLine;
    }
    // Draft mode replaces the line type with the solid one. This affects only the DisegnaLineaTipo
    // branch, as the direct codes have already set their pen style above.
    const int tipoLinea = StatoCAD.ModalitaBozza ? Pieno : codice;
    // Point k of the chain: the angle is taken in the ellipse's own frame, scaled by the two
    // radii, then rotated and moved to the centre. k = 0 gives the start of the arc and k = corde
    // its end.
    auto punto = [&](int k, double& x, double& y) {
        const double a = inizio + ampiezza * k / corde;
        const double ex = rx * std::cos(a), ey = ry * std::sin(a);
        x = cx + ex * std::cos(rotazione) - ey * std::sin(rotazione);
        y = cy + ex * std::sin(rotazione) + ey * std::cos(rotazione);
    };
    double x0 = 0, y0 = 0;
    punto(0, x0, y0);
    for (int k = 1; k <= corde; ++k) {
        double x1 = 0, y1 = 0;
        punto(k, x1, y1);
        if (diretto)
            DisegnaSegmentoSchermo(1, tela, 0, x0, y0, x1, y1);
        else
            DisegnaLineaTipo(modoPenna, tipoLinea, layer, x0, y0, x1, y1, 0, tela);
        x0 = x1, y0 = y1;
    }
}

// ---- Commands ----------------------------------------------------------------------------

// The band of commands 4 and 5: the circle about P1 through P2, inverting pen.
void ElasticoCentro() {
    // The same call draws and erases: repeated with slots 1 and 2 unchanged, it inverts the same
    // pixels back. Changing a slot between the two passes would leave the old circle on screen.
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    DisegnaCerchio(PennaInverti, Pieno, StatoCAD.LayerCorrente, p1.X, p1.Y, 0, p2.X, p2.Y,
                   StatoCAD.ColoreCorrente, TelaSchermo(), 0);
    MostraDisegno();
}

void Elastico3Punti() {
    // Works in pairs like ElasticoCentro, over three slots. While the points are collinear neither
    // pass draws anything, so the pair still matches.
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

QString TestoRaggio(double raggio) {
    return QString::number(raggio, 'f', StatoCAD.PrecisioneCoordinate).trimmed();
}

void ProssimoCerchio(const char* richiesta) {
    AccodaMessaggio("- " + RichiestaPunto(richiesta));
    // The finishing functions have set the colour of the entity; white is put back for the next
    // band.
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    // Comando is left alone, so the same command goes on with another circle. The cleared flag
    // keeps the first move from erasing a band that is no longer there.
    StatoComando.Passo = 0;
    StatoComando.AnteprimaDisegnata = false;
}

void PuntoNonValido() {
    ScriviMessaggio(Traduci("Punto non valido - Reinserirlo"));
}

// On success mondo is the point for the slots and digitato the one echoed to the user. On failure
// the message is already written, so callers just return and the step stays as it was.
bool LeggiPuntoCerchio(const QString& testo, PuntoComando3D& mondo, PuntoComando3D& digitato) {
    if (LeggiPuntoDigitato(testo, mondo, digitato))
        return true;
    PuntoNonValido();
    return false;
}

// The centre of commands 4 and 5, clicked or typed.
void CentroDato(const PuntoComando3D& centro) {
    ScriviSlot(1, centro);
    // With slot 2 on the centre and the flag set, the first mouse move has a valid band to erase:
    // a circle of radius zero.
    ScriviSlot(2, centro);
    StatoComando.Passo = 1;
    StatoComando.AnteprimaDisegnata = true;
    SegnaPunto(centro);
}

void ChiediSecondoInput() {
    if (StatoComando.Comando == 4)
        AccodaMessaggio("- " + Traduci("Inserire il raggio del cerchio"));
    else
        AccodaMessaggio("- " + RichiestaPunto("Inserire un punto sulla circonferenza"));
}

void CerchioCentroFinito(const PuntoComando3D& centro, const PuntoComando3D& punto,
                         int codiceAnnulla) {
    SegnaPunto(punto);
    DisegnaCerchioNuovo(centro, punto);
    // The record keeps the current line type as chosen, while the drawing above uses the one from
    // TipoLineaComando; on a redraw DisegnaCerchioEntita works out the effective type from the
    // record and its layer.
    AggiungiCerchioDaPunto(StatoCAD.LayerCorrente, StatoCAD.TipoLineaCorrente,
                           StatoCAD.ColoreCorrente, centro.X, centro.Y, centro.Z, punto.X, punto.Y,
                           punto.Z, 0, 0, ' ', 0, codiceAnnulla, StatoCAD.IdOperazioneAnnulla);
}

bool PuntiUguali(const PuntoComando3D& a, const PuntoComando3D& b) {
    // Exact comparison in plan: two points that differ only in Z count as equal.
    return a.X == b.X && a.Y == b.Y;
}

bool Allineati(const PuntoComando3D& a, const PuntoComando3D& b, const PuntoComando3D& c) {
    double cx = 0, cy = 0;
    return !CalcolaCentroCerchio3Punti(a.X, a.Y, b.X, b.Y, c.X, c.Y, cx, cy);
}

void Cerchio3PuntiFinito(const PuntoComando3D& p3) {
    // Slots 1 and 2 must still hold the first two points; the third comes as an argument because
    // slot 3 may hold the last mouse position.
    const PuntoComando3D p1 = LeggiSlot(1), p2 = LeggiSlot(2);
    ScriviSlot(3, p3);
    SegnaPunto(p3);
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([&] {
        DisegnaCerchio3Punti(PennaCopia, TipoLineaComando(), StatoCAD.LayerCorrente, p1.X, p1.Y,
                             p1.Z, p2.X, p2.Y, p3.X, p3.Y, TelaSchermo(), 0);
    });
    AggiungiCerchio3Punti(StatoCAD.LayerCorrente, StatoCAD.TipoLineaCorrente,
                          StatoCAD.ColoreCorrente, p1.X, p1.Y, p1.Z, p2.X, p2.Y, p2.Z, p3.X, p3.Y,
                          p3.Z, 0, 0, ' ', 0, 6, StatoCAD.IdOperazioneAnnulla);
}

// Steps of command 6 shared by clicks and typed points; `eco` prints the accepted point.
template <class Eco> void Passo3Punti(const PuntoComando3D& p, Eco eco) {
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
        // A second point on top of the first would leave every third point collinear, so it is
        // refused and the step stays at 1.
        if (PuntiUguali(p, LeggiSlot(1))) {
            PuntoNonValido();
            return;
        }
        ScriviSlot(2, p);
        // Slot 3 starts on the second point, which makes the three points collinear: the first
        // erase pass in the mouse move draws nothing, matching a band not yet drawn.
        ScriviSlot(3, p);
        SegnaPunto(p);
        eco();
        StatoComando.Passo = 2;
        StatoComando.AnteprimaDisegnata = true;
        AccodaMessaggio("- " + RichiestaPunto("Inserire il terzo punto"));
        break;
    default:
        // The band goes before the point is checked. If the point is refused, the cleared flag
        // tells the next mouse move to draw a new band without erasing first.
        if (StatoComando.AnteprimaDisegnata) {
            Elastico3Punti();
            StatoComando.AnteprimaDisegnata = false;
        }
        // A third point in line with the others has no circle. Checking here keeps the step at 2
        // for another try, whereas the drawer and the adder would just do nothing.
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
    // Has to come first: CancellaElasticoCerchio reads Comando and Passo to know which band is on
    // screen.
    CancellaElasticoCerchio();
    ChiudiComandoDisegno();
}

// True for Enter; Esc ends the command.
bool Invio(int tasto) {
    if (tasto == 27)
        TerminaCerchio();
    return tasto == 13;
}

// ---- Registration ------------------------------------------------------------------------

int DisegnaCerchioEntita(Tela& tela, int riga) {
    const InfoEntita& c = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(c.Layer);
    // The circle is redrawn from its centre and its stored point, not from Misura, which the
    // extents use. Code that moves X2, Y2 or changes the radius must keep the two in agreement.
    DisegnaCerchio(PennaCopia, CalcolaTipoLineaEffettivo(c.TipoLinea, layer), layer, c.X1, c.Y1,
                   c.Z1, c.X2, c.Y2, static_cast<int>(c.Colore), tela, 0);
    return riga;
}

int EstensioneCerchio(int riga, int contatore) {
    AggiornaEstensioneCerchio(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

} // namespace

void RegistraTipoCerchio() {
    // 'C' is the Tipo that AggiungiCerchioDaPunto writes in each record; the two must match for
    // stored circles to reach these functions.
    RegistraTipoEntita('C', DisegnaCerchioEntita, EvidenziaEntita, EstensioneCerchio);
    for (int comando = 4; comando <= 6; ++comando)
        RegistraAnnullamentoComando(comando, {[](int) { return CancellaElasticoCerchio(); }});
}

// ---- Drawers ----------------------------------------------------------------------------------

void DisegnaArcoCanvas(int modoPenna, int codice, int layer, double cx, double cy, double,
                       double raggioX, double raggioY, double rotazione, double xi, double yi,
                       double xf, double yf, int, Tela& tela, int) {
    // Angles of the ends in the ellipse's own frame.
    auto angolo = [&](double x, double y) {
        // Undoes the rotation and divides by the radii, the reverse of what DisegnaCorde does to
        // each point. With radii 4 and 2 and no rotation, the point (2.83, 1.41) from the centre
        // gives 45 degrees, not the 26.6 of its plain direction. A zero radius is replaced by 1 to
        // avoid dividing by zero.
        const double dx = x - cx, dy = y - cy;
        const double ex = dx * std::cos(rotazione) + dy * std::sin(rotazione);
        const double ey = -dx * std::sin(rotazione) + dy * std::cos(rotazione);
        return std::atan2(ey / (raggioY == 0 ? 1 : raggioY), ex / (raggioX == 0 ? 1 : raggioX));
    };
    const double inizio = angolo(xi, yi);
    // The sweep ends up above 0 and at most 2 pi. From 135 to -135 degrees the difference is -270,
    // and adding a turn gives 90. Coincident ends, compared exactly, keep the full turn.
    double ampiezza = DuePi;
    if (xi != xf || yi != yf) {
        ampiezza = angolo(xf, yf) - inizio;
        if (ampiezza <= 0)
            ampiezza += DuePi;
    }
    const bool cerchio = raggioX == raggioY;
    // DisegnaDiretto knows one radius and no rotation, so it serves circles only and gets the
    // rotation added to the start angle. Ellipses, and everything in display mode 2, go on to
    // chords.
    if ((codice == Pieno || codice == PuntinatoDiretto) && cerchio &&
        StatoCAD.ModoVisualizzazione != 2) {
        DisegnaDiretto(modoPenna, codice == PuntinatoDiretto, cx, cy, raggioX, inizio + rotazione,
                       ampiezza, tela);
        return;
    }
    // The direct codes change to their chord twins, -5 to -3 and -2 to -4, so they keep their
    // dotted or solid pen. Other codes pass through and are drawn with their line type.
    const int corde = codice == PuntinatoDiretto ? CordePuntinate
                      : codice == Pieno          ? CordePiene
                                                 : codice;
    DisegnaCorde(modoPenna, corde, layer, cx, cy, raggioX, raggioY, rotazione, inizio, ampiezza,
                 tela);
}

void DisegnaCerchio(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double px, double py, int colore, Tela& tela, int extra) {
    const double raggio = CalcolaDistanza2D(cx, cy, px, py);
    const double rotazione = ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
    tela.PennelloVuoto = true;
    // A solid circle needs no start angle and skips the angle work.
    if (codice == Pieno && StatoCAD.ModoVisualizzazione != 2) {
        DisegnaDiretto(modoPenna, false, cx, cy, raggio, 0, DuePi, tela);
        return;
    }
    // The point on the circle is passed as both ends, which means a full turn, and a line type
    // starts its pattern there. With equal radii the rotation cancels out: it is subtracted for
    // the start angle and added back when drawing.
    DisegnaArcoCanvas(modoPenna, codice, layer, cx, cy, quota, raggio, raggio, rotazione, px, py,
                      px, py, colore, tela, extra);
}

bool CalcolaCentroCerchio3Punti(double x1, double y1, double x2, double y2, double x3, double y3,
                                double& cx, double& cy) {
    const double ax = x2 - x1, ay = y2 - y1, bx = x3 - x1, by = y3 - y1;
    // Twice the signed area of the triangle. Only an exact zero counts as collinear, so nearly
    // aligned points give a very large circle; on false cx and cy are left untouched.
    const double d = bx * ay - by * ax;
    if (d == 0)
        return false;
    // The circumcentre relative to the first point, with no division by a coordinate
    // difference: points sharing an x or a y still give their circle.
    const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
    // Equal to -2 * d, hence not zero here. For (0,0), (4,0), (0,2): a2 = 16, b2 = 4, den = 16, so
    // cx = 2 * 16 / 16 = 2 and cy = 4 * 4 / 16 = 1.
    const double den = 2 * (ax * by - ay * bx);
    cx = x1 + (by * a2 - ay * b2) / den;
    cy = y1 + (ax * b2 - bx * a2) / den;
    return true;
}

void DisegnaCerchio3Punti(int modoPenna, int codice, int layer, double x1, double y1, double quota,
                          double x2, double y2, double x3, double y3, Tela& tela, int extra) {
    double cx = 0, cy = 0;
    if (!CalcolaCentroCerchio3Punti(x1, y1, x2, y2, x3, y3, cx, cy))
        return;
    // The second point fixes the radius, as in AggiungiCerchio3Punti, so the new circle and its
    // later redraws start from the same point.
    DisegnaCerchio(modoPenna, codice, layer, cx, cy, quota, x2, y2, StatoCAD.ColoreCorrente, tela,
                   extra);
}

// ---- Extents and adders --------------------------------------------------------------------

void AggiornaEstensioneCerchio(int indice, int conteggio, const ListaInfoEntita& lista) {
    const InfoEntita& c = *lista[indice];
    const double r = c.Misura;
    // A count of 1 marks the first entity, which starts the extents afresh; later ones only widen
    // them. Centre (10, 5) with radius 3 contributes the corners (7, 2) and (13, 8).
    if (conteggio == 1)
        ImpostaEstensione(c.X1 - r, c.Y1 - r, c.Z1);
    else
        EstendiEstensione(c.X1 - r, c.Y1 - r, c.Z1);
    EstendiEstensione(c.X1 + r, c.Y1 + r, c.Z1);
}

void AggiungiCerchioDaPunto(int layer, int tipoLinea, int colore, double cx, double cy, double cz,
                            double px, double py, double pz, qint16 nascosto, qint16 marca,
                            char stato, int gruppo, int codiceAnnulla, int idOperazione) {
    auto c = std::make_unique<InfoEntita>();
    c->Ruolo = 'E';
    c->Tipo = 'C';
    c->Nascosto = nascosto;
    c->MarcaSelezione = marca;
    c->Layer = layer;
    c->TipoLinea = tipoLinea;
    c->Colore = colore;
    c->Handle = CreaHandle(0);
    c->X1 = cx, c->Y1 = cy, c->Z1 = cz;
    c->X2 = px, c->Y2 = py, c->Z2 = pz;
    // The radius is measured in plan, so a difference between cz and pz does not change it.
    c->Misura = CalcolaDistanza2D(cx, cy, px, py);
    c->Stato = stato;
    c->Operazione = idOperazione;
    c->Gruppo = gruppo;
    // Ownership passes to AccodaEntita and c is empty afterwards. The extents function goes along
    // with the record.
    AccodaEntita(std::move(c), AggiornaEstensioneCerchio, codiceAnnulla, idOperazione);
}

void AggiungiCerchio(int layer, int tipoLinea, int colore, double cx, double cy, double cz,
                     double raggio, qint16 nascosto, qint16 marca, char stato, int gruppo,
                     int codiceAnnulla, int idOperazione) {
    // The radius becomes a point straight above the centre: centre (10, 5) and radius 3 store (10,
    // 8).
    AggiungiCerchioDaPunto(layer, tipoLinea, colore, cx, cy, cz, cx, cy + raggio, cz, nascosto,
                           marca, stato, gruppo, codiceAnnulla, idOperazione);
}

void AggiungiCerchio3Punti(int layer, int tipoLinea, int colore, double x1, double y1, double z1,
                           double x2, double y2, double z2, double x3, double y3, double,
                           qint16 nascosto, qint16 marca, char stato, int gruppo, int codiceAnnulla,
                           int idOperazione) {
    double cx = 0, cy = 0;
    if (!CalcolaCentroCerchio3Punti(x1, y1, x2, y2, x3, y3, cx, cy))
        return;
    // The centre takes the height of the first point and the stored point is the second one; the
    // third height is unused. Collinear points have already returned without adding a record.
    AggiungiCerchioDaPunto(layer, tipoLinea, colore, cx, cy, z1, x2, y2, z2, nascosto, marca, stato,
                           gruppo, codiceAnnulla, idOperazione);
}

// ---- Commands ----------------------------------------------------------------------------------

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

// Erases by drawing once more and leaves the flag as it was, so a second call in the same state
// would bring the band back. Commands 4 and 5 have a band from step 1, command 6 only from step 2,
// when two points are known.
bool CancellaElasticoCerchio() {
    const int comando = StatoComando.Comando;
    if (!StatoComando.AnteprimaDisegnata)
        return false;
    if ((comando == 4 || comando == 5) && StatoComando.Passo > 0) {
        ElasticoCentro();
        return true;
    }
    if (comando == 6 && StatoComando.Passo > 1) {
        Elastico3Punti();
        return true;
    }
    return false;
}

namespace {

// What every click of the circle commands does first: the command line emptied and the right
// button ending the command; true for a left click, the one that gives a point.
bool ClicSinistroCerchio(int pulsante) {
    ClicSvuotaRigaComando(pulsante);
    if (pulsante == 1)
        TerminaCerchio();
    return pulsante == 0;
}

} // namespace

void ComandoCerchioMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroCerchio(pulsante))
        return;
    if (StatoComando.Passo == 0) {
        PuntoComando3D centro = PuntoDaPixel(x, y);
        AgganciaPunto(-1, centro);
        CentroDato(centro);
        ScriviPuntoUtente(centro);
        ChiediSecondoInput();
        return;
    }
    // Must precede the writing of slot 2, which still holds the circle on screen. ProssimoCerchio
    // clears the flag at the end.
    if (StatoComando.AnteprimaDisegnata)
        ElasticoCentro();
    const PuntoComando3D centro = LeggiSlot(1);
    PuntoComando3D punto = PuntoDaPixel(x, y);
    punto.Z = centro.Z;
    AgganciaPunto(-1, punto);
    ScriviSlot(2, punto);
    CerchioCentroFinito(centro, punto, 5);
    // Command 4 reports a radius, measured after both points are converted to user coordinates;
    // command 5 reports the point itself.
    if (StatoComando.Comando == 4)
        ScriviMessaggio(
            TestoRaggio(CalcolaDistanza2D(TrasformaXUcs(UcsDaMondo, centro.X, centro.Y),
                                          TrasformaYUcs(UcsDaMondo, centro.X, centro.Y),
                                          TrasformaXUcs(UcsDaMondo, punto.X, punto.Y),
                                          TrasformaYUcs(UcsDaMondo, punto.X, punto.Y))));
    else
        ScriviPuntoUtente(punto);
    ProssimoCerchio("Inserire il centro del cerchio");
}

void ComandoCerchioKeyDown(int tasto, const QString& rigaComando) {
    if (!Invio(tasto))
        return;
    PuntoComando3D mondo, digitato;
    if (StatoComando.Passo == 0) {
        if (!LeggiPuntoCerchio(rigaComando, mondo, digitato))
            return;
        CentroDato(mondo);
        ScriviPuntoDigitato(digitato);
        ChiediSecondoInput();
        return;
    }
    ImpostaColoreDisegno(Bianco, StatoCAD.LayerCorrente);
    // The band is erased before the text is read. After a refused entry the step stays at 1, and
    // the next mouse move draws the band again.
    if (StatoComando.AnteprimaDisegnata) {
        ElasticoCentro();
        StatoComando.AnteprimaDisegnata = false;
    }
    const PuntoComando3D centro = LeggiSlot(1);
    const int comando = StatoComando.Comando;
    if (comando == 4) {
        bool ok = false;
        const double raggio = rigaComando.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(raggio)) {
            ScriviMessaggio(Traduci("Raggio non valido - Reinserirlo"));
            return;
        }
        // A typed radius becomes a point along world X, since the finishing function takes a
        // point. With a scale of 1, a radius of 5 about (10, 5) gives (15, 5).
        mondo = {centro.X + ScalaLunghezzaXUcs(UcsAMondo, raggio), centro.Y, centro.Z};
    } else if (!LeggiPuntoCerchio(rigaComando, mondo, digitato)) {
        return;
    }
    ScriviSlot(2, mondo);
    CerchioCentroFinito(centro, mondo, comando);
    if (comando == 4)
        ScriviMessaggio(TestoRaggio(CalcolaDistanza2D(centro.X, centro.Y, mondo.X, mondo.Y)));
    else
        ScriviPuntoDigitato(digitato);
    ProssimoCerchio("Inserire il centro del cerchio");
}

void ComandoCerchioMouseMove(int x, int y) {
    if (StatoComando.Passo != 1)
        return;
    // Erase with the old slot 2, store the mouse position, draw again: this order keeps the
    // inverting passes paired. Without a band on screen only the flag is set.
    if (StatoComando.AnteprimaDisegnata)
        ElasticoCentro();
    else
        StatoComando.AnteprimaDisegnata = true;
    PuntoComando3D punto = LeggiSlot(2);
    punto.X = ConvertiXMondo(x);
    punto.Y = ConvertiYMondo(y);
    ScriviSlot(2, punto);
    ElasticoCentro();
}

void ComandoCerchio3PuntiMouseDown(int x, int y, int pulsante) {
    if (!ClicSinistroCerchio(pulsante))
        return;
    PuntoComando3D punto = PuntoDaPixel(x, y);
    AgganciaPunto(-1, punto);
    // The step logic is shared with the keyboard; only the echo differs, here the snapped point in
    // place of the typed one.
    Passo3Punti(punto, [&] { ScriviPuntoUtente(punto); });
}

void ComandoCerchio3PuntiKeyDown(int tasto, const QString& rigaComando) {
    PuntoComando3D mondo, digitato;
    // Invio is tested first, so other keys never reach the parser and its message about an invalid
    // point; Esc has already ended the command there.
    if (!Invio(tasto) || !LeggiPuntoCerchio(rigaComando, mondo, digitato))
        return;
    Passo3Punti(mondo, [&] { ScriviPuntoDigitato(digitato); });
}

void ComandoCerchio3PuntiMouseMove(int x, int y) {
    if (StatoComando.Passo != 2)
        return;
    if (StatoComando.AnteprimaDisegnata)
        Elastico3Punti();
    else
        StatoComando.AnteprimaDisegnata = true;
    // Only X and Y follow the mouse; the height stays the one slot 3 got from the second point.
    ScriviSlot(3, {ConvertiXMondo(x), ConvertiYMondo(y), LeggiSlot(3).Z});
    Elastico3Punti();
}
