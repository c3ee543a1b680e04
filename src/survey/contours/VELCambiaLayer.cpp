/*
 * Rewrites the layer index of the user-selected entities in place and passes the window request on
 * to the survey services.
 */
#include "survey/contours/VELCambiaLayer.h"

#include "cad/input/CADSelezione.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/Clessidra.h"
#include "foundation/FinestraAttesa.h"
#include "platform/Traduzione.h"
#include "survey/base/VELServiziRichiesti.h"
#include "survey/jobs/VELFunzioni.h"

namespace {} // namespace

void MostraCambiaLayer() {
    ServiziRilievo.FinestraCambiaLayer();
}

void SpostaSelezioneSuLayer(int tipo) {
    auto& lista = StatoCAD.ListaEntita;
    bool selezione = false;
    for (const auto& e : lista)
        selezione = selezione || e->MarcaSelezione == MarcaUtente;
    // Checked before AggiungiLayer is reached, so an empty selection neither adds a layer nor
    // marks the drawing as modified.
    if (!selezione)
        return;
    {
        Clessidra clessidra;
        const bool contorni = tipo == LayerContorni;
        const QString nome = Traduci(contorni ? "CONT" : "DISC");
        const int layer = AggiungiLayer(
            nome, contorni ? GlobaliLavoro.ColoreContorni : GlobaliLavoro.ColoreDiscontinuita, 0,
            StatoCAD.ListaLayer, 0);
        {
            const FaseAttesa attesa(Traduci("Spostamento entità selezionate sul layer ") + nome,
                                    int(lista.size()), 100);
            for (size_t riga = 0; riga < lista.size(); ++riga) {
                if (lista[riga]->MarcaSelezione == MarcaUtente)
                    lista[riga]->Layer = layer;
                attesa.Avanza(int(riga) + 1);
            }
        }
        StatoCAD.DisegnoModificato = true;
        AggiornaElencoLayer();
        // Comes after the loop, which picks its entities by the very marks cleared here.
        DeselezionaTutto(false);
    }
    // Runs once the block has ended, when clessidra and attesa are gone and the new layer indices
    // are in place.
    RigeneraDisegno(true);
}
