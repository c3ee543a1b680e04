#include "cad/files/CADSalva.h"

#include "cad/files/CADDXF.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/FunzioniVarie.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

bool ConfermaAbbandonoDisegno() {
    if (!StatoCAD.DisegnoModificato)
        return true;
    switch (UI().ChiediSalvataggioDisegno()) {
    case IDYES:
        return SalvaDisegno();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool SalvaDisegno() {
    QString nomeFile = StatoCAD.FileDisegno;
    if (nomeFile.trimmed().isEmpty())
        nomeFile = UI().ScegliFileDaSalvare(Traduci("Salva disegno"), StatoCAD.CartellaDisegni,
                                            "DXF (*.dxf)");
    if (nomeFile.trimmed().isEmpty())
        return false;
    // The drawing save writes handles and the full header, unlike the autosave.
    constexpr std::array<int, 15> opzioni{0, 0, 1, 0, 0, 0, 0, 0, 2, 1, 0, 0, 1, 1, 1};
    QString errore;
    if (!ScriviFileDXF(nomeFile, 0, StatoCAD.PrecisioneCoordinate, opzioni, errore)) {
        const QString testo =
            Traduci("Errore durante il salvataggio del file") + " (" + errore + ')';
        ScriviMessaggio(testo);
        MostraErrore(testo, MB_OK | MB_ICONERROR);
        return false;
    }
    StatoCAD.FileDisegno = nomeFile;
    StatoCAD.DisegnoModificato = false;
    return true;
}
