/*
 * Finds a status line by its prefix and turns its kB figure into MB, giving 0 without file or
 * line.
 */
#include "MemoriaBench.h"

#include <QByteArray>
#include <QList>

double StatoMemoria(const char* voce) {
    QFile stato("/proc/self/status");
    if (!stato.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& riga : stato.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(riga.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}
