#include "support/ProcessoFiglio.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList FiliDelProcesso() {
    return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

int EseguiInFiglio(const std::function<void()>& corpo) {
    // An earlier test's painting leaves the shared pool's idle threads behind: they end now.
    QThreadPool::globalInstance()->waitForDone();
    // waitForDone returns once the threads' work is over; the system takes each thread away a
    // moment later. Only threads already finished go in that moment; one still running is left
    // and named below.
    const QDeadlineTimer scadenza(10000);
    while (FiliDelProcesso().size() > 1 && !scadenza.hasExpired())
        QThread::yieldCurrentThread();
    // A lock another thread held at the fork would stay held in the child for good. The
    // threads' names point at the test that left them running.
    QStringList fili;
    for (const QString& filo : FiliDelProcesso()) {
        QFile nome("/proc/self/task/" + filo + "/comm");
        fili.append(nome.open(QIODevice::ReadOnly) ? QString::fromUtf8(nome.readAll()).trimmed()
                                                   : filo);
    }
    EXPECT_EQ(fili.size(), 1) << fili.join(", ").toStdString();
    const pid_t figlio = ::fork();
    if (figlio < 0)
        return -1;
    if (figlio == 0) {
        corpo();
        ::_exit(0);
    }
    int stato = 0;
    if (::waitpid(figlio, &stato, 0) != figlio || !WIFEXITED(stato))
        return -1;
    return WEXITSTATUS(stato);
}
