#include "support/InterpretePython.h"

#include <QProcess>

QProcess& InterpreteInServizio(QProcess*& posto, const QStringList& argomenti) {
    if (!posto || posto->state() != QProcess::Running) {
        delete posto;
        posto = new QProcess;
        // Its complaints go straight to the test's output: an unread pipe could fill.
        posto->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The system interpreter: the readers are Debian packages.
        posto->start("/usr/bin/python3", argomenti);
        posto->waitForStarted(30000);
    }
    return *posto;
}
