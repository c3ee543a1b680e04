/*
 * Converts strings between the bytes of a DXF file and QString, and works out how far a text's
 * first base line lies from its alignment point. For reading, both header values lead to Decidi,
 * which settles on UTF-8, another Windows code page or Windows-1252. For writing, a CodificaDXF
 * encodes what its encoding holds and escapes the rest one UTF-16 unit at a time. Its copies share
 * an encoder and decoder that keep state, so these are reset before each use.
 */
#include "cad/files/CADDXFTesti.h"

#include "cad/kinds/CADFunzioniTesto.h"
#include "foundation/CADGlobali.h"
#include "platform/Codifica.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

bool Esadecimale(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// The byte of a character in Windows-1252, or nothing when it has none.
std::optional<char> ByteWindows1252(QChar c) {
    const char16_t u = c.unicode();
    // These ranges have the same values in Windows-1252 as in Unicode; only 0x80 to 0x9F differs.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    const QByteArray byte = AWindows1252(QString(c));
    // A real question mark has already returned above, so this one stands for a character without
    // a byte.
    if (byte == "?")
        return std::nullopt;
    return byte.front();
}

} // namespace

void DecodificaTestiDXF::Versione(QByteArrayView valore) {
    // AC1021 is version 2007: from there on the file is UTF-8 whatever its code page.
    const QByteArray versione = valore.trimmed().toByteArray().toUpper();
    // Byte order is enough for codes of equal length: AC1018 sorts below AC1021 and AC1032 above.
    // The prefix keeps other words that sort higher from counting as UTF-8.
    VersioneUtf8 = versione.startsWith("AC") && versione >= "AC1021";
    Decidi();
}

void DecodificaTestiDXF::CodePage(QByteArrayView valore) {
    NomeCodePage = valore.trimmed().toByteArray().toUpper();
    Decidi();
}

// Runs after either header value and rebuilds the choice from both, so their order does not matter
// and no decoder from an earlier call is left.
void DecodificaTestiDXF::Decidi() {
    AltraCodePage.reset();
    CodePageUtf8 =
        NomeCodePage == "UTF-8" || NomeCodePage == "UTF8" || NomeCodePage == "ANSI_65001";
    if (VersioneUtf8 || CodePageUtf8 || !NomeCodePage.startsWith("ANSI_"))
        return;
    const QByteArray numero = NomeCodePage.mid(5);
    if (numero == "1252")
        return;
    // A code page that the text library cannot decode is read as Windows-1252, as before.
    QStringDecoder decodifica(QByteArray("windows-" + numero).constData());
    if (decodifica.isValid())
        AltraCodePage.emplace(std::move(decodifica));
}

QString DecodificaTestiDXF::operator()(QByteArrayView valore) {
    QString testo;
    if (VersioneUtf8 || CodePageUtf8) {
        testo = QString::fromUtf8(valore);
    } else if (AltraCodePage) {
        // A value cut inside a multibyte character must not carry its pending bytes into the next
        // one.
        AltraCodePage->resetState();
        testo = AltraCodePage->decode(valore);
    } else {
        testo = DaWindows1252(valore.toByteArray());
    }
    return DecodificaEscapeUnicode(testo);
}

QString DecodificaEscapeUnicode(const QString& testo) {
    const QLatin1StringView segno("\\U+");
    qsizetype trovato = testo.indexOf(segno);
    if (trovato < 0)
        return testo;
    QString risultato;
    risultato.reserve(testo.size());
    qsizetype da = 0;
    while (trovato >= 0) {
        const qsizetype cifre = trovato + 3;
        bool valido = cifre + 4 <= testo.size();
        // toUInt alone would also take a sign, blanks or a 0x prefix, so each digit is tested
        // first.
        for (qsizetype i = cifre; valido && i < cifre + 4; ++i)
            valido = Esadecimale(testo[i]);
        if (valido) {
            risultato += QStringView(testo).sliced(da, trovato - da);
            risultato += QChar(static_cast<char16_t>(testo.mid(cifre, 4).toUInt(nullptr, 16)));
            da = cifre + 4;
        }
        // After a bad escape the search moves on by one character while da stays, so the text is
        // kept as written. In A\U+00E9B the digits start at 4 and da becomes 8, leaving B for the
        // tail.
        trovato = testo.indexOf(segno, valido ? da : trovato + 1);
    }
    risultato += QStringView(testo).sliced(da);
    return risultato;
}

bool FuoriWindows1252(const QString& testo) {
    for (QChar c : testo)
        if (!ByteWindows1252(c))
            return true;
    return false;
}

QByteArray CodificaTestoDXF(const QString& testo, bool utf8) {
    QByteArray byte;
    if (utf8) {
        byte = testo.toUtf8();
    } else {
        byte.reserve(testo.size());
        for (QChar c : testo) {
            // Greek alpha, 0x3B1, becomes \U+03B1: the padding matters because decoding requires
            // four digits.
            if (const auto b = ByteWindows1252(c))
                byte += *b;
            else
                byte += "\\U+" + QByteArray::number(static_cast<uint>(c.unicode()), 16)
                                     .toUpper()
                                     .rightJustified(4, '0');
        }
    }
    byte.replace('\r', ' ').replace('\n', ' ');
    return byte;
}

CodificaDXF CodificaDXF::InUtf8() {
    CodificaDXF codifica;
    codifica.Unicode = true;
    return codifica;
}

std::optional<CodificaDXF> CodificaDXF::CodePage(int numero) {
    CodificaDXF codifica;
    codifica.Numero = numero;
    // No converters are made for 1252: an empty Codifica is what sends the work to the
    // Windows-1252 functions.
    if (numero == 1252)
        return codifica;
    const QByteArray nome = "windows-" + QByteArray::number(numero);
    codifica.Codifica = std::make_shared<QStringEncoder>(nome.constData());
    codifica.Decodifica = std::make_shared<QStringDecoder>(nome.constData());
    if (!codifica.Codifica->isValid() || !codifica.Decodifica->isValid())
        return std::nullopt;
    return codifica;
}

bool CodificaDXF::Contiene(const QString& testo) const {
    if (Unicode)
        return true;
    if (!Codifica)
        return !FuoriWindows1252(testo);
    // What the code page lacks comes back as something else (its error flag, once raised,
    // stays).
    Codifica->resetState();
    const QByteArray byte = Codifica->encode(testo);
    Decodifica->resetState();
    return QString(Decodifica->decode(byte)) == testo;
}

QByteArray CodificaDXF::operator()(const QString& testo) const {
    if (!Codifica)
        return CodificaTestoDXF(testo, Unicode);
    if (Contiene(testo)) {
        Codifica->resetState();
        QByteArray byte = Codifica->encode(testo);
        byte.replace('\r', ' ').replace('\n', ' ');
        return byte;
    }
    // Character by character: each one the code page lacks as its escape.
    QByteArray byte;
    for (QChar c : testo) {
        const QString carattere(c);
        if (Contiene(carattere)) {
            Codifica->resetState();
            byte += Codifica->encode(carattere);
        } else {
            byte += "\\U+" + QByteArray::number(static_cast<uint>(c.unicode()), 16)
                                 .toUpper()
                                 .rightJustified(4, '0');
        }
    }
    byte.replace('\r', ' ').replace('\n', ' ');
    return byte;
}

double LarghezzaStileTesto(qint64 stile) {
    const auto& stili = StatoCAD.ListaStili;
    if (stile < 0 || stile >= static_cast<qint64>(stili.size()) || !stili[stile])
        return 1;
    const double larghezza = stili[stile]->FattoreLarghezza;
    return std::isfinite(larghezza) && larghezza > 0 ? larghezza : 1;
}

ScostamentoTesto ScostamentoAllineamento(int orizzontale, int verticale, const MisuraRiga& misura,
                                         double altezza) {
    // Middle centres the line both ways and ignores verticale.
    if (orizzontale == 4)
        return {-misura.Larghezza / 2, -altezza / 2};
    return {orizzontale == 1   ? -misura.Larghezza / 2
            : orizzontale == 2 ? -misura.Larghezza
                               : 0,
            verticale == 1   ? misura.Discesa
            : verticale == 2 ? -altezza / 2
            : verticale == 3 ? -altezza
                             : 0};
}

ScostamentoTesto ScostamentoAttacco(const QString& mostrato, int attacco, int stile, double altezza,
                                    double fattore, double interlinea) {
    // Attachment 6 gives colonna 2 and fila 1: right edge, middle row.
    const int colonna = (attacco - 1) % 3, fila = (attacco - 1) / 3;
    const QStringList righe = mostrato.split(u'\n');
    // Measured only when the point is not on the left.
    double larghezza = 0;
    if (colonna > 0)
        for (const QString& riga : righe)
            larghezza =
                std::max(larghezza, MisuraRigaTesto(riga, stile, altezza, fattore).Larghezza);
    // From the first base line to the last; split yields one line even for an empty text, so a
    // single line gives 0.
    const double sotto =
        static_cast<double>(righe.size() - 1) * PassoRigheTesto(stile, altezza, interlinea);
    // With sotto 10 and altezza 3 the first base line lies 3 below the point for the top row, 3.5
    // above it for the middle and 10 above for the bottom, where the last base line passes through
    // the point.
    return {-colonna * larghezza / 2, fila == 0   ? -altezza
                                      : fila == 1 ? (sotto - altezza) / 2
                                                  : sotto};
}
