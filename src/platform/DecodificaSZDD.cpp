#include "platform/DecodificaSZDD.h"

#include "platform/SostituzioneFile.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

constexpr std::array<char, 8> FirmaSZDD = {'S', 'Z', 'D', 'D', '\x88', '\xF0', '\x27', '\x33'};
constexpr qsizetype TestataSZDD = 14; // signature, method 'A', a name character, the size
constexpr int FinestraLZ = 4096;
// The longest output one byte of compressed data can give: a flag byte and eight pairs (17
// bytes) give at most 8 × 18 bytes.
constexpr qint64 EspansioneMassima = 9;

} // namespace

bool CompressoSZDD(QByteArrayView dati) {
    return dati.size() >= TestataSZDD &&
           std::equal(FirmaSZDD.begin(), FirmaSZDD.end(), dati.begin());
}

std::optional<QByteArray> EspandiSZDD(QByteArrayView dati) {
    if (!CompressoSZDD(dati) || dati[8] != 'A')
        return std::nullopt;
    qint64 attesi = 0;
    for (int k = 3; k >= 0; --k)
        attesi = attesi * 256 + static_cast<uint8_t>(dati[10 + k]);
    // More than the data could ever expand to: damaged, and not worth a buffer that large.
    if (attesi > (dati.size() - TestataSZDD) * EspansioneMassima)
        return std::nullopt;
    QByteArray uscita;
    uscita.reserve(attesi);
    std::array<char, FinestraLZ> finestra;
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
            const int da = b0 | ((b1 & 0xF0) << 4);
            const int lunghezza = (b1 & 0x0F) + 3;
            for (int k = 0; k < lunghezza && uscita.size() < attesi; ++k)
                emetti(finestra[(da + k) % FinestraLZ]);
        }
    }
    if (uscita.size() != attesi)
        return std::nullopt;
    return uscita;
}

bool CopiaFileLZ(const QString& sorgente, const QString& destinazione) {
    QFile ingresso(sorgente);
    if (!ingresso.open(QIODevice::ReadOnly))
        return false;
    QString errore;
    if (!CompressoSZDD(ingresso.peek(TestataSZDD))) {
        // Any other file is copied as it is, whatever its size.
        ingresso.close();
        return CopiaSostituendo(sorgente, destinazione, errore);
    }
    const QByteArray compresso = ingresso.readAll();
    if (ingresso.error() != QFileDevice::NoError)
        return false;
    const std::optional<QByteArray> originale = EspandiSZDD(compresso);
    if (!originale)
        return false;
    FileSostitutivo uscita(destinazione);
    return uscita.Apri(errore) && uscita.Scrivi(*originale, errore) && uscita.Conferma(errore);
}
