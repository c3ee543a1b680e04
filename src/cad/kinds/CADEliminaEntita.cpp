#include "cad/kinds/CADEliminaEntita.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"

#include <vector>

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
