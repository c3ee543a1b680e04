#include "platform/CantiereBlocchi.h"

#include <QThread>

#include <algorithm>

int ProcessoriUtilizzabili() {
    // Qt counts the processors of the process's affinity where the system tells them.
    return std::max(QThread::idealThreadCount(), 1);
}
