/*
 * Checks the current drawing, repairs what the options allow and returns a text report. Settings
 * and tables are checked first, then the next free handle is set, then the entities are walked;
 * records to drop are only marked on the way and leave the list in one pass at the end. The
 * ControlloDisegno object carries the options, the counts, the report lines and the per-record
 * changes through these steps, and the changes decide how much is redrawn.
 */
#include "cad/files/CADControllaEntita.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADRigenera.h"
#include "foundation/CADRisposteTipo.h"
#include "platform/Traduzione.h"

#include <algorithm>
#include <vector>

namespace {

void ControllaImpostazioni(ControlloDisegno& c) {
    TStatoCAD& s = StatoCAD;
    // In each of these checks the order of the && matters: Errore is called only when the value is
    // bad, and the repair is made only when it returns true. Here only the low five bits count: 36
    // leaves 4 and passes, 37 leaves 5 and is an error.
    if ((s.TipoPunto & 31) > 4 && c.Errore("Errore: Stile punto corrente non valido", {}, -1, -1))
        s.TipoPunto = 1;
    const qint64 righe = static_cast<qint64>(s.ListaEntita.size());
    // The counter may not be below the number of records: with 10 records 9 is an error and
    // becomes 10. PreparaGestori may raise it further.
    if (s.ContatoreHandle <= righe - 1 &&
        c.Errore("Errore: Identificativo di Gestore libero non valido 1", {}, -1, -1))
        s.ContatoreHandle = righe;
    const int tipiLinea = static_cast<int>(s.ListaTipiLinea.size());
    const int continua = std::max(CercaTipoLinea(QStringLiteral("CONTINUA"), s.ListaTipiLinea), 0);
    for (const auto& layer : s.ListaLayer)
        if ((layer->TipoLinea < 0 || layer->TipoLinea >= tipiLinea) &&
            c.Errore("Errore: Layer \"%s\" con tipolinea non valido", layer->Nome, -1, -1))
            layer->TipoLinea = continua;
    if ((s.LayerCorrente < 0 || s.LayerCorrente >= static_cast<int>(s.ListaLayer.size())) &&
        c.Errore("Errore: Layer corrente non valido", {}, -1, -1))
        s.LayerCorrente = 0;
    const int forme = static_cast<int>(s.ListaFonti.size());
    const int sistema = static_cast<int>(s.FontiSistema.size());
    for (const auto& stile : s.ListaStili)
        if ((stile->Fonte > forme || -stile->Fonte > sistema) &&
            c.Errore("Errore: Stile testo \"%s\" con fonte non corretta", stile->Nome, -1, -1))
            stile->Fonte = -1;
    if ((s.StileTestoCorrente < 0 ||
         s.StileTestoCorrente >= static_cast<int>(s.ListaStili.size())) &&
        c.Errore("Errore: Stile testo corrente non valido", {}, -1, -1))
        s.StileTestoCorrente = 0;
    // Unlike the other current choices, -1 and -2 are accepted here as codes outside the table.
    if ((s.CodiceTratteggio < -2 ||
         s.CodiceTratteggio >= static_cast<int>(s.ListaTratteggi.size())) &&
        c.Errore("Errore: Stile tratteggio corrente non valido", {}, -1, -1))
        s.CodiceTratteggio = -1;
}

// The next free handle: from 1 when every record is renumbered, else past every handle.
void PreparaGestori(const ControlloDisegno& c) {
    if (c.Opzioni.RigeneraGestori && c.Opzioni.Correggi) {
        StatoCAD.ContatoreHandle = 1;
        return;
    }
    for (const auto& r : StatoCAD.ListaEntita)
        StatoCAD.ContatoreHandle = std::max(StatoCAD.ContatoreHandle, r->Handle + 1);
}

void PercorriEntita(ControlloDisegno& c) {
    const int righe = static_cast<int>(StatoCAD.ListaEntita.size());
    for (int riga = 0; riga < righe;) {
        // The type's own check handles the whole entity and returns the row to go on from, which
        // must lie beyond `riga` or the loop would not end. A type without a check is unknown and
        // advances by one row.
        const auto controlla = RisposteDelTipo(RecordEntita(riga).Tipo).Controlla;
        if (controlla) {
            riga = controlla(c, riga);
            continue;
        }
        if (c.Errore("Errore: Entita' sconosciuta alla posizione %s", QString::number(riga), riga,
                     riga))
            c.Elimina(riga, riga);
        ++riga;
    }
}

// The marked records leave the list: whole entities, and attributes alone, which the erase
// of whole entities never takes; `cambiamenti` notes each. Returns the heads removed.
int RimuoviMarcati(std::vector<Cambiamento>& cambiamenti) {
    auto& lista = StatoCAD.ListaEntita;
    int teste = 0;
    size_t restano = 0;
    for (size_t riga = 0; riga < lista.size(); ++riga) {
        // Records kept slide down over the removed ones in their old order: with rows 1 and 3 of
        // five marked, row 2 moves to 1 and row 4 to 2, and the list shrinks to 3. `cambiamenti`
        // is indexed by the old rows, so it needs an entry for each of them.
        if (lista[riga]->MarcaSelezione == MarcaControllo) {
            // Only heads count as entities, so an attribute removed alone leaves the drawing's
            // entity count as it was.
            teste += lista[riga]->Ruolo == 'E' ? 1 : 0;
            cambiamenti[riga] = Cambiamento::Rimosso;
            continue;
        }
        if (restano != riga)
            lista[restano] = std::move(lista[riga]);
        ++restano;
    }
    lista.resize(restano);
    return teste;
}

QString Totali(const ControlloDisegno& c) {
    auto n = [](int valore) { return QString::number(valore); };
    return QStringLiteral("\n\n") +
           TraduciFormato("Totale errori: %s (corretti: %s)",
                          {n(c.ErroriTrovati), n(c.ErroriCorretti)}) +
           QStringLiteral("\n") +
           TraduciFormato("Totale imperfezioni: %s (corrette: %s)",
                          {n(c.ImperfezioniTrovate), n(c.ImperfezioniCorrette)}) +
           QStringLiteral("\n") + TraduciFormato("Totale entita' eliminate: %s", {n(c.Eliminate)});
}

} // namespace

QString EseguiControlloDisegno(const OpzioniControllo& opzioni, int id) {
    // Composed before anything is removed, so it reports the entities checked, not those left.
    const QString intestazione =
        Traduci("Controllo disegno corrente:") + QStringLiteral("\n") +
        TraduciFormato("Entita' controllate: %s", {QString::number(StatoCAD.ContatoreEntita)}) +
        QStringLiteral("\n");
    // Only the entities repaired or removed need recording again, when the display list is
    // up to date and no setting or table that every entity draws with changes.
    const bool aggiornabile = ListaVisualizzazioneAggiornabile();
    ControlloDisegno c(opzioni, CodiceControlloEntita, id);
    ControllaImpostazioni(c);
    // Cambiato is one flag for the whole check, so it is copied here, before the entity walk can
    // set it too.
    const bool impostazioniCambiate = c.Cambiato;
    AggiornaElencoLayer();
    PreparaGestori(c);
    PercorriEntita(c);
    if (c.Cambiato) {
        StatoCAD.ContatoreEntita =
            std::max(StatoCAD.ContatoreEntita - RimuoviMarcati(c.Cambiamenti), 0);
        SegnalaEntitaModificate();
        StatoCAD.DisegnoModificato = true;
        // A repaired setting or table can alter entities that have no change of their own noted,
        // so only changes confined to entities take the partial update.
        if (aggiornabile && !impostazioniCambiate) {
            AggiornaListaVisualizzazione(c.Cambiamenti);
            RigeneraDisegno(false);
        } else {
            RigeneraDisegno(true);
        }
    }
    return intestazione + c.Righe + Totali(c);
}
