#include "gnss/NBAngleConv.h"

#include "foundation/stringhe.h"
#include "platform/Traduzione.h"

#include <QRegularExpression>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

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

// The letter that marks a unit, none for the sexagesimal one.
QChar LetteraUnita(int unita) {
    switch (unita) {
    case UnitaCentesimali:
        return u'C';
    case UnitaSessadecimali:
        return u'D';
    case UnitaRadianti:
        return u'R';
    case UnitaFrazionali:
        return u'F';
    default:
        return {};
    }
}

// One number of an angle text and the field a degree, minute or second mark gave it (-1 none).
struct NumeroAngolo {
    QString Testo;
    double Valore = 0;
    int Campo = -1;
};

// What an angle text holds, read whole: its numbers, its sign and its unit letter; empty
// numbers when some of it is not an angle.
struct ParoleAngolo {
    std::vector<NumeroAngolo> Numeri;
    bool Negativo = false;
    QChar Lettera;
};

// Degree, minute and second marks: the field they give the number before them.
int CampoDelSegno(QStringView testo, qsizetype& i) {
    const QChar c = testo[i];
    if (c == u'°' || c == u'º' || c == u'G')
        return 0;
    if (c == u'"' || c == u'″')
        return 2;
    if (c == u'\'' || c == u'′') {
        // Two apostrophes stand for the second mark.
        if (i + 1 < testo.size() && testo[i + 1] == u'\'') {
            ++i;
            return 2;
        }
        return 1;
    }
    return -1;
}

std::optional<ParoleAngolo> ParoleDelTesto(const QString& testo) {
    static const QRegularExpression numero(
        QStringLiteral("[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:E[+-]?\\d+)?"));
    ParoleAngolo p;
    bool segno = false, emisfero = false, emisferoPrima = false;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c.isSpace())
            continue;
        const QRegularExpressionMatch m =
            numero.match(testo, i, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch()) {
            // A sign only before the first number, and never beside a hemisphere.
            const bool conSegno = c == u'+' || c == u'-';
            if ((conSegno && (segno || !p.Numeri.empty() || emisfero)) ||
                (emisfero && !emisferoPrima))
                return std::nullopt;
            segno = segno || conSegno;
            p.Negativo = p.Negativo || c == u'-';
            const QString parola = conSegno ? m.captured().mid(1) : m.captured();
            const double valore = parola.toDouble();
            if (!std::isfinite(valore))
                return std::nullopt;
            p.Numeri.push_back({parola, valore});
            i += m.capturedLength() - 1;
            continue;
        }
        if (c == u'+' || c == u'-') {
            // A sign apart from its number, as in "- 45 30".
            if (segno || emisfero || !p.Numeri.empty())
                return std::nullopt;
            segno = true;
            p.Negativo = c == u'-';
            continue;
        }
        const int campo = CampoDelSegno(testo, i);
        if (campo >= 0) {
            if (p.Numeri.empty() || p.Numeri.back().Campo >= 0 || emisfero)
                return std::nullopt;
            p.Numeri.back().Campo = campo;
            continue;
        }
        if (QStringLiteral("NESW").contains(c)) {
            if (emisfero || segno)
                return std::nullopt;
            emisfero = true;
            emisferoPrima = p.Numeri.empty();
            p.Negativo = c == u'S' || c == u'W';
            continue;
        }
        if (QStringLiteral("CDRF").contains(c) && (p.Lettera.isNull() || p.Lettera == c)) {
            p.Lettera = c;
            continue;
        }
        return std::nullopt;
    }
    if (p.Numeri.empty())
        return std::nullopt;
    return p;
}

bool HaDecimali(const QString& numero) {
    return numero.contains(u'.') || numero.contains(u'E');
}

// One number degrees.mmss…: the digits after the point are minutes (two), seconds (two) and
// the seconds' fraction; missing digits count as trailing zeros (45.3 is 45°30').
std::optional<double> GradiDaNumeroSessagesimale(const QString& testo) {
    if (testo.contains(u'E'))
        return std::nullopt;
    const qsizetype punto = testo.indexOf(u'.');
    if (punto < 0)
        return testo.toDouble();
    const QString cifre = testo.mid(punto + 1).leftJustified(4, u'0');
    const double primi = cifre.left(2).toDouble();
    const double secondi = (cifre.mid(2, 2) + u'.' + cifre.mid(4)).toDouble();
    if (primi >= 60 || secondi >= 60)
        return std::nullopt;
    return testo.left(punto).toDouble() + primi / 60 + secondi / 3600;
}

// Degrees, minutes and seconds in their fields (by their marks, else in turn).
std::optional<double> GradiSessagesimali(const std::vector<NumeroAngolo>& numeri) {
    if (numeri.size() == 1 && numeri[0].Campo < 0)
        return GradiDaNumeroSessagesimale(numeri[0].Testo);
    std::array<const NumeroAngolo*, 3> campi{};
    int precedente = -1;
    for (const NumeroAngolo& n : numeri) {
        const int campo = n.Campo >= 0 ? n.Campo : precedente + 1;
        if (campo <= precedente || campo > 2)
            return std::nullopt;
        campi[static_cast<size_t>(campo)] = &n;
        precedente = campo;
    }
    double gradi = 0;
    bool decimali = false;
    for (size_t k = 0; k < 3; ++k) {
        if (!campi[k])
            continue;
        const double valore = campi[k]->Valore;
        // After a number with decimals only zeros: 45.5 30 would read two ways.
        if ((decimali && valore != 0) || (k > 0 && valore >= 60))
            return std::nullopt;
        decimali = decimali || HaDecimali(campi[k]->Testo);
        gradi += valore / std::pow(60.0, static_cast<double>(k));
    }
    return gradi;
}

double FattoreRadianti(int unita) {
    switch (unita) {
    case UnitaCentesimali:
        return std::numbers::pi / 200;
    case UnitaSessadecimali:
        return std::numbers::pi / 180;
    case UnitaRadianti:
        return 1;
    case UnitaFrazionali:
        return std::numbers::pi / 2;
    default:
        return std::numbers::pi / 180;
    }
}

} // namespace

std::optional<double> ConvertiTestoAngolo(const QString& testo, int unita, QString& nomeUnita) {
    QString t = TogliSpazi(ConvertiMaiuscolo(testo));
    t.replace(u',', u'.');
    if (unita < UnitaCentesimali || unita > UnitaFrazionali)
        unita = UnitaDelTesto(t);
    nomeUnita = NomeUnita(unita);
    const std::optional<ParoleAngolo> parole = ParoleDelTesto(t);
    if (!parole || (!parole->Lettera.isNull() && parole->Lettera != LetteraUnita(unita)))
        return std::nullopt;
    std::optional<double> valore;
    if (unita == UnitaSessagesimali) {
        valore = GradiSessagesimali(parole->Numeri);
    } else if (parole->Numeri.size() == 1 && parole->Numeri[0].Campo < 0) {
        valore = parole->Numeri[0].Valore;
    }
    if (!valore)
        return std::nullopt;
    const double radianti = *valore * FattoreRadianti(unita);
    return parole->Negativo ? -radianti : radianti;
}

QString AngoloNonValido(const QString& testo) {
    return TraduciFormato("Angolo non valido: %s", {testo});
}

QString FormattaAngoloDMS(const QString& sepGradi, const QString& sepPrimi,
                          const QString& sepSecondi, const char* formatoSecondi, double gradi) {
    const double assoluti = std::abs(gradi);
    double interi = std::trunc(assoluti);
    const double m = (assoluti - interi) * 60;
    double primi = std::trunc(m);
    QString secondi = QString::asprintf(formatoSecondi, (m - primi) * 60);
    // Rounded first, then carried: 59.999996" written to five decimals is a whole minute.
    if (secondi.trimmed().toDouble() >= 60) {
        secondi = QString::asprintf(formatoSecondi, 0.0);
        if (++primi >= 60) {
            primi = 0;
            ++interi;
        }
    }
    const bool zero = interi == 0 && primi == 0 && secondi.trimmed().toDouble() == 0;
    // The sign stands before the whole degrees, also when they are 0 (-0 30 0 is -0.5°).
    const QString segno = gradi < 0 && !zero ? QStringLiteral("-") : QString();
    return segno + QString::number(interi, 'f', 0) + sepGradi + QString::number(primi, 'f', 0) +
           sepPrimi + secondi + sepSecondi;
}
