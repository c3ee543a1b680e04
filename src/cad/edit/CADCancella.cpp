#include "cad/edit/CADCancella.h"

#include "cad/input/CADComandiSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "platform/Traduzione.h"

#include <vector>

namespace {} // namespace

void CancellaEntitaSelezionate() {
    const int codice = StatoCAD.CodiceCancellazione;
    StatoCAD.CodiceCancellazione = ComandoCancella;
    ++StatoCAD.IdOperazioneAnnulla;
    const int cancellate = EliminaEntitaMarcate(MarcaUtente, ComandoCancella, codice);
    RigeneraDisegno(true);
    ScriviMessaggio(
        TraduciFormato("CANCELLA: %s entita' cancellate", {QString::number(cancellate)}));
    StatoCAD.ContatoreEntita -= cancellate;
    StatoCAD.ContatoreSelezionati = 0;
    // The survey erases do not mark the drawing through the registry: what went must be
    // saved all the same, or the drawing file would no longer match the job's tables.
    if (cancellate > 0)
        StatoCAD.DisegnoModificato = true;
}

void AvviaComandoCancella(int codiceCancella) {
    AnnullaComando();
    StatoCAD.CodiceCancellazione = codiceCancella;
    if (StatoCAD.ContatoreSelezionati > 0) {
        CancellaEntitaSelezionate();
        return;
    }
    ScriviMessaggio(Traduci("CANCELLA: Selezionare le entita'"));
    AvviaFaseSelezione(ComandoCancella);
}

void RegistraFineSelezioneCancella() {
    RegistraFineSelezione(ComandoCancella, FineSelezione{[](int) { CancellaEntitaSelezionate(); }});
}
