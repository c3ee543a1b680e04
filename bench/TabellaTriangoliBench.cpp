#include "TabellaTriangoliBench.h"

#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"
#include "survey/volumes/VELVolumiCalcola.h"

void ScriviTabellaTriangoli(const QString& file, const std::vector<ITri>& triangoli) {
    CreaTabellaDaStruct("TRIANGOLI", file);
    Tabella tabella;
    tabella.Apri(file);
    tabella.Riserva(int(triangoli.size()));
    for (const ITri& t : triangoli)
        ScriviTriangolo(tabella, t, {t.ZA, t.ZB, t.ZC}, t.QUOTA);
    tabella.Chiudi();
}
