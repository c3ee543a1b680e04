/*
 * Carries layer, colour, group and undo id from an existing record or a caller's choices onto a
 * new record, which the caller still has to complete and store.
 */
#include "cad/kinds/CADAttributiEntita.h"

#include "foundation/CADEntita.h"
#include "foundation/CADGlobali.h"
#include "foundation/CADRisposteTipo.h"

AttributiEntita AttributiDi(const InfoEntita& e, int codice, int id, int gruppo) {
    // Hidden flag, mark and status keep their defaults, so what is made from a selected entity
    // starts visible and unmarked.
    return {.Layer = ValoreIntero(e.Layer),
            .TipoLinea = ValoreIntero(e.TipoLinea),
            .Colore = ValoreIntero(e.Colore),
            .Gruppo = gruppo,
            .CodiceComando = codice,
            .IdOperazione = id};
}

// Leaves the handle alone, so block inserts can keep the one they are given.
void ApplicaAttributi(InfoEntita& record, const AttributiEntita& attributi) {
    const AttributiEntita& a = attributi;
    record.Layer = a.Layer;
    record.Colore = a.Colore;
    record.Nascosto = a.Nascosto;
    record.MarcaSelezione = a.Marca;
    record.Stato = a.Stato;
    record.Gruppo = a.Gruppo;
    record.Operazione = a.IdOperazione;
}

std::unique_ptr<InfoEntita> NuovoRecordConAttributi(char ruolo, char tipo,
                                                    const AttributiEntita& attributi) {
    auto record = std::make_unique<InfoEntita>();
    record->Ruolo = ruolo;
    record->Tipo = tipo;
    record->Handle = CreaHandle(0);
    ApplicaAttributi(*record, attributi);
    // The caller owns the record, which is in no list yet.
    return record;
}
