/*
 * Looks up the layer or line type of the entity at a row, falling back to the caller's value.
 */
#include "cad/kinds/CADModifica.h"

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
    // Other kinds are refused because TipoLinea can mean something else there: a text keeps its
    // style index in it.
    if (!testa || !QByteArrayLiteral("LACOE").contains(testa->Tipo))
        return predefinito;
    return testa->TipoLinea;
}
