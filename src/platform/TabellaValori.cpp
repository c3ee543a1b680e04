// Field values as xBase writes them: numbers read and formatted to a field's width and decimals,
// dates, texts.
#include "platform/Tabella.h"

#include "platform/Codifica.h"
#include "platform/TabellaDbf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace TabellaDbf;

namespace TabellaDbf {

std::string_view SenzaBianchiADestra(std::string_view testo) {
    const size_t fine = testo.find_last_not_of(' ');
    return fine == std::string_view::npos ? std::string_view() : testo.substr(0, fine + 1);
}

std::string_view SenzaBianchi(std::string_view testo) {
    testo = SenzaBianchiADestra(testo);
    const size_t inizio = testo.find_first_not_of(' ');
    return inizio == std::string_view::npos ? std::string_view() : testo.substr(inizio);
}

} // namespace TabellaDbf

namespace {

// "[-]digits[.digits]" of at most 15 digits, as the tables hold their numbers, read from the
// digits: they make an integer below 2^53 and the power of ten is exact, so the one division
// rounds the decimal once, to the double from_chars gives, at a fraction of its cost.
template <class Carattere>
std::optional<DecimaleLetto> DecimaleBreve(std::basic_string_view<Carattere> testo) {
    static constexpr double Potenze[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const Carattere* c = testo.data();
    const Carattere* const fine = c + testo.size();
    const bool negativo = c != fine && *c == '-';
    c += negativo;
    // More than 15 digits give no answer, whatever their sum came to.
    quint64 cifre = 0;
    const auto leggiCifre = [&] {
        const Carattere* inizio = c;
        for (; c != fine && unsigned(*c) - '0' < 10; ++c)
            cifre = cifre * 10 + quint64(*c - '0');
        return int(std::min<ptrdiff_t>(c - inizio, 16));
    };
    const int intere = leggiCifre();
    int decimali = 0;
    if (c != fine && *c == '.') {
        ++c;
        decimali = leggiCifre();
        if (decimali == 0)
            return std::nullopt;
    }
    if (c != fine || intere == 0 || intere + decimali > 15)
        return std::nullopt;
    const double valore = double(cifre) / Potenze[decimali];
    return DecimaleLetto{negativo ? -valore : valore, decimali};
}

} // namespace

std::optional<DecimaleLetto> LeggiDecimaleBreve(QStringView testo) {
    return DecimaleBreve(std::u16string_view(testo.utf16(), size_t(testo.size())));
}

std::optional<double> LeggiNumeroXBase(std::string_view testo) {
    if (const std::optional<DecimaleLetto> breve = DecimaleBreve(testo))
        return breve->Valore;
    double valore = 0;
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (testo.empty() || errore != std::errc() || fine != testo.data() + testo.size())
        return std::nullopt;
    return valore;
}

namespace TabellaDbf {

QDate DataDa(std::string_view testo) {
    int parti[3] = {};
    const int inizi[3] = {0, 4, 6};
    const int lunghezze[3] = {4, 2, 2};
    if (testo.size() < 8)
        return QDate();
    for (int i = 0; i < 3; ++i) {
        const char* da = testo.data() + inizi[i];
        const auto [fine, errore] = std::from_chars(da, da + lunghezze[i], parti[i]);
        if (errore != std::errc() || fine != da + lunghezze[i])
            return QDate();
    }
    return QDate(parti[0], parti[1], parti[2]);
}

QByteArray TestoData(const QDate& data) {
    if (!data.isValid())
        return QByteArray(8, ' ');
    char testo[16];
    std::snprintf(testo, sizeof testo, "%04d%02d%02d", data.year(), data.month(), data.day());
    return QByteArray(testo, 8);
}

std::optional<QByteArray> AllineaADestra(const QByteArray& testo, int larghezza) {
    if (testo.size() > larghezza)
        return std::nullopt;
    return testo.rightJustified(larghezza, ' ');
}

} // namespace TabellaDbf

bool ControllaDefinizioneCampo(const DefinizioneCampo& campo, QString& errore) {
    return Normalizza(campo, errore).has_value();
}

namespace {

constexpr double PotenzeDieci[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

} // namespace

namespace TabellaDbf {

// round(valore * 10^decimali), when it is below 10^15 and `decimali` below 16: then the double
// nearest it over 10^decimali prints, to `decimali` places, as its own digits with a point
// before the last `decimali` of them, written straight from the integer, much faster than
// to_chars. Nothing for the other numbers.
std::optional<long long> InteroXBase(double valore, int decimali) {
    if (decimali < 0 || decimali >= 16)
        return std::nullopt;
    const double intero = std::round(valore * PotenzeDieci[decimali]);
    if (!(std::fabs(intero) < 1e15))
        return std::nullopt;
    return static_cast<long long>(intero);
}

} // namespace TabellaDbf

namespace {

unsigned long long Modulo(long long intero) {
    return intero < 0 ? 0ULL - static_cast<unsigned long long>(intero)
                      : static_cast<unsigned long long>(intero);
}

} // namespace

namespace TabellaDbf {

// The length of the text of InteroXBase's integer: its digits counted from its bit width,
// which costs far less than the divisions that write them.
int LunghezzaInteroXBase(long long intero, int decimali) {
    static constexpr unsigned long long Potenze[] = {1ULL,
                                                     10ULL,
                                                     100ULL,
                                                     1000ULL,
                                                     10000ULL,
                                                     100000ULL,
                                                     1000000ULL,
                                                     10000000ULL,
                                                     100000000ULL,
                                                     1000000000ULL,
                                                     10000000000ULL,
                                                     100000000000ULL,
                                                     1000000000000ULL,
                                                     10000000000000ULL,
                                                     100000000000000ULL,
                                                     1000000000000000ULL,
                                                     10000000000000000ULL,
                                                     100000000000000000ULL,
                                                     1000000000000000000ULL,
                                                     10000000000000000000ULL};
    const unsigned long long modulo = Modulo(intero);
    // log10(2) is about 1233 / 4096: the count of digits, or one short of it.
    const int stima = int(std::bit_width(modulo | 1) * 1233 >> 12);
    const int cifre = std::clamp(stima + (modulo >= Potenze[stima] ? 1 : 0), 1, 15);
    return std::max(cifre, decimali + 1) + (decimali > 0 ? 1 : 0) + (intero < 0 ? 1 : 0);
}

// That text, from the last digit back in one pass so that it ends just before `fine`, two
// digits at a division: as many numbers are written for every table row.
void ScriviInteroXBase(long long intero, int decimali, char* fine) {
    static constexpr auto Coppie = [] {
        std::array<char, 200> coppie{};
        for (int i = 0; i < 100; ++i) {
            coppie[size_t(2 * i)] = char('0' + i / 10);
            coppie[size_t(2 * i + 1)] = char('0' + i % 10);
        }
        return coppie;
    }();
    const auto coppia = [&](unsigned long long due) {
        *--fine = Coppie[size_t(2 * due + 1)];
        *--fine = Coppie[size_t(2 * due)];
    };
    unsigned long long resto = Modulo(intero);
    int k = 0;
    for (; k + 2 <= decimali; k += 2) {
        coppia(resto % 100);
        resto /= 100;
    }
    if (k < decimali) {
        *--fine = char('0' + resto % 10);
        resto /= 10;
    }
    if (decimali > 0)
        *--fine = '.';
    for (; resto >= 100; resto /= 100)
        coppia(resto % 100);
    if (resto >= 10)
        coppia(resto);
    else
        *--fine = char('0' + resto);
    if (intero < 0)
        *--fine = '-';
}

// The digits of the number as an xBase engine stores it, without the blanks that align it,
// into `testo` (64 characters); their count, or -1 when the number is not finite or does
// not fit `larghezza`.
int TestoNumeroXBase(double valore, int larghezza, int decimali, char* testo) {
    if (const std::optional<long long> intero = InteroXBase(valore, decimali)) {
        const int lunghezza = LunghezzaInteroXBase(*intero, decimali);
        if (lunghezza > larghezza)
            return -1;
        ScriviInteroXBase(*intero, decimali, testo + lunghezza);
        return lunghezza;
    }
    const bool conTabella = decimali >= 0 && decimali < 16;
    const double scala = conTabella ? PotenzeDieci[decimali] : std::pow(10.0, decimali);
    const double intero = std::round(valore * scala);
    const double arrotondato = intero / scala;
    if (!std::isfinite(arrotondato))
        return -1;
    const auto [fine, errore] =
        std::to_chars(testo, testo + 64, arrotondato, std::chars_format::fixed, decimali);
    if (errore != std::errc())
        return -1;
    char* inizio = testo;
    // -0.001 rounded to two decimals is 0.00, not -0.00.
    if (*inizio == '-' &&
        std::all_of(inizio + 1, fine, [](char c) { return c == '0' || c == '.'; }))
        ++inizio;
    const int lunghezza = int(fine - inizio);
    if (lunghezza > larghezza)
        return -1;
    std::memmove(testo, inizio, size_t(lunghezza));
    return lunghezza;
}

} // namespace TabellaDbf

std::optional<QByteArray> FormattaNumeroXBase(double valore, int larghezza, int decimali) {
    char testo[64];
    const int lunghezza = TestoNumeroXBase(valore, larghezza, decimali, testo);
    if (lunghezza < 0)
        return std::nullopt;
    return QByteArray(larghezza - lunghezza, ' ') + QByteArray(testo, lunghezza);
}

std::optional<double> ArrotondaNumeroXBase(double valore, int larghezza, int decimali) {
    // Reading the text back divides its integer by the power of ten: one exact division gives
    // the same double without the text, whose length alone decides whether the number fits.
    if (const std::optional<long long> intero = InteroXBase(valore, decimali)) {
        if (LunghezzaInteroXBase(*intero, decimali) > larghezza)
            return std::nullopt;
        return *intero == 0 ? 0.0 : double(*intero) / PotenzeDieci[decimali];
    }
    char testo[64];
    const int lunghezza = TestoNumeroXBase(valore, larghezza, decimali, testo);
    if (lunghezza < 0)
        return std::nullopt;
    return LeggiNumeroXBase(std::string_view(testo, size_t(lunghezza)));
}

namespace TabellaDbf {

// A character field's bytes: the text in Windows-1252, cut at the width or padded with blanks.
// ASCII, what names and codes mostly are, is its own byte: no look-up for it.
void CodificaTesto(char* destinazione, qsizetype larghezza, const QString& valore) {
    const qsizetype n = std::min(larghezza, valore.size());
    const QChar* testo = valore.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = testo[i].unicode();
        destinazione[i] = c < 0x80 ? char(c) : CarattereWindows1252(c);
    }
    std::memset(destinazione + n, ' ', size_t(larghezza - n));
}

} // namespace TabellaDbf

namespace {

#if defined(__SSE2__)
// CifreNumeroXBase on the last 16 bytes of a field whose earlier bytes are blanks (what a
// coordinate's field holds), all 16 classified and turned into digits at once.
bool CifreInSedici(const char* byte, int decimali, qint64& cifre) {
    const __m128i testo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(byte));
    const __m128i valori = _mm_sub_epi8(testo, _mm_set1_epi8('0'));
    const auto maschera = [](__m128i vero) { return unsigned(_mm_movemask_epi8(vero)); };
    const unsigned nonBianchi = ~maschera(_mm_cmpeq_epi8(testo, _mm_set1_epi8(' '))) & 0xFFFF;
    const unsigned cifra = maschera(_mm_cmpeq_epi8(_mm_min_epu8(valori, _mm_set1_epi8(9)), valori));
    if (nonBianchi == 0)
        return false;
    const int primo = std::countr_zero(nonBianchi);
    const bool negativo = byte[primo] == '-';
    const int prima = primo + (negativo ? 1 : 0); // the first digit
    const int punto = decimali > 0 ? 15 - decimali : 16;
    if (punto <= prima || (decimali > 0 && byte[punto] != '.'))
        return false;
    const unsigned richieste = (0xFFFFU >> prima << prima) & ~(1U << punto);
    const int intere = punto - prima;
    if ((cifra & richieste) != richieste || (intere > 1 && byte[prima] == '0') ||
        intere + decimali > 15)
        return false;
    // The integer part moved one byte on over the point, the bytes before it made zeros.
    const __m128i indici = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m128i cifre16 = valori;
    int daCifra = prima;
    if (decimali > 0) {
        const __m128i dopoPunto = _mm_cmpgt_epi8(indici, _mm_set1_epi8(char(punto)));
        cifre16 = _mm_or_si128(_mm_and_si128(dopoPunto, valori),
                               _mm_andnot_si128(dopoPunto, _mm_slli_si128(valori, 1)));
        daCifra = prima + 1;
    }
    cifre16 = _mm_and_si128(cifre16, _mm_cmpgt_epi8(indici, _mm_set1_epi8(char(daCifra - 1))));
    // Sixteen digits into pairs, fours and eights, then the two eights into the number.
    const __m128i zero = _mm_setzero_si128();
    const __m128i dieci = _mm_setr_epi16(10, 1, 10, 1, 10, 1, 10, 1);
    const __m128i coppie = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(cifre16, zero), dieci),
                                           _mm_madd_epi16(_mm_unpackhi_epi8(cifre16, zero), dieci));
    __m128i quattro = _mm_madd_epi16(coppie, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    quattro = _mm_packs_epi32(quattro, quattro);
    const __m128i otto =
        _mm_madd_epi16(quattro, _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    const qint64 valore = qint64(unsigned(_mm_cvtsi128_si32(otto))) * 100000000 +
                          qint64(unsigned(_mm_cvtsi128_si32(_mm_srli_si128(otto, 4))));
    if (negativo && valore == 0)
        return false;
    cifre = negativo ? -valore : valore;
    return true;
}
#endif

} // namespace

bool CifreNumeroXBase(std::string_view grezzo, int decimali, qint64& cifre) {
#if defined(__SSE2__)
    if (grezzo.size() >= 16 && decimali <= 14 &&
        std::all_of(grezzo.begin(), grezzo.end() - 16, [](char c) { return c == ' '; }))
        return CifreInSedici(grezzo.data() + grezzo.size() - 16, decimali, cifre);
#endif
    size_t i = 0;
    const size_t n = grezzo.size();
    while (i < n && grezzo[i] == ' ')
        ++i;
    const bool negativo = i < n && grezzo[i] == '-';
    if (negativo)
        ++i;
    const size_t inizio = i;
    qint64 letto = 0;
    // Past 15 digits the loop stops: the form allows no more, and the integer cannot overflow.
    const auto leggi = [&] {
        const size_t da = i;
        for (; i < n && i - inizio <= 16 && grezzo[i] >= '0' && grezzo[i] <= '9'; ++i)
            letto = letto * 10 + (grezzo[i] - '0');
        return i - da;
    };
    const size_t intere = leggi();
    if (intere == 0 || (intere > 1 && grezzo[inizio] == '0'))
        return false;
    if (decimali > 0) {
        if (i >= n || grezzo[i] != '.')
            return false;
        ++i;
        if (leggi() != size_t(decimali))
            return false;
    }
    if (i != n || intere + size_t(std::max(decimali, 0)) > 15 || (negativo && letto == 0))
        return false;
    cifre = negativo ? -letto : letto;
    return true;
}
