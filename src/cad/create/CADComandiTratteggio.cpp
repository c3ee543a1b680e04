/*
 * Hatches the selected entities, at once or after a selection phase. Both paths meet in
 * TratteggiaSelezione, which takes code, scale, layer and colour from StatoCAD, builds the hatch
 * and draws it. RegistraFineSelezioneTratteggio ties ConcludiSelezioneTratteggio to command 12, so
 * it has to run before a selection phase can end in a hatch.
 */
#include "cad/create/CADComandiTratteggio.h"

#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "cad/kinds/CADFunzioniTratteggio.h"
#include "cad/kinds/CADTratteggio.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADColori.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADTela.h"
#include "foundation/CADUcs.h"
#include "platform/Traduzione.h"

namespace {

constexpr int ComandoTratteggioCodice = 12;

// The hatch of the selection with the current layer, colour and hatch style, its angle the
// rotation of the user coordinate system, drawn when built.
void TratteggiaSelezione() {
    DatiTratteggio dati;
    dati.Codice = StatoCAD.CodiceTratteggio;
    dati.Scala = StatoCAD.ScalaTratteggio;
    dati.Angolo = TrasformaAngoloRadiantiUcs(UcsAMondo, 0);
    CreaTratteggioDaSelezione(dati, {.Layer = StatoCAD.LayerCorrente,
                                     .Colore = StatoCAD.ColoreCorrente,
                                     .CodiceComando = ComandoTratteggioCodice,
                                     .IdOperazione = StatoCAD.IdOperazioneAnnulla});
    // The new hatch is found through UltimaTestaCreata; a negative index means there is nothing to
    // draw.
    const int testa = StatoCAD.UltimaTestaCreata;
    if (testa < 0)
        return;
    ImpostaColoreDisegno(StatoCAD.ColoreCorrente, StatoCAD.LayerCorrente);
    DisegnaDefinitivo([testa] {
        DisegnaTratteggio(testa, TratteggioNormale, 'H', TelaSchermo(), StatoCAD.ListaEntita);
    });
}

void ScriviSelezionate(int n) {
    ScriviMessaggio(TraduciFormato("TRATTEGGIO: %s entita' selezionate", {QString::number(n)}));
}

} // namespace

void ComandoTratteggio() {
    // Negative codes count as no choice, except -2: -1 stops here, while -2, 0 and 7 go on.
    if (StatoCAD.CodiceTratteggio < 0 && StatoCAD.CodiceTratteggio != -2) {
        ScriviMessaggio(Traduci("Nessun tratteggio selezionato"));
        return;
    }
    AnnullaComando();
    // Read after the cancel, so this is the selection as AnnullaComando leaves it.
    const int selezionati = StatoCAD.ContatoreSelezionati;
    if (selezionati <= 0) {
        ScriviMessaggio(Traduci("TRATTEGGIO") + ": " + Traduci("Selezionare le entita'"));
        AvviaFaseSelezione(ComandoTratteggioCodice);
        // Raised here because ConcludiSelezioneTratteggio builds without raising it; the immediate
        // path below raises it just before building.
        ++StatoCAD.IdOperazioneAnnulla;
        return;
    }
    ScriviSelezionate(selezionati);
    ++StatoCAD.IdOperazioneAnnulla;
    TratteggiaSelezione();
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
}

void ConcludiSelezioneTratteggio(int selezionati) {
    ScriviSelezionate(selezionati);
    TratteggiaSelezione();
}

void RegistraFineSelezioneTratteggio() {
    RegistraFineSelezione(ComandoTratteggioCodice, FineSelezione{ConcludiSelezioneTratteggio});
}
