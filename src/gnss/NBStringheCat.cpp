#include "gnss/NBStringheCat.h"

QString TogliBarraFinale(const QString& percorso) {
    const QString p = TogliSpazi(percorso);
    return p.endsWith(u'/') && p.size() > 1 ? p.chopped(1) : p;
}
