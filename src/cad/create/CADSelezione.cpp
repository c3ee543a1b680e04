#include "cad/create/CADSelezione.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

void DeselezionaTutto(bool messaggio) {
    UI().CursoreAttesa(true);
    for (const auto& entita : StatoCAD.ListaEntita)
        if (entita->MarcaSelezione > 0)
            entita->MarcaSelezione = 0;
    UI().CursoreAttesa(false);
    if (messaggio)
        ScriviMessaggio(Traduci("Deselezionati") + ": " +
                        QString::number(StatoCAD.ContatoreSelezionati));
    StatoCAD.ContatoreSelezionati = 0;
    if (StatoCAD.ModoVisualizzazione == 1)
        RigeneraListaVisualizzazione();
    StatoCAD.GancioSelezione();
}

void SelezioneMouseDown(int x, int y, int pulsante) {
    const TStatoComando& stato = StatoCAD.StatoComando;
    if (pulsante == 1 && stato.Comando == 0 && stato.Passo == 0)
        UI().MostraMenuRapido(x, y);
}
