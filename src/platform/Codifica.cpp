/*
 * Converts text between Windows-1252 bytes and UTF-16, and tells UTF-8 files from Windows-1252
 * ones. One table serves both directions: decoding indexes it by byte, encoding searches it for
 * the character. DaTestoFile asks TestoInUtf8 first and then picks one of the two decoders.
 * Nothing here reports an error; a character that cannot be encoded becomes a question mark.
 */
#include "platform/Codifica.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Characters 0x80..0x9F of Windows-1252; 0 marks the five unassigned bytes,
// which are kept as the Latin-1 control character of the same value.
constexpr std::array<char16_t, 32> Tabella80 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QString DaWindows1252(const QByteArray& byte) {
    return DaWindows1252(std::string_view(byte.constData(), size_t(byte.size())));
}

QString DaWindows1252(std::string_view byte) {
    QString testo;
    DaWindows1252(byte, testo);
    return testo;
}

void DaWindows1252(std::string_view byte, QString& testo) {
    testo.resize(qsizetype(byte.size()));
    char16_t* dest = reinterpret_cast<char16_t*>(testo.data());
    size_t i = 0;
#if defined(__SSE2__)
    // Sixteen ASCII bytes, what a file of points mostly is, widened at once.
    for (; i + 16 <= byte.size(); i += 16) {
        const __m128i sedici = _mm_loadu_si128(reinterpret_cast<const __m128i*>(byte.data() + i));
        // The mask gathers the top bit of each byte, so it is zero only for sixteen ASCII bytes;
        // at the first other block the loop below takes over for all the rest.
        if (_mm_movemask_epi8(sedici) != 0)
            break;
        const __m128i zero = _mm_setzero_si128();
        // Interleaving with zero bytes makes 16-bit units, low byte first: 0x41 becomes 0x0041.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_unpacklo_epi8(sedici, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i + 8), _mm_unpackhi_epi8(sedici, zero));
    }
#endif
    for (; i < byte.size(); ++i) {
        const auto c = static_cast<unsigned char>(byte[i]);
        char16_t u = c;
        if (c >= 0x80 && c <= 0x9F && Tabella80[c - 0x80] != 0)
            u = Tabella80[c - 0x80];
        dest[i] = u;
    }
}

char CarattereWindows1252(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    // The byte 0x81 is unassigned and decodes to U+0081, so U+0081 must go back to 0x81 here; the
    // euro sign, at index 0, gives 0x80.
    for (int k = 0; k < 32; ++k)
        if (Tabella80[k] == u || (Tabella80[k] == 0 && u == 0x80 + k))
            return static_cast<char>(0x80 + k);
    return '?';
}

QByteArray AWindows1252(const QString& testo) {
    QByteArray byte(testo.size(), Qt::Uninitialized);
    // One UTF-16 unit gives one byte, so a character held as a surrogate pair comes out as two
    // question marks.
    for (qsizetype i = 0; i < testo.size(); ++i)
        byte[i] = CarattereWindows1252(testo[i].unicode());
    return byte;
}

bool TestoInUtf8(QByteArrayView byte) {
    bool oltreAscii = false;
    qsizetype i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a step: a file of points is some fifty million, mostly ASCII.
    for (; i + 16 <= byte.size() && !oltreAscii; i += 16)
        oltreAscii = _mm_movemask_epi8(
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(byte.data() + i))) != 0;
#endif
    oltreAscii = oltreAscii || std::any_of(byte.begin() + i, byte.end(), [](char c) {
                     return static_cast<unsigned char>(c) >= 0x80;
                 });
    return oltreAscii && byte.isValidUtf8();
}

QString DaTestoFile(const QByteArray& byte) {
    if (!TestoInUtf8(byte))
        return DaWindows1252(byte);
    const QByteArrayView testo(byte);
    // The mark's own bytes are beyond ASCII, so valid UTF-8 that starts with it reaches this line
    // even when the rest is plain ASCII.
    return QString::fromUtf8(testo.startsWith("\xEF\xBB\xBF") ? testo.sliced(3) : testo);
}
