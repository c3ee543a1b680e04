/*
 * Expands files packed in the SZDD format, copies files, and writes a whole file beside its
 * destination before putting it in place. CopiaFileLZ joins these parts: it looks at the first
 * bytes of the source, then either copies the file as it is or passes its bytes through
 * EspandiSZDD and writes the result with a FileSostitutivo. That class works in a fixed order,
 * Apri, Scrivi as often as needed, then Conferma, or Concludi and Sostituisci apart. The remaining
 * functions are thin calls to shared message, choice and azimuth routines.
 */
#include "gnss/varie.h"

#include "foundation/CADFunzioni.h"
#include "foundation/FunzioniVarie.h"
#include "platform/SostituzioneFile.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::array<char, 8> FirmaSZDD = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr qsizetype TestataSZDD = 14; // signature, method 'A', a name character, the size
constexpr int FinestraLZ = 4096;
// The longest output one byte of compressed data can give: a flag byte and eight pairs (17
// bytes) give at most 8 × 18 bytes.
constexpr qint64 EspansioneMassima = 9;

// Reads errno, so it has to be called before another system call can change it. The message names
// the destination, not the temporary that was really being written.
QString ErroreScrittura(const QString& percorso) {
    return QStringLiteral("impossibile scrivere il file %1 (%2)").arg(percorso, TestoErrno(errno));
}

} // namespace

bool CompressoSZDD(QByteArrayView dati) {
    return dati.size() >= TestataSZDD &&
           std::equal(FirmaSZDD.begin(), FirmaSZDD.end(), dati.begin());
}

// Each flag byte governs up to eight items, lowest bit first: a 1 bit is a literal byte, a 0 bit a
// two-byte reference into the last 4096 bytes of output. Bytes left over once the declared size is
// reached are ignored.
std::optional<QByteArray> EspandiSZDD(QByteArrayView dati) {
    if (!CompressoSZDD(dati) || dati[8] != 'A')
        return std::nullopt;
    // The size is stored low byte first in bytes 10 to 13, hence the loop from the last one down:
    // 00 10 00 00 gives 0x10 × 256 = 4096.
    qint64 attesi = 0;
    for (int k = 3; k >= 0; --k)
        attesi = attesi * 256 + static_cast<uint8_t>(dati[10 + k]);
    // More than the data could ever expand to: damaged, and not worth a buffer that large.
    if (attesi > (dati.size() - TestataSZDD) * EspansioneMassima)
        return std::nullopt;
    QByteArray uscita;
    uscita.reserve(attesi);
    std::array<char, FinestraLZ> finestra;
    // References may point at window places not yet written, which the format takes as spaces;
    // writing starts at 4096 - 16 = 4080. Another fill or start would shift what every reference
    // finds.
    finestra.fill(' ');
    int posizione = FinestraLZ - 16;
    const auto emetti = [&](char c) {
        uscita.append(c);
        finestra[posizione] = c;
        posizione = (posizione + 1) % FinestraLZ;
    };
    qsizetype i = TestataSZDD;
    while (uscita.size() < attesi && i < dati.size()) {
        const auto segnali = static_cast<uint8_t>(dati[i++]);
        for (int bit = 0; bit < 8 && uscita.size() < attesi; ++bit) {
            if (segnali & (1 << bit)) {
                if (i >= dati.size())
                    return std::nullopt;
                emetti(dati[i++]);
                continue;
            }
            if (i + 1 >= dati.size())
                return std::nullopt;
            const auto b0 = static_cast<uint8_t>(dati[i]), b1 = static_cast<uint8_t>(dati[i + 1]);
            i += 2;
            // The high half of b1 supplies the top four bits of the window position, the low half
            // the length less 3. F0 F2 gives position 0xFF0 = 4080 and length 5.
            const int da = b0 | ((b1 & 0xF0) << 4);
            const int lunghezza = (b1 & 0x0F) + 3;
            // Copied byte by byte because source and output may overlap: after a first literal 'A'
            // at 4080, the pair F0 F2 reads back what it has just written and adds five more 'A'.
            for (int k = 0; k < lunghezza && uscita.size() < attesi; ++k)
                emetti(finestra[(da + k) % FinestraLZ]);
        }
    }
    // Input that ends exactly between two flag groups leaves the loop without an error, and shows
    // only here as too few bytes.
    if (uscita.size() != attesi)
        return std::nullopt;
    return uscita;
}

bool CopiaFileLZ(const QString& sorgente, const QString& destinazione) {
    QFile ingresso(sorgente);
    if (!ingresso.open(QIODevice::ReadOnly))
        return true;
    // peek leaves the read position at the start, so that readAll below still gets the signature
    // EspandiSZDD checks again.
    const QByteArray inizio = ingresso.peek(TestataSZDD);
    QString errore;
    if (!CompressoSZDD(inizio)) {
        // Any other file is copied as it is, whatever its size.
        ingresso.close();
        const QString temporaneo = CopiaInTemporaneo(sorgente, destinazione, errore);
        if (temporaneo.isEmpty())
            return true;
        if (SostituisciFile(temporaneo, destinazione, errore))
            return false;
        QFile::remove(temporaneo);
        return true;
    }
    const QByteArray compresso = ingresso.readAll();
    // readAll returns what it could read even when it fails midway; only the error state tells.
    if (ingresso.error() != QFileDevice::NoError)
        return true;
    const std::optional<QByteArray> originale = EspandiSZDD(compresso);
    if (!originale)
        return true;
    FileSostitutivo uscita(destinazione);
    // Negated because true means failure here. When a step fails the later ones are skipped, and
    // the destructor of `uscita` removes the temporary.
    return !(uscita.Apri(errore) && uscita.Scrivi(*originale, errore) && uscita.Conferma(errore));
}

int MostraMsgErrore(const QString& testo, unsigned flag) {
    return MostraErrore(testo, flag);
}

int ChiediConfermaMsg(const QString& testo, unsigned pulsanti) {
    return MostraMessaggio(testo, pulsanti | MB_ICONQUESTION);
}

double ScegliValoreReale(bool condizione, double seVero, double seFalso) {
    return ScegliValore(condizione, seVero, seFalso).toDouble();
}

double CalcolaAngoloDuePunti(double a1, double b1, double a2, double b2) {
    return CalcolaAzimut(a1, b1, a2, b2);
}

// ---- FileSostitutivo -------------------------------------------------------------------------

FileSostitutivo::FileSostitutivo(QString destinazione) : Destinazione(std::move(destinazione)) {}

// Cleans up only what is still pending: Concludi sets the descriptor to -1 and a successful
// Sostituisci empties the temporary's name, so after a full Conferma nothing is left to do.
FileSostitutivo::~FileSostitutivo() {
    if (Descrittore >= 0)
        ::close(Descrittore);
    if (!Temporaneo.isEmpty())
        QFile::remove(Temporaneo);
}

bool FileSostitutivo::Apri(QString& errore) {
    Temporaneo = CreaFileTemporaneo(Destinazione, errore);
    if (Temporaneo.isEmpty())
        return false;
    if (!PassoFile(Temporaneo)) {
        errore = ErroreScrittura(Destinazione);
        return false;
    }
    // There is no O_CREAT: the file must already exist from CreaFileTemporaneo. O_CLOEXEC keeps
    // programs started meanwhile from inheriting the descriptor.
    Descrittore = ::open(QFile::encodeName(Temporaneo).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (Descrittore < 0) {
        errore = ErroreScrittura(Destinazione);
        return false;
    }
    return true;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
// interrupted by a signal is repeated. Empty data succeeds without writing.
bool FileSostitutivo::Scrivi(QByteArrayView dati, QString& errore) {
    const char* p = dati.data();
    qint64 resto = dati.size();
    while (resto > 0) {
        const ssize_t scritti = ::write(Descrittore, p, static_cast<size_t>(resto));
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            // A count of 0 sets no errno, so one is given for the message to have a reason.
            if (scritti == 0)
                errno = ENOSPC;
            errore = ErroreScrittura(Destinazione);
            return false;
        }
        p += scritti;
        resto -= scritti;
    }
    return true;
}

bool FileSostitutivo::Concludi(QString& errore) {
    if (!SincronizzaDescrittore(Descrittore, errore))
        return false;
    // The member is cleared before the close, so that the destructor does not close the same
    // number again even when close reports an error.
    const int descrittore = std::exchange(Descrittore, -1);
    if (::close(descrittore) != 0) {
        errore = ErroreScrittura(Destinazione);
        return false;
    }
    return true;
}

bool FileSostitutivo::Sostituisci(QString& errore) {
    if (!SostituisciFile(Temporaneo, Destinazione, errore))
        return false;
    // Forgotten only after the rename succeeded; on failure the name stays for the destructor to
    // remove the file.
    Temporaneo.clear();
    return true;
}

bool FileSostitutivo::Conferma(QString& errore) {
    return Concludi(errore) && Sostituisci(errore);
}
