/*
 * Trims a path and cuts one final slash: "/dati/" gives "/dati".
 */
#include "gnss/NBStringheCat.h"

#include "foundation/stringhe.h"

QString TogliBarraFinale(const QString& percorso) {
    const QString p = TogliSpazi(percorso);
    return p.endsWith(u'/') && p.size() > 1 ? p.chopped(1) : p;
}
