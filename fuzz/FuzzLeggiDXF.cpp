// Arbitrary bytes as a DXF file: the reader must end every input with a result and never
// crash, hang or touch memory it does not own. The first byte picks the reading mode (its two
// low bits) and how the display list is recorded (the next bit: in blocks of the program's
// rows, or of two rows, so that a drawing of four rows is recorded by several threads as one
// of ten thousand is); after an open the drawing is drawn, its display list recorded and
// replayed, measured and every insert exploded, so that what the reader accepted is also drawn.
#include "cad/CADServizi.h"
#include "cad/files/CADDXF.h"
#include "cad/kinds/CADBlocchi.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "platform/InterfacciaScriptata.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>

namespace {

// Records what the reader shows; emptied before every input so that it does not grow.
InterfacciaScriptata& Ui() {
    static InterfacciaScriptata ui;
    return ui;
}

QString& FileProva() {
    static QString file;
    return file;
}

// The rows of a block of the display list's recording that the program uses.
int RighePerBloccoProgramma = 0;

void DisegnaEdEsplodi(bool blocchiPiccoli) {
    TelaSchermo().Rilascia();
    StatoCAD.ImmagineDisegno = QImage(64, 64, QImage::Format_RGB32);
    StatoCAD.AltezzaVista = 64;
    StatoCAD.ScalaVista = 1;
    StatoCAD.ModoVisualizzazione = 0;
    RigeneraDisegno(false);
    BlocchiRegistrazione(blocchiPiccoli ? 2 : RighePerBloccoProgramma);
    StatoCAD.ModoVisualizzazione = 1;
    RigeneraDisegno(true);
    StatoCAD.ModoVisualizzazione = 0;
    CalcolaEstensioneTotale();
    const size_t righe = StatoCAD.ListaEntita.size();
    for (size_t r = 0; r < righe; ++r) {
        const InfoEntita inserimento = *StatoCAD.ListaEntita[r];
        if (inserimento.Ruolo == 'E' && inserimento.Tipo == 'K')
            DisegnaBlocco(inserimento.Testo, static_cast<int>(inserimento.Layer),
                          static_cast<int>(inserimento.Colore),
                          {inserimento.X1, inserimento.Y1, inserimento.Z1, inserimento.X2,
                           inserimento.Y2, inserimento.Z2, inserimento.Angolo1},
                          0, ' ', 0, 0, nullptr);
    }
    TelaSchermo().Rilascia();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(*argc, *argv);
    static QTemporaryDir cartella;
    StatoCAD.CartellaProgramma = cartella.path() + '/';
    FileProva() = cartella.filePath("prova.dxf");
    ImpostaInterfaccia(&Ui());
    RegistraServiziCAD();
    RighePerBloccoProgramma = BlocchiRegistrazione(0);
    CreaListeDisegno();
    InizializzaNuovoDisegno();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione == 0)
        return 0;
    Ui().Righe.clear();
    Ui().Messaggi.clear();
    static const int modi[] = {0, 1, 2, 10};
    const int modo = modi[dati[0] % 4];
    {
        QFile file(FileProva());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(dati + 1), static_cast<qint64>(dimensione - 1));
    }
    if (modo != 0)
        InizializzaNuovoDisegno();
    ListaInfoEntita lista;
    QString errore;
    LeggiFileDXF(modo, FileProva(), lista,
                 modo == 10 ? QStringLiteral("PLOTKF") : QStringLiteral("*"), errore, 1, 3);
    if (modo == 0 || modo == 1)
        DisegnaEdEsplodi((dati[0] / 4) % 2 != 0);
    return 0;
}
