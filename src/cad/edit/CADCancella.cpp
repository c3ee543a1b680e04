#include "cad/edit/CADCancella.h"

#include "cad/create/CADComandiSelezione.h"
#include "cad/create/CADOsnap.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

#include <algorithm>

namespace {

constexpr int MarcaUtente = 1;

} // namespace

int EliminaEntitaMarcate(int marca, int codiceOperazione, int codiceCancella) {
    StatoCAD.GancioCancella(codiceCancella);
    UI().CursoreAttesa(true);
    auto& lista = StatoCAD.ListaEntita;
    int teste = 0;
    for (int riga = 0; riga < static_cast<int>(lista.size()); ++riga) {
        if (lista[riga]->MarcaSelezione != marca)
            continue;
        if (codiceOperazione == ComandoCancella)
            RegistraEntitaAnnulla(StatoCAD.IdOperazioneAnnulla, ComandoCancella, riga);
        teste += lista[riga]->Ruolo == 'E';
    }
    std::erase_if(lista, [marca](const auto& entita) { return entita->MarcaSelezione == marca; });
    // Rows moved up: the snap must not trust the boxes it kept.
    InvalidaIndiceOsnap();
    UI().CursoreAttesa(false);
    return teste;
}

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
