#include "gnss/NBAngleConv.h"

#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

int UnitaDelTesto(const QString& testo) {
    const std::array<std::pair<QChar, int>, 4> lettere = {{{u'C', UnitaCentesimali},
                                                           {u'D', UnitaSessadecimali},
                                                           {u'R', UnitaRadianti},
                                                           {u'F', UnitaFrazionali}}};
    for (const auto& [lettera, unita] : lettere)
        if (testo.contains(lettera))
            return unita;
    return UnitaSessagesimali;
}

QString NomeUnita(int unita) {
    switch (unita) {
    case UnitaCentesimali:
        return Traduci("centesimali");
    case UnitaSessadecimali:
        return Traduci("sessadecimali");
    case UnitaRadianti:
        return Traduci("radianti");
    case UnitaFrazionali:
        return Traduci("frazionali");
    default:
        return Traduci("sessagesimali");
    }
}

// One number degrees.mmss…: the digits after the point are minutes (two), seconds (two) and
// the seconds' fraction; missing digits count as trailing zeros (45.3 is 45°30').
double GradiDaNumeroSessagesimale(const QString& testo) {
    if (!ControllaReale(testo))
        return 0;
    const qsizetype punto = testo.indexOf(u'.');
    const QString decimali = testo.mid(punto + 1);
    if (punto < 0 || !ControllaSoloCifre(decimali))
        return ConvertiTestoReale(testo);
    const QString cifre = decimali.leftJustified(4, u'0');
    const double primi = ConvertiTestoIntero(cifre.left(2));
    const QString frazione = cifre.mid(4);
    const double secondi =
        ConvertiTestoReale(cifre.mid(2, 2) + (frazione.isEmpty() ? QString() : u'.' + frazione));
    return ConvertiTestoReale(testo.left(punto)) + primi / 60 + secondi / 3600;
}

double GradiSessagesimali(const QString& testo) {
    const QStringList parole = testo.split(u' ', Qt::SkipEmptyParts);
    if (parole.size() < 2)
        return GradiDaNumeroSessagesimale(testo);
    return ConvertiTestoIntero(parole[0]) + ConvertiTestoIntero(parole[1]) / 60.0 +
           ConvertiTestoReale(parole.value(2)) / 3600;
}

} // namespace

double ConvertiTestoAngolo(const QString& testo, int unita, QString& nomeUnita) {
    QString t = TogliSpazi(ConvertiMaiuscolo(testo));
    if (unita == UnitaDaTesto)
        unita = UnitaDelTesto(t);
    const bool negativo = t.contains(u'-');
    t.remove(u'-');
    // The unit letters and the degree, minute and second marks only separate numbers.
    for (const QString marca : {"C", "D", "R", "F", "G", "°", "'", "\""})
        t = SostituisciTesto(t, marca, QStringLiteral(" "), 1, 1, 255);
    t = t.simplified();
    double valore = 0;
    switch (unita) {
    case UnitaCentesimali:
        valore = ConvertiTestoReale(t) * std::numbers::pi / 200;
        break;
    case UnitaSessadecimali:
        valore = ConvertiTestoReale(t) * std::numbers::pi / 180;
        break;
    case UnitaRadianti:
        valore = ConvertiTestoReale(t);
        break;
    case UnitaFrazionali:
        valore = ConvertiTestoReale(t) * std::numbers::pi / 2;
        break;
    default:
        unita = UnitaSessagesimali;
        valore = GradiSessagesimali(t) * std::numbers::pi / 180;
        break;
    }
    nomeUnita = NomeUnita(unita);
    return negativo ? -valore : valore;
}

QString FormattaAngoloDMS(const QString& sepGradi, const QString& sepPrimi,
                          const QString& sepSecondi, const char* formatoSecondi, double gradi) {
    const double interi = std::trunc(gradi);
    const double m = (gradi - interi) * 60;
    const double secondi = std::abs((m - std::trunc(m)) * 60);
    // The sign stands before the whole degrees, also when they are 0 (-0 30 0 is -0.5°).
    const QString segno = gradi < 0 ? QStringLiteral("-") : QString();
    return segno + QString::number(std::abs(interi), 'f', 0) + sepGradi +
           QString::number(std::trunc(std::abs(m)), 'f', 0) + sepPrimi +
           QString::asprintf(formatoSecondi, secondi) + sepSecondi;
}
