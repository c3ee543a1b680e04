/*
 * Turns ellipse records into points, chords and extents, and measures picks, cuts and lengths
 * against them. Assi makes semi-axes and a rotation out of the stored axis vector and ratio, and
 * Degenere then keeps useless ones away from the picking, cutting and drawing formulas. Two angles
 * are in play and must not be mixed: the parameter, which records store and walks step through,
 * and the direction seen from the centre, which NellIntervallo compares. AggiungiEllisse appends
 * records; RegistraTipoEllisse hands over the drawer and extents routines that read them back from
 * StatoCAD.ListaEntita.
 */
#include "cad/create/CADFunzioniEllisse.h"

#include "cad/create/CADComandiEllisse.h"
#include "cad/create/CADFunzioniCerchio.h"
#include "cad/create/CADModificaEllisse.h"
#include "cad/create/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Semi-axes and rotation of an ellipse given by its axis vector and ratio.
struct AssiEllisse {
    double A, B, Rotazione;
};

// The second semi-axis takes the sign of the ratio, so a negative ratio gives a negative B, which
// Degenere turns down.
AssiEllisse Assi(double assex, double assey, double rapporto) {
    const double a = std::hypot(assex, assey);
    return {a, a * rapporto, CalcolaAngoloDirezione(0, 0, assex, assey)};
}

// No axis, no ratio, or numbers that are none: an ellipse without points.
bool Degenere(const AssiEllisse& e) {
    // The comparison is written as a negated >= because a NaN fails it and so counts as
    // degenerate; a plain < would let it through.
    return !(e.A >= TolleranzaGeometrica && e.B >= TolleranzaGeometrica) || !std::isfinite(e.A) ||
           !std::isfinite(e.B);
}

// The distance from the centre to the curve in the direction w from the first axis.
double RaggioPolare(const AssiEllisse& e, double w) {
    const double sw = std::sin(w), cw = std::cos(w);
    // The square root is zero only when both semi-axes are, hence the Degenere check before each
    // call. With A=4 and B=2, w=0 gives 8/2=4 and a quarter turn gives 8/4=2.
    return e.A * e.B / std::sqrt(e.A * e.A * sw * sw + e.B * e.B * cw * cw);
}

// Whether a direction from the first axis lies between those of the arc's two parameters.
bool NellIntervallo(const AssiEllisse& e, double inizio, double fine, double w) {
    const double s = NormalizzaAngolo(inizio), t = NormalizzaAngolo(fine);
    // A parameter is not the direction of its point unless the axes are equal, so both ends are
    // converted before being compared with w.
    const double f = NormalizzaAngolo(std::atan2(e.B * std::sin(s), e.A * std::cos(s)));
    const double h = NormalizzaAngolo(std::atan2(e.B * std::sin(t), e.A * std::cos(t)));
    // When f is not below h the arc passes through direction zero, and w needs to satisfy only one
    // side. From 3/2 pi to pi/2, w=0 is inside because it is below h, while w=pi is outside.
    return f < h ? (w >= f && w <= h) : (w > f || w < h);
}

// The line through two points of the ellipse's own frame (centre at the origin, first axis
// along x) met with the ellipse; returns the number of meeting points.
int IntersecaRettaEllisseLocale(const AssiEllisse& e, double x1, double y1, double x2, double y2,
                                double xs[2], double ys[2]) {
    const double a = e.A, b = e.B;
    // The slope form needs a run in x; a line square to the first axis is handled further down.
    if (std::abs(x2 - x1) >= TolleranzaGeometrica) {
        const double m = (y2 - y1) / (x2 - x1);
        const double q = y1 - m * x1;
        // Putting y = m*x + q into b²x² + a²y² = a²b² leaves a quadratic in x. With a=5, b=3 and
        // the line y=0: ca=9, cb=0, cc=-225, d=8100, so x is 90/18=5 and -5.
        const double ca = b * b + a * a * m * m;
        const double cb = 2 * a * a * m * q;
        const double cc = a * a * q * q - a * a * b * b;
        const double d = cb * cb - 4 * ca * cc;
        if (d < 0)
            return 0;
        // A tangent is one point only when the discriminant is exactly zero; a hair above it gives
        // two nearly equal points.
        if (d == 0) {
            xs[0] = -cb / (2 * ca);
            ys[0] = q + m * xs[0];
            return 1;
        }
        xs[0] = (std::sqrt(d) - cb) / (2 * ca);
        xs[1] = (-cb - std::sqrt(d)) / (2 * ca);
        ys[0] = q + m * xs[0];
        ys[1] = q + m * xs[1];
        return 2;
    }
    if (x1 == a || x1 == -a) {
        xs[0] = x1, ys[0] = 0;
        return 1;
    }
    if (x1 <= -a || x1 >= a)
        return 0;
    // The ellipse equation solved for y, mirrored below the axis. With a=5, b=3 and x1=4, y is
    // 0.6*3=1.8.
    const double y = (b / a) * std::sqrt(a * a - x1 * x1);
    xs[0] = x1, ys[0] = y;
    xs[1] = x1, ys[1] = -y;
    return 2;
}

} // namespace

void CalcolaPuntoEllisse(double& x, double& y, double a, double b, double rotazione, double cx,
                         double cy, double t) {
    PuntoEllisseRuotata(x, y, a, b, std::cos(rotazione), std::sin(rotazione), cx, cy, t);
}

bool ControllaPuntoSuEllisse(double cx, double cy, double assex, double assey, double rapporto,
                             double inizio, double fine, double px, double py, double tolleranza) {
    const AssiEllisse e = Assi(assex, assey, rapporto);
    if (Degenere(e))
        return false;
    // Subtracting the rotation measures the direction from the first axis, as RaggioPolare and
    // NellIntervallo expect.
    const double w = NormalizzaAngolo(CalcolaAngoloDirezione(cx, cy, px, py) - e.Rotazione);
    return std::abs(CalcolaDistanza2D(cx, cy, px, py) - RaggioPolare(e, w)) < tolleranza &&
           NellIntervallo(e, inizio, fine, w);
}

// Y2 comes near the end of the parameter list, apart from the other three results. For a
// degenerate ellipse the results are left untouched.
int CalcolaIntersezioneLineaEllisse(double& X1, double& Y1, double& X2, double cx, double cy,
                                    double assex, double assey, double rapporto, double inizio,
                                    double fine, double x1, double y1, double x2, double y2,
                                    double& Y2, bool soloSegmento) {
    const AssiEllisse e = Assi(assex, assey, rapporto);
    if (Degenere(e))
        return 0;
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    const auto inLocale = [&](double x, double y, double& lx, double& ly) {
        // Moves the centre to the origin and turns by minus the rotation; the loop below applies
        // the opposite turn to bring the meeting points back.
        lx = c * (x - cx) + s * (y - cy);
        ly = -s * (x - cx) + c * (y - cy);
    };
    double lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
    inLocale(x1, y1, lx1, ly1);
    inLocale(x2, y2, lx2, ly2);
    double xs[2] = {0, 0}, ys[2] = {0, 0};
    const int trovati = IntersecaRettaEllisseLocale(e, lx1, ly1, lx2, ly2, xs, ys);
    double wx[2] = {0, 0}, wy[2] = {0, 0};
    for (int i = 0; i < trovati; ++i) {
        wx[i] = cx + xs[i] * c - ys[i] * s;
        wy[i] = cy + xs[i] * s + ys[i] * c;
    }
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    // The points lie on the line already, so being within half the length of the midpoint means
    // being on the segment. From (0,0) to (10,0) the limit is 5 plus the tolerance: a point at
    // (11,0) is 6 away and drops out.
    const double mezzo = CalcolaDistanza2D(x1, y1, x2, y2) / 2 + TolleranzaGeometrica;
    const auto tenuto = [&](int i) {
        if (soloSegmento && CalcolaDistanza2D(mx, my, wx[i], wy[i]) > mezzo)
            return false;
        return ControllaPuntoSuEllisse(cx, cy, assex, assey, rapporto, inizio, fine, wx[i], wy[i],
                                       TolleranzaGeometrica);
    };
    int n = 0;
    for (int i = 0; i < trovati; ++i)
        if (tenuto(i)) {
            // Kept points move to the front; n never passes i, so no point is overwritten before
            // it is tested.
            wx[n] = wx[i], wy[n] = wy[i];
            ++n;
        }
    // Only the first n points count. The other results may hold a rejected point, a duplicate or
    // zeros, so callers must go by the returned number.
    X1 = wx[0], Y1 = wy[0], X2 = wx[1], Y2 = wy[1];
    return n;
}

// ---- Entity ------------------------------------------------------------------------------------

namespace {

constexpr double DuePi = 2 * std::numbers::pi;
constexpr int PuntiEstensione = 16;
constexpr int TrattiniDiretti = -5;
constexpr int Elastico = -2;
constexpr int Puntinato = -3;

bool Finita(double v) {
    return std::isfinite(v);
}

// The end parameter a walk reaches: one turn more when not above the start.
double FineArco(double inizio, double fine) {
    // Equal parameters become a whole turn, and 5 to 1 becomes 5 to about 7.28. At most one turn
    // is added, so an end more than a turn below the start stays below it.
    return fine > inizio ? fine : fine + DuePi;
}

} // namespace

void AggiungiEllisse(int layer, int tipoLinea, int colore, double cx, double cy, double cz,
                     double assex, double assey, double assez, double rapporto, double inizio,
                     double fine, qint16 nascosto, qint16 marca, char stato, int gruppo,
                     int codiceAnnulla, int idOperazione) {
    auto e =
        NuovoRecordEntita('E', 'E', layer, colore, nascosto, marca, stato, gruppo, idOperazione);
    e->TipoLinea = tipoLinea;
    // The centre goes into the first point and the axis vector, relative to that centre, into the
    // second. Moving an ellipse must therefore change only the first point.
    e->X1 = cx, e->Y1 = cy, e->Z1 = cz;
    e->X2 = assex, e->Y2 = assey, e->Z2 = assez;
    e->Angolo1 = inizio;
    e->Angolo2 = fine;
    e->Misura = rapporto;
    // The record is handed over here and must not be used afterwards; the extents routine goes
    // along with it.
    AccodaEntita(std::move(e), AggiornaEstensioneEllisse, codiceAnnulla, idOperazione);
}

void AggiornaEstensioneEllisse(int indice, int conteggio, const ListaInfoEntita& lista) {
    const InfoEntita& e = *lista[indice];
    const AssiEllisse assi = Assi(e.X2, e.Y2, e.Misura);
    const double ampiezza = NormalizzaAngolo(e.Angolo2 - e.Angolo1);
    // A record read with numbers that are none leaves the extents as they are.
    if (!Finita(e.X1) || !Finita(e.Y1) || !Finita(e.Z1) || !Finita(assi.A) || !Finita(assi.B) ||
        !Finita(e.Angolo1) || !Finita(ampiezza))
        return;
    const double c = std::cos(assi.Rotazione), s = std::sin(assi.Rotazione);
    // Only the first sample may replace the extents; the rest widen them, or each would wipe out
    // the one before.
    bool imposta = conteggio == 1 && StatoCAD.ListaImmagini.empty();
    for (int i = 0; i <= PuntiEstensione; ++i) {
        double x = 0, y = 0;
        PuntoEllisseRuotata(x, y, assi.A, assi.B, c, s, e.X1, e.Y1,
                            e.Angolo1 + i * ampiezza / PuntiEstensione);
        if (imposta)
            ImpostaEstensione(x, y, e.Z1);
        else
            EstendiEstensione(x, y, e.Z1);
        imposta = false;
    }
}

// A null target is valid, and then the screen test is skipped. The unnamed parameter is the axis's
// elevation, which the drawing does not use.
void DisegnaEllisse(int modoPenna, int codice, int layer, double cx, double cy, double quota,
                    double assex, double assey, double, double rapporto, double inizio, double fine,
                    int colore, Tela* tela, int indiceEntita, int codiceAnnulla, int idOperazione) {
    if (tela)
        tela->PennelloVuoto = true;
    // Off the screen nothing is computed, not even the axis's direction.
    const double a = std::hypot(assex, assey), r = std::max(a, a * std::abs(rapporto));
    // r is the longer semi-axis, so the square around the centre holds the ellipse at whatever
    // rotation. Axis (3,4) with ratio 2 gives a=5 and r=10.
    if (codice == TrattiniDiretti || (tela && StatoCAD.ModoVisualizzazione != 2 &&
                                      RiquadroFuoriSchermo(*tela, cx - r, cy - r, cx + r, cy + r)))
        return;
    const AssiEllisse assi = Assi(assex, assey, rapporto);
    if (Degenere(assi))
        return;
    // The chords need an end above the start, which FineArco provides for arcs stored across
    // parameter zero.
    DisegnaCordeCurva(modoPenna, codice == Elastico ? Puntinato : codice, layer, cx, cy, quota,
                      assi.A, assi.B, assi.Rotazione, inizio, FineArco(inizio, fine), colore, tela,
                      indiceEntita, codiceAnnulla, idOperazione);
}

double AngoloDaParametroEllisse(double parametro, double rapporto) {
    // Dividing the cosine by the ratio equals multiplying the sine by it, as long as the ratio is
    // positive. With ratio 0.5, parameter pi/4 gives atan2(0.707, 1.414), about 0.464;
    // ParametroDaAngoloEllisse turns that back into pi/4.
    return NormalizzaAngolo(std::atan2(std::sin(parametro), std::cos(parametro) / rapporto));
}

double ParametroDaAngoloEllisse(double angolo, double rapporto) {
    return NormalizzaAngolo(std::atan2(std::sin(angolo), rapporto * std::cos(angolo)));
}

// Changes the record in place and touches neither the extents nor the undo log.
int NormalizzaAssiEllisse(int riga) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    if (riga < 0 || riga >= static_cast<int>(lista.size()))
        return 1;
    InfoEntita& e = *lista[riga];
    if (e.Ruolo != 'E' || e.Tipo != 'E')
        return 1;
    const AssiEllisse assi = Assi(e.X2, e.Y2, e.Misura);
    if (assi.A >= assi.B)
        return 0;
    // The second semi-axis lies a quarter turn ahead of the first, so that is where the new stored
    // axis points.
    double direzione = assi.Rotazione + std::numbers::pi / 2;
    if (direzione > DuePi)
        direzione -= DuePi;
    e.X2 = assi.B * std::cos(direzione);
    e.Y2 = assi.B * std::sin(direzione);
    // The ratio is inverted with the swap: semi-axes 2 and 4 had ratio 2 and now have 0.5.
    e.Misura = assi.A / assi.B;
    // The parameters turn back by the quarter turn the axis went forward: the same points.
    const auto indietro = [](double parametro) {
        parametro -= std::numbers::pi / 2;
        return parametro < 0 ? parametro + DuePi : parametro;
    };
    e.Angolo1 = indietro(e.Angolo1);
    e.Angolo2 = indietro(e.Angolo2);
    // A whole ellipse from 0 to 2*pi has both ends land on 3/2 pi. Rounding could leave the end a
    // hair above the start, which would read as a tiny arc, so the full range is written back.
    if (std::abs(e.Angolo2 - e.Angolo1) < TolleranzaGeometrica) {
        e.Angolo1 = 0;
        e.Angolo2 = DuePi;
    }
    return 4;
}

double CalcolaDistanzaPuntoEllisse(double cx, double cy, double assex, double assey,
                                   double rapporto, double inizio, double fine, double px,
                                   double py) {
    const AssiEllisse e = Assi(assex, assey, rapporto);
    if (Degenere(e))
        return CalcolaDistanza2D(cx, cy, px, py);
    const double w = NormalizzaAngolo(CalcolaAngoloDirezione(cx, cy, px, py) - e.Rotazione);
    // The radial distance is the nearest one only on the axes or when they are equal; elsewhere it
    // can be larger than the true minimum.
    if (NellIntervallo(e, inizio, fine, w))
        return std::abs(CalcolaDistanza2D(cx, cy, px, py) - RaggioPolare(e, w));
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    double xi = 0, yi = 0, xf = 0, yf = 0;
    PuntoEllisseRuotata(xi, yi, e.A, e.B, c, s, cx, cy, inizio);
    PuntoEllisseRuotata(xf, yf, e.A, e.B, c, s, cx, cy, fine);
    return std::min(CalcolaDistanza2D(px, py, xi, yi), CalcolaDistanza2D(px, py, xf, yf));
}

namespace {

// The chord points of the arc, from the start to the end parameter, one per chord step.
template <class Visita>
void PercorriEllisse(double cx, double cy, double assex, double assey, double rapporto,
                     double inizio, double fine, Visita visita) {
    const AssiEllisse e = Assi(assex, assey, rapporto);
    // FineArco lets a NaN through, so the check after it catches bad values before they reach the
    // conversion to int.
    fine = FineArco(inizio, fine);
    if (!Finita(inizio) || !Finita(fine))
        return;
    // More than one turn adds nothing.
    fine = std::min(fine, inizio + DuePi);
    const double passo = PassoCorde(false);
    // The small slack keeps a quotient like 36.0000000001 from adding a sliver of a 37th chord,
    // while 10.3 still gives 11 with a shorter last one. At least one chord is walked, so the
    // visitor gets both ends.
    const int corde = std::max(1, static_cast<int>(std::ceil((fine - inizio) / passo - 1e-9)));
    const double c = std::cos(e.Rotazione), s = std::sin(e.Rotazione);
    for (int k = 0; k <= corde; ++k) {
        double x = 0, y = 0;
        // The last point uses the end parameter itself, so the walk neither overshoots nor gathers
        // rounding there.
        PuntoEllisseRuotata(x, y, e.A, e.B, c, s, cx, cy, k == corde ? fine : inizio + k * passo);
        visita(x, y);
    }
}

} // namespace

double CalcolaLunghezzaEllisse(double cx, double cy, double, double assex, double assey, double,
                               double rapporto, double inizio, double fine) {
    // Going through the same chord points keeps this length equal to the one CalcolaPuntiEllisse
    // returns, and so to the chain CercaPuntoAProgressiva walks.
    std::vector<PuntoXYZ> punti;
    return CalcolaPuntiEllisse(punti, cx, cy, 0, assex, assey, 0, rapporto, inizio, fine);
}

double CalcolaPuntiEllisse(std::vector<PuntoXYZ>& punti, double cx, double cy, double, double assex,
                           double assey, double, double rapporto, double inizio, double fine) {
    double lunghezza = 0;
    bool primo = true;
    PuntoXYZ precedente;
    // Points already in the vector are kept but not measured: the sum starts at this arc's first
    // point. Parameters that are not finite add nothing and give 0.
    PercorriEllisse(cx, cy, assex, assey, rapporto, inizio, fine, [&](double x, double y) {
        if (!primo)
            lunghezza += CalcolaDistanza2D(precedente.X, precedente.Y, x, y);
        primo = false;
        precedente = {x, y, 0};
        punti.push_back(precedente);
    });
    return lunghezza;
}

bool CercaPuntoAProgressiva(const std::vector<PuntoXYZ>& punti, double& x, double& y,
                            double distanza) {
    if (punti.size() < 2) {
        x = y = 0;
        return false;
    }
    if (distanza < 0) {
        x = punti.front().X, y = punti.front().Y;
        return false;
    }
    double percorsa = 0;
    for (size_t i = 1; i < punti.size(); ++i) {
        const PuntoXYZ& a = punti[i - 1];
        const PuntoXYZ& b = punti[i];
        const double lato = CalcolaDistanza2D(a.X, a.Y, b.X, b.Y);
        // On reaching this test distanza is never below percorsa, so passing it means the side is
        // longer than zero and the division is sound. Along (0,0), (3,0), (3,4) a distance of 5
        // skips the first side, then t=(5-3)/4=0.5 gives (3,2).
        if (distanza < percorsa + lato) {
            const double t = (distanza - percorsa) / lato;
            x = a.X + (b.X - a.X) * t;
            y = a.Y + (b.Y - a.Y) * t;
            return true;
        }
        percorsa += lato;
    }
    // A distance equal to the whole length ends here too: the last point, but false.
    x = punti.back().X, y = punti.back().Y;
    return false;
}

// ---- Registration
// ---------------------------------------------------------------------------------

namespace {

int DisegnaEllisseEntita(Tela& tela, int riga) {
    const InfoEntita& e = *StatoCAD.ListaEntita[riga];
    const int layer = static_cast<int>(e.Layer);
    // The line type is resolved against the layer before it becomes a chord code, so the record's
    // own value is not always the one drawn.
    DisegnaEllisse(PennaCopia, CodiceCorde(CalcolaTipoLineaEffettivo(e.TipoLinea, layer)), layer,
                   e.X1, e.Y1, e.Z1, e.X2, e.Y2, e.Z2, e.Misura, e.Angolo1, e.Angolo2,
                   static_cast<int>(e.Colore), &tela, riga);
    // An ellipse takes a single record, so the row handed back is the one received.
    return riga;
}

int EstensioneEllisse(int riga, int contatore) {
    AggiornaEstensioneEllisse(riga, contatore, StatoCAD.ListaEntita);
    return riga;
}

} // namespace

void RegistraTipoEllisse() {
    // The letter must match the type AggiungiEllisse writes into its records.
    RegistraTipoEntita('E', DisegnaEllisseEntita, EvidenziaEntita, EstensioneEllisse);
    RegistraRisposteTipo('E', RisposteEllisse());
    // Cancelling command 30 removes the ellipse preview; the argument passed in is not needed.
    RegistraAnnullamentoComando(30, {[](int) { return CancellaAnteprimaEllisse(); }});
}
