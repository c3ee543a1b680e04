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

#include <vector>

namespace {

constexpr int MarcaUtente = 1;

} // namespace

int EliminaEntitaMarcate(int marca, int codiceOperazione, int codiceCancella) {
    StatoCAD.GancioCancella(codiceCancella);
    UI().CursoreAttesa(true);
    auto& lista = StatoCAD.ListaEntita;
    // An entity goes whole: its head and every continuation record after it (vertices,
    // sides, attributes), whatever their own marks; a continuation record never goes
    // without its head, which would leave the list unreadable.
    std::vector<bool> cancellati(lista.size(), false);
    int teste = 0;
    bool testaCancellata = false;
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        if (lista[riga]->Ruolo != 'C') {
            testaCancellata = lista[riga]->MarcaSelezione == marca;
            teste += testaCancellata;
        }
        if (!testaCancellata)
            continue;
        cancellati[riga] = true;
        if (codiceOperazione == ComandoCancella)
            RegistraEntitaAnnulla(StatoCAD.IdOperazioneAnnulla, ComandoCancella,
                                  static_cast<int>(riga));
    }
    size_t restano = 0;
    for (size_t riga = 0; riga < lista.size(); ++riga)
        if (!cancellati[riga]) {
            if (restano != riga)
                lista[restano] = std::move(lista[riga]);
            ++restano;
        }
    lista.resize(restano);
    // Rows moved up: the snap must not trust the boxes it kept.
    SegnalaEntitaModificate();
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
