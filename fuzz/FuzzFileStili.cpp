// Arbitrary bytes as the three style files: the input, cut at the first two record
// separators (byte 0x1E), stands as LINEE.LIN, TRATTI.PAT and TXT.FNT of the types folder.
// A new drawing loads them; then a segment is drawn with every line type, a square hatched
// with every pattern and a text written in the shape font, and the drawing regenerated and
// measured: whatever the files held, the loaders end with their lists sound and drawing with
// them ends.
#include "Supporto.h"
#include "cad/CADServizi.h"
#include "cad/kinds/CADFunzioniTesto.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADTela.h"
#include "foundation/CADTipoLinea.h"

#include <QDir>
#include <QGuiApplication>
#include <algorithm>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication applicazione(*argc, *argv);
    InizializzaFuzz();
    StatoCAD.CartellaProgramma = CartellaFuzz();
    StatoCAD.CartellaTipi = CartellaFuzz() + "Tipi/";
    QDir(CartellaFuzz()).mkpath("Tipi");
    RegistraServiziCAD();
    CreaListeDisegno();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione) {
    if (dimensione > 65536)
        return 0;
    Prepara();
    QList<QByteArray> parti = Byte(dati, dimensione).split('\x1e');
    while (parti.size() < 3)
        parti.append(QByteArray());
    ScriviFileFuzz("Tipi/LINEE.LIN", parti[0]);
    ScriviFileFuzz("Tipi/TRATTI.PAT", parti[1]);
    ScriviFileFuzz("Tipi/TXT.FNT", parti.mid(2).join('\x1e'));
    InizializzaNuovoDisegno();
    Verifica(StatoCAD.ListaTipiLinea.size() >= 3, "the fixed line types stay");
    for (const auto& tipo : StatoCAD.ListaTipiLinea)
        Verifica(tipo != nullptr, "every line type is a record");

    TelaSchermo().Rilascia();
    StatoCAD.ImmagineDisegno = QImage(64, 64, QImage::Format_RGB32);
    StatoCAD.AltezzaVista = 64;
    StatoCAD.ScalaVista = 1;
    StatoCAD.ModoVisualizzazione = 0;
    // The first rows are enough to draw what the reader made; drawing all of a full file
    // at every input would slow the search tenfold.
    const int tipi = std::min(static_cast<int>(StatoCAD.ListaTipiLinea.size()), 12);
    for (int tipo = 0; tipo < tipi; ++tipo) {
        LunghezzaTrattoUnico(tipo, 0);
        DisegnaLineaTipo(PennaCopia, tipo, 0, 1, 2, 60, 33, 0, TelaSchermo());
    }
    const int modelli = std::min(static_cast<int>(StatoCAD.ListaTratteggi.size()), 6);
    for (int modello = 0; modello < modelli; ++modello) {
        DatiTratteggio tratteggio;
        tratteggio.Codice = modello;
        AggiungiTratteggio(tratteggio, {.Colore = 0xFFFFFF});
        const double lato = 14;
        const double x[] = {2, lato, lato, 2, 2}, y[] = {2, 2, lato, lato, 2};
        for (int i = 0; i < 4; ++i)
            AggiungiLatoTratteggio(x[i], y[i], 0, x[i + 1], y[i + 1], 0, {});
    }
    AggiungiTesto(QStringLiteral("Prova 1,5% \u00e8 \u00b0 ~{}"), 0, {3, 3, 0}, {3, 12, 0}, 0.3, 1,
                  {.Colore = 0xFFFFFF});
    RigeneraDisegno(false);
    CalcolaEstensioneTotale();
    TelaSchermo().Rilascia();
    return 0;
}
