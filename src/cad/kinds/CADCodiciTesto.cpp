#include "cad/kinds/CADCodiciTesto.h"

#include "foundation/CADEntita.h"
#include "platform/Codifica.h"

#include <vector>

namespace {

constexpr char16_t Diametro = 0x00D8, Gradi = 0x00B0, PiuMeno = 0x00B1;
// A tab of a multiline text shows as this many blanks, as other readers show it.
constexpr int SpaziTabulazione = 4;

// Underline and overline as they stand, and the switches that bring the text to a new state.
struct Linee {
    bool Sotto = false, Sopra = false;

    void Porta(QString& uscita, Linee nuove) {
        if (nuove.Sotto != Sotto)
            uscita += QChar(CambioSottolineato);
        if (nuove.Sopra != Sopra)
            uscita += QChar(CambioSopralineato);
        *this = nuove;
    }
};

// The lines of a shown text each ending with its underline and overline off, so that a line
// drawn alone shows as in the whole; with `continuano` the switches that held over a line feed
// are given again after it.
QString RigheChiuse(const QString& testo, bool continuano) {
    QString righe;
    righe.reserve(testo.size());
    Linee corrente;
    for (const QChar c : testo) {
        if (c == u'\n') {
            const Linee tenute = corrente;
            corrente.Porta(righe, Linee{});
            righe += c;
            if (continuano)
                corrente.Porta(righe, tenute);
            continue;
        }
        righe += c;
        if (c == QChar(CambioSottolineato))
            corrente.Sotto = !corrente.Sotto;
        else if (c == QChar(CambioSopralineato))
            corrente.Sopra = !corrente.Sopra;
    }
    return righe;
}

// The character of code `codice` in the code page of the drawings' own texts.
QChar CarattereDelCodice(int codice) {
    if (codice < 128)
        return QChar(static_cast<char16_t>(codice));
    const QString carattere = DaWindows1252(QByteArray(1, static_cast<char>(codice)));
    return carattere.isEmpty() ? QChar(static_cast<char16_t>(codice)) : carattere[0];
}

// A "%%" code at `i` (the two signs there): what it shows into `uscita`, the new state of the
// lines into `linee`; the characters it takes, 0 when it is no code. A multiline text knows
// only the three signs.
qsizetype CodicePercento(const QString& t, qsizetype i, bool multiriga, QString& uscita,
                         Linee& linee) {
    if (i + 2 >= t.size())
        return 0;
    const QChar c = t[i + 2].toLower();
    if (c == u'c' || c == u'd' || c == u'p') {
        uscita += QChar(c == u'c' ? Diametro : c == u'd' ? Gradi : PiuMeno);
        return 3;
    }
    if (multiriga)
        return 0;
    if (c == u'%') {
        uscita += u'%';
        return 3;
    }
    if (c == u'u' || c == u'o') {
        Linee nuove = linee;
        (c == u'u' ? nuove.Sotto : nuove.Sopra) ^= true;
        linee.Porta(uscita, nuove);
        return 3;
    }
    if (c == u'k')
        return 3;
    int codice = 0;
    qsizetype cifre = 0;
    while (cifre < 3 && i + 2 + cifre < t.size() && t[i + 2 + cifre].isDigit()) {
        codice = codice * 10 + t[i + 2 + cifre].digitValue();
        ++cifre;
    }
    if (cifre == 0 || codice > 255)
        return 0;
    if (codice >= 32)
        uscita += CarattereDelCodice(codice);
    return 2 + cifre;
}

QString TestoSemplice(const QString& t) {
    QString uscita;
    uscita.reserve(t.size());
    Linee linee;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == u'%' && i + 1 < t.size() && t[i + 1] == u'%')
            if (const qsizetype presi = CodicePercento(t, i, false, uscita, linee)) {
                i += presi;
                continue;
            }
        uscita += t[i++];
    }
    // Each line of a text of several lines starts as the first does.
    return RigheChiuse(uscita, false);
}

// "^X" stands for the control character X - 64 (as other readers decode it, "^ " for "^").
QString SenzaCaret(const QString& t) {
    if (!t.contains(u'^'))
        return t;
    QString uscita;
    uscita.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'^' && i + 1 < t.size()) {
            uscita += QChar(static_cast<char16_t>((t[i + 1].unicode() - 64 + 126) % 126));
            ++i;
            continue;
        }
        uscita += t[i];
    }
    return uscita;
}

// A stacked fraction after "\S", up to its ';': the part above, the sign, the part below.
qsizetype Frazione(const QString& t, qsizetype i, QString& uscita) {
    QString sopra, sotto;
    QChar segno;
    while (i < t.size() && t[i] != u';') {
        QChar c = t[i++];
        bool protetto = false;
        if (c == u'\\' && i < t.size()) {
            c = t[i++];
            protetto = true;
        }
        if (c.unicode() < 32)
            c = u' ';
        if (!protetto && segno.isNull() && (c == u'^' || c == u'/' || c == u'#')) {
            segno = c;
            continue;
        }
        (segno.isNull() ? sopra : sotto) += c;
    }
    uscita += sopra;
    if (!segno.isNull())
        uscita += segno + sotto;
    return i < t.size() ? i + 1 : i;
}

QString TestoMultiriga(const QString& originale) {
    const QString t = SenzaCaret(originale);
    QString uscita;
    uscita.reserve(t.size());
    Linee linee;
    std::vector<Linee> gruppi;
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c == u'\\' && i + 1 < t.size()) {
            const QChar codice = t[i + 1];
            i += 2;
            switch (codice.unicode()) {
            case u'\\':
            case u'{':
            case u'}':
                uscita += codice;
                break;
            case u'P':
            case u'N':
                uscita += u'\n';
                break;
            case u'~':
                uscita += u' ';
                break;
            case u'X':
            case u'K':
            case u'k':
                break;
            case u'L':
            case u'l':
            case u'O':
            case u'o': {
                Linee nuove = linee;
                (codice.toLower() == u'l' ? nuove.Sotto : nuove.Sopra) = codice.isUpper();
                linee.Porta(uscita, nuove);
                break;
            }
            case u'S':
                i = Frazione(t, i, uscita);
                break;
            case u'A':
            case u'C':
            case u'c':
            case u'H':
            case u'W':
            case u'Q':
            case u'T':
            case u'p':
            case u'f':
            case u'F':
                while (i < t.size() && t[i] != u';')
                    ++i;
                if (i < t.size())
                    ++i;
                break;
            default:
                uscita += u'\\';
                uscita += codice;
                break;
            }
            continue;
        }
        if (c == u'{') {
            gruppi.push_back(linee);
            ++i;
            continue;
        }
        if (c == u'}') {
            if (!gruppi.empty()) {
                linee.Porta(uscita, gruppi.back());
                gruppi.pop_back();
            }
            ++i;
            continue;
        }
        if (c == u'%' && i + 1 < t.size() && t[i + 1] == u'%')
            if (const qsizetype presi = CodicePercento(t, i, true, uscita, linee)) {
                i += presi;
                continue;
            }
        if (c == u'\t')
            uscita += QString(SpaziTabulazione, u' ');
        else if (c == u'\n')
            uscita += c;
        else if (c.unicode() < 32)
            uscita += u' ';
        else
            uscita += c;
        ++i;
    }
    // Each line starts as the text's lines run on.
    return RigheChiuse(uscita, true);
}

} // namespace

QString TestoMostrato(const QString& testo, bool multiriga) {
    if (!multiriga && !testo.contains(QLatin1String("%%")))
        return testo;
    return multiriga ? TestoMultiriga(testo) : TestoSemplice(testo);
}

QString TestoMostrato(const InfoEntita& testo) {
    return TestoMostrato(testo.Testo, testo.Sottotipo == 1);
}

QString TestoSenzaCambi(const QString& mostrato) {
    if (!mostrato.contains(QChar(CambioSottolineato)) &&
        !mostrato.contains(QChar(CambioSopralineato)))
        return mostrato;
    QString testo = mostrato;
    testo.remove(QChar(CambioSottolineato));
    testo.remove(QChar(CambioSopralineato));
    return testo;
}

QString CodiciDiTesto(const QString& mostrato) {
    QString testo;
    testo.reserve(mostrato.size());
    for (qsizetype i = 0; i < mostrato.size(); ++i) {
        const QChar c = mostrato[i];
        if (c == QChar(CambioSottolineato))
            testo += QLatin1String("%%u");
        else if (c == QChar(CambioSopralineato))
            testo += QLatin1String("%%o");
        else if (c == u'%' && i + 1 < mostrato.size() && mostrato[i + 1] == u'%')
            testo += QLatin1String("%%%");
        else
            testo += c;
    }
    return testo;
}
