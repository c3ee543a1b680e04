#pragma once
// One running program per user and program folder: the first instance listens on a local
// socket named after the instance name; a later start hands its arguments to it and ends.
#include <QLocalServer>
#include <QObject>
#include <QStringList>

class IstanzaSingola : public QObject {
    Q_OBJECT
  public:
    // `cartella` is the program folder: programs on different folders are independent.
    IstanzaSingola(const QString& nomeIstanza, const QString& cartella, QObject* padre = nullptr);

    // True when another instance is running and received the arguments.
    bool InoltraAdAltraIstanza(const QStringList& argomenti);
    // Starts listening as the first instance; false when the socket cannot be made.
    bool Ascolta();

  Q_SIGNALS:
    // A later start asked this instance to come to the front, with its arguments.
    void AttivazioneRichiesta(const QStringList& argomenti);

  private:
    void NuovaConnessione();

    QString NomeCanale;
    QLocalServer Server;
};
