#include "support/ServerHttp.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

ServerHttp::ServerHttp(const QString& cartella) {
    Processo.setStandardErrorFile(QProcess::nullDevice());
    // Port 0: the system picks a free one, which the server's first line names.
    Processo.start("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                                        "--directory", cartella});
    static const QRegularExpression porta(QStringLiteral(" port (\\d+) "));
    // A loaded machine may take long to start python, hence the generous bound.
    const QDeadlineTimer limite(120000);
    while (!limite.hasExpired() && Processo.state() != QProcess::NotRunning) {
        if (!Processo.canReadLine() && !Processo.waitForReadyRead(1000))
            continue;
        const QRegularExpressionMatch trovato = porta.match(QString::fromUtf8(Processo.readLine()));
        if (trovato.hasMatch()) {
            PortaServer = trovato.captured(1).toInt();
            return;
        }
    }
}

ServerHttp::~ServerHttp() {
    if (Processo.state() != QProcess::NotRunning) {
        Processo.kill();
        Processo.waitForFinished(30000);
    }
}

QString ServerHttp::Indirizzo() const {
    return QStringLiteral("http://127.0.0.1:%1/").arg(PortaServer);
}
