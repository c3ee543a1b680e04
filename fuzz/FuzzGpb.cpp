// Arbitrary bytes as a GPB recording of either layout (the first byte "$" or not) with a
// station file of marks: the epochs are read without reading past the end, a mean is
// refused without epochs, and the rewrite of the marks either leaves the file as it was
// (no ".OLD", no work file) or writes one of the same size whose old file is the input.
#include "Supporto.h"
#include "gnss/NBGpb.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    InizializzaFuzzFile(argc, argv);
    return 0;
}

namespace {

QByteArray Leggi(const QString& percorso) {
    QFile file(percorso);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 65536)
        return 0;
    Prepara();
    const QByteArray byte = Byte(dati, dimensione);
    ScriviFileFuzz("REC.STA", "ID: \"KINEMATIC_MARK\"\nGTIM: 10\nID: \"STATIC_MARK\" GTIM: 20\n");
    for (const char primo : {'$', 'G'}) {
        QByteArray gpb = byte;
        if (!gpb.isEmpty())
            gpb[0] = primo;
        const QString percorso = ScriviFileFuzz("REC.GPB", gpb);
        QFile::remove(CartellaFuzz() + "REC.OLD");

        qint64 epoche = 0;
        bool completo = false;
        LeggiEpocheGpb(
            percorso, [&](const EpocaGpb&) { ++epoche; }, &completo);
        Verifica(epoche * 6 <= gpb.size(), "an epoch takes at least six bytes");

        MediaGpb media;
        if (CalcolaPosizioneMediaGpb(percorso, media))
            Verifica(epoche > 0, "a mean comes from epochs");

        const bool lasciato = ImpostaMarcheCinematicheGpb(percorso);
        const QByteArray dopo = Leggi(percorso);
        Verifica(lasciato == !completo, "only a whole recording is rewritten");
        Verifica(dopo.size() == gpb.size(), "the rewrite keeps the size");
        if (lasciato) {
            Verifica(dopo == gpb, "a refused rewrite leaves the file as it was");
            Verifica(!QFile::exists(CartellaFuzz() + "REC.OLD"), "a refusal makes no .OLD");
        } else {
            Verifica(Leggi(CartellaFuzz() + "REC.OLD") == gpb, "the old file is the input");
        }
        Verifica(QDir(CartellaFuzz()).entryList(QDir::Hidden | QDir::Files).size() <=
                     (lasciato ? 2 : 3),
                 "no work file left");
    }
    return 0;
}
