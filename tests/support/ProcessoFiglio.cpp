#include "support/ProcessoFiglio.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

int EseguiInFiglio(const std::function<void()>& corpo) {
    // An earlier test's painting leaves the shared pool's idle threads behind: they end now.
    // A thread that has finished its work can still be leaving for a moment: wait for it.
    QThreadPool::globalInstance()->waitForDone();
    const QDir fili("/proc/self/task");
    for (int prova = 0; prova < 500 && fili.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() > 1;
         ++prova)
        QThread::msleep(10);
    // A lock another thread held at the fork would stay held in the child for good.
    QStringList nomi;
    for (const QString& filo : fili.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile nome(fili.filePath(filo + "/comm"));
        nomi << (nome.open(QIODevice::ReadOnly) ? QString::fromUtf8(nome.readAll().trimmed())
                                                : filo);
    }
    EXPECT_EQ(nomi.size(), 1) << qPrintable(nomi.join(", "));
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
