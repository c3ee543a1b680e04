#include "TabellaTriangoliBench.h"

#include "platform/Tabella.h"
#include "survey/jobs/FunzioniDBase.h"

void ScriviTabellaTriangoli(const QString& file, const std::vector<ITri>& triangoli) {
    CreaTabellaDaStruct("TRIANGOLI", file);
    Tabella tabella;
    tabella.Apri(file);
    tabella.Riserva(int(triangoli.size()));
    for (const ITri& t : triangoli) {
        const int r = tabella.Aggiungi();
        tabella.ScriviTesto(r, "QUOTA", t.QUOTA);
        const QString nomi[3] = {t.VERTICE_A, t.VERTICE_B, t.VERTICE_C};
        const double v[3][3] = {{t.XA, t.YA, t.ZA}, {t.XB, t.YB, t.ZB}, {t.XC, t.YC, t.ZC}};
        for (int k = 0; k < 3; ++k) {
            const QString l(QChar('A' + k));
            tabella.ScriviTesto(r, "VERTICE_" + l, nomi[k]);
            tabella.ScriviReale(r, "X" + l, v[k][0]);
            tabella.ScriviReale(r, "Y" + l, v[k][1]);
            tabella.ScriviReale(r, "Z" + l, v[k][2]);
        }
    }
    tabella.Chiudi();
}
