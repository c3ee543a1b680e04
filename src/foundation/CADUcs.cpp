/*
 * Converts points, elevations, angles and lengths between world and user coordinates, draws the
 * axes icon, and reads and stores the values that define the system. The conversions share the Ucs
 * values of StatoCAD and keep nothing of their own, so a change made by ImpostaValoriUcs counts
 * from the next call. Dialog texts pass through LeggiValoriUcs, which refuses scales that are not
 * positive, before ImpostaValoriUcs stores them without checking again. The world-to-user
 * conversions divide by those scales, so values stored by another path must keep them nonzero.
 */
#include "foundation/CADUcs.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGeometria.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/CADSospensione.h"
#include "foundation/CADTela.h"
#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Past this test a direction other than UcsDaMondo can only be UcsAMondo, which is why the callers
// compare with one of the two.
bool Attivo(int direzione) {
    return StatoCAD.UcsAttivo && (direzione == UcsDaMondo || direzione == UcsAMondo);
}

// The stored rotation is in the user's angle unit: recomputed at every call so that a
// change of the angle settings is followed at once.
double RotazioneUcs() {
    return ConvertiAngolo(AngoloUtenteAInterno, StatoCAD.UcsRotazione);
}

} // namespace

double TrasformaXUcs(int direzione, double x, double y) {
    if (!Attivo(direzione))
        return x;
    const double r = RotazioneUcs();
    // From the world the origin comes off first, then the rotation is undone, then the scale
    // divides. With origin (10, 0), a quarter turn and X scale 2, world (10, 6) gives (0 + 6) / 2
    // = 3.
    if (direzione == UcsDaMondo)
        return (std::cos(r) * (x - StatoCAD.UcsOrigineX) +
                std::sin(r) * (y - StatoCAD.UcsOrigineY)) /
               StatoCAD.UcsScalaX;
    // The same steps in reverse: scaling must precede the rotation, because the scales belong to
    // the user axes.
    return StatoCAD.UcsOrigineX + std::cos(r) * (StatoCAD.UcsScalaX * x) -
           std::sin(r) * (StatoCAD.UcsScalaY * y);
}

// Takes the original pair, as TrasformaXUcs does: a caller that overwrites x with its converted
// value before asking for Y gets a wrong result.
double TrasformaYUcs(int direzione, double x, double y) {
    if (!Attivo(direzione))
        return y;
    const double r = RotazioneUcs();
    if (direzione == UcsDaMondo)
        return (std::cos(r) * (y - StatoCAD.UcsOrigineY) -
                std::sin(r) * (x - StatoCAD.UcsOrigineX)) /
               StatoCAD.UcsScalaY;
    return StatoCAD.UcsOrigineY + std::sin(r) * (StatoCAD.UcsScalaX * x) +
           std::cos(r) * (StatoCAD.UcsScalaY * y);
}

// The rotation is about the vertical axis, so an elevation needs only the origin and the Z scale.
double TrasformaQuotaUcs(int direzione, double z) {
    if (!Attivo(direzione))
        return z;
    if (direzione == UcsDaMondo)
        return (z - StatoCAD.UcsOrigineZ) / StatoCAD.UcsScalaZ;
    return StatoCAD.UcsOrigineZ + z * StatoCAD.UcsScalaZ;
}

double TrasformaAngoloUcs(int direzione, double angolo) {
    if (!Attivo(direzione))
        return angolo;
    const double interno = ConvertiAngolo(AngoloUtenteAInterno, angolo);
    return ConvertiAngolo(AngoloInternoAUtente, TrasformaAngoloRadiantiUcs(direzione, interno));
}

double TrasformaAngoloRadiantiUcs(int direzione, double angolo) {
    if (!Attivo(direzione))
        return angolo;
    constexpr double giro = 2 * std::numbers::pi;
    // Only the rotation counts here, not the axis scales. One correction by a turn is enough while
    // both angles lie in [0, one turn): in degrees, 10 - 30 = -20 becomes 340, and 350 + 20 = 370
    // becomes 10.
    double risultato = direzione == UcsDaMondo ? angolo - RotazioneUcs() : angolo + RotazioneUcs();
    if (risultato >= giro)
        risultato -= giro;
    else if (risultato < 0)
        risultato += giro;
    return risultato;
}

double ScalaLunghezzaXUcs(int direzione, double lunghezza) {
    if (!Attivo(direzione))
        return lunghezza;
    return direzione == UcsDaMondo ? lunghezza / StatoCAD.UcsScalaX
                                   : lunghezza * StatoCAD.UcsScalaX;
}

double ScalaLunghezzaYUcs(int direzione, double lunghezza) {
    if (!Attivo(direzione))
        return lunghezza;
    return direzione == UcsDaMondo ? lunghezza / StatoCAD.UcsScalaY
                                   : lunghezza * StatoCAD.UcsScalaY;
}

// Both ends are converted before measuring, since the axes may have different scales and no single
// factor would do. With scales 2 and 1 and no rotation, (0, 0) to (6, 4) measures as (3, 4), that
// is 5.
double DistanzaPianaUcs(double x1, double y1, double x2, double y2) {
    return CalcolaDistanza2D(TrasformaXUcs(UcsDaMondo, x1, y1), TrasformaYUcs(UcsDaMondo, x1, y1),
                             TrasformaXUcs(UcsDaMondo, x2, y2), TrasformaYUcs(UcsDaMondo, x2, y2));
}

double QuotaPredefinitaPunto() {
    return StatoCAD.QuotaDefault + (StatoCAD.UcsAttivo ? StatoCAD.UcsOrigineZ : 0.0);
}

void ScriviTestoRuotato(Tela& tela, int angolo, int x, int y, const QString& testo) {
    QPainter& pittore = tela.Pittore();
    // The font, pen and turned axes set below must not reach whatever is painted next.
    pittore.save();
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSize(10);
    // Sharp edges: written again in the background colour, the label leaves no trace.
    carattere.setStyleStrategy(QFont::NoAntialias);
    pittore.setFont(carattere);
    pittore.setPen(ColoreQt(tela.ColoreFonte));
    pittore.translate(x, y);
    // QPainter turns clockwise for a positive angle, hence the sign. The translation comes first
    // so that the turn is about the given pixel.
    pittore.rotate(-angolo);
    // The empty rectangle only fixes the corner; without TextDontClip nothing of the text would
    // show.
    pittore.drawText(QRect(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, testo);
    pittore.restore();
}

namespace {

// A label is written only near the image: a pixel far outside it is no place for text.
bool PixelVicino(const Tela& tela, int x, int y) {
    constexpr int Margine = 1000;
    return x > -Margine && y > -Margine && x < tela.Larghezza() + Margine &&
           y < tela.Altezza() + Margine;
}

// One axis of the icon from the origin: `lunghezza` world units in direction `angolo`.
void AsseIcona(Tela& tela, double angolo, double lunghezza, int gradi, const QString& nome) {
    const double x0 = StatoCAD.UcsOrigineX, y0 = StatoCAD.UcsOrigineY;
    const double x = x0 + lunghezza * std::cos(angolo), y = y0 + lunghezza * std::sin(angolo);
    DisegnaSegmentoSchermo(2, tela, 0, x0, y0, x, y);
    const int px = ConvertiXSchermo(x), py = ConvertiYSchermo(y);
    if (PixelVicino(tela, px, py))
        ScriviTestoRuotato(tela, gradi, px, py, nome);
}

} // namespace

void DisegnaIconaUcs() {
    // Written as a negation so that a scale that is not a number is refused too.
    if (!(StatoCAD.ScalaVista > 0) || StatoCAD.ImmagineDisegno.isNull())
        return;
    Tela& tela = TelaSchermo();
    tela.StilePenna = Qt::SolidLine;
    tela.ModoPenna = PennaCopia;
    // Erasing paints over the same pixels, so it must run with the origin, rotation, scales and
    // view the icon was drawn with, before any of them changes.
    const int colore =
        StatoCAD.UcsAttivo ? StatoCAD.ColoreSfondo ^ 0xFFFFFF : StatoCAD.ColoreSfondo;
    tela.ColorePenna = colore;
    tela.ColoreFonte = colore;
    const double r = RotazioneUcs();
    // Both labels are turned by the X axis angle, so "y" reads in the same direction as "x".
    const int gradi = static_cast<int>(std::nearbyint(r * 360 / (2 * std::numbers::pi)));
    AsseIcona(tela, r, 10 * StatoCAD.UcsScalaX, gradi, QStringLiteral("x"));
    AsseIcona(tela, r + std::numbers::pi / 2, 10 * StatoCAD.UcsScalaY, gradi, QStringLiteral("y"));
    tela.Rilascia();
}

namespace {

double DistanzaPuntoSegmento(double x, double y, double xa, double ya, double xb, double yb) {
    const double dx = xb - xa, dy = yb - ya;
    const double quadrato = dx * dx + dy * dy;
    // Position of the perpendicular foot along the segment, 0 at a and 1 at b; a zero-length
    // segment counts as its point a. For (12, 3) and a segment from (0, 0) to (10, 0), t = 1.2 is
    // clamped to 1 and the distance is taken from b.
    double t = quadrato > 0 ? ((x - xa) * dx + (y - ya) * dy) / quadrato : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (xa + t * dx), y - (ya + t * dy));
}

// The direction of the polyline's segment nearest (x, y); -1 without a segment.
double DirezionePolilinea(int testa, double x, double y) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    std::vector<const InfoEntita*> vertici;
    // The vertices are the rows that directly follow the head; the first row of another kind ends
    // the polyline.
    for (size_t riga = testa + 1;
         riga < lista.size() && lista[riga]->Ruolo == 'C' && lista[riga]->Tipo == 'O'; ++riga)
        vertici.push_back(lista[riga].get());
    if (vertici.size() < 2)
        return -1;
    const bool chiusa = std::lround(lista[testa]->Misura) == 1;
    // Four vertices give four sides when closed, the last wrapping to vertex 0 through the modulo
    // below, and three when open.
    const size_t lati = chiusa ? vertici.size() : vertici.size() - 1;
    double migliore = std::numeric_limits<double>::infinity(), direzione = -1;
    for (size_t i = 0; i < lati; ++i) {
        const InfoEntita& a = *vertici[i];
        const InfoEntita& b = *vertici[(i + 1) % vertici.size()];
        const double distanza = DistanzaPuntoSegmento(x, y, a.X1, a.Y1, b.X1, b.Y1);
        // At equal distance, as for a pick on a shared vertex, the earlier side wins.
        if (distanza < migliore) {
            migliore = distanza;
            direzione = CalcolaAngoloDirezione(a.X1, a.Y1, b.X1, b.Y1);
        }
    }
    return direzione;
}

} // namespace

double AngoloRiferimentoUcs(double x, double y) {
    const ListaInfoEntita& lista = StatoCAD.ListaEntita;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        const InfoEntita& e = *lista[riga];
        if (e.Ruolo != 'E' || e.MarcaSelezione != 1)
            continue;
        double direzione = -1;
        if (e.Tipo == 'L')
            direzione = CalcolaAngoloDirezione(e.X1, e.Y1, e.X2, e.Y2);
        else if (e.Tipo == 'O')
            direzione = DirezionePolilinea(riga, x, y);
        // Zero is a valid direction, so only a negative one means none; a selected polyline
        // without a segment lets the search go on to the next head.
        if (direzione >= 0)
            return ConvertiAngolo(AngoloInternoAUtente, direzione);
    }
    return -1;
}

bool LeggiValoriUcs(QStringList& testi, ValoriUcs& valori, int& campo, QString& messaggio) {
    double letti[NumeroCampiUcs] = {};
    // The caller's `campo` is the loop counter itself, so an early return leaves it on the failing
    // field; after success it equals NumeroCampiUcs.
    for (campo = 0; campo < NumeroCampiUcs; ++campo) {
        // A list that is too short yields an empty text here instead of an access out of range.
        QString testo = testi.value(campo).trimmed();
        if (!ControllaReale(testo) || !std::isfinite(ConvertiTestoReale(testo))) {
            messaggio = Traduci("Valore non valido");
            return false;
        }
        double valore = ConvertiTestoReale(testo);
        if (campo == CampoRotazione) {
            // Handled before the range check, which would let 400 through unchanged. The rewritten
            // text stays even if a later field fails.
            if (valore == 400) {
                testi[campo] = QStringLiteral("0");
                valore = 0;
            }
            if (valore > 400 || valore < 0) {
                messaggio = Traduci("Inserire un valore compreso tra 0 e 400");
                return false;
            }
        } else if (campo >= CampoScalaX && !(valore > 0)) {
            // The scales are divisors, so zero cannot be accepted. The comparison above relies on
            // them being the last fields of CampoUcs.
            messaggio = Traduci("Inserire un valore maggiore di 0");
            return false;
        }
        letti[campo] = valore;
    }
    // Filled by position: the order must follow the members of ValoriUcs, here and in
    // ValoriUcsCorrenti.
    valori = {letti[CampoOrigineX],  letti[CampoOrigineY], letti[CampoOrigineZ],
              letti[CampoRotazione], letti[CampoScalaX],   letti[CampoScalaY],
              letti[CampoScalaZ]};
    return true;
}

ValoriUcs ValoriUcsCorrenti() {
    const TStatoCAD& s = StatoCAD;
    return {s.UcsOrigineX, s.UcsOrigineY, s.UcsOrigineZ, s.UcsRotazione,
            s.UcsScalaX,   s.UcsScalaY,   s.UcsScalaZ};
}

// Does not touch UcsAttivo or redraw the icon: switching the system on and refreshing the image
// are left to the caller.
void ImpostaValoriUcs(const ValoriUcs& v) {
    TStatoCAD& s = StatoCAD;
    s.UcsRotazione = v.Rotazione;
    s.UcsOrigineX = v.OrigineX;
    s.UcsOrigineY = v.OrigineY;
    s.UcsOrigineZ = v.OrigineZ;
    s.UcsScalaX = v.ScalaX;
    s.UcsScalaY = v.ScalaY;
    s.UcsScalaZ = v.ScalaZ;
    CadIni::Ucs.Scrivi(s);
}
