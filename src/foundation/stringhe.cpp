/*
 * Pads, cuts, splits and cleans texts, and turns typed text into integers, reals and dates.
 * Integers, reals and dates each have one reader that returns an optional: the check asks whether
 * it holds a value, the conversion replaces a missing value with 0 or an invalid date, so the two
 * agree on what is valid. ConvertiTestoIntero alone narrows the result further, to 32 bits. No
 * state is kept between calls; beyond the arguments, only today's date counts, for short years.
 */
#include "foundation/stringhe.h"

#include "platform/Tabella.h"

#include <QDate>
#include <QDateTime>
#include <QFontMetrics>
#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// The Windows edition kept these arguments in a byte.
int Byte(int valore) {
    // Values are clamped, not wrapped: 300 becomes 255 and -5 becomes 0.
    return std::clamp(valore, 0, 255);
}

// ASCII digits only; QChar::isDigit would also take the digits of other scripts.
bool Cifra(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The sign comes off first, then the prefix, and what is left must be one or more digits of the
// base. That order accepts "-$10" (-16) and rejects "$-10", "+-5" and a bare "$".
std::optional<qint64> LeggiIntero(const QString& testo) {
    QString t = testo.trimmed();
    bool negativo = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        negativo = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    const bool cifreValide = !t.isEmpty() && std::all_of(t.begin(), t.end(), [base](QChar c) {
        return base == 10 ? Cifra(c) : QStringLiteral("0123456789abcdefABCDEF").contains(c);
    });
    if (!cifreValide)
        return std::nullopt;
    bool ok = false;
    if (base == 16) {
        // Hexadecimal texts are bit patterns: $FFFFFFFFFFFFFFFF is -1.
        const quint64 valore = t.toULongLong(&ok, 16);
        if (!ok)
            return std::nullopt;
        // Negation in quint64 wraps by definition, while negating the smallest qint64 would
        // overflow; 0 - 16 gives the bit pattern of -16.
        return static_cast<qint64>(negativo ? 0 - valore : valore);
    }
    // The sign goes back on before the conversion: -9223372036854775808 is valid, though its
    // digits alone exceed the largest qint64.
    const qint64 valore = (negativo ? u'-' + t : t).toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(valore) : std::nullopt;
}

std::optional<double> LeggiReale(const QString& testo) {
    return LeggiNumeroReale(testo);
}

// Two-digit years fall in the century that keeps them within 50 years of today.
int AnnoCompleto(int anno, qsizetype cifre) {
    if (cifre > 2)
        return anno;
    const int corrente = QDate::currentDate().year();
    int completo = corrente / 100 * 100 + anno;
    if (completo < corrente - 50)
        completo += 100;
    return completo;
}

std::optional<QDate> LeggiData(const QString& testo) {
    // Only the outer blanks are trimmed, so "1- 2-2020" fails on the blank inside its second
    // field.
    const QStringList campi = testo.trimmed().split(u'-');
    if (campi.size() != 3)
        return std::nullopt;
    // Day and month of one or two digits, the year of one, two or four.
    const qsizetype cifreMassime[] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const QString& campo = campi[i];
        // The empty test is needed beside the digit test, since ControllaSoloCifre accepts an
        // empty text such as the month of "12--2020".
        if (campo.isEmpty() || campo.size() > cifreMassime[i] || !ControllaSoloCifre(campo))
            return std::nullopt;
    }
    if (campi[2].size() == 3)
        return std::nullopt;
    const QDate data(AnnoCompleto(campi[2].toInt(), campi[2].size()), campi[1].toInt(),
                     campi[0].toInt());
    // The field checks know nothing of the calendar: QDate rejects 31-02 here, and 29-02 outside
    // leap years.
    return data.isValid() ? std::optional<QDate>(data) : std::nullopt;
}

} // namespace

QString CentraTesto(const QString& testo, int larghezza, QChar riempimento) {
    const int l = Byte(larghezza);
    if (testo.size() >= l)
        return testo.left(l);
    // Integer division sends the odd character right: "abc" in 8 leaves 5 to fill, 2 before and 3
    // after.
    const qsizetype sinistra = (l - testo.size()) / 2;
    const qsizetype destra = l - testo.size() - sinistra;
    return QString(sinistra, riempimento) + testo + QString(destra, riempimento);
}

QString CentraTitolo(const QString& testo, int larghezza) {
    // A longer title must not reach CentraTesto, which would cut it.
    return testo.size() >= larghezza ? testo : CentraTesto(testo, larghezza, u' ');
}

QString RiempiASinistra(const QString& testo, int larghezza, QChar riempimento) {
    const int l = Byte(larghezza);
    // The cut keeps the first characters, for numbers too: in width 3 with "0" as fill, "7" gives
    // "007" but "1234" gives "123".
    if (testo.size() >= l)
        return testo.left(l);
    return QString(l - testo.size(), riempimento) + testo;
}

QString RiempiADestra(const QString& testo, int larghezza, QChar riempimento) {
    const int l = Byte(larghezza);
    if (testo.size() >= l)
        return testo.left(l);
    return testo + QString(l - testo.size(), riempimento);
}

QString RipetiTesto(const QString& testo, int volte) {
    return testo.repeated(Byte(volte));
}

QString TogliSpazi(const QString& testo) {
    qsizetype inizio = 0;
    qsizetype fine = testo.size();
    // Tabs and line ends go as well, being below the blank; a no-break space stays, which
    // trimmed() would remove. On a text of blanks alone the two ends meet and the result is empty.
    while (inizio < fine && testo[inizio] <= u' ')
        ++inizio;
    while (fine > inizio && testo[fine - 1] <= u' ')
        --fine;
    return testo.mid(inizio, fine - inizio);
}

QString ConvertiMaiuscolo(const QString& testo) {
    QString risultato = testo;
    // One character at a time "ß" stays as it is, while QString::toUpper would write "SS" and
    // change the length.
    for (QChar& c : risultato)
        c = c.toUpper();
    return risultato;
}

QString ConvertiInizialiMaiuscole(const QString& testo) {
    QString risultato = TogliSpazi(testo);
    for (QChar& c : risultato)
        c = c.toLower();
    for (qsizetype i = 0; i < risultato.size(); ++i) {
        // Only a blank opens a new word: "DE'ROSSI" becomes "De'rossi". An accented initial stays
        // lower case.
        const bool iniziale = i == 0 || risultato[i - 1] == u' ';
        if (iniziale && risultato[i] >= u'a' && risultato[i] <= u'z')
            risultato[i] = risultato[i].toUpper();
    }
    return risultato;
}

qsizetype PosizioneCarattere(QStringView testo, QChar c, qsizetype da) {
    // A negative start counts as 0; one past the end finds nothing.
    for (qsizetype i = std::max<qsizetype>(da, 0); i < testo.size(); ++i)
        if (testo[i] == c)
            return i;
    return -1;
}

QString EstraiCampo(const QString& testo, int n, const QString& separatore) {
    const QString sep = separatore.isEmpty() ? QStringLiteral(",") : separatore;
    // The fields before the n-th are only passed over: a file of a million lines asks for
    // several fields of each.
    const auto cerca = [&](qsizetype da) {
        return sep.size() == 1 ? PosizioneCarattere(testo, sep.front(), da)
                               : testo.indexOf(sep, da);
    };
    qsizetype inizio = 0, fine = 0;
    // For field 2 of "a,b,c" the first round ends at 1 and moves the start to 2, the second ends
    // at 3, and "b" is copied. After the last field the start lies beyond the text, so a further
    // round returns an empty field.
    for (int giro = n; giro > 0; --giro) {
        if (inizio >= testo.size())
            return QString();
        const qsizetype trovato = cerca(inizio);
        fine = trovato < 0 ? testo.size() : trovato;
        if (giro > 1)
            inizio = fine + 1;
    }
    return n > 0 ? testo.mid(inizio, fine - inizio) : QString();
}

int ContaCarattere(const QString& testo, const QString& carattere) {
    if (carattere.size() != 1)
        return 0;
    return static_cast<int>(testo.count(carattere.front()));
}

QString AggiungiBarraFinale(const QString& percorso) {
    const QString p = TogliSpazi(percorso);
    return p.endsWith(u'/') ? p : p + u'/';
}

bool ControllaSoloCifre(const QString& testo) {
    // An empty text passes, so a caller that needs a digit has to test for that itself.
    return std::all_of(testo.begin(), testo.end(), Cifra);
}

QString EstraiCifre(const QString& testo) {
    QString risultato;
    // Signs and commas vanish and every point stays: "-12,5 m" gives "125" and "1.2.3" is
    // unchanged, so the result need not be a valid number.
    for (QChar c : testo)
        if (Cifra(c) || c == u'.')
            risultato += c;
    return risultato;
}

bool ControllaIntero(const QString& testo) {
    return LeggiIntero(testo).has_value();
}

bool ControllaReale(const QString& testo) {
    return LeggiReale(testo).has_value();
}

bool ControllaData(const QString& testo) {
    return LeggiData(testo).has_value();
}

int ConvertiTestoIntero(const QString& testo) {
    const qint64 valore = ConvertiTestoIntero64(testo);
    // ControllaIntero accepts 64-bit values, so "3000000000" passes that check and still gives 0
    // here, as does "$FFFFFFFF", which is 4294967295.
    if (valore < std::numeric_limits<qint32>::min() || valore > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<int>(valore);
}

qint64 ConvertiTestoIntero64(const QString& testo) {
    return LeggiIntero(testo).value_or(0);
}

double ConvertiTestoReale(const QString& testo) {
    return LeggiReale(testo).value_or(0.0);
}

QDate ConvertiTestoData(const QString& testo) {
    return LeggiData(testo).value_or(QDate());
}

QString TestoData(const QDate& data) {
    // An invalid date gives an empty text.
    return data.toString(QStringLiteral("dd-MM-yyyy"));
}

QString TestoDataOra(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd-MM-yyyy hh:mm:ss"));
}

QString ConvertiTabulazioni(const QString& testo) {
    QString risultato;
    risultato.reserve(testo.size());
    for (QChar c : testo) {
        if (c == u'\t')
            risultato += QString(8 - risultato.size() % 8, u' ');
        else
            risultato += c;
    }
    return risultato;
}

std::optional<double> LeggiNumeroReale(QStringView testo) {
    const QStringView t = SenzaBianchiAiLati(testo);
    // The usual short decimal straight from its characters.
    if (const std::optional<DecimaleLetto> breve = LeggiDecimaleBreve(t))
        return breve->Valore;
    // A number is plain ASCII: its characters go to the standard conversion as they are,
    // without the locale's general machinery, since point files hold millions of numbers.
    QVarLengthArray<char, 64> cifre(t.size());
    // An empty text has to leave before the sign test below, which reads the first character.
    if (t.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Tested before the narrowing to char, which could turn another character into a digit.
        if (t[i].unicode() > 127)
            return std::nullopt;
        cifre[i] = char(t[i].unicode());
    }
    const char* inizio = cifre.data();
    const char* fine = inizio + t.size();
    // A sign "+" is accepted as "-" is, before a digit or the point.
    if (*inizio == '+' && fine - inizio > 1 && inizio[1] != '-' && inizio[1] != '+')
        ++inizio;
    // The tables' reading of a number, as from_chars reads it, which takes the usual ones
    // from their digits at a fraction of its cost.
    const std::optional<double> valore =
        LeggiNumeroXBase(std::string_view(inizio, size_t(fine - inizio)));
    // An infinite or not-a-number result counts as no number, so callers of this path get finite
    // values or nothing.
    if (!valore || !std::isfinite(*valore))
        return std::nullopt;
    return valore;
}

QString EstraiCampoSeparatore(const QString& testo, const QString& separatore, int n) {
    QString campo;
    qsizetype inizio = 0;
    // Unlike EstraiCampo, this skips the whole separator: in "a::b::c" split by "::" the first
    // round moves the start to 3 and the second copies "b" from there. An n of 0 or less gives an
    // empty text.
    for (int giro = n; giro > 0; --giro) {
        if (inizio >= testo.size())
            return QString();
        const qsizetype trovato = separatore.isEmpty() ? -1 : testo.indexOf(separatore, inizio);
        const qsizetype fine = trovato < 0 ? testo.size() : trovato;
        campo = testo.mid(inizio, fine - inizio);
        inizio = trovato < 0 ? testo.size() : trovato + separatore.size();
    }
    return campo;
}

double LeggiRealeDaTesto(const QString& testo, double predefinito) {
    // The check comes first because ConvertiTestoReale gives 0 both for a typed "0" and for an
    // invalid text.
    return ControllaReale(testo) ? ConvertiTestoReale(testo) : predefinito;
}

QString AccorciaTestoLarghezza(const QString& testo, int larghezza, const QFontMetrics& metriche) {
    QString corto = testo;
    while (!corto.isEmpty() && metriche.horizontalAdvance(corto) > larghezza)
        corto.chop(1);
    if (corto.size() == testo.size())
        return testo;
    // The dots take the place of three characters that fitted: if 15 of 20 fit, 12 remain and
    // "..." follows. With three or fewer left, the result is "..." alone. The new text is not
    // measured again.
    corto.chop(3);
    return corto + QStringLiteral("...");
}
