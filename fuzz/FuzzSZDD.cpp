// Arbitrary bytes as a file of the Microsoft compression utility, as they are and behind a
// valid signature: the expander returns exactly the size the header declares or nothing, and
// the copy writes the destination only when it succeeds, with the expanded bytes (any other
// file unchanged).
#include "Supporto.h"
#include "platform/DecodificaSZDD.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    InizializzaFuzzFile(argc, argv);
    return 0;
}

namespace {

QByteArray Contenuto(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Prova(const QByteArray& dati) {
    const std::optional<QByteArray> espanso = EspandiSZDD(dati);
    if (espanso) {
        qint64 dichiarati = 0;
        for (int k = 3; k >= 0; --k)
            dichiarati = dichiarati * 256 + static_cast<uint8_t>(dati[10 + k]);
        Verifica(espanso->size() == dichiarati, "the expansion has the size declared");
    }
    const QString sorgente = ScriviFileFuzz("DATI.EX_", dati);
    const QString destinazione = CartellaFuzz() + "DATI.EXE";
    QFile::remove(destinazione);
    const bool copiata = CopiaFileLZ(sorgente, destinazione);
    Verifica(copiata == QFile::exists(destinazione), "a copy that failed writes nothing");
    if (copiata)
        Verifica(Contenuto(destinazione) ==
                     (CompressoSZDD(dati) ? espanso.value_or(QByteArray()) : dati),
                 "the copy holds the expanded bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 65536)
        return 0;
    Prepara();
    const QByteArray byte = Byte(dati, dimensione);
    Prova(byte);
    if (byte.size() >= 2) {
        // Behind a valid header, the declared size from the first two bytes.
        QByteArray compresso("SZDD\x88\xF0\x27\x33"
                             "A_",
                             10);
        compresso += byte.left(2) + QByteArray(2, '\0') + byte.mid(2);
        Prova(compresso);
    }
    return 0;
}
