/*
 * Hides and shows entities by kind, and runs the layer commands on whatever the selection phase
 * has marked. When a selection ends, the handlers registered here either freeze the layers at once
 * or switch StatoComando to a reference pick; a click or a typed point then leads through
 * ScegliRiferimento to the layer or colour change. The two reference commands tell the selected
 * entities from the reference by the mark alone, MarcaUtente against MarcaScelta, so the marks
 * must stay intact until the change is made. In the layer commands, undo data is recorded before
 * the drawing changes.
 */
#include "cad/edit/CADCongela.h"

#include "cad/edit/CADTaglia.h"
#include "cad/input/CADComandiSelezione.h"
#include "cad/input/CADInputPunti.h"
#include "cad/input/CADSelezione.h"
#include "foundation/CADAnnulla.h"
#include "foundation/CADFunzioni.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADInputComando.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"
#include "platform/Traduzione.h"

namespace {

// Calls `azione(testa, fine)` for every entity of the drawing list, in list order.
template <class Azione> void PerOgniEntita(Azione azione) {
    // The row count is read once and FineEntita gives the last row of each entity, so an action
    // may change records but must not add or remove rows while the walk runs.
    const int righe = static_cast<int>(StatoCAD.ListaEntita.size());
    for (int testa = 0; testa < righe;) {
        const int fine = FineEntita(testa);
        if (RecordEntita(testa).Ruolo == 'E')
            azione(testa, fine);
        testa = fine + 1;
    }
}

void TogliMarche(int testa, int fine) {
    for (int riga = testa; riga <= fine; ++riga)
        RecordEntita(riga).MarcaSelezione = 0;
}

void NascondiPerTipo(const SelettoriTipo& byte, bool congela) {
    PerOgniEntita([&byte, congela](int testa, int fine) {
        // A kind without this callback is left as it is, hidden or not.
        if (const auto nascondi = RisposteDelTipo(RecordEntita(testa).Tipo).NascondiPerTipo)
            nascondi(testa, fine, byte, congela);
    });
}

// The reference entity of the pick: the first record with mark 2, which it loses.
InfoEntita* PrendiRiferimento() {
    for (const auto& record : StatoCAD.ListaEntita) {
        if (record->MarcaSelezione == MarcaScelta) {
            record->MarcaSelezione = 0;
            return record.get();
        }
    }
    return nullptr;
}

bool LayerValido(qint64 layer) {
    // Layers are referred to by their index in ListaLayer: with 3 layers, 0 to 2 pass and -1 or 3
    // do not.
    return layer >= 0 && layer < static_cast<qint64>(StatoCAD.ListaLayer.size());
}

// The entities follow their layers' frozen flags and the layer list shows them.
void AggiornaDaLayer() {
    AggiornaStatoEntitaDaLayer();
    AggiornaElencoLayer();
}

// The command is over: nothing selected, the toolbar lists as before the selection, idle.
void ConcludiComandoLayer() {
    DeselezionaTutto(false);
    RigeneraDisegno(true);
    StatoComando.Comando = 0;
    StatoComando.Passo = 0;
    UI().SvuotaRigaComando();
    UI().ImpostaCursoreDisegno(1);
}

// A pick at a world point: the entity found is the reference of the command.
void ScegliRiferimento(PuntoComando3D punto) {
    AgganciaPuntoComando(StatoComando.Passo, punto);
    // A miss returns before an operation number is used and leaves Comando and Passo alone, so the
    // next click or typed point is another try.
    if (CercaEntitaInPunto(SelezionePunto, MarcaScelta, MarcaScelta, punto.X, punto.Y, 0, 0, "*",
                           "", 0) == 0) {
        ScriviMessaggio(Traduci("Entita' non trovata - Selezionarne un'altra"));
        UI().SvuotaRigaComando();
        return;
    }
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    if (StatoComando.Comando == ComandoCambiaLayerRiferimento) {
        CambiaLayerEntitaSelezionate(ComandoCambiaLayer, id);
    } else {
        // The colour goes into the layer table, so the operation is logged with that table first;
        // a layer change logs each entity instead, inside CambiaLayerEntitaSelezionate.
        RegistraOperazioneAnnulla(id, ComandoColoreLayer, 0, true, false);
        ColoreLayerEntitaSelezionate();
    }
    StatoCAD.DisegnoModificato = true;
    ConcludiComandoLayer();
}

} // namespace

void CongelaEntitaPerTipo(const SelettoriTipo& byte) {
    NascondiPerTipo(byte, true);
}

void ScongelaEntitaPerTipo(const SelettoriTipo& byte) {
    NascondiPerTipo(byte, false);
}

void CongelaLayerEntitaSelezionate() {
    PerOgniEntita([](int testa, int fine) {
        const InfoEntita& h = RecordEntita(testa);
        if (h.MarcaSelezione <= 0)
            return;
        // Entities on the current layer lose their marks like the others, but their layer is left
        // as it is. The index check keeps a stray layer number from reaching past the list.
        if (h.Layer != StatoCAD.LayerCorrente && LayerValido(h.Layer))
            StatoCAD.ListaLayer[static_cast<size_t>(h.Layer)]->Congelato = 1;
        TogliMarche(testa, fine);
    });
    AggiornaDaLayer();
}

void CambiaLayerEntitaSelezionate(int codice, int id) {
    const InfoEntita* riferimento = PrendiRiferimento();
    if (!riferimento)
        return;
    const qint64 layer = riferimento->Layer;
    PerOgniEntita([codice, id, layer](int testa, int fine) {
        const InfoEntita& h = RecordEntita(testa);
        const auto assegna = RisposteDelTipo(h.Tipo).AssegnaLayer;
        if (h.MarcaSelezione != MarcaUtente || !assegna)
            return;
        // Logged before the assignment, since the undo copy has to hold the old layer.
        RegistraEntitaModificata(codice, id, testa, fine);
        assegna(testa, fine, layer);
        TogliMarche(testa, fine);
    });
    AggiornaDaLayer();
}

void ColoreLayerEntitaSelezionate() {
    const InfoEntita* riferimento = PrendiRiferimento();
    if (!riferimento)
        return;
    // A layer's colour is always a colour: by layer and by block both take the reference's
    // layer's own.
    int colore = static_cast<int>(riferimento->Colore);
    // For a reference with colour -1 on layer 4, whose colour is 3, the result is 3; a colour of 0
    // or more is used directly.
    if (colore < 0 && LayerValido(riferimento->Layer))
        colore = StatoCAD.ListaLayer[static_cast<size_t>(riferimento->Layer)]->Colore;
    if (colore < 0)
        return;
    PerOgniEntita([colore](int testa, int fine) {
        const InfoEntita& h = RecordEntita(testa);
        if (h.MarcaSelezione != MarcaUtente)
            return;
        // An entity whose kind has no ColoraLayer still loses its marks here, whereas
        // CambiaLayerEntitaSelezionate returns before clearing them.
        if (const auto colora = RisposteDelTipo(h.Tipo).ColoraLayer)
            colora(testa, fine, colore);
        TogliMarche(testa, fine);
    });
    AggiornaDaLayer();
}

void ContinuaLayerRiferimento(int faseSelezione) {
    ScriviMessaggio(Traduci(faseSelezione == ComandoCambiaLayer
                                ? "CAMBIA LAYER: selezionare l'entita' sul layer di destinazione"
                                : "COLORE LAYER: selezionare l'entita' sul layer di destinazione"));
    // Each reference command is numbered one below its selection phase: 296 gives 295 and 298
    // gives 297. ScegliRiferimento relies on this to know which change to make.
    StatoComando.Comando = static_cast<qint16>(faseSelezione - 1);
    StatoComando.Passo = 0;
    UI().ImpostaCursoreDisegno(CursoreSelezione);
    UI().SvuotaRigaComando();
}

void ConcludiCongelaLayer() {
    const int id = ++StatoCAD.IdOperazioneAnnulla;
    RegistraOperazioneAnnulla(id, ComandoCongelaLayer, 0, true, false);
    CongelaLayerEntitaSelezionate();
    StatoCAD.DisegnoModificato = true;
    DeselezionaTutto(false);
    RigeneraDisegno(true);
}

void LayerRiferimentoMouseDown(int x, int y, int pulsante) {
    if (ClicSinistroOTermina(pulsante, ChiudiComandoDisegno))
        ScegliRiferimento(PuntoDaPixel(x, y));
}

void LayerRiferimentoKeyDown(int tasto, const QString& rigaComando) {
    if (!InvioOTermina(tasto, ChiudiComandoDisegno))
        return;
    PuntoComando3D mondo, digitato;
    // A text that gives no point ends the attempt, not the command: the line is emptied and the
    // reference is still awaited.
    if (!LeggiPuntoDigitatoOAvvisa(rigaComando, mondo, digitato)) {
        UI().SvuotaRigaComando();
        return;
    }
    ScegliRiferimento(mondo);
}

void RegistraFineSelezioneLayer() {
    RegistraFineSelezione(ComandoColoreLayer,
                          FineSelezione{[](int) { ContinuaLayerRiferimento(ComandoColoreLayer); }});
    RegistraFineSelezione(ComandoCambiaLayer,
                          FineSelezione{[](int) { ContinuaLayerRiferimento(ComandoCambiaLayer); }});
    RegistraFineSelezione(ComandoCongelaLayer,
                          FineSelezione{[](int) { ConcludiCongelaLayer(); }, nullptr, true});
}
