#include "cad/files/CADDXFQuoteDisegno.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Minimo = 1e-9;

struct Vettore {
    double X = 0, Y = 0;
};

Vettore operator-(const PuntoXYZ& a, const PuntoXYZ& b) {
    return {a.X - b.X, a.Y - b.Y};
}
PuntoXYZ operator+(const PuntoXYZ& p, const Vettore& v) {
    return {p.X + v.X, p.Y + v.Y, p.Z};
}
Vettore operator*(const Vettore& v, double k) {
    return {v.X * k, v.Y * k};
}
double Prodotto(const Vettore& a, const Vettore& b) {
    return a.X * b.X + a.Y * b.Y;
}
double Lunghezza(const Vettore& v) {
    return std::hypot(v.X, v.Y);
}
Vettore Unitario(const Vettore& v) {
    const double l = Lunghezza(v);
    return l > Minimo ? Vettore{v.X / l, v.Y / l} : Vettore{};
}
Vettore Normale(const Vettore& v) {
    return {-v.Y, v.X};
}
Vettore Direzione(double angolo) {
    return {std::cos(angolo), std::sin(angolo)};
}
double Angolo(const Vettore& v) {
    return std::atan2(v.Y, v.X);
}
double InGiro(double angolo) {
    angolo = std::fmod(angolo, 2 * Pi);
    return angolo < 0 ? angolo + 2 * Pi : angolo;
}

// The groups of a dimension by code: numbers, and the points of three groups.
struct GruppiQuota {
    std::map<int, double> Numeri;
    std::map<int, QString> Testi;

    explicit GruppiQuota(const std::vector<GruppoConservato>& gruppi) {
        for (const GruppoConservato& g : gruppi) {
            if (Testi.count(g.Codice) || Numeri.count(g.Codice))
                continue;
            Testi[g.Codice] = g.Valore;
            bool ok = false;
            const double valore = g.Valore.trimmed().toDouble(&ok);
            if (ok && std::isfinite(valore))
                Numeri[g.Codice] = valore;
        }
    }
    bool Ha(int codice) const { return Numeri.count(codice) != 0; }
    double Numero(int codice, double altrimenti = 0) const {
        const auto trovato = Numeri.find(codice);
        return trovato == Numeri.end() ? altrimenti : trovato->second;
    }
    bool HaPunto(int codice) const { return Ha(codice) && Ha(codice + 10); }
    PuntoXYZ Punto(int codice) const {
        return {Numero(codice), Numero(codice + 10), Numero(codice + 20)};
    }
};

// A value as the style writes it: its decimals, trailing zeros dropped when asked, its
// decimal separator.
QString Valore(double valore, int decimali, int zeri, QChar separatore) {
    QString testo = QString::number(valore, 'f', std::clamp(decimali, 0, 8));
    if ((zeri & 8) && testo.contains(u'.')) {
        while (testo.endsWith(u'0'))
            testo.chop(1);
        if (testo.endsWith(u'.'))
            testo.chop(1);
    }
    if (zeri & 4) {
        if (testo.startsWith(QLatin1String("0.")))
            testo.remove(0, 1);
        else if (testo.startsWith(QLatin1String("-0.")))
            testo.remove(1, 1);
    }
    if (testo == QLatin1String("-0"))
        testo = QStringLiteral("0");
    return testo.replace(u'.', separatore);
}

// The zeros an angle's DIMAZIN drops, in the bits of a length's DIMZIN that Valore reads.
int ZeriDiAngoli(int zeriAngoli) {
    return ((zeriAngoli & 1) ? 4 : 0) | ((zeriAngoli & 2) ? 8 : 0);
}

// The text a dimension shows: its own (group 1), where "<>" (or nothing) stands for the
// measured value with its prefix and the style's suffix; a single blank for none.
QString TestoQuota(const GruppiQuota& g, const QString& misura) {
    const QString proprio = g.Testi.count(1) ? g.Testi.at(1) : QString();
    if (proprio == QLatin1String(" "))
        return QString();
    if (proprio.isEmpty())
        return misura;
    QString testo = proprio;
    return testo.replace(QLatin1String("<>"), misura);
}

// An arrow of length `a`, a third as wide, its tip on `punta`, pointing along `verso`.
std::array<PuntoXYZ, 3> Freccia(const PuntoXYZ& punta, const Vettore& verso, double a) {
    const Vettore u = Unitario(verso), n = Normale(u);
    const PuntoXYZ base = punta + u * -a;
    return {punta, base + n * (a / 6), base + n * (-a / 6)};
}

// A text direction read from below or from the right: turned half a turn.
double Leggibile(double angolo) {
    angolo = InGiro(angolo);
    return angolo > Pi / 2 + Minimo && angolo <= 3 * Pi / 2 + Minimo ? InGiro(angolo + Pi) : angolo;
}

void TestoSullaLinea(DisegnoQuota& d, const GruppiQuota& g, const ImpostazioniQuota& imp,
                     const PuntoXYZ& medio, double direzione) {
    const double s = imp.Scala > 0 ? imp.Scala : 1;
    d.RotazioneTesto = g.Ha(53) ? g.Numero(53) * Pi / 180 : Leggibile(direzione);
    if (g.HaPunto(11)) {
        d.PuntoTesto = g.Punto(11);
        return;
    }
    const double sopra = imp.TestoSopra ? imp.Distanza * s + d.AltezzaTesto / 2 : 0;
    d.PuntoTesto = medio + Normale(Direzione(d.RotazioneTesto)) * sopra;
}

// Linear (rotated or aligned) dimension: a dimension line through 10 in direction `angolo`,
// extension lines from 13 and 14 to it.
DisegnoQuota Lineare(const GruppiQuota& g, const ImpostazioniQuota& imp, double angolo,
                     const QString& prefisso) {
    const double s = imp.Scala > 0 ? imp.Scala : 1;
    const Vettore u = Direzione(angolo);
    const PuntoXYZ p1 = g.Punto(13), p2 = g.Punto(14), d10 = g.Punto(10);
    const PuntoXYZ a = d10 + u * Prodotto(p1 - d10, u), b = d10 + u * Prodotto(p2 - d10, u);
    DisegnoQuota d;
    d.AltezzaTesto = imp.AltezzaTesto * s;
    for (const auto& [origine, piede] : {std::pair{p1, a}, std::pair{p2, b}}) {
        const Vettore verso = Unitario(piede - origine);
        if (Lunghezza(piede - origine) > imp.Scostamento * s)
            d.Linee.push_back(
                {origine + verso * (imp.Scostamento * s), piede + verso * (imp.Prolungamento * s)});
    }
    d.Linee.push_back({a, b});
    const double freccia = imp.Freccia * s;
    if (freccia > 0 && Lunghezza(b - a) > Minimo) {
        d.Frecce.push_back(Freccia(a, a - b, freccia));
        d.Frecce.push_back(Freccia(b, b - a, freccia));
    }
    const double misura = Lunghezza(b - a) * imp.FattoreLineare;
    d.Testo = prefisso + Valore(misura, imp.Decimali, imp.Zeri, imp.Separatore);
    TestoSullaLinea(d, g, imp, {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2}, angolo);
    return d;
}

// An angle between two rays from `centro`, counter-clockwise from `inizio` to `fine`, its arc
// through the radius of `arco`.
DisegnoQuota Angolare(const GruppiQuota& g, const ImpostazioniQuota& imp, const PuntoXYZ& centro,
                      double inizio, double fine, const PuntoXYZ& arco) {
    const double s = imp.Scala > 0 ? imp.Scala : 1;
    DisegnoQuota d;
    d.AltezzaTesto = imp.AltezzaTesto * s;
    const double raggio = Lunghezza(arco - centro);
    const double ampiezza = InGiro(fine - inizio);
    d.Archi.push_back({centro, raggio, InGiro(inizio), InGiro(inizio) + ampiezza});
    const double freccia = imp.Freccia * s;
    if (freccia > 0 && raggio > Minimo) {
        d.Frecce.push_back(
            Freccia(centro + Direzione(inizio) * raggio, Normale(Direzione(inizio)) * -1, freccia));
        d.Frecce.push_back(
            Freccia(centro + Direzione(fine) * raggio, Normale(Direzione(fine)), freccia));
    }
    d.Testo = Valore(ampiezza * 180 / Pi, imp.DecimaliAngoli, ZeriDiAngoli(imp.ZeriAngoli),
                     imp.Separatore) +
              QStringLiteral("%%d");
    const double medio = inizio + ampiezza / 2;
    const PuntoXYZ sullArco = centro + Direzione(medio) * raggio;
    TestoSullaLinea(d, g, imp,
                    sullArco + Direzione(medio) * (d.AltezzaTesto / 2 + imp.Distanza * s),
                    medio + Pi / 2);
    // The text of an angle stands outside its arc whatever the style: the line is the arc.
    return d;
}

// The side of two rays from `centro` (directions `a` and `b`) on which `punto` lies: the
// start and end of the sweep, counter-clockwise, that holds it.
std::pair<double, double> Spazzata(double a, double b, const PuntoXYZ& centro,
                                   const PuntoXYZ& punto) {
    const double verso = Angolo(punto - centro);
    return InGiro(verso - a) <= InGiro(b - a) ? std::pair{a, b} : std::pair{b, a};
}

} // namespace

void ApplicaGruppiStileQuota(ImpostazioniQuota& imp, const std::vector<GruppoConservato>& gruppi) {
    for (const GruppoConservato& g : gruppi) {
        bool ok = false;
        const double v = g.Valore.trimmed().toDouble(&ok);
        if (g.Codice == 3) {
            imp.Suffisso = g.Valore;
            continue;
        }
        if (!ok || !std::isfinite(v))
            continue;
        const int intero = static_cast<int>(std::clamp(v, -1e6, 1e6));
        switch (g.Codice) {
        case 40:
            imp.Scala = v;
            break;
        case 41:
            imp.Freccia = v;
            break;
        case 42:
            imp.Scostamento = v;
            break;
        case 44:
            imp.Prolungamento = v;
            break;
        case 77:
            imp.TestoSopra = intero;
            break;
        case 78:
            imp.Zeri = intero;
            break;
        case 79:
            imp.ZeriAngoli = intero;
            break;
        case 140:
            imp.AltezzaTesto = v;
            break;
        case 144:
            imp.FattoreLineare = v != 0 ? v : 1;
            break;
        case 147:
            imp.Distanza = std::abs(v);
            break;
        case 179:
            imp.DecimaliAngoli = intero;
            break;
        case 271:
            imp.Decimali = intero;
            break;
        case 278:
            if (intero > 32 && intero < 0xD800)
                imp.Separatore = QChar(static_cast<char16_t>(intero));
            break;
        default:
            break;
        }
    }
}

namespace {

using Disegno = std::optional<DisegnoQuota>;

// Rotated (0) and aligned (1): the measure along group 50's angle or along the two points.
Disegno QuotaLineare(const GruppiQuota& g, const ImpostazioniQuota& imp, int tipo) {
    if (!g.HaPunto(13) || !g.HaPunto(14) || !g.HaPunto(10))
        return std::nullopt;
    const double angolo = tipo == 0 ? g.Numero(50) * Pi / 180 : Angolo(g.Punto(14) - g.Punto(13));
    return Lineare(g, imp, angolo, QString());
}

// Diameter (3) and radius (4).
Disegno QuotaDiametroRaggio(const GruppiQuota& g, const ImpostazioniQuota& imp, int tipo) {
    if (!g.HaPunto(10) || !g.HaPunto(15))
        return std::nullopt;
    const double s = imp.Scala > 0 ? imp.Scala : 1;
    // A diameter runs from 15 to 10 across the circle, a radius from the centre 10 to 15.
    const PuntoXYZ a = g.Punto(tipo == 3 ? 15 : 10), b = g.Punto(tipo == 3 ? 10 : 15);
    DisegnoQuota d;
    d.AltezzaTesto = imp.AltezzaTesto * s;
    d.Linee.push_back({a, b});
    const double freccia = imp.Freccia * s;
    if (freccia > 0 && Lunghezza(b - a) > Minimo) {
        d.Frecce.push_back(Freccia(b, b - a, freccia));
        if (tipo == 3)
            d.Frecce.push_back(Freccia(a, a - b, freccia));
    }
    d.Testo = QString(tipo == 3 ? QStringLiteral("%%c") : QStringLiteral("R")) +
              Valore(Lunghezza(b - a) * imp.FattoreLineare, imp.Decimali, imp.Zeri, imp.Separatore);
    TestoSullaLinea(d, g, imp, {(a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2}, Angolo(b - a));
    return d;
}

// Angular by three points (5): the vertex 15 and the two ends 13 and 14.
Disegno QuotaAngolareTrePunti(const GruppiQuota& g, const ImpostazioniQuota& imp, int) {
    if (!g.HaPunto(13) || !g.HaPunto(14) || !g.HaPunto(15) || !g.HaPunto(10))
        return std::nullopt;
    const PuntoXYZ centro = g.Punto(15);
    const auto [inizio, fine] =
        Spazzata(Angolo(g.Punto(13) - centro), Angolo(g.Punto(14) - centro), centro, g.Punto(10));
    return Angolare(g, imp, centro, inizio, fine, g.Punto(10));
}

// Angular between two lines (2): 13-14 and 10-15, the arc through 16.
Disegno QuotaAngolareDueLinee(const GruppiQuota& g, const ImpostazioniQuota& imp, int) {
    if (!g.HaPunto(13) || !g.HaPunto(14) || !g.HaPunto(10) || !g.HaPunto(15) || !g.HaPunto(16))
        return std::nullopt;
    const PuntoXYZ a1 = g.Punto(13), a2 = g.Punto(14), b1 = g.Punto(10), b2 = g.Punto(15);
    const Vettore da = a2 - a1, db = b2 - b1;
    const double denominatore = da.X * db.Y - da.Y * db.X;
    if (std::abs(denominatore) < Minimo)
        return std::nullopt;
    const double t = ((b1.X - a1.X) * db.Y - (b1.Y - a1.Y) * db.X) / denominatore;
    const PuntoXYZ centro = a1 + da * t;
    const PuntoXYZ arco = g.Punto(16);
    // Of the four rays the two lines make, those on either side of the arc's point.
    const double direzioni[2][2] = {{Angolo(da), Angolo(da) + Pi}, {Angolo(db), Angolo(db) + Pi}};
    double inizio = 0, fine = 0, migliore = 1e300;
    for (const double p : direzioni[0])
        for (const double q : direzioni[1]) {
            const auto [i, f] = Spazzata(p, q, centro, arco);
            if (InGiro(f - i) < migliore)
                migliore = InGiro(f - i), inizio = i, fine = f;
        }
    return Angolare(g, imp, centro, inizio, fine, arco);
}

// Ordinate (6): the point's abscissa or ordinate from the origin 10, on a leader to 14.
Disegno QuotaOrdinata(const GruppiQuota& g, const ImpostazioniQuota& imp, int) {
    if (!g.HaPunto(13) || !g.HaPunto(14))
        return std::nullopt;
    const double s = imp.Scala > 0 ? imp.Scala : 1;
    const PuntoXYZ origine = g.HaPunto(10) ? g.Punto(10) : PuntoXYZ{};
    const PuntoXYZ punto = g.Punto(13), fine = g.Punto(14);
    const bool ascissa = static_cast<int>(g.Numero(70)) & 64;
    DisegnoQuota d;
    d.AltezzaTesto = imp.AltezzaTesto * s;
    const Vettore verso = Unitario(fine - punto);
    d.Linee.push_back({punto + verso * (imp.Scostamento * s), fine});
    const double misura = ascissa ? punto.X - origine.X : punto.Y - origine.Y;
    d.Testo = Valore(std::abs(misura) * imp.FattoreLineare, imp.Decimali, imp.Zeri, imp.Separatore);
    d.RotazioneTesto = g.Ha(53) ? g.Numero(53) * Pi / 180 : 0;
    d.PuntoTesto = g.HaPunto(11) ? g.Punto(11) : fine + verso * (d.AltezzaTesto);
    return d;
}

// The drawing of each form a dimension names in the low bits of group 70, by that number.
using DisegnatoreQuota = Disegno (*)(const GruppiQuota&, const ImpostazioniQuota&, int);
constexpr DisegnatoreQuota DisegnatoriQuota[] = {
    QuotaLineare,        QuotaLineare,          QuotaAngolareDueLinee, QuotaDiametroRaggio,
    QuotaDiametroRaggio, QuotaAngolareTrePunti, QuotaOrdinata,
};

} // namespace

std::optional<DisegnoQuota> DisegnaQuotaSenzaBlocco(const std::vector<GruppoConservato>& gruppi,
                                                    const ImpostazioniQuota& imp) {
    const GruppiQuota g(gruppi);
    const int tipo = static_cast<int>(g.Numero(70)) & 15;
    if (tipo >= static_cast<int>(std::size(DisegnatoriQuota)))
        return std::nullopt;
    std::optional<DisegnoQuota> disegno = DisegnatoriQuota[tipo](g, imp, tipo);
    if (!disegno)
        return std::nullopt;
    QString suffisso = imp.Suffisso;
    if (suffisso.contains(QLatin1String("<>")))
        disegno->Testo = suffisso.replace(QLatin1String("<>"), disegno->Testo);
    else
        disegno->Testo += suffisso;
    disegno->Testo = TestoQuota(g, disegno->Testo);
    return disegno;
}
