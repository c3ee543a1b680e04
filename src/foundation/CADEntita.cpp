/*
 * Copies entity records in depth and appends new ones to the drawing list. The copy constructor
 * relies on the assignment, so one list of fields serves both, and a field added to the record
 * must be added there too.
 */
#include "foundation/CADEntita.h"

#include "foundation/CADGlobali.h"
#include "foundation/CADUndo.h"

InfoEntita::InfoEntita(const InfoEntita& altra) {
    *this = altra;
}

InfoEntita& InfoEntita::operator=(const InfoEntita& altra) {
    // Without this test the reset below would free the very islands about to be copied.
    if (this == &altra)
        return *this;
    Ruolo = altra.Ruolo;
    Tipo = altra.Tipo;
    Nascosto = altra.Nascosto;
    MarcaSelezione = altra.MarcaSelezione;
    Spessore = altra.Spessore;
    Layer = altra.Layer;
    TipoLinea = altra.TipoLinea;
    Colore = altra.Colore;
    Handle = altra.Handle;
    X1 = altra.X1;
    Y1 = altra.Y1;
    Z1 = altra.Z1;
    X2 = altra.X2;
    Y2 = altra.Y2;
    Z2 = altra.Z2;
    Angolo1 = altra.Angolo1;
    Angolo2 = altra.Angolo2;
    Testo = altra.Testo;
    Etichetta = altra.Etichetta;
    Richiesta = altra.Richiesta;
    Sottotipo = altra.Sottotipo;
    Flag = altra.Flag;
    NomeLayer = altra.NomeLayer;
    Descrizione = altra.Descrizione;
    Misura = altra.Misura;
    Fattore = altra.Fattore;
    Stato = altra.Stato;
    Allineamento = altra.Allineamento;
    Sequenza = altra.Sequenza;
    Operazione = altra.Operazione;
    Gruppo = altra.Gruppo;
    // The old islands go first; a source whose list is empty leaves a null pointer here, not an
    // empty list.
    BordiInterni.reset();
    if (altra.BordiInterni && !altra.BordiInterni->empty()) {
        BordiInterni = std::make_unique<ListaInfoEntita>();
        BordiInterni->reserve(altra.BordiInterni->size());
        for (const auto& bordo : *altra.BordiInterni)
            BordiInterni->push_back(std::make_unique<InfoEntita>(*bordo));
    }
    return *this;
}

int AccodaEntita(std::unique_ptr<InfoEntita> record, EstensioneRecord estensione, int codiceComando,
                 int idOperazione) {
    // Read before the move, which leaves `record` null. The counter is raised before the extents
    // call, so the first counted entity passes 1.
    const bool contata = record->MarcaSelezione >= 0;
    StatoCAD.ListaEntita.push_back(std::move(record));
    const int riga = static_cast<int>(StatoCAD.ListaEntita.size()) - 1;
    if (contata)
        estensione(riga, ++StatoCAD.ContatoreEntita, StatoCAD.ListaEntita);
    if (idOperazione != 0)
        RegistraOperazioneAnnulla(idOperazione, codiceComando, 0, false, false);
    return riga;
}
