#pragma once
// Report lines written readably in tests: "|" stands for the section sign "§".
#include "print/FormatoRapportoTesto.h"

inline QString R(const QString& campi) {
    return QString(campi).replace(u'|', SeparatoreRapporto);
}

inline QStringList RigheProva(const QStringList& righe) {
    QStringList uscita;
    for (const QString& riga : righe)
        uscita.append(R(riga));
    return uscita;
}
