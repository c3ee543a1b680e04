#include "foundation/CADStiliTesto.h"

#include "foundation/CADGlobali.h"

bool AssegnaFonteStile(const QString& nomeFonte, int rigaStile) {
    const QStringList& fonti = StatoCAD.FontiSistema;
    for (qsizetype n = 0; n < fonti.size(); ++n) {
        if (fonti[n].compare(nomeFonte, Qt::CaseInsensitive) == 0) {
            StatoCAD.ListaStili[rigaStile]->Fonte = -static_cast<int>(n + 1);
            return true;
        }
    }
    return false;
}
