#include "foundation/CADDisegnoAccantonato.h"

#include "foundation/CADTela.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"

#include <utility>

namespace {

// The tables of a drawing, in one place for both directions.
template <class Azione>
void PerOgniTabellaDelDisegno(TabelleDisegno& a, TabelleDisegno& b, Azione azione) {
    azione(a.ListaTipiLinea, b.ListaTipiLinea);
    azione(a.ListaTipiLineaFile, b.ListaTipiLineaFile);
    azione(a.ListaLayer, b.ListaLayer);
    azione(a.ListaTratteggi, b.ListaTratteggi);
    azione(a.ListaStiliQuota, b.ListaStiliQuota);
    azione(a.ListaViste, b.ListaViste);
    azione(a.ListaEntita, b.ListaEntita);
    azione(a.ListaBlocchi, b.ListaBlocchi);
    azione(a.ListaSpazioCarta, b.ListaSpazioCarta);
    azione(a.ListaFonti, b.ListaFonti);
    azione(a.ListaStili, b.ListaStili);
    azione(a.ListaCopieAnnulla, b.ListaCopieAnnulla);
    azione(a.ListaOperazioniAnnulla, b.ListaOperazioniAnnulla);
    azione(a.ListaRigenera, b.ListaRigenera);
}

struct Sposta {
    template <class Lista> void operator()(Lista& destinazione, Lista& origine) const {
        destinazione = std::move(origine);
        origine.clear();
    }
};

} // namespace

DisegnoAccantonato::DisegnoAccantonato() : Vista(StatoCAD), Generale(StatoCAD) {
    // No painter may keep drawing on the image the copy shares.
    TelaSchermo().Rilascia();
    PerOgniTabellaDelDisegno(Tabelle, StatoCAD, Sposta{});
}

DisegnoAccantonato::~DisegnoAccantonato() {
    // The room of its display list stays for the drawing read, as a new drawing keeps it, when
    // that drawing needs about as much (some one primitive per row): its first recording then
    // writes into pages already entered instead of asking for tens of megabytes afresh.
    std::vector<RFRigen>& lista = StatoCAD.ListaRigenera;
    std::vector<RFRigen>& accantonata = Tabelle.ListaRigenera;
    if (!Ripristinato && lista.empty() && lista.capacity() < accantonata.capacity() &&
        accantonata.capacity() <= 2 * StatoCAD.ListaEntita.size()) {
        accantonata.clear();
        lista.swap(accantonata);
    }
}

void DisegnoAccantonato::Ripristina() {
    if (Ripristinato)
        return;
    Ripristinato = true;
    TelaSchermo().Rilascia();
    PerOgniTabellaDelDisegno(StatoCAD, Tabelle, Sposta{});
    static_cast<StatoVisualizzazione&>(StatoCAD) = Vista;
    static_cast<StatoGeneraleCAD&>(StatoCAD) = std::move(Generale);
    AggiornaElencoTipiLinea();
    AggiornaElencoLayer();
    int selezionati = 0;
    AggiornaContatoreOggetti(selezionati);
    MostraVoceAnnulla();
    UI().AggiornaAreaDisegno();
}
