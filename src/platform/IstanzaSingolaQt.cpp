/*
 * Passes a later start's arguments to the running instance over a local socket. The message is the
 * arguments joined by newlines, as UTF-8, closed by a zero byte; the receiver hangs up once it has
 * that byte, which is what the sender waits for. InoltraAdAltraIstanza must be tried first and
 * Ascolta called only when it returns false, because Ascolta may remove a socket already bearing
 * the name.
 */
#include "platform/IstanzaSingolaQt.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <unistd.h>

namespace {
constexpr int AttesaMs = 3000;
} // namespace

IstanzaSingola::IstanzaSingola(const QString& nomeIstanza, const QString& cartella, QObject* padre)
    : QObject(padre),
      NomeCanale(
          nomeIstanza + '-' + QString::number(getuid()) + '-' +
          QCryptographicHash::hash(cartella.toUtf8(), QCryptographicHash::Sha1).toHex().left(12)) {
    connect(&Server, &QLocalServer::newConnection, this, &IstanzaSingola::NuovaConnessione);
}

bool IstanzaSingola::InoltraAdAltraIstanza(const QStringList& argomenti) {
    QLocalSocket socket;
    socket.connectToServer(NomeCanale);
    if (!socket.waitForConnected(AttesaMs))
        return false;
    socket.write(argomenti.join('\n').toUtf8());
    socket.write(QByteArray(1, '\0'));
    socket.waitForBytesWritten(AttesaMs);
    // Wait for the running instance to close the line: it has read the request then.
    socket.waitForDisconnected(AttesaMs);
    return true;
}

bool IstanzaSingola::Ascolta() {
    Server.setSocketOptions(QLocalServer::UserAccessOption);
    if (Server.listen(NomeCanale))
        return true;
    // A socket left behind by a program that ended abruptly: nobody answered on it.
    QLocalServer::removeServer(NomeCanale);
    return Server.listen(NomeCanale);
}

void IstanzaSingola::NuovaConnessione() {
    while (QLocalSocket* socket = Server.nextPendingConnection()) {
        // A message may arrive in pieces over several readyRead signals; the lambda keeps this
        // buffer alive between them until the zero byte comes.
        auto dati = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, dati] {
            dati->append(socket->readAll());
            if (!dati->endsWith('\0'))
                return;
            dati->chop(1);
            const QString testo = QString::fromUtf8(*dati);
            socket->disconnectFromServer();
            // Splitting an empty text would give a list of one empty string, not an empty list.
            Q_EMIT AttivazioneRichiesta(testo.isEmpty() ? QStringList() : testo.split('\n'));
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}
