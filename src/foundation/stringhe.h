#pragma once
// Text helpers shared by the whole program: fixed-width padding for text reports, field
// extraction, character tests and the conversion of user-typed numbers. Positions are 1-based.
// Arguments that the Windows edition kept in a byte (widths, counts, positions) are clamped to
// 0..255, so a caller can never ask for more than that; texts themselves may be of any length.
#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>

class QDateTime;
class QFontMetrics;

// `testo` centred in `larghezza` characters (the odd spare one goes to the right), or
// cut to its first `larghezza` characters when it does not fit.
QString CentraTesto(const QString& testo, int larghezza, QChar riempimento);
// A title line of a report's text file: centred in `larghezza` blanks like CentraTesto, but
// whole when it is longer (a model's name and origin, a date, are never cut).
QString CentraTitolo(const QString& testo, int larghezza);
// Right-aligned: fill on the left; cut like CentraTesto.
QString RiempiASinistra(const QString& testo, int larghezza, QChar riempimento);
// Left-aligned: fill on the right; cut like CentraTesto.
QString RiempiADestra(const QString& testo, int larghezza, QChar riempimento);
QString RipetiTesto(const QString& testo, int volte);

// Without leading and trailing blanks and control characters.
QString TogliSpazi(const QString& testo);
// Upper-case copy of the same length (character by character).
QString ConvertiMaiuscolo(const QString& testo);
// Trimmed and lower-cased; the first letter and every letter after a blank upper-cased
// (a..z only).
QString ConvertiInizialiMaiuscole(const QString& testo);

// The first position from `da` of the character in the text, -1 when none: a plain walk,
// where a string's search for one character goes through the search for a string, at many
// times the cost of a short field's walk.
qsizetype PosizioneCarattere(QStringView testo, QChar c, qsizetype da = 0);
// trimmed(), without the library's call for the usual value of a field, which has no blank at
// either end.
inline QStringView SenzaBianchiAiLati(QStringView testo) {
    if (!testo.isEmpty() && !testo.front().isSpace() && !testo.back().isSpace())
        return testo;
    return testo.trimmed();
}

// The n-th field (1-based) of a list separated by `separatore` ("," when empty). Meant for
// one-character separators: each field is followed by one skipped character.
QString EstraiCampo(const QString& testo, int n, const QString& separatore = QStringLiteral(","));
// How many characters of `testo` equal `carattere`; 0 unless it is one character long.
int ContaCarattere(const QString& testo, const QString& carattere);
// The trimmed folder path ending with "/" ("/" for an empty path).
QString AggiungiBarraFinale(const QString& percorso);

bool ControllaSoloCifre(const QString& testo);
// Only the characters '0'..'9' and '.', in their order.
QString EstraiCifre(const QString& testo);

// Numbers use "." as decimal separator whatever the locale; integers may be decimal or
// hexadecimal after "$" or "0x". Dates are day-month-year with "-" (dd-MM-yyyy; one-digit
// day and month and two-digit years are accepted too).
bool ControllaIntero(const QString& testo);
bool ControllaReale(const QString& testo);
bool ControllaData(const QString& testo);
// 0 for an empty or invalid text and for integers outside the 32-bit range.
int ConvertiTestoIntero(const QString& testo);
qint64 ConvertiTestoIntero64(const QString& testo);
double ConvertiTestoReale(const QString& testo);
// The trimmed text as a finite real, nothing when it is not one: the rule of the two above,
// for a part of a longer text without copying it.
std::optional<double> LeggiNumeroReale(QStringView testo);
// The date of a text ControllaData accepts; an invalid QDate for any other text.
QDate ConvertiTestoData(const QString& testo);
// A date as the program writes it: dd-MM-yyyy.
QString TestoData(const QDate& data);
// A moment as the program's reports write it: dd-MM-yyyy hh:mm:ss.
QString TestoDataOra(const QDateTime& momento);

// Every tab expanded to the blanks that bring the next character to a multiple of 8.
QString ConvertiTabulazioni(const QString& testo);

// The n-th field (1-based) of a text split by a separator of any length; an empty separator
// leaves the whole text as field 1.
QString EstraiCampoSeparatore(const QString& testo, const QString& separatore, int n);
// The real of a text ControllaReale accepts, else the default.
double LeggiRealeDaTesto(const QString& testo, double predefinito);
// Drops characters from the end until the text fits `larghezza` pixels; a shortened text
// loses three more and ends with "...".
QString AccorciaTestoLarghezza(const QString& testo, int larghezza, const QFontMetrics& metriche);
