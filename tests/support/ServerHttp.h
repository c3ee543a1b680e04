#pragma once
// A real HTTP server (python3's http.server) on 127.0.0.1 at a free port, serving a folder of
// the test's for as long as the object lives; it is killed and waited for at the end. A path
// is answered with the file of that name whatever the query asks.
#include <QProcess>
#include <QString>

class ServerHttp {
  public:
    explicit ServerHttp(const QString& cartella);
    ~ServerHttp();
    ServerHttp(const ServerHttp&) = delete;
    ServerHttp& operator=(const ServerHttp&) = delete;

    // 0 when the server did not start.
    int Porta() const { return PortaServer; }
    // http://127.0.0.1:<port>/
    QString Indirizzo() const;

  private:
    QProcess Processo;
    int PortaServer = 0;
};
