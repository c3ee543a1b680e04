/*
 * Runs a grid's current cell down its table and back under the wait cursor, reporting a missing
 * model or a standard exception as true.
 */
#include "survey/jobs/VELScorriTabellaQt.h"

#include "platform/Interfaccia.h"
#include "platform/Tabella.h"

#include <QAbstractItemView>

#include <algorithm>
#include <exception>

namespace {

bool Scorri(const Tabella& tabella, QAbstractItemView* griglia) {
    QAbstractItemModel* modello = griglia ? griglia->model() : nullptr;
    if (!modello)
        return false;
    const int righe = tabella.ContaRecord();
    // At least 1, or the loops below would never advance: 30 rows give 30 / 50 = 0, raised to 1.
    const int passo = std::max(righe / 50, 1);
    const int colonna = std::max(griglia->currentIndex().column(), 0);
    const auto vai = [&](int recno, bool ridisegna) {
        // Record numbers count from 1, model rows from 0.
        const QModelIndex indice = modello->index(recno - 1, colonna);
        griglia->setCurrentIndex(indice);
        griglia->scrollTo(indice);
        // Paints at once; update() would wait for the event loop.
        if (ridisegna)
            griglia->viewport()->repaint();
    };
    vai(1, false);
    for (int recno = passo; recno < righe; recno += passo)
        vai(recno, true);
    vai(righe, false);
    for (int recno = righe - passo; recno > 1; recno -= passo)
        vai(recno, true);
    vai(1, false);
    return true;
}

} // namespace

bool ScorriTabellaControllo(const Tabella& tabella, QAbstractItemView* griglia) {
    UI().CursoreAttesa(true);
    bool riuscito = false;
    try {
        riuscito = Scorri(tabella, griglia);
    } catch (const std::exception&) {
        riuscito = false;
    }
    // Reached after a caught exception too, so the wait cursor does not stay on.
    UI().CursoreAttesa(false);
    return !riuscito;
}
