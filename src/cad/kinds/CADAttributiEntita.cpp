#include "cad/kinds/CADAttributiEntita.h"

#include "foundation/CADEntita.h"
#include "foundation/CADRisposteTipo.h"

AttributiEntita AttributiDi(const InfoEntita& e, int codice, int id, int gruppo) {
    return {.Layer = ValoreIntero(e.Layer),
            .TipoLinea = ValoreIntero(e.TipoLinea),
            .Colore = ValoreIntero(e.Colore),
            .Gruppo = gruppo,
            .CodiceComando = codice,
            .IdOperazione = id};
}
