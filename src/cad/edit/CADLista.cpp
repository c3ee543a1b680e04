/*
 * Lists the selected entities, at once if there is a selection, otherwise after a selection phase.
 * Both ways end in ConcludiSelezioneLista, which the phase reaches through the handler set by
 * RegistraFineSelezioneLista, so that must be registered before the phase can finish.
 */
#include "cad/edit/CADLista.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/kinds/CADInfoEntita.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/Traduzione.h"

void AvviaComandoLista() {
    AnnullaComando();
    if (StatoCAD.ContatoreSelezionati <= 0) {
        ScriviMessaggio(Traduci("LISTA") + QStringLiteral(": ") +
                        Traduci("Selezionare le entita'"));
        AvviaFaseSelezione(ComandoLista);
        return;
    }
    ConcludiSelezioneLista(StatoCAD.ContatoreSelezionati);
}

void ConcludiSelezioneLista(int selezionati) {
    ScriviMessaggio(Traduci("LISTA") + QStringLiteral(": ") + QString::number(selezionati) +
                    QStringLiteral(" ") + Traduci("entita' selezionate"));
    // A single id is taken for the whole walk, so changes made in the dialogs share it.
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    MostraInfoEntitaSelezionate(ComandoLista, id);
    RigeneraDisegno(true);
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

void RegistraFineSelezioneLista() {
    RegistraFineSelezione(ComandoLista, FineSelezione{ConcludiSelezioneLista, SempreFineSelezione});
}
