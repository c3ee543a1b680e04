#include "support/ProcessoFiglio.h"

#include <QDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

int EseguiInFiglio(const std::function<void()>& corpo) {
    // An earlier test's painting leaves the shared pool's idle threads behind: they end now.
    QThreadPool::globalInstance()->waitForDone();
    // A lock another thread held at the fork would stay held in the child for good.
    EXPECT_EQ(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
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
