/*
 * Changes fields of the selected records while keeping whole entities together for undo.
 * ModificaEntitaSelezionate walks the list one entity at a time, logs and stamps all rows of an
 * entity concerned, and runs the caller's function on the chosen ones; the colour, line type and
 * layer setters only supply that function, an undo code and a kind filter.
 */
#include "cad/edit/CADProprietaSelezione.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"
#include "platform/Interfaccia.h"

namespace {

constexpr int CodiceColoreTipoLinea = -4;
constexpr int CodiceCambiaLayer = 298;

} // namespace

int ModificaEntitaSelezionate(int id, int codice, const QString& tipi,
                              const std::function<void(InfoEntita&)>& modifica, bool intere) {
    ListaInfoEntita& lista = StatoCAD.ListaEntita;
    auto scelto = [&tipi](const InfoEntita& e) {
        return e.MarcaSelezione > 0 && (tipi.isEmpty() || tipi.contains(QLatin1Char(e.Tipo)));
    };
    UI().CursoreAttesa(true);
    int modificati = 0;
    const size_t totale = lista.size();
    size_t testa = 0;
    while (testa < totale) {
        // The entity: its head and the continuation records after it.
        size_t fine = testa + 1;
        while (fine < totale && lista[fine]->Ruolo == 'C')
            ++fine;
        // With `intere` the head must pass the kind filter too, not just be marked.
        const bool intera = intere && scelto(*lista[testa]);
        bool toccata = intera;
        // One chosen row is enough to log the whole entity. With a head at 3 and continuations at
        // 4 and 5, only row 4 chosen, all three are logged and stamped but one is changed and
        // counted.
        for (size_t riga = testa; riga < fine && !toccata; ++riga)
            toccata = scelto(*lista[riga]);
        if (toccata) {
            for (size_t riga = testa; riga < fine; ++riga) {
                // Logging comes before the stamp and the change, so that undo finds the row as it
                // was.
                RegistraEntitaAnnulla(id, codice, static_cast<int>(riga));
                InfoEntita& e = *lista[riga];
                e.Operazione = id;
                if (intera || scelto(e)) {
                    modifica(e);
                    ++modificati;
                }
            }
        }
        testa = fine;
    }
    if (modificati > 0)
        SegnalaEntitaModificate();
    UI().CursoreAttesa(false);
    return modificati;
}

int AssegnaColoreSelezionate(int colore, int id) {
    return ModificaEntitaSelezionate(id, CodiceColoreTipoLinea, {}, [colore](InfoEntita& e) {
        e.Colore = colore;
        if (e.Ruolo == 'E' && e.Tipo == 'F')
            e.Angolo2 = colore;
    });
}

// The filter matters because other kinds use TipoLinea differently: texts hold their style there,
// hatches their pattern.
int AssegnaTipoLineaSelezionate(qint64 tipoLinea, int id) {
    return ModificaEntitaSelezionate(id, CodiceColoreTipoLinea, QStringLiteral("LACOE"),
                                     [tipoLinea](InfoEntita& e) { e.TipoLinea = tipoLinea; });
}

int AssegnaLayerSelezionate(int layer, int id) {
    return ModificaEntitaSelezionate(id, CodiceCambiaLayer, {},
                                     [layer](InfoEntita& e) { e.Layer = layer; });
}
