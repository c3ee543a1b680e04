// Arbitrary bytes as a document of the text editor: the RTF reader either refuses them (not
// RTF) or fills the document; what it read is written as RTF and read again to the same text.
#include "Supporto.h"
#include "print/RERtf.h"

#include <QGuiApplication>
#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 16384)
        return 0;
    Prepara();
    const QByteArray contenuto = Byte(dati, dimensione);
    QTextDocument documento;
    const bool letto = LeggiRtf(contenuto, documento);
    Verifica(letto == ContenutoRtf(contenuto), "a document is read exactly when it is RTF");
    if (!letto)
        return 0;
    const QByteArray scritto = ScriviRtf(documento, QStringLiteral("Courier New"));
    QTextDocument riletto;
    Verifica(LeggiRtf(scritto, riletto), "what the writer wrote reads again");
    Verifica(riletto.toPlainText() == documento.toPlainText(), "the text survives a round trip");
    return 0;
}
