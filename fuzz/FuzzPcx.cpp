// Arbitrary bytes as a PCX picture, as they are and behind a valid header: the decoder gives
// a picture of the size the header declares, or refuses with a reason; it never reads past
// the end of the data (the sanitizers watch).
#include "Supporto.h"
#include "platform/DecodificaPcx.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    return 0;
}

namespace {

void Prova(const QByteArray& dati) {
    QString errore;
    const QImage immagine = DecodificaPcx(dati, errore);
    Verifica(immagine.isNull() != errore.isEmpty(), "a picture or a reason, never both");
    if (!immagine.isNull()) {
        const auto parola = [&](int p) {
            return static_cast<uint8_t>(dati[p]) | (static_cast<uint8_t>(dati[p + 1]) << 8);
        };
        Verifica(immagine.width() == parola(8) - parola(4) + 1 &&
                     immagine.height() == parola(10) - parola(6) + 1,
                 "the picture has the size the header declares");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 65536)
        return 0;
    Prepara();
    const QByteArray byte = Byte(dati, dimensione);
    Prova(byte);
    // Behind a header of a small picture: the first bytes choose its kind and size.
    QByteArray intestazione(128, '\0');
    intestazione[0] = 0x0A;
    intestazione[1] = 5;
    intestazione[2] = 1;
    const uint8_t scelta = byte.isEmpty() ? 0 : static_cast<uint8_t>(byte[0]);
    intestazione[3] = (scelta & 1) ? 1 : 8;
    intestazione[65] = (scelta & 1) ? 1 : static_cast<char>(1 + (scelta >> 1) % 4);
    intestazione[8] = static_cast<char>(byte.size() > 1 ? static_cast<uint8_t>(byte[1]) % 64 : 3);
    intestazione[10] = static_cast<char>(byte.size() > 2 ? static_cast<uint8_t>(byte[2]) % 64 : 3);
    intestazione[66] = 64;
    Prova(intestazione + byte.mid(3));
    return 0;
}
