#include "gnss/NBImpElabGrafNav.h"

#include "foundation/Clessidra.h"
#include "foundation/Messaggi.h"
#include "foundation/stringhe.h"
#include "platform/Codifica.h"
#include "platform/Percorsi.h"
#include "platform/SostituzioneFile.h"
#include "platform/Traduzione.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

const Impostazione<int> ModelloRicevitore{FileDatoAllaChiamata, "SEZIONE", "ModelloGPS", -1};

namespace {

// The path of the file beside `percorso` with its name and another extension, as it exists
// whatever its case.
QString Compagno(const QString& percorso, const QString& estensione) {
    const QFileInfo info(percorso);
    return RisolviPercorso(info.dir().filePath(info.completeBaseName() + estensione));
}

QString NomeMaiuscolo(const QString& percorso) {
    return ConvertiMaiuscolo(QFileInfo(percorso).fileName());
}

// The kind a receiver description [SEZIONE] ModelloGPS gives, or `tipo` when it gives none.
int TipoDaDescrizione(const QString& ini, int tipo) {
    const int modello = ModelloRicevitore.ValoreIn(ini);
    if (modello == 0)
        return RegistrazioneSuperStar;
    if (modello >= 1 && modello <= 4)
        return RegistrazioneOEM;
    return tipo;
}

// The kind the first "RCVRTYPE:" line of a receiver configuration names, or `tipo`.
int TipoDaConfigurazione(const QString& in, int tipo) {
    QFile file(in);
    if (!file.open(QIODevice::ReadOnly))
        return tipo;
    while (!file.atEnd()) {
        const QString riga = ConvertiMaiuscolo(DaWindows1252(file.readLine()));
        if (!riga.contains(QLatin1String("RCVRTYPE:")))
            continue;
        const QString ricevitore = TogliSpazi(riga.mid(riga.indexOf(u':') + 1));
        if (ricevitore == QLatin1String("CMC ALLSTAR/SUPERSTAR") ||
            ricevitore == QLatin1String("NOVATEL 2151"))
            return RegistrazioneSuperStar;
        for (const char* oem :
             {"NOVATEL OEM4", "NOVATEL OEMFAMILY", "NOVATEL OEMVFAMILY", "OEM4 COMPRESSED"})
            if (ricevitore == QLatin1String(oem))
                return RegistrazioneOEM;
        return tipo;
    }
    return tipo;
}

} // namespace

int TipoRegistrazioneGPS(const QString& percorso) {
    const QString nome = NomeMaiuscolo(percorso);
    int tipo = RegistrazioneSconosciuta;
    if (nome.contains(QLatin1String(".LOG")))
        tipo = RegistrazioneSuperStar;
    if (nome.contains(QLatin1String(".OEM")))
        tipo = RegistrazioneOEM;
    if (nome.contains(QLatin1String(".OBS")))
        return RegistrazioneRinex;
    if (nome.contains(QLatin1String(".GPB")))
        return RegistrazioneGPB;
    const QString ini = Compagno(percorso, ".INI");
    if (QFileInfo(ini).isFile()) {
        tipo = TipoDaDescrizione(ini, tipo);
    } else if (ContaCarattere(nome, "_") == 2) {
        // An hourly part NAME_DAY_N of a datalogger recording is described by NAME_DAY.INI.
        const QString nomeFile = QFileInfo(percorso).fileName();
        const qsizetype secondo = nomeFile.indexOf(u'_', nomeFile.indexOf(u'_') + 1);
        const QString descrizione =
            RisolviPercorso(QFileInfo(percorso).dir().filePath(nomeFile.left(secondo) + ".INI"));
        if (QFileInfo(descrizione).isFile())
            tipo = TipoDaDescrizione(descrizione, tipo);
    }
    const QString in = Compagno(percorso, ".IN");
    if (QFileInfo(in).isFile())
        tipo = TipoDaConfigurazione(in, tipo);
    return tipo;
}

// ---- Reading a raw recording -----------------------------------------------------------------

namespace {

constexpr qsizetype BloccoLettura = 1 << 20;
// A scan reads blocks of a quarter megabyte: they stay in the core's cache between the read
// that fills them and the search that walks them.
constexpr qsizetype BloccoScansione = 256 << 10;

// The bytes of a vector of comparisons as words; `Vettore` below is a vector of 16 or 32.
template <class Vettore>
[[gnu::always_inline]] inline std::array<uint64_t, sizeof(Vettore) / 8> Parole(const Vettore& v) {
    std::array<uint64_t, sizeof(Vettore) / 8> parole;
    std::memcpy(parole.data(), &v, sizeof(Vettore));
    return parole;
}

// The place of the first true comparison of `uguali`, or -1.
template <class Vettore> [[gnu::always_inline]] inline int PrimoVero(const Vettore& uguali) {
    const auto parole = Parole(uguali);
    for (size_t k = 0; k < parole.size(); ++k)
        if (parole[k] != 0) {
            const int bit = std::endian::native == std::endian::little
                                ? std::countr_zero(parole[k])
                                : std::countl_zero(parole[k]);
            return static_cast<int>(8 * k) + bit / 8;
        }
    return -1;
}

// From `p`, the first place where the bytes `a`, `b` follow one another (the pair looked for
// at every place of two vectors' bytes at once), or the last bytes, fewer than two vectors,
// which a block cannot hold. Inlined into the callers below, each compiled for its own vector
// registers.
using Vettore16 = char __attribute__((vector_size(16)));
using Vettore32 = char __attribute__((vector_size(32)));

template <class Vettore>
[[gnu::always_inline]] inline const char* BloccoConCoppia(const char* p, const char* fine, char a,
                                                          char b) {
    constexpr int Larghezza = sizeof(Vettore);
    const Vettore primo = Vettore{} + a, secondo = Vettore{} + b;
    for (; fine - p > 2 * Larghezza; p += 2 * Larghezza) {
        Vettore qui1, dopo1, qui2, dopo2;
        std::memcpy(&qui1, p, Larghezza);
        std::memcpy(&dopo1, p + 1, Larghezza);
        std::memcpy(&qui2, p + Larghezza, Larghezza);
        std::memcpy(&dopo2, p + Larghezza + 1, Larghezza);
        const Vettore uguali1 = (qui1 == primo) & (dopo1 == secondo);
        const Vettore uguali2 = (qui2 == primo) & (dopo2 == secondo);
        uint64_t tutte = 0;
        for (const uint64_t parola : Parole(uguali1 | uguali2))
            tutte |= parola;
        if (tutte != 0) {
            const int primoVero = PrimoVero(uguali1);
            return primoVero >= 0 ? p + primoVero : p + Larghezza + PrimoVero(uguali2);
        }
    }
    return p;
}

#if defined(__x86_64__)
// The same with the processor's own test of a whole register and its mask of byte signs: the
// portable form above spends more on gathering the comparisons than on making them.
[[gnu::target("avx2")]] const char* BloccoConCoppiaAvx2(const char* p, const char* fine, char a,
                                                        char b) {
    const __m256i primo = _mm256_set1_epi8(a), secondo = _mm256_set1_epi8(b);
    const auto v = [](const char* q) { return reinterpret_cast<const __m256i*>(q); };
    for (; fine - p > 64; p += 64) {
        const __m256i uguali1 =
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(v(p)), primo),
                             _mm256_cmpeq_epi8(_mm256_loadu_si256(v(p + 1)), secondo));
        const __m256i uguali2 =
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(v(p + 32)), primo),
                             _mm256_cmpeq_epi8(_mm256_loadu_si256(v(p + 33)), secondo));
        const __m256i tutte = _mm256_or_si256(uguali1, uguali2);
        if (!_mm256_testz_si256(tutte, tutte)) {
            const uint64_t maschera =
                static_cast<uint32_t>(_mm256_movemask_epi8(uguali1)) |
                (static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(uguali2))) << 32);
            return p + std::countr_zero(maschera);
        }
    }
    return p;
}
#endif

// The first place in [inizio, fine) where the bytes `a`, `b` follow one another, or nullptr.
// Raw recordings are mostly binary noise where any one byte turns up every few hundred bytes,
// but a given pair only every few tens of thousands: the pair is looked for in whole blocks
// at a time, and the places of a block are looked at one by one only when it holds the pair.
const char* CercaCoppia(const char* inizio, const char* fine, char a, char b) {
#if defined(__x86_64__)
    static const bool Avx2 = __builtin_cpu_supports("avx2");
    const char* p = Avx2 ? BloccoConCoppiaAvx2(inizio, fine, a, b)
                         : BloccoConCoppia<Vettore16>(inizio, fine, a, b);
#else
    const char* p = BloccoConCoppia<Vettore16>(inizio, fine, a, b);
#endif
    for (; fine - p > 1; ++p)
        if (p[0] == a && p[1] == b)
            return p;
    return nullptr;
}

// Whether `dati` begins with the few bytes of `sequenza` (compared in place: a library call
// for each of the many candidates a recording holds cost more than the comparison).
bool Iniziano(QByteArrayView dati, QByteArrayView sequenza) {
    for (qsizetype i = 0; i < sequenza.size(); ++i)
        if (dati[i] != sequenza[i])
            return false;
    return true;
}

} // namespace

RegistrazioneAperta::RegistrazioneAperta(const QString& percorso) : File(percorso) {
    Aperto = File.open(QIODevice::ReadOnly);
    Dimensione = Aperto ? File.size() : 0;
}

bool RegistrazioneAperta::Riempi(qsizetype quanti) {
    if (!Aperto)
        return false;
    // What is unread moves to the front, and the file fills the rest of the buffer: a block,
    // or less for a short file.
    const qsizetype resto = Fine - Inizio;
    // The size read at the opening (asking the system again at every block cost a call each);
    // past it, as for a file whose size the system does not tell, whole blocks.
    const qint64 restanti = Dimensione - File.pos();
    const qint64 daLeggere = restanti > 0 ? restanti + resto : BloccoScansione;
    const qsizetype capacita = std::max(quanti, std::min(BloccoScansione, daLeggere));
    if (Buffer.size() < capacita)
        Buffer.resize(capacita);
    std::memmove(Buffer.data(), Buffer.constData() + Inizio, static_cast<size_t>(resto));
    Inizio = 0;
    Fine = resto;
    while (Fine < quanti) {
        const qint64 letti = File.read(Buffer.data() + Fine, Buffer.size() - Fine);
        if (letti <= 0) {
            Aperto = false;
            return false;
        }
        Fine += letti;
    }
    return true;
}

QByteArray LeggiByteRegistrazione(RegistrazioneAperta& registrazione, qsizetype quanti) {
    registrazione.Disponibili(quanti);
    const QByteArrayView letti =
        registrazione.NonLetti().first(std::min(quanti, registrazione.NonLetti().size()));
    registrazione.Avanza(letti.size());
    return letti.toByteArray();
}

bool CercaSequenzaByte(RegistrazioneAperta& registrazione, QByteArrayView sequenza) {
    if (sequenza.isEmpty())
        return true;
    const char primo = sequenza[0];
    for (;;) {
        if (!registrazione.Disponibili(sequenza.size())) {
            registrazione.Avanza(registrazione.NonLetti().size());
            return false;
        }
        const QByteArrayView buffer = registrazione.NonLetti();
        const char* fine = buffer.data() + buffer.size();
        const char* trovato = sequenza.size() == 1
                                  ? static_cast<const char*>(std::memchr(
                                        buffer.data(), primo, static_cast<size_t>(buffer.size())))
                                  : CercaCoppia(buffer.data(), fine, primo, sequenza[1]);
        if (!trovato) {
            // A first byte at the very end may begin the sequence: it stays for the next read.
            const bool inSospeso = sequenza.size() > 1 && fine[-1] == primo;
            registrazione.Avanza(buffer.size() - (inSospeso ? 1 : 0));
            continue;
        }
        registrazione.Avanza(trovato - buffer.data());
        if (!registrazione.Disponibili(sequenza.size())) {
            registrazione.Avanza(registrazione.NonLetti().size());
            return false;
        }
        if (Iniziano(registrazione.NonLetti(), sequenza)) {
            registrazione.Avanza(sequenza.size());
            return true;
        }
        registrazione.Avanza(1);
    }
}

// ---- First and last fix ----------------------------------------------------------------------

namespace {

constexpr auto OraMancante = QLatin1String("25.61.61");

// A field of a date or time text: one digit gets its leading 0.
QString CampoDataOra(const QString& campo) {
    return campo.size() == 1 ? u'0' + campo : campo;
}

// A time of exactly 00:00:00 is what a receiver writes before it has one.
bool TempoMancante(qint64 ora, qint64 minuti, qint64 secondi) {
    return ora == 0 && minuti == 0 && secondi == 0;
}

bool MomentoValido(qint64 anno, qint64 mese, qint64 giorno, qint64 ora, qint64 minuti,
                   qint64 secondi) {
    if (anno < 1980 || anno > 2100 || mese < 1 || mese > 12)
        return false;
    // The Gregorian month lengths (a recording holds tens of thousands of times: no calendar
    // object for each).
    constexpr int Giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bisestile = (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
    const int giorni = Giorni[mese - 1] + (mese == 2 && bisestile ? 1 : 0);
    return giorno >= 1 && giorno <= giorni && ora >= 0 && ora <= 23 && minuti >= 0 &&
           minuti <= 59 && secondi >= 0 && secondi <= 59;
}

// A moment as a recording gives it. The scan keeps numbers and writes the texts once at the
// end: a day's recording holds tens of thousands of time messages.
struct MomentoRegistrato {
    qint64 Giorno = 0, Mese = 0, Anno = 0, Ora = 0, Minuti = 0, Secondi = 0;

    // Asked of the time as the recording gives it, before RiportaMinuto: 23:59:59.6 becomes
    // midnight of the next day, which is a time.
    bool Mancante() const { return TempoMancante(Ora, Minuti, Secondi); }
    // Seconds rounded up to 60 are the next minute (08:59:59.6 is 09:00:00), carried into the
    // hour, the day, the month and the year; a moment that is not one is left as it is.
    void RiportaMinuto() {
        if (Secondi != 60 || !MomentoValido(Anno, Mese, Giorno, Ora, Minuti, 0))
            return;
        Secondi = 0;
        if (++Minuti < 60)
            return;
        Minuti = 0;
        if (++Ora < 24)
            return;
        Ora = 0;
        if (MomentoValido(Anno, Mese, ++Giorno, 0, 0, 0))
            return;
        Giorno = 1;
        if (++Mese <= 12)
            return;
        Mese = 1;
        ++Anno;
    }
    // The date yyyymmdd and the time hh or hhmmss, each field two digits (the year four).
    std::pair<QString, QString> Testi(bool oraLunga) const {
        const QString data = QString::asprintf("%04lld%02lld%02lld", Anno, Mese, Giorno);
        return {data, oraLunga ? QString::asprintf("%02lld%02lld%02lld", Ora, Minuti, Secondi)
                               : QString::asprintf("%02lld", Ora)};
    }
};

// What the time of a fix is: missing (00:00:00, what a receiver writes before it has one), not
// a moment (a month 13, a day 0, seconds that are no number), or a moment.
enum class TempoFix { Mancante, NonValido, Valido };

// The one check of a recording's time, for both kinds of recording: seconds rounded up to 60
// carried into the minute first; the short form (`oraLunga` false) looks at the date and the
// hour alone.
TempoFix ControllaTempoFix(MomentoRegistrato& m, bool oraLunga) {
    if (m.Mancante())
        return TempoFix::Mancante;
    m.RiportaMinuto();
    return MomentoValido(m.Anno, m.Mese, m.Giorno, m.Ora, oraLunga ? m.Minuti : 0,
                         oraLunga ? m.Secondi : 0)
               ? TempoFix::Valido
               : TempoFix::NonValido;
}

// A position no receiver gives: not a number, infinite, off the globe (a latitude beyond
// ±90°, a longitude beyond ±180°) or beyond 100 km of height (a message read from bytes that
// are not one).
bool PosizioneUsabile(const std::array<double, 3>& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) &&
           std::abs(p[0]) <= 90 && std::abs(p[1]) <= 180 && std::abs(p[2]) <= 100000;
}

// What a scan found: the moments of the first and the last fix (a moment with a usable
// position), the first fix's position and how many fixes were refused, their position or their
// time being none. The first and the last fix are there together or not at all.
struct Fix {
    std::optional<MomentoRegistrato> Primo, Ultimo;
    std::optional<std::array<double, 3>> Posizione;
    int Scartati = 0;

    // A position read at a time of that kind: a fix when both are good, refused and counted
    // when either is not; a missing time is no fix but no fault either. Whether the position
    // is one to average (a refused one is not).
    bool Leggi(TempoFix tempo, const MomentoRegistrato& momento,
               const std::array<double, 3>& posizione) {
        if (!PosizioneUsabile(posizione) || tempo == TempoFix::NonValido) {
            ++Scartati;
            return false;
        }
        if (tempo == TempoFix::Valido) {
            if (!Primo) {
                Primo = momento;
                Posizione = posizione;
            }
            Ultimo = momento;
        }
        return true;
    }

    TestataRegistrazione Testata(bool oraLunga) const {
        TestataRegistrazione t;
        t.FixScartati = Scartati;
        if (Primo)
            std::tie(t.PrimaData, t.PrimaOra) = Primo->Testi(oraLunga);
        if (Ultimo)
            std::tie(t.UltimaData, t.UltimaOra) = Ultimo->Testi(oraLunga);
        if (Posizione) {
            t.Latitudine = TogliSpazi(QString::asprintf("%10.6f", (*Posizione)[0]));
            t.Longitudine = TogliSpazi(QString::asprintf("%10.6f", (*Posizione)[1]));
            t.Quota = TogliSpazi(QString::asprintf("%10.3f", (*Posizione)[2]));
        }
        return t;
    }
};

qint64 SecondiInteri(double secondi) {
    // A value no clock gives (not a number, or far out of range) reads as a second no check
    // accepts.
    return std::isfinite(secondi) && std::abs(secondi) < 1e9 ? std::llround(secondi) : -1;
}

uint8_t Byte(QByteArrayView dati, qsizetype i) {
    return static_cast<uint8_t>(dati[i]);
}

// SuperStar II: each message 01, identifier, its complement to 255, data length; message 20
// of 71 bytes holds the time, the date and the position.
Fix LeggiSuperStar(RegistrazioneAperta& r, bool oraLunga, const OgniPosizione& ognuna = {}) {
    constexpr qsizetype DatiUsati = 34; // time 10, date 4, latitude, longitude 8 each, height 4
    constexpr double Gradi = 180 / std::numbers::pi;
    Fix fix;
    while (CercaSequenzaByte(r, QByteArrayView("\x01", 1))) {
        if (!r.Disponibili(3))
            break;
        const QByteArrayView testata = r.NonLetti().first(3);
        const uint8_t id = Byte(testata, 0);
        if (id + Byte(testata, 1) != 255)
            continue; // not a message start: the scan goes on after the 01
        const uint8_t lunghezza = Byte(testata, 2);
        r.Avanza(3);
        if (id != 20 || lunghezza != 71)
            continue;
        if (!r.Disponibili(DatiUsati))
            break; // cut short by the end of the file
        const QByteArrayView d = r.NonLetti().first(DatiUsati);
        MomentoRegistrato m;
        m.Ora = Byte(d, 0) & 0x1F;
        m.Minuti = Byte(d, 1);
        m.Secondi = SecondiInteri(LeggiRealeIEEE(d, 2, 8));
        m.Giorno = Byte(d, 10);
        m.Mese = Byte(d, 11);
        m.Anno = static_cast<qint64>(LeggiInteroLE(d, 12, 2));
        const std::array<double, 3> posizione = {LeggiRealeIEEE(d, 14, 8) * Gradi,
                                                 LeggiRealeIEEE(d, 22, 8) * Gradi,
                                                 LeggiRealeIEEE(d, 30, 4)};
        const TempoFix tempo = ControllaTempoFix(m, oraLunga);
        if (fix.Leggi(tempo, m, posizione) && ognuna)
            ognuna(posizione);
        r.Avanza(DatiUsati);
    }
    return fix;
}

// OEM: each message AA 44 12 1C, identifier (16 bits) and 22 more header bytes; message 101
// holds the time, message 42 the position.
Fix LeggiOEM(RegistrazioneAperta& r, bool oraLunga, const OgniPosizione& ognuna = {}) {
    constexpr qsizetype Testata = 24, DatiTempo = 40, DatiPosizione = 32;
    Fix fix;
    // The time of the epoch being read: its positions are fixes at that time when it is a
    // moment. Before the first time message there is none.
    MomentoRegistrato momento;
    TempoFix tempo = TempoFix::Mancante;
    while (CercaSequenzaByte(r, QByteArrayView("\xAA\x44\x12\x1C", 4))) {
        if (!r.Disponibili(Testata))
            break;
        const quint64 id = LeggiInteroLE(r.NonLetti(), 0, 2);
        r.Avanza(Testata);
        if (id == 101) {
            if (!r.Disponibili(DatiTempo))
                break; // cut short by the end of the file
            const QByteArrayView d = r.NonLetti().first(DatiTempo);
            MomentoRegistrato m;
            m.Anno = static_cast<qint64>(LeggiInteroLE(d, 28, 4));
            m.Mese = Byte(d, 32);
            m.Giorno = Byte(d, 33);
            m.Ora = Byte(d, 34);
            m.Minuti = Byte(d, 35);
            // Milliseconds to the nearest second, halves up: what rounding their quotient gives.
            m.Secondi = static_cast<qint64>((LeggiInteroLE(d, 36, 4) + 500) / 1000);
            tempo = ControllaTempoFix(m, oraLunga);
            momento = m;
            r.Avanza(DatiTempo);
        } else if (id == 42) {
            if (!r.Disponibili(DatiPosizione))
                break;
            const QByteArrayView d = r.NonLetti().first(DatiPosizione);
            const std::array<double, 3> posizione = {
                LeggiRealeIEEE(d, 8, 8), LeggiRealeIEEE(d, 16, 8), LeggiRealeIEEE(d, 24, 8)};
            if (fix.Leggi(tempo, momento, posizione) && ognuna)
                ognuna(posizione);
            r.Avanza(DatiPosizione);
        }
    }
    return fix;
}

} // namespace

TestataRegistrazione LeggiTestataRegistrazione(const QString& percorso, bool oraLunga) {
    TestataRegistrazione t;
    const QString nome = NomeMaiuscolo(percorso);
    if (nome.contains(QLatin1String(".LOG"))) {
        RegistrazioneAperta r(percorso);
        t = LeggiSuperStar(r, oraLunga).Testata(oraLunga);
    }
    if (nome.contains(QLatin1String(".OEM"))) {
        RegistrazioneAperta r(percorso);
        const Fix fix = LeggiOEM(r, oraLunga);
        // Only fixes this scan found replace what the other left.
        const int scartati = t.FixScartati + fix.Scartati;
        if (fix.Primo)
            t = fix.Testata(oraLunga);
        t.FixScartati = scartati;
    }
    return t;
}

int PosizioniRegistrazione(const QString& percorso, int tipo, const OgniPosizione& ognuna) {
    RegistrazioneAperta r(percorso);
    if (tipo == RegistrazioneSuperStar)
        return LeggiSuperStar(r, true, ognuna).Scartati;
    if (tipo == RegistrazioneOEM)
        return LeggiOEM(r, true, ognuna).Scartati;
    return 0;
}

QString TestoFixScartati(int quanti) {
    return quanti > 0 ? TraduciFormato("\n\nFix scartati perché con posizione o ora non valida: %s",
                                       {QString::number(quanti)})
                      : QString();
}

QString NormalizzaDataOraTesto(const QString& testo) {
    const qsizetype spazio = testo.indexOf(u' ');
    const auto normalizza = [](const QString& parte, QChar separatore) {
        QStringList campi = parte.split(separatore);
        for (QString& campo : campi)
            campo = CampoDataOra(campo);
        return campi;
    };
    const QStringList data = normalizza(spazio < 0 ? testo : testo.left(spazio), u'/');
    if (spazio < 0)
        return data.join(u'/');
    const QStringList tempo = normalizza(testo.mid(spazio + 1), u'.');
    const auto numero = [&tempo](int i) {
        return ControllaIntero(tempo.value(i)) ? ConvertiTestoIntero(tempo.value(i)) : -1;
    };
    if (tempo.size() == 3 && TempoMancante(numero(0), numero(1), numero(2)))
        return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + u'_' + OraMancante;
    return data.join(u'/') + u' ' + tempo.join(u'.');
}

bool DataOraValida(const QString& anno, const QString& mese, const QString& giorno,
                   const QString& secondi, const QString& minuti, const QString& ora) {
    for (const QString* testo : {&anno, &mese, &giorno, &secondi, &minuti, &ora})
        if (!ControllaIntero(*testo))
            return false;
    return MomentoValido(ConvertiTestoIntero64(anno), ConvertiTestoIntero64(mese),
                         ConvertiTestoIntero64(giorno), ConvertiTestoIntero64(ora),
                         ConvertiTestoIntero64(minuti), ConvertiTestoIntero64(secondi));
}

// ---- Join of recordings ----------------------------------------------------------------------

namespace {

QString ErroreLettura(const QFile& file) {
    return QStringLiteral("impossibile leggere il file %1 (%2)")
        .arg(file.fileName(), file.errorString());
}

bool LeggiTutto(const QString& percorso, QByteArray& dati, QString& errore) {
    QFile file(percorso);
    if (file.open(QIODevice::ReadOnly)) {
        dati = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    errore = ErroreLettura(file);
    return false;
}

// The RINEX files joined line by line: the first one whole, the others from the line after
// their "END OF HEADER"; with `senzaUltimaOsservazione` no "TIME OF LAST OBS" line, whose time
// the joined file no longer has. Every line keeps its end of line, and gets one if it has none.
bool UnisciRinex(const QStringList& file, bool senzaUltimaOsservazione, QByteArray& uscita,
                 QString& errore) {
    for (qsizetype i = 0; i < file.size(); ++i) {
        QByteArray dati;
        if (!LeggiTutto(file[i], dati, errore))
            return false;
        const QByteArray aCapo = dati.contains("\r\n") ? "\r\n" : "\n";
        bool dopoTestata = i == 0;
        qsizetype inizio = 0;
        while (inizio < dati.size()) {
            const qsizetype fineRiga = dati.indexOf('\n', inizio);
            const qsizetype fine = fineRiga < 0 ? dati.size() : fineRiga + 1;
            const QByteArrayView riga(dati.constData() + inizio, fine - inizio);
            inizio = fine;
            const QByteArray maiuscola = riga.toByteArray().toUpper();
            if (senzaUltimaOsservazione && maiuscola.contains("TIME OF LAST OBS"))
                continue;
            if (!dopoTestata) {
                dopoTestata = maiuscola.contains("END OF HEADER");
                continue;
            }
            uscita.append(riga);
            if (!riga.endsWith('\n'))
                uscita.append(aCapo);
        }
    }
    return true;
}

// `percorso` with another extension, in the case of its own extension's letters.
QString ConEstensione(const QString& percorso, const QString& estensione) {
    const QFileInfo info(percorso);
    const QString suffisso = info.suffix();
    const bool minuscola = !suffisso.isEmpty() && suffisso == suffisso.toLower();
    return info.dir().filePath(info.completeBaseName() + u'.' +
                               (minuscola ? estensione.toLower() : estensione));
}

// The navigation files of the recordings, or none when one is missing.
QStringList NavigazioniCompagne(const QStringList& file, const QString& estensione) {
    QStringList compagni;
    for (const QString& f : file) {
        const QString compagno = Compagno(f, u'.' + estensione);
        if (!QFileInfo(compagno).isFile())
            return {};
        compagni.append(compagno);
    }
    return compagni;
}

void MostraErroreSomma(const QString& errore) {
    MostraMessaggio(
        TraduciFormato("Attenzione! La somma dei file non è stata eseguita:\n%s", {errore}),
        MB_OK | MB_ICONWARNING);
}

bool SommaRinex(const QStringList& file, const QString& destinazione) {
    struct Uscita {
        QString Percorso;
        QByteArray Dati;
    };
    std::vector<Uscita> uscite(1, {destinazione, {}});
    QString errore;
    if (!UnisciRinex(file, true, uscite[0].Dati, errore)) {
        MostraErroreSomma(errore);
        return false;
    }
    for (const char* estensione : {"NAV", "GNAV"}) {
        const QStringList navigazioni = NavigazioniCompagne(file, estensione);
        if (navigazioni.isEmpty())
            continue;
        Uscita navigazione{ConEstensione(destinazione, estensione), {}};
        if (!UnisciRinex(navigazioni, false, navigazione.Dati, errore)) {
            MostraErroreSomma(errore);
            return false;
        }
        uscite.push_back(std::move(navigazione));
    }
    // Every file written whole before any takes its place.
    std::vector<std::unique_ptr<FileSostitutivo>> scritti;
    for (const Uscita& u : uscite) {
        scritti.push_back(std::make_unique<FileSostitutivo>(RisolviPercorso(u.Percorso)));
        if (!scritti.back()->Apri(errore) || !scritti.back()->Scrivi(u.Dati, errore) ||
            !scritti.back()->Concludi(errore)) {
            MostraErroreSomma(errore);
            return false;
        }
    }
    QString rapporto = Traduci("Somma di file terminata!\n\nSono stati creati i seguenti file:");
    for (size_t i = 0; i < uscite.size(); ++i) {
        if (!scritti[i]->Sostituisci(errore)) {
            MostraErroreSomma(errore);
            return false;
        }
        rapporto += QStringLiteral(" ; \n") + uscite[i].Percorso;
    }
    MostraMessaggio(rapporto, MB_OK | MB_ICONINFORMATION);
    return true;
}

bool SommaByte(const QStringList& file, const QString& destinazione) {
    QString errore;
    bool unito = false;
    {
        const Clessidra clessidra;
        unito = UnisciFileBinari(RisolviPercorso(destinazione), file, &errore);
    }
    if (!unito) {
        MostraErroreSomma(errore);
        return false;
    }
    MostraMessaggio(Traduci("Somma di file terminato!"), MB_OK | MB_ICONINFORMATION);
    return true;
}

} // namespace

bool UnisciFileBinari(const QString& destinazione, const QStringList& sorgenti, QString* errore) {
    QString motivo;
    FileSostitutivo uscita(destinazione);
    bool scritto = uscita.Apri(motivo);
    QByteArray blocco(BloccoLettura, Qt::Uninitialized);
    for (qsizetype i = 0; scritto && i < sorgenti.size(); ++i) {
        QFile ingresso(sorgenti[i]);
        // Read up to the end the reads find, not the size the folder tells.
        qint64 letti = ingresso.open(QIODevice::ReadOnly) ? 1 : -1;
        while (scritto && letti > 0) {
            letti = ingresso.read(blocco.data(), blocco.size());
            if (letti > 0)
                scritto = uscita.Scrivi(QByteArrayView(blocco).first(letti), motivo);
        }
        if (letti < 0) {
            scritto = false;
            motivo = ErroreLettura(ingresso);
        }
    }
    scritto = scritto && uscita.Conferma(motivo);
    if (!scritto && errore)
        *errore = motivo;
    return scritto;
}

bool SommaFileRegistrazioni(const QStringList& file, const QString& destinazione, bool rinex) {
    if (file.isEmpty())
        return false;
    QStringList sorgenti;
    for (const QString& f : file) {
        sorgenti.append(RisolviPercorso(f));
        if (!QFileInfo(sorgenti.back()).isFile()) {
            MostraMessaggio(TraduciFormato("Attenzione! Il file %s non esiste.", {f}),
                            MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    const QString uscita = TogliSpazi(destinazione);
    if (uscita.isEmpty()) {
        MostraMessaggio(Traduci("Attenzione! Il file di destinazione non è stato specificato."),
                        MB_OK | MB_ICONWARNING);
        return false;
    }
    if (EsisteFile(uscita) &&
        MostraMessaggio(
            TraduciFormato("Attenzione! Il file %s esiste già.\n\nSi desidera sovrascriverlo?",
                           {uscita}),
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (rinex && NomeMaiuscolo(uscita).contains(QLatin1String(".OBS")))
        return SommaRinex(sorgenti, uscita);
    return SommaByte(sorgenti, uscita);
}

// ---- Durations, times and dates ------------------------------------------------------------

void FormattaDurata(int modo, double secondi, QString& testo) {
    if (modo < 0 || modo > 2)
        return;
    // Whole seconds first, so that 59.6 s reads 1 min 0 sec and never 60 sec.
    const qint64 totale =
        std::isfinite(secondi) ? std::llround(std::clamp(secondi, -1e15, 1e15)) : 0;
    const qint64 giorni = totale / 86400;
    const qint64 ore = totale % 86400 / 3600;
    const qint64 minuti = totale % 3600 / 60;
    const double resto = static_cast<double>(totale % 60);
    const QString orario = QString::asprintf("%2lld:%2lld:%2.0f", ore, minuti, resto);
    switch (modo) {
    case 0:
        testo = giorni > 0 ? QString::asprintf("%lld giorni, %lld ore, %lld min, %2.0f sec", giorni,
                                               ore, minuti, resto)
                           : QString::asprintf("%lld ore, %lld min, %2.0f sec", ore, minuti, resto);
        break;
    case 1:
        testo = orario;
        break;
    default: {
        static const std::array<const char*, 7> Giorni = {
            "Lunedì ", "Martedì ", "Mercoledì ", "Giovedì ", "Venerdì ", "Sabato ", "Domenica "};
        const QString nome =
            giorni >= 0 && giorni <= 13 ? QString::fromUtf8(Giorni[giorni % 7]) : QString();
        testo = nome + orario;
        break;
    }
    }
}

void FormattaDataOra(int modo, const QDateTime& momento, QString& testo, const QLocale& lingua) {
    static const std::array<const char*, 4> Modelli = {"hh' ore, 'mm' minuti, 'ss' secondi '",
                                                       "hh:mm:ss", "dddd, dd, MMMM, yyyy",
                                                       "dddd, dd, MMMM, yyyy, hh:mm:ss"};
    testo = modo >= 0 && modo <= 3 ? lingua.toString(momento, QString::fromLatin1(Modelli[modo]))
                                   : QString();
}
