/*
 * Keeps a counted list inside one QVariant: creation puts in the placeholder element 0, appending
 * refuses a list without it and the count leaves it out.
 */
#include "foundation/VettoriVarianti.h"

int CreaVettore(QVariant& lista) {
    lista = QVariantList{QVariant()};
    return 1;
}

int AggiungiElementoVettore(QVariant& lista, const QVariant& valore) {
    // A list without its unused element 0 is no list either.
    if (lista.typeId() != QMetaType::QVariantList)
        return -1;
    auto* elementi = static_cast<QVariantList*>(lista.data());
    if (elementi->isEmpty())
        return -1;
    elementi->append(valore);
    return 1;
}

int ContaElementiVettore(const QVariant& lista) {
    if (lista.typeId() != QMetaType::QVariantList)
        return -1;
    // An empty QVariantList gives 0 - 1 = -1 too.
    return static_cast<int>(lista.toList().size()) - 1;
}
