/*
 * Stores point entities, measures them and draws their symbols. A record holds only position and
 * attributes: shape and size come from the point style and scale in StatoCAD, so changing those
 * changes how existing points look and measure. Adding a point passes its extents routine along
 * with the record, and copying goes through the same adder. Drawing from the entity list and
 * replaying the display list both end in DisegnaSimboloPunto, which splits the style code into a
 * shape and a frame and hands them to the small drawing helpers. The registration at the end ties
 * these routines to kind 'P'.
 */
#include "cad/kinds/CADFunzioniPunto.h"

#include "cad/kinds/CADControlloTipi.h"
#include "cad/kinds/CADEvidenzia.h"
#include "cad/kinds/CADFunzioniCerchio.h"
#include "cad/kinds/CADInfoTipi.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"

#include <QRect>

#include <cmath>

namespace {

// Shapes are the low five bits of a style code; 2 is the plus and 3 the cross.
constexpr int SimboloPuntino = 0;
constexpr int SimboloNulla = 1;
constexpr int SimboloTacca = 4;

} // namespace

void AggiungiPunto(double x, double y, double z, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    auto punto = NuovoRecordConAttributi('E', 'P', a);
    punto->X1 = x;
    punto->Y1 = y;
    punto->Z1 = z;
    // The record is moved into the call, so it cannot be used after this line.
    AccodaEntita(std::move(punto), AggiornaEstensionePunto, a.CodiceComando, a.IdOperazione);
}

void AggiornaEstensionePunto(int riga, int contatore, const ListaInfoEntita& lista) {
    const InfoEntita& punto = *lista[riga];
    // The symbol size counts as drawing units whatever its sign, so the extents do not
    // depend on the zoom.
    const double s = std::abs(StatoCAD.ScalaPunto);
    // The whole code is compared here, frame included: 4 grows the box upwards only, while 36, the
    // same tick inside a circle, takes the branch that widens it on every axis.
    const int simbolo = std::abs(StatoCAD.TipoPunto);
    double minX = punto.X1, minY = punto.Y1, minZ = punto.Z1;
    double maxX = punto.X1, maxY = punto.Y1, maxZ = punto.Z1;
    if (simbolo == SimboloTacca) {
        maxY += s;
    } else if (simbolo != SimboloPuntino && simbolo != SimboloNulla) {
        minX -= s, minY -= s, minZ -= s;
        maxX += s, maxY += s, maxZ += s;
    }
    // The lower corner opens the extents when this is the first entity; the upper corner must
    // follow, since it can only widen what is already set.
    if (contatore == 1)
        ImpostaEstensione(minX, minY, minZ);
    else
        EstendiEstensione(minX, minY, minZ);
    EstendiEstensione(maxX, maxY, maxZ);
}

namespace {

// In pixels, added on each side of the surface.
constexpr int MargineCerchio = 100;

enum class Figura { Nessuna, Cerchio, Quadrato, CerchioEQuadrato };

// A positive size keeps its look at any zoom, a negative one grows with the drawing. With
// ScalaVista 0.5, size 3 gives 1.5 units and size -3 gives 3.
double InUnitaDisegno(double dimensione) {
    return dimensione > 0 ? dimensione * StatoCAD.ScalaVista : std::abs(dimensione);
}

void Segmento(Tela& tela, double x1, double y1, double x2, double y2) {
    DisegnaSegmentoSchermo(1, tela, 0, x1, y1, x2, y2);
}

// The dot is a segment whose two ends coincide, and it ignores s. Shape 1 falls to the default and
// draws nothing here; the caller adds its dot.
void DisegnaForma(int base, Tela& tela, double x, double y, double s) {
    switch (base) {
    case 0:
        DisegnaSegmentoSchermo(2, tela, 0, x, y, x, y);
        break;
    case 2:
        Segmento(tela, x - s, y, x + s, y);
        Segmento(tela, x, y - s, x, y + s);
        break;
    case 3:
        Segmento(tela, x - s, y - s, x + s, y + s);
        Segmento(tela, x - s, y + s, x + s, y - s);
        break;
    case 4:
        Segmento(tela, x, y, x, y + s);
        break;
    default:
        break;
    }
}

void DisegnaQuadrato(Tela& tela, double x, double y, double s, int codice) {
    // While the display list records, this frame with no shape is kept as one element of kind 10
    // holding position, pen style and colour, but not the size. Code -65 comes here too, because
    // the caller passes the absolute value.
    if (codice == 65 && StatoCAD.ModoVisualizzazione == 2) {
        AggiungiElementoRigenera(10, static_cast<int>(tela.StilePenna), 0, tela.ColorePenna, 0,
                                 QString(), x, y, 0, x, y, 0);
        return;
    }
    Segmento(tela, x - s, y - s, x + s, y - s);
    Segmento(tela, x + s, y - s, x + s, y + s);
    Segmento(tela, x + s, y + s, x - s, y + s);
    Segmento(tela, x - s, y + s, x - s, y - s);
}

// A circle far outside the surface is skipped; one crossing its edge goes in chords.
void DisegnaCerchioSimbolo(int modoPenna, bool punteggiato, Tela& tela, double x, double y,
                           double r) {
    const int cx = ConvertiXSchermo(x), cy = ConvertiYSchermo(y);
    // The radius in pixels, for the visibility test only: r 3 at ScalaVista 0.5 gives 6, hence a
    // box 13 pixels wide centred on the point's pixel.
    const int rp = static_cast<int>(std::lround(r / StatoCAD.ScalaVista));
    const QRect superficie(-MargineCerchio, -MargineCerchio, tela.Larghezza() + 2 * MargineCerchio,
                           tela.Altezza() + 2 * MargineCerchio);
    const QRect scatola(cx - rp, cy - rp, 2 * rp + 1, 2 * rp + 1);
    if (!superficie.intersects(scatola))
        return;
    const bool dentro = superficie.contains(scatola);
    const int codice = dentro ? (punteggiato ? -5 : -2) : (punteggiato ? -3 : -4);
    // The circle is given by its centre and a point on it, straight below at distance r.
    DisegnaCerchio(modoPenna, codice, 0, x, y, 0, x, y - r, StatoCAD.ColoreCorrente, tela, 0);
}

// Points in the regeneration: every point with the drawing's point style.
int DisegnaPuntoEntita(Tela& tela, int riga) {
    const InfoEntita& punto = *StatoCAD.ListaEntita[riga];
    DisegnaSimboloPunto(PennaCopia, StatoCAD.TipoPunto, tela, punto.X1, punto.Y1,
                        StatoCAD.ScalaPunto);
    return riga;
}

int EstensionePuntoEntita(int riga, int contatore) {
    AggiornaEstensionePunto(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

// A point symbol of the display list: code in Valore, size in X2.
void RiproduciSimbolo(Tela& tela, const RFRigen& elemento) {
    // The symbol routine takes its colour from the target, so this must come before the call.
    tela.ColorePenna = elemento.Colore;
    DisegnaSimboloPunto(PennaCopia, elemento.Valore, tela, elemento.X1, elemento.Y1, elemento.X2);
}

// The copy keeps layer, colour and group, while command code and operation id come from the copy
// command, so undo ties it to that command. Attributes not named here take their defaults, not the
// source's values.
void DuplicaPuntoEntita(int testa, int, const Copia& c) {
    const InfoEntita& p = *StatoCAD.ListaEntita[testa];
    AggiungiPunto(p.X1 + c.D.X, p.Y1 + c.D.Y, p.Z1 + c.D.Z,
                  {.Layer = static_cast<int>(p.Layer),
                   .Colore = static_cast<int>(p.Colore),
                   .Gruppo = p.Gruppo,
                   .CodiceComando = c.Codice,
                   .IdOperazione = c.Id});
}

} // namespace

void RegistraTipoPunto() {
    RegistraTipoEntita('P', DisegnaPuntoEntita, EstensionePuntoEntita);
    RisposteTipo risposte;
    risposte.Sposta = [](int testa, int, const Spostamento& d) {
        d.Trasla1(*StatoCAD.ListaEntita[testa]);
    };
    risposte.Ruota = [](int testa, int, const Rotazione& r) {
        r.Ruota1(*StatoCAD.ListaEntita[testa]);
    };
    risposte.Rototrasla = [](int testa, int, const Rototraslazione& r) {
        r.Trasforma1(*StatoCAD.ListaEntita[testa]);
    };
    risposte.Duplica = DuplicaPuntoEntita;
    risposte.AssegnaLayer = AssegnaLayerTesta;
    risposte.ColoraLayer = ColoraLayerTesta;
    risposte.NascondiPerTipo = NascondiTutti<SelettorePunti>;
    // A point has no second end to leave behind, so stretching it is the same as moving it.
    risposte.Stira = [](int testa, int, int, const Spostamento& d) {
        d.Trasla1(*StatoCAD.ListaEntita[testa]);
    };
    risposte.RiempiInfo = RiempiInfoPunto;
    risposte.LeggiInfo = LeggiInfoPunto;
    risposte.Evidenzia = EvidenziaPuntoEntita;
    risposte.Controlla = ControllaPunto;
    risposte.Elenco = CampiUnPunto;
    risposte.Parallelo = DisegnoInParallelo::Insieme;
    RegistraRisposteTipo('P', risposte);
    RegistraRiproduttore(3, RiproduciSimbolo, true);
}

// Decodes the code as DisegnaSimboloPunto does, and the two must stay in step. Codes 1 and -1
// answer true; 33 answers false, because 33 >> 5 is 1 and a circle is drawn.
bool StilePuntoVuoto(int codice) {
    const int assoluto = std::abs(static_cast<int>(static_cast<qint8>(codice)));
    return assoluto <= 100 && (assoluto & 31) == SimboloNulla && (assoluto >> 5) == 0;
}

void DisegnaSimboloPunto(int modoPenna, int codice, Tela& tela, double x, double y,
                         double dimensione) {
    // Only the low byte counts, read as signed. Code 34 is shape 2 with frame 1, a plus in a
    // circle; -66 is a plus in a square with a dotted pen; 200 becomes -56, whose shape 24 does
    // not exist.
    const qint8 firmato = static_cast<qint8>(codice);
    const int assoluto = std::abs(static_cast<int>(firmato));
    const bool punteggiato = firmato < 1;
    // Pen and brush are set before the band test, so the target is left in the same state whether
    // or not the symbol is drawn.
    tela.ModoPenna = modoPenna;
    tela.PennelloVuoto = true;
    tela.StilePenna = punteggiato ? Qt::DotLine : Qt::SolidLine;
    const double s = InUnitaDisegno(dimensione);
    // Every shape lies within s of the point; a band of the image that misses it draws none.
    if (tela.FuoriFascia(y - s, y + s, 4))
        return;
    const int base = assoluto & 31;
    const int cornice = assoluto >> 5;
    // The highest valid code is 100, a tick (4) in both frames (96). Anything above it, or a shape
    // over 4 such as code 5, shows as a plain dot without a frame.
    if (assoluto > 100 || base > 4) {
        DisegnaForma(0, tela, x, y, s);
        return;
    }
    // Plus and cross sit in a half-size frame; dot, nothing and tick in a full one.
    const double sc = (base == 2 || base == 3) ? s / 2 : s;
    // Frame 3 is circle and square together, so it passes both tests. For code 34 with s 4 the
    // circle has radius 2 and the arms of the plus reach 4, past the circle.
    if (cornice == 1 || cornice == 3)
        DisegnaCerchioSimbolo(modoPenna, punteggiato, tela, x, y, sc);
    if (cornice == 2 || cornice == 3)
        DisegnaQuadrato(tela, x, y, sc, assoluto);
    // A point is never invisible: the dot lights the point's own pixel wherever the shape
    // does not, for nothing (alone or in its frame) and for the tick, whose segment leaves
    // its lower end out.
    if (base == SimboloNulla || base == SimboloTacca)
        DisegnaForma(SimboloPuntino, tela, x, y, s);
    if (base != SimboloNulla)
        DisegnaForma(base, tela, x, y, s);
}
