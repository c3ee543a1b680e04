/*
 * Turns stored line-type values into table rows and reads the layer or line type of an entity
 * head, with a default for records that do not qualify.
 */
#include "cad/edit/CADModifica.h"

#include "foundation/CADGlobali.h"

int CalcolaTipoLineaEffettivo(qint64 tipoLinea, int layer) {
    // With 5 rows the last value is 2, and values 0 to 2 give rows 2 to 4. The signed cast lets a
    // list under 3 rows give a negative limit, which accepts no value.
    const qint64 ultimoTipo = static_cast<qint64>(StatoCAD.ListaTipiLinea.size()) - 3;
    if (tipoLinea >= 0 && tipoLinea <= ultimoTipo)
        return static_cast<int>(tipoLinea) + 2;
    if (tipoLinea != TipoLineaDaLayer && tipoLinea != TipoLineaDaBlocco)
        return -2;
    if (layer < 0 || layer >= static_cast<int>(StatoCAD.ListaLayer.size()))
        return -1;
    return StatoCAD.ListaLayer[layer]->TipoLinea;
}

namespace {

const InfoEntita* TestaInRiga(const ListaInfoEntita& lista, int riga) {
    if (riga < 0 || riga >= static_cast<int>(lista.size()) || !lista[riga] ||
        lista[riga]->Ruolo != 'E')
        return nullptr;
    return lista[riga].get();
}

} // namespace

qint64 LeggiLayerEntita(const ListaInfoEntita& lista, int riga, qint64 predefinito) {
    const InfoEntita* testa = TestaInRiga(lista, riga);
    return testa ? testa->Layer : predefinito;
}

qint64 LeggiTipoLineaEntita(const ListaInfoEntita& lista, int riga, qint64 predefinito) {
    const InfoEntita* testa = TestaInRiga(lista, riga);
    if (!testa || !QByteArrayLiteral("LACOE").contains(testa->Tipo))
        return predefinito;
    return testa->TipoLinea;
}
