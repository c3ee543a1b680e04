#include "foundation/CADFunzioni.h"

#include <QRegularExpression>

#include "foundation/CADGlobali.h"
#include "foundation/CADImpostazioni.h"
#include "foundation/Costanti.h"
#include "foundation/stringhe.h"
#include "platform/Interfaccia.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The current rounding mode is to nearest with ties to even; computing in long double
// and rounding once keeps a pixel and its world point in step.
int ArrotondaPixel(long double valore) {
    constexpr long double minimo = std::numeric_limits<int>::min();
    constexpr long double massimo = std::numeric_limits<int>::max();
    if (!(valore > minimo))
        return std::numeric_limits<int>::min();
    if (!(valore < massimo))
        return std::numeric_limits<int>::max();
    // rint rounds halves to even like nearbyint, without saving the floating-point
    // environment on every call: this runs for every pixel the engine draws. Rounded in
    // place it is one instruction, where the library's llrint is a call. The whole number it
    // gives fits the int, within the bounds above, and a double holds it exactly: converted
    // through the double it truncates with one SSE instruction, where the long double's own
    // conversion switches the x87 rounding mode twice per pixel and stalls the pipeline.
    return static_cast<int>(static_cast<double>(std::rint(valore)));
}

// Rounded to 8 decimals, ties to even: typed angles keep 8 decimals of a radian.
double Arrotonda8Decimali(double valore) {
    constexpr double scala = 1e8;
    const double scalato = valore * scala;
    return std::isfinite(scalato) ? std::nearbyint(scalato) / scala : valore;
}

double AngoloUtenteInInterno(double valore) {
    double angolo = valore * StatoCAD.FattoreAngoli;
    if (StatoCAD.SensoAngoli == 1)
        angolo = -angolo;
    angolo = Arrotonda8Decimali(angolo + StatoCAD.DirezioneAngoli * std::numbers::pi / 2);
    // One correction each way: values beyond one turn of the range stay out of it.
    if (angolo < 0)
        angolo += DuePi;
    if (angolo >= DuePi)
        angolo -= DuePi;
    return angolo;
}

double AngoloInternoInUtente(double valore) {
    double angolo = valore - StatoCAD.DirezioneAngoli * std::numbers::pi / 2;
    if (StatoCAD.SensoAngoli == 1)
        angolo = -angolo;
    if (angolo >= DuePi)
        angolo -= DuePi;
    if (angolo < 0)
        angolo += DuePi;
    // Only the angles next to zero snap: one just below a full turn stays there.
    if (std::abs(angolo) < TolleranzaGeometrica)
        angolo = 0;
    return angolo / StatoCAD.FattoreAngoli;
}

QString FormattaCoordinata(double valore) {
    return QString::number(valore, 'f', StatoCAD.PrecisioneCoordinate).trimmed();
}

double ConvertiCampo(const QString& testo, int campo) {
    const QString valore = EstraiCampoSeparatore(testo, QStringLiteral(","), campo);
    if (!ControllaReale(valore))
        throw ErroreConversione(valore);
    const double numero = ConvertiTestoReale(valore);
    if (!(std::abs(numero) <= CoordinataMassima))
        throw ErroreConversione(valore);
    return numero;
}

bool NordPrima() {
    return StatoCAD.OrdineCoordinate != 0;
}

} // namespace

void ScriviMessaggio(const QString& testo) {
    UI().AggiungiRigaMessaggio(testo);
}

void AccodaMessaggio(const QString& testo) {
    UI().SostituisciUltimaRigaMessaggio(UI().UltimaRigaMessaggio().trimmed() + ' ' +
                                        testo.trimmed());
}

QString TestoCoordinate(double est, double nord) {
    const bool nordPrima = StatoCAD.OrdineCoordinate != 0;
    return TestoCoppiaCoordinate(StatoCAD.FormatoCoordinate, StatoCAD.PrecisioneCoordinate,
                                 nordPrima ? nord : est, nordPrima ? est : nord);
}

QString TestoCoppiaCoordinate(const QString& formato, int decimali, double primo, double secondo) {
    // The format comes from a settings file: only two real conversions may reach the
    // formatter, whatever the file says.
    static const QRegularExpression dueReali(
        QStringLiteral("^[^%]*%[-+ 0#]?\\d{0,2}(\\.\\d{1,2})?[fFeEgG][^%]*"
                       "%[-+ 0#]?\\d{0,2}(\\.\\d{1,2})?[fFeEgG][^%]*$"));
    const QString usato =
        dueReali.match(formato).hasMatch() ? formato : FormatoCoordinatePredefinito(decimali);
    return QString::asprintf(usato.toLatin1().constData(), primo, secondo);
}

int ConvertiXSchermo(double x) {
    const long double scala = StatoCAD.ScalaVista;
    return ArrotondaPixel((x - static_cast<long double>(StatoCAD.OrigineVistaX)) / scala);
}

int ConvertiYSchermo(double y) {
    const long double scala = StatoCAD.ScalaVista;
    const long double salita = (y - static_cast<long double>(StatoCAD.OrigineVistaY)) / scala;
    return ArrotondaPixel(StatoCAD.AltezzaVista - salita - 1);
}

double ConvertiXMondo(int colonna) {
    const long double scala = StatoCAD.ScalaVista;
    return static_cast<double>(colonna * scala + StatoCAD.OrigineVistaX);
}

double ConvertiYMondo(int riga) {
    const long double scala = StatoCAD.ScalaVista;
    const long double righe = static_cast<long double>(StatoCAD.AltezzaVista) - riga - 1;
    return static_cast<double>(righe * scala + StatoCAD.OrigineVistaY);
}

QRgb PixelQt(int rgb) {
    return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

QColor ColoreQt(int rgb) {
    return QColor(PixelQt(rgb));
}

double CalcolaAngoloDirezione(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Only dx has a tolerance: a near-vertical direction is exactly vertical.
    if (std::abs(dx) < TolleranzaGeometrica) {
        if (dy > 0)
            return std::numbers::pi / 2;
        return dy < 0 ? 3 * std::numbers::pi / 2 : 0;
    }
    double angolo = std::atan(dy / dx);
    if (dx < 0)
        angolo += std::numbers::pi;
    else if (dy < 0)
        angolo += DuePi;
    if (angolo > DuePi)
        angolo -= DuePi;
    if (angolo < 0)
        angolo += DuePi;
    return angolo;
}

double CalcolaAzimut(double x1, double y1, double x2, double y2) {
    const double de = x2 - x1;
    const double dn = y2 - y1;
    // No tolerance: bearings serve inquiries and calibration, where any offset counts.
    if (dn == 0) {
        if (de > 0)
            return std::numbers::pi / 2;
        return de < 0 ? 3 * std::numbers::pi / 2 : 0;
    }
    double azimut = std::atan(de / dn);
    if (dn < 0)
        azimut += std::numbers::pi;
    else if (de < 0)
        azimut += DuePi;
    return azimut;
}

double ConvertiAngolo(int modo, double valore) {
    switch (modo) {
    case AngoloUtenteAInterno:
        return AngoloUtenteInInterno(valore);
    case AngoloInternoAUtente:
        return AngoloInternoInUtente(valore);
    default:
        return valore;
    }
}

QString SiglaUnitaAngoli() {
    const auto unita = [](double radianti) {
        return std::abs(StatoCAD.FattoreAngoli - radianti) < 1e-9 * radianti;
    };
    if (unita(std::numbers::pi / 200))
        return QStringLiteral(" g.");
    if (unita(std::numbers::pi / 180))
        return QStringLiteral("°");
    if (unita(1))
        return QStringLiteral(" rad");
    return {};
}

QString TestoRotazioneOrizzontale() {
    constexpr int CifreSignificative = 12;
    return QString::number(ConvertiAngolo(AngoloInternoAUtente, 0), 'g', CifreSignificative);
}

void ScriviCoordinate(double e, double n, double q) {
    const QString primo = FormattaCoordinata(NordPrima() ? n : e);
    const QString secondo = FormattaCoordinata(NordPrima() ? e : n);
    ScriviMessaggio(u'(' + primo + u',' + secondo + u',' + FormattaCoordinata(q) + u')');
}

ErroreConversione::ErroreConversione(const QString& campo)
    : std::runtime_error(("'" + campo + "' non è un numero valido").toStdString()) {}

double LeggiEstDaTesto(const QString& testo) {
    return ConvertiCampo(testo, NordPrima() ? 2 : 1);
}

double LeggiNordDaTesto(const QString& testo) {
    return ConvertiCampo(testo, NordPrima() ? 1 : 2);
}

double LeggiQuotaDaTesto(const QString& testo) {
    if (EstraiCampoSeparatore(testo, QStringLiteral(","), 3).isEmpty())
        return StatoCAD.QuotaDefault;
    return ConvertiCampo(testo, 3);
}

bool LeggiPuntoDaTesto(const QString& testo, double& e, double& n, double& q) {
    // East, north and elevation: a fourth value is no point.
    if (testo.count(u',') > 2)
        return false;
    try {
        const double est = LeggiEstDaTesto(testo);
        const double nord = LeggiNordDaTesto(testo);
        const double quota = LeggiQuotaDaTesto(testo);
        e = est;
        n = nord;
        q = quota;
        return true;
    } catch (const ErroreConversione&) {
        return false;
    }
}
