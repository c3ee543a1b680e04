// Texts, multiline texts, attributes and attribute definitions, placed by their alignment.
#include "cad/files/CADDXFLettura.h"

#include "cad/kinds/CADCodiciTesto.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADSospensione.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

// The width factor of a multiline text, carried as a leading "\W<factor>;" code, which is
// taken off the text; 1 when the text does not start with a valid one.
double FattoreInizialeMText(QString& testo) {
    if (!testo.startsWith(QLatin1String("\\W")))
        return 1;
    const qsizetype fine = testo.indexOf(u';', 2);
    if (fine < 0)
        return 1;
    bool ok = false;
    const double fattore = QStringView(testo).sliced(2, fine - 2).toDouble(&ok);
    if (!ok || !std::isfinite(fattore) || fattore <= 0)
        return 1;
    testo.remove(0, fine + 1);
    return fattore;
}

} // namespace

namespace LetturaDXF {

// Where a text is aligned: its alignment point (11, 21, 31) and the alignment along its
// base line (72: 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit) and across it
// (73, 74 of attributes: 0 base line, 1 bottom, 2 middle, 3 top); a multiline text's
// attachment point (71: 1 to 9, top left to bottom right, row by row).
struct LettoreDXF::Allineamento {
    int Orizzontale = 0, Verticale = 0, Attacco = 0;
    bool ConPunto = false;
    double X = 0, Y = 0, Z = std::numeric_limits<double>::quiet_NaN();
};

// What the groups of a text say, before its object system and its style place it.
struct LettoreDXF::TestoLetto {
    DatiTesto Dati;
    Allineamento Dove;
    double Altezza = 1, Gruppo41 = 1;
    double Interlinea = 1;  // a multiline text's line spacing factor (44)
    qint64 Generazione = 0; // a text's generation flags (71): 2 backwards, 4 upside down
    // A multiline text that carries its subclass marker (every writer of version 13 on,
    // ours included) gives its wrapping width in 41, which the drawing does not keep;
    // without the marker it is our own older dialect, whose 41 is the width factor.
    bool Riquadro = false;
    QString Stile;
};

// Text, multiline text, attribute, attribute definition; subtype -5 is an attribute
// of the insert just read, appended as its continuation.
std::unique_ptr<InfoEntita> LettoreDXF::RecordTesto(int sottotipo) {
    auto r = NuovoRecord(sottotipo == -5 ? 'C' : 'E', 'T');
    TestoLetto letto;
    DatiTesto& d = letto.Dati;
    d.Sottotipo = sottotipo;
    // Known only once read: a multiline text without one takes the default elevation.
    d.Z1 = std::numeric_limits<double>::quiet_NaN();
    // Recent writers follow a multiline text's groups with an embedded object (marker 101)
    // that repeats 10, 11, 40, 41, 46, 71, 72 with other meanings (a direction, a reference
    // width): its groups are passed over up to the extended data, which belongs to the text.
    bool oggettoIncluso = false;
    for (const Gruppo& g : Gruppi) {
        oggettoIncluso = (oggettoIncluso || g.Codice == 101) && g.Codice < 1000;
        if (!oggettoIncluso && !GruppoComune(*r, g, true))
            GruppoTesto(letto, g);
    }
    d.Fattore = letto.Riquadro ? FattoreInizialeMText(d.Testo) : letto.Gruppo41;
    // A multiline text's 11 is the direction of its lines, which most writers give instead of
    // a rotation.
    if (sottotipo == 1 && letto.Dove.ConPunto && std::hypot(letto.Dove.X, letto.Dove.Y) > 0)
        d.Rotazione = NormalizzaAngolo(std::atan2(letto.Dove.Y, letto.Dove.X));
    const SistemaOggettoDXF sistema = SistemaOggetto();
    TestoInPianta(letto, sistema);
    PortaTestoInMondo(d, sistema);
    ApplicaStileTesto(d, letto.Stile);
    const quint8 allineato = PiazzaAllineamento(letto, sistema);
    // The height point straight above the insertion point.
    d.X2 = d.X1;
    d.Y2 = d.Y1 + letto.Altezza;
    d.Z2 = d.Z1;
    CompilaTesto(*r, d);
    r->Angolo2 = d.Sottotipo == 1 ? letto.Interlinea : 1;
    r->Allineamento = allineato;
    return r;
}

// One group of a text beyond those every entity has.
void LettoreDXF::GruppoTesto(TestoLetto& letto, const Gruppo& g) {
    DatiTesto& d = letto.Dati;
    Allineamento& dove = letto.Dove;
    const int sottotipo = d.Sottotipo;
    const bool attributo = sottotipo == 5 || sottotipo == 6 || sottotipo == -5;
    if (Coordinata(g, 0, d.X1, d.Y1, d.Z1))
        return;
    if (Coordinata(g, 1, dove.X, dove.Y, dove.Z)) {
        dove.ConPunto = true;
        return;
    }
    switch (g.Codice) {
    case 71:
        if (sottotipo == 1)
            dove.Attacco = static_cast<int>(Intero(g));
        else
            letto.Generazione = Intero(g);
        break;
    case 72:
        if (sottotipo != 1)
            dove.Orizzontale = static_cast<int>(Intero(g));
        break;
    case 73:
    case 74:
        // An attribute's 73 is its field length; its vertical alignment is 74.
        if ((g.Codice == 73) == (sottotipo == 0))
            dove.Verticale = static_cast<int>(Intero(g));
        break;
    case 40:
        letto.Altezza = Reale(g);
        break;
    case 41:
        letto.Gruppo41 = Reale(g);
        break;
    case 44:
        if (sottotipo == 1)
            letto.Interlinea = Reale(g);
        break;
    case 100:
        letto.Riquadro = letto.Riquadro || (sottotipo == 1 && Uguale(g.Valore, "ACDBMTEXT"));
        break;
    case 50:
        d.Rotazione = Reale(g) * GradiInRadianti;
        break;
    case 1:
        d.Testo += Testo(g.Valore);
        break;
    case 3:
        if (sottotipo == 6)
            d.Richiesta = Testo(g.Valore);
        else
            d.Testo += Testo(g.Valore);
        break;
    case 2:
        if (attributo)
            d.Etichetta = Testo(g.Valore);
        break;
    case 70:
        if (attributo)
            d.Flag = static_cast<qint32>(Intero(g));
        break;
    case 7:
        if (ModoRecord() != 10)
            letto.Stile = Testo(Rifilato(g.Valore));
        break;
    default:
        break;
    }
}

// A text stands in its object system, a multiline text in the world; the rotation of
// both is measured in the object system's plane.
void LettoreDXF::PortaTestoInMondo(DatiTesto& d, const SistemaOggettoDXF& sistema) const {
    if (d.Sottotipo == 1 && std::isnan(d.Z1))
        d.Z1 = QuotaMancante();
    else if (d.Sottotipo != 1)
        PuntoInMondo(sistema, d.X1, d.Y1, d.Z1);
    if (!sistema.Mondo())
        d.Rotazione = NormalizzaAngolo(sistema.AngoloInMondo(d.Rotazione));
}

// A text is drawn as the plan shows it: in a plane the plan does not hold, its height across
// its base line and its width along it as they fall on the plan. One that reads backwards
// there, its letters on the other side of the line a forward text's stand (its plane seen from
// below, as mirrored drawings write it, or its generation flags (71) mirroring it), is drawn
// reading forwards over the same place, aligned at the other end of its base line; one turned
// upside down and backwards alike is turned half a turn. Aligned and fitted texts, placed by
// both ends, keep their ends.
void LettoreDXF::TestoInPianta(TestoLetto& letto, const SistemaOggettoDXF& sistema) const {
    DatiTesto& d = letto.Dati;
    if (d.Sottotipo == 1)
        return;
    const double c = std::cos(d.Rotazione), s = std::sin(d.Rotazione);
    double lungoX = c, lungoY = s, lungoZ = 0, suX = -s, suY = c, suZ = 0;
    sistema.InMondo(lungoX, lungoY, lungoZ);
    sistema.InMondo(suX, suY, suZ);
    const double lungo = std::hypot(lungoX, lungoY);
    const double su = (lungoX * suY - lungoY * suX) / lungo;
    // Seen edge on, the plan shows a line: the text keeps its size.
    if (!(lungo > ScorcioMinimoTesto) || !(std::abs(su) > ScorcioMinimoTesto))
        return;
    // In the plan itself the sizes stay as written, to the last digit.
    if (!sistema.Mondo()) {
        letto.Altezza *= std::abs(su);
        d.Fattore *= lungo / std::abs(su);
    }
    Allineamento& dove = letto.Dove;
    const bool indietro = letto.Generazione & 2, capovolto = letto.Generazione & 4;
    const bool specchiato = (su < 0) != (indietro != capovolto);
    if (dove.Orizzontale == 3 || dove.Orizzontale == 5 || (!specchiato && !indietro))
        return;
    if (indietro != specchiato)
        d.Rotazione += std::numbers::pi;
    if (!specchiato)
        return;
    if (!dove.ConPunto || (dove.Orizzontale == 0 && dove.Verticale == 0))
        dove = {.ConPunto = true, .X = d.X1, .Y = d.Y1, .Z = d.Z1};
    if (dove.Orizzontale == 0 || dove.Orizzontale == 2)
        dove.Orizzontale = 2 - dove.Orizzontale;
}

// The text's style, the file's STANDARD for one the drawing lacks, and its width factor.
void LettoreDXF::ApplicaStileTesto(DatiTesto& d, const QString& stile) const {
    d.Stile = stile.isEmpty() ? -1 : CercaStileTesto(stile, StatoCAD.ListaStili);
    if (d.Stile < 0)
        d.Stile = std::max(0, CercaStileTesto(QStringLiteral("STANDARD"), StatoCAD.ListaStili));
    // A text's 41 is its whole width, the style's width only the default of new texts;
    // the drawing keeps the part beyond the style's, which its drawers multiply by it.
    // A file that declares no version is our own older dialect, whose 41 was that part
    // already; a multiline text's factor is its own leading width code.
    if (d.Sottotipo != 1 && VersioneDichiarata)
        d.Fattore /= LarghezzaStileTesto(d.Stile);
}

// Places the text by its attachment or alignment point; the alignment the record keeps (0:
// the left end of the base line).
quint8 LettoreDXF::PiazzaAllineamento(TestoLetto& letto, const SistemaOggettoDXF& sistema) const {
    const Allineamento& dove = letto.Dove;
    if (letto.Dati.Sottotipo == 1 && dove.Attacco >= 1 && dove.Attacco <= 9) {
        AttaccaTestoMultiplo(letto.Dati, dove.Attacco, letto.Altezza, letto.Interlinea);
        return static_cast<quint8>(dove.Attacco);
    }
    if (dove.ConPunto && (dove.Orizzontale || dove.Verticale) && dove.Orizzontale >= 0 &&
        dove.Orizzontale <= 5 && dove.Verticale >= 0 && dove.Verticale <= 3) {
        AllineaTesto(letto.Dati, dove, sistema, letto.Altezza);
        return static_cast<quint8>(dove.Orizzontale * 4 + dove.Verticale);
    }
    return 0;
}

// A text aligned elsewhere than the left end of its base line stands at its alignment
// point: the first point then follows from the text's size as drawn here. Aligned and
// fitted texts run from the first point to the alignment point, the height or the width
// made to fit.
void LettoreDXF::AllineaTesto(DatiTesto& d, Allineamento a, const SistemaOggettoDXF& sistema,
                              double& altezza) const {
    PuntoInMondo(sistema, a.X, a.Y, a.Z);
    const MisuraRiga misura =
        MisuraRigaTesto(TestoMostrato(d.Testo, false), d.Stile, altezza, d.Fattore);
    if (a.Orizzontale == 3 || a.Orizzontale == 5) {
        const double lunga = std::hypot(a.X - d.X1, a.Y - d.Y1);
        if (!(lunga > TolleranzaGeometrica) || !(misura.Larghezza > 0))
            return;
        d.Rotazione = NormalizzaAngolo(std::atan2(a.Y - d.Y1, a.X - d.X1));
        (a.Orizzontale == 3 ? altezza : d.Fattore) *= lunga / misura.Larghezza;
        return;
    }
    const ScostamentoTesto dal =
        ScostamentoAllineamento(a.Orizzontale, a.Verticale, misura, altezza);
    const double c = std::cos(d.Rotazione), s = std::sin(d.Rotazione);
    d.X1 = a.X + dal.Lungo * c - dal.Su * s;
    d.Y1 = a.Y + dal.Lungo * s + dal.Su * c;
    d.Z1 = a.Z;
}

// A multiline text stands at its attachment point: its lines' box, as wide as the widest
// line, its lines spaced as drawn, placed on it by the point's column and row.
void LettoreDXF::AttaccaTestoMultiplo(DatiTesto& d, int attacco, double altezza,
                                      double interlinea) {
    InfoEntita misurato;
    misurato.Sottotipo = d.Sottotipo;
    misurato.Angolo2 = interlinea;
    const ScostamentoTesto dal = ScostamentoAttacco(TestoMostrato(d.Testo, true), attacco, d.Stile,
                                                    altezza, d.Fattore, InterlineaTesto(misurato));
    const double c = std::cos(d.Rotazione), s = std::sin(d.Rotazione);
    d.X1 += dal.Lungo * c - dal.Su * s;
    d.Y1 += dal.Lungo * s + dal.Su * c;
}

void LettoreDXF::LeggiTestoDXF(int sottotipo) {
    RaccogliGruppi();
    AccodaUno(RecordTesto(sottotipo));
}

} // namespace LetturaDXF
