#include "support/ServerFtp.h"

#include <QDeadlineTimer>

ServerFtp::ServerFtp(const QString& cartella, bool bloccaElenco) {
    QStringList argomenti{ZOV_DATI_TEST "/server_ftp.py", cartella, Utente, Password};
    if (bloccaElenco)
        argomenti.append("--blocca-elenco");
    Processo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Processo.start("/usr/bin/python3", argomenti);
    // Readiness is the line the server prints once it listens; a loaded machine may take long
    // to start python, hence the generous bound.
    const QDeadlineTimer limite(120000);
    while (!limite.hasExpired() && Processo.state() != QProcess::NotRunning) {
        if (!Processo.canReadLine() && !Processo.waitForReadyRead(1000))
            continue;
        const QByteArray riga = Processo.readLine().trimmed();
        if (riga.startsWith("PORTA ")) {
            PortaServer = riga.mid(6).toInt();
            return;
        }
    }
}

ServerFtp::~ServerFtp() {
    if (Processo.state() != QProcess::NotRunning) {
        Processo.kill();
        Processo.waitForFinished(30000);
    }
}
