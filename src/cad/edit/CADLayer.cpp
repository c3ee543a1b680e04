#include "cad/edit/CADLayer.h"

#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

bool CommutaCongelamentoLayer(int layer) {
    if (layer < 0 || layer >= static_cast<int>(StatoCAD.ListaLayer.size()) ||
        layer == StatoCAD.LayerCorrente)
        return false;
    InfoLayer& dati = *StatoCAD.ListaLayer[layer];
    dati.Congelato = dati.Congelato ? 0 : 1;
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
    RigeneraDisegno(true);
    return true;
}

void ScongelaTuttiLayer() {
    UI().CursoreAttesa(true);
    for (const auto& layer : StatoCAD.ListaLayer)
        layer->Congelato = 0;
    for (const auto& entita : StatoCAD.ListaEntita)
        entita->Nascosto = 0;
    ScriviMessaggio(Traduci("Tutti i layer e tutte le entita' sono scongelati"));
    AggiornaElencoLayer();
    RigeneraDisegno(true);
    UI().CursoreAttesa(false);
}
