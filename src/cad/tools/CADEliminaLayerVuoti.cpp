#include "cad/tools/CADEliminaLayerVuoti.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRigheLayer.h"
#include "foundation/CADUndo.h"
#include "foundation/Costanti.h"

#include <algorithm>

namespace {

void SegnaUsati(const ListaInfoEntita& lista, std::vector<char>& usato) {
    for (const auto& record : lista)
        if (record->Layer >= 0 && record->Layer < static_cast<qint64>(usato.size()))
            usato[static_cast<size_t>(record->Layer)] = 1;
}

// White, the colour of a new drawing's layer "0".

} // namespace

std::vector<int> LayerVuoti() {
    std::vector<char> usato(StatoCAD.ListaLayer.size(), 0);
    SegnaUsati(StatoCAD.ListaEntita, usato);
    SegnaUsati(StatoCAD.ListaBlocchi, usato);
    SegnaUsati(StatoCAD.ListaSpazioCarta, usato);
    std::vector<int> vuoti;
    for (size_t riga = 0; riga < usato.size(); ++riga)
        if (!usato[riga])
            vuoti.push_back(static_cast<int>(riga));
    return vuoti;
}

bool EliminaLayer(const std::vector<int>& righe, int codice, int id) {
    auto& tabella = StatoCAD.ListaLayer;
    std::vector<char> elimina(tabella.size(), 0);
    for (int riga : righe)
        if (riga >= 0 && riga < static_cast<int>(tabella.size()))
            elimina[static_cast<size_t>(riga)] = 1;
    if (std::find(elimina.begin(), elimina.end(), 1) == elimina.end())
        return false;
    // The copy of the table and the map back to its rows are the whole undo: the records
    // return to their rows in one pass, as they left them.
    RegistraOperazioneAnnulla(id, codice, 0, true, false);
    std::vector<int> nuovaRiga(tabella.size(), -1);
    std::vector<int> origine;
    ListaRecord<InfoLayer> restanti;
    for (size_t riga = 0; riga < tabella.size(); ++riga) {
        if (elimina[riga])
            continue;
        nuovaRiga[riga] = static_cast<int>(restanti.size());
        origine.push_back(static_cast<int>(riga));
        restanti.push_back(std::move(tabella[riga]));
    }
    tabella = std::move(restanti);
    // Layers that held nothing leave nothing to draw again: when every record kept its own
    // layer, colours and line types by layer stay what the display list already shows.
    const bool aspettoInvariato = RinumeraLayerConservati(nuovaRiga);
    if (tabella.empty()) {
        AggiungiLayer(QStringLiteral("0"), Bianco, 2, tabella, 0);
        origine.push_back(-1);
    }
    RegistraRigheLayerAnnulla(id, codice, std::move(origine));
    StatoCAD.LayerCorrente = 0;
    for (size_t riga = 0; riga < tabella.size(); ++riga)
        if (tabella[riga]->Congelato == 0) {
            StatoCAD.LayerCorrente = static_cast<int>(riga);
            break;
        }
    SegnalaEntitaModificate();
    StatoCAD.DisegnoModificato = true;
    AggiornaElencoLayer();
    if (!aspettoInvariato)
        RigeneraDisegno(true);
    return true;
}
