/*
 * Alternates event processing and short sleeps until the requested time, cut to a shared cap, has
 * passed.
 */
#include "foundation/Pausa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <limits>

namespace {
int PausaMassima = std::numeric_limits<int>::max();
} // namespace

void ImpostaPausaMassima(int millisecondi) {
    PausaMassima = std::max(0, millisecondi);
}

bool PauseAttive() {
    return PausaMassima > 0;
}

void Pausa(int millisecondi) {
    const int durata = std::min(millisecondi, PausaMassima);
    if (durata <= 0)
        return;
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < durata) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(durata - orologio.elapsed()));
        // Without this sleep the loop would spin at full load while no events are pending; the
        // wait may overrun slightly.
        QThread::msleep(10);
    }
}
