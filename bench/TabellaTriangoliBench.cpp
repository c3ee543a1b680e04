/*
 * Creates the table, then fills it in index order; the vector overload only wraps its list in a
 * function for the other one.
 */
#include "TabellaTriangoliBench.h"

#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/volumes/VELVolumiCalcola.h"

void ScriviTabellaTriangoli(const QString& file, const std::vector<ITri>& triangoli) {
    ScriviTabellaTriangoli(file, int(triangoli.size()),
                           [&](int i) { return triangoli[size_t(i)]; });
}

void ScriviTabellaTriangoli(const QString& file, int conta,
                            const std::function<ITri(int)>& triangolo) {
    CreaTabellaDaStruct("TRIANGOLI", file);
    Tabella tabella;
    tabella.Apri(file);
    tabella.Riserva(conta);
    for (int i = 0; i < conta; ++i) {
        const ITri t = triangolo(i);
        ScriviTriangolo(tabella, t, {t.ZA, t.ZB, t.ZC}, t.QUOTA);
    }
    // Rows still unsaved would be lost if the table were dropped without this close.
    tabella.Chiudi();
}
